#include "src/task/check_price.h"

#include <gtest/gtest.h>

#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

using hostkit::QuoteProxy;

TEST_F(TaskTest, NewTaskWatchesWithNotSetDefaults) {
  Task fresh;
  EXPECT_EQ(fresh.GetStatus(), 1);
  EXPECT_EQ(fresh.m_pStatus->m_nPrevStatus, 1);
  EXPECT_EQ(fresh.GetTaskGUID(), "");
  EXPECT_EQ(fresh.m_pStatus->m_tCreated, 0);
  const TradeData& d = *fresh.m_pTradeData;
  // Paired by position with the expected values below, so a field added here needs its default at
  // the same index and the loop bound of 10 raised. A failure prints the index, which counts along
  // this list.
  const int ints[] = {d.m_eType, d.m_eTT, d.m_eBS,  d.m_eBS1,    d.m_eBS2,
                      d.m_eOT,   d.m_ePT, d.m_eWPT, d.m_eOffset, d.m_eCond};
  const int expected[] = {99, 999, 'N', 'N', 'N', 0, 0, 0, 5, ' '};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ints[i], expected[i]) << "field " << i;

  // A bare order starts with the same type, side, offset and condition defaults as the task's
  // trade data, so an order that was never filled in is recognisable by the same values.
  CZedodoOrder order;
  EXPECT_EQ(order.m_nReserved, 0);
  EXPECT_EQ(order.m_eType, 99);
  EXPECT_EQ(order.m_eBS, 'N');
  EXPECT_EQ(order.m_eOffset, 5);
  EXPECT_EQ(order.m_eCond, ' ');
  EXPECT_EQ(order.m_tSendTime, 0);
  EXPECT_EQ(order.m_strBatch, "");
}

TEST_F(TaskTest, StatusRecordIsCopiedWhole) {
  Status().m_strOrderDesc = "desc";
  Status().m_nSentCount = 3;
  Status().m_tCreated = kNow;
  TaskStatusRecord copy;
  task->GetStatusRecord(&copy);
  EXPECT_EQ(copy.m_strRuleGUID, "rule-guid");
  EXPECT_EQ(copy.m_strTaskGUID, kGuid);
  EXPECT_EQ(copy.m_strOrderDesc, "desc");
  EXPECT_EQ(copy.m_nSentCount, 3);
  EXPECT_EQ(copy.m_tCreated, kNow);
  // A null destination must be tolerated; the check after it shows the task's own record is
  // untouched.
  task->GetStatusRecord(nullptr);
  EXPECT_EQ(task->GetTaskGUID(), kGuid);
}

// Every transition of the task's states, one row each, on a fresh task.
enum class Event {
  kStop,
  kStart,
  kStartTwo,  // SetStatusStartStop(2): logged as STOP, acts as a start
  kScheduleAll,
  kScheduleOther,
  kCancelAll,
  kSendPass,
  kRestoreHeld,
  kRestoreUnsent,
  kRestoreAllSent,
};

// One table row: the status pair planted before the event, whether one order is held, and the pair
// expected afterwards.
struct Transition {
  const char* pszName;
  int nStatus;
  int nPrev;
  bool bHoldOrder;
  Event event;
  int nExpectStatus;
  int nExpectPrev;
};

