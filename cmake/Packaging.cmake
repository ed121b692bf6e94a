# Where an installation puts things, and the Debian package made from it
# (scripts/package; CI packs its test build the same way).

# The user unit names the installed program, so it is written when installing:
# /usr/bin/kitchenprint in the package, <prefix>/bin/kitchenprint for a
# build installed from source.
install(CODE "
  set(KP_UNIT_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/kitchenprint.service.in\" \"${PROJECT_BINARY_DIR}/kitchenprint.service\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/kitchenprint.service DESTINATION lib/systemd/user)

# The schemas and number-series objects, for the installer.
install(FILES db/postgres.sql db/sqlite.sql db/sqlserver-getNoNext.sql db/demo-msg.sql
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kitchenprint)

# The papers: the copyright file, the README, and example settings in the
# encodings the program reads (kitchenprint.ini in code page 950 with CR LF,
# printer-profiles.ini in UTF-8), for the installer to copy.
configure_file(examples/kitchenprint.ini ${PROJECT_BINARY_DIR}/examples/kitchenprint.utf8.ini @ONLY NEWLINE_STYLE CRLF)
find_program(KP_ICONV iconv REQUIRED)
execute_process(COMMAND ${KP_ICONV} -f UTF-8 -t CP950 -o ${PROJECT_BINARY_DIR}/examples/kitchenprint.ini
                        ${PROJECT_BINARY_DIR}/examples/kitchenprint.utf8.ini
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES cmake/copyright README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/examples/kitchenprint.ini examples/printer-profiles.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(KP_PACKAGE_MAINTAINER "kitchenprint packagers <packagers@kitchenprint.invalid>"
    CACHE STRING "The Maintainer of the Debian package: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitchenprint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kitchen print service of a restaurant POS")
set(CPACK_PACKAGE_DESCRIPTION "Watches the POS database that the order terminals write and prints each new order round on its kitchen port's printer: order tickets with item strips, 58 mm and item-list tickets, ESC/POS tickets and labels.")
set(CPACK_PACKAGE_CONTACT "${KP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KP_PACKAGE_MAINTAINER}")
# Installed under DESTDIR with the prefix /usr, whatever the build's own
# prefix, so the unit is written with the package's path of the program.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links come from dpkg-shlibdeps; what it loads at
# run time (SQL drivers, fonts, Qt's translations of its boxes) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, libqt6printsupport6, fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai, fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sqlite3, postgresql-client")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tdsodbc")
include(CPack)
