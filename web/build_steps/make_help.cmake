# cmake -DGROFF=... -DPRECONV=... -DTEMPLATE=help.html.in -DMANUAL_CS=estranzo.cs.6 -DMANUAL_EN=estranzo.6
#       -DOUTPUT=help.html -P make_help.cmake
# The help fragment: the template with the Czech and the English manual page,
# made HTML by groff, in place of @MANUAL_CS@ and @MANUAL_EN@. Only each page's
# body is kept, without groff's own heading, rules and dated comments, so the
# output depends on nothing but the sources.
cmake_minimum_required(VERSION 3.25)

function(manual_as_html page result)
  execute_process(
    COMMAND ${PRECONV} -e utf-8 ${page}
    COMMAND ${GROFF} -man -Thtml -P-l -P-r
    OUTPUT_VARIABLE html
    ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not make ${page} HTML (${status}): ${warnings}")
  endif()
  string(FIND "${html}" "<body>" start)
  string(FIND "${html}" "</body>" end)
  if(start LESS 0 OR end LESS start)
    message(FATAL_ERROR "groff's HTML of ${page} has no body")
  endif()
  math(EXPR start "${start} + 6")
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${html}" ${start} ${length} body)
  string(REGEX REPLACE "<h1[^>]*>[^<]*</h1>" "" body "${body}")
  string(REGEX REPLACE "<hr>" "" body "${body}")
  # groff's anchors name the sections; the help has its own headings.
  string(REGEX REPLACE "<a name=\"([^\"]*)\"></a>" "" body "${body}")
  string(REGEX REPLACE "\n\n+" "\n" body "${body}")
  set(${result} "${body}" PARENT_SCOPE)
endfunction()

manual_as_html(${MANUAL_CS} czech)
manual_as_html(${MANUAL_EN} english)
file(READ ${TEMPLATE} template)
string(REPLACE "@MANUAL_CS@" "${czech}" help "${template}")
string(REPLACE "@MANUAL_EN@" "${english}" help "${help}")
file(WRITE ${OUTPUT} "${help}")
