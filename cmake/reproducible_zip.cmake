# Zips a folder so that two builds of one commit give the same bytes, whatever
# the build's time, umask, time zone or the order files were made in: names
# sorted, times clamped to SOURCE_DATE_EPOCH, modes 644 or 755, no owners and
# no extra time fields (zip -X), DOS times in UTC.
#
# As a script: cmake -DFOLDER=dir -DOUTPUT=file.zip -DEPOCH=seconds
#   [-DPREFIX=top-folder] -P reproducible_zip.cmake
# In a build: estranzo_reproducible_zip(TARGET name OUTPUT file.zip FOLDER dir
#   [PREFIX top-folder] [DEPENDS targets or files...])
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(required FOLDER OUTPUT EPOCH)
    if(NOT DEFINED ${required})
      message(FATAL_ERROR "reproducible_zip: ${required} is not set")
    endif()
  endforeach()
  find_program(ZIP zip REQUIRED)
  set(stage "${OUTPUT}.staging")
  file(REMOVE_RECURSE "${stage}" "${OUTPUT}")
  file(MAKE_DIRECTORY "${stage}")
  set(top "${stage}")
  if(PREFIX)
    set(top "${stage}/${PREFIX}")
  endif()
  file(COPY "${FOLDER}/" DESTINATION "${top}")
  execute_process(COMMAND chmod -R u=rwX,go=rX "${stage}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find "${stage}" -newermt "@${EPOCH}" -exec touch -h -d "@${EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
  list(SORT names)
  list(JOIN names "\n" listing)
  file(WRITE "${OUTPUT}.names" "${listing}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -q -9 "${OUTPUT}" -@
    WORKING_DIRECTORY "${stage}" INPUT_FILE "${OUTPUT}.names" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${stage}" "${OUTPUT}.names")
  return()
endif()

set(ESTRANZO_REPRODUCIBLE_ZIP_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(estranzo_reproducible_zip)
  cmake_parse_arguments(PARSE_ARGV 0 ZIP "" "TARGET;OUTPUT;FOLDER;PREFIX" "DEPENDS")
  if(ESTRANZO_SOURCE_DATE_EPOCH STREQUAL "")
    message(FATAL_ERROR "${ZIP_OUTPUT}: no SOURCE_DATE_EPOCH and no git history to take the time from")
  endif()
  add_custom_command(OUTPUT ${ZIP_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${ZIP_FOLDER} -DOUTPUT=${ZIP_OUTPUT}
            -DEPOCH=${ESTRANZO_SOURCE_DATE_EPOCH} -DPREFIX=${ZIP_PREFIX} -P ${ESTRANZO_REPRODUCIBLE_ZIP_SCRIPT}
    DEPENDS ${ZIP_DEPENDS} ${ESTRANZO_REPRODUCIBLE_ZIP_SCRIPT}
    VERBATIM)
  add_custom_target(${ZIP_TARGET} ALL DEPENDS ${ZIP_OUTPUT})
endfunction()
