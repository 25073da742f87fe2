# The code's layers, each a static library of the folder of its name that
# links only the layers below it. The estranzo_layer and estranzo_program calls
# in the top CMakeLists.txt are the one list of the layers and their edges: the
# tests' CMake reads it from the global properties set here, and
# tools/check_layer_includes.sh reads the calls themselves (so each is written
# on one line).
#
# estranzo_layer(NAME [DEPENDS lower layers...]) defines estranzo_<NAME> from
# NAME/*.cpp, and a link check that links the whole of the layer's archive with
# only its declared dependencies, so that a layer that calls into a layer above
# it fails to link.
#
# estranzo_program(FOLDER TARGET DEPENDS layers...) defines a program, a top
# that no layer stands on (app, web, winapp), from FOLDER/*.cpp.
#
# estranzo_sources(OUT FOLDER) is the one platform rule, for the layers, the
# programs and their tests alike: of FOLDER/*.cpp, a file named posix_*.cpp is
# built only where there is POSIX (everywhere but Windows; the web page's
# Emscripten is POSIX too), and windows_*.cpp only on Windows. A layer with
# code of both (files/) keeps the two side by side under one header.

# Every layer a layer stands on, directly or through another.
function(estranzo_layer_closure out)
  set(closure)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lower)
    if(NOT lower IN_LIST closure)
      list(APPEND closure ${lower})
      get_property(below GLOBAL PROPERTY ESTRANZO_LAYER_${lower}_DEPENDS)
      list(APPEND pending ${below})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(estranzo_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/posix_[^/]*$")
  else()
    list(FILTER sources EXCLUDE REGEX "/windows_[^/]*$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(estranzo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "DEPENDS")
  set_property(GLOBAL APPEND PROPERTY ESTRANZO_LAYERS ${name})
  set_property(GLOBAL PROPERTY ESTRANZO_LAYER_${name}_DEPENDS ${LAYER_DEPENDS})
  estranzo_sources(sources ${PROJECT_SOURCE_DIR}/${name})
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

function(estranzo_program folder target)
  cmake_parse_arguments(PARSE_ARGV 2 PROGRAM "" "" "DEPENDS")
  estranzo_sources(sources ${PROJECT_SOURCE_DIR}/${folder})
  add_executable(${target} ${sources})
  foreach(lower IN LISTS PROGRAM_DEPENDS)
    target_link_libraries(${target} PRIVATE estranzo_${lower})
  endforeach()
endfunction()
