// The trigger: quote notifications of the trigger symbol against the condition's two prices.
#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include "sdk/order_codes.h"
#include "sdk/static_key.h"
#include "src/module/module_state.h"
#include "src/quote/quote_values.h"
#include "src/quote/symbol_info.h"
#include "src/task/check_price.h"
#include "src/task/log_line.h"
#include "src/rule/oco_ids.h"
#include "src/support/text.h"

HRESULT(WINAPI* CkaTradeRule_Tarsel_OCOCheckPrice::s_pfnCreateGuid)(GUID* pGuid) = CoCreateGuid;

namespace {

const int kWindowCount = 4;
const int kNoWindow = -1;

const char kLinePrefix[] = " CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - ";

std::string_view ToView(const CString& str) {
  return std::string_view(str.GetString(), static_cast<size_t>(str.GetLength()));
}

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

// Whether nTime (hhmmss) lies in one of the windows (hhmm start * 10000 + hhmm end, or kNoWindow).
inline BOOL WithinWindows(const CUIntArray& windows, int nTime) {
  for (INT_PTR i = 0; i < windows.GetSize(); ++i) {
    const int nWindow = static_cast<int>(windows.GetAt(i));
    if (nWindow == kNoWindow) continue;
    const int nStart = nWindow / 10000 * 100;
    const int nEnd = nWindow % 10000 * 100;
    if (nStart <= nTime && nTime <= nEnd) return TRUE;
  }
  return FALSE;
}

// A settlement code that refuses the trigger whatever the hours: 0, none, or the digits 4 to 9.
inline bool SettlementRefused(int nCode) {
  return nCode == 0 || nCode == QUOTE_NO_VALUE || (nCode >= '4' && nCode <= '9');
}

const int kNotWritten = -2;

// Whether a task may look at a notification: watching, its fields read, and a service to compare
// prices with (the host compares them: without it nothing can be decided).
inline bool MayCheck(const CkaTradeRule_Tarsel_OCOCheckPrice& task, const QuoteRecord* pQuote) {
  return task.m_pStatus != nullptr && task.m_pTradeData != nullptr &&
         task.m_pStatus->m_nStatus == TASK_WATCHING &&
         task.m_arrParam.GetSize() >= kParamProgress &&  // every field before the progress
         task.m_pHostService != nullptr && pQuote != nullptr;
}

// A check line whose current price FormatFixed4 leaves to printf: too rare to be kept for the
// second line.
void WriteLongCheck(IHostLog* pLog, const CString& strHead, double fCurrent) {
  CString strCurrent;
  strCurrent.Format("%.4f", fCurrent);
  pLog->Write(1, &JoinLine({ToView(strHead), ToView(strCurrent)}));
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

// Every text it was made from is held, so a field written anew since has another buffer.
struct CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan {
  IHostService* pService = nullptr;
  int eType = 0;
  CString strFields, strGuid, strProdID;  // strFields: the text of the fields read

  bool bOrderedSymbol = false;  // the ordered symbol triggers
  bool bRefuseSpread = false;   // the ordered symbol of an option spread cannot trigger
  CString strTrigger;           // the key notifications are compared with, up to a NUL
  std::string strTriggerID;     // the same bytes, as the directory is asked with them
  double fPrice1 = 0.0;
  double fPrice2 = 0.0;
  // The two check lines up to their current price: all of each line but its last number.
  CString strHead1, strHead2;
  // The trading-window array last served and the id it is cached under; the cache owns it.
  CString strWindowsID;
  CUIntArray* pWindows = nullptr;
  bool bWindowsOfTrigger = false;  // strWindowsID is strTriggerID

  void ServeWindows(const char* pszID, CUIntArray* pArray) {
    strWindowsID = pszID;
    pWindows = pArray;
    bWindowsOfTrigger = strTriggerID == pszID;
  }

  // The trigger's comparison: bytes that are the same need no folding.
  bool IsTrigger(const char* pszSymbol, int nSymbol) const {
    if (nSymbol == strTrigger.GetLength() &&
        memcmp(pszSymbol, strTrigger.GetString(), static_cast<size_t>(nSymbol)) == 0) {
      return true;
    }
    return strTrigger.CompareNoCase(pszSymbol) == 0;
  }

  // Works everything out afresh from the task's fields.
  __attribute__((noinline)) void Rebuild(CkaTradeRule_Tarsel_OCOCheckPrice& task);
  // The trading windows of pszSymbolID: the array the plan or the task caches, asked anew of the
  // stock-key service when none is cached or the quote carries no flags. Never null.
  static inline CUIntArray* WindowsOf(CkaTradeRule_Tarsel_OCOCheckPrice& task,
                                      const char* pszSymbolID, const QuoteRecord* pQuote);
  // CheckTimeOf, made where the trigger asks it.
  static inline BOOL InHours(CkaTradeRule_Tarsel_OCOCheckPrice& task, const char* pszSymbolID,
                             const CSymbol* pSymbol, const QuoteRecord* pQuote);
  // The windows of pszSymbolID asked of the stock-key service into pCached (null: a new array),
  // cached in the task and served by the plan when there is one.
  __attribute__((noinline)) static CUIntArray* AskWindows(CkaTradeRule_Tarsel_OCOCheckPrice& task,
                                                          const char* pszSymbolID,
                                                          CUIntArray* pCached);

  bool Fits(const CkaTradeRule_Tarsel_OCOCheckPrice& task) const {
    return pService == task.m_pHostService && eType == task.m_pTradeData->m_eType &&
           strProdID.GetString() == task.m_pTradeData->m_strProdID.GetString() &&
           strGuid.GetString() == task.m_pStatus->m_strTaskGUID.GetString() &&
           strFields.GetString() == task.m_arrParam.Text().GetString();
  }
};

void CkaTradeRule_Tarsel_OCOCheckPrice::DeletePlan(TriggerPlan* pPlan) { delete pPlan; }

void CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan::Rebuild(
    CkaTradeRule_Tarsel_OCOCheckPrice& task) {
  TriggerPlan& plan = *this;
  const TradeData& data = *task.m_pTradeData;
  plan.pService = task.m_pHostService;
  plan.eType = data.m_eType;
  plan.strProdID = data.m_strProdID;
  plan.strGuid = task.m_pStatus->m_strTaskGUID;
  plan.strFields = task.m_arrParam.Text();

  const bool bOrderedSymbol = task.m_arrParam.View(kParamOwnTrigger) == "0";
  plan.bOrderedSymbol = bOrderedSymbol;
  plan.bRefuseSpread = bOrderedSymbol && data.m_eType == order_code::kOptionSpread;
  CString strTrigger;
  if (!bOrderedSymbol || data.m_eType == order_code::kTwoLeg) {
    // Compared in the form task creation subscribed: first@second stands for the host's key
    // of the two parts, which is what the quote's symbol id reads.
    strTrigger =
        task.m_paramReader.SymbolPart(task.m_arrParam[kParamTrigger], 2, task.m_pHostService);
  } else if (!plan.bRefuseSpread) {
    strTrigger = data.m_strProdID;
  }
  plan.strTrigger = strTrigger.GetString();
  plan.strTriggerID.assign(plan.strTrigger.GetString(),
                           static_cast<size_t>(plan.strTrigger.GetLength()));
  // The id's buffer may be where the last trigger's was.
  plan.bWindowsOfTrigger =
      plan.pWindows != nullptr && plan.strTriggerID == plan.strWindowsID.GetString();
  plan.fPrice1 = ReadNumber(task.m_arrParam[kParamPrice1]);
  plan.fPrice2 = ReadNumber(task.m_arrParam[kParamPrice2]);
  CString strPrice;
  strPrice.Format("%.4f", plan.fPrice1);
  plan.strHead1 = JoinLine(
      {ToView(plan.strGuid), kLinePrefix, "Check Price1: ", ToView(strPrice), " <= Price: "});
  strPrice.Format("%.4f", plan.fPrice2);
  plan.strHead2 = JoinLine(
      {ToView(plan.strGuid), kLinePrefix, "Check Price2: ", ToView(strPrice), " >= Price: "});
  // Their own buffers: the joined line's is shared by every line.
  plan.strHead1 = CString(plan.strHead1.GetString(), plan.strHead1.GetLength());
  plan.strHead2 = CString(plan.strHead2.GetString(), plan.strHead2.GetLength());
}

const CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan& CkaTradeRule_Tarsel_OCOCheckPrice::Plan() {
  if (m_pPlan == nullptr) m_pPlan = new TriggerPlan;
  m_pPlan->Rebuild(*this);
  return *m_pPlan;
}

int CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode,
                                                 CString* pstrBatch) {
  if (!MayCheck(*this, pQuote)) return 0;
  // The plan that fits is taken here; only one to be made again costs a call.
  const TriggerPlan& plan = m_pPlan != nullptr && m_pPlan->Fits(*this) ? *m_pPlan : Plan();

  if (plan.bRefuseSpread) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    LogTask(1, "CheckTask - %s", LoadText(IDS_SPREAD_TRIGGER).GetString());
    return 0;
  }
  // Every notification of a subscribed symbol comes here: most are told apart by their code
  // alone, and the id is made without the heap.
  std::string strScratch;
  const std::string* pID = nullptr;
  if (!QuoteIDIfMayName(pQuote, plan.strTriggerID, &strScratch, &pID)) return 0;
  const std::string& strSymbol = *pID;
  const char* pszSymbol = strSymbol.c_str();
  if (pID != &plan.strTriggerID && !plan.IsTrigger(pszSymbol, static_cast<int>(strSymbol.size())))
    return 0;

