// A price-check task as the host and the task's maker see it: ITradeTask (the host's view) and
// IkaTradeRuleCheckPrice (used while the task is set up), plus the records they exchange.
//
// Operations are in slot order. There is no virtual destructor in either interface: the host ends
// a task only through ITradeTask::Release. Every call comes on the host's user-interface thread,
// one at a time per task.
#ifndef OCO_SDK_TRADE_TASK_H_
#define OCO_SDK_TRADE_TASK_H_

#include "platform/afx/afx.h"
#include "sdk/layout_check.h"
#include "sdk/order_codes.h"

class COrderSettings;
class CZedodoOrder;
class IHostService;
class IOrderHost;
struct QuoteRecord;

// Status flags of m_nStatus (the status record's and the task-list row's), which the host reads.
enum TaskStatusFlag {
  TASK_STOPPED = 0,
  TASK_WATCHING = 1,
  TASK_CONFIRMING = 2,  // fired; the held orders wait for the user's confirmation
  TASK_SENDING = 4,     // orders are held with send times
  TASK_FINISHED = 8,
  TASK_ERROR = 16,
};

// The task's status record. The host receives copies of it through GetStatusRecord, so the layout
// is shared: packed to 4 in 32-bit memory so that the 64-bit time does not pad the record from 84
// to 88 bytes. A 64-bit native build keeps natural alignment, which its wider strings need.
#if OCO_SDK_LAYOUT_32
#pragma pack(push, 4)
#endif
struct TaskStatusRecord {
  CString m_strRuleGUID;
  CString m_strTaskGUID;
  CString m_strParam;
  CString m_strOrderText;
  CString m_strTriggerName;
  CString m_strCondition;
  CString m_strRuleName;
  CString m_strSendMode;
  CString m_strOrderName;
  CString m_strOrderDesc;
  CString m_strSpread;
  CString m_strVolumeText;
  int m_nStatus = TASK_WATCHING;
  int m_nPrevStatus = TASK_WATCHING;
  int m_nSentCount = 0;
  int m_nSentVolume = 0;  // lots
  __time64_t m_tCreated = 0;
  int m_bTextsReady = 0;
  CString m_strConfirmText;
  CString m_strAccount;
};
#if OCO_SDK_LAYOUT_32
#pragma pack(pop)
#endif

// One row of the host's task list, filled in place by GetTaskSummary.
struct TaskSummary {
  CString m_strRuleGUID;
  CString m_strTaskGUID;
  int m_nStatus = TASK_STOPPED;
  CString m_strStatusText;
  CString m_strAccUI;
  CString m_strTradeID;
  __time64_t m_tCreated = 0;
  CString m_strTriggerName;
  CString m_strRuleName;
  CString m_strCondition;
  CString m_strSendMode;
  CString m_strOrderName;
  CString m_strOrderDesc;
  CString m_strSpread;
  CString m_strVolumeText;
  int m_nSentVolume = 0;  // lots
  CString m_strProdID;
  CString m_strProdID2;
  CString m_strOrderText;
  CString m_strProgress;  // the parameter string with its progress field rewritten
  int m_eType = 0;
};

// The task's own copy of the order settings: the fields of COrderSettings without its vtable
// pointer and leading word. The defaults mean "not set".
struct TradeData {
  int m_eType = order_code::kNoProductType;
  int m_eTT = 999;
  int m_eBS = order_code::kNoSide;
  int m_eBS1 = order_code::kNoSide;
  int m_eBS2 = order_code::kNoSide;
  int m_eOT = order_code::kCash;
  int m_ePT = order_code::kLimit;
  int m_eWPT = order_code::kFixedPrice;
  int m_eOffset = order_code::kNoPosition;
  int m_eCond = order_code::kNoTimeInForce;
  CString m_strAccSSID;
  CString m_strTradeID;
  CString m_strAccUI;
  CString m_strTradeKEY;
  CString m_strProdID;
  CString m_strProdName;
  CString m_strProdID2;
  CString m_strProdName2;
  int m_nVol = 0;
  int m_nVolDivide = 0;  // volume per send; 0 sends all at once
  int m_nInterval = 0;   // seconds between sends
  double m_fPrice = 0.0;
  int m_nSpread = 0;  // ticks, used when m_eWPT is 1
};

// The host's view of a task.
class ITradeTask {
 public:
  // 1: the status flags (m_nStatus of the status record), 0 without a status record.
  virtual int GetStatus() = 0;
  // 2: evaluates one quote or tick notification of a subscribed symbol; 1 when it was the task's
  // to evaluate. A firing sets *pbFired to 1, *pstrBatch to the new batch and, when orders were
  // made, *pnSendMode to 1 (sending) or 2 (waiting for the user's confirmation). An output not
  // set keeps what the host put there (*pstrBatch can be set by a firing that fails).
  virtual int CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode, CString* pstrBatch) = 0;
  // 3: stops the task, or resumes a stopped one with its held orders due from now on.
  virtual void SetStatusStartStop(int bStart) = 0;
  // 4: fills the host's row; 0, *pSummary untouched, when the task cannot.
  virtual int GetTaskSummary(TaskSummary* pSummary) = 0;
  // 5: ends the task: its symbol handles and held orders are released, the task deleted.
  virtual void Release() = 0;
  virtual CString GetTaskGUID() = 0;  // 6: "" without a status record
  // 7: one pass of the sending cycle: the orders due by then go to the order host in one
  // SendOrders call. *pbSent is 1 when orders went, *pbDone 1 when the task holds none. 1, or 0
  // without a status record. nDate is yyyymmdd, nTime HHMMSS, both local.
  virtual int CheckSendOrder(int nDate, int nTime, int* pbSent, int* pbDone) = 0;
  // 8: a copy of the status record into *pOut; untouched without one.
  virtual void GetStatusRecord(TaskStatusRecord* pOut) = 0;
  // 9 and 10: the user's answer for the held orders of a batch (an empty batch means all):
  // dropped, or made due from now on. 0 when nothing is held or for a null batch.
  virtual int CancelOrder(CString* pstrBatch) = 0;     // 9
  virtual int ScheduleOrders(CString* pstrBatch) = 0;  // 10

 protected:
  ~ITradeTask() {}
};

