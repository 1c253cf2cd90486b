/*
 * Provides the application state, built on first use, and finds strings by a linear search of the
 * current state's table.
 */
#include "platform/afx/cstring.h"
#include "platform/afx/module_state.h"

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE s_appState;
  return &s_appState;
}

BOOL CString::LoadString(UINT nID) {
  Empty();
  const AFX_RESOURCE_TABLE* pTable = AfxGetModuleState()->m_pResources;
  if (pTable == nullptr || pTable->pStrings == nullptr) return FALSE;
  for (int i = 0; i < pTable->nStrings; ++i) {
    const AFX_STRING_RESOURCE& r = pTable->pStrings[i];
    if (r.nID == nID) {
      *this = CString(r.pszText, r.nLength);
      // The first match ends the search; an entry with empty text counts as not found.
      return !IsEmpty();
    }
  }
  return FALSE;
}
