# Run by the install: writes the desktop entry with the path the game is being
# installed at, quoted by the desktop entry rules where the path needs it.
set(exec "${CMAKE_INSTALL_PREFIX}/${ESTRANZO_GAMESDIR}/estranzo")
if(exec MATCHES "[] \t\"'\\><~|&;$*?#()`[]")
  # Inside quotes these take a backslash, itself escaped in the file's string.
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(ESTRANZO_DESKTOP_EXEC "${exec}")
configure_file("${ESTRANZO_DESKTOP_IN}" "${ESTRANZO_DESKTOP_OUT}" @ONLY)
