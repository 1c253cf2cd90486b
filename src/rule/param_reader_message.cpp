// The plug-in's error message box.
#include "src/module/module_state.h"
#include "src/rule/param_reader.h"

#include "platform/afx/afx.h"

void CParamReader::ShowErrorMessage(HWND hOwner, CString strText) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const CString strCaption = AfxLoadString(5060);  // "訊息"
  ::MessageBoxA(hOwner, strText, strCaption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
