# estranzo.exe's resources, compiled by windres into the program: a version
# from project()'s one version number, the icon (packaging/windows_icon.cmake)
# and the manifest. tests/winapp/resources_test.cpp reads them back.
enable_language(RC)
include(${PROJECT_SOURCE_DIR}/packaging/windows_icon.cmake)

# Four parts, as Windows keeps a file's version: 1.0 is 1,0,0,0.
set(version_parts)
foreach(part MAJOR MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND version_parts 0)
  else()
    list(APPEND version_parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version_parts "," ESTRANZO_FILE_VERSION_COMMAS)
list(JOIN version_parts "." ESTRANZO_FILE_VERSION_DOTS)
set(ESTRANZO_WINDOWS_DESCRIPTION "estranzo – strategická hra o cestovním cirkusu")
# The words of --version's second line (game/command_line.cpp), which the test holds it to.
set(ESTRANZO_COPYRIGHT "Copyright (c) 2026 The estranzo developers")

set(ESTRANZO_WINDOWS_MANIFEST ${PROJECT_BINARY_DIR}/winapp/estranzo.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/estranzo.exe.manifest.in ${ESTRANZO_WINDOWS_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/resources.rc.in ${PROJECT_BINARY_DIR}/winapp/resources.rc @ONLY)
target_sources(estranzo PRIVATE ${PROJECT_BINARY_DIR}/winapp/resources.rc)
# windres reads the icon and the manifest; CMake does not see that by itself.
set_source_files_properties(${PROJECT_BINARY_DIR}/winapp/resources.rc PROPERTIES
  OBJECT_DEPENDS "${ESTRANZO_WINDOWS_ICON};${ESTRANZO_WINDOWS_MANIFEST}")
