# The Debian package of the installed layout (scripts/package.sh builds it):
# wrenlet_<version>_<arch>.deb, its library dependencies found by
# dpkg-shlibdeps, the programs stripped and their debug information in a
# separate dbgsym package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wrenlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Wrenlet+ developers <wrenlet@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor with several document windows")
# The summary above is the first line; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Wrenlet+ is a small plain-text editor. One main window holds any number of
document windows; it keeps recent and favourite files, finds and replaces,
converts case, stamps the date and time, prints, shows file properties and
checks spelling against its own dictionary and the user's own word list.

Files are saved back as they came: a Windows file keeps its CR LF line
breaks, a Linux file its LF, and each file its character set.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon plugins, which show an icon theme's icons in the standard
# dialogs, come with libqt6svg6: the program no longer links it, so
# dpkg-shlibdeps cannot name it. On a Wayland desktop the Wayland plugin
# spares the detour through X.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The dbgsym package takes the debug information and strips the programs.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
