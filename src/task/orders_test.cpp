/*
 * Follows a fired condition's orders through the task: TradeVolDivide splits the volume and
 * GetOrderPrice prices each order, CheckSendOrder hands the due ones to the host, CancelOrder
 * drops them, and RestoreOrders rebuilds them from stored text. These methods share the held list,
 * the status and the sent counters, which the tests set up and read directly. States appear as
 * numbers: 1 watching, 4 sending, 8 finished, 16 error. TradeVolDivide does not move the task to
 * sending itself, so a test sets state 4 before a send pass.
 */
#include <limits.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "src/task/check_price.h"
#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

// Volume and volume per send are given in base units, the results in lots. Each is cut to whole
// lots before the split: 2999 and 1500 with a lot of 1000 become 2 and 1, hence two orders of one
// lot.
TEST_F(TaskTest, DivideSplitsTheVolumeIntoLotsPerSend) {
  struct Case {
    int nLot;
    int nVol;
    int nDivide;
    int nResult;
    std::vector<int> volumes;
  } cases[] = {
      {1, 10, 3, 1, {3, 3, 3, 1}},
      {1, 10, 5, 1, {5, 5}},
      {1, 10, 0, 1, {10}},
      {1, 10, 20, 1, {10}},
      {1, 10, -3, 1, {10}},  // a negative volume per send counts as 0
      {1000, 5000, 2000, 1, {2, 2, 1}},
      {1000, 2999, 1500, 1, {1, 1}},
      // No order of no lots, whatever the split: the task is in error instead.
      {1000, 500, 2000, 0, {}},
      {1000, 500, 200, 0, {}},
      {1, 0, 0, 0, {}},
      {1, -10, 3, 0, {}},
      {0, 10, 3, 0, {}},  // a lot of 0 makes no order
      {-5, 10, 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nLot << " " << c.nVol << " " << c.nDivide);
    // Orders are appended and a refused case leaves the error state, so both are reset or one case
    // would spoil the next.
    task->RemoveAllOrders();
    SetStatus(1, 1);
    Log().Clear();
    host.Units().SetUnit(1, c.nLot, "");
    Data().m_nVol = c.nVol;
    Data().m_nVolDivide = c.nDivide;
    EXPECT_EQ(task->TradeVolDivide("b", 100.0), c.nResult);
    EXPECT_EQ(Volumes(), c.volumes);
    EXPECT_EQ(task->GetStatus(), c.nResult == 1 ? 1 : 16);
    EXPECT_EQ(Log().CountContaining("no order made"), c.nResult == 1 ? 0 : 1);
  }
  EXPECT_TRUE(Log().Contains(TaskLine("TradeVolDivide lot size -5, no order made")));
  host.Units().SetUnit(1, 1000, "");
  Data().m_nVol = 500;
  Log().Clear();
  task->TradeVolDivide("b", 100.0);
  EXPECT_TRUE(
      Log().Contains(TaskLine("TradeVolDivide volume 500 below a lot of 1000, no order made")));
}

// The fixture's settings are 10 lots in orders of 3 at intervals of 5 seconds, so the last order
// takes the rest of 1 and falls due 15 seconds after the first.
TEST_F(TaskTest, DividedOrdersFallDueAtTheIntervalAndCarryTheBatch) {
  Data().m_strAccUI = "acc";
  EXPECT_EQ(task->TradeVolDivide("batch-1", 100.0), 1);
  EXPECT_EQ(Volumes(), (std::vector<int>{3, 3, 3, 1}));
  EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow, kNow + 5, kNow + 10, kNow + 15}));
  for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
    const CZedodoOrder& order = *task->m_arrOrders[i];
    EXPECT_EQ(order.m_strBatch, "batch-1");
    EXPECT_EQ(order.m_strProdID, "TXF.TF");
    EXPECT_EQ(order.m_strAccUI, "acc");
    EXPECT_EQ(order.m_eBS, 'B');
  }
  // A second firing appends after the first.
  Data().m_nVolDivide = 0;
  // The second batch starts again at the present time, so the list is not sorted by send time: the
  // fifth order is due before the second.
  EXPECT_EQ(task->TradeVolDivide("batch-2", 100.0), 1);
  EXPECT_EQ(Volumes(), (std::vector<int>{3, 3, 3, 1, 10}));
  EXPECT_EQ(task->m_arrOrders[4]->m_tSendTime, kNow);
}

