# What makes the site work offline, installable and small on the wire: the
# game's glue minified, the manifest's icons (drawn from the game's icon), the
# help with the manual page as HTML, the WebGL renderer, the service worker
# whose cache is named after the site's content, and a gzip and a brotli copy
# beside every file for the server to send as they are. The files of web/site/
# are listed once, in web/CMakeLists.txt.
find_program(ESTRANZO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ESTRANZO_GROFF groff REQUIRED)
find_program(ESTRANZO_PRECONV preconv REQUIRED)
find_program(ESTRANZO_GZIP gzip REQUIRED)
find_program(ESTRANZO_BROTLI brotli REQUIRED)

set(ESTRANZO_SITE_EXTRAS)

# The game's glue minified (its names are the closure's own), its wasm as it is.
add_custom_command(OUTPUT ${ESTRANZO_SITE}/estranzo.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
  COMMAND ${ESTRANZO_NODE} ${ESTRANZO_TERSER} ${ESTRANZO_GLUE}/estranzo.js --compress --mangle
    --output ${ESTRANZO_SITE}/estranzo.js
  DEPENDS estranzo_web ${ESTRANZO_TERSER})
# Every function that can be on the stack in a wait instrumented (web/CMakeLists.txt), and the
# names it was checked by left out.
find_program(ESTRANZO_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
add_custom_command(OUTPUT ${ESTRANZO_SITE}/estranzo.wasm
  COMMAND ${ESTRANZO_WASM_DIS} ${ESTRANZO_GLUE}/estranzo.wasm -o ${ESTRANZO_ASYNCIFY}/linked.wat
  COMMAND ${ESTRANZO_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/asyncify_reach.mjs --check
    ${ESTRANZO_ASYNCIFY}/linked.wat ${ESTRANZO_INSTRUMENTED}.names
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
  COMMAND ${ESTRANZO_OBJCOPY} --remove-section=name ${ESTRANZO_GLUE}/estranzo.wasm ${ESTRANZO_SITE}/estranzo.wasm
  DEPENDS estranzo_web ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/asyncify_reach.mjs)
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/estranzo.js ${ESTRANZO_SITE}/estranzo.wasm)

# The WebGL renderer, loaded after the first screen; its licence travels with it.
foreach(pair "lib/addon-webgl.mjs=addon-webgl.js" "LICENSE=addon-webgl-LICENSE.txt")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${ESTRANZO_SITE}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${ESTRANZO_XTERM_WEBGL}/${from} ${ESTRANZO_SITE}/${to}
    DEPENDS ${ESTRANZO_XTERM_WEBGL}/lib/addon-webgl.mjs)
  list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/${to})
endforeach()

# The QR encoder of the share dialog, loaded when a link is shared; its licence travels with it.
add_custom_command(OUTPUT ${ESTRANZO_SITE}/uqr.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
  COMMAND ${ESTRANZO_NODE} ${ESTRANZO_TERSER} ${ESTRANZO_UQR}/dist/index.mjs --module --compress --mangle
    --output ${ESTRANZO_SITE}/uqr.js
  DEPENDS ${ESTRANZO_UQR}/dist/index.mjs ${ESTRANZO_TERSER})
add_custom_command(OUTPUT ${ESTRANZO_SITE}/uqr-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${ESTRANZO_UQR}/LICENSE ${ESTRANZO_SITE}/uqr-LICENSE.txt
  DEPENDS ${ESTRANZO_UQR}/dist/index.mjs)
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/uqr.js ${ESTRANZO_SITE}/uqr-LICENSE.txt)

# The favicon is the game's icon itself; the manifest's icons are drawn from it.
set(ESTRANZO_ICON ${PROJECT_SOURCE_DIR}/packaging/estranzo.svg)
add_custom_command(OUTPUT ${ESTRANZO_SITE}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${ESTRANZO_ICON} ${ESTRANZO_SITE}/icon.svg
  DEPENDS ${ESTRANZO_ICON})
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/icon.svg)
foreach(size 192 512)
  # rsvg-convert and terser make no folder, and nothing orders them after the steps that do.
  add_custom_command(OUTPUT ${ESTRANZO_SITE}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
    COMMAND ${ESTRANZO_RSVG_CONVERT} --width=${size} --height=${size} --output=${ESTRANZO_SITE}/icon-${size}.png ${ESTRANZO_ICON}
    DEPENDS ${ESTRANZO_ICON})
  list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/icon-${size}.png)
endforeach()

add_custom_command(OUTPUT ${ESTRANZO_SITE}/icon-maskable-512.png
  COMMAND ${CMAKE_COMMAND} -DICON=${ESTRANZO_ICON} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/icon-maskable.svg
    -P ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_maskable_icon.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTRANZO_SITE}
  COMMAND ${ESTRANZO_RSVG_CONVERT} --width=512 --height=512 --output=${ESTRANZO_SITE}/icon-maskable-512.png
    ${CMAKE_CURRENT_BINARY_DIR}/icon-maskable.svg
  DEPENDS ${ESTRANZO_ICON} ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_maskable_icon.cmake)
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/icon-maskable-512.png)

# The help: the page's own Czech part and the manual pages, Czech and English, made HTML by groff.
add_custom_command(OUTPUT ${ESTRANZO_SITE}/help.html
  COMMAND ${CMAKE_COMMAND} -DGROFF=${ESTRANZO_GROFF} -DPRECONV=${ESTRANZO_PRECONV}
    -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/site/help.html.in -DMANUAL_CS=${PROJECT_SOURCE_DIR}/docs/estranzo.cs.6
    -DMANUAL_EN=${PROJECT_SOURCE_DIR}/docs/estranzo.6
    -DOUTPUT=${ESTRANZO_SITE}/help.html -P ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_help.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/site/help.html.in ${PROJECT_SOURCE_DIR}/docs/estranzo.cs.6
    ${PROJECT_SOURCE_DIR}/docs/estranzo.6
    ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_help.cmake)
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/help.html)

# Everything the service worker keeps: the whole site but the worker itself.
set(ESTRANZO_CACHED_FILES ${ESTRANZO_SITE_FILES} ${ESTRANZO_SITE_EXTRAS})
string(REPLACE ";" "\n" cached "${ESTRANZO_CACHED_FILES}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cached_files.txt "${cached}\n")
add_custom_command(OUTPUT ${ESTRANZO_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${ESTRANZO_SITE} -DFILES=${CMAKE_CURRENT_BINARY_DIR}/cached_files.txt
    -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/site/service-worker.js.in -DOUTPUT=${ESTRANZO_SITE}/service-worker.js
    -P ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_service_worker.cmake
  DEPENDS ${ESTRANZO_CACHED_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/site/service-worker.js.in
    ${CMAKE_CURRENT_SOURCE_DIR}/build_steps/make_service_worker.cmake)

# Beside each file its .gz and .br (pictures are compressed already).
foreach(file ${ESTRANZO_CACHED_FILES} ${ESTRANZO_SITE}/service-worker.js)
  if(file MATCHES "\\.png$")
    continue()
  endif()
  add_custom_command(OUTPUT ${file}.gz ${file}.br
    COMMAND ${ESTRANZO_GZIP} -9 -n -k -f ${file}
    COMMAND ${ESTRANZO_BROTLI} -q 11 -f -o ${file}.br ${file}
    DEPENDS ${file})
  list(APPEND ESTRANZO_SITE_EXTRAS ${file}.gz ${file}.br)
endforeach()
list(APPEND ESTRANZO_SITE_EXTRAS ${ESTRANZO_SITE}/service-worker.js)
