/*
 * Feeds built quote notifications to a task's CheckTask and checks its answer, the outputs it
 * wrote, the log lines, the task's status and the orders made. A test changes settings and host
 * data first, then Start hands the task its fields and empties the log, Record builds a
 * notification, and Check runs it and gathers the outputs in an Answer. The task, its settings,
 * the host and its log belong to the fixture and last for the whole test, so a table row that
 * fired must be followed by Rewatch before the next can be evaluated.
 */
#include <ctype.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"
#include "src/task/check_price.h"
#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

// What CheckTask answered and wrote; -1 and "untouched" stand for outputs it left alone.
struct Answer {
  // CheckTask answers 0 or 1, sets the fired flag only to 1 and the send mode only to 1 or 2, so
  // -1 cannot be mistaken for a value it wrote.
  int nResult = -1;
  int bFired = -1;
  int nSendMode = -1;
  std::string strBatch = "untouched";
};

// Leaves the GUID unwritten, which NewGuidText allows for: it tests the result before it reads the
// GUID.
HRESULT WINAPI FailingGuid(GUID* pGuid) {
  (void)pGuid;
  return E_FAIL;
}

class TriggerTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    AddQuoteExchanges();
  }

  void TearDown() override {
    // The pointer is static and outlives the task. A test that stopped at a failed ASSERT with
    // FailingGuid in place would otherwise pass it on to the tests after it.
    Task::s_pfnCreateGuid = CoCreateGuid;
    TaskTest::TearDown();
  }

  // Gives the task its parameter fields as task creation would.
  void Start(const std::string& strMode, const std::string& strSend, const std::string& strTrigger,
             const std::string& strPrice1 = "101.5", const std::string& strPrice2 = "98") {
    // The numbers are the indices CheckTask reads: 2 the trigger mode, 3 the send mode, 4 the
    // trigger, 5 and 6 the two prices. F00 to F07 make eight fields, exactly the count below which
    // CheckTask refuses the task.
    const std::string strParam = "_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=" + strMode +
                                 "_#F03=" + strSend + "_#F04=" + strTrigger + "_#F05=" + strPrice1 +
                                 "_#F06=" + strPrice2 + "_#F07=" + kGuid;
    task->SetTradeData(strParam.c_str(), &settings, kNow);
    // Line counts in the tests then cover only what notifications write.
    Log().Clear();
  }

  // The defaults get past the hours check: 93000 is 09:30:00, settlement code '1' is not refused,
  // and flags other than 0 let cached windows stand. The price goes in twice, as the
  // notification's own price, which can become the base of the orders, and as tick 48, which gives
  // the current price the condition is tested with.
  static hostkit::QuoteRecordBuilder Record(int nExchange, const std::string& strCode, int nPrice,
                                            int nTime = 93000, int nSettlement = '1',
                                            WORD wFlags = 1) {
    hostkit::QuoteRecordBuilder b(nExchange, strCode, 1, 1);
    b.SetFlags(wFlags).SetTime(nTime).SetPrice(nPrice);
    b.Quote(5, nSettlement);
    b.Tick(48, nPrice);
    return b;
  }

  Answer Check(const hostkit::QuoteRecordBuilder& builder) {
    std::vector<BYTE> bytes = builder.Build();
    Answer a;
    // Starts as the same text as Answer's default, so a batch CheckTask did not assign reads back
    // as "untouched" and not as empty.
    CString strBatch = "untouched";
    a.nResult = task->CheckTask(hostkit::AsQuoteRecord(bytes), &a.bFired, &a.nSendMode, &strBatch);
    a.strBatch = Bytes(strBatch);
    return a;
  }

  // Back to watching without orders, for the next case of a table.
  void Rewatch() {
    // CheckTask answers 0 in any status but 1, so without this a row that fired would silence the
    // rows after it.
    task->RemoveAllOrders();
    SetStatus(1, 1);
  }

  // A notification of the ordered futures symbol at a price (raw, 2 decimals).
  Answer CheckTXF(int nPrice, int nTime = 93000) {
    return Check(Record(kTF, "TXF", nPrice, nTime));
  }

  // Changes the first two windows of a symbol that must already be registered; its other windows
  // keep their values. Arrays the task has cached are not touched, so the task sees the change
  // only when it asks for windows again: on an id it has not cached, or on a record with flags 0.
  void SetWindows(const char* pszID, int nWindow0, int nWindow1 = -1) {
    hostkit::KitSymbol symbol = *hostkit::Registry::Instance().FindSymbol(pszID);
    symbol.arrWindows[0] = nWindow0;
    symbol.arrWindows[1] = nWindow1;
    hostkit::Registry::Instance().AddSymbol(symbol);
  }

  // Accepts the form NewGuidText hands out: 36 characters, dashes at 8, 13, 18 and 23, and
  // lower-case hex digits elsewhere. Upper-case digits fail, since NewGuidText lowers the text.
  static bool IsBatchText(const std::string& str) {
    if (str.size() != 36) return false;
    for (size_t i = 0; i < str.size(); ++i) {
      const bool bDash = i == 8 || i == 13 || i == 18 || i == 23;
      // bDash picks which test applies; either one is true for a wrong character.
      if (bDash ? str[i] != '-' : !(isdigit(str[i]) || (str[i] >= 'a' && str[i] <= 'f'))) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(TriggerTest, OnlyAWatchingTaskWithItsFieldsIsEvaluated) {
  Start("0", "1", "");
  // Every status here differs from 1, the watching one. The price of 101.50 would fire a watching
  // task, so the silence comes from the status alone.
  for (int nStatus : {0, 2, 4, 8, 16}) {
    SCOPED_TRACE(nStatus);
    SetStatus(nStatus, 1);
    const Answer a = CheckTXF(10150);
    EXPECT_EQ(a.nResult, 0);
    EXPECT_EQ(a.bFired, -1);
    EXPECT_EQ(a.strBatch, "untouched");
    EXPECT_EQ(Log().Count(), 0);
  }
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());

  // Fields never set: fewer than eight.
  SetStatus(1, 1);
  // Drops only the last field, which CheckTask does not read, so it is the count that refuses.
  task->m_arrParam.SetSize(7);
  EXPECT_EQ(CheckTXF(10150).nResult, 0);
  EXPECT_EQ(Log().Count(), 0);
}

TEST_F(TriggerTest, WithoutAHostServiceNothingIsCompared) {
  Start("0", "1", "");
  task->SetHostService(nullptr);
  const Answer a = CheckTXF(10150);
  EXPECT_EQ(a.nResult, 0);
  EXPECT_EQ(a.bFired, -1);
  EXPECT_EQ(task->GetStatus(), 1);
  // The service is still null, so this returns before the quote or an output pointer is used.
  EXPECT_EQ(task->CheckTask(nullptr, nullptr, nullptr, nullptr), 0);
}

// The prices 200 and 50 lie on either side of the current 100.00 and neither is hit. A
// notification of the trigger therefore answers 1 with two check lines and leaves the task
// watching for the next row, while any other symbol answers 0 without a line.
TEST_F(TriggerTest, TriggerSymbolByModeAndProductType) {
  struct Case {
    const char* pszMode;
    int eType;
    const char* pszTrigger;  // F04
    int nExchange;           // of the notification
    const char* pszCode;
    int nResult;
  } cases[] = {
      {"1", 1, "2330.TW", kTW, "2330", 1},
      {"1", 1, "2330.tw", kTW, "2330", 1},  // letter case is not compared
      {"1", 1, "2330@TW", kTW, "2330", 1},  // first@second: the host's key of the two parts
      {"1", 1, "2330.TW", kTF, "TXF", 0},   // the ordered symbol does not trigger
      {"0", 1, "2330.TW", kTF, "TXF", 1},   // the ordered symbol, whatever F04 says
      {"0", 1, "2330.TW", kTW, "2330", 0},
      // A two-legged product watched as one symbol: F04 first@second, not m_strProdID.
      {"0", 6, "TXF@TF", kTF, "TXF", 1},
      {"0", 6, "TXF.TF", kTF, "TXF", 1},
      {"0", 6, "2330@TW", kTF, "TXF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.pszMode << " " << c.eType << " " << c.pszTrigger << " " << c.pszCode);
    settings.m_eType = c.eType;
    Start(c.pszMode, "1", c.pszTrigger, "200", "50");  // prices that do not fire
    EXPECT_EQ(Check(Record(c.nExchange, c.pszCode, 10000)).nResult, c.nResult);
    EXPECT_EQ(Log().Count(), c.nResult == 1 ? 2 : 0);
  }

  // The host refusing to make the key: nothing matches.
  host.Service().SetRefuseKeys(true);
  // The table's last row left type 6. In mode "1" the trigger comes from F04 whatever the type, so
  // the refused key alone decides.
  settings.m_eType = 1;
  Start("1", "1", "2330@TW", "200", "50");
  EXPECT_EQ(Check(Record(kTW, "2330", 10000)).nResult, 0);
}

TEST_F(TriggerTest, OptionSpreadOnItsOwnSymbolIsRefusedAndLogged) {
  // Type 3 with mode "0" is refused before the notification's symbol is looked at, so there is one
  // refusal line and no check line.
  settings.m_eType = 3;
  Start("0", "1", "");
  EXPECT_EQ(CheckTXF(10150).nResult, 0);
  ASSERT_EQ(Log().Count(), 1);
  EXPECT_EQ(Log().Last().nLevel, 1);
  EXPECT_EQ(Log().Last().strText, TaskLine("CheckTask - " + Cp950("觸價商品不支援選擇權價差商品")));
}

// A window packs start and end as hours and minutes: 8451345 gives 845 and 1345, times 100 is
// 84500 to 134500, both bounds included. 15000500 gives 150000 to 50000, a start past its end, so
// no time lies in it, not even 150000. A window of -1 is skipped.
TEST_F(TriggerTest, TradingWindowsAdmitTheirBoundsOnly) {
  struct Case {
    int nWindow;
    int nTime;
    int nResult;
  } cases[] = {
      {8451345, 84500, 1},  {8451345, 134500, 1},  {8451345, 100000, 1},
      {8451345, 84459, 0},  {8451345, 134501, 0},  {15000500, 160000, 0},
      {15000500, 40000, 0}, {15000500, 150000, 0}, {-1, 100000, 0},
  };
  Start("0", "1", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nWindow << " " << c.nTime);
    SetWindows("TXF.TF", c.nWindow);
    Log().Clear();
    // wFlags 0 reads the windows afresh.
    EXPECT_EQ(Check(Record(kTF, "TXF", 10000, c.nTime, '1', 0)).nResult, c.nResult);
    if (c.nResult == 0) {
      // Out of hours, CheckTask returns before the two check lines, so the level 2 line stands
      // alone.
      ASSERT_EQ(Log().Count(), 1);
      EXPECT_EQ(Log().Last().nLevel, 2);
      EXPECT_EQ(Log().Last().strText,
                "CkaTradeRule_Tarsel_OCOCheckPrice::CheckTime Fail - Symbol:TXF.TF Time:" +
                    std::to_string(c.nTime));
    }
  }
  // A later window of the day counts too.
  SetWindows("TXF.TF", 8451345, 15001800);
  // 170000 is past the first window's 134500 but inside the second, 150000 to 180000.
  EXPECT_EQ(Check(Record(kTF, "TXF", 10000, 170000, '1', 0)).nResult, 1);
}

// The code is a character and is logged as its number: '4' as 52, '9' as 57. InHours works out the
// windows first but returns only after testing the code, so a refused code is logged even when the
// time alone would have refused.
TEST_F(TriggerTest, SettlementCodeRefusesEvenOutsideTheWindows) {
  struct Case {
    int nCode;
    int nTime;
    int nResult;
    const char* pszShown;  // as the refusal line shows it; null: admitted
  } cases[] = {
      {'4', 93000, 0, "52"},    {'9', 93000, 0, "57"},    {0, 93000, 0, "0"},
      {'4', 150000, 0, "52"},  // outside 09:00 to 13:30: refused and logged as well
      {'3', 93000, 1, nullptr}, {'1', 93000, 1, nullptr},
  };
  Start("0", "1", "", "200", "50");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nCode << " " << c.nTime);
    Log().Clear();
    EXPECT_EQ(Check(Record(kTF, "TXF", 10000, c.nTime, c.nCode)).nResult, c.nResult);
    const std::string strRefusal =
        TaskLine("CheckTime - $Settlement = " + std::string(c.pszShown ? c.pszShown : "") +
                 " -> return FALSE");
    // Searched for in the whole log because the refusal is not the last line: CheckTask writes its
    // own level 2 line after it.
    EXPECT_EQ(Log().Contains(strRefusal), c.pszShown != nullptr);
  }

  // A record without a quote part has no settlement code.
  hostkit::QuoteRecordBuilder noQuote(kTF, "TXF", 0, 1);
  // Flags, time and prices are those Record would give, so only the absent code can refuse. It
  // reads as QUOTE_NO_VALUE and not as 0, hence "--" in the line where a code of 0 shows "0".
  noQuote.SetFlags(1).SetTime(93000).SetPrice(10000);
  noQuote.Tick(48, 10000);
  Log().Clear();
  EXPECT_EQ(Check(noQuote).nResult, 0);
  EXPECT_TRUE(Log().Contains(TaskLine("CheckTime - $Settlement = -- -> return FALSE")));
}

