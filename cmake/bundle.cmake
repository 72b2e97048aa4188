# `cmake --install BUILD --prefix DIR` (or cpack) lays out a stand-alone bundle: the program, the marker
# file by which it knows it runs from a bundle, and a comic carried in resources/.
install(TARGETS tarnwhistle-orvel-viewer RUNTIME DESTINATION .)
install(FILES cmake/tarnwhistle-bundle DESTINATION .)
# A cross build cannot run its own demo maker, so it is given the one of a native build.
if(CMAKE_CROSSCOMPILING)
  set(TNWL_HOST_DEMO_MAKER "" CACHE FILEPATH "make-demo-comic of a native build, which fills resources/")
  set(demo_maker "${TNWL_HOST_DEMO_MAKER}")
  if(NOT demo_maker)
    message(FATAL_ERROR "A cross build needs -DTNWL_HOST_DEMO_MAKER=<native make-demo-comic>")
  endif()
elseif(TARGET make-demo-comic)
  set(demo_maker "$<TARGET_FILE:make-demo-comic>")
endif()
if(demo_maker)
  install(CODE "
    execute_process(COMMAND \"${demo_maker}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/resources\"
                    COMMAND_ERROR_IS_FATAL ANY)")
endif()

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME tarnwhistle-orvel-viewer)
set(CPACK_PACKAGE_FILE_NAME "tarnwhistle-orvel-viewer-${PROJECT_VERSION}-bundle")
