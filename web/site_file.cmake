# estranzo_site_file(NAME LIST): web/site/NAME into the site, appended to LIST.
# The page's modules go out minified by terser (pinned in package-lock.json),
# about a third less on the wire; everything else is copied as it is.
find_program(ESTRANZO_NODE node REQUIRED)
set(ESTRANZO_TERSER ${CMAKE_CURRENT_SOURCE_DIR}/node_modules/terser/bin/terser)

function(estranzo_site_file name list)
  set(from ${CMAKE_CURRENT_SOURCE_DIR}/site/${name})
  set(to ${ESTRANZO_SITE}/${name})
  if(name MATCHES "\\.js$")
    # terser makes no folder, and nothing orders this after a step that does.
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
      COMMAND ${ESTRANZO_NODE} ${ESTRANZO_TERSER} ${from} --module --compress --mangle --output ${to}
      DEPENDS ${from} ${ESTRANZO_TERSER})
  else()
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
      DEPENDS ${from})
  endif()
  set(${list} ${${list}} ${to} PARENT_SCOPE)
endfunction()
