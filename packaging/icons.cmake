# The icon: the SVG itself, and PNGs drawn from it at the sizes menus and
# software centres look for (48 × 48 is the icon theme's minimum). Drawn with
# rsvg-convert: ESTRANZO_PNG_ICONS=ON requires it (a distribution's package),
# AUTO draws them where it is found and says so where not, OFF leaves them out.
set(ESTRANZO_PNG_ICONS AUTO CACHE STRING "Draw the PNG icons with rsvg-convert: ON, OFF or AUTO")
set_property(CACHE ESTRANZO_PNG_ICONS PROPERTY STRINGS ON OFF AUTO)
set(ESTRANZO_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/estranzo.svg)
set(ESTRANZO_ICON_SIZES 16 32 48 64 128 256)

install(FILES ${ESTRANZO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(NOT ESTRANZO_PNG_ICONS STREQUAL "OFF")
  if(ESTRANZO_PNG_ICONS STREQUAL "ON")
    find_program(ESTRANZO_RSVG_CONVERT rsvg-convert REQUIRED)
  else()
    find_program(ESTRANZO_RSVG_CONVERT rsvg-convert)
    if(NOT ESTRANZO_RSVG_CONVERT)
      message(STATUS "No rsvg-convert (librsvg2-bin): only the SVG icon is installed, no PNGs")
    endif()
  endif()
endif()

if(ESTRANZO_RSVG_CONVERT AND NOT ESTRANZO_PNG_ICONS STREQUAL "OFF")
  set(icons)
  foreach(size ${ESTRANZO_ICON_SIZES})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/estranzo.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -DRSVG_CONVERT=${ESTRANZO_RSVG_CONVERT} -DSVG=${ESTRANZO_ICON_SVG} -DSIZE=${size}
        -DPNG=${png} -P ${CMAKE_CURRENT_LIST_DIR}/draw_icon.cmake
      DEPENDS ${ESTRANZO_ICON_SVG} ${CMAKE_CURRENT_LIST_DIR}/draw_icon.cmake
      VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND icons ${png})
  endforeach()
  add_custom_target(estranzo_icons ALL DEPENDS ${icons})
else()
  set(ESTRANZO_ICON_SIZES)
endif()
