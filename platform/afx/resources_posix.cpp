#include "platform/afx/module_state.h"
#include "platform/afx/resources.h"

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE s_appState;
  return &s_appState;
}

CString AfxLoadString(UINT nID) {
  const AFX_RESOURCE_TABLE* pTable = AfxGetModuleState()->m_pResources;
  if (pTable == nullptr || pTable->pStrings == nullptr) return CString();
  for (int i = 0; i < pTable->nStrings; ++i) {
    const AFX_STRING_RESOURCE& r = pTable->pStrings[i];
    if (r.nID == nID) return CString(r.pszText, r.nLength);
  }
  return CString();
}
