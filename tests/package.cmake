# The default session played as an integrator would: natively by the built ocohost, and on win32
# from the package unpacked into an empty folder, in a Wine prefix of its own. Both must give the
# same key events. In the win32 trees package_zip first makes the package from the built tree.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_pkg_tools ${CMAKE_CURRENT_LIST_DIR}/tools)
if(TARGET ocohost AND NOT OCO_WIN32)
  add_test(NAME default_key_events
           COMMAND ${CMAKE_COMMAND} -DEXPECTED=${_pkg_tools}/default_key_events.txt
                   -DPROGRAM=$<TARGET_FILE:ocohost> -P ${_pkg_tools}/play_package.cmake)
  set_tests_properties(default_key_events PROPERTIES LABELS e2e
                       ENVIRONMENT "TZ=${OCO_TEST_TZ_NATIVE}")
elseif(TARGET ocohost)
  find_program(OCO_WINE wine REQUIRED)
  find_program(OCO_WINESERVER wineserver REQUIRED)
  add_test(NAME package_zip
           COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
  set_tests_properties(package_zip PROPERTIES LABELS "e2e;package" FIXTURES_SETUP package_zip)
  add_test(NAME package_plays
           COMMAND ${CMAKE_COMMAND} -DEXPECTED=${_pkg_tools}/default_key_events.txt
                   -DZIP=${OCO_PACKAGE_DIR}/${OCO_PACKAGE_FILE_NAME}.zip
                   -DWORK=${CMAKE_BINARY_DIR}/package_test -DBUILD=${CMAKE_BINARY_DIR}
                   -DWINE=${OCO_WINE}
                   -DWINESERVER=${OCO_WINESERVER} -DCHECKS=${_pkg_tools} -DOBJDUMP=${CMAKE_OBJDUMP}
                   -DCXXFILT=${OCO_CXXFILT} "-DIMPORTS=${OCO_PLUGIN_IMPORTS}"
                   -DHOSTLIB=$<TARGET_FILE_NAME:hostlib> "-DSYMBOLS=${OCO_PLUGIN_HOSTLIB_SYMBOLS}"
                   -DPYTHON=${Python3_EXECUTABLE} -DADDR2LINE=${CMAKE_ADDR2LINE}
                   -P ${_pkg_tools}/play_package.cmake)
  # The Wine environment without its prefix: the test makes a new one.
  set(_env ${OCO_WINE_ENV})
  list(FILTER _env EXCLUDE REGEX "^WINEPREFIX=")
  set_tests_properties(package_plays PROPERTIES LABELS "e2e;package" ENVIRONMENT "${_env}"
                       FIXTURES_REQUIRED package_zip RESOURCE_LOCK wine_display TIMEOUT 300)
endif()