TEST_F(TriggerTest, WindowsAreCachedUntilARecordWithFlagsZero) {
  Start("0", "1", "", "200", "50");
  hostkit::StaticKeyCalls().ClearCalls();
  EXPECT_EQ(CheckTXF(10000, 93000).nResult, 1);
  EXPECT_EQ(CheckTXF(10000, 93001).nResult, 1);
  // One reading of a symbol's windows makes four calls, one per window, so four calls for two
  // notifications mean the second was served from the cache.
  EXPECT_EQ(hostkit::StaticKeyCalls().Count("GetDefaultTradeTime"), 4);

  // The host's windows change: the cache answers until a record says to read them again.
  SetWindows("TXF.TF", 14001500);
  EXPECT_EQ(CheckTXF(10000, 93002).nResult, 1);
  // Flags 0 force a new reading, and 93003 lies outside the new 140000 to 150000. The next record
  // has flags 1 and is admitted at 143000, which shows that the new windows replaced the cached
  // ones.
  EXPECT_EQ(Check(Record(kTF, "TXF", 10000, 93003, '1', 0)).nResult, 0);
  EXPECT_EQ(CheckTXF(10000, 143000).nResult, 1);
  EXPECT_EQ(hostkit::StaticKeyCalls().Count("GetDefaultTradeTime"), 8);
  // A new reading empties and refills the cached array and sets it again under the same id, so no
  // second entry appears.
  EXPECT_EQ(task->m_mapTradeTimes.GetCount(), 1);
}

