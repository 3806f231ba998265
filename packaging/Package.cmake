# The Debian package: cpack -G DEB in the build folder (scripts/package does it) writes
# quillo_VERSION_ARCH.deb. Its library dependencies are computed from the installed programs by
# dpkg-shlibdeps; the voices and the stock font, which the programs open as files, are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillo developers")
set(CPACK_PACKAGE_CONTACT "The Quillo developers <quillo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "book reader made for reading and for listening")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/quillo/quillo")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, fonts-paratype")
# CPack writes the summary as the synopsis line and indents these lines itself; an empty line
# becomes the paragraph mark.
set(CPACK_PACKAGE_DESCRIPTION
"Quillo opens plain 8-bit Cyrillic and Latin text books (windows-1251, cp866,
KOI8-R, ISO-8859-5, detected automatically) and lays them out page by page
with justification and Russian hyphenation, in any of four orientations.
It reads the book aloud through espeak-ng, remembers the page, bookmarks and
read mark of every book, finds text, and converts HTML, FictionBook and UTF-8
files into books it can show.

The package holds the reader, quillo-script (the same reader headless,
driven by a script), quillo-convert and quillo-detect.")
# Only the package's own folders: /usr and its parents belong to the system.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
