// The task's set-up, lifecycle and logging. Orders live in orders.cpp, their texts in
// order_text.cpp, the trigger in trigger.cpp and the task-list row in summary.cpp.
#include "src/task/check_price.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <time.h>

#include "sdk/quote_proxy.h"
#include "src/support/host_shared.h"

namespace {

// The leading space separates the name from the task GUID that LogTask puts in front of it.
const char kClassPrefix[] = " CkaTradeRule_Tarsel_OCOCheckPrice::";

// Reads "%d-%d-%d %d:%d:%d" as scanf would, but refuses a number that does not fit an int
// instead of leaving it undefined. True with all six numbers read.
bool ReadCreationTime(const char* p, int* pValues) {
  const char kSeparators[] = "-- ::";  // after each of the first five numbers
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      const char ch = kSeparators[i - 1];
      // As in scanf, a space in the pattern matches any amount of white space, including none.
      if (ch == ' ') {
        while (isspace(static_cast<unsigned char>(*p))) ++p;
      } else if (*p++ != ch) {
        return false;
      }
    }
    while (isspace(static_cast<unsigned char>(*p))) ++p;
    // Kept in front of the sign so that strtol reads it too. "2024--1-02" therefore gives month
    // -1, which SetTradeData's range check turns away.
    const char* pStart = p;
    if (*p == '-' || *p == '+') ++p;
    // Guarantees that strtol has at least one digit to consume, so pEnd moves on.
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* pEnd = nullptr;
    const long n = strtol(pStart, &pEnd, 10);
    // The comparison with the int limits matters where long is wider than int; elsewhere ERANGE
    // catches the overflow.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    pValues[i] = static_cast<int>(n);
    p = pEnd;
  }
  // Text after the sixth number is not looked at, as with scanf.
  return true;
}

}  // namespace

// The two data pointers refer to the object's own members; the services stay null until their
// setters are called.
CkaTradeRule_Tarsel_OCOCheckPrice::CkaTradeRule_Tarsel_OCOCheckPrice()
    : m_pHostService(nullptr),
      m_pOrderHost(nullptr),
      m_pTradeData(&m_tradeData),
      m_pStatus(&m_status) {}

// Release has already emptied the orders by the time it deletes the object, so RemoveAllOrders
// must cope with an empty list.
CkaTradeRule_Tarsel_OCOCheckPrice::~CkaTradeRule_Tarsel_OCOCheckPrice() {
  DeletePlan(m_pPlan);
  m_mapTradeTimes.RemoveAll();
  RemoveAllOrders();
}

