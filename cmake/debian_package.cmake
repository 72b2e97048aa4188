# `cpack -G DEB` packages the bundle the way Debian lays programs out: the program and its marker in
# /usr/lib/tarnwhistle-orvel-viewer, whose resources/ is a relative link to the comic in
# /usr/share/tarnwhistle-orvel-viewer (it is the same on every architecture), /usr/bin holding a
# relative link to the program, and a desktop entry, icons, AppStream metadata, a manual page and
# Debian's documents. These rules belong to the component "deb", which a plain `cmake --install`
# leaves out, so the stand-alone bundle stays as it is.
set(TNWL_APP_ID org.tarnwhistle.OrvelViewer)
set(TNWL_RELEASE_DATE 2026-12-16)
set(TNWL_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 12:00:00 +0000")
set(TNWL_DEB_MAINTAINER "Tarnwhistle Orvel Viewer maintainers <maintainers@tarnwhistle.example>")
set(TNWL_DEB_RELEASE 1)
set(TNWL_DEB_VERSION ${PROJECT_VERSION}-${TNWL_DEB_RELEASE})
set(TNWL_ICON_SIZES 16 32 48 64 128 256)

set(deb_program_dir lib/tarnwhistle-orvel-viewer)
set(deb_comic_dir share/tarnwhistle-orvel-viewer)
set(deb_doc_dir share/doc/tarnwhistle-orvel-viewer)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

set(icon_root ${generated}/icons/hicolor)
set(icon_files)
foreach(size IN LISTS TNWL_ICON_SIZES)
  set(icon_dir ${size}x${size}/apps)
  list(APPEND icon_files ${icon_root}/${icon_dir}/${TNWL_APP_ID}.png)
  install(FILES ${icon_root}/${icon_dir}/${TNWL_APP_ID}.png DESTINATION share/icons/hicolor/${icon_dir}
          COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make-orvel-icons ${icon_root} ${TNWL_APP_ID} ${TNWL_ICON_SIZES}
  DEPENDS make-orvel-icons
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(orvel-icons ALL DEPENDS ${icon_files})

configure_file(${packaging}/${TNWL_APP_ID}.metainfo.xml.in ${generated}/${TNWL_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog.Debian @ONLY)

install(TARGETS tarnwhistle-orvel-viewer RUNTIME DESTINATION ${deb_program_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES cmake/tarnwhistle-bundle DESTINATION ${deb_program_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${packaging}/${TNWL_APP_ID}.desktop DESTINATION share/applications COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${generated}/${TNWL_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${packaging}/copyright DESTINATION ${deb_doc_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME tarnwhistle-orvel-viewer COMPONENT deb EXCLUDE_FROM_ALL)
install(CODE "
  set(TNWL_DEMO_MAKER \"$<TARGET_FILE:make-demo-comic>\")
  set(TNWL_PROGRAM_DIR ${deb_program_dir})
  set(TNWL_COMIC_DIR ${deb_comic_dir})
  set(TNWL_DOC_DIR ${deb_doc_dir})
  set(TNWL_CHANGELOG \"${generated}/changelog.Debian\")
  set(TNWL_MAN_PAGE \"${packaging}/tarnwhistle-orvel-viewer.1\")
  set(TNWL_STRIP \"${CMAKE_STRIP}\")"
  COMPONENT deb EXCLUDE_FROM_ALL)
install(SCRIPT cmake/debian_layout.cmake COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_PACKAGE_RELEASE ${TNWL_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TNWL_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop viewer for the comic Tarnwhistle Orvel")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Tarnwhistle Orvel is a comic about a round teal fellow in a tall striped hat
and his friend from the tarn. The viewer plays a short pixel-art intro, offers
the episodes in a menu and shows each episode's pages as spreads of two, with
the companion texts in side panels. Pages turn with buttons or the arrow keys.

A demo comic with three episodes, extras and the intro comes with it.]=])
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Nothing links these: the fonts stand in for "Segoe UI" and "Consolas", and Qt loads its X11
# platform plugin at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-open-sans, fonts-inconsolata, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_TNWL_DEB_INSTALL_PROJECT "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_generator_options.cmake)
