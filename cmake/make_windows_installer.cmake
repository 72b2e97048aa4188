# cmake -DSTAGING=DIR -DOUTPUT=FILE -DNSI=FILE -DMAKENSIS=PROGRAM -DVERSION=V -DPUBLISHER=P -DICON=FILE
#   -P make_windows_installer.cmake
# Compiles the installer of the files installed into STAGING: each file gets a line that puts it
# down and one that takes it away again, and each folder one that removes it once empty.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGING}" "${STAGING}/*")
file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE "${STAGING}" "${STAGING}/*")
list(REMOVE_ITEM dirs ${files})
list(SORT files)
# The deepest folders first, so that each is empty when its turn comes.
list(SORT dirs ORDER DESCENDING)

# A text as makensis reads it in quotes: a literal dollar sign doubled.
function(nsis_text out text)
  string(REPLACE "$" "$$" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The place of a path relative to the install folder, with Windows separators.
function(installed_path out relative)
  nsis_text(path "${relative}")
  string(REPLACE "/" "\\" path "${path}")
  if(path STREQUAL "")
    set(${out} "$INSTDIR" PARENT_SCOPE)
  else()
    set(${out} "$INSTDIR\\${path}" PARENT_SCOPE)
  endif()
endfunction()

set(install_lines "")
set(uninstall_lines "")
set(last_dir "-")
foreach(file IN LISTS files)
  get_filename_component(dir "${file}" DIRECTORY)
  if(NOT dir STREQUAL last_dir)
    installed_path(windows_dir "${dir}")
    string(APPEND install_lines "SetOutPath \"${windows_dir}\"\n")
    set(last_dir "${dir}")
  endif()
  nsis_text(source "${STAGING}/${file}")
  installed_path(windows_file "${file}")
  string(APPEND install_lines "File \"${source}\"\n")
  string(APPEND uninstall_lines "Delete \"${windows_file}\"\n")
endforeach()
foreach(dir IN LISTS dirs)
  installed_path(windows_dir "${dir}")
  string(APPEND uninstall_lines "RMDir \"${windows_dir}\"\n")
endforeach()

get_filename_component(lists_dir "${STAGING}" DIRECTORY)
file(WRITE "${lists_dir}/installer-files.nsh" "${install_lines}")
file(WRITE "${lists_dir}/uninstaller-files.nsh" "${uninstall_lines}")
execute_process(COMMAND "${MAKENSIS}" -V2 -WX -NOCD "-DVERSION=${VERSION}" "-DPUBLISHER=${PUBLISHER}" "-DICON=${ICON}"
                        "-DOUTFILE=${OUTPUT}" "-DINSTALL_LIST=${lists_dir}/installer-files.nsh"
                        "-DUNINSTALL_LIST=${lists_dir}/uninstaller-files.nsh" "${NSI}"
                COMMAND_ERROR_IS_FATAL ANY)
