# cmake -DDLL=<stripped module> -DOBJDUMP=<objdump> -DADDR2LINE=<addr2line> -DFUNCTION=<export>
#       -DSOURCE=<file name> -P check_debug_info.cmake
# A crash report gives a module and an offset in it. The stripped DLL must carry no debugging
# sections but a .gnu_debuglink to the .debug file beside it, through which addr2line turns the
# offset of FUNCTION (taken from the DLL's own export table) into that function's name and a line
# of SOURCE.
cmake_policy(SET CMP0007 NEW)

execute_process(COMMAND ${OBJDUMP} -h ${DLL} OUTPUT_VARIABLE _sections COMMAND_ERROR_IS_FATAL ANY)
if(_sections MATCHES "\\.debug_")
  message(FATAL_ERROR "${DLL} is not stripped")
endif()
if(NOT _sections MATCHES "\\.gnu_debuglink")
  message(FATAL_ERROR "${DLL} has no .gnu_debuglink")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE _headers COMMAND_ERROR_IS_FATAL ANY)
if(NOT _headers MATCHES "\nImageBase[\t ]+([0-9a-fA-F]+)")
  message(FATAL_ERROR "${DLL}: no ImageBase")
endif()
set(_base ${CMAKE_MATCH_1})
if(NOT _headers MATCHES "\n\t\\[ *([0-9]+)\\] ${FUNCTION}\n")
  message(FATAL_ERROR "${DLL} does not export ${FUNCTION}")
endif()
set(_index ${CMAKE_MATCH_1})
if(NOT _headers MATCHES "\n\t\\[ *${_index}\\] \\+base\\[ *[0-9]+\\] ([0-9a-fA-F]+) Export RVA")
  message(FATAL_ERROR "${DLL}: no address for export ${_index} (${FUNCTION})")
endif()
set(_offset ${CMAKE_MATCH_1})
math(EXPR _address "0x${_base} + 0x${_offset}" OUTPUT_FORMAT HEXADECIMAL)

execute_process(COMMAND ${ADDR2LINE} -f -C -e ${DLL} ${_address} OUTPUT_VARIABLE _where
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" _where "${_where}")
list(GET _where 0 _function)
list(GET _where 1 _line)
if(NOT _function STREQUAL FUNCTION OR NOT _line MATCHES "[/\\\\]${SOURCE}:[1-9][0-9]*")
  message(FATAL_ERROR "offset 0x${_offset} of ${DLL} gave '${_function}' at '${_line}', "
                      "expected ${FUNCTION} in ${SOURCE}")
endif()
message(STATUS "offset 0x${_offset} (address ${_address}): ${_function} at ${_line}")

# A C++ function reads back the way INTEGRATION.md says: mingw's addr2line -C mangles C++ names
# (it drops their leading underscore first), so the names go through the build machine's c++filt.
# The address comes from the debugging file's own symbols, as a crash's offset would.
find_program(_cxxfilt c++filt REQUIRED)
string(REGEX REPLACE "addr2line([^/\\\\]*)$" "nm\\1" _nm "${ADDR2LINE}")
execute_process(COMMAND ${_nm} -C ${DLL}.debug OUTPUT_VARIABLE _symbols COMMAND_ERROR_IS_FATAL ANY)
set(_method "CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask(QuoteRecord*, int*, int*, CString*)")
string(REPLACE "*" "\\*" _pattern "${_method}")
string(REPLACE "(" "\\(" _pattern "${_pattern}")
string(REPLACE ")" "\\)" _pattern "${_pattern}")
if(NOT _symbols MATCHES "\n([0-9a-fA-F]+) T ${_pattern}\n")
  message(FATAL_ERROR "${DLL}.debug has no symbol ${_method}")
endif()
math(EXPR _address "0x${CMAKE_MATCH_1} + 16" OUTPUT_FORMAT HEXADECIMAL)
execute_process(COMMAND ${ADDR2LINE} -f -e ${DLL} ${_address} COMMAND ${_cxxfilt}
                OUTPUT_VARIABLE _where COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" _where "${_where}")
list(GET _where 0 _function)
list(GET _where 1 _line)
if(NOT _function STREQUAL _method OR NOT _line MATCHES "[/\\\\]trigger.cpp:[1-9][0-9]*")
  message(FATAL_ERROR "address ${_address} of ${DLL} gave '${_function}' at '${_line}', "
                      "expected ${_method} in trigger.cpp")
endif()
message(STATUS "address ${_address}: ${_function} at ${_line}")