// A stop saves the status in the previous one only if the task is not already stopped: "stop
// sending" turns 4,1 into 0,4, while "stop stopped" keeps 0,4, since saving again would lose the 4
// that a start needs. A start acts only on status 0 and leaves the previous status alone, so 0,4
// becomes 4,4. Finishing by a send or a cancel does record the status left behind: 4,1 ends as
// 8,4. Confirming does not, so 2,1 becomes 4,1.
const Transition kTransitions[] = {
    {"stop watching", 1, 1, false, Event::kStop, 0, 1},
    {"stop sending", 4, 1, true, Event::kStop, 0, 4},
    {"stop stopped", 0, 4, true, Event::kStop, 0, 4},
    {"start stopped", 0, 1, false, Event::kStart, 1, 1},
    {"start stopped sender", 0, 4, true, Event::kStart, 4, 4},
    {"start 2 acts as start", 0, 2, true, Event::kStartTwo, 2, 2},
    {"start watching", 1, 1, false, Event::kStart, 1, 1},
    {"start confirming", 2, 1, true, Event::kStart, 2, 1},
    {"start sending", 4, 1, true, Event::kStart, 4, 1},
    {"start finished", 8, 4, false, Event::kStart, 8, 4},
    {"confirm batch", 2, 1, true, Event::kScheduleAll, 4, 1},
    {"confirm other batch", 2, 1, true, Event::kScheduleOther, 2, 1},
    {"confirm nothing held", 2, 1, false, Event::kScheduleAll, 2, 1},
    {"cancel last", 2, 1, true, Event::kCancelAll, 8, 2},
    {"cancel in error", 16, 4, true, Event::kCancelAll, 16, 4},
    {"cancel nothing held", 1, 1, false, Event::kCancelAll, 1, 1},
    {"last send", 4, 1, true, Event::kSendPass, 8, 4},
    {"send pass nothing held", 4, 1, false, Event::kSendPass, 8, 4},
    {"send pass watching", 1, 1, true, Event::kSendPass, 1, 1},
    {"send pass confirming", 2, 1, true, Event::kSendPass, 2, 1},
    {"send pass stopped", 0, 4, true, Event::kSendPass, 0, 4},
    {"restore held", 1, 1, false, Event::kRestoreHeld, 4, 1},
    {"restore unsent", 1, 1, false, Event::kRestoreUnsent, 1, 1},
    {"restore all sent", 1, 1, false, Event::kRestoreAllSent, 8, 1},
};

