# The code's layers, each a static library of one folder that links only the
# layers below it:
#
#   app (the terminal program)     windows/main.cpp (estranzo.exe)
#    |        \                       |            \
#   game       posix                 game          windows
#    |           |
#   savegame     |
#    |     \     |
#   state  console
#      \     |  /
#       terminal
#
# posix is built only for POSIX systems and windows only for Windows; the
# savegame layer has a file layer for each.
#
# estranzo_layer(NAME FOLDER [DEPENDS lower layers...] [POSIX_ONLY files...]
# [WINDOWS_ONLY files...]) defines estranzo_<NAME> from FOLDER/*.cpp (but a
# main.cpp, which is a program's entry, and the files of the other platform),
# and a link check that links the whole of the layer's archive with only its
# declared dependencies, so that a layer that calls into a layer above it
# fails to link.
function(estranzo_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "DEPENDS;POSIX_ONLY;WINDOWS_ONLY")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/main.cpp)
  if(WIN32)
    set(other_platform ${LAYER_POSIX_ONLY})
  else()
    set(other_platform ${LAYER_WINDOWS_ONLY})
  endif()
  foreach(file IN LISTS other_platform)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${file})
  endforeach()
  add_library(estranzo_${name} STATIC ${sources})
  target_include_directories(estranzo_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(lower IN LISTS LAYER_DEPENDS)
    target_link_libraries(estranzo_${name} PUBLIC estranzo_${lower})
  endforeach()

  # The web build's linker has no whole-archive feature in CMake; the native build checks the same layers.
  if(EMSCRIPTEN)
    return()
  endif()
  add_executable(estranzo_${name}_link_check ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
  target_link_libraries(estranzo_${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,estranzo_${name}>")
  foreach(lower IN LISTS LAYER_DEPENDS)
    target_link_libraries(estranzo_${name}_link_check PRIVATE estranzo_${lower})
  endforeach()
endfunction()
