# win32: what the built module imports, from whom (the list INTEGRATION.md gives).
if(OCO_WIN32 AND TARGET kaTradeRule_Tarsel_OCO)
  add_test(NAME import_table
           COMMAND ${CMAKE_COMMAND} -DTOOL=${CMAKE_OBJDUMP} -DDEMANGLE=${OCO_CXXFILT}
                   -DMODULE=$<TARGET_FILE:kaTradeRule_Tarsel_OCO> "-DDLLS=${OCO_PLUGIN_IMPORTS}"
                   -DFROM=$<TARGET_FILE_NAME:hostlib> "-DSYMBOLS=${OCO_PLUGIN_HOSTLIB_SYMBOLS}"
                   -P ${CMAKE_CURRENT_LIST_DIR}/tools/check_imports.cmake)
  set_tests_properties(import_table PROPERTIES LABELS module)
endif()