// Turns a row's event into the call that causes it. The default-constructed strAll selects the
// held order although its batch is "batch"; strOther matches nothing held.
void Apply(Task* pTask, Event event) {
  CString strAll;
  CString strOther = "other";
  CStringArray items;
  int bSent = -1;
  int bDone = -1;
  switch (event) {
    case Event::kStop:
      pTask->SetStatusStartStop(0);
      break;
    case Event::kStart:
      pTask->SetStatusStartStop(1);
      break;
    case Event::kStartTwo:
      pTask->SetStatusStartStop(2);
      break;
    case Event::kScheduleAll:
      pTask->ScheduleOrders(&strAll);
      break;
    case Event::kScheduleOther:
      // The result is 1 even though no batch matches: it does not tell the caller that an order
      // was scheduled. The row's unchanged status 2 shows that none was.
      EXPECT_EQ(pTask->ScheduleOrders(&strOther), 1);
      break;
    case Event::kCancelAll:
      pTask->CancelOrder(&strAll);
      break;
    case Event::kSendPass:
      // The pass returns 1 in the watching, confirming and stopped rows too, so the return value
      // says the pass ran, not that an order went out; bSent and bDone report that.
      EXPECT_EQ(pTask->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
      break;
    case Event::kRestoreHeld:
      // The progress list is the count already sent, a time, then a volume and price pair for each
      // order still to send. Four items therefore bring back one order, and the task goes straight
      // to sending.
      items.Add("1");
      items.Add("2024/01/02_09:00:05");
      items.Add("3");
      items.Add("100.0000");
      EXPECT_EQ(pTask->RestoreOrders(&items), 1);
      break;
    case Event::kRestoreUnsent:
    case Event::kRestoreAllSent:
      // With no volume and price pairs after the time, the count alone decides: 0 sent leaves the
      // task watching, 4 sent makes it finished.
      items.Add(event == Event::kRestoreUnsent ? "0" : "4");
      items.Add("2024/01/02_09:00:05");
      EXPECT_EQ(pTask->RestoreOrders(&items), 1);
      break;
  }
}

TEST_F(TaskTest, StateTransitions) {
  for (const Transition& row : kTransitions) {
    SCOPED_TRACE(row.pszName);
    // A new task for each row, so neither orders nor status carry over from the row before. The
    // status is written directly, which reaches states without the calls that normally lead to
    // them.
    Task* pTask = new Task;
    pTask->SetHostService(&host.Service());
    pTask->SetOrderHost(&host.Orders());
    pTask->CopySettingData(&settings);
    pTask->m_pStatus->m_nStatus = row.nStatus;
    pTask->m_pStatus->m_nPrevStatus = row.nPrev;
    if (row.bHoldOrder) {
      CZedodoOrder* pOrder = new CZedodoOrder;
      pOrder->m_strBatch = "batch";
      // Due at the fixture's current time, so the "last send" row can send it in a single pass.
      pOrder->m_tSendTime = kNow;
      pTask->m_arrOrders.Add(pOrder);
    }
    Apply(pTask, row.event);
    EXPECT_EQ(pTask->GetStatus(), row.nExpectStatus);
    EXPECT_EQ(pTask->m_pStatus->m_nPrevStatus, row.nExpectPrev);
    pTask->Release();
  }
}

TEST_F(TaskTest, StartAndStopAreLoggedAndStartReschedulesHeldOrders) {
  HoldOrder("a", kNow - 100);
  HoldOrder("b", kNow - 50);
  SetStatus(0, 4);
  AfxSetClockOverride(kNow + 60);
  task->SetStatusStartStop(1);
  // The old send times, 50 seconds apart and already past, are dropped: the first order goes at
  // the moment of the start and the next 5 seconds later. Without this, everything overdue after a
  // long stop would be due at once.
  EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow + 60, kNow + 65}));
  EXPECT_EQ(task->GetStatus(), 4);
  task->SetStatusStartStop(0);
  task->SetStatusStartStop(2);
  ASSERT_EQ(Log().Count(), 3);
  EXPECT_EQ(Log().Lines()[0].strText, TaskLine("SetStatusStartStop - START"));
  EXPECT_EQ(Log().Lines()[0].nLevel, 1);
  EXPECT_EQ(Log().Lines()[1].strText, TaskLine("SetStatusStartStop - STOP"));
  EXPECT_EQ(Log().Lines()[2].strText, TaskLine("SetStatusStartStop - STOP"));
  EXPECT_EQ(task->GetStatus(), 4);
}

TEST_F(TaskTest, ScheduleMatchesBatchesInAnyCaseFromNow) {
  HoldOrder("batch-a", 0);
  HoldOrder("batch-b", 7);
  HoldOrder("BATCH-A", 0);
  SetStatus(2, 1);
  CString strBatch = "Batch-A";
  EXPECT_EQ(task->ScheduleOrders(&strBatch), 1);
  // The 5-second steps count matching orders only: the third order gets kNow + 5, not kNow + 10,
  // because "batch-b" between them is skipped and keeps its 7.
  EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow, 7, kNow + 5}));
  EXPECT_EQ(task->GetStatus(), 4);
  EXPECT_EQ(Status().m_nPrevStatus, 1);
  // A null batch and an empty order list both answer 0, unlike a batch that merely matches
  // nothing.
  EXPECT_EQ(task->ScheduleOrders(nullptr), 0);
  task->RemoveAllOrders();
  CString strAll;
  EXPECT_EQ(task->ScheduleOrders(&strAll), 0);
}

