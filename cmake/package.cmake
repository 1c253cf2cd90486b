# win32: what an integrator unpacks beside a host, one flat folder (Windows finds a module's DLLs
# in the folder of the program that loads it):
#   the plug-in, the framework stand-in and the host library, the GCC runtime they share,
#   ocohost.exe with the bundled sessions and gen_ticks.py under examples/, the JSON Schemas of
#   its outputs under schemas/, README.md and INTEGRATION.md, the SDK under sdk/ (below), and the
#   plug-in's debugging information in kaTradeRule_Tarsel_OCO.dll.debug, which the stripped DLL
#   names in its .gnu_debuglink (addr2line and gdb find it beside the DLL).
# `cmake --install` writes that tree; the `package` target (CPack) zips it as
# kaTradeRule_Tarsel_OCO-<version>-win32.zip. Binaries are always installed stripped.
if(NOT OCO_WIN32)
  return()
endif()

install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS kaTradeRule_Tarsel_OCO afx hostlib ocohost
        RUNTIME DESTINATION .
        LIBRARY DESTINATION .
        ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(FILES ${OCO_RUNTIME_DLLS} DESTINATION .)
# The plug-in's debugging sections, kept from the built DLL before it was stripped (the stripped
# one keeps every section's address), and the stripped DLL's link to them by name and checksum.
set(_plugin_built $<TARGET_FILE:kaTradeRule_Tarsel_OCO>)
set(_plugin_dest "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:kaTradeRule_Tarsel_OCO>")
install(CODE "
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${_plugin_built}\"
                          \"${_plugin_dest}.debug\" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=${_plugin_dest}.debug\"
                          \"${_plugin_dest}\" COMMAND_ERROR_IS_FATAL ANY)")
# The runtime DLLs come with their debugging sections; their export tables stay.
foreach(dll ${OCO_RUNTIME_DLLS})
  get_filename_component(_name ${dll} NAME)
  set(_installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_name}")
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" \"${_installed}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples
        FILES_MATCHING PATTERN "*.toml" PATTERN "*.csv" PATTERN "gen_ticks.py")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/schemas/ DESTINATION schemas
        FILES_MATCHING PATTERN "*.schema.json")
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/INTEGRATION.md DESTINATION .)
# sdk/: what a host of its own is built from. include/ holds the headers with the paths they
# include each other by (sdk/, the framework stand-in's platform/afx/, the ids header of
# src/rule/), lib/ libafx.dll's import library, sample/ the sample host and its build line.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sdk/ DESTINATION sdk/include/sdk
        FILES_MATCHING PATTERN "*.h" PATTERN "*.def" PATTERN "sample" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/afx/ DESTINATION sdk/include/platform/afx
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/src/rule/oco_ids.h DESTINATION sdk/include/src/rule)
install(FILES $<TARGET_LINKER_FILE:afx> DESTINATION sdk/lib)
install(FILES ${PROJECT_SOURCE_DIR}/sdk/sample/sample_host.cpp
              ${PROJECT_SOURCE_DIR}/sdk/sample/sample_hostlib.cpp DESTINATION sdk/sample)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/sdk/sample/build.sh DESTINATION sdk/sample)
# ocohost carries the --html page's chart library: its licence and notice go with it.
install(FILES ${PROJECT_SOURCE_DIR}/third_party/lightweight-charts/LICENSE
              ${PROJECT_SOURCE_DIR}/third_party/lightweight-charts/NOTICE
        DESTINATION third_party/lightweight-charts)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${OCO_VERSION_TEXT})
set(CPACK_PACKAGE_FILE_NAME ${OCO_PACKAGE_FILE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${OCO_PACKAGE_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
