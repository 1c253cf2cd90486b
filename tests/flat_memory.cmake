# The flat-memory check's program (native; run by scripts/flat_memory, not by ctest).
if(NOT OCO_WIN32 AND TARGET oco_exports AND TARGET hostkit)
  add_executable(flat_memory ${CMAKE_CURRENT_LIST_DIR}/flat_memory.cpp)
  target_link_libraries(flat_memory PRIVATE oco_exports oco_core hostkit)
  oco_warnings(flat_memory)
endif()
