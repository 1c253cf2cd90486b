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

# The guide's tables of quote fields, order codes and parameter fields are the code's own, and
# (natively, where ocohost runs without Wine) its example strings are what the default session
# prints.
set(_guide_example)
if(NOT OCO_WIN32 AND TARGET ocohost)
  set(_guide_example --ocohost $<TARGET_FILE:ocohost>)
endif()
add_test(NAME guide_tables
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/tools/guide_tables.py
                 --root ${PROJECT_SOURCE_DIR} --doc ${PROJECT_SOURCE_DIR}/INTEGRATION.md
                 ${_guide_example})
set_tests_properties(guide_tables PROPERTIES ENVIRONMENT TZ=${OCO_TEST_TZ_NATIVE})
# Those fields' names live in the layout table's generator; the table must be what it writes.
add_test(NAME quote_layout_generated
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/sdk/quote_layout_gen.py
                 --check ${PROJECT_SOURCE_DIR}/sdk/quote_layout.def)
set_tests_properties(guide_tables quote_layout_generated PROPERTIES LABELS module)
