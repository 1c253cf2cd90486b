// The task-list row the host shows for a task, with the progress string it stores.
#include <stdlib.h>
#include <time.h>

#include "sdk/order_codes.h"
#include "src/module/module_state.h"
#include "src/task/check_price.h"
#include "src/rule/oco_ids.h"
#include "src/support/text.h"

namespace {

typedef CkaTradeRule_Tarsel_OCOCheckPrice Task;

struct StatusWord {
  bool bFlag;  // a flag test; else the status must equal nValue
  int nValue;
  UINT nID;
};

// First match wins: a sending task may also carry older flags.
const StatusWord kStatusWords[] = {
    {true, TASK_SENDING, IDS_STATUS_SENDING},   {true, TASK_CONFIRMING, IDS_STATUS_CONFIRMING},
    {true, TASK_WATCHING, IDS_STATUS_WATCHING}, {true, TASK_FINISHED, IDS_STATUS_FINISHED},
    {false, TASK_STOPPED, IDS_STATUS_STOPPED},  {false, TASK_ERROR, IDS_STATUS_ERROR},
};

// Loads from the current module.
CString StatusText(int nStatus) {
  for (const StatusWord& word : kStatusWords) {
    if (word.bFlag ? (nStatus & word.nValue) != 0 : nStatus == word.nValue) {
      return LoadText(word.nID);
    }
  }
  return CString();
}

CString Field(const Task& task, int k) {
  return k < task.m_arrParam.GetSize() ? task.m_arrParam[k] : CString();
}

// "B " or "S " ahead of one leg's name. Loads from the current module.
CString LegMark(int eBS) { return LoadText(eBS == order_code::kBuy ? IDS_LEG_BUY : IDS_LEG_SELL); }

// The row's readable texts, made once: later changes of the settings do not reach them.
void MakeRowTexts(Task& task) {
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  TaskStatusRecord& st = *task.m_pStatus;
  const TradeData& d = *task.m_pTradeData;
  IHostService* pService = task.m_pHostService;
  const bool bTwoLegs = order_code::IsTwoLegged(d.m_eType);

  st.m_strAccount = d.m_strAccUI;

  const CString strTrigger = Field(task, kParamTrigger);
  const CString strFirst = task.m_paramReader.SymbolPart(strTrigger, 1, pService);
  st.m_strTriggerName = task.GetSymbolDisplayName(strFirst);
  if (Field(task, kParamOwnTrigger) == "0" && bTwoLegs) {
    const CString strSecond = task.m_paramReader.SymbolPart(strTrigger, 0, pService);
    st.m_strTriggerName = LegMark(d.m_eBS1) + st.m_strTriggerName + "\r\n" + LegMark(d.m_eBS2) +
                          task.GetSymbolDisplayName(strSecond);
  }

  st.m_strRuleName = LoadText(IDS_RULE_NAME);
  st.m_strSendMode =
      LoadText(Field(task, kParamSendAtOnce) == "1" ? IDS_SEND_DIRECT : IDS_SEND_ASK);
  if (d.m_eWPT == order_code::kMarketTicks) {
    st.m_strSpread.Format("%d", d.m_nSpread);
  } else {
    st.m_strSpread = "--";
  }

  IUnitService* pUnits = pService == nullptr ? nullptr : pService->GetUnitService();
  const int nLot = pUnits == nullptr ? 1 : pUnits->GetUnitSize(d.m_eType, d.m_eTT, d.m_strProdID);
  // Without a usable lot size no volume converts to lots: the row shows none rather than base
  // units as lots (no order can be made either).
  const bool bLot = nLot >= 1;
  const int nPer = bLot && d.m_nVolDivide > 0 ? d.m_nVolDivide / nLot : 0;
  const int nVol = bLot ? d.m_nVol / nLot : 0;

  st.m_strOrderName = task.GetSymbolDisplayName(d.m_strProdID);
  if (bTwoLegs) {
    st.m_strOrderName = LegMark(d.m_eBS1) + st.m_strOrderName + "\r\n" + LegMark(d.m_eBS2) +
                        task.GetSymbolDisplayName(d.m_strProdID2);
  }
  st.m_strOrderDesc = task.GetOrderDescription(d.m_strProdID, d.m_eType, d.m_eTT, d.m_eBS,
                                               d.m_eCond, d.m_eOT, d.m_ePT, nVol, d.m_eOffset);

  // Without a service the prices stand as typed.
  CString strPrice1 = Field(task, kParamPrice1);
  CString strPrice2 = Field(task, kParamPrice2);
  if (pService != nullptr) {
    strPrice1 = pService->PriceToText(strtod(strPrice1.GetString(), nullptr));
    strPrice2 = pService->PriceToText(strtod(strPrice2.GetString(), nullptr));
  }
  const CString strCurrent = LoadText(IDS_CURRENT_PRICE);
  st.m_strCondition.Format(LoadText(IDS_CONDITION), strCurrent.GetString(),
                           LoadText(IDS_AT_OR_ABOVE).GetString(), strPrice1.GetString(),
                           strCurrent.GetString(), LoadText(IDS_AT_OR_BELOW).GetString(),
                           strPrice2.GetString());

  if (nPer >= 1) {
    CString strPer;
    strPer.Format("%d", nPer);
    st.m_strVolumeText.Format(LoadText(IDS_VOLUME_INTERVAL), d.m_nInterval, strPer.GetString());
    if (pUnits != nullptr) {
      st.m_strVolumeText += pUnits->GetUnitWord(d.m_eType, d.m_eTT, d.m_strProdID, 0);
    }
  } else {
    st.m_strVolumeText = "--";
  }
  st.m_bTextsReady = 1;
}

// True when str ends in a lead byte that stands alone.
bool EndsInLoneLeadByte(const CString& str) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(str.GetString());
  const int n = str.GetLength();
  int i = 0;
  while (i < n - 1) i += IsLeadByte950(p[i]) ? 2 : 1;
  return i == n - 1 && IsLeadByte950(p[i]);
}