TEST_F(TaskTest, SymbolSlotsAreZeroToThreeAndEveryHandleIsGivenBack) {
  QuoteProxy& proxy = QuoteProxy::Instance();
  HSYMBOL h1 = LxGetSymbol("2330.TW");
  HSYMBOL h2 = LxGetSymbol("2330.TW");
  HSYMBOL h3 = LxGetSymbol("TXF.TF");
  EXPECT_FALSE(task->SetSymbol(4, h1));
  EXPECT_FALSE(task->SetSymbol(-1, h1));
  EXPECT_TRUE(task->SetSymbol(0, h1));
  EXPECT_TRUE(task->SubscribeSymbol(h1, true));
  EXPECT_TRUE(task->SetSymbol(3, h3));
  EXPECT_TRUE(task->SubscribeSymbol(h3, true));
  // A null handle is accepted into a valid slot but cannot be subscribed. The two tick calls
  // counted below are those for h1 and h3, so the refused one never reached the proxy.
  EXPECT_TRUE(task->SetSymbol(2, nullptr));
  EXPECT_FALSE(task->SubscribeSymbol(nullptr, true));
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 1);
  EXPECT_EQ(proxy.TickSubscriptions("TXF.TF"), 1);
  ASSERT_EQ(proxy.Of("LxSymbolAddTick").size(), 2u);
  EXPECT_EQ(proxy.Of("LxSymbolAddTick")[0].args,
            (std::vector<std::string>{"2330.TW", "1", "0", "2"}));
  EXPECT_EQ(proxy.Of("LxSymbolAddQuote")[0].args, (std::vector<std::string>{"2330.TW", "2"}));

  task->Release();
  task = nullptr;
  // Two releases, for h1 and h3: the null in slot 2 causes none. The subscriptions are taken back
  // as well, with no bad call seen by the proxy.
  EXPECT_EQ(proxy.Released(), 2);
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 0);
  EXPECT_EQ(proxy.TickSubscriptions("TXF.TF"), 0);
  EXPECT_EQ(proxy.BadCalls(), 0);
  EXPECT_EQ(proxy.Of("LxSymbolRemoveTick")[0].args,
            (std::vector<std::string>{"2330.TW", "1", "2"}));
  // h2 names the same symbol as h1 but is a separate handle that the task never received, so the
  // test must give it back before the outstanding count reaches 0.
  LxReleaseSymbol(h2);
  EXPECT_EQ(proxy.Outstanding(), 0);
}

TEST_F(TaskTest, ALaterHandleReplacesTheSlotsEarlierOne) {
  QuoteProxy& proxy = QuoteProxy::Instance();
  HSYMBOL h1 = LxGetSymbol("2330.TW");
  HSYMBOL h2 = LxGetSymbol("TXF.TF");
  task->SetSymbol(0, h1);
  // Replacing a slot's handle does not release the earlier one. Whoever overwrites a slot still
  // owns the old handle, which is why h1 stays outstanding after ReleaseSymbols and is released by
  // hand at the end.
  task->SetSymbol(0, h2);
  task->ReleaseSymbols();
  EXPECT_EQ(proxy.Of("LxReleaseSymbol").size(), 1u);
  EXPECT_EQ(proxy.KeyOf(h2), "TXF.TF");
  EXPECT_EQ(proxy.Outstanding(), 1);
  task->ReleaseSymbols();  // nothing left: no call reaches the proxy
  EXPECT_EQ(proxy.Of("LxReleaseSymbol").size(), 1u);
  LxReleaseSymbol(h1);
}

// Counts its deletions, so a test sees each order freed exactly once.
struct CountedOrder : CZedodoOrder {
  explicit CountedOrder(int* pnDeleted) : m_pnDeleted(pnDeleted) {}
  // Overrides a virtual destructor, so deleting through a CZedodoOrder pointer, as the task does,
  // still counts.
  ~CountedOrder() override { ++*m_pnDeleted; }
  // Not owned; the counter has to outlive the orders that point to it.
  int* m_pnDeleted;
};

TEST_F(TaskTest, DestructionFreesEveryOrderAndWindowArrayOnce) {
  int nDeleted = 0;
  for (int i = 0; i < 3; ++i) task->m_arrOrders.Add(new CountedOrder(&nDeleted));
  for (const char* pszID : {"2330.TW", "TXF.TF"}) {
    CUIntArray* pWindows = new CUIntArray;
    pWindows->Add(9001330);
    // The map takes over the array: the test never deletes it, the task's destruction does.
    task->m_mapTradeTimes.SetAt(pszID, pWindows);
  }
  // The destructor entry, as task creation uses it on a task it gives up on.
  delete task;
  task = nullptr;
  EXPECT_EQ(nDeleted, 3);  // the sanitizer run shows the two arrays freed
}

