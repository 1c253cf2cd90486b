# The settings panel's suite, one source for both targets: natively against winlite, on win32
# against real controls under Wine (window tests need a display: run under xvfb-run). The suite
# calls the exports directly (it links their code and is the module itself); exports_test loads
# the built module as a host does, and export_table checks what the module exports.
set(_panel_dir ${CMAKE_CURRENT_LIST_DIR})
set(_window_tests)

if(TARGET oco_exports AND TARGET hostkit)
  oco_test(NAME panel_test LABEL panel
    SOURCES ${_panel_dir}/panel_test.cpp ${_panel_dir}/panel_fixture.cpp
            ${_panel_dir}/message_box_capture.cpp
    LIBS oco_exports oco_core hostkit oco_test_support)
  list(APPEND _window_tests panel_test)
endif()

if(TARGET kaTradeRule_Tarsel_OCO AND TARGET hostkit)
  oco_test(NAME exports_test LABEL module SOURCES ${_panel_dir}/exports_test.cpp
           LIBS oco_sdk hostkit)
  add_dependencies(exports_test kaTradeRule_Tarsel_OCO)
  list(APPEND _window_tests exports_test)
  if(OCO_WIN32)
    set(_exports_tool ${CMAKE_OBJDUMP})
    set(_exports_kind pe)
  else()
    target_compile_definitions(exports_test PRIVATE
                               OCO_PLUGIN_PATH="$<TARGET_FILE:kaTradeRule_Tarsel_OCO>")
    set(_exports_tool ${CMAKE_NM})
    set(_exports_kind elf)
  endif()
  add_test(NAME export_table
           COMMAND ${CMAKE_COMMAND} -DTOOL=${_exports_tool} -DKIND=${_exports_kind}
                   -DMODULE=$<TARGET_FILE:kaTradeRule_Tarsel_OCO> "-DEXPECTED=GetTradeRule;ReceiveMsg"
                   -P ${_panel_dir}/tools/check_exports.cmake)
  set_tests_properties(export_table PROPERTIES LABELS module)
endif()

if(OCO_WIN32 AND _window_tests)
  # Without a window manager Wine waits two seconds for every top-level window it hides (each
  # message box, each host window) for a WM_STATE change that never comes. Windows it does not
  # hand to a window manager need no such wait.
  find_program(OCO_WINE wine REQUIRED)
  add_test(NAME wine_unmanaged_windows
           COMMAND ${OCO_WINE} reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f)
  set_tests_properties(wine_unmanaged_windows PROPERTIES LABELS panel ENVIRONMENT "${OCO_WINE_ENV}"
                       FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP wine_unmanaged)
  set_tests_properties(${_window_tests} PROPERTIES FIXTURES_REQUIRED "wine_prefix;wine_unmanaged")
endif()

# Screenshots for people to look at (build/win32/artifacts), with the panel's face drawn by
# Debian's Ming font; nothing in them is asserted.
if(OCO_WIN32 AND TARGET kaTradeRule_Tarsel_OCO AND TARGET hostkit)
  add_executable(panel_screenshots ${_panel_dir}/panel_screenshots.cpp)
  oco_warnings(panel_screenshots)
  target_link_libraries(panel_screenshots PRIVATE oco_exports oco_core hostkit)
  add_dependencies(panel_screenshots oco_runtime)
  find_program(OCO_WINEPATH winepath REQUIRED)
  add_test(NAME panel_screenshots
           COMMAND ${CMAKE_COMMAND} -DWINE=${OCO_WINE} -DWINEPATH=${OCO_WINEPATH}
                   -DEXE=$<TARGET_FILE:panel_screenshots> -DREG=${_panel_dir}/tools/ming_font.reg
                   -DOUT=${CMAKE_BINARY_DIR}/artifacts -P ${_panel_dir}/tools/panel_screenshots.cmake)
  set_tests_properties(panel_screenshots PROPERTIES LABELS panel ENVIRONMENT "${OCO_WINE_ENV}"
                       FIXTURES_REQUIRED "wine_prefix;wine_unmanaged" RESOURCE_LOCK wine_display)
endif()
