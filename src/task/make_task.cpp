// Task creation: the rule's one factory of price-check tasks, from the panel or from a stored
// parameter string, with the task's quote subscriptions.
#include <stdlib.h>

#include "sdk/order_codes.h"
#include "sdk/quote_proxy.h"
#include "src/module/module_state.h"
#include "src/rule/oco_rule.h"
#include "src/task/check_price.h"
#include "src/support/text.h"
#include "src/support/host_shared.h"

namespace {

typedef CkaTradeRule_Tarsel_OCOCheckPrice Task;

// Symbol slots of a task.
enum {
  SLOT_ORDERED = 0,
  SLOT_TRIGGER = 1,
  SLOT_SECOND_LEG = 2,
};

// A task that has not reached the host: unless it is handed over, its handles are released and
// it is destroyed on every way out, an error of its set-up included.
class PendingTask {
 public:
  PendingTask() : m_pTask(new Task) {}
  ~PendingTask() {
    if (m_pTask == nullptr) return;
    m_pTask->ReleaseSymbols();
    delete m_pTask;
  }
  PendingTask(const PendingTask&) = delete;
  PendingTask& operator=(const PendingTask&) = delete;

  Task* operator->() const { return m_pTask; }
  Task* Get() const { return m_pTask; }
  Task* Hand() {
    Task* pTask = m_pTask;
    m_pTask = nullptr;
    return pTask;
  }

 private:
  Task* m_pTask;
};

// Why a stored condition's prices may not be watched, as the panel's are checked before they
// are written; "" when they may. The values are read as the trigger reads them.
CString StoredPriceProblem(IHostService* pService, const CString& strPrice1,
                           const CString& strPrice2) {
  auto notNumber = [](UINT nFieldID, const CString& strValue) {
    CString strMessage;
    strMessage.Format(LoadText(IDS_NOT_A_NUMBER), LoadText(nFieldID).GetString(),
                      strValue.GetString());
    return strMessage;
  };
  if (strPrice1.IsEmpty()) return LoadText(IDS_PRICE1_EMPTY);
  if (pService->IsValidNumber(strPrice1) == 0) return notNumber(IDS_PRICE1, strPrice1);
  if (strPrice2.IsEmpty()) return LoadText(IDS_PRICE2_EMPTY);
  if (pService->IsValidNumber(strPrice2) == 0) return notNumber(IDS_PRICE2, strPrice2);
  if (strtod(strPrice2.GetString(), nullptr) >= strtod(strPrice1.GetString(), nullptr)) {
    return LoadText(IDS_PRICES_REVERSED);
  }
  return CString();
}

void Hold(Task* pTask, int nSlot, HSYMBOL hSymbol) {
  pTask->SetSymbol(nSlot, hSymbol);
  pTask->SubscribeSymbol(hSymbol, true);
}

}  // namespace

// What creation knows of one condition as it goes.
struct CkaTradeRule_Tarsel_OCO::TaskCreation {
  // A stored condition is what its string says: a host restarting with a fresh panel must
  // neither refuse it nor change it by what the panel shows.
  bool bStored = false;
  CStringArray arrFields;
  CButton* pOwnSymbol = nullptr;  // a new condition's
  CEdit* pTrigger = nullptr;      // a new condition's
  // A stored condition that still holds orders sends them without its trigger or its prices:
  // their problem is logged and refuses the condition only if no order comes back.
  bool bHoldsOrders = false;
  UINT nHeldProblemID = 0;
  const char* pszHeldProblemLog = nullptr;
  CString strHeldPriceProblem;

  bool HasOwnTrigger() const {
    return bStored ? ParamFlagSet(arrFields[kParamOwnTrigger])
                   : pOwnSymbol->GetCheck() == BST_CHECKED;
  }
  bool HasHeldProblem() const { return nHeldProblemID != 0 || !strHeldPriceProblem.IsEmpty(); }
};

