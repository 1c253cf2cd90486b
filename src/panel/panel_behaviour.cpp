// The settings panel at work: the two trigger modes, the symbol search, the keys it filters, the
// ordered symbol from the host, and loading a stored parameter string.
#include "src/module/module_state.h"
#include "src/rule/oco_rule.h"
#include "src/support/text.h"

namespace {

bool IsLabel(UINT nID) { return nID >= kFirstLabelID && nID <= kLastLabelID; }

// Compares virtual-key codes, not characters, so the top row and the keypad need separate entries.
// VK_PROCESSKEY arrives while an input method is handling the key.
bool IsPriceKey(WPARAM vk) {
  return (vk >= '0' && vk <= '9') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_OEM_MINUS ||
         vk == VK_OEM_PERIOD || vk == VK_SUBTRACT || vk == VK_DECIMAL || vk == VK_BACK ||
         vk == VK_DELETE || vk == VK_PROCESSKEY;
}

}  // namespace

// BS_AUTOCHECKBOX has already flipped the box when the click arrives, so GetCheck gives the new
// mode. The send-at-once box needs no action here.
void CkaTradeRule_Tarsel_OCO::OnControlClicked(UINT nID) {
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  if (nID == kSearchButtonID) {
    if (pOwnSymbol != nullptr && pOwnSymbol->GetCheck() == BST_CHECKED) ResolveTriggerSymbol(FALSE);
    return;
  }
  if (nID != kOwnSymbolCheckID) return;
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  if (pOwnSymbol == nullptr || pTrigger == nullptr) return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool bOwn = pOwnSymbol->GetCheck() == BST_CHECKED;
  pTrigger->EnableWindow(bOwn);
  if (bOwn) {
    pTrigger->SetWindowText("");
  } else {
    pTrigger->SetWindowText(LoadText(IDS_SAME_SYMBOL));
    m_strTriggerSymbol = m_strTradeSymbol;
  }
  // The disabled edit draws on the panel's fill.
  Invalidate(TRUE);
}

// Turns the edit's text into the stored symbol through the host's search. With bTyped, "ABC Name"
// is cut to "ABC", and if m_strTriggerSymbol is "ABC.X" the search starts from "ABC.X". Without a
// host service the text is stored unsearched, the edit is left alone and the result is FALSE.
BOOL CkaTradeRule_Tarsel_OCO::ResolveTriggerSymbol(BOOL bTyped) {
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  if (pTrigger == nullptr) return FALSE;
  CString strRaw;
  pTrigger->GetWindowText(strRaw);
  CString strText = strRaw;
  strText.Trim();
  CString strDisplay;
  const int nBlank = strText.Find(' ');
  if (nBlank >= 0) {
    strText = strText.Left(nBlank);
    if (bTyped) {
      // A display text "code name" stands for the stored key "code.exchange".
      const int nDot = m_strTriggerSymbol.Find('.');
      const CString strCode = nDot >= 0 ? m_strTriggerSymbol.Left(nDot) : CString();
      if (strCode.CompareNoCase(strText) == 0) strText = m_strTriggerSymbol;
    } else {
      strText.Empty();
    }
  } else if (!bTyped) {
    strText.Empty();  // the search button always starts from nothing
  }
  if (m_pHostService != nullptr) {
    const CString strStart = strText;
    m_pHostService->SearchSymbol(this, strStart, &strText, &strDisplay);
  }
  // An answer left empty, as when a button search yields nothing, falls back to the whole text of
  // the edit, blanks included.
  if (strText.IsEmpty()) strText = strRaw;
  m_strTriggerSymbol = strText;
  if (m_pHostService == nullptr) return FALSE;
  // The trigger is not the ordered symbol: m_strTradeSymbol stays as the host set it.
  pTrigger->SetWindowText(!strDisplay.IsEmpty() ? strDisplay : strText);
  return TRUE;
}

void CkaTradeRule_Tarsel_OCO::SetTradeSymbol(int, const CString& strFirst,
                                             const CString& strSecond) {
  // Stored before the controls are looked at, so a later return to the same-symbol mode finds it.
  // "A" and "B" give "A@B".
  m_strTradeSymbol = strFirst + "@" + strSecond;
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  if (pOwnSymbol == nullptr || pOwnSymbol->GetCheck() != BST_UNCHECKED || pTrigger == nullptr)
    return;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_strTriggerSymbol = m_strTradeSymbol;
  pTrigger->SetWindowText(LoadText(IDS_SAME_SYMBOL));
  Invalidate(TRUE);
}

