#include "src/module/module_state.h"

#include <windows.h>

#ifndef _WIN32
#include "src/resources/resource_table.h"
#endif

namespace {

AFX_MODULE_STATE* MakeStaticModuleState() {
  static AFX_MODULE_STATE state;
#ifdef _WIN32
  // Resources are looked up in the image that holds this code: the plug-in DLL, or a test
  // executable that links the plug-in's code statically. No reference is taken: the state
  // cannot outlive its own module.
  HMODULE hModule = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&MakeStaticModuleState), &hModule)) {
    state.m_hCurrentResourceHandle = hModule;
  }
#else
  state.m_pResources = &g_ocoResourceTable;
#endif
  return &state;
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE* const pState = MakeStaticModuleState();
  return pState;
}
