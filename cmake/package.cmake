# win32: what an integrator unpacks beside a host, one flat folder (Windows finds a module's DLLs
# in the folder of the program that loads it):
#   the plug-in, the framework stand-in and the host library, the GCC runtime they share,
#   ocohost.exe with the bundled sessions under examples/, README.md and INTEGRATION.md.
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
# The runtime DLLs come with their debugging sections; their export tables stay.
foreach(dll ${OCO_RUNTIME_DLLS})
  get_filename_component(_name ${dll} NAME)
  set(_installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_name}")
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" \"${_installed}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples
        FILES_MATCHING PATTERN "*.toml" PATTERN "*.csv")
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/INTEGRATION.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${OCO_VERSION_TEXT})
set(CPACK_PACKAGE_FILE_NAME ${OCO_PACKAGE_FILE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${OCO_PACKAGE_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