  // One look-up serves the trading hours, the settlement code and the current price.
  CSymbol symbol;
  const CSymbol* pSymbol = FindSymbolByID(strSymbol, &symbol) ? &symbol : nullptr;
  const int nTime = pQuote->nTime;
  if (!TriggerPlan::InHours(*this, pszSymbol, pSymbol, pQuote)) {
    CString strLine;
    strLine.Format("CkaTradeRule_Tarsel_OCOCheckPrice::CheckTime Fail - Symbol:%s Time:%d",
                   pszSymbol, nTime);
    WriteLog(2, strLine);
    return 0;
  }

  const int nCurrent = SymbolCurrentPrice(pQuote, pSymbol);
  if (nCurrent == QUOTE_NO_VALUE) return 0;
  const double fCurrent = SymbolPriceNumber(pSymbol, nCurrent);
  if (fCurrent == 0.0) return 0;

  // Both lines end in the same current price: it is written once, for the first line kept.
  char szCurrent[kTailRoom];
  int nCurrentText = kNotWritten;
  auto writeCheck = [&](const CString& strHead) {
    IHostLog* pLog = m_pHostService->GetLog();
    if (pLog == nullptr) return;
    if (nCurrentText == kNotWritten)
      nCurrentText = FormatFixed4(fCurrent, szCurrent, sizeof szCurrent);
    if (nCurrentText >= 0) {
      pLog->Write(1, &JoinLine(ToView(strHead), szCurrent, static_cast<size_t>(nCurrentText)));
    } else {
      WriteLongCheck(pLog, strHead, fCurrent);
    }
  };
  writeCheck(plan.strHead1);
  const bool bHit1 = m_pHostService->PriceLessEqual(plan.fPrice1, fCurrent) != 0;
  writeCheck(plan.strHead2);
  const bool bHit2 = m_pHostService->PriceGreaterEqual(plan.fPrice2, fCurrent) != 0;
  if (!bHit1 && !bHit2) return 1;