int CkaTradeRule_Tarsel_OCO::RefuseTask(UINT nID, CWnd* pFocus, const char* pszLog) {
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  const CString strMessage = LoadText(nID);
  if (pFocus != nullptr) pFocus->SetFocus();
  m_paramReader.ShowErrorMessage(m_hOwner, strMessage);
  WriteLog(pszLog + strMessage);
  return 0;
}

int CkaTradeRule_Tarsel_OCO::HoldOrderedSymbols(const TaskCreation& c,
                                                const COrderSettings& settings,
                                                CkaTradeRule_Tarsel_OCOCheckPrice* pTask) {
  const int eType = settings.m_eType;
  HSYMBOL hOrdered = nullptr;
  if (eType == order_code::kTwoLeg) {
    // Two legs watched as one symbol of the host's.
    CString strKey;
    if (!m_pHostService->MakeKeyFromParts(settings.m_strProdID, settings.m_strProdID2, strKey)) {
      return RefuseTask(IDS_BAD_SYMBOL_KEY, nullptr, "CheckParam");
    }
    hOrdered = LxGetSymbol(strKey);
  } else if (eType == order_code::kOptionSpread) {
    // A spread's own price cannot be watched: it needs a trigger of its own.
    if (!c.HasOwnTrigger()) return RefuseTask(IDS_SPREAD_NEEDS_OWN_TRIGGER, nullptr, "CheckParam");
    hOrdered = LxGetSymbol(settings.m_strProdID);
    HSYMBOL hSecondLeg = LxGetSymbol(settings.m_strProdID2);
    if (hSecondLeg == nullptr) {
      if (hOrdered != nullptr) LxReleaseSymbol(hOrdered);
      WriteLog("MakeTaskCenter new hSymbol2 handle error");
      return 0;
    }
    // A slot of its own: the trigger takes slot 1, and a handle replaced there is never released.
    Hold(pTask, SLOT_SECOND_LEG, hSecondLeg);
  } else {
    hOrdered = LxGetSymbol(settings.m_strProdID);
  }
  if (hOrdered == nullptr) {
    WriteLog("MakeTaskCenter new symbol1 handle error");
    return 0;
  }
  Hold(pTask, SLOT_ORDERED, hOrdered);
  return 1;
}

int CkaTradeRule_Tarsel_OCO::HoldTrigger(TaskCreation& c,
                                         CkaTradeRule_Tarsel_OCOCheckPrice* pTask) {
  CString strTrigger;  // as stored: a key, or first@second
  CString strShown;
  CWnd* pFocus = nullptr;
  if (c.bStored) {
    strTrigger = c.arrFields[kParamTrigger];
    strShown = strTrigger;
  } else {
    if (!ResolveTriggerSymbol(TRUE)) return 0;
    strTrigger = m_strTriggerSymbol;
    c.pTrigger->GetWindowText(strShown);
    pFocus = c.pTrigger;
  }
  HSYMBOL hTrigger = nullptr;
  if (strShown.IsEmpty()) {
    c.nHeldProblemID = IDS_TRIGGER_EMPTY;
    c.pszHeldProblemLog = "MakeTaskCenter new stockkey2 error";
  } else {
    hTrigger = LxGetSymbol(m_paramReader.SymbolPart(strTrigger, 2, m_pHostService));
    if (hTrigger == nullptr) {
      c.nHeldProblemID = IDS_SPREAD_NEEDS_OWN_TRIGGER;
      c.pszHeldProblemLog = "MakeTaskCenter new Symbol2 handle error";
    }
  }
  if (c.nHeldProblemID != 0 && !c.bHoldsOrders) {
    return RefuseTask(c.nHeldProblemID, pFocus, c.pszHeldProblemLog);
  }
  if (hTrigger != nullptr) Hold(pTask, SLOT_TRIGGER, hTrigger);
  return 1;
}

