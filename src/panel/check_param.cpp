// The checks made on the panel's contents before they become a condition.
#include <stdlib.h>

#include "sdk/order_codes.h"
#include "src/module/module_state.h"
#include "src/rule/oco_rule.h"
#include "src/support/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) ++p;
  return p;
}

const char* SkipSign(const char* p) { return *p == '+' || *p == '-' ? p + 1 : p; }

// The end of the exponent that starts at p ("e-5" and the like), or p when none does.
const char* ExponentEnd(const char* p) {
  if (*p != 'e' && *p != 'E') return p;
  const char* e = SkipSign(p + 1);
  return IsDigit(*e) ? SkipDigits(e) : p;
}

// The value of the longest leading decimal number ("12.5abc" is 12.5); 0 when there is none.
// Only decimal forms count, whatever else the C runtime's strtod would read (hex, inf, nan).
double LeadingDecimal(const CString& str) {
  const char* p = str;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* pDigits = SkipSign(p);
  const char* q = SkipDigits(pDigits);
  if (*q == '.') q = SkipDigits(q + 1);
  if (q == pDigits || (q == pDigits + 1 && *pDigits == '.')) return 0.0;
  q = ExponentEnd(q);
  return strtod(CString(p, static_cast<int>(q - p)), nullptr);
}

}  // namespace

BOOL CkaTradeRule_Tarsel_OCO::CheckParam(int nProductType) {
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  CEdit* pPrice1 = LiveEdit(kPrice1EditID);
  CEdit* pPrice2 = LiveEdit(kPrice2EditID);
  if (!pOwnSymbol || !pTrigger || !pPrice1 || !pPrice2) return FALSE;

  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const bool bOwn = pOwnSymbol->GetCheck() == BST_CHECKED;
  CString strTrigger, strPrice1, strPrice2;
  pTrigger->GetWindowText(strTrigger);
  pPrice1->GetWindowText(strPrice1);
  pPrice2->GetWindowText(strPrice2);

  auto fail = [this](CWnd* pFocus, const CString& strMessage) {
    if (pFocus != nullptr) pFocus->SetFocus();
    m_paramReader.ShowErrorMessage(m_hOwner, strMessage);
    WriteLog("CheckParam" + strMessage);
    return FALSE;
  };
  auto notNumber = [](UINT nFieldID, const CString& strValue) {
    CString strMessage;
    strMessage.Format(LoadText(IDS_NOT_A_NUMBER), static_cast<const char*>(LoadText(nFieldID)),
                      static_cast<const char*>(strValue));
    return strMessage;
  };
  auto isNumber = [this](const CString& strValue) {
    return m_pHostService == nullptr || m_pHostService->IsValidNumber(strValue) != 0;
  };

  if (nProductType == order_code::kOptionSpread && !bOwn)
    return fail(nullptr, LoadText(IDS_SPREAD_NEEDS_OWN_TRIGGER));
  if (bOwn && strTrigger.IsEmpty()) return fail(pTrigger, LoadText(IDS_TRIGGER_EMPTY));
  if (strPrice1.IsEmpty()) return fail(pPrice1, LoadText(IDS_PRICE1_EMPTY));
  if (!isNumber(strPrice1)) return fail(pPrice1, notNumber(IDS_PRICE1, strPrice1));
  if (strPrice2.IsEmpty()) return fail(pPrice2, LoadText(IDS_PRICE2_EMPTY));
  if (!isNumber(strPrice2)) return fail(pPrice2, notNumber(IDS_PRICE2, strPrice2));
  if (LeadingDecimal(strPrice2) >= LeadingDecimal(strPrice1)) {
    return fail(pPrice1, LoadText(IDS_PRICES_REVERSED));
  }
  return TRUE;
}