// The parameter string with its progress rewritten: sends made, a time, and the volume and price
// of every held order.
CString ProgressText(const Task& task) {
  const TaskStatusRecord& st = *task.m_pStatus;
  // Cut at the key's name, "=" or not.
  const ParamKeyText key = ParamKey(kParamProgress);
  const int nAt = st.m_strParam.Find(CString(key.szKey, kParamKeyLength - 1));
  CString strText = nAt < 0 ? st.m_strParam : st.m_strParam.Left(nAt);
  // A damaged string's lone lead byte would take the field key's first byte as its trail byte,
  // and no reader would find the progress again: it goes.
  if (nAt < 0 && EndsInLoneLeadByte(strText)) strText.Delete(strText.GetLength() - 1);

  const __time64_t t = st.m_tCreated + static_cast<__time64_t>(st.m_nSentCount) *
                                           static_cast<__time64_t>(task.m_pTradeData->m_nInterval);
  // No reader uses the time: one that cannot be shown leaves the item empty.
  char szTime[32] = "";
  struct tm tmLocal;
  if (_localtime64_s(&tmLocal, &t) != 0 ||
      strftime(szTime, sizeof szTime, "%Y/%m/%d_%H:%M:%S", &tmLocal) == 0) {
    szTime[0] = '\0';
  }
  strText += key.szKey;
  strText.AppendFormat("%d,%s,", st.m_nSentCount, szTime);

  // Orders that wait for the user's confirmation were never confirmed: a condition rebuilt
  // from this string watches and asks again rather than sending them.
  const bool bConfirming = st.m_nStatus == TASK_CONFIRMING ||
                           (st.m_nStatus == TASK_STOPPED && st.m_nPrevStatus == TASK_CONFIRMING);
  if (bConfirming) return strText;
  for (INT_PTR i = 0; i < task.m_arrOrders.GetSize(); ++i) {
    const CZedodoOrder* pOrder = task.m_arrOrders[i];
    if (pOrder == nullptr) continue;
    strText.AppendFormat("%d,%.4f,", pOrder->m_nOrderVol, pOrder->m_fOrderPrice);
  }
  // Ended without a send (finished or in error, stopped since or not) reads like never fired:
  // the mark keeps it from watching again.
  const int nEnd = st.m_nStatus == TASK_STOPPED ? st.m_nPrevStatus : st.m_nStatus;
  if ((nEnd == TASK_FINISHED || nEnd == TASK_ERROR) && st.m_nSentCount < 1 &&
      task.m_arrOrders.IsEmpty()) {
    strText += kProgressEndedItem;
    strText += ',';
  }
  return strText;
}

}  // namespace

int CkaTradeRule_Tarsel_OCOCheckPrice::GetTaskSummary(TaskSummary* pSummary) {
  if (pSummary == nullptr || m_pTradeData == nullptr || m_pStatus == nullptr) return 0;
  if (m_pStatus->m_bTextsReady == 0) MakeRowTexts(*this);

  const TaskStatusRecord& st = *m_pStatus;
  const TradeData& d = *m_pTradeData;
  pSummary->m_strRuleGUID = st.m_strRuleGUID;
  pSummary->m_strTaskGUID = st.m_strTaskGUID;
  pSummary->m_nStatus = st.m_nStatus;
  {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    pSummary->m_strStatusText = StatusText(st.m_nStatus);
  }
  pSummary->m_strAccUI = d.m_strAccUI;
  pSummary->m_strTradeID = d.m_strTradeID;
  pSummary->m_tCreated = st.m_tCreated;
  pSummary->m_strTriggerName = st.m_strTriggerName;
  pSummary->m_strRuleName = st.m_strRuleName;
  pSummary->m_strCondition = st.m_strCondition;
  pSummary->m_strSendMode = st.m_strSendMode;
  pSummary->m_strOrderName = st.m_strOrderName;
  pSummary->m_strOrderDesc = st.m_strOrderDesc;
  pSummary->m_strSpread = st.m_strSpread;
  pSummary->m_strVolumeText = st.m_strVolumeText;
  pSummary->m_nSentVolume = st.m_nSentVolume;
  pSummary->m_strProdID = d.m_strProdID;
  pSummary->m_strProdID2 = d.m_strProdID2;
  pSummary->m_strOrderText = st.m_strOrderText;
  pSummary->m_strProgress = ProgressText(*this);
  pSummary->m_eType = d.m_eType;
  return 1;
}