TEST_F(TaskTest, SentOrdersAreFreedOnceWhateverTheHostDoesToItsList) {
  int nDeleted = 0;
  for (int i = 0; i < 2; ++i) {
    CZedodoOrder* pOrder = new CountedOrder(&nDeleted);
    pOrder->m_tSendTime = kNow;
    task->m_arrOrders.Add(pOrder);
  }
  SetStatus(4, 1);
  // The host empties the very array it is handed. The task must therefore keep its own hold on the
  // sent orders; freeing whatever is left in that array after the call would delete none, and
  // nDeleted would stay 0 instead of 2.
  host.Orders().OnSend([](CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) { pOrders->RemoveAll(); });
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 1);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(nDeleted, 2);
  EXPECT_EQ(host.Orders().AllOrders().size(), 2u);
}

TEST_F(TaskTest, SetTradeDataTakesTheStringTheSettingsAndTheCreationTime) {
  settings.SetOrderText(Cp950("買進 TXF"));
  std::string strParam = std::string(kParam) + "_#F08=1,2024/01/02_09:00:05,3,100.0000,";
  // The 12345 passed as the current time is not used as the creation time here: that comes from
  // the string's own field, hence kNow below. The ninth field carries the progress, and its one
  // pair of 3 at 100 puts the task into sending.
  task->SetTradeData(strParam.c_str(), &settings, 12345);
  EXPECT_EQ(Bytes(Status().m_strParam), strParam);
  EXPECT_EQ(Bytes(Status().m_strOrderText), Cp950("買進 TXF"));
  EXPECT_EQ(Status().m_tCreated, kNow);
  ASSERT_EQ(task->m_arrParam.GetSize(), 9);
  EXPECT_EQ(task->m_arrParam[4], "2330.TW");
  EXPECT_EQ(Volumes(), (std::vector<int>{3}));
  EXPECT_EQ(task->GetStatus(), 4);
  EXPECT_TRUE(Log().Contains("CopySettingData TradeData"));

  // Null settings make the call a no-op, even with a valid string: the earlier string stays.
  task->SetTradeData(kParam, nullptr, 0);  // nothing happens
  EXPECT_EQ(Bytes(Status().m_strParam), strParam);
}

TEST_F(TaskTest, AnUnreadableCreationTimeReachesTheCallerAfterTheSetUp) {
  struct Case {
    const char* pszTime;
    HRESULT hr;
  } cases[] = {
      {"", E_FAIL},
      {"2024/01/02 09:00:00", E_FAIL},
      {"2024-01-02", E_FAIL},
      {"1969-12-31 23:00:00", E_FAIL},
      {"2024-13-02 09:00:00", E_FAIL},
      {"2024-01-32 09:00:00", E_FAIL},
      {"2024-01-02 24:00:00", E_FAIL},
      {"2024-01-02 09:60:00", E_FAIL},
      {"2024-01-02 09:00:60", E_FAIL},
      {"99999999999-01-02 09:00:00", E_FAIL},  // not an int: refused, not undefined
      {"3001-01-02 09:00:00", E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszTime);
    Task* pTask = new Task;
    // Only fields 00, 01, 02 and 08 are given, yet the split array has 9 entries: fields are
    // placed by their number and the gaps are filled.
    CString strParam = CString("_#F00=1.00_#F01=") + c.pszTime + "_#F02=0_#F08=0,x,";
    HRESULT hr = S_OK;
    try {
      pTask->SetTradeData(strParam, &settings, kNow);
    } catch (const CHResultException& e) {
      hr = e.m_hr;
    }
    EXPECT_EQ(hr, c.hr);
    EXPECT_EQ(pTask->m_pStatus->m_strParam, strParam);
    EXPECT_EQ(pTask->m_pTradeData->m_strProdID, "TXF.TF");
    EXPECT_EQ(pTask->m_arrParam.GetSize(), 9);
    EXPECT_EQ(pTask->m_pStatus->m_tCreated, 0);
    pTask->Release();
  }
  // Blanks are read as scanf reads them.
  task->SetTradeData("_#F00=1.00_#F01= 2024-1-2   9:0:0", &settings, 0);
  EXPECT_EQ(Status().m_tCreated, kNow);
}

