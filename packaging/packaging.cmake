# Installation: the game, its manual pages (English, and Czech for Czech
# locales), the desktop entry and icons, the AppStream metadata, the licence
# and the changelog. Nothing here reads debian/: the Debian package is built
# from it with dpkg-buildpackage, and an upstream tarball has no such folder.
include(GNUInstallDirs)

# Debian puts games in /usr/games; debian/rules sets this to "games".
set(ESTRANZO_INSTALL_GAMESDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
  "Folder the game is installed in, relative to the prefix")
# A distribution's packaging installs the copyright and changelog its own way.
option(ESTRANZO_INSTALL_DOCS "Install the licence and the changelog in the doc folder" ON)

# The manual pages and the changelog go out compressed, without a name or time
# in the gzip header, so that two builds give the same bytes.
find_program(ESTRANZO_GZIP gzip REQUIRED)
set(ESTRANZO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ESTRANZO_COMPRESSED_DOCS)
foreach(pair "docs/estranzo.6|man/estranzo.6.gz" "docs/estranzo.cs.6|man/cs/estranzo.6.gz"
             "CHANGELOG.md|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  get_filename_component(folder ${CMAKE_CURRENT_BINARY_DIR}/${compressed} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${compressed}
    COMMAND sh -c "${ESTRANZO_GZIP} -9n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/${source} ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  list(APPEND ESTRANZO_COMPRESSED_DOCS ${CMAKE_CURRENT_BINARY_DIR}/${compressed})
endforeach()
add_custom_target(estranzo_compressed_docs ALL DEPENDS ${ESTRANZO_COMPRESSED_DOCS})

install(TARGETS estranzo RUNTIME DESTINATION ${ESTRANZO_INSTALL_GAMESDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/estranzo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# man picks the page of the reader's language from man/<language>/ (cs_CZ.UTF-8 -> cs).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/cs/estranzo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man6)
# The desktop entry starts the game by the path it is installed at, which only
# the install knows (a package's prefix is not the build's): Debian gives root
# no /usr/games on its PATH, and ~/.local/bin is not on every user's.
install(CODE "set(ESTRANZO_GAMESDIR \"${ESTRANZO_INSTALL_GAMESDIR}\")
  set(ESTRANZO_DESKTOP_IN \"${ESTRANZO_PACKAGING_DIR}/estranzo.desktop.in\")
  set(ESTRANZO_DESKTOP_OUT \"${CMAKE_CURRENT_BINARY_DIR}/estranzo.desktop\")")
install(SCRIPT ${ESTRANZO_PACKAGING_DIR}/desktop_entry.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/estranzo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
include(${ESTRANZO_PACKAGING_DIR}/metainfo.cmake)
include(${ESTRANZO_PACKAGING_DIR}/icons.cmake)
if(ESTRANZO_INSTALL_DOCS)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
