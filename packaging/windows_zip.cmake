# The Windows release: estranzo-VERSION-windows-x86_64.zip with estranzo.exe,
# the README and the licence at its top, under the names Windows opens with a
# double click (cpack -G ZIP, or the `windows` preset's package step).
install(TARGETS estranzo RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME estranzo)
set(CPACK_PACKAGE_VENDOR "The estranzo developers")
set(CPACK_PACKAGE_FILE_NAME estranzo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