TEST_F(TaskTest, DivideInErrorStateFailsAndLeavesWhatItMade) {
  SetStatus(16, 1);
  EXPECT_EQ(task->TradeVolDivide("b", 100.0), 0);
  // All four orders are added before they are filled. The first gets its volume of 3 and is then
  // refused by FillOrder, which ends the loop with the rest untouched.
  EXPECT_EQ(Volumes(), (std::vector<int>{3, 0, 0, 0}));
  CString strAll;
  task->CancelOrder(&strAll);
  // An empty batch name drops all batches, yet the error state is kept rather than turned into
  // finished.
  EXPECT_EQ(task->GetStatus(), 16);
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());
}

// A tick is 0.5 here, so two of them move 100.0 to 101.0 or 99.0. A positive spread raises a buy
// and lowers a sell. With side 'N' the sign has no effect: -2 goes up as well.
TEST_F(TaskTest, OrderPriceMovesByTicksInTheSidesDirection) {
  struct Case {
    int eWPT;
    int eBS;
    int nSpread;
    double fExpected;
  } cases[] = {
      {0, 'B', 2, 77.0},  // the fixed price whatever the base
      {1, 'B', 2, 101.0}, {1, 'S', 2, 99.0},   {1, 'B', -2, 99.0}, {1, 'S', -2, 101.0},
      {1, 'N', 2, 101.0}, {1, 'N', -2, 101.0}, {1, 'B', 0, 100.0},
  };
  Data().m_fPrice = 77.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eWPT << " " << char(c.eBS) << " " << c.nSpread);
    Data().m_eWPT = c.eWPT;
    Data().m_eBS = c.eBS;
    Data().m_nSpread = c.nSpread;
    EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), c.fExpected);
  }
  // The fixed price is answered before the state is looked at, so the error state does not change
  // it; a price moved by ticks becomes 0.0 there.
  Data().m_eWPT = 0;
  SetStatus(16, 1);
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 77.0);
  Data().m_eWPT = 1;
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 0.0);
  SetStatus(1, 1);
  task->SetHostService(nullptr);
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 0.0);
}

// The walk stops when a step answers the price it started from. From 100.0 the first call gives
// 100.5 and the second 100.5 again, so three of the five steps are never asked for.
TEST_F(TaskTest, OrderPriceStopsAtAPriceLimit) {
  host.Service().SetPriceLimits("TXF.TF", 99.0, 100.5);
  Data().m_eWPT = 1;
  Data().m_nSpread = 5;
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 100.5);
  EXPECT_EQ(host.Service().Count("GetNextTickPrice"), 2);  // the second answered the same price
  // The most negative spread has a magnitude only in 64 bits; the limit ends the walk.
  Data().m_nSpread = INT_MIN;
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 99.0);
}

// A host whose tick service has lost its way.
class NotANumberTicks : public hostkit::KitHostService {
 public:
  double GetNextTickPrice(CString, CString, int, double fPrice) override {
    return ++m_nCalls == 1 ? fPrice + 0.5 : std::numeric_limits<double>::quiet_NaN();
  }
  int m_nCalls = 0;
};

TEST_F(TaskTest, OrderPriceKeepsTheLastFinitePrice) {
  NotANumberTicks service;
  task->SetHostService(&service);
  Data().m_eWPT = 1;
  Data().m_nSpread = 3;
  // The second answer is thrown away and the walk ends, which leaves 100.5 from the first of the
  // three steps.
  EXPECT_DOUBLE_EQ(task->GetOrderPrice(100.0), 100.5);
  EXPECT_EQ(service.m_nCalls, 2);
}