// Returns 1 once the panel is filled, 0 for an empty string or a control without a window. The
// controls are tested before the first is changed, so a refusal leaves the panel as it was.
int CkaTradeRule_Tarsel_OCO::SetParam(CString strParam) {
  if (strParam.IsEmpty()) {
    WriteLog("SetParam data empty");
    return 0;
  }
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  CButton* pSendAtOnce = LiveCheckBox(kSendAtOnceCheckID);
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  CEdit* pPrice1 = LiveEdit(kPrice1EditID);
  CEdit* pPrice2 = LiveEdit(kPrice2EditID);
  if (!pOwnSymbol || !pSendAtOnce || !pTrigger || !pPrice1 || !pPrice2) return 0;

  CStringArray arrFields;
  m_paramReader.SplitFields(strParam, &arrFields);
  const bool bOwn = ParamFlagSet(arrFields[kParamOwnTrigger]);
  // SetCheck sends no BN_CLICKED, so OnControlClicked does not run; the trigger's text, enabled
  // state and stored symbol must be set below.
  pOwnSymbol->SetCheck(bOwn ? BST_CHECKED : BST_UNCHECKED);
  pSendAtOnce->SetCheck(ParamFlagSet(arrFields[kParamSendAtOnce]) ? BST_CHECKED : BST_UNCHECKED);
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (bOwn) {
    pTrigger->SetWindowText(arrFields[kParamTrigger]);
    // Reads the edit, so the text must already be in it.
    ResolveTriggerSymbol(TRUE);
    pTrigger->EnableWindow(TRUE);
  } else {
    pTrigger->SetWindowText(LoadText(IDS_SAME_SYMBOL));
    pTrigger->EnableWindow(FALSE);
    m_strTriggerSymbol = m_strTradeSymbol;  // the same-symbol mode triggers on the ordered symbol
  }
  pPrice1->SetWindowText(arrFields[kParamPrice1]);
  pPrice2->SetWindowText(arrFields[kParamPrice2]);
  Invalidate(TRUE);
  return 1;
}

// Goes by the focus window, not pMsg->hwnd. TRUE means the key is used up; a usual message loop
// then skips TranslateMessage, so no WM_CHAR follows and the edit never gets the character.
BOOL CkaTradeRule_Tarsel_OCO::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr || pMsg->message != WM_KEYDOWN) return FALSE;
  HWND hFocus = ::GetFocus();
  if (hFocus == nullptr) return FALSE;
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  if (pTrigger == nullptr) return TRUE;
  const WPARAM vk = pMsg->wParam;

  if (hFocus == pTrigger->m_hWnd) {
    // The stored symbol follows the keys as they come, before the edit sees them.
    CString strText;
    pTrigger->GetWindowText(strText);
    m_strTriggerSymbol.Format("%s%c", static_cast<const char*>(strText), static_cast<int>(vk));
  }

  if (vk == VK_TAB) {
    // A Tab that finds no control to go to is filtered as any other key.
    if (FocusNextControl(hFocus)) return TRUE;
  } else if (vk == VK_RETURN) {
    if (hFocus != pTrigger->m_hWnd || m_pHost == nullptr || m_pHostService == nullptr) {
      CWnd::PreTranslateMessage(pMsg);
    }
    // The focus is read again in case the base call moved it. Enter is used up wherever the focus
    // is.
    if (::GetFocus() == pTrigger->m_hWnd) ResolveTriggerSymbol(TRUE);
    return TRUE;
  }
  return SwallowsPriceKey(hFocus, vk);
}

// A focus outside the list leaves nAt at -1 and gives FALSE. With 13 controls and the focus at
// index 11 (the second price), index 12 is a label, then (11 + 2) % 13 = 0 reaches the first check
// box.
BOOL CkaTradeRule_Tarsel_OCO::FocusNextControl(HWND hFocus) {
  const INT_PTR nCount = m_arrCtrlID.GetSize();
  INT_PTR nAt = -1;
  for (INT_PTR i = 0; i < nCount && nAt < 0; ++i) {
    if (::GetDlgItem(m_hWnd, static_cast<int>(m_arrCtrlID[i])) == hFocus) nAt = i;
  }
  // Every other control once, from the one after the focus round to the one before it.
  for (INT_PTR k = 1; nAt >= 0 && k < nCount; ++k) {
    const UINT nID = m_arrCtrlID[(nAt + k) % nCount];
    if (IsLabel(nID)) continue;
    HWND hNext = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    if (hNext != nullptr && ::IsWindowEnabled(hNext)) {
      ::SetFocus(hNext);
      return TRUE;
    }
  }
  return FALSE;
}

// Filters the two price edits only; TRUE drops the key. The text is read before the key acts on
// it, so with "-12.5" a second minus or point is dropped while a digit passes.
BOOL CkaTradeRule_Tarsel_OCO::SwallowsPriceKey(HWND hFocus, WPARAM vk) {
  CEdit* pPrice1 = LiveEdit(kPrice1EditID);
  CEdit* pPrice2 = LiveEdit(kPrice2EditID);
  CEdit* pPrice = pPrice1 != nullptr && hFocus == pPrice1->m_hWnd   ? pPrice1
                  : pPrice2 != nullptr && hFocus == pPrice2->m_hWnd ? pPrice2
                                                                    : nullptr;
  if (pPrice == nullptr) return FALSE;
  // End, Home and the four arrows have consecutive codes and pass even when the edit is full.
  if (vk >= VK_END && vk <= VK_DOWN) return FALSE;
  CString strText;
  pPrice->GetWindowText(strText);
  if (strText.GetLength() >= 9 && vk != VK_BACK && vk != VK_DELETE) return TRUE;
  if (!IsPriceKey(vk)) return TRUE;
  if ((vk == VK_OEM_MINUS || vk == VK_SUBTRACT) && strText.Find('-') >= 0) return TRUE;
  if ((vk == VK_OEM_PERIOD || vk == VK_DECIMAL) && strText.Find('.') >= 0) return TRUE;
  return FALSE;
}