  return Fire(plan, pQuote, fCurrent, pbFired, pnSendMode, pstrBatch);
}

bool CkaTradeRule_Tarsel_OCOCheckPrice::FireBasePrice(const TriggerPlan& plan,
                                                      const QuoteRecord* pQuote, double fCurrent,
                                                      double* pfBase) {
  const TradeData& data = *m_pTradeData;
  const int nRaw = pQuote->nPrice;
  if (plan.bOrderedSymbol) {
    // A notification without a price of its own is priced by the price that fired it.
    *pfBase =
        nRaw == 0 || nRaw == QUOTE_NO_VALUE ? fCurrent : ReadNumber(QuotePriceText(pQuote, nRaw));
  } else if (order_code::IsTwoLegged(data.m_eType)) {
    CString strText;
    *pfBase = m_pHostService->GetSpreadPrice(data.m_strProdID, data.m_strProdID2, data.m_eBS1,
                                             data.m_eBS2, data.m_eTT, &strText);
  } else {
    CString strText;
    m_pHostService->GetSymbolPrice(data.m_strProdID, &strText);
    // Moved by ticks from 0 the order would be priced from nothing; a fixed price needs no base.
    if (!ReadWholeNumber(strText, pfBase) && data.m_eWPT != order_code::kFixedPrice) {
      LogTask(1, "CheckTask - no price for %s: [%s], still watching", data.m_strProdID.GetString(),
              strText.GetString());
      return false;
    }
  }
  return true;
}