TEST_F(TriggerTest, ATriggerWrittenAnewIsTimedByItsOwnWindows) {
  // 9001330 is 90000 to 133000 and 14001500 is 140000 to 150000, so 93000 suits only the first
  // symbol and 143000 only the second.
  SetWindows("2330.TW", 9001330);
  SetWindows("TXF.TF", 14001500);
  Start("1", "1", "2330@TW", "200", "50");
  hostkit::StaticKeyCalls().ClearCalls();
  EXPECT_EQ(Check(Record(kTW, "2330", 10000, 93000)).nResult, 1);
  // Writing the field gives the parameter text another buffer. The plan no longer fits and is
  // rebuilt, and the windows it remembers, those of 2330.TW, must not be taken for the new
  // trigger's.
  task->m_arrParam.SetAt(4, "TXF@TF");
  EXPECT_EQ(CheckTXF(10000, 93000).nResult, 0);  // outside the new trigger's hours
  EXPECT_EQ(CheckTXF(10000, 143000).nResult, 1);
  EXPECT_EQ(hostkit::StaticKeyCalls().Count("GetDefaultTradeTime"), 8);
  // The plan now remembers the windows of TXF.TF, but the task's map still holds those of 2330.TW,
  // so going back costs no call.
  task->m_arrParam.SetAt(4, "2330@TW");
  EXPECT_EQ(Check(Record(kTW, "2330", 10000, 93000)).nResult, 1);
  EXPECT_EQ(hostkit::StaticKeyCalls().Count("GetDefaultTradeTime"), 8);  // still cached
}

