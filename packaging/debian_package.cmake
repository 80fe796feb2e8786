# The Debian package: one binary package holding everything `cmake --install`
# puts under /usr. The shared-library dependencies come from dpkg-shlibdeps
# (package dpkg-dev); the fonts the windows and pages are laid out for are
# no library and are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvanta-viewer)
set(CPACK_PACKAGE_VENDOR "Corvanta Sistemas Ltda.")
set(CPACK_PACKAGE_CONTACT "Corvanta Sistemas Ltda. <dev@example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for saved reports (QRP files)")
set(CPACK_PACKAGE_DESCRIPTION "Corvanta Report Viewer opens saved report files (.qrp): a short header and
one Windows enhanced metafile (EMF) per page. It shows the pages with zoom
and page navigation, prints them through CUPS and saves the report again.
The package also holds qrptool, which inspects, checks, extracts, copies,
packs and unpacks such files from the command line.")
# Install under /usr through DESTDIR, so that the install step knows it is
# staging and leaves the MIME and desktop databases to the maintainer scripts.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.corvanta.example.com")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
# Qt's own texts (the file dialog's buttons) in the viewer's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
