// The trigger: quote notifications of the trigger symbol against the condition's two prices.
#include "src/task/check_price.h"

// Not evaluated yet: no notification fires the condition.
int CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode,
                                                 CString* pstrBatch) {
  (void)pQuote;
  (void)pbFired;
  (void)pnSendMode;
  (void)pstrBatch;
  return 0;
}

BOOL CkaTradeRule_Tarsel_OCOCheckPrice::CheckTime(const CString& strSymbolID, QuoteRecord* pQuote) {
  (void)strSymbolID;
  (void)pQuote;
  return FALSE;
}