// Both comparisons include equality: 101.50 reaches Price 1 and 98.00 reaches Price 2 exactly,
// while 100.00 lies between. Both lines are written whichever price is hit.
TEST_F(TriggerTest, EitherPriceFiresAndABetweenPriceKeepsWatching) {
  struct Case {
    int nPrice;
    int bFired;
    const char* pszLine1;
    const char* pszLine2;
  } cases[] = {
      {10150, 1, "Check Price1: 101.5000 <= Price: 101.5000",
       "Check Price2: 98.0000 >= Price: 101.5000"},
      {9800, 1, "Check Price1: 101.5000 <= Price: 98.0000",
       "Check Price2: 98.0000 >= Price: 98.0000"},
      {10000, -1, "Check Price1: 101.5000 <= Price: 100.0000",
       "Check Price2: 98.0000 >= Price: 100.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nPrice);
    Rewatch();
    Start("0", "1", "");
    const Answer a = CheckTXF(c.nPrice);
    EXPECT_EQ(a.nResult, 1);
    EXPECT_EQ(a.bFired, c.bFired);
    // A row that fires also logs the CurrPrice line after the two check lines, so the count is a
    // lower bound.
    ASSERT_GE(Log().Count(), 2);
    EXPECT_EQ(Log().Lines()[0].strText, TaskLine(std::string("CheckTask - ") + c.pszLine1));
    EXPECT_EQ(Log().Lines()[1].strText, TaskLine(std::string("CheckTask - ") + c.pszLine2));
    EXPECT_EQ(task->GetStatus(), c.bFired == 1 ? 4 : 1);
  }

  // An empty Price 1 reads as 0: any positive price reaches it.
  Rewatch();
  Start("0", "1", "", "", "50");
  EXPECT_EQ(CheckTXF(100).bFired, 1);

  // No current price, or a price of 0: not evaluated.
  Rewatch();
  Start("0", "1", "");
  Log().Clear();
  hostkit::QuoteRecordBuilder noPrice(kTF, "TXF", 1, 1);
  // Flags, time and settlement code pass the hours check, so it is the missing price that ends the
  // evaluation, before any line is written.
  noPrice.SetFlags(1).SetTime(93000);
  noPrice.Quote(5, '1');
  EXPECT_EQ(Check(noPrice).nResult, 0);
  EXPECT_EQ(CheckTXF(0).nResult, 0);
  EXPECT_EQ(Log().Count(), 0);
}

// Only "1" sends without asking. Anything else, the empty field included, asks for confirmation:
// send mode 2 and status 2.
TEST_F(TriggerTest, SendModesSetOutputsAndStates) {
  struct Case {
    const char* pszSend;
    int nSendMode;
    int nStatus;
  } cases[] = {{"1", 1, 4}, {"0", 2, 2}, {"", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszSend);
    Rewatch();
    // Only the confirming path empties this text; when the task sends at once it stays as it was.
    Status().m_strConfirmText = "stale";
    Start("0", c.pszSend, "");
    const Answer a = CheckTXF(10150);
    EXPECT_EQ(a.nResult, 1);
    EXPECT_EQ(a.bFired, 1);
    EXPECT_EQ(a.nSendMode, c.nSendMode);
    EXPECT_EQ(task->GetStatus(), c.nStatus);
    EXPECT_EQ(Status().m_nPrevStatus, 1);
    EXPECT_EQ(Status().m_strConfirmText.IsEmpty(), c.nStatus == 2);
    // 10 in sends of 3 every 5 seconds from now, each carrying the batch.
    EXPECT_EQ(Volumes(), (std::vector<int>{3, 3, 3, 1}));
    EXPECT_EQ(SendTimes(), (std::vector<__time64_t>{kNow, kNow + 5, kNow + 10, kNow + 15}));
    for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
      EXPECT_EQ(Bytes(task->m_arrOrders[i]->m_strBatch), a.strBatch);
    }
    // The line shows the notification's raw price, 10150 and not 101.50.
    EXPECT_EQ(Log().Last().strText, TaskLine("CheckTask - CurrPrice: [10150]"));
  }
}

