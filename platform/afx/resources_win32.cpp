/*
 * Provides the application state, built on first use, and loads strings from the current state's
 * resource module.
 */
#include "platform/afx/cstring.h"
#include "platform/afx/module_state.h"

namespace {

struct AppModuleState : AFX_MODULE_STATE {
  AppModuleState() {
    // A null name gives the executable's handle, even when a DLL asks.
    m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
    m_hCurrentResourceHandle = m_hCurrentInstanceHandle;
  }
};

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AppModuleState s_appState;
  return &s_appState;
}

BOOL CString::LoadString(UINT nID) {
  Empty();
  // A string table entry is at most 4095 characters.
  char szText[4096];
  const int n = ::LoadStringA(AfxGetResourceHandle(), nID, szText, sizeof szText);
  // The string was emptied above and stays so on failure.
  if (n <= 0) return FALSE;
  AssignCopy(szText, n);
  return TRUE;
}