// Out of line: only a hit reaches it, and CheckTask stays small for every other quote.
__attribute__((noinline)) int CkaTradeRule_Tarsel_OCOCheckPrice::Fire(const TriggerPlan& plan,
                                                                      const QuoteRecord* pQuote,
                                                                      double fCurrent, int* pbFired,
                                                                      int* pnSendMode,
                                                                      CString* pstrBatch) {
  // An empty batch would name every held order to CancelOrder and ScheduleOrders.
  CString strBatch;
  if (!NewGuidText(&strBatch)) {
    LogTask(1, "CheckTask - no batch id, still watching");
    return 0;
  }
  if (pstrBatch != nullptr) *pstrBatch = strBatch;

  if (m_pHostService->GetUnitService() == nullptr) return 0;

  double fBase = 0.0;
  if (!FireBasePrice(plan, pQuote, fCurrent, &fBase)) return 0;
  LogTask(1, "CheckTask - CurrPrice: [%.4d]", pQuote->nPrice);

  const int bOk = TradeVolDivide(strBatch, fBase);
  if (pbFired != nullptr) *pbFired = 1;
  if (bOk != 0) {
    m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
    if (m_arrParam.View(kParamSendAtOnce) == "1") {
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
  CSymbol symbol;
  const bool bFound = QuoteFindSymbol(pQuote, &symbol);
  return CheckTimeOf(strSymbolID.GetString(), bFound ? &symbol : nullptr, pQuote);
}

CUIntArray* CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan::AskWindows(
    CkaTradeRule_Tarsel_OCOCheckPrice& task, const char* pszSymbolID, CUIntArray* pCached) {
  CUIntArray* pWindows = pCached;
  if (pWindows != nullptr) {
    pWindows->RemoveAll();
  } else {
    pWindows = new CUIntArray;
  }
  const CString strSymbolID(pszSymbolID);
  CStaticKey key(strSymbolID);
  for (int i = 0; i < kWindowCount; ++i) {
    pWindows->Add(static_cast<UINT>(key.GetDefaultTradeTime(i)));
  }
  task.m_mapTradeTimes.SetAt(strSymbolID, pWindows);
  if (task.m_pPlan != nullptr) task.m_pPlan->ServeWindows(strSymbolID, pWindows);
  return pWindows;
}

BOOL CkaTradeRule_Tarsel_OCOCheckPrice::CheckTimeOf(const char* pszSymbolID, const CSymbol* pSymbol,
                                                    const QuoteRecord* pQuote) {
  return TriggerPlan::InHours(*this, pszSymbolID, pSymbol, pQuote);
}

inline CUIntArray* CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan::WindowsOf(
    CkaTradeRule_Tarsel_OCOCheckPrice& task, const char* pszSymbolID, const QuoteRecord* pQuote) {
  // The trigger's array is remembered beside the plan: the same id needs no look-up.
  TriggerPlan* pPlan = task.m_pPlan;
  CUIntArray* pWindows = nullptr;
  bool bCached = false;
  // The trigger's own id, handed in as the plan holds it, needs no comparison either.
  if (pPlan != nullptr && pPlan->pWindows != nullptr &&
      ((pPlan->bWindowsOfTrigger && pszSymbolID == pPlan->strTriggerID.c_str()) ||
       strcmp(pPlan->strWindowsID.GetString(), pszSymbolID) == 0)) {
    pWindows = pPlan->pWindows;
    bCached = true;
  } else {
    bCached = task.m_mapTradeTimes.Lookup(pszSymbolID, pWindows) && pWindows != nullptr;
    if (bCached && pPlan != nullptr) pPlan->ServeWindows(pszSymbolID, pWindows);
  }
  if (!bCached || pQuote->wFlags == 0)
    pWindows = AskWindows(task, pszSymbolID, bCached ? pWindows : nullptr);
  return pWindows;
}

inline BOOL CkaTradeRule_Tarsel_OCOCheckPrice::TriggerPlan::InHours(
    CkaTradeRule_Tarsel_OCOCheckPrice& task, const char* pszSymbolID, const CSymbol* pSymbol,
    const QuoteRecord* pQuote) {
  if (pszSymbolID == nullptr || *pszSymbolID == '\0' || pQuote == nullptr) return FALSE;
  const BOOL bInHours = WithinWindows(*WindowsOf(task, pszSymbolID, pQuote), pQuote->nTime);
  const int nCode = SymbolSettlementCode(pQuote, pSymbol);
  if (SettlementRefused(nCode)) {
    task.LogTask(1, "CheckTime - $Settlement = %s -> return FALSE",
                 QuoteNumberText(nCode).GetString());
    return FALSE;
  }
  return bInHours;
}
