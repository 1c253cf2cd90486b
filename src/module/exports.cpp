#include "src/module/exports.h"

#include "src/module/module_state.h"
#include "src/module/my_app.h"
#include "src/rule/oco_rule.h"

CMyApp theApp;

namespace {

// Whether hWnd sits in one of this module's panels: it, or a window up its parents (the owner,
// for a popup), has a rule of this module as its window object. Temporary wrappers never count.
bool InsideRulePanel(HWND hWnd) {
  for (; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (dynamic_cast<CkaTradeRule_Tarsel_OCO*>(CWnd::FromHandlePermanent(hWnd)) != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

ITradeRule* OCO_CDECL GetTradeRule(HWND hOwner, IRuleHost* pHost, void*, HWND hParent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* pRule = new CkaTradeRule_Tarsel_OCO;
  const RECT rcEmpty = {0, 0, 0, 0};
  // The panel's controls are made while the window is created, before the host is attached.
  pRule->Create(nullptr, nullptr, WS_CHILD, rcEmpty, CWnd::FromHandle(hParent), kPanelID, nullptr);
  static_cast<IkaTradeRuleDlg*>(pRule)->Init(hOwner, pHost);
  return static_cast<ITradeRule*>(pRule);
}

BOOL OCO_CDECL ReceiveMsg(MSG* pMsg) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (pMsg == nullptr) return FALSE;
  if (pMsg->hwnd != nullptr && !InsideRulePanel(pMsg->hwnd)) return FALSE;
  return theApp.PreTranslateMessage(pMsg);
}