TEST_F(TriggerTest, AFiredTaskIgnoresTheNextNotification) {
  Start("0", "1", "");
  ASSERT_EQ(CheckTXF(10150).bFired, 1);
  Log().Clear();
  // 97.00 is below Price 2 and would fire a watching task; the four orders of the first firing
  // must stay as they are.
  const Answer a = CheckTXF(9700);
  EXPECT_EQ(a.nResult, 0);
  EXPECT_EQ(a.bFired, -1);
  EXPECT_EQ(task->m_arrOrders.GetSize(), 4);
  EXPECT_EQ(Log().Count(), 0);
}

TEST_F(TriggerTest, EveryTriggerMakesItsOwnBatch) {
  std::set<std::string> batches;
  for (int i = 0; i < 3; ++i) {
    Rewatch();
    Start("0", "1", "");
    const Answer a = CheckTXF(10150);
    EXPECT_TRUE(IsBatchText(a.strBatch)) << a.strBatch;
    batches.insert(a.strBatch);
  }
  EXPECT_EQ(batches.size(), 3u);
}

TEST_F(TriggerTest, NoBatchIdMeansNoOrdersAndStillWatching) {
  Start("0", "1", "");
  // The price still hits, but CheckTask gives up before it writes the batch output or makes an
  // order.
  Task::s_pfnCreateGuid = FailingGuid;
  const Answer a = CheckTXF(10150);
  EXPECT_EQ(a.nResult, 0);
  EXPECT_EQ(a.bFired, -1);
  EXPECT_EQ(a.strBatch, "untouched");
  EXPECT_EQ(task->GetStatus(), 1);
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());

  Task::s_pfnCreateGuid = CoCreateGuid;
  // The failed attempt left the status at 1, so the next notification fires without Rewatch.
  EXPECT_EQ(CheckTXF(10150).bFired, 1);
}

