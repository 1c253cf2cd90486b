# cmake -DEXPECTED=<key events> -DPROGRAM=<ocohost> -P play_package.cmake
#   plays the default session with a built ocohost (native);
# cmake -DEXPECTED=<key events> -DZIP=<package> -DWORK=<empty folder to be> -DWINE=<wine>
#       -DWINESERVER=<wineserver> -DCHECKS=<tools folder> -DOBJDUMP=... -DCXXFILT=...
#       -DIMPORTS=<a;b> -DHOSTLIB=<dll> -DSYMBOLS=<a;b> -DPYTHON=<python> -DADDR2LINE=...
#       [-DBUILD=<build tree>] -P play_package.cmake
#   unpacks the package into WORK, checks what it holds (and that an install of BUILD is the same
#   tree), what its plug-in imports (against the packaged INTEGRATION.md too) and exports, that
#   its debugging information reads back from beside it, and plays the default session with the
#   packaged ocohost.exe in a new Wine prefix.
# Either way the timeline's key events (GUIDs aside) must be EXPECTED's, and the plug-in and the
# session must be the ones beside the program: nothing may come from the build or source tree.

if(ZIP)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/unpacked)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}/unpacked
                  RESULT_VARIABLE _rc)
  get_filename_component(_top ${ZIP} NAME)
  string(REGEX REPLACE "\\.zip$" "" _top "${_top}")
  set(_dir ${WORK}/unpacked/${_top})
  if(NOT _rc EQUAL 0 OR NOT IS_DIRECTORY ${_dir})
    message(FATAL_ERROR "${ZIP} did not unpack into one folder ${_top}")
  endif()
  file(GLOB _entries RELATIVE ${_dir} ${_dir}/*)
  list(SORT _entries)
  set(_want INTEGRATION.md README.md examples kaTradeRule_Tarsel_OCO.dll
            kaTradeRule_Tarsel_OCO.dll.debug libafx.dll
            libgcc_s_dw2-1.dll libhostlib.dll libstdc++-6.dll libwinpthread-1.dll ocohost.exe
            schemas sdk third_party)
  list(SORT _want)
  if(NOT _entries STREQUAL _want)
    message(FATAL_ERROR "the package holds [${_entries}], expected [${_want}]")
  endif()
  # ocohost carries the chart library: its licence and notice go with it.
  foreach(_file LICENSE NOTICE)
    if(NOT EXISTS ${_dir}/third_party/lightweight-charts/${_file})
      message(FATAL_ERROR "the package lacks third_party/lightweight-charts/${_file}")
    endif()
  endforeach()
  # `cmake --install` writes the same tree: the same files of the same sizes (stripping stamps
  # the time into each binary, so the bytes may differ there).
  if(BUILD)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/installed
                    OUTPUT_QUIET RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "cmake --install ${BUILD} failed")
    endif()
    foreach(_tree unpacked installed)
      if(_tree STREQUAL unpacked)
        set(_root ${_dir})
      else()
        set(_root ${WORK}/installed)
      endif()
      file(GLOB_RECURSE _files RELATIVE ${_root} ${_root}/*)
      list(SORT _files)
      set(_sized_${_tree})
      foreach(_file IN LISTS _files)
        file(SIZE ${_root}/${_file} _size)
        list(APPEND _sized_${_tree} "${_file}:${_size}")
      endforeach()
    endforeach()
    if(NOT _sized_unpacked STREQUAL _sized_installed)
      message(FATAL_ERROR
              "the package holds [${_sized_unpacked}], an install [${_sized_installed}]")
    endif()
  endif()
  set(_plugin ${_dir}/kaTradeRule_Tarsel_OCO.dll)
  # Stripped, with its debugging information beside it: a crash's offset reads back.
  execute_process(COMMAND ${CMAKE_COMMAND} -DDLL=${_plugin} -DOBJDUMP=${OBJDUMP}
                          -DADDR2LINE=${ADDR2LINE} -DFUNCTION=GetTradeRule -DSOURCE=exports.cpp
                          -P ${CHECKS}/check_debug_info.cmake
                  RESULT_VARIABLE _rc_debug)
  if(NOT _rc_debug EQUAL 0)
    message(FATAL_ERROR "the packaged plug-in's debugging information does not read back")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DTOOL=${OBJDUMP} -DKIND=pe -DMODULE=${_plugin}
                          "-DEXPECTED=GetTradeRule;ReceiveMsg" -P ${CHECKS}/check_exports.cmake
                  RESULT_VARIABLE _rc_exports)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTOOL=${OBJDUMP} -DDEMANGLE=${CXXFILT}
                          -DMODULE=${_plugin} "-DDLLS=${IMPORTS}" -DFROM=${HOSTLIB}
                          "-DSYMBOLS=${SYMBOLS}" -DPYTHON=${PYTHON}
                          -DNAMES_CHECK=${CHECKS}/check_framework_names.py -DFRAMEWORK=libafx.dll
                          -DDOC=${_dir}/INTEGRATION.md -P ${CHECKS}/check_imports.cmake
                  RESULT_VARIABLE _rc_imports)
  if(NOT _rc_exports EQUAL 0 OR NOT _rc_imports EQUAL 0)
    message(FATAL_ERROR "the packaged plug-in's export or import table is not as it must be")
  endif()
  # A prefix of its own, made by this first start: what a fresh machine has.
  set(ENV{WINEPREFIX} ${WORK}/wineprefix)
  execute_process(COMMAND ${WINE} ${_dir}/ocohost.exe --no-progress WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  execute_process(COMMAND ${WINESERVER} -w)
  set(_where "Z:${_dir}")
  string(REPLACE "/" "\\" _where "${_where}")
else()
  get_filename_component(_dir ${PROGRAM} DIRECTORY)
  execute_process(COMMAND ${PROGRAM} --no-progress OUTPUT_VARIABLE _out ERROR_VARIABLE _err
                  RESULT_VARIABLE _rc)
  set(_where "")
endif()
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ocohost exited ${_rc}\n${_out}\n${_err}")
endif()

# Lists split at ";": the timeline's own semicolons are kept aside.
string(REPLACE ";" "<semicolon>" _out "${_out}")
string(REPLACE "\n" ";" _lines "${_out}")
set(_events)
set(_plugin_line)
set(_session_line)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]  (task|row|fired|status|send|summary) ")
    string(REGEX REPLACE "batch [0-9a-f]+" "batch <batch>" _line "${_line}")
    list(APPEND _events "${_line}")
  elseif(_line MATCHES "^[0-9:]+  plugin   rule OCO .* from (.*)$")
    set(_plugin_line "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  session (.*), [0-9]+ ticks from")
    set(_session_line "${CMAKE_MATCH_1}")
  endif()
endforeach()
string(REPLACE ";" "\n" _got "${_events}")
string(REPLACE "<semicolon>" ";" _got "${_got}")
file(READ ${EXPECTED} _want)
string(STRIP "${_want}" _want)
if(NOT _got STREQUAL _want)
  message(FATAL_ERROR "key events differ.\n-- expected:\n${_want}\n-- got:\n${_got}")
endif()
if(_where)
  string(FIND "${_plugin_line}" "${_where}\\" _at_plugin)
  string(FIND "${_session_line}" "${_where}\\examples\\" _at_session)
  if(NOT _at_plugin EQUAL 0 OR NOT _at_session EQUAL 0)
    message(FATAL_ERROR "plug-in ${_plugin_line} and session ${_session_line} must come from "
                        "${_where}")
  endif()
endif()
message(STATUS "default session: the key events expected, from ${_dir}")
