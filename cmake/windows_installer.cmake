# `ninja windows-installer`: the installer, compiled by NSIS's makensis from the files that the
# zip's install rules lay out, installed afresh into a folder of the build.
find_program(TNWL_MAKENSIS makensis REQUIRED)
set(installer_staging ${CMAKE_BINARY_DIR}/windows/installer-files)
set(TNWL_WINDOWS_INSTALLER
    ${CMAKE_BINARY_DIR}/tarnwhistle-orvel-viewer-${PROJECT_VERSION}-windows-x86_64-setup.exe)
add_custom_target(windows-installer
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${installer_staging}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${installer_staging}
  COMMAND ${CMAKE_COMMAND} -DSTAGING=${installer_staging} -DOUTPUT=${TNWL_WINDOWS_INSTALLER}
          -DNSI=${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi -DMAKENSIS=${TNWL_MAKENSIS}
          -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${TNWL_PUBLISHER} -DICON=${TNWL_ICO}
          -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_installer.cmake
  BYPRODUCTS ${TNWL_WINDOWS_INSTALLER}
  COMMENT "Compiling the Windows installer"
  VERBATIM)
add_dependencies(windows-installer tarnwhistle-orvel-viewer)
