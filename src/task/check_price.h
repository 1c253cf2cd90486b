// CkaTradeRule_Tarsel_OCOCheckPrice: one started OCO condition. Task creation sets it up through
// IkaTradeRuleCheckPrice; the host then drives it through ITradeTask (quotes, the sending cycle,
// start/stop, confirm/cancel) and ends it with Release.
//
// The task owns its TradeData and its status record (both inside the task), its held orders
// and its trading-window cache.
// Host objects handed in are borrowed. Every call comes on the host's user-interface thread, one
// at a time; the task calls the host back synchronously and starts no threads.
#ifndef SRC_TASK_CHECK_PRICE_H_
#define SRC_TASK_CHECK_PRICE_H_

#include <windows.h>

#include "platform/afx/afx.h"
#include "sdk/directory.h"
#include "sdk/host_services.h"
#include "sdk/order.h"
#include "sdk/trade_task.h"
#include "src/rule/param_reader.h"
#include "src/support/text.h"
#include "src/task/order_list.h"
#include "src/task/param_fields.h"
#include "src/task/symbol_slots.h"
#include "src/task/trade_times.h"

// The last item of the progress field of a condition that ended without sending (in error,
// refused, or cancelled before its first send). It stands where no order pair can, after the pairs
// and unpaired, so readers that know only pairs pass over it.
extern const char kProgressEndedItem[];

class CkaTradeRule_Tarsel_OCOCheckPrice : public IkaTradeRuleCheckPrice, public ITradeTask {
 public:
  CkaTradeRule_Tarsel_OCOCheckPrice();

  // IkaTradeRuleCheckPrice, in slot order.
  void SetHostService(IHostService* pService) override;
  void SetOrderHost(IOrderHost* pOrderHost) override;
  // Slots 0 to 3; any other slot is refused and nothing is stored.
  bool SetSymbol(int nSlot, void* hSymbol) override;
  bool SubscribeSymbol(void* hSymbol, bool bOn) override;
  void ReleaseSymbols() override;
  void SetIdentity(CString strRuleGUID, CString strTaskGUID) override;
  // Throws CHResultException: E_FAIL for an unreadable creation time, E_INVALIDARG for one the
  // time library cannot represent. The string, the settings and the orders are taken either way.
  void SetTradeData(CString strParam, COrderSettings* pSettings, __time64_t tCreated) override;
  int SetOrderParam(CString strParam, CStringArray* pFields) override;
  int CopySettingData(COrderSettings* pSettings) override;
  CString GetSymbolDisplayName(CString strKey) override;
  CString GetOrderDescription(CString strProdID, int nType, int nTT, int nBS, int nCond, int nOT,
                              int nPT, int nVol, int nOffset) override;
  void RemoveAllOrders() override;
  int FillOrder(CZedodoOrder* pOrder, double fBasePrice) override;
  // The fixed price, or fBasePrice moved by m_nSpread ticks; stepping stops early at a price
  // limit (the host answers the same price) or at a price that is not finite.
  double GetOrderPrice(double fBasePrice) override;
  // Appends one batch of orders due from now on. 0 without TradeData, with a lot size below 1
  // or a volume below one lot (no order made, the task put in error) or when filling an order
  // fails (the orders made so far stay).
  int TradeVolDivide(CString strBatch, double fBasePrice) override;
  // Rebuilds the held orders from the progress items (sends made, a time, then volume and price
  // pairs in lots, then the ended mark if any). Pairs that the writer could not have written
  // (below one lot or beyond the volume, a price not finite) are logged and dropped; a send
  // count beyond what the volume allows is held to it. Without orders back it watches only when
  // it never fired; ended without a send it is finished, or in error when its settings make no
  // order. 0, changing nothing, for fewer than two items.
  int RestoreOrders(CStringArray* pItems) override;

  // The 17th entry of the first table: task creation destroys a task it gives up on this way.
  virtual ~CkaTradeRule_Tarsel_OCOCheckPrice();

