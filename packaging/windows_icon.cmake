# estranzo.ico for estranzo.exe, drawn from packaging/estranzo.svg at build
# time at the sizes Windows shows (16 to 64 as bitmaps, 256 as PNG, which
# Explorer's large views take). Both tools give the same bytes from two
# builds. Sets ESTRANZO_WINDOWS_ICON to the icon's path.
find_program(ESTRANZO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ESTRANZO_ICOTOOL icotool REQUIRED)

set(ESTRANZO_WINDOWS_ICON ${PROJECT_BINARY_DIR}/icon/estranzo.ico)
set(icon_svg ${PROJECT_SOURCE_DIR}/packaging/estranzo.svg)
set(icon_commands)
set(icon_bitmaps)
foreach(size 16 24 32 48 64 256)
  list(APPEND icon_commands COMMAND ${ESTRANZO_RSVG_CONVERT} -w ${size} -h ${size} -o icon/${size}.png ${icon_svg})
  if(size EQUAL 256)
    list(APPEND icon_bitmaps --raw=icon/${size}.png)
  else()
    list(APPEND icon_bitmaps icon/${size}.png)
  endif()
endforeach()
add_custom_command(OUTPUT ${ESTRANZO_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory icon
  ${icon_commands}
  COMMAND ${ESTRANZO_ICOTOOL} --create --output=${ESTRANZO_WINDOWS_ICON} ${icon_bitmaps}
  DEPENDS ${icon_svg}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Drawing estranzo.ico from estranzo.svg"
  VERBATIM)
