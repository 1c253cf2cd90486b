# The cross-target arithmetic check: layout at every DPI, price texts, tick steps and comparisons,
# each against its rule in integers, so both trees are held to the same answers.
if(TARGET oco_exports AND TARGET hostkit)
  oco_test(NAME arithmetic_test LABEL e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/arithmetic_test.cpp ${CMAKE_CURRENT_LIST_DIR}/panel_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/message_box_capture.cpp
    LIBS oco_exports oco_core hostkit oco_test_support)
  if(OCO_WIN32)
    set_tests_properties(arithmetic_test PROPERTIES FIXTURES_REQUIRED "wine_prefix;wine_unmanaged")
  endif()
endif()