TEST_F(TaskTest, AGuidIsJoinedToLogLinesNeverUsedAsAFormat) {
  // Used as a format, this text would make printf read arguments that do not exist, and %n would
  // write through one. The expected lines hold it character for character, with "%%" still two
  // signs.
  task->SetIdentity("rule", "%s%n%d%%");
  task->SetStatusStartStop(0);
  CString strAll;
  task->CancelOrder(&strAll);
  ASSERT_EQ(Log().Count(), 2);
  EXPECT_EQ(Log().Lines()[0].strText,
            "%s%n%d%% CkaTradeRule_Tarsel_OCOCheckPrice::SetStatusStartStop - STOP");
  EXPECT_EQ(Log().Lines()[1].strText, "%s%n%d%% CkaTradeRule_Tarsel_OCOCheckPrice::CancelOrder");
}

TEST_F(TaskTest, WithoutHostServiceOrLogNothingIsLoggedAndNothingFails) {
  host.Service().SetLog(nullptr);
  task->SetStatusStartStop(0);
  // First the service is there without a log, then the service itself is gone; both must be
  // checked before a line is written. The stop and start still change the status, which ends at 1
  // again.
  task->SetHostService(nullptr);
  task->SetStatusStartStop(1);
  EXPECT_EQ(Log().Count(), 0);
  EXPECT_EQ(task->GetStatus(), 1);
}

TEST_F(TaskTest, WithoutItsRecordsATaskAnswersZero) {
  HoldOrder("b", kNow);
  // The records live inside the task: only the pointers go.
  task->m_pStatus = nullptr;
  // 7 marks the outputs: a pass that answers 0 must leave both untouched, so callers cannot rely
  // on them being cleared.
  int bSent = 7;
  int bDone = 7;
  CString strAll;
  CStringArray items;
  items.Add("0");
  items.Add("t");
  EXPECT_EQ(task->GetStatus(), 0);
  EXPECT_EQ(task->GetTaskGUID(), "");
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 0);
  EXPECT_EQ(bSent, 7);
  EXPECT_EQ(bDone, 7);
  EXPECT_EQ(task->CancelOrder(&strAll), 0);
  EXPECT_EQ(task->ScheduleOrders(&strAll), 0);
  EXPECT_EQ(task->RestoreOrders(&items), 0);
  task->SetStatusStartStop(1);
  task->SetIdentity("r", "t");
  // The cancel, schedule and restore calls above returned before touching the list, so the one
  // held order is still there.
  EXPECT_EQ(task->m_arrOrders.GetSize(), 1);

  task->m_pTradeData = nullptr;
  CZedodoOrder order;
  EXPECT_EQ(task->TradeVolDivide("b", 100.0), 0);
  EXPECT_EQ(task->GetOrderPrice(100.0), 0.0);
  EXPECT_EQ(task->FillOrder(&order, 100.0), 0);
  EXPECT_EQ(task->CopySettingData(&settings), 0);
  EXPECT_EQ(task->GetOrderDescription("TXF.TF", 1, 0, 'B', 'R', 0, 4, 1, 0), "");
}

