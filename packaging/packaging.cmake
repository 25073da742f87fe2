# Installation and the Debian package (cpack -G DEB, or the `package` preset).
include(GNUInstallDirs)

# Debian puts games in /usr/games; the `package` preset sets this to "games".
set(ESTRANZO_INSTALL_GAMESDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
  "Folder the game is installed in, relative to the prefix")

# The manual page and the changelog go out compressed, without a name or time
# in the gzip header, so that two builds give the same bytes.
find_program(ESTRANZO_GZIP gzip REQUIRED)
set(ESTRANZO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ESTRANZO_COMPRESSED_DOCS)
foreach(pair "docs/estranzo.6|estranzo.6.gz" "packaging/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${compressed}
    COMMAND sh -c "${ESTRANZO_GZIP} -9n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/${source} ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  list(APPEND ESTRANZO_COMPRESSED_DOCS ${CMAKE_CURRENT_BINARY_DIR}/${compressed})
endforeach()
add_custom_target(estranzo_compressed_docs ALL DEPENDS ${ESTRANZO_COMPRESSED_DOCS})

install(TARGETS estranzo RUNTIME DESTINATION ${ESTRANZO_INSTALL_GAMESDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/estranzo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The desktop entry starts the game by the path it is installed at, which only
# the install knows (a package's prefix is not the build's): Debian gives root
# no /usr/games on its PATH, and ~/.local/bin is not on every user's.
install(CODE "set(ESTRANZO_GAMESDIR \"${ESTRANZO_INSTALL_GAMESDIR}\")
  set(ESTRANZO_DESKTOP_IN \"${ESTRANZO_PACKAGING_DIR}/estranzo.desktop.in\")
  set(ESTRANZO_DESKTOP_OUT \"${CMAKE_CURRENT_BINARY_DIR}/estranzo.desktop\")")
install(SCRIPT ${ESTRANZO_PACKAGING_DIR}/desktop_entry.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/estranzo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ESTRANZO_PACKAGING_DIR}/estranzo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ESTRANZO_PACKAGING_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME estranzo)
set(CPACK_PACKAGE_VENDOR "The estranzo developers")
set(CPACK_PACKAGE_CONTACT "The estranzo developers <estranzo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "travelling circus strategy game for the text console, in Czech")
set(CPACK_PACKAGE_DESCRIPTION
"You are the director of a travelling circus: you start in a village with
50 000 crowns, buy a ring, a tent, caravans and horses, hire artists, horse
trainers and drivers, stage performances at a ticket price of your choosing
and move between village and town. Every turn costs the wages of all your
staff; a capital below zero ends the game.

The game is played with typed numbers in numbered menus, in a colour text
terminal of 80 x 25 cells. All its screens are in Czech. Games can be saved
and loaded.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