TEST_F(TaskTest, SendPassWithoutIntervalSendsTheWholeBatchInOneCall) {
  Data().m_nInterval = 0;
  task->TradeVolDivide("b", 100.0);
  SetStatus(4, 1);
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 1);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(task->GetStatus(), 8);
  EXPECT_EQ(Status().m_nPrevStatus, 4);
  EXPECT_EQ(Status().m_nSentCount, 4);
  EXPECT_EQ(Status().m_nSentVolume, 10);
  ASSERT_EQ(host.Orders().Sent().size(), 1u);
  const hostkit::KitSentBatch& sent = host.Orders().Sent()[0];
  ASSERT_EQ(sent.orders.size(), 4u);
  EXPECT_EQ(sent.orders[3].m_nOrderVol, 1);
  EXPECT_EQ(sent.orders[0].m_strProdID, "TXF.TF");
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());
  EXPECT_EQ(Log().Lines()[0].strText, TaskLine("CheckSendOrder Start check sned order"));
  EXPECT_EQ(Log().Lines()[1].strText, TaskLine("CheckSendOrder Send order count 4"));
}

// One order falls due at a time. The pass at 09:00:12 takes the order of :10 and leaves that of
// :15, and while it is held the state stays at 4.
TEST_F(TaskTest, SendPassesTakeTheDueOrdersOnly) {
  task->TradeVolDivide("b", 100.0);  // 3, 3, 3, 1 at 09:00:00, :05, :10, :15
  SetStatus(4, 1);
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 85959, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 0);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(Volumes().size(), 4u);
  EXPECT_EQ(Status().m_nSentCount, 0);
  EXPECT_TRUE(host.Orders().Sent().empty());

  for (int nTime : {90000, 90005, 90012}) task->CheckSendOrder(20240102, nTime, &bSent, &bDone);
  EXPECT_EQ(bSent, 1);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(Status().m_nSentCount, 3);
  EXPECT_EQ(Status().m_nSentVolume, 9);
  EXPECT_EQ(host.Orders().Sent().size(), 3u);
  EXPECT_EQ(task->GetStatus(), 4);
  EXPECT_EQ(Volumes(), (std::vector<int>{1}));

  task->CheckSendOrder(20240102, 90015, &bSent, &bDone);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(task->GetStatus(), 8);
  EXPECT_EQ(Status().m_nSentVolume, 10);
}

// Time alone would mislead: at 00:00:05 on the next day the clock reads less than 23:59:50, but
// the later date makes the order due. The exact second counts as due.
TEST_F(TaskTest, DueTestComparesDateAndTimeTogether) {
  const __time64_t tLateEvening = kNow + 14 * 3600 + 59 * 60 + 50;  // 2024-01-02 23:59:50
  struct Case {
    int nDate;
    int nTime;
    bool bDue;
  } cases[] = {
      {20240102, 235949, false}, {20240102, 235950, true},  {20240103, 5, true},
      {20240103, 235949, true},  {20240101, 235959, false}, {20250101, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nDate << " " << c.nTime);
    task->RemoveAllOrders();
    HoldOrder("b", tLateEvening);
    SetStatus(4, 1);
    int bSent = -1;
    int bDone = -1;
    task->CheckSendOrder(c.nDate, c.nTime, &bSent, &bDone);
    EXPECT_EQ(bSent, c.bDue ? 1 : 0);
    EXPECT_EQ(task->m_arrOrders.IsEmpty() != FALSE, c.bDue);
  }
  // A send time the clock library cannot convert is due at once.
  task->RemoveAllOrders();
  // _localtime64_s fails for a negative time, and the order goes out rather than staying held for
  // good.
  HoldOrder("b", -1);
  SetStatus(4, 1);
  int bSent = -1;
  int bDone = -1;
  task->CheckSendOrder(19700101, 0, &bSent, &bDone);
  EXPECT_EQ(bSent, 1);
}

