# cmake -DGROFF=... -DPRECONV=... -DTEMPLATE=help.html.in -DMANUAL=estranzo.6 -DOUTPUT=help.html -P make_help.cmake
# The help fragment: the template with the manual page, made HTML by groff,
# in place of @MANUAL@. Only the page's body is kept, without groff's own
# heading and rules, so the output depends on nothing but the sources.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${PRECONV} -e utf-8 ${MANUAL}
  COMMAND ${GROFF} -man -Thtml -P-l -P-r
  OUTPUT_VARIABLE html
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not make the manual page HTML (${status}): ${warnings}")
endif()
string(FIND "${html}" "<body>" start)
string(FIND "${html}" "</body>" end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "groff's HTML has no body")
endif()
math(EXPR start "${start} + 6")
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${html}" ${start} ${length} body)
string(REGEX REPLACE "<h1[^>]*>[^<]*</h1>" "" body "${body}")
string(REGEX REPLACE "<hr>" "" body "${body}")
# groff's anchors are old-style names; ids keep them reachable.
string(REGEX REPLACE "<a name=\"([^\"]*)\"></a>" "" body "${body}")
string(REGEX REPLACE "\n\n+" "\n" body "${body}")
file(READ ${TEMPLATE} template)
string(REPLACE "@MANUAL@" "${body}" help "${template}")
file(WRITE ${OUTPUT} "${help}")