TEST_F(TriggerTest, WithoutAUnitServiceTheBatchIsMadeButNothingPrepared) {
  Start("0", "1", "");
  host.Service().SetUnitService(nullptr);
  const Answer first = CheckTXF(10150);
  EXPECT_EQ(first.nResult, 0);
  EXPECT_EQ(first.bFired, -1);
  EXPECT_EQ(first.nSendMode, -1);
  // The batch is handed out before the unit service is asked for, so a caller can receive one
  // although nothing fired; only the fired flag tells.
  EXPECT_TRUE(IsBatchText(first.strBatch));
  EXPECT_EQ(task->GetStatus(), 1);
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());

  // The next qualifying notification fires with a new batch.
  host.Service().SetUnitService(&host.Units());
  const Answer second = CheckTXF(10150);
  EXPECT_EQ(second.bFired, 1);
  EXPECT_NE(second.strBatch, first.strBatch);
}

TEST_F(TriggerTest, BasePriceOfTheOrders) {
  // Moved by 0 ticks, the order carries the base price itself.
  settings.m_eWPT = 1;
  settings.m_nSpread = 0;
  // The four possible bases, 102.0, 101.5, 99.5 and 1.5, all differ, so the order's price shows
  // which source was used.
  host.Service().SetSymbolPrice("TXF.TF", 99.5);
  host.Service().SetSpreadPrice("TXF.TF", "TXF2.TF", 1.5);
  struct Case {
    const char* pszMode;
    int eType;
    int nHeaderPrice;  // the notification's own price
    double fBase;
  } cases[] = {
      {"0", 1, 10200, 102.0},           // the notification's own price
      {"0", 1, 0, 101.5},               // none of its own: the price that fired
      {"0", 1, QUOTE_NO_VALUE, 101.5},  //
      {"1", 1, 10200, 99.5},            // the host's price of the ordered symbol
      {"1", 6, 10200, 1.5},             // the host's price of the pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pszMode << " " << c.eType << " " << c.nHeaderPrice);
    Rewatch();
    settings.m_eType = c.eType;
    settings.m_strProdID2 = c.eType == 6 ? "TXF2.TF" : "";
    Start(c.pszMode, "1", "TXF.TF");
    hostkit::QuoteRecordBuilder b = Record(kTF, "TXF", 10150);
    // Replaces only the notification's own price. Tick 48 still holds 10150, so every row fires at
    // 101.50 whatever this price is.
    b.SetPrice(c.nHeaderPrice);
    ASSERT_EQ(Check(b).bFired, 1);
    ASSERT_FALSE(task->m_arrOrders.IsEmpty());
    EXPECT_DOUBLE_EQ(task->m_arrOrders[0]->m_fOrderPrice, c.fBase);
  }
}

