# The Windows release: estranzo-VERSION-windows-x86_64.zip with estranzo.exe,
# the Windows player's guide (README.txt, made from the manual pages by
# packaging/make_windows_guide.cmake) and the licence at its top, under the
# names Windows opens with a double click (cpack -G ZIP, or the `windows`
# preset's package step).
find_program(ESTRANZO_GROFF groff REQUIRED)
find_program(ESTRANZO_PRECONV preconv REQUIRED)
set(ESTRANZO_WINDOWS_GUIDE ${PROJECT_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${ESTRANZO_WINDOWS_GUIDE}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${ESTRANZO_GROFF} -DPRECONV=${ESTRANZO_PRECONV}
    -DMANUAL_CS=${PROJECT_SOURCE_DIR}/docs/estranzo.cs.6 -DMANUAL_EN=${PROJECT_SOURCE_DIR}/docs/estranzo.6
    -DOUTPUT=${ESTRANZO_WINDOWS_GUIDE} -P ${PROJECT_SOURCE_DIR}/packaging/make_windows_guide.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/estranzo.cs.6 ${PROJECT_SOURCE_DIR}/docs/estranzo.6
    ${PROJECT_SOURCE_DIR}/packaging/make_windows_guide.cmake
  COMMENT "Making the Windows player's guide from the manual pages"
  VERBATIM)
add_custom_target(estranzo_windows_guide ALL DEPENDS ${ESTRANZO_WINDOWS_GUIDE})

install(TARGETS estranzo RUNTIME DESTINATION .)
install(FILES ${ESTRANZO_WINDOWS_GUIDE} DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME estranzo)
set(CPACK_PACKAGE_VENDOR "The estranzo developers")
set(CPACK_PACKAGE_FILE_NAME estranzo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
