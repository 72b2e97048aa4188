# The program's Windows resources, compiled by MinGW's windres: Orvel's portrait as a multi-size
# icon, the version information and the application manifest. The version is the project's own, as
# for the zip and the Debian package.
enable_language(RC)
set(TNWL_PRODUCT_NAME "Tarnwhistle Orvel Viewer")
set(TNWL_FILE_DESCRIPTION "Tarnwhistle Orvel Viewer")
set(TNWL_PUBLISHER "The Tarnwhistle Orvel Viewer authors")
set(TNWL_COPYRIGHT "Copyright (C) 2026 ${TNWL_PUBLISHER}")
# The sizes Windows asks for at 100 % to 250 % scaling, and the large one of its icon views.
set(TNWL_WINDOWS_ICON_SIZES 16 20 24 32 40 48 64 128 256)

# A cross build cannot run its own icon maker, so it is given the one of a native build.
set(TNWL_HOST_ICO_MAKER "" CACHE FILEPATH "make-orvel-ico of a native build, which draws the program's icon")
if(NOT TNWL_HOST_ICO_MAKER)
  message(FATAL_ERROR "A Windows build needs -DTNWL_HOST_ICO_MAKER=<native make-orvel-ico>")
endif()

set(windows_generated ${CMAKE_BINARY_DIR}/windows)
set(TNWL_ICO ${windows_generated}/tarnwhistle-orvel-viewer.ico)
set(TNWL_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/tarnwhistle-orvel-viewer.manifest)
add_custom_command(OUTPUT ${TNWL_ICO}
  COMMAND ${TNWL_HOST_ICO_MAKER} ${TNWL_ICO} ${TNWL_WINDOWS_ICON_SIZES}
  DEPENDS ${TNWL_HOST_ICO_MAKER}
  COMMENT "Drawing the Windows icon"
  VERBATIM)
add_custom_target(orvel-ico DEPENDS ${TNWL_ICO})

set(rc_file ${windows_generated}/tarnwhistle-orvel-viewer.rc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tarnwhistle-orvel-viewer.rc.in ${rc_file} @ONLY)
# windres reads the icon and the manifest itself, out of sight of CMake's dependency scan.
set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${TNWL_ICO};${TNWL_MANIFEST}")
target_sources(tarnwhistle-orvel-viewer PRIVATE ${rc_file})
add_dependencies(tarnwhistle-orvel-viewer orvel-ico)
