#include "src/module/module_state.h"

#include <windows.h>

#ifndef _WIN32
#include "src/resources/resource_table.h"
#endif

namespace {

AFX_MODULE_STATE* MakeStaticModuleState() {
  static AFX_MODULE_STATE state;
  // Resources are looked up in the image that holds this code: the plug-in DLL, or a test
  // executable that links the plug-in's code statically. No reference is taken: the state
  // cannot outlive its own module.
  HMODULE hModule = nullptr;
#ifdef _WIN32
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&MakeStaticModuleState), &hModule)) {
    state.m_hCurrentInstanceHandle = hModule;
    state.m_hCurrentResourceHandle = hModule;
  }
#else
  state.m_pResources = &g_ocoResourceTable;
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&MakeStaticModuleState), &hModule)) {
    state.m_hCurrentInstanceHandle = hModule;
    state.m_hCurrentResourceHandle = hModule;
    // Bitmaps become the module's RT_BITMAP resources, as a PE image carries them: the .bmp
    // without its file header.
    for (int i = 0; i < g_ocoResourceTable.nBitmaps; ++i) {
      const AFX_BINARY_RESOURCE& r = g_ocoResourceTable.pBitmaps[i];
      if (r.nSize <= sizeof(BITMAPFILEHEADER) || r.pData[0] != 'B' || r.pData[1] != 'M') continue;
      WinliteAddResource(hModule, RT_BITMAP, MAKEINTRESOURCEA(r.nID),
                         r.pData + sizeof(BITMAPFILEHEADER),
                         static_cast<DWORD>(r.nSize - sizeof(BITMAPFILEHEADER)));
    }
  }
#endif
  return &state;
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE* const pState = MakeStaticModuleState();
  return pState;
}
