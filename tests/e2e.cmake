# End-to-end suites: the built module loaded by name (the DLL under Wine, the .so natively) and
# driven as a workstation drives it, with the host kit as host. They link none of the plug-in's
# code; window work needs a display on win32 (xvfb-run).
if(TARGET kaTradeRule_Tarsel_OCO AND TARGET hostkit)
  oco_test(NAME e2e_test LABEL e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e_road_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/message_box_capture.cpp
    LIBS hostkit oco_test_support)
  add_dependencies(e2e_test kaTradeRule_Tarsel_OCO)
  if(OCO_WIN32)
    set_tests_properties(e2e_test PROPERTIES FIXTURES_REQUIRED "wine_prefix;wine_unmanaged")
  else()
    target_compile_definitions(e2e_test PRIVATE
                               OCO_PLUGIN_PATH="$<TARGET_FILE:kaTradeRule_Tarsel_OCO>")
  endif()
endif()
