// The writer of the rule's parameter string (the readers are in param_reader.h).
#include "src/rule/oco_rule.h"

#include <time.h>

#include "src/support/host_shared.h"

CString CkaTradeRule_Tarsel_OCO::BuildParam(__time64_t tCreated, CString strGUID,
                                            int nProductType) {
  if (!CheckParam(nProductType)) return CString();
  // CheckParam has seen all four controls.
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  CButton* pSendAtOnce = LiveCheckBox(kSendAtOnceCheckID);
  CEdit* pPrice1 = LiveEdit(kPrice1EditID);
  CEdit* pPrice2 = LiveEdit(kPrice2EditID);
  if (!pOwnSymbol || !pSendAtOnce || !pPrice1 || !pPrice2) return CString();

  struct tm tmCreated;
  if (_localtime64_s(&tmCreated, &tCreated) != 0) ThrowHResult(E_INVALIDARG);
  char szCreated[128];
  const size_t nCreated = strftime(szCreated, sizeof(szCreated), "%Y-%m-%d %H:%M:%S", &tmCreated);

  CString strPrice1, strPrice2;
  pPrice1->GetWindowText(strPrice1);
  pPrice2->GetWindowText(strPrice2);
  CString strCheck1, strCheck2;
  strCheck1.Format("%d", pOwnSymbol->GetCheck());
  strCheck2.Format("%d", pSendAtOnce->GetCheck());
  // In field order: a reader takes a field written after its successor for "".
  const CString arrValues[kParamProgress] = {
      "1.00",
      CString(szCreated, static_cast<int>(nCreated)),
      strCheck1,
      strCheck2,
      m_strTriggerSymbol,
      strPrice1,
      strPrice2,
      strGUID,
  };
  CString s;
  for (int k = 0; k < kParamProgress; ++k) {
    s += ParamKey(k).szKey;
    s += arrValues[k];
  }
  return s;
}
