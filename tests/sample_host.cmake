# The package's sample host (sdk/sample/), which the integrator's guide works through, against
# ocohost on the default session: its orders, status changes and stored progress must be
# ocohost's. Natively it builds here against the Linux module, with its own host library in a
# folder of its own; on win32 the test builds it from the unpacked package alone.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_sample_src ${PROJECT_SOURCE_DIR}/sdk/sample)
set(_sample_check ${CMAKE_CURRENT_LIST_DIR}/tools/sample_host.py)
if(TARGET ocohost AND NOT OCO_WIN32)
  # Its own libhostlib.so: loaded with the program, it is the one the plug-in's "libhostlib.so"
  # binds to.
  add_library(sample_hostlib SHARED ${_sample_src}/sample_hostlib.cpp)
  set_target_properties(sample_hostlib PROPERTIES OUTPUT_NAME hostlib
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sample)
  target_link_libraries(sample_hostlib PRIVATE oco_sdk afx)
  add_executable(sample_host ${_sample_src}/sample_host.cpp)
  set_target_properties(sample_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sample)
  target_link_libraries(sample_host PRIVATE sample_hostlib oco_sdk afx ${CMAKE_DL_LIBS})
  oco_warnings(sample_hostlib)
  oco_warnings(sample_host)
  add_dependencies(sample_host kaTradeRule_Tarsel_OCO)
  add_test(NAME sample_host
           COMMAND ${Python3_EXECUTABLE} ${_sample_check} --root ${PROJECT_SOURCE_DIR}
                   --sample $<TARGET_FILE:sample_host> --plugin $<TARGET_FILE:kaTradeRule_Tarsel_OCO>
                   --ocohost $<TARGET_FILE:ocohost>)
  set_tests_properties(sample_host PROPERTIES LABELS e2e ENVIRONMENT "TZ=${OCO_TEST_TZ_NATIVE}")
elseif(TARGET ocohost)
  find_program(OCO_WINE wine REQUIRED)
  find_program(OCO_WINESERVER wineserver REQUIRED)
  find_program(OCO_LOCALEDEF localedef REQUIRED)
  set(_env ${OCO_WINE_ENV})
  list(FILTER _env EXCLUDE REGEX "^(WINEPREFIX|LC_ALL)=")
  add_test(NAME package_sample_host
           COMMAND ${Python3_EXECUTABLE} ${_sample_check}
                   --zip ${OCO_PACKAGE_DIR}/${OCO_PACKAGE_FILE_NAME}.zip
                   --work ${CMAKE_BINARY_DIR}/package_sample --cxx ${CMAKE_CXX_COMPILER}
                   --wine ${OCO_WINE}
                   --wineserver ${OCO_WINESERVER} --localedef ${OCO_LOCALEDEF})
  set_tests_properties(package_sample_host PROPERTIES LABELS "e2e;package" ENVIRONMENT "${_env}"
                       FIXTURES_REQUIRED package_zip RESOURCE_LOCK wine_display TIMEOUT 300)
endif()