// None of these states contains the sending bit, 4. The held order is due, so only the state keeps
// it back.
TEST_F(TaskTest, SendPassOnATaskThatIsNotSendingSendsNothingAndIsDoneWhenItHoldsNothing) {
  for (bool bHolding : {true, false}) {
    for (int nStatus : {0, 1, 2, 8, 16}) {
      SCOPED_TRACE(testing::Message() << nStatus << (bHolding ? " holding" : " empty"));
      task->RemoveAllOrders();
      if (bHolding) HoldOrder("b", kNow);
      SetStatus(nStatus, 1);
      int bSent = -1;
      int bDone = -1;
      EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
      EXPECT_EQ(bSent, 0);
      EXPECT_EQ(bDone, bHolding ? 0 : 1);
      // A pass in such a state changes nothing: an empty watching task is reported done but does
      // not become finished.
      EXPECT_EQ(task->GetStatus(), nStatus);
      EXPECT_EQ(task->m_arrOrders.GetSize(), bHolding ? 1 : 0);
    }
  }
  EXPECT_TRUE(host.Orders().Sent().empty());
  EXPECT_EQ(Status().m_nSentCount, 0);
}

// CancelOrder has already set the finished state, so the pass takes the branch for a task that is
// not sending and reports done from the empty list.
TEST_F(TaskTest, ABatchCancelledWhileSendingIsDoneAtTheNextPass) {
  task->TradeVolDivide("b", 100.0);
  SetStatus(4, 1);
  CString strBatch = "b";
  EXPECT_EQ(task->CancelOrder(&strBatch), 1);
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(task->GetStatus(), 8);
}

// The count goes from INT_MAX - 1 to INT_MAX and stays. The volume reaches INT_MAX - 3 with the
// first 7, and the second would pass the bound.
TEST_F(TaskTest, SentCountersStopAtTheirBound) {
  HoldOrder("b", kNow, 7);
  HoldOrder("b", kNow, 7);
  SetStatus(4, 1);
  Status().m_nSentCount = INT_MAX - 1;
  Status().m_nSentVolume = INT_MAX - 10;
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 1);
  EXPECT_EQ(Status().m_nSentCount, INT_MAX);
  EXPECT_EQ(Status().m_nSentVolume, INT_MAX);
}

TEST_F(TaskTest, WithoutAnOrderHostDueOrdersAreKeptAndNotCounted) {
  task->SetOrderHost(nullptr);
  HoldOrder("b", kNow, 2);
  SetStatus(4, 1);
  int bSent = -1;
  int bDone = -1;
  EXPECT_EQ(task->CheckSendOrder(20240102, 90000, &bSent, &bDone), 1);
  EXPECT_EQ(bSent, 0);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(Volumes(), (std::vector<int>{2}));
  EXPECT_EQ(Status().m_nSentCount, 0);
  EXPECT_EQ(Status().m_nSentVolume, 0);
  EXPECT_EQ(task->GetStatus(), 4);
  EXPECT_TRUE(Log().Contains(TaskLine("CheckSendOrder no order host, 1 due orders kept")));

  task->SetOrderHost(&host.Orders());  // once the host is back, the order goes
  task->CheckSendOrder(20240102, 90001, &bSent, &bDone);
  EXPECT_EQ(bSent, 1);
  EXPECT_EQ(Status().m_nSentVolume, 2);
}