TEST_F(TriggerTest, SymbolPriceThatIsNoNumberPreparesNothing) {
  settings.m_eWPT = 1;
  settings.m_nSpread = 2;
  // The trigger is not the ordered symbol, so the base must come from the host's price of TXF.TF
  // and not from the notification.
  Start("1", "1", "2330.TW");
  // The host has no price for TXF.TF: its text is empty.
  const Answer a = Check(Record(kTW, "2330", 10150));
  EXPECT_EQ(a.nResult, 0);
  EXPECT_EQ(a.bFired, -1);
  EXPECT_EQ(task->GetStatus(), 1);
  EXPECT_TRUE(task->m_arrOrders.IsEmpty());
  EXPECT_TRUE(Log().Contains(TaskLine("CheckTask - no price for TXF.TF: [], still watching")));

  // A fixed price needs no base: the condition fires.
  settings.m_eWPT = 0;
  settings.m_fPrice = 100.5;
  // The task was left watching, so it can be started again without Rewatch.
  Start("1", "1", "2330.TW");
  EXPECT_EQ(Check(Record(kTW, "2330", 10150)).bFired, 1);
  ASSERT_FALSE(task->m_arrOrders.IsEmpty());
  EXPECT_DOUBLE_EQ(task->m_arrOrders[0]->m_fOrderPrice, 100.5);
}

