// The plug-in's error message box.
#include "src/module/module_state.h"
#include "src/rule/param_reader.h"

#include "platform/afx/afx.h"
#include "src/support/text.h"

void CParamReader::ShowErrorMessage(HWND hOwner, CString strText) {
  // Must come before LoadText: it makes the plug-in's module state current until return, so the
  // caption comes from the plug-in's own string table.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const CString strCaption = LoadText(IDS_MESSAGE_CAPTION);
  ::MessageBoxA(hOwner, strText, strCaption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
