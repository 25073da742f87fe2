# cmake -DGROFF=... -DPRECONV=... -DMANUAL_CS=estranzo.cs.6 -DMANUAL_EN=estranzo.6
#       -DOUTPUT=README.txt -P make_windows_guide.cmake
# The Windows player's guide: from each manual page, Czech first, the
# sections a Windows player needs, rendered to plain text by groff, in UTF-8
# with a BOM and CR LF line ends, which every Notepad reads. The pages'
# POSIX-only parts are left out: the Ctrl+Z item of KEYS, and SAVED GAMES
# past its first paragraph (its Windows side is in the WINDOWS section).
cmake_minimum_required(VERSION 3.25)

# The English headings, in the guide's order; a translation has them at the
# same places (tests/game/manual_pages_test.cpp holds it to that).
set(wanted "WINDOWS" "HOW TO PLAY" "MAIN MENU" "KEYS" "SAVED GAMES")

# Every ".SH" section of a page's text, and what stands before the first.
function(split_sections text preamble_out sections_out)
  set(sections)
  string(FIND "${text}" "\n.SH " at)
  if(at LESS 0)
    message(FATAL_ERROR "no .SH section in a manual page")
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${text}" 0 ${at} preamble)
  string(SUBSTRING "${text}" ${at} -1 rest)
  set(count 0)
  while(NOT rest STREQUAL "")
    string(SUBSTRING "${rest}" 1 -1 after)
    string(FIND "${after}" "\n.SH " next)
    if(next LESS 0)
      set(section_${count} "${rest}" PARENT_SCOPE)
      set(rest "")
    else()
      math(EXPR next "${next} + 2")
      string(SUBSTRING "${rest}" 0 ${next} section)
      set(section_${count} "${section}" PARENT_SCOPE)
      string(SUBSTRING "${rest}" ${next} -1 rest)
    endif()
    math(EXPR count "${count} + 1")
  endwhile()
  set(${preamble_out} "${preamble}" PARENT_SCOPE)
  set(${sections_out} ${count} PARENT_SCOPE)
endfunction()

function(heading_of section out)
  string(REGEX MATCH "^\\.SH \"?([^\"\n]*)" ignored "${section}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(READ ${MANUAL_EN} english)
split_sections("${english}" ignored english_count)
set(english_headings)
math(EXPR last "${english_count} - 1")
foreach(i RANGE ${last})
  heading_of("${section_${i}}" heading)
  list(APPEND english_headings "${heading}")
endforeach()

# Cuts from `from` (which must be there) to the next of `ends`, or to the end.
function(cut_out text from ends out)
  string(FIND "${text}" "${from}" start)
  if(start LESS 0)
    message(FATAL_ERROR "the manual page no longer has '${from}' to leave out of the Windows guide")
  endif()
  string(SUBSTRING "${text}" 0 ${start} before)
  math(EXPR behind "${start} + 1")
  string(SUBSTRING "${text}" ${behind} -1 rest)
  set(end -1)
  foreach(candidate IN LISTS ends)
    string(FIND "${rest}" "${candidate}" found)
    if(found GREATER_EQUAL 0 AND (end LESS 0 OR found LESS end))
      set(end ${found})
    endif()
  endforeach()
  if(end LESS 0)
    set(${out} "${before}\n" PARENT_SCOPE)
  else()
    string(SUBSTRING "${rest}" ${end} -1 after)
    set(${out} "${before}${after}" PARENT_SCOPE)
  endif()
endfunction()

function(guide_of page out)
  file(READ ${page} text)
  split_sections("${text}" preamble count)
  # No page header or footer, left-aligned lines, no hyphens put in.
  set(source ".de1 PT\n..\n.de1 BT\n..\n${preamble}.ad l\n")
  foreach(heading IN LISTS wanted)
    list(FIND english_headings "${heading}" index)
    if(index LESS 0 OR index GREATER_EQUAL count)
      message(FATAL_ERROR "${page}: no section ${heading}")
    endif()
    set(section "${section_${index}}")
    if(heading STREQUAL "KEYS")
      cut_out("${section}" "\n.TP\n.B Ctrl+Z\n" "\n.TP;\n.PP;\n.SH" section)
    elseif(heading STREQUAL "SAVED GAMES")
      cut_out("${section}" "\n.PP\n" "\n.SH" section)
    endif()
    string(APPEND source "${section}")
  endforeach()
  get_filename_component(name ${page} NAME)
  set(composed ${OUTPUT}.${name})
  file(WRITE ${composed} "${source}")
  execute_process(
    COMMAND ${PRECONV} -e utf-8 ${composed}
    COMMAND ${GROFF} -man -Tutf8 -rcR=1 -rHY=0 -rLL=76n -P-cbou -ww
    OUTPUT_VARIABLE plain
    ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
  file(REMOVE ${composed})
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not render ${page} (${status}): ${warnings}")
  endif()
  # The title line the macros still draw and the footer (a ^ in a CMake
  # REPLACE would match again after every replacement, so they are cut here).
  string(FIND "${plain}" "\n" first_end)
  string(FIND "${plain}" "\n" last_end REVERSE)
  string(SUBSTRING "${plain}" 0 ${last_end} plain)
  string(FIND "${plain}" "\n" last_start REVERSE)
  math(EXPR length "${last_start} - ${first_end}")
  string(SUBSTRING "${plain}" ${first_end} ${length} plain)
  string(STRIP "${plain}" plain)
  string(APPEND plain "\n")
  string(REGEX REPLACE " +\n" "\n" plain "${plain}")
  string(REGEX REPLACE "\n\n\n+" "\n\n" plain "${plain}")
  set(${out} "${plain}" PARENT_SCOPE)
endfunction()

guide_of(${MANUAL_CS} czech)
guide_of(${MANUAL_EN} english)
set(rule "============================================================================\n")
set(guide "${rule}ESTRANZO - návod pro hráče ve Windows\n${rule}\n${czech}\n\n${rule}ESTRANZO - a guide for Windows players\n${rule}\n${english}")
string(REPLACE "\n" "\r\n" guide "${guide}")
# The byte order mark, so that Notepad of any Windows reads it as UTF-8.
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${guide}")