  // ITradeTask, in slot order.
  int GetStatus() override;
  // Evaluates a notification while the task is watching: 1 when it was of the trigger symbol,
  // within its hours and priced (fired or not), else 0. On firing, *pstrBatch gets the new
  // batch, *pbFired 1 once the batch was divided, *pnSendMode 1 (sending) or 2 (to confirm)
  // when that succeeded. No batch, unit service or base price: 0, still watching.
  int CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode, CString* pstrBatch) override;
  // Stop saves the status; start resumes a stopped task only, giving its held orders send
  // times from now on. Either way the request is logged.
  void SetStatusStartStop(int bStart) override;
  // Fills the host's row: texts made on the first call and kept, the status word and the
  // progress string made on every call. 0, *pSummary untouched, for null or missing records.
  int GetTaskSummary(TaskSummary* pSummary) override;
  void Release() override;
  CString GetTaskGUID() override;
  // One pass of the host's sending cycle: the orders due by nDate/nTime go to the host in one
  // SendOrders call, out of the list before it and deleted after it. Acts only on a sending
  // task; on any other it answers 1 with *pbSent 0 and *pbDone 1 only when it holds no order.
  // Without an order host due orders are kept. 0 without a status record.
  int CheckSendOrder(int nDate, int nTime, int* pbSent, int* pbDone) override;
  void GetStatusRecord(TaskStatusRecord* pOut) override;
  // Drops the held orders of one batch (any letter case), all of them for "". 0 when nothing is
  // held, without a status record, or for a null batch.
  int CancelOrder(CString* pstrBatch) override;
  // Gives the held orders of one batch ("" for all) send times from now on and makes the task
  // sending when any matched. 0 when nothing is held or for a null batch.
  int ScheduleOrders(CString* pstrBatch) override;

  // Whether the notification falls within the symbol's trading hours (trading-window cache)
  // and its settlement code allows trading. The windows of a symbol id are asked of the
  // stock-key service once, and again for every record whose wFlags is 0.
  BOOL CheckTime(const CString& strSymbolID, QuoteRecord* pQuote);

  // The GUID generator of task and batch texts: CoCreateGuid. Tests replace it to make
  // generation fail.
  static HRESULT(WINAPI* s_pfnCreateGuid)(GUID* pGuid);
  // The text of a new GUID from s_pfnCreateGuid: 36 lower-case characters, no braces. False,
  // *pText untouched, when the platform gives none.
  static bool NewGuidText(CString* pText);

  // Writes strText to the host's log; nothing without a host service or log.
  void WriteLog(int nLevel, const CString& strText);
  // Writes the task GUID, " CkaTradeRule_Tarsel_OCOCheckPrice::" and the formatted detail. The
  // GUID is stored text and is joined after formatting, never used as a format itself.
  void LogTask(int nLevel, const char* pszFormat, ...) OCO_PRINTF_FORMAT(3, 4);

  // Volume units per lot: the unit service's answer, 1 without one. May be 0 or negative.
  // Needs TradeData.
  int LotSize();

  // A host keeps thousands of idle tasks: each member takes no heap of its own until it holds
  // something, and the fields are pieces of the stored parameter string.
  IHostService* m_pHostService;
  IOrderHost* m_pOrderHost;
  CSymbolSlots m_mapSymbols;
  CTradeTimes m_mapTradeTimes;
  CParamFields m_arrParam;
  TradeData* m_pTradeData;
  TaskStatusRecord* m_pStatus;
  COrderList m_arrOrders;
  // Stateless: it takes no room in a task.
  [[no_unique_address]] CParamReader m_paramReader;

 private:
  // The held orders from the progress field of strParam; none held unless some come back.
  void RestoreProgress(const CString& strParam);

  // The steps of RestoreOrders (orders.cpp).
  struct RestoreBounds;
  // The settings' bounds of a restored firing; logs a lot size that gives none.
  RestoreBounds RestoreBoundsOf();
  // The sends made (nSends held to the bounds, logged when it is not within them) and the volume
  // they sent, into the status record.
  void RestoreSends(int nSends, const RestoreBounds& bounds);
  // The volume and price pairs of items that the writer could have written, as held orders due
  // from now on at the settings' interval; the others are logged and dropped. 0 when an order
  // cannot be filled, the orders so far kept.
  int RestoreHeldOrders(const CStringArray& items, const RestoreBounds& bounds);
  // The indices of the held orders due by nDate/nTime, in list order, into *pDue.
  void DueOrders(int nDate, int nTime, CArray<INT_PTR, INT_PTR>* pDue) const;
  // Hands the orders at arrDue (ascending indices) to the order host in one SendOrders call,
  // counted as sent, out of the list before the call and deleted after it.
  void SendDueOrders(const CArray<INT_PTR, INT_PTR>& arrDue);

  // What the trigger reads of the task's fields, worked out on the first notification and again
  // when one of them has changed since (trigger.cpp).
  struct TriggerPlan;
  // Works the plan out afresh; CheckTask keeps one that still fits.
  const TriggerPlan& Plan();
  static void DeletePlan(TriggerPlan* pPlan);
  // CheckTask's firing on a hit at fCurrent: a new batch of orders from the base price, then the
  // task sending or confirming (in error, its orders dropped, when they cannot be made), 1;
  // 0 for no batch id, unit service or base price, the task left watching. pbFired, pnSendMode
  // and pstrBatch as CheckTask writes them.
  int Fire(const TriggerPlan& plan, const QuoteRecord* pQuote, double fCurrent, int* pbFired,
           int* pnSendMode, CString* pstrBatch);
  // The price a fired condition's orders are made from, into *pfBase; false after a log line when
  // the host has no number for an order that moves from it.
  bool FireBasePrice(const TriggerPlan& plan, const QuoteRecord* pQuote, double fCurrent,
                     double* pfBase);
  // CheckTime for the symbol found once per notification (null: not in the directory).
  BOOL CheckTimeOf(const char* pszSymbolID, const CSymbol* pSymbol, const QuoteRecord* pQuote);

  TriggerPlan* m_pPlan = nullptr;
  // What m_pTradeData and m_pStatus point at: the task is one block on the heap.
  TradeData m_tradeData;
  TaskStatusRecord m_status;

  CkaTradeRule_Tarsel_OCOCheckPrice(const CkaTradeRule_Tarsel_OCOCheckPrice&) = delete;
  CkaTradeRule_Tarsel_OCOCheckPrice& operator=(const CkaTradeRule_Tarsel_OCOCheckPrice&) = delete;
};

#endif  // SRC_TASK_CHECK_PRICE_H_