void CkaTradeRule_Tarsel_OCOCheckPrice::SetHostService(IHostService* pService) {
  m_pHostService = pService;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::SetOrderHost(IOrderHost* pOrderHost) {
  m_pOrderHost = pOrderHost;
}

bool CkaTradeRule_Tarsel_OCOCheckPrice::SetSymbol(int nSlot, void* hSymbol) {
  // A handle stored outside 0 ... 3 would never be released: the slots refuse it.
  return m_mapSymbols.SetAt(nSlot, hSymbol);
}

// Switching off must repeat the numbers used when switching on, or the subscription would not be
// matched. True means only that there was a handle; the quote calls' own results are not examined.
bool CkaTradeRule_Tarsel_OCOCheckPrice::SubscribeSymbol(void* hSymbol, bool bOn) {
  if (hSymbol == nullptr) return false;
  if (bOn) {
    LxSymbolAddQuote(hSymbol, 2);
    LxSymbolAddTick(hSymbol, 1, 0, 2);
  } else {
    LxSymbolRemoveQuote(hSymbol, 2);
    LxSymbolRemoveTick(hSymbol, 1, 2);
  }
  return true;
}

// Unsubscribes while the handle is still valid and only then releases it. Emptying the slots at
// the end keeps a second call from releasing a handle again.
void CkaTradeRule_Tarsel_OCOCheckPrice::ReleaseSymbols() {
  for (int nSlot = 0; nSlot < CSymbolSlots::kSlotCount; ++nSlot) {
    void* hSymbol = nullptr;
    if (!m_mapSymbols.Lookup(nSlot, hSymbol) || hSymbol == nullptr) continue;
    SubscribeSymbol(hSymbol, false);
    LxReleaseSymbol(hSymbol);
  }
  m_mapSymbols.RemoveAll();
}

void CkaTradeRule_Tarsel_OCOCheckPrice::SetIdentity(CString strRuleGUID, CString strTaskGUID) {
  if (m_pStatus == nullptr) return;
  // Every task of a rule type carries its identity: one buffer serves them all.
  static CString s_strRuleGUID;
  // Assigning only on a change keeps the buffer that earlier tasks already share. A different GUID
  // gives the static a new buffer and leaves their text alone.
  if (s_strRuleGUID != strRuleGUID) s_strRuleGUID = strRuleGUID;
  m_pStatus->m_strRuleGUID = s_strRuleGUID;
  m_pStatus->m_strTaskGUID = strTaskGUID;
}

// The creation time is taken from the stored string's kParamCreated field. It is read last, so the
// settings and progress are already taken over when a malformed time throws.
void CkaTradeRule_Tarsel_OCOCheckPrice::SetTradeData(CString strParam, COrderSettings* pSettings,
                                                     __time64_t tCreated) {
  (void)tCreated;
  if (pSettings == nullptr || m_pStatus == nullptr) return;
  m_pStatus->m_strParam = strParam;
  m_pStatus->m_strOrderText = pSettings->OrderText();
  CopySettingData(pSettings);
  m_arrParam.Split(m_pStatus->m_strParam, m_paramReader);
  RestoreProgress(m_pStatus->m_strParam);
  if (m_arrParam.GetSize() <= kParamCreated) return;

  int v[6];
  if (!ReadCreationTime(m_arrParam[kParamCreated].GetString(), v)) ThrowHResult(E_FAIL);
  const bool bValid = v[0] >= 1970 && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 &&
                      v[3] >= 0 && v[3] <= 23 && v[4] >= 0 && v[4] <= 59 && v[5] >= 0 && v[5] <= 59;
  if (!bValid) ThrowHResult(E_FAIL);
  struct tm tmLocal = {};
  // struct tm counts years from 1900 and months from 0, so 2024-01 becomes 124 and 0.
  tmLocal.tm_year = v[0] - 1900;
  tmLocal.tm_mon = v[1] - 1;
  tmLocal.tm_mday = v[2];
  tmLocal.tm_hour = v[3];
  tmLocal.tm_min = v[4];
  tmLocal.tm_sec = v[5];
  // Lets the runtime decide whether daylight saving time applies on that date.
  tmLocal.tm_isdst = -1;
  const __time64_t t = _mktime64(&tmLocal);
  if (t == -1) ThrowHResult(E_INVALIDARG);
  m_pStatus->m_tCreated = t;
}

// A null pFields skips only the splitting; the progress is restored either way.
int CkaTradeRule_Tarsel_OCOCheckPrice::SetOrderParam(CString strParam, CStringArray* pFields) {
  m_paramReader.SplitFields(strParam, pFields);
  RestoreProgress(strParam);
  return 1;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::RestoreProgress(const CString& strParam) {
  CStringArray arrItems;
  // Without a progress key the list is empty, and RestoreOrders is still called with it; its 0
  // leads to CancelOrder.
  m_paramReader.SplitProgress(strParam, &arrItems);
  if (RestoreOrders(&arrItems) == 0) {
    CString strAll;
    CancelOrder(&strAll);
  }
}

int CkaTradeRule_Tarsel_OCOCheckPrice::GetStatus() {
  return m_pStatus == nullptr ? 0 : m_pStatus->m_nStatus;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::SetStatusStartStop(int bStart) {
  LogTask(1, "SetStatusStartStop - %s", bStart == 1 ? "START" : "STOP");
  if (m_pStatus == nullptr) return;
  if (bStart != 0) {
    // Only a stopped task resumes: a watching, confirming or sending one would go back to a
    // state that sends its batch a second time.
    if (m_pStatus->m_nStatus != TASK_STOPPED) return;
    // An empty batch text matches every order, so all send times are counted anew from the moment
    // of resuming.
    CString strAll;
    ScheduleOrders(&strAll);
    // Must follow ScheduleOrders, which may have set TASK_SENDING: a task stopped while watching
    // has to go back to watching.
    m_pStatus->m_nStatus = m_pStatus->m_nPrevStatus;
  } else if (m_pStatus->m_nStatus != TASK_STOPPED) {
    // Saved before it is overwritten, and only when not yet stopped: a second stop would otherwise
    // record TASK_STOPPED, and the task could never resume.
    m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
    m_pStatus->m_nStatus = TASK_STOPPED;
  }
}

void CkaTradeRule_Tarsel_OCOCheckPrice::Release() {
  // With the host service gone, WriteLog and LogTask return at once during the rest of the
  // teardown.
  m_pHostService = nullptr;
  m_pOrderHost = nullptr;
  ReleaseSymbols();
  RemoveAllOrders();
  m_arrParam.RemoveAll();
  // Has to stay last, and the object must come from new; the caller's pointer is dead afterwards.
  delete this;
}

CString CkaTradeRule_Tarsel_OCOCheckPrice::GetTaskGUID() {
  return m_pStatus == nullptr ? CString() : m_pStatus->m_strTaskGUID;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::GetStatusRecord(TaskStatusRecord* pOut) {
  if (m_pStatus == nullptr || pOut == nullptr) return;
  *pOut = *m_pStatus;
}

int CkaTradeRule_Tarsel_OCOCheckPrice::ScheduleOrders(CString* pstrBatch) {
  if (pstrBatch == nullptr || m_arrOrders.IsEmpty() || m_pStatus == nullptr ||
      m_pTradeData == nullptr) {
    return 0;
  }
  // Matching orders are spaced by the interval: with 5, three of them get now, now + 5 and now +
  // 10. Skipped orders use up no step.
  const __time64_t step = static_cast<__time64_t>(m_pTradeData->m_nInterval);
  __time64_t t = CurrentTime64();
  bool bMatched = false;
  for (INT_PTR i = 0; i < m_arrOrders.GetSize(); ++i) {
    CZedodoOrder* pOrder = m_arrOrders[i];
    if (pOrder == nullptr) continue;
    if (!pstrBatch->IsEmpty() && pOrder->m_strBatch.CompareNoCase(*pstrBatch) != 0) continue;
    pOrder->m_tSendTime = t;
    t += step;
    bMatched = true;
  }
  if (bMatched) m_pStatus->m_nStatus = TASK_SENDING;
  // Also returned when no order matched; only the unchanged status tells the difference.
  return 1;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::WriteLog(int nLevel, const CString& strText) {
  if (m_pHostService == nullptr) return;
  IHostLog* pLog = m_pHostService->GetLog();
  if (pLog == nullptr) return;
  // Write takes a pointer to a modifiable CString, so it gets a copy instead of the caller's text.
  CString strLine = strText;
  pLog->Write(nLevel, &strLine);
}

void CkaTradeRule_Tarsel_OCOCheckPrice::LogTask(int nLevel, const char* pszFormat, ...) {
  // Checked first so that nothing is formatted when no log would receive it.
  if (m_pHostService == nullptr || m_pHostService->GetLog() == nullptr) return;
  CString strDetail;
  va_list args;
  va_start(args, pszFormat);
  strDetail.FormatV(pszFormat, args);
  va_end(args);
  // The GUID is stored text: it is joined to the formatted detail, never formatted itself.
  CString strLine = GetTaskGUID();
  strLine += kClassPrefix;
  strLine += strDetail;
  WriteLog(nLevel, strLine);
}

// Gives 1 without a unit service or trade data; otherwise the service's answer is passed on
// unchecked.
int CkaTradeRule_Tarsel_OCOCheckPrice::LotSize() {
  IUnitService* pUnits = m_pHostService == nullptr ? nullptr : m_pHostService->GetUnitService();
  if (pUnits == nullptr || m_pTradeData == nullptr) return 1;
  return pUnits->GetUnitSize(m_pTradeData->m_eType, m_pTradeData->m_eTT, m_pTradeData->m_strProdID);
}
