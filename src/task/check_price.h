// CkaTradeRule_Tarsel_OCOCheckPrice: one started OCO condition. Task creation sets it up through
// IkaTradeRuleCheckPrice; the host then drives it through ITradeTask (quotes, the sending cycle,
// start/stop, confirm/cancel) and ends it with Release.
//
// The task owns its TradeData, its status record, its held orders and its trading-window cache.
// Host objects handed in are borrowed. Every call comes on the host's user-interface thread, one
// at a time; the task calls the host back synchronously and starts no threads.
#ifndef SRC_TASK_CHECK_PRICE_H_
#define SRC_TASK_CHECK_PRICE_H_

#include <windows.h>

#include "platform/afx/afx.h"
#include "sdk/host_services.h"
#include "sdk/order.h"
#include "sdk/trade_task.h"
#include "src/rule/param_reader.h"

class CkaTradeRule_Tarsel_OCOCheckPrice : public IkaTradeRuleCheckPrice, public ITradeTask {
 public:
  CkaTradeRule_Tarsel_OCOCheckPrice();

  // IkaTradeRuleCheckPrice, in slot order.
  void SetHostService(IHostService* pService) override;
  void SetOrderHost(IOrderHost* pOrderHost) override;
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
  double GetOrderPrice(double fBasePrice) override;
  int TradeVolDivide(CString strBatch, double fBasePrice) override;
  int RestoreOrders(CStringArray* pItems) override;

  // The 17th entry of the first table: task creation destroys a task it gives up on this way.
  virtual ~CkaTradeRule_Tarsel_OCOCheckPrice();

  // ITradeTask, in slot order.
  int GetStatus() override;
  int CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode, CString* pstrBatch) override;
  void SetStatusStartStop(int bStart) override;
  int GetTaskSummary(TaskSummary* pSummary) override;
  void Release() override;
  CString GetTaskGUID() override;
  int CheckSendOrder(int nDate, int nTime, int* pbSent, int* pbDone) override;
  void GetStatusRecord(TaskStatusRecord* pOut) override;
  int CancelOrder(CString* pstrBatch) override;
  int ScheduleOrders(CString* pstrBatch) override;

  // Whether the notification falls within the symbol's trading hours (trading-window cache).
  BOOL CheckTime(const CString& strSymbolID, QuoteRecord* pQuote);

  // Writes strText to the host's log; nothing without a host service or log.
  void WriteLog(int nLevel, const CString& strText);
  // Writes the task GUID, " CkaTradeRule_Tarsel_OCOCheckPrice::" and the formatted detail. The
  // GUID is stored text and is joined after formatting, never used as a format itself.
  void LogTask(int nLevel, const char* pszFormat, ...) AFX_PRINTF_FORMAT(3, 4);

  // Volume units per lot: the unit service's answer, 1 without one. May be 0 or negative.
  int LotSize();

  IHostService* m_pHostService;
  IOrderHost* m_pOrderHost;
  CMap<int, int, void*, void*> m_mapSymbols;
  CMap<CString, LPCSTR, CUIntArray*, CUIntArray*> m_mapTradeTimes;
  CStringArray m_arrParam;
  TradeData* m_pTradeData;
  TaskStatusRecord* m_pStatus;
  CArray<CZedodoOrder*, CZedodoOrder*> m_arrOrders;
  CParamReader m_paramReader;

 private:
  CkaTradeRule_Tarsel_OCOCheckPrice(const CkaTradeRule_Tarsel_OCOCheckPrice&) = delete;
  CkaTradeRule_Tarsel_OCOCheckPrice& operator=(const CkaTradeRule_Tarsel_OCOCheckPrice&) = delete;
};

#endif  // SRC_TASK_CHECK_PRICE_H_