TEST_F(TaskTest, AHalfSentConditionResumesAndFinishes) {
  HSYMBOL h = LxGetSymbol("TXF.TF");
  task->SetSymbol(0, h);
  task->SubscribeSymbol(h, true);
  // One order of 3 was sent before the restart and two of 3 remain, so the sent volume starts at 3
  // and the status at sending.
  const std::string strParam =
      std::string(kParam) + "_#F08=1,2024/01/02_09:00:05,3,100.0000,3,100.0000,";
  task->SetTradeData(strParam.c_str(), &settings, 0);
  EXPECT_EQ(task->GetStatus(), 4);
  EXPECT_EQ(Status().m_nSentVolume, 3);

  int bSent = -1;
  int bDone = -1;
  task->CheckSendOrder(20240102, 90000, &bSent, &bDone);
  EXPECT_EQ(bSent, 1);
  task->SetStatusStartStop(0);  // stopped for an hour: nothing goes out meanwhile
  task->CheckSendOrder(20240102, 100000, &bSent, &bDone);
  // A stopped task still answers the pass and resets bSent to 0; the remaining order stays held.
  EXPECT_EQ(bSent, 0);
  AfxSetClockOverride(kNow + 3600);
  task->SetStatusStartStop(1);
  EXPECT_EQ(task->GetStatus(), 4);
  // One order is left of the two restored, moved to the moment of the restart.
  EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow + 3600}));
  task->CheckSendOrder(20240102, 100000, &bSent, &bDone);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(task->GetStatus(), 8);
  // Counts continue from the restored ones: 1 + 2 orders and 3 + 6 in volume. The host saw only
  // two orders, because the first went out before this task existed.
  EXPECT_EQ(Status().m_nSentCount, 3);
  EXPECT_EQ(Status().m_nSentVolume, 9);
  const std::vector<CZedodoOrder> sent = host.Orders().AllOrders();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_DOUBLE_EQ(sent[1].m_fOrderPrice, 100.0);
  EXPECT_EQ(sent[1].m_strProdID, "TXF.TF");

  task->Release();
  task = nullptr;
  EXPECT_EQ(hostkit::QuoteProxy::Instance().Outstanding(), 0);
}

TEST_F(TaskTest, AFiredConditionIsConfirmedSentInPartAndCancelled) {
  task->SetTradeData(kParam, &settings, 0);
  EXPECT_EQ(task->GetStatus(), 1);
  // What the trigger does when it fires and the user is to confirm.
  ASSERT_EQ(task->TradeVolDivide("Batch-X", 100.0), 1);
  SetStatus(2, 1);
  int bSent = -1;
  int bDone = -1;
  task->CheckSendOrder(20240102, 90000, &bSent, &bDone);
  EXPECT_EQ(bSent, 0);  // awaiting confirmation: nothing goes out
  CString strBatch = "batch-x";
  EXPECT_EQ(task->ScheduleOrders(&strBatch), 1);
  EXPECT_EQ(task->GetStatus(), 4);
  task->CheckSendOrder(20240102, 90000, &bSent, &bDone);
  EXPECT_EQ(bSent, 1);
  // The first order of 3 has gone out, leaving 3 + 3 + 1 = 7 of the 10.
  EXPECT_EQ(Volumes(), (std::vector<int>{3, 3, 1}));
  strBatch = "BATCH-X";
  // Cancelling drops what is still held, matching the batch in any case, and finishes the task.
  // What was already sent stays counted, so the sent volume remains 3.
  EXPECT_EQ(task->CancelOrder(&strBatch), 1);
  EXPECT_EQ(task->GetStatus(), 8);
  EXPECT_EQ(Status().m_nSentVolume, 3);
  // The description is built from the arguments, so it shows the 10 passed in rather than the 3
  // sent. It comes out in code page 950, so the expected text is converted before the bytes are
  // compared.
  EXPECT_EQ(Bytes(task->GetOrderDescription(Data().m_strProdID, Data().m_eType, Data().m_eTT,
                                            Data().m_eBS, Data().m_eCond, Data().m_eOT,
                                            Data().m_ePT, 10, Data().m_eOffset)),
            Cp950("類別：買\r\n價格：限價 0\r\n委託：10 口"));
}

}  // namespace
}  // namespace tasktest
