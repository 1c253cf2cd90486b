# The settings panel's suite, one source for both targets: natively against winlite, on win32
# against real controls under Wine (window tests need a display: run under xvfb-run). The suite
# calls the exports directly (it links their code and is the module itself); exports_test loads
# the built module and export_table checks what the module exports.
if(TARGET oco_exports AND TARGET hostkit)
  set(_panel_dir ${CMAKE_CURRENT_LIST_DIR})
  oco_test(NAME panel_test LABEL panel
    SOURCES ${_panel_dir}/panel_test.cpp ${_panel_dir}/panel_fixture.cpp
            ${_panel_dir}/message_box_capture.cpp
    LIBS oco_exports oco_core hostkit oco_test_support)
endif()

if(OCO_WIN32 AND TARGET panel_test)
  # Without a window manager Wine waits two seconds for every top-level window it hides (the
  # message boxes, the host windows), waiting for a WM_STATE change that never comes; windows it
  # does not hand to a window manager need no such wait.
  find_program(OCO_WINE wine REQUIRED)
  add_test(NAME wine_unmanaged_windows
           COMMAND ${OCO_WINE} reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f)
  set_tests_properties(wine_unmanaged_windows PROPERTIES LABELS panel ENVIRONMENT "${OCO_WINE_ENV}"
                       FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP wine_unmanaged)
  set_tests_properties(panel_test PROPERTIES FIXTURES_REQUIRED "wine_prefix;wine_unmanaged")
endif()
