# cmake --install: the five tools, the desktop entry and its AppStream metainfo, the icons of the
# hicolor theme, the sample books and the package's own documents. The manuals install from
# docs/man.
include(GNUInstallDirs)

install(TARGETS quillo quillo-script quillo-convert quillo-detect quillo-speak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/quillo/quillo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/tools/quillo/io.github.quillo.Quillo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icon/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillo/samples
  FILES_MATCHING PATTERN "*.txt")

# Debian keeps a package's copyright and changelog in /usr/share/doc/NAME; the changelog is
# compressed, without a name or time inside, so the package is the same from the same sources.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillo)
set(QUILLO_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${QUILLO_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9n < '${CMAKE_SOURCE_DIR}/packaging/changelog' > '${QUILLO_CHANGELOG_GZ}'"
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(quillo_changelog ALL DEPENDS ${QUILLO_CHANGELOG_GZ})
install(FILES ${QUILLO_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillo)

# Everything the install above takes from the build, as one target: scripts/run builds it and
# installs without building the tests and benchmarks.
add_custom_target(quillo_installed)
add_dependencies(quillo_installed quillo quillo-script quillo-convert quillo-detect quillo-speak quillo_changelog)
if(TARGET quillo_manuals)
  add_dependencies(quillo_installed quillo_manuals)
endif()
