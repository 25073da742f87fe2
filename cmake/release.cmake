# What a release carries besides the code: who answers for it, the version the
# code is told and its date, and the settings that make two builds of one commit the same
# bytes.
#
# The contacts are the one place the package, --help and the README take them
# from (tools/check_contacts.sh holds debian/ and the README to them). Empty
# while there is no public address: every line that would name one is left out.
set(ESTRANZO_MAINTAINER_NAME "The estranzo developers" CACHE STRING
  "Maintainer of the game and of its Debian package")
set(ESTRANZO_MAINTAINER_EMAIL "" CACHE STRING
  "The maintainer's public mail address; empty: none yet")
set(ESTRANZO_HOMEPAGE "" CACHE STRING "The game's public home page (https://...); empty: none yet")
set(ESTRANZO_BUG_ADDRESS "" CACHE STRING
  "Where players report faults (a page or a mail address); empty: none yet")

# They end up in C++ string literals, control files and terminal text.
if(ESTRANZO_MAINTAINER_NAME STREQUAL "" OR ESTRANZO_MAINTAINER_NAME MATCHES "[<>\"\\\\,]")
  message(FATAL_ERROR "ESTRANZO_MAINTAINER_NAME must be a name without <, >, quotes, backslashes or commas")
endif()
if(NOT ESTRANZO_MAINTAINER_EMAIL MATCHES "^([^ @<>\"\\\\]+@[^ @<>\"\\\\]+\\.[^ @<>\"\\\\]+)?$")
  message(FATAL_ERROR "ESTRANZO_MAINTAINER_EMAIL is not a mail address: '${ESTRANZO_MAINTAINER_EMAIL}'")
endif()
foreach(address ESTRANZO_HOMEPAGE ESTRANZO_BUG_ADDRESS)
  # Printable ASCII: the same bytes in code page 852 and in plain-ASCII output.
  if(NOT ${address} MATCHES "^[!-~]*$" OR ${address} MATCHES "[\"\\]")
    message(FATAL_ERROR "${address} must be printable ASCII without blanks, quotes or backslashes")
  endif()
endforeach()

# The release's date is its entry's in the upstream changelog, CHANGELOG.md
# (the distribution's changelog is not part of the sources a tarball holds).
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_entries REGEX "^## ")
list(GET release_entries 0 newest_release)
if(NOT newest_release MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the newest entry is not '## VERSION (YYYY-MM-DD)': '${newest_release}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: add an entry for it")
endif()
set(ESTRANZO_RELEASE_DATE ${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

configure_file(${CMAKE_CURRENT_LIST_DIR}/release.h.in ${PROJECT_BINARY_DIR}/include/configured/release.h @ONLY)
add_library(estranzo_configured INTERFACE)
target_include_directories(estranzo_configured INTERFACE ${PROJECT_BINARY_DIR}/include)

# Reproducible builds: the time archives and generated files carry is the
# source's own (dpkg-buildpackage exports the changelog's; otherwise the last
# commit's), and no path of the machine gets into a binary.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ESTRANZO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE ESTRANZO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(ESTRANZO_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()
if(NOT ESTRANZO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(STATUS "No SOURCE_DATE_EPOCH and no git history: archives carry the build's time")
  set(ESTRANZO_SOURCE_DATE_EPOCH "")
endif()

# The sources map to "." as dpkg-buildflags maps them; a build folder outside
# the sources gets a name of its own.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE binary_inside_sources)
if(NOT binary_inside_sources)
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=./build)
endif()
# MinGW's linker writes the link's time into the PE header unless told not to.
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_zip.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_cpack.cmake)