// No row yields an order, so CheckTask reports the firing but leaves the send mode unset and calls
// CancelOrder. It does not set status 16 itself; that comes from the calls it makes.
TEST_F(TriggerTest, NoOrderToMakeFailsOnceVisiblyAndStopsWatching) {
  struct Case {
    int nLot;
    int nVol;
    int nDivide;
  } const kCases[] = {{0, 10, 3}, {-5, 10, 3}, {1000, 10, 3}, {1000, 500, 2000}, {1, 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.nLot << " " << c.nVol << " " << c.nDivide);
    host.Units().SetUnit(1, c.nLot, "");
    settings.m_nVol = c.nVol;
    settings.m_nVolDivide = c.nDivide;
    Start("0", "1", "");
    // The row before ended in status 16, in which CheckTask would answer 0.
    SetStatus(1, 1);
    const Answer a = CheckTXF(10150);
    EXPECT_EQ(a.nResult, 1);
    EXPECT_EQ(a.bFired, 1);
    EXPECT_EQ(a.nSendMode, -1);
    EXPECT_EQ(task->GetStatus(), 16);  // the task list shows it in error
    EXPECT_EQ(Status().m_nPrevStatus, 1);
    EXPECT_TRUE(task->m_arrOrders.IsEmpty());
    // Later quotes that qualify fire nothing more.
    for (int i = 0; i < 3; ++i) {
      const Answer again = CheckTXF(10200);
      EXPECT_EQ(again.nResult, 0);
      EXPECT_EQ(again.bFired, -1);
      EXPECT_EQ(again.strBatch, "untouched");
    }
    // Still one after three more qualifying quotes, because they are turned away by the status
    // before orders are tried.
    EXPECT_EQ(Log().CountContaining("no order made"), 1);
    EXPECT_TRUE(task->m_arrOrders.IsEmpty());
    int bSent = -1;
    int bDone = -1;
    // A send round on the failed task must report nothing sent and leave the status alone.
    task->CheckSendOrder(20240102, 93000, &bSent, &bDone);
    EXPECT_EQ(bSent, 0);
    EXPECT_EQ(task->GetStatus(), 16);
    EXPECT_TRUE(host.Orders().Sent().empty());
  }
}

}  // namespace
}  // namespace tasktest

namespace tasktest {
namespace {

// What the trigger works out once stays until a field it read changes, however it is changed.
TEST_F(TriggerTest, WorkedOutOnceUntilAFieldChanges) {
  Start("1", "1", "2330@TW", "200", "50");
  host.Service().ClearCalls();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Check(Record(kTW, "2330", 10000)).nResult, 1);
  EXPECT_EQ(host.Service().Count("MakeKeyFromParts"), 1);  // the key is asked for once
  // Three notifications with two check lines each.
  EXPECT_EQ(Log().Count(), 6);

  // Fields written in place, a new identity, another host service: each is seen at once.
  task->m_arrParam.SetAt(5, "99.5");
  Log().Clear();
  // 99.5 is now reached by 100.00, so the plan was rebuilt although Start was not called again.
  EXPECT_EQ(Check(Record(kTW, "2330", 10000)).bFired, 1);
  EXPECT_EQ(Log().Lines()[0].strText,
            TaskLine("CheckTask - Check Price1: 99.5000 <= Price: 100.0000"));

  // The field text, the task's identity and the host service are each compared when a plan is
  // tested for fit, so the next notification works with all three new values.
  Rewatch();
  task->m_arrParam.SetAt(5, "200");
  task->m_arrParam.SetAt(4, "TXF@TF");
  task->SetIdentity("rule-guid", "another-guid");
  hostkit::KitRuleHost other;
  task->SetHostService(&other.Service());
  EXPECT_EQ(Check(Record(kTW, "2330", 10000)).nResult, 0);
  EXPECT_EQ(Check(Record(kTF, "TXF", 10000)).nResult, 1);
  // The 2330 notification no longer names the trigger and logs nothing, so both lines belong to
  // TXF.
  ASSERT_EQ(other.Log().Count(), 2);
  EXPECT_EQ(other.Log().Lines()[1].strText,
            "another-guid CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check Price2: 50.0000 >= "
            "Price: 100.0000");
  // The second host is destroyed when this body ends, while the task lives on until the fixture is
  // torn down and must not keep a pointer to its service.
  task->SetHostService(&host.Service());
}

}  // namespace
}  // namespace tasktest