TEST_F(TaskTest, AHostThatReentersDuringSendOrdersCannotSendOrFreeThemTwice) {
  Data().m_nInterval = 0;
  task->TradeVolDivide("b", 100.0);
  HoldOrder("later", kNow + 3600);
  SetStatus(4, 1);
  INT_PTR nHeldDuringSend = -1;
  // Called from inside SendOrders. The four due orders have left the list by then, so the nested
  // pass finds nothing due, and the cancel deletes just the later order. The inner bSent and bDone
  // are separate variables and leave the outer results alone.
  host.Orders().OnSend([&](CArray<CZedodoOrder*, CZedodoOrder*>*) {
    nHeldDuringSend = task->m_arrOrders.GetSize();
    int bSent = -1;
    int bDone = -1;
    task->CheckSendOrder(20240102, 90000, &bSent, &bDone);
    CString strAll;
    task->CancelOrder(&strAll);
  });
  int bSent = -1;
  int bDone = -1;
  task->CheckSendOrder(20240102, 90000, &bSent, &bDone);
  EXPECT_EQ(nHeldDuringSend, 1);  // only the order not yet due
  ASSERT_EQ(host.Orders().Sent().size(), 1u);
  EXPECT_EQ(host.Orders().Sent()[0].orders.size(), 4u);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(task->GetStatus(), 8);
}

TEST_F(TaskTest, CancelDropsABatchInAnyLetterCase) {
  HoldOrder("batch-a", kNow);
  HoldOrder("batch-b", kNow);
  HoldOrder("batch-a", kNow);
  SetStatus(2, 1);
  CString strBatch = "BATCH-A";
  EXPECT_EQ(task->CancelOrder(&strBatch), 1);
  ASSERT_EQ(task->m_arrOrders.GetSize(), 1);
  EXPECT_EQ(task->m_arrOrders[0]->m_strBatch, "batch-b");
  EXPECT_EQ(task->GetStatus(), 2);
  EXPECT_EQ(task->CancelOrder(nullptr), 0);
  EXPECT_EQ(task->m_arrOrders.GetSize(), 1);
  CString strAll;
  EXPECT_EQ(task->CancelOrder(&strAll), 1);
  EXPECT_EQ(task->GetStatus(), 8);
  EXPECT_EQ(Status().m_nPrevStatus, 2);
  EXPECT_EQ(task->CancelOrder(&strAll), 0);
  EXPECT_EQ(task->GetStatus(), 8);
  // The line is logged before the arguments are checked, so the two refused calls count as well.
  EXPECT_EQ(Log().CountContaining(TaskLine("CancelOrder")), 4);
  EXPECT_TRUE(host.Orders().Sent().empty());
}

TEST_F(TaskTest, RemovingAnOrderKeepsTheOthersInOrder) {
  HoldOrder("a", kNow, 1);
  HoldOrder("b", kNow, 2);
  HoldOrder("c", kNow, 3);
  CString strBatch = "b";
  task->CancelOrder(&strBatch);
  EXPECT_EQ(Volumes(), (std::vector<int>{1, 3}));
}

CStringArray* Items(CStringArray* pItems, std::initializer_list<const char*> texts) {
  pItems->RemoveAll();
  for (const char* psz : texts) pItems->Add(psz);
  return pItems;
}

// The items are the send count, a time that is not read, then pairs of lots and price. Held orders
// are timed anew from now, 5 seconds apart.
TEST_F(TaskTest, RestoreRebuildsTheHeldOrdersFromNow) {
  Data().m_nVol = 4;
  Data().m_nVolDivide = 1;
  CStringArray items;
  Items(&items, {"2", "2024/01/02_09:00:05", "1", "101.5000", "1", "101.5000"});
  EXPECT_EQ(task->RestoreOrders(&items), 1);
  EXPECT_EQ(Volumes(), (std::vector<int>{1, 1}));
  EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow, kNow + 5}));
  EXPECT_DOUBLE_EQ(task->m_arrOrders[1]->m_fOrderPrice, 101.5);
  // The batch name is not stored, so afterwards only an empty name can cancel these orders.
  EXPECT_EQ(task->m_arrOrders[1]->m_strBatch, "");
  EXPECT_EQ(task->m_arrOrders[1]->m_strProdID, "TXF.TF");
  EXPECT_EQ(Status().m_nSentCount, 2);
  EXPECT_EQ(Status().m_nSentVolume, 2);
  EXPECT_EQ(Status().m_strVolumeText, "1");
  EXPECT_EQ(task->GetStatus(), 4);
}

