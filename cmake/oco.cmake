# Project-wide helpers: target flavour, warnings, and tests with subsystem labels.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(OCO_WIN32 ON)
else()
  set(OCO_WIN32 OFF)
endif()

set(OCO_LABELS platform module rule panel task quote host e2e)

# Warnings are errors in our own code only (not in GoogleTest or system headers).
function(oco_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# oco_test(NAME <name> LABEL <label> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest executable registered with ctest; every case carries the subsystem label.
# In the win32 tree ctest runs it through the toolchain's emulator (wine).
function(oco_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL IN_LIST OCO_LABELS)
    message(FATAL_ERROR "oco_test(${T_NAME}): label '${T_LABEL}' is not one of ${OCO_LABELS}")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  oco_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(OCO_WIN32)
    # Discovery would have to run wine at build time; one ctest entry per executable is enough.
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300)
  else()
    gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
