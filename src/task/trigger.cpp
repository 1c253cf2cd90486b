// The trigger: quote notifications of the trigger symbol against the condition's two prices.
#include <ctype.h>
#include <math.h>
#include <stdlib.h>

#include "sdk/static_key.h"
#include "src/module/module_state.h"
#include "src/quote/quote_values.h"
#include "src/quote/symbol_info.h"
#include "src/task/check_price.h"
#include "src/task/task_strings.h"

HRESULT(WINAPI* CkaTradeRule_Tarsel_OCOCheckPrice::s_pfnCreateGuid)(GUID* pGuid) = CoCreateGuid;

namespace {

// Fields of m_arrParam that the trigger reads.
enum {
  FIELD_TRIGGER_MODE = 2,  // "0": the ordered symbol triggers
  FIELD_SEND_MODE = 3,     // "1": send without asking
  FIELD_TRIGGER = 4,
  FIELD_PRICE1 = 5,
  FIELD_PRICE2 = 6,
  FIELD_COUNT_NEEDED = 8,
};

const int kWindowCount = 4;
const int kNoWindow = -1;
const int kCurrentPrice = 48;
const int kSettlementCode = 5;

// atof's reading: the leading number, 0 for none.
double ReadNumber(const CString& str) { return strtod(str.GetString(), nullptr); }

// True with *pf set when str is one finite decimal number, blanks around it allowed.
bool ReadWholeNumber(const CString& str, double* pf) {
  const char* p = str.GetString();
  char* pEnd = nullptr;
  const double f = strtod(p, &pEnd);
  if (pEnd == p || !isfinite(f)) return false;
  while (isspace(static_cast<unsigned char>(*pEnd))) ++pEnd;
  if (*pEnd != '\0') return false;
  *pf = f;
  return true;
}

}  // namespace

bool CkaTradeRule_Tarsel_OCOCheckPrice::NewGuidText(CString* pText) {
  GUID guid;
  if (s_pfnCreateGuid == nullptr || FAILED(s_pfnCreateGuid(&guid))) return false;
  RPC_CSTR pszText = nullptr;
  if (UuidToStringA(&guid, &pszText) != RPC_S_OK || pszText == nullptr) return false;
  CString strText(reinterpret_cast<const char*>(pszText));
  RpcStringFreeA(&pszText);
  strText.MakeLower();
  if (strText.GetLength() != 36) return false;
  *pText = strText;
  return true;
}

int CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode,
                                                 CString* pstrBatch) {
  if (m_pStatus == nullptr || m_pTradeData == nullptr || m_pStatus->m_nStatus != TASK_WATCHING ||
      m_arrParam.GetSize() < FIELD_COUNT_NEEDED) {
    return 0;
  }
  // The prices are compared by the host: without its service nothing can be decided.
  if (m_pHostService == nullptr || pQuote == nullptr) return 0;
  const TradeData& data = *m_pTradeData;
  const bool bOrderedSymbol = m_arrParam[FIELD_TRIGGER_MODE] == "0";
  const bool bTwoLegs = data.m_eType == 3 || data.m_eType == 6;

  const CString strSymbol = QuoteSymbolID(pQuote);
  CString strTrigger;
  if (!bOrderedSymbol || data.m_eType == 6) {
    // Compared in the form task creation subscribed: first@second stands for the host's key
    // of the two parts, which is what the quote's symbol id reads.
    strTrigger = m_paramReader.SymbolPart(m_arrParam[FIELD_TRIGGER], 2, m_pHostService);
  } else if (data.m_eType == 3) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    LogTask(1, "CheckTask - %s", AfxLoadString(IDS_SPREAD_TRIGGER).GetString());
    return 0;
  } else {
    strTrigger = data.m_strProdID;
  }
  if (strSymbol.IsEmpty() || strSymbol.CompareNoCase(strTrigger) != 0) return 0;

  const int nTime = pQuote->nTime;
  if (!CheckTime(strSymbol, pQuote)) {
    CString strLine;
    strLine.Format("CkaTradeRule_Tarsel_OCOCheckPrice::CheckTime Fail - Symbol:%s Time:%d",
                   strSymbol.GetString(), nTime);
    WriteLog(2, strLine);
    return 0;
  }

  CString strCurrent;
  if (QuoteFieldValue(pQuote, kCurrentPrice, strCurrent) == QUOTE_NO_VALUE) return 0;
  const double fCurrent = ReadNumber(strCurrent);
  if (fCurrent == 0.0) return 0;

  const double fPrice1 = ReadNumber(m_arrParam[FIELD_PRICE1]);
  LogTask(1, "CheckTask - Check Price1: %.4f <= Price: %.4f", fPrice1, fCurrent);
  const bool bHit1 = m_pHostService->PriceLessEqual(fPrice1, fCurrent) != 0;
  const double fPrice2 = ReadNumber(m_arrParam[FIELD_PRICE2]);
  LogTask(1, "CheckTask - Check Price2: %.4f >= Price: %.4f", fPrice2, fCurrent);
  const bool bHit2 = m_pHostService->PriceGreaterEqual(fPrice2, fCurrent) != 0;
  if (!bHit1 && !bHit2) return 1;

  // An empty batch would name every held order to CancelOrder and ScheduleOrders.
  CString strBatch;
  if (!NewGuidText(&strBatch)) {
    LogTask(1, "CheckTask - no batch id, still watching");
    return 0;
  }
  if (pstrBatch != nullptr) *pstrBatch = strBatch;

  if (m_pHostService->GetUnitService() == nullptr) return 0;

  double fBase = 0.0;
  const int nRaw = pQuote->nPrice;
  if (bOrderedSymbol) {
    // A notification without a price of its own is priced by the price that fired it.
    fBase =
        nRaw == 0 || nRaw == QUOTE_NO_VALUE ? fCurrent : ReadNumber(QuotePriceText(pQuote, nRaw));
  } else if (bTwoLegs) {
    CString strText;
    fBase = m_pHostService->GetSpreadPrice(data.m_strProdID, data.m_strProdID2, data.m_eBS1,
                                           data.m_eBS2, data.m_eTT, &strText);
  } else {
    CString strText;
    m_pHostService->GetSymbolPrice(data.m_strProdID, &strText);
    // Moved by ticks from 0 the order would be priced from nothing; a fixed price needs no base.
    if (!ReadWholeNumber(strText, &fBase) && data.m_eWPT != 0) {
      LogTask(1, "CheckTask - no price for %s: [%s], still watching", data.m_strProdID.GetString(),
              strText.GetString());
      return 0;
    }
  }
  LogTask(1, "CheckTask - CurrPrice: [%.4d]", nRaw);

  const int bOk = TradeVolDivide(strBatch, fBase);
  if (pbFired != nullptr) *pbFired = 1;
  if (bOk != 0) {
    m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
    if (m_arrParam[FIELD_SEND_MODE] == "1") {
      if (pnSendMode != nullptr) *pnSendMode = 1;
      m_pStatus->m_nStatus = TASK_SENDING;
    } else {
      if (pnSendMode != nullptr) *pnSendMode = 2;
      m_pStatus->m_nStatus = TASK_CONFIRMING;
      m_pStatus->m_strConfirmText.Empty();
    }
  } else {
    CString strAll;
    CancelOrder(&strAll);
  }
  return 1;
}

BOOL CkaTradeRule_Tarsel_OCOCheckPrice::CheckTime(const CString& strSymbolID, QuoteRecord* pQuote) {
  if (strSymbolID.IsEmpty() || pQuote == nullptr) return FALSE;

  CUIntArray* pWindows = nullptr;
  const bool bCached = m_mapTradeTimes.Lookup(strSymbolID, pWindows) && pWindows != nullptr;
  if (!bCached || pQuote->wFlags == 0) {
    if (bCached) {
      pWindows->RemoveAll();
    } else {
      pWindows = new CUIntArray;
    }
    CStaticKey key(strSymbolID);
    for (int i = 0; i < kWindowCount; ++i) {
      pWindows->Add(static_cast<UINT>(key.GetDefaultTradeTime(i)));
    }
    m_mapTradeTimes.SetAt(strSymbolID, pWindows);
  }

  const int nTime = pQuote->nTime;
  BOOL bInHours = FALSE;
  for (INT_PTR i = 0; i < pWindows->GetSize(); ++i) {
    const int nWindow = static_cast<int>(pWindows->GetAt(i));
    if (nWindow == kNoWindow) continue;
    const int nStart = nWindow / 10000 * 100;
    const int nEnd = nWindow % 10000 * 100;
    if (nStart <= nTime && nTime <= nEnd) {
      bInHours = TRUE;
      break;
    }
  }

  // Refused whatever the hours: 0, none, or the digits 4 to 9.
  CString strCode;
  const int nCode = QuoteFieldValue(pQuote, kSettlementCode, strCode);
  if (nCode == 0 || nCode == QUOTE_NO_VALUE || (nCode >= '4' && nCode <= '9')) {
    LogTask(1, "CheckTime - $Settlement = %s -> return FALSE", strCode.GetString());
    return FALSE;
  }
  return bInHours;
}
