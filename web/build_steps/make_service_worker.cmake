# cmake -DSITE=folder -DFILES=list.txt (a path a line) -DTEMPLATE=service-worker.js.in -DOUTPUT=service-worker.js -P make_service_worker.cmake
# The service worker with the site's files and a cache name made from their
# names and contents: a new build with any change gets a new cache, an
# unchanged one keeps its cache. Each file goes with its SHA-256, which the
# worker checks what it caches against.
cmake_minimum_required(VERSION 3.25)
set(digest "")
set(paths "")
file(STRINGS ${FILES} FILES)
list(SORT FILES)
foreach(file ${FILES})
  file(RELATIVE_PATH path ${SITE} ${file})
  file(SHA256 ${file} hash)
  string(APPEND digest "${path} ${hash}\n")
  if(path STREQUAL "index.html")
    set(path "./")
  endif()
  string(APPEND paths "  ['${path}', '${hash}'],\n")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${paths}" worker "${worker}")
file(WRITE ${OUTPUT} "${worker}")
