# cmake -DWINE=<wine> -DWINEPATH=<winepath> -DEXE=<panel_screenshots.exe> -DREG=<ming_font.reg>
#       -DOUT=<folder> -P panel_screenshots.cmake
# Makes the panel's Ming face a real font in the Wine prefix, then saves the screenshots in OUT.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${WINEPATH} -w ${REG} OUTPUT_VARIABLE _reg OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${WINE} regedit /S ${_reg} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "regedit could not import ${REG}")
endif()
execute_process(COMMAND ${WINEPATH} -w ${OUT} OUTPUT_VARIABLE _out OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${WINE} ${EXE} ${_out} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "panel_screenshots failed (${_rc})")
endif()
foreach(_dpi 96 144)
  if(NOT EXISTS ${OUT}/panel_${_dpi}dpi.bmp)
    message(FATAL_ERROR "${OUT}/panel_${_dpi}dpi.bmp was not written")
  endif()
endforeach()
