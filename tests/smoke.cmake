# Proves the pipeline itself: the test environment each tree promises, and (once afx exists) an
# exception crossing from afx into the test executable.
set(_smoke_sources smoke_test.cpp)
set(_smoke_libs)
if(TARGET afx)
  list(APPEND _smoke_sources smoke_afx_test.cpp)
  list(APPEND _smoke_libs afx)
endif()
list(TRANSFORM _smoke_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
oco_test(NAME smoke_test LABEL platform SOURCES ${_smoke_sources} LIBS ${_smoke_libs})
