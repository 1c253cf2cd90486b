# Project-wide helpers: target flavour, warnings, and tests with subsystem labels.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(OCO_WIN32 ON)
else()
  set(OCO_WIN32 OFF)
endif()

set(OCO_LABELS platform module rule panel task quote host e2e)
option(OCO_TESTS "build the test programs with the default target" ON)

# The toolchain file asks for scalar SSE2 through the flags' initial values, which reach only a new
# tree; a tree configured before, or a preset with flags of its own, would bring back x87
# arithmetic, whose layouts and prices differ from the native build's.
if(OCO_WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(_lang C CXX)
    if(NOT CMAKE_${_lang}_FLAGS MATCHES "-mfpmath=sse")
      string(APPEND CMAKE_${_lang}_FLAGS " -msse2 -mfpmath=sse")
    endif()
  endforeach()
endif()

# Tests see the users' setting: Taipei time, code page 950. msvcrt reads TZ itself and only knows
# the "NAMEoffset" form (it would take "Asia/Taipei" as UTC); "CST-8" means UTC+8 to it, to glibc
# and to Wine's own time-zone detection alike.
set(OCO_TEST_TZ_NATIVE "Asia/Taipei")
set(OCO_TEST_TZ_WIN32 "CST-8")
set(OCO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# mscoree/mshtml off: a new prefix would otherwise offer to download Mono and Gecko and wait.
set(OCO_WINE_ENV
    "WINEPREFIX=${OCO_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "LC_ALL=zh_TW.UTF-8"
    "TZ=${OCO_TEST_TZ_WIN32}")

# Warnings are errors in our own code only (not in GoogleTest or system headers).
function(oco_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# win32: copies the GCC runtime DLLs that every module shares into bin/ (target oco_runtime).
# Their places are asked of the compiler rather than assumed, so a newer gcc finds its own.
function(oco_runtime_dlls)
  set(_dlls)
  foreach(name libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
      message(FATAL_ERROR "runtime DLL ${name} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    file(REAL_PATH "${_path}" _path)
    list(APPEND _dlls "${_path}")
  endforeach()
  set(_out)
  foreach(dll ${_dlls})
    get_filename_component(_name ${dll} NAME)
    list(APPEND _out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${_name})
  endforeach()
  add_custom_command(OUTPUT ${_out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_dlls} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                     DEPENDS ${_dlls}
                     COMMENT "Copying the GCC runtime DLLs to bin/")
  add_custom_target(oco_runtime ALL DEPENDS ${_out})
  set(OCO_RUNTIME_DLLS ${_dlls} PARENT_SCOPE)
endfunction()

# win32: a first ctest entry that creates or updates the tree's private Wine prefix, so that no
# test pays the first start-up (10-20 s) against its own timeout.
function(oco_wine_prefix_fixture)
  find_program(OCO_WINEBOOT wineboot REQUIRED)
  add_test(NAME wine_prefix COMMAND ${OCO_WINEBOOT} -u)
  set_tests_properties(wine_prefix PROPERTIES LABELS platform FIXTURES_SETUP wine_prefix
                                              ENVIRONMENT "${OCO_WINE_ENV}" TIMEOUT 300)
endfunction()

# oco_test(NAME <name> LABEL <label> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest executable registered with ctest; every case carries the subsystem label.
# In the win32 tree ctest runs it through the toolchain's emulator (wine). With OCO_TESTS off (the
# release tree) the executables are only built when asked for.
function(oco_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL IN_LIST OCO_LABELS)
    message(FATAL_ERROR "oco_test(${T_NAME}): label '${T_LABEL}' is not one of ${OCO_LABELS}")
  endif()
  if(OCO_TESTS)
    add_executable(${T_NAME} ${T_SOURCES})
  else()
    add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
  endif()
  oco_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(OCO_WIN32)
    if(TARGET oco_runtime)
      add_dependencies(${T_NAME} oco_runtime)
    endif()
    # Discovery would have to run wine at build time; one ctest entry per executable is enough.
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    # One Wine program at a time: programs sharing the X display take each other's keyboard focus,
    # and the window tests assert where the focus is.
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
                         ENVIRONMENT "${OCO_WINE_ENV}" FIXTURES_REQUIRED wine_prefix
                         RESOURCE_LOCK wine_display)
  else()
    # gtest_discover_tests splits list-valued properties, so only one variable goes this way.
    gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL}
                         ENVIRONMENT "TZ=${OCO_TEST_TZ_NATIVE}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

if(OCO_WIN32 AND OCO_FRAMEWORK STREQUAL "stand-in")
  find_program(OCO_CXXFILT NAMES i686-w64-mingw32-c++filt c++filt REQUIRED)
endif()
# win32: the release package (cmake/package.cmake) and where CPack writes it.
set(OCO_PACKAGE_FILE_NAME ${PROJECT_NAME}-${OCO_VERSION_TEXT}-win32)
set(OCO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)

# win32: every DLL the plug-in may import, and what it takes from the host library; INTEGRATION.md
# names the same. The import test holds the built and the packaged module to them.
set(OCO_PLUGIN_IMPORTS
    libafx.dll libhostlib.dll libgcc_s_dw2-1.dll libstdc++-6.dll
    gdi32.dll kernel32.dll msvcrt.dll ole32.dll rpcrt4.dll user32.dll)
set(OCO_PLUGIN_HOSTLIB_SYMBOLS
    LxGetSymbol LxReleaseSymbol LxSymbolAddQuote LxSymbolAddTick LxSymbolRemoveQuote
    LxSymbolRemoveTick CDirectory::instance CDirectory::FindExchangeCode CDirectory::FindSymbol
    Spread::GetInfo CStaticKey::GetName CStaticKey::GetDefaultTradeTime)
