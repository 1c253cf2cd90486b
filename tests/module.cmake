# The plug-in's framework boundary: the names src/ takes from the framework's headers against the
# list INTEGRATION.md gives (both trees), and on win32 what the built module imports, from whom
# (the same list, and the DLLs and host-library symbols INTEGRATION.md gives).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_names_check ${CMAKE_CURRENT_LIST_DIR}/tools/check_framework_names.py)
add_test(NAME framework_names
         COMMAND Python3::Interpreter ${_names_check} --root ${PROJECT_SOURCE_DIR}
                 --doc ${PROJECT_SOURCE_DIR}/INTEGRATION.md)
set_tests_properties(framework_names PROPERTIES LABELS module)

if(OCO_WIN32 AND TARGET kaTradeRule_Tarsel_OCO)
  add_test(NAME import_table
           COMMAND ${CMAKE_COMMAND} -DTOOL=${CMAKE_OBJDUMP} -DDEMANGLE=${OCO_CXXFILT}
                   -DMODULE=$<TARGET_FILE:kaTradeRule_Tarsel_OCO> "-DDLLS=${OCO_PLUGIN_IMPORTS}"
                   -DFROM=$<TARGET_FILE_NAME:hostlib> "-DSYMBOLS=${OCO_PLUGIN_HOSTLIB_SYMBOLS}"
                   -DPYTHON=${Python3_EXECUTABLE} -DNAMES_CHECK=${_names_check}
                   -DFRAMEWORK=$<TARGET_FILE_NAME:afx> -DDOC=${PROJECT_SOURCE_DIR}/INTEGRATION.md
                   -DROOT=${PROJECT_SOURCE_DIR}
                   -P ${CMAKE_CURRENT_LIST_DIR}/tools/check_imports.cmake)
  set_tests_properties(import_table PROPERTIES LABELS module)
endif()
