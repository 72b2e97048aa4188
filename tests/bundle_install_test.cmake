# Installs the build into a fresh folder and checks that it is a bundle carrying a comic.
# Run with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" COMMAND_ERROR_IS_FATAL ANY
                OUTPUT_QUIET)
foreach(expected tarnwhistle-orvel-viewer tarnwhistle-bundle "resources/Orvel 1/1-1.png" "resources/Extras"
                 "resources/Intro")
  if(NOT EXISTS "${PREFIX}/${expected}")
    message(FATAL_ERROR "the bundle lacks ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
