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

// atoi's reading of a flag, without its undefined behaviour out of range.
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

int CkaTradeRule_Tarsel_OCO::MakeTaskCenter(CString strParam, COrderSettings* pSettings,
                                            ITradeTask** ppTask, int* pbSending) {
  if (ppTask == nullptr || pbSending == nullptr) return 0;
  WriteLog("MakeTaskCenter");
  // Without the host's service a task could never compare a price.
  if (pSettings == nullptr || m_pHostService == nullptr) return 0;

  // A stored condition is what its string says: a host restarting with a fresh panel must
  // neither refuse it nor change it by what the panel shows.
  const bool bStored = !strParam.IsEmpty();
  CButton* pOwnSymbol = LiveCheckBox(kOwnSymbolCheckID);
  CEdit* pTrigger = LiveEdit(kTriggerEditID);
  if (!bStored && (pOwnSymbol == nullptr || pTrigger == nullptr)) return 0;
  CStringArray arrFields;
  m_paramReader.SplitFields(strParam, &arrFields);
  auto hasOwnTrigger = [&]() {
    return bStored ? ParamFlagSet(arrFields[kParamOwnTrigger])
                   : pOwnSymbol->GetCheck() == BST_CHECKED;
  };
  // The user is told, the focus put on the edit to mend (a new condition's only), the text logged.
  auto refuse = [this](UINT nID, CWnd* pFocus, const char* pszLog) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    const CString strMessage = LoadText(nID);
    if (pFocus != nullptr) pFocus->SetFocus();
    m_paramReader.ShowErrorMessage(m_hOwner, strMessage);
    WriteLog(pszLog + strMessage);
    return 0;
  };

  // A stored condition that still holds orders sends them without its trigger or its prices:
  // their problem is logged and refuses the condition only if no order comes back.
  CStringArray arrProgress;
  if (bStored) m_paramReader.SplitProgress(strParam, &arrProgress);
  const bool bHoldsOrders = arrProgress.GetSize() >= 4;
  UINT nHeldProblemID = 0;
  const char* pszHeldProblemLog = nullptr;
  CString strHeldPriceProblem;

  PendingTask task;
  task->SetHostService(m_pHostService);
  task->SetOrderHost(m_pOrderHost);

  const int eType = pSettings->m_eType;
  HSYMBOL hOrdered = nullptr;
  if (eType == order_code::kTwoLeg) {
    // Two legs watched as one symbol of the host's.
    CString strKey;
    if (!m_pHostService->MakeKeyFromParts(pSettings->m_strProdID, pSettings->m_strProdID2,
                                          strKey)) {
      return refuse(IDS_BAD_SYMBOL_KEY, nullptr, "CheckParam");
    }
    hOrdered = LxGetSymbol(strKey);
  } else if (eType == order_code::kOptionSpread) {
    // A spread's own price cannot be watched: it needs a trigger of its own.
    if (!hasOwnTrigger()) return refuse(IDS_SPREAD_NEEDS_OWN_TRIGGER, nullptr, "CheckParam");
    hOrdered = LxGetSymbol(pSettings->m_strProdID);
    HSYMBOL hSecondLeg = LxGetSymbol(pSettings->m_strProdID2);
    if (hSecondLeg == nullptr) {
      if (hOrdered != nullptr) LxReleaseSymbol(hOrdered);
      WriteLog("MakeTaskCenter new hSymbol2 handle error");
      return 0;
    }
    // A slot of its own: the trigger takes slot 1, and a handle replaced there is never released.
    Hold(task.Get(), SLOT_SECOND_LEG, hSecondLeg);
  } else {
    hOrdered = LxGetSymbol(pSettings->m_strProdID);
  }
  if (hOrdered == nullptr) {
    WriteLog("MakeTaskCenter new symbol1 handle error");
    return 0;
  }
  Hold(task.Get(), SLOT_ORDERED, hOrdered);

  if (hasOwnTrigger()) {
    CString strTrigger;  // as stored: a key, or first@second
    CString strShown;
    CWnd* pFocus = nullptr;
    if (bStored) {
      strTrigger = arrFields[kParamTrigger];
      strShown = strTrigger;
    } else {
      if (!ResolveTriggerSymbol(TRUE)) return 0;
      strTrigger = m_strTriggerSymbol;
      pTrigger->GetWindowText(strShown);
      pFocus = pTrigger;
    }
    HSYMBOL hTrigger = nullptr;
    if (strShown.IsEmpty()) {
      nHeldProblemID = IDS_TRIGGER_EMPTY;
      pszHeldProblemLog = "MakeTaskCenter new stockkey2 error";
    } else {
      hTrigger = LxGetSymbol(m_paramReader.SymbolPart(strTrigger, 2, m_pHostService));
      if (hTrigger == nullptr) {
        nHeldProblemID = IDS_SPREAD_NEEDS_OWN_TRIGGER;
        pszHeldProblemLog = "MakeTaskCenter new Symbol2 handle error";
      }
    }
    if (nHeldProblemID != 0 && !bHoldsOrders) {
      return refuse(nHeldProblemID, pFocus, pszHeldProblemLog);
    }
    if (hTrigger != nullptr) Hold(task.Get(), SLOT_TRIGGER, hTrigger);
  }

  const __time64_t tNow = CurrentTime64();
  CString strGUID;
  if (bStored) {
    // The stored identity, creation time and progress stand.
    strGUID = arrFields[kParamGuid];
  } else if (!Task::NewGuidText(&strGUID)) {
    WriteLog("MakeTaskCenter new guid error");
    return 0;
  }
  task->SetIdentity(GetGUID(), strGUID);
  if (!bStored) strParam = BuildParam(tNow, strGUID, eType);
  WriteLog("MakeTaskCenter " + strParam);
  if (strParam.IsEmpty()) {
    WriteLog("MakeTaskCenter strParam empty");
    return 0;
  }
  if (bStored) {
    // An empty Price 1 would read 0 and fire on the first quote.
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    strHeldPriceProblem =
        StoredPriceProblem(m_pHostService, arrFields[kParamPrice1], arrFields[kParamPrice2]);
    if (!strHeldPriceProblem.IsEmpty() && !bHoldsOrders) {
      WriteLog("MakeTaskCenter stored price error" + strHeldPriceProblem);
      return 0;
    }
  }

  task->SetTradeData(strParam, pSettings, tNow);
  if (nHeldProblemID != 0 || !strHeldPriceProblem.IsEmpty()) {
    if ((task->GetStatus() & TASK_SENDING) == 0) {
      // Nothing to send came back: refused as a string without orders is, the trigger first.
      if (nHeldProblemID != 0) return refuse(nHeldProblemID, nullptr, pszHeldProblemLog);
      WriteLog("MakeTaskCenter stored price error" + strHeldPriceProblem);
      return 0;
    }
    if (!strHeldPriceProblem.IsEmpty()) {
      WriteLog("MakeTaskCenter stored price error" + strHeldPriceProblem);
    }
    if (nHeldProblemID != 0) {
      AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
      WriteLog(pszHeldProblemLog + LoadText(nHeldProblemID));
    }
    WriteLog("MakeTaskCenter held orders sent without watching");
  }
  *pbSending = (task->GetStatus() & TASK_SENDING) != 0 ? 1 : 0;
  *ppTask = task.Hand();
  return 1;
}
