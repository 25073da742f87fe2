# A link step's launcher: runs the command after "--" and keeps what it prints
# in OUTPUT (Asyncify's advice comes on the linker's output).
# cmake -DOUTPUT=FILE -P capture_output.cmake -- COMMAND...
set(command)
set(after_dashes FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
  if(after_dashes AND DEFINED CMAKE_ARGV${i})
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(WRITE ${OUTPUT} "${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${err}\n${command} failed: ${status}")
endif()
