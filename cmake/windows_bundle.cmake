# The Windows bundle, made by `cpack -G ZIP`: a program without a console window and, beside it,
# the Qt libraries, the plugins Qt loads from platforms/ and styles/, and the MinGW-w64 runtime
# that all of them link.
set_target_properties(tarnwhistle-orvel-viewer PROPERTIES WIN32_EXECUTABLE ON)
include(cmake/windows_resources.cmake)

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
foreach(runtime libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "tarnwhistle-orvel-viewer-${PROJECT_VERSION}-windows-x86_64")
include(cmake/windows_installer.cmake)
