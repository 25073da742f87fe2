# Run by the build: draws SVG as a SIZE × SIZE PNG with RSVG_CONVERT, and fails
# unless the PNG is that size and carries nothing that differs between two
# builds (a time or text chunk), so that packages stay byte for byte the same.
cmake_minimum_required(VERSION 3.25)
# Drawn beside its name, so that a PNG that fails is not taken as made.
set(drawn ${PNG}.drawn)
file(REMOVE ${PNG} ${drawn})
get_filename_component(folder ${PNG} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${RSVG_CONVERT} --width=${SIZE} --height=${SIZE} --format=png --output=${drawn} ${SVG}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${drawn})
  message(FATAL_ERROR "rsvg-convert could not draw ${SVG} at ${SIZE}: ${status}")
endif()

file(READ ${drawn} hex HEX)
string(LENGTH "${hex}" end)
string(SUBSTRING "${hex}" 0 16 signature)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${PNG} is not a PNG")
endif()
# Chunks: a 4-byte length, a 4-byte type, the data, a 4-byte CRC.
set(at 16)
set(types)
while(at LESS end)
  string(SUBSTRING "${hex}" ${at} 8 length_hex)
  math(EXPR type_at "${at} + 8")
  string(SUBSTRING "${hex}" ${type_at} 8 type_hex)
  math(EXPR length "0x${length_hex}")
  if(type_hex STREQUAL "49484452")  # IHDR: width, then height
    math(EXPR data "${at} + 16")
    string(SUBSTRING "${hex}" ${data} 8 width_hex)
    math(EXPR data "${data} + 8")
    string(SUBSTRING "${hex}" ${data} 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL SIZE OR NOT height EQUAL SIZE)
      message(FATAL_ERROR "${PNG} is ${width} × ${height}, not ${SIZE} × ${SIZE}")
    endif()
  elseif(type_hex MATCHES "^(74494d45|74455874|7a545874|69545874)$")  # tIME tEXt zTXt iTXt
    message(FATAL_ERROR "${PNG} carries a time or text chunk (${type_hex}), which two builds would not share")
  endif()
  list(APPEND types ${type_hex})
  math(EXPR at "${at} + 24 + 2 * ${length}")
endwhile()
if(NOT "49484452" IN_LIST types OR NOT "49454e44" IN_LIST types)
  message(FATAL_ERROR "${PNG} has no IHDR or IEND")
endif()
file(RENAME ${drawn} ${PNG})
