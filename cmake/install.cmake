# Installing and packaging. The programs go into one folder with the support tree beside them, as
# the build lays them out in bin/ (they find CADSupport and HELP beside themselves), and the
# commands a user types are links to them in bin/. CPack makes a Debian package of it.
#
#   cmake --install build --prefix /usr/local
#   cd build && cpack            # navisaz_<version>_<arch>.deb

set(NAVISAZ_INSTALL_FOLDER lib/navisaz CACHE STRING
    "Where the programs and their support tree are installed, under the prefix")
set(NAVISAZ_INSTALLED_PROGRAMS navisaz navisaz-text navisaz-run navisaz-convert)

install(TARGETS ${NAVISAZ_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${NAVISAZ_INSTALL_FOLDER})
# The support tree as the build lays it: our line types and lisp programs, the sample catalogue
# with its block drawings and block library, and the help.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/CADSupport ${CMAKE_BINARY_DIR}/bin/HELP
        DESTINATION ${NAVISAZ_INSTALL_FOLDER} PATTERN "*.partial" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/samples/survey_map.dxf
        DESTINATION ${NAVISAZ_INSTALL_FOLDER}/samples)

# The commands in bin/: relative links, so that the installed tree can move (a scratch root).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
foreach(program IN LISTS NAVISAZ_INSTALLED_PROGRAMS)
  file(CREATE_LINK ../${NAVISAZ_INSTALL_FOLDER}/${program} ${CMAKE_BINARY_DIR}/launchers/${program}
       SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/launchers/${program} DESTINATION bin)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/navisaz.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/navisaz.svg
        DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME navisaz)
set(CPACK_PACKAGE_VENDOR "Navisaz")
set(CPACK_PACKAGE_CONTACT "Navisaz developers <navisaz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Persian text for CAD drawings")
set(CPACK_PACKAGE_DESCRIPTION
    "Navisaz writes typed Persian into CAD drawings in the glyph codes of the Naskh SHX fonts and "
    "of the IPT TrueType font, converts texts already in a drawing, spells numbers in Persian, "
    "labels coordinates and draws map features from a catalogue of the NCC mapping standard. On "
    "this system it works on DXF drawings in a drawing window of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://navisaz.example.org")
# The libraries the programs link come from dpkg-shlibdeps (libqt6gui6 among them, which holds
# Qt's X11 platform plugin); what they load at run time is named here: Qt's SQLite driver, which
# the catalogue needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Spell checking without the Persian dictionary, and Persian letters without a Persian font, are
# poorer but work; without xdg-open the help page opens only on desktops Qt knows itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "myspell-fa, fonts-farsiweb, xdg-utils")
include(CPack)