// With nothing to hold, a send already made means finished. A firing without a send means finished
// too, or error where the settings make no order; otherwise the task watches again. Four sends of
// 3 lots would be 12, so the volume sent is held to the 10 there are.
TEST_F(TaskTest, RestoreOutcomesWithoutHeldOrders) {
  struct Case {
    const char* pszName;
    int nLot;
    int nVol;
    int nDivide;
    std::initializer_list<const char*> tail;  // the items after the send count and the time
    const char* pszSends;
    int nExpectStatus;
    int nExpectSentVolume;
  } cases[] = {
      {"stored before firing", 1, 10, 3, {}, "0", 1, 0},
      // Whatever its order: the firing decides what comes of it.
      {"stored before firing, volume below one lot", 1000, 500, 2000, {}, "0", 1, 0},
      {"stored before firing, lot of 0", 0, 10, 3, {}, "0", 1, 0},
      {"every send made", 1, 10, 3, {}, "4", 8, 10},
      {"all at once, sent", 1, 10, 0, {}, "1", 8, 10},       // never watching again
      {"negative divide, sent", 1, 10, -4, {}, "1", 8, 10},  // counts as 0
      {"lot of 0, sent", 0, 10, 3, {}, "1", 8, 0},
      // Ended without a send: in error when the settings make no order, as the firing was.
      {"ended, refused", 1, 10, 3, {"ended"}, "0", 8, 0},
      {"ended, volume below one lot", 1000, 500, 2000, {"ended"}, "0", 16, 0},
      {"ended, lot of 0", 0, 10, 3, {"ended"}, "0", 16, 0},
      // Fired, and no pair came back: an older writer's order of no lots, or a damaged price.
      {"order of no lots", 1000, 10, 3, {"0", "580.0000"}, "0", 16, 0},
      {"no pair back", 1, 10, 3, {"3", "nan"}, "0", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    host.Units().SetUnit(1, c.nLot, "");
    Data().m_nVol = c.nVol;
    Data().m_nVolDivide = c.nDivide;
    SetStatus(1, 1);
    // Without a usable lot size RestoreOrders leaves this field alone, so a value from the case
    // before would show.
    Status().m_nSentVolume = 0;
    CStringArray items;
    Items(&items, {c.pszSends, "2024/01/02_09:00:05"});
    for (const char* psz : c.tail) items.Add(psz);
    EXPECT_EQ(task->RestoreOrders(&items), 1);
    EXPECT_TRUE(task->m_arrOrders.IsEmpty());
    EXPECT_EQ(task->GetStatus(), c.nExpectStatus);
    EXPECT_EQ(Status().m_nPrevStatus, 1);
    EXPECT_EQ(Status().m_nSentVolume, c.nExpectSentVolume);
  }
}

// Without a lot size the volume bounds cannot be reckoned, so a stored pair needs just a lot count
// of at least 1 and a finite price.
TEST_F(TaskTest, RestoreWithALotOfZeroKeepsTheStoredLots) {
  host.Units().SetUnit(1, 0, "");
  CStringArray items;
  EXPECT_EQ(task->RestoreOrders(Items(&items, {"1", "t", "2", "100.5", "3"})), 1);
  EXPECT_EQ(Volumes(), (std::vector<int>{2}));  // the unpaired last item is ignored
  EXPECT_EQ(task->GetStatus(), 4);
}

// Both refusals come before the held orders are cleared, so nothing is lost.
TEST_F(TaskTest, RestoreRefusesTooFewItems) {
  HoldOrder("kept", kNow);
  SetStatus(2, 1);
  CStringArray items;
  EXPECT_EQ(task->RestoreOrders(Items(&items, {"3"})), 0);
  EXPECT_EQ(task->RestoreOrders(nullptr), 0);
  EXPECT_EQ(task->m_arrOrders.GetSize(), 1);
  EXPECT_EQ(task->GetStatus(), 2);
  EXPECT_EQ(Status().m_nSentCount, 0);
}

// A send already made leaves room for fewer orders: with one sent of at most four, a fourth pair
// is dropped. 99999999999 is read as INT_MAX and so exceeds the 10 lots.
TEST_F(TaskTest, RestoreDropsPairsAndCountsTheWriterCannotHaveWritten) {
  // 10 lots in orders of 3: four sends at most (3, 3, 3, 1).
  struct Case {
    const char* pszName;
    int eType;
    std::vector<const char*> items;
    std::vector<int> volumes;  // of the orders kept
    int nSentCount;
    // A corrected send count logs a line of its own and is counted here too.
    int nDropped;  // log lines
  } const kCases[] = {
      {"as written",
       1,
       {"1", "t", "3", "101.5000", "3", "101.5000", "1", "101.5000"},
       {3, 3, 1},
       1,
       0},
      {"more orders than the firing makes",
       1,
       {"1", "t", "3", "101.5000", "3", "101.5000", "3", "101.5000", "1", "101.5000"},
       {3, 3, 3},
       1,
       1},
      {"lots below one", 1, {"0", "t", "-5", "100.0", "0", "100.0", "2", "100.0"}, {2}, 0, 2},
      {"lots beyond the volume", 1, {"0", "t", "11", "100.0", "99999999999", "1"}, {}, 0, 2},
      {"prices not finite", 1, {"0", "t", "1", "nan", "1", "1e999", "1", "-inf"}, {}, 0, 3},
      // The settings' own prices, of either sign, one leg or two.
      {"prices of either sign",
       1,
       {"0", "t", "3", "-1e300", "3", "-5.0000", "3", "0.0"},
       {3, 3, 3},
       0,
       0},
      {"two legs, negative difference", 6, {"0", "t", "3", "-1.5000", "3", "nan"}, {3}, 0, 1},
      {"texts that are no numbers", 1, {"x", "t", "lots", "price"}, {}, 0, 1},
      {"send count beyond the volume", 1, {"9", "t"}, {}, 4, 1},
      {"negative send count", 1, {"-3", "t", "3", "100.0"}, {3}, 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Data().m_eType = c.eType;
    Data().m_nVol = 10;
    Data().m_nVolDivide = 3;
    Log().Clear();
    CStringArray items;
    for (const char* psz : c.items) items.Add(psz);
    EXPECT_EQ(task->RestoreOrders(&items), 1);
    EXPECT_EQ(Volumes(), c.volumes);
    EXPECT_EQ(Status().m_nSentCount, c.nSentCount);
    EXPECT_EQ(Log().CountContaining("RestoreOrders"), c.nDropped);
    for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
      EXPECT_TRUE(std::isfinite(task->m_arrOrders[i]->m_fOrderPrice));
    }
  }

  // A volume below zero allows no send; a stored count of none is no damage to mend.
  Data().m_nVol = -5;
  Log().Clear();
  CStringArray items;
  items.Add("0");
  items.Add("t");
  EXPECT_EQ(task->RestoreOrders(&items), 1);
  EXPECT_EQ(Status().m_nSentCount, 0);
  EXPECT_EQ(Log().CountContaining("RestoreOrders"), 0);
}

// In the error state FillOrder refuses the first pair, so RestoreOrders deletes that order and
// gives up, but SetOrderParam still answers 1.
TEST_F(TaskTest, AFailedRestoreIsDroppedByTheSetUp) {
  SetStatus(16, 1);
  CStringArray fields;
  EXPECT_EQ(task->SetOrderParam(std::string(kParam).append("_#F08=1,t,2,100.0,2,100.0,").c_str(),
                                &fields),
            1);
  EXPECT_EQ(fields.GetSize(), 9);
  // The restore text is kept whole as the last field, with its trailing comma.
  EXPECT_EQ(fields[8], "1,t,2,100.0,2,100.0,");
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());
  EXPECT_EQ(task->GetStatus(), 16);
}

}  // namespace
}  // namespace tasktest
