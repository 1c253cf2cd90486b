#include "src/module/exports.h"

#include "src/module/module_state.h"
#include "src/module/my_app.h"
#include "src/rule/oco_rule.h"

CMyApp theApp;

ITradeRule* OCO_CDECL GetTradeRule(HWND hOwner, IRuleHost* pHost, void*, HWND hParent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* pRule = new CkaTradeRule_Tarsel_OCO;
  const RECT rcEmpty = {0, 0, 0, 0};
  // The panel's controls are made while the window is created, before the host is attached.
  pRule->Create(nullptr, nullptr, WS_CHILD, rcEmpty, CWnd::FromHandle(hParent),
                CkaTradeRule_Tarsel_OCO::kPanelID, nullptr);
  static_cast<IkaTradeRuleDlg*>(pRule)->Init(hOwner, pHost);
  return static_cast<ITradeRule*>(pRule);
}

BOOL OCO_CDECL ReceiveMsg(MSG* pMsg) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (pMsg == nullptr) return FALSE;
  // Only the module's own windows: no wrapper is made for a window of the host.
  if (pMsg->hwnd != nullptr && CWnd::FromHandlePermanent(pMsg->hwnd) == nullptr) return FALSE;
  return theApp.PreTranslateMessage(pMsg);
}
