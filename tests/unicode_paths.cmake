# win32: the packaged ocohost.exe unpacked into a folder named in Chinese and with an emoji, run
# under an English code page and under CP950 on a session, its ticks, outputs and a --state
# folder there, and a sweep with several workers (whose speed-up it prints).
if(TARGET ocohost AND OCO_WIN32)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  find_program(OCO_WINE wine REQUIRED)
  find_program(OCO_WINESERVER wineserver REQUIRED)
  find_program(OCO_LOCALEDEF localedef REQUIRED)
  # The code pages come from LC_ALL; its locale must exist for Wine's Unix file names to hold
  # the characters, so the test makes its own (LOCPATH).
  set(_env ${OCO_WINE_ENV})
  list(FILTER _env EXCLUDE REGEX "^LC_ALL=")
  add_test(NAME package_unicode_paths
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tools/unicode_paths.py
                   --zip ${OCO_PACKAGE_DIR}/${OCO_PACKAGE_FILE_NAME}.zip
                   --work ${CMAKE_BINARY_DIR}/unicode_paths --wine ${OCO_WINE}
                   --wineserver ${OCO_WINESERVER} --localedef ${OCO_LOCALEDEF})
  set_tests_properties(package_unicode_paths PROPERTIES LABELS e2e ENVIRONMENT "${_env}"
                       FIXTURES_REQUIRED "package_zip;wine_prefix" RESOURCE_LOCK wine_display
                       TIMEOUT 300)
endif()
