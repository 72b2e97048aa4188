# `cmake --install BUILD --prefix DIR` (or cpack) lays out a stand-alone bundle: the program, the marker
# file by which it knows it runs from a bundle, and a comic carried in resources/.
install(TARGETS tarnwhistle-orvel-viewer RUNTIME DESTINATION .)
install(FILES cmake/tarnwhistle-bundle DESTINATION .)
if(TARGET make-demo-comic)
  install(CODE "
    execute_process(COMMAND \"$<TARGET_FILE:make-demo-comic>\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/resources\"
                    COMMAND_ERROR_IS_FATAL ANY)")
endif()

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME tarnwhistle-orvel-viewer)
set(CPACK_PACKAGE_FILE_NAME "tarnwhistle-orvel-viewer-${PROJECT_VERSION}-bundle")