int CkaTradeRule_Tarsel_OCO::CheckStoredPrices(TaskCreation& c) {
  if (!c.bStored) return 1;
  // An empty Price 1 would read 0 and fire on the first quote.
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  c.strHeldPriceProblem =
      StoredPriceProblem(m_pHostService, c.arrFields[kParamPrice1], c.arrFields[kParamPrice2]);
  if (!c.strHeldPriceProblem.IsEmpty() && !c.bHoldsOrders) {
    WriteLog("MakeTaskCenter stored price error" + c.strHeldPriceProblem);
    return 0;
  }
  return 1;
}

int CkaTradeRule_Tarsel_OCO::SendHeldDespiteProblems(const TaskCreation& c,
                                                     CkaTradeRule_Tarsel_OCOCheckPrice* pTask) {
  if ((pTask->GetStatus() & TASK_SENDING) == 0) {
    // Nothing to send came back: refused as a string without orders is, the trigger first.
    if (c.nHeldProblemID != 0) return RefuseTask(c.nHeldProblemID, nullptr, c.pszHeldProblemLog);
    WriteLog("MakeTaskCenter stored price error" + c.strHeldPriceProblem);
    return 0;
  }
  if (!c.strHeldPriceProblem.IsEmpty()) {
    WriteLog("MakeTaskCenter stored price error" + c.strHeldPriceProblem);
  }
  if (c.nHeldProblemID != 0) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    WriteLog(c.pszHeldProblemLog + LoadText(c.nHeldProblemID));
  }
  WriteLog("MakeTaskCenter held orders sent without watching");
  return 1;
}

int CkaTradeRule_Tarsel_OCO::MakeTaskCenter(CString strParam, COrderSettings* pSettings,
                                            ITradeTask** ppTask, int* pbSending) {
  if (ppTask == nullptr || pbSending == nullptr) return 0;
  WriteLog("MakeTaskCenter");
  // Without the host's service a task could never compare a price.
  if (pSettings == nullptr || m_pHostService == nullptr) return 0;

  TaskCreation c;
  c.bStored = !strParam.IsEmpty();
  c.pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  c.pTrigger = LiveEdit(kTriggerEditID);
  if (!c.bStored && (c.pOwnSymbol == nullptr || c.pTrigger == nullptr)) return 0;
  m_paramReader.SplitFields(strParam, &c.arrFields);
  CStringArray arrProgress;
  if (c.bStored) m_paramReader.SplitProgress(strParam, &arrProgress);
  c.bHoldsOrders = arrProgress.GetSize() >= 4;

  PendingTask task;
  task->SetHostService(m_pHostService);
  task->SetOrderHost(m_pOrderHost);
  if (!HoldOrderedSymbols(c, *pSettings, task.Get())) return 0;
  if (c.HasOwnTrigger() && !HoldTrigger(c, task.Get())) return 0;

  const __time64_t tNow = CurrentTime64();
  CString strGUID;
  if (c.bStored) {
    // The stored identity, creation time and progress stand.
    strGUID = c.arrFields[kParamGuid];
  } else if (!Task::NewGuidText(&strGUID)) {
    WriteLog("MakeTaskCenter new guid error");
    return 0;
  }
  task->SetIdentity(GetGUID(), strGUID);
  if (!c.bStored) strParam = BuildParam(tNow, strGUID, pSettings->m_eType);
  WriteLog("MakeTaskCenter " + strParam);
  if (strParam.IsEmpty()) {
    WriteLog("MakeTaskCenter strParam empty");
    return 0;
  }
  if (!CheckStoredPrices(c)) return 0;

  task->SetTradeData(strParam, pSettings, tNow);
  if (c.HasHeldProblem() && !SendHeldDespiteProblems(c, task.Get())) return 0;
  *pbSending = (task->GetStatus() & TASK_SENDING) != 0 ? 1 : 0;
  *ppTask = task.Hand();
  return 1;
}