// The view that task creation uses to set a task up. Symbol handles are the quote-proxy library's.
// The task borrows the host objects handed to it and owns the handles it holds.
class IkaTradeRuleCheckPrice {
 public:
  virtual void SetHostService(IHostService* pService) = 0;  // 1: may be null
  virtual void SetOrderHost(IOrderHost* pOrderHost) = 0;    // 2: may be null
  // 3: the task holds hSymbol in slot nSlot (0 to 3) and releases it with the others (a handle
  // it replaces there is not released); false, nothing held, for any other slot.
  virtual bool SetSymbol(int nSlot, void* hSymbol) = 0;
  // 4: adds (bOn) or removes the handle's quote and tick subscriptions; false for a null handle.
  virtual bool SubscribeSymbol(void* hSymbol, bool bOn) = 0;
  // 5: every held handle unsubscribed and released; no slot holds one afterwards.
  virtual void ReleaseSymbols() = 0;
  // 6: the rule type's and the task's GUIDs, into the status record.
  virtual void SetIdentity(CString strRuleGUID, CString strTaskGUID) = 0;
  // 7: tCreated is not read; the creation time comes from the parameter string.
  virtual void SetTradeData(CString strParam, COrderSettings* pSettings, __time64_t tCreated) = 0;
  // 8: *pFields gets the string's fields, one value each, and the held orders are rebuilt from
  // its progress; 1.
  virtual int SetOrderParam(CString strParam, CStringArray* pFields) = 0;
  // 9: the settings copied into the task's TradeData: 1, or 0 for null settings or no TradeData.
  virtual int CopySettingData(COrderSettings* pSettings) = 0;
  // 10: a symbol key as the task list shows it: "name(code)" for an id, other keys as they are,
  // blanks at the ends trimmed.
  virtual CString GetSymbolDisplayName(CString strKey) = 0;
  // 11: the order in words, for the task list; "" without TradeData. nTT is not used.
  virtual CString GetOrderDescription(CString strProdID, int nType, int nTT, int nBS, int nCond,
                                      int nOT, int nPT, int nVol, int nOffset) = 0;
  virtual void RemoveAllOrders() = 0;  // 12: every held order deleted
  // 13: pOrder filled from TradeData, priced by GetOrderPrice: 1, or 0 for a null order or no
  // TradeData, and 0 after the filling when the task is in error.
  virtual int FillOrder(CZedodoOrder* pOrder, double fBasePrice) = 0;
  // 14: the fixed price, or fBasePrice moved by m_nSpread ticks; 0 without TradeData, and for a
  // move without a host service or in a task in error.
  virtual double GetOrderPrice(double fBasePrice) = 0;
  // 15: one batch of orders appended, due from now on: 1, or 0 when an order could not be made
  // (the ones made so far stay).
  virtual int TradeVolDivide(CString strBatch, double fBasePrice) = 0;
  // 16: the held orders rebuilt from the progress items: 1, or 0, nothing changed, for fewer
  // than two items or without TradeData; 0 also when an order cannot be filled (the ones so far
  // kept).
  virtual int RestoreOrders(CStringArray* pItems) = 0;

 protected:
  ~IkaTradeRuleCheckPrice() {}
};

#if OCO_SDK_LAYOUT_32
OCO_SDK_OFFSETOF_BEGIN
OCO_SDK_CHECK_SIZE(TaskStatusRecord, 84);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strRuleGUID, 0);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strTaskGUID, 4);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strParam, 8);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strOrderText, 12);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strTriggerName, 16);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strCondition, 20);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strRuleName, 24);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strSendMode, 28);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strOrderName, 32);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strOrderDesc, 36);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strSpread, 40);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strVolumeText, 44);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_nStatus, 48);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_nPrevStatus, 52);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_nSentCount, 56);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_nSentVolume, 60);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_tCreated, 64);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_bTextsReady, 72);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strConfirmText, 76);
OCO_SDK_CHECK_OFFSET(TaskStatusRecord, m_strAccount, 80);

OCO_SDK_CHECK_SIZE(TaskSummary, 88);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strRuleGUID, 0);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strTaskGUID, 4);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_nStatus, 8);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strStatusText, 12);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strAccUI, 16);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strTradeID, 20);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_tCreated, 24);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strTriggerName, 32);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strRuleName, 36);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strCondition, 40);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strSendMode, 44);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strOrderName, 48);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strOrderDesc, 52);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strSpread, 56);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strVolumeText, 60);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_nSentVolume, 64);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strProdID, 68);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strProdID2, 72);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strOrderText, 76);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_strProgress, 80);
OCO_SDK_CHECK_OFFSET(TaskSummary, m_eType, 84);
OCO_SDK_OFFSETOF_END
#endif

#endif  // OCO_SDK_TRADE_TASK_H_
