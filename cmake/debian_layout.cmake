# Install-time part of the Debian layout (see debian_package.cmake, which sets the TNWL_ variables):
# the comic, the two relative links, the gzipped documents, and the program without the sections
# that a stripped binary still carries and Debian's own packages drop.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

execute_process(COMMAND "${TNWL_STRIP}" --remove-section=.comment --remove-section=.note
                        "${root}/${TNWL_PROGRAM_DIR}/tarnwhistle-orvel-viewer" COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND "${TNWL_DEMO_MAKER}" "${root}/${TNWL_COMIC_DIR}" COMMAND_ERROR_IS_FATAL ANY)
# Whatever the umask of whoever builds the package, as Debian expects.
file(CHMOD_RECURSE "${root}/${TNWL_COMIC_DIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Relative, so that the unpacked tree works wherever it lies.
file(CREATE_LINK "../../${TNWL_COMIC_DIR}" "${root}/${TNWL_PROGRAM_DIR}/resources" SYMBOLIC)
file(MAKE_DIRECTORY "${root}/bin")
file(CREATE_LINK "../${TNWL_PROGRAM_DIR}/tarnwhistle-orvel-viewer" "${root}/bin/tarnwhistle-orvel-viewer" SYMBOLIC)

# -9n: best compression and no name or time stamp inside, as Debian asks of its documents.
function(install_gzipped source target)
  get_filename_component(target_dir "${root}/${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${target_dir}")
  execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${root}/${target}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
install_gzipped("${TNWL_CHANGELOG}" "${TNWL_DOC_DIR}/changelog.Debian.gz")
install_gzipped("${TNWL_MAN_PAGE}" share/man/man1/tarnwhistle-orvel-viewer.1.gz)
