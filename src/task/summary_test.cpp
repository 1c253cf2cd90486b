/*
 * Checks the record a task reports about itself: its order settings, its display texts and the
 * progress string it can be rebuilt from. Start hands the task a parameter string and empties the
 * host's call logs, Summary fetches the record, and the tests compare its fields with expected
 * text. The display texts are built once and kept while m_bTextsReady is set, so a test that wants
 * them built from changed input clears that flag first. The status word and the progress string
 * follow the task on later calls too. The rebuild tests feed a progress string to a second task
 * and check the status and orders it comes up with.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"
#include "src/task/check_price.h"
#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

// Tests edit settings before Start, because Start is what passes them to SetTradeData. Status
// fields are written straight into the live task.
class SummaryTest : public TaskTest {
 protected:
  // Gives the task its parameter string as task creation would.
  void Start(const std::string& strMode, const std::string& strSend, const std::string& strTrigger,
             const std::string& strTail = "") {
    task->SetTradeData(Param(strMode, strSend, strTrigger) + strTail.c_str(), &settings, kNow);
    // Emptying the logs after SetTradeData leaves only later calls in them, so a test can count
    // what the summary itself asked of the host.
    host.Service().ClearCalls();
    host.Units().ClearCalls();
    hostkit::StaticKeyCalls().ClearCalls();
  }

  // Fills F00 to F07, with F02, F03 and F04 open to the caller. F05 and F06 are fixed at 101.5 and
  // 98, the two prices the condition text shows.
  static CString Param(const std::string& strMode, const std::string& strSend,
                       const std::string& strTrigger) {
    const std::string str = "_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=" + strMode +
                            "_#F03=" + strSend + "_#F04=" + strTrigger +
                            "_#F05=101.5_#F06=98_#F07=" + kGuid;
    return str.c_str();
  }

  // The check is an EXPECT, so a failed call is reported but the test goes on with the record as
  // it was left.
  TaskSummary Summary() {
    TaskSummary summary;
    EXPECT_EQ(task->GetTaskSummary(&summary), 1);
    return summary;
  }

  // The stored string up to its progress field.
  static std::string Stored() { return Bytes(Param("1", "1", "2330.TW")); }
};

TEST_F(SummaryTest, RecordCarriesTheTaskAndItsOrderSettings) {
  settings.m_strAccUI = "acc-ui";
  settings.m_strTradeID = "trade-id";
  settings.m_strProdID2 = "TXF2.TF";
  Start("1", "1", "2330.TW");
  Status().m_nSentVolume = 3;
  Status().m_strOrderText = "order text";
  const TaskSummary s = Summary();
  EXPECT_EQ(s.m_strRuleGUID, "rule-guid");
  EXPECT_EQ(s.m_strTaskGUID, kGuid);
  EXPECT_EQ(s.m_nStatus, 1);
  EXPECT_EQ(s.m_strAccUI, "acc-ui");
  EXPECT_EQ(s.m_strTradeID, "trade-id");
  EXPECT_EQ(s.m_tCreated, kNow);
  EXPECT_EQ(Bytes(s.m_strRuleName), "OCO");
  EXPECT_EQ(s.m_nSentVolume, 3);
  EXPECT_EQ(s.m_strProdID, "TXF.TF");
  EXPECT_EQ(s.m_strProdID2, "TXF2.TF");
  EXPECT_EQ(s.m_strOrderText, "order text");
  EXPECT_EQ(s.m_eType, 1);
  EXPECT_EQ(Status().m_strAccount, "acc-ui");
  // The first summary leaves the flag set; this is what lets later calls keep the texts.
  EXPECT_EQ(Status().m_bTextsReady, 1);

  EXPECT_EQ(task->GetTaskSummary(nullptr), 0);
  // Without trade data the call must return 0 before it writes anything. The 77 is a marker that
  // would be lost if the record were touched. The pointer is put back so the task is whole again
  // when TearDown releases it.
  TradeData* pData = task->m_pTradeData;
  task->m_pTradeData = nullptr;
  TaskSummary untouched;
  untouched.m_nStatus = 77;
  EXPECT_EQ(task->GetTaskSummary(&untouched), 0);
  EXPECT_EQ(untouched.m_nStatus, 77);
  task->m_pTradeData = pData;
}

// The status is a set of bits and the combined values pin the order of the tests: 6 is 4 + 2 and
// reads as sending, so 4 beats 2; 9 is 8 + 1 and reads as watching, so 1 beats 8; 24 is 16 + 8 and
// reads as finished, so 8 beats 16. A bit without a word, such as 32, gives an empty text, while 0
// has the stopped word.
TEST_F(SummaryTest, StatusWordFollowsTheFirstFlagThatMatches) {
  struct Case {
    int nStatus;
    const char* pszWord;
  } cases[] = {
      {6, "送單中"}, {9, "洗價中"}, {24, "已完成"},    {16, "錯誤單"}, {32, ""},
      {0, "未啟動"}, {1, "洗價中"}, {2, "下單確認中"}, {4, "送單中"},  {8, "已完成"},
  };
  Start("1", "1", "2330.TW");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nStatus);
    // m_bTextsReady is not cleared between these cases, so a status word kept along with the other
    // texts would fail from the second case on.
    SetStatus(c.nStatus, 1);
    const TaskSummary s = Summary();
    EXPECT_EQ(Bytes(s.m_strStatusText), Cp950(c.pszWord));
    EXPECT_EQ(s.m_nStatus, c.nStatus);
  }
}

// Only the exact string "1" means direct sending. An empty field and "11" both read as the prompt
// word, so neither a prefix match nor a nonzero test would do.
TEST_F(SummaryTest, SendModeWord) {
  struct Case {
    const char* pszSend;
    const char* pszWord;
  } cases[] = {{"1", "直接下單"}, {"0", "提示"}, {"", "提示"}, {"11", "提示"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszSend);
    // The previous case left the flag set; without this the summary would go on showing that
    // case's word.
    Status().m_bTextsReady = 0;
    Start("1", c.pszSend, "2330.TW");
    EXPECT_EQ(Bytes(Summary().m_strSendMode), Cp950(c.pszWord));
  }
}

// Types 6 and 3 show both legs, each line led by its side from m_eBS1 or m_eBS2. With mode "0" the
// trigger lines follow the two parts of F04, split at the @, while the order lines follow
// m_strProdID and m_strProdID2. The test sets the two pairs in opposite order, so a mix-up shows.
// Type 1 has one leg and gets one name without a side.
TEST_F(SummaryTest, TwoLeggedProductsGetTwoLineTexts) {
  struct Case {
    const char* pszMode;
    int eType;
    const char* pszTrigger;
    const char* pszOrder;
  } cases[] = {
      {"0", 6, "B 台積電(2330)\r\nS TXF(TXF)", "B TXF(TXF)\r\nS 台積電(2330)"},
      {"0", 3, "B 台積電(2330)\r\nS TXF(TXF)", "B TXF(TXF)\r\nS 台積電(2330)"},
      // A trigger of its own: the name of F04's first part only.
      {"1", 6, "台積電(2330)", "B TXF(TXF)\r\nS 台積電(2330)"},
      {"0", 1, "台積電(2330)", "TXF(TXF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pszMode << " " << c.eType);
    settings.m_eType = c.eType;
    settings.m_eBS1 = 'B';
    settings.m_eBS2 = 'S';
    settings.m_strProdID2 = "2330.TW";
    Status().m_bTextsReady = 0;
    Start(c.pszMode, "1", "2330.TW@TXF.TF");
    const TaskSummary s = Summary();
    EXPECT_EQ(Bytes(s.m_strTriggerName), Cp950(c.pszTrigger));
    EXPECT_EQ(Bytes(s.m_strOrderName), Cp950(c.pszOrder));
  }
}

// The spread is shown for m_eWPT 1 only, where 0 and negative values count as real spreads. The
// volume text shows m_nVolDivide in whole lots: 2000 / 1000 gives 2, while 500 / 1000 gives 0 and
// so falls back to the dashes, as do zero and negative volumes.
TEST_F(SummaryTest, SpreadAndVolumeTexts) {
  struct Case {
    int eType;  // lot 1 for 1, 1000 for 0
    int eWPT;
    int nSpread;
    int nVolDivide;
    int nInterval;
    const char* pszSpread;
    const char* pszVolume;
  } cases[] = {
      {1, 1, -2, 3, 5, "-2", "間隔 5 秒送出 3 口"},
      {1, 0, 2, 0, 5, "--", "--"},  // all at once
      {1, 2, 2, -3, 5, "--", "--"},
      {0, 1, 0, 2000, 5, "0", "間隔 5 秒送出 2 張"},
      {0, 1, 0, 500, 5, "0", "--"},  // below one lot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eType << " " << c.eWPT << " " << c.nVolDivide);
    settings.m_eType = c.eType;
    settings.m_eWPT = c.eWPT;
    settings.m_nSpread = c.nSpread;
    settings.m_nVolDivide = c.nVolDivide;
    settings.m_nInterval = c.nInterval;
    Status().m_bTextsReady = 0;
    Start("1", "1", "2330.TW");
    const TaskSummary s = Summary();
    EXPECT_EQ(Bytes(s.m_strSpread), c.pszSpread);
    EXPECT_EQ(Bytes(s.m_strVolumeText), Cp950(c.pszVolume));
  }

  // No unit service: lot 1 and no unit word; a lot of 0 converts nothing.
  settings.m_eType = 1;
  // The last case left 500 here; 3 gives a nonzero number of lots again.
  settings.m_nVolDivide = 3;
  host.Service().SetUnitService(nullptr);
  Status().m_bTextsReady = 0;
  Start("1", "1", "2330.TW");
  EXPECT_EQ(Bytes(Summary().m_strVolumeText), Cp950("間隔 5 秒送出 3 "));
  host.Service().SetUnitService(&host.Units());
  // Type 1 now has a lot of 0, which must not be used as a divisor. The flag is cleared without a
  // new Start, since the trade data already hold the volume.
  host.Units().SetUnit(1, 0, "");
  Status().m_bTextsReady = 0;
  EXPECT_EQ(Bytes(Summary().m_strVolumeText), "--");
}

TEST_F(SummaryTest, ConditionAndOrderDescription) {
  settings.m_nVol = 10;
  Start("1", "1", "2330.TW");
  const TaskSummary s = Summary();
  // Counted before the description is asked for directly below, so the log holds the summary's
  // calls alone.
  EXPECT_EQ(host.Service().Of("PriceToText").size(), 3u);  // two prices, and the fixed price
  EXPECT_EQ(Bytes(s.m_strCondition), Cp950("現價 ≧ 101.5\r\n或\r\n現價 ≦ 98"));
  // The expected text comes from the task's own method, so this checks that the summary passes the
  // right settings on, not how the description is worded.
  EXPECT_EQ(s.m_strOrderDesc, task->GetOrderDescription("TXF.TF", 1, 0, 'B', ' ', 0, 0, 10, 5));
}

TEST_F(SummaryTest, LaterCallsKeepTheTextsAndAskTheHostNothing) {
  Start("1", "1", "2330.TW");
  const TaskSummary first = Summary();
  // Shows that the first summary does ask for names; otherwise the empty log after the second one
  // would prove nothing.
  EXPECT_GT(hostkit::StaticKeyCalls().Count("GetName"), 0);

  host.Service().ClearCalls();
  host.Units().ClearCalls();
  hostkit::StaticKeyCalls().ClearCalls();
  // From here the inputs of the kept texts are changed without clearing m_bTextsReady. Index 3 is
  // F03, which would turn the send word from direct to prompt if it were read again.
  Data().m_nSpread = 7;
  Data().m_eWPT = 1;
  task->m_arrParam.SetAt(3, "0");
  SetStatus(4, 1);
  Status().m_nSentCount = 1;
  const TaskSummary second = Summary();
  EXPECT_TRUE(host.Service().Calls().empty());
  EXPECT_TRUE(host.Units().Calls().empty());
  EXPECT_TRUE(hostkit::StaticKeyCalls().Calls().empty());
  EXPECT_EQ(second.m_strSendMode, first.m_strSendMode);
  EXPECT_EQ(second.m_strSpread, first.m_strSpread);
  EXPECT_EQ(second.m_strCondition, first.m_strCondition);
  EXPECT_EQ(second.m_strTriggerName, first.m_strTriggerName);
  // The status word and the progress follow the task.
  EXPECT_EQ(Bytes(second.m_strStatusText), Cp950("送單中"));
  // One send now counts, so the count and the time at the head of the field both differ.
  EXPECT_NE(second.m_strProgress, first.m_strProgress);
}

// The field holds the number of sends made, the creation time moved on by sends times interval,
// then a volume and price pair per held order, each item closed by a comma. Prices have four
// decimals. An order's own send time is not written: the second order is due 5 seconds later, yet
// its pair looks like the first.
TEST_F(SummaryTest, ProgressStringRewritesTheProgressField) {
  Start("1", "1", "2330.TW");
  SetStatus(4, 1);
  HoldOrder("b", kNow, 1)->m_fOrderPrice = 101.5;
  HoldOrder("b", kNow + 5, 1)->m_fOrderPrice = 101.5;
  EXPECT_EQ(Bytes(Summary().m_strProgress),
            Stored() + "_#F08=0,2024/01/02_09:00:00,1,101.5000,1,101.5000,");

  // Two sends of a 5-second interval made: the time moves on by 10 seconds. The old progress
  // field is replaced, not appended to.
  Status().m_nSentCount = 2;
  Status().m_strParam = Param("1", "1", "2330.TW") + "_#F08=9,x,4,1.0000,";
  task->RemoveAllOrders();
  HoldOrder("b", kNow, 2)->m_fOrderPrice = 99.125;
  EXPECT_EQ(Bytes(Summary().m_strProgress), Stored() + "_#F08=2,2024/01/02_09:00:10,2,99.1250,");

  // A time the library cannot convert leaves its item empty.
  Status().m_tCreated = -100000;
  // The 10 seconds for two sends leave the time at -99990, still not convertible. The comma stays,
  // so the items behind it keep their places.
  EXPECT_EQ(Bytes(Summary().m_strProgress), Stored() + "_#F08=2,,2,99.1250,");
}

// Whether the last byte stands alone can only be told by walking the characters from the start. In
// A4 40 A4 the first two bytes pair up and the last is dropped; in A4 A4 the second byte completes
// the first and stays. A lone lead byte left in place would pair with the underscore of the
// progress marker and hide it from a double-byte scan.
TEST_F(SummaryTest, ProgressAfterALoneLeadByteStaysReadable) {
  // A damaged string that ends in a lead byte alone loses that byte, not its progress; a last
  // byte that ends a double-byte character stays, whatever its value.
  struct Case {
    const char* pszTail;
    const char* pszKept;
  } const kCases[] = {{"\xA4\x40\xA4", "\xA4\x40"}, {"\xA4\xA4", "\xA4\xA4"}, {"\xA4", ""}};
  Start("1", "1", "2330.TW");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszKept);
    Status().m_strParam = Param("1", "1", "2330.TW") + c.pszTail;
    const CString strProgress = Summary().m_strProgress;
    EXPECT_EQ(Bytes(strProgress), Stored() + c.pszKept + "_#F08=0,2024/01/02_09:00:00,");
    CStringArray items;
    CParamReader().SplitProgress(strProgress, &items);
    EXPECT_EQ(items.GetSize(), 2);
  }
}

// The held pairs are written when the task is sending, or was sending when stopped. While the
// batch waits for confirmation (status 2), or was stopped in that state, only the count and time
// go in.
TEST_F(SummaryTest, AnUnconfirmedBatchIsNotStoredAsOrders) {
  struct Case {
    int nStatus;
    int nPrevStatus;
    bool bPairs;
  } cases[] = {{2, 1, false}, {0, 2, false}, {0, 4, true}, {4, 2, true}};
  Start("1", "0", "2330.TW");
  HoldOrder("b", kNow, 3)->m_fOrderPrice = 100.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nStatus << " " << c.nPrevStatus);
    SetStatus(c.nStatus, c.nPrevStatus);
    EXPECT_EQ(Bytes(Summary().m_strProgress), Bytes(Param("1", "0", "2330.TW")) +
                                                  "_#F08=0,2024/01/02_09:00:00," +
                                                  (c.bPairs ? "3,100.0000," : ""));
  }

  // Rebuilt from it, the condition watches again.
  SetStatus(2, 1);
  const CString strProgress = Summary().m_strProgress;
  Task* pRebuilt = new Task;
  pRebuilt->SetHostService(&host.Service());
  pRebuilt->SetTradeData(strProgress, &settings, kNow);
  // The unconfirmed batch is gone, so the rebuilt task starts at watching with no orders instead
  // of sending something nobody agreed to.
  EXPECT_EQ(pRebuilt->GetStatus(), 1);
  EXPECT_TRUE(pRebuilt->m_arrOrders.IsEmpty());
  pRebuilt->Release();
}

// Without the mark, a finished condition that sent nothing would store the same count and time as
// one still watching, and a rebuild would set it watching again.
TEST_F(SummaryTest, AConditionEndedWithoutASendStaysEndedWhenRebuilt) {
  Start("1", "0", "2330.TW");
  ASSERT_EQ(task->TradeVolDivide("b", 100.0), 1);
  SetStatus(2, 1);
  CString strBatch = "b";
  ASSERT_EQ(task->CancelOrder(&strBatch), 1);  // the user refused the batch
  ASSERT_EQ(task->GetStatus(), 8);
  const std::string strField = "0,2024/01/02_09:00:00,ended,";
  const CString strProgress = Summary().m_strProgress;
  EXPECT_EQ(Bytes(strProgress), Bytes(Param("1", "0", "2330.TW")) + "_#F08=" + strField);

  // The field's readers still split it: the mark is one more comma-terminated item.
  CStringArray fields;
  CParamReader().SplitFields(strProgress, &fields);
  // F00 to F08 make nine fields, so the progress is at index 8.
  ASSERT_EQ(fields.GetSize(), 9);
  EXPECT_EQ(Bytes(fields[8]), strField);
  CStringArray items;
  CParamReader().SplitProgress(strProgress, &items);
  EXPECT_EQ(items.GetSize(), 3);
  CString strStripped;
  EXPECT_EQ(StripProgress(strProgress, &strStripped), 1);
  EXPECT_EQ(Bytes(strStripped), Bytes(Param("1", "0", "2330.TW")));

  // Rebuilt from the marked string the condition is finished and writes the same string; from
  // the same string as written before the mark it watches, as it always did.
  struct Case {
    std::string strTail;
    int nStatus;
  } const kCases[] = {{strField, 8}, {"0,2024/01/02_09:00:00,", 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.strTail);
    Task* pRebuilt = new Task;
    pRebuilt->SetHostService(&host.Service());
    // The joined tail is a temporary that lives until the call ends, so its c_str() stays valid
    // throughout.
    pRebuilt->SetTradeData(Param("1", "0", "2330.TW") + ("_#F08=" + c.strTail).c_str(), &settings,
                           kNow);
    EXPECT_EQ(pRebuilt->GetStatus(), c.nStatus);
    EXPECT_TRUE(pRebuilt->m_arrOrders.IsEmpty());
    TaskSummary rebuilt;
    ASSERT_EQ(pRebuilt->GetTaskSummary(&rebuilt), 1);
    EXPECT_EQ(Bytes(rebuilt.m_strProgress),
              Bytes(Param("1", "0", "2330.TW")) + "_#F08=" + c.strTail);
    pRebuilt->Release();
  }
}

// The mark needs two things: a status of 8 or 16, now or as the previous status of a stopped task,
// and a sent count of 0. A task stopped while watching has previous status 1 and stays unmarked.
TEST_F(SummaryTest, OnlyAnEndWithoutASendIsMarked) {
  // Finished or in error without a send, stopped since or not, is marked; sent, or never ended,
  // the string is as it always was.
  struct Case {
    int nStatus, nPrevStatus, nSentCount;
    const char* pszField;
  } const kCases[] = {
      {8, 4, 2, "2,2024/01/02_09:00:10,"},        {0, 8, 2, "2,2024/01/02_09:00:10,"},
      {1, 1, 0, "0,2024/01/02_09:00:00,"},        {0, 1, 0, "0,2024/01/02_09:00:00,"},
      {8, 1, 0, "0,2024/01/02_09:00:00,ended,"},  {0, 8, 0, "0,2024/01/02_09:00:00,ended,"},
      {16, 1, 0, "0,2024/01/02_09:00:00,ended,"}, {0, 16, 0, "0,2024/01/02_09:00:00,ended,"},
  };
  Start("1", "1", "2330.TW");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszField);
    SetStatus(c.nStatus, c.nPrevStatus);
    // Set for each case, because Start runs once and the first two cases would leave their 2
    // behind.
    Status().m_nSentCount = c.nSentCount;
    EXPECT_EQ(Bytes(Summary().m_strProgress), Stored() + "_#F08=" + c.pszField);
  }
}

TEST_F(SummaryTest, AHalfSentTaskRebuildsFromItsProgressWithTheSameOrders) {
  hostkit::Registry& reg = hostkit::Registry::Instance();
  reg.AddExchange({2, "TF"});
  hostkit::KitSymbol fut = *reg.FindSymbol("TXF.TF");
  // This type makes the quote's 10150 read as 101.5, which is exactly the upper price in F05, so
  // the condition fires on equality.
  fut.nType = 1;
  reg.AddSymbol(fut);
  settings.m_eWPT = 1;
  settings.m_nSpread = 1;  // one tick of 0.5 above the price that fired
  Start("0", "1", "");

  hostkit::QuoteRecordBuilder b(2, "TXF", 1, 1);
  b.SetFlags(1).SetTime(93000).SetPrice(10150);
  b.Quote(5, '1');
  b.Tick(48, 10150);
  std::vector<BYTE> bytes = b.Build();
  int bFired = 0;
  int nSendMode = 0;
  CString strBatch;
  ASSERT_EQ(task->CheckTask(hostkit::AsQuoteRecord(bytes), &bFired, &nSendMode, &strBatch), 1);
  // Mode 1 means direct sending, so there is no confirmation step before CheckSendOrder.
  ASSERT_EQ(nSendMode, 1);
  int bSent = 0;
  int bDone = 0;
  // A volume of 10 in parts of 3 makes 3, 3, 3, 1; this call sends the first and drops it from the
  // held orders.
  task->CheckSendOrder(20240102, 90000, &bSent, &bDone);  // the first of 3, 3, 3, 1
  ASSERT_EQ(bSent, 1);
  ASSERT_EQ(Volumes(), (std::vector<int>{3, 3, 1}));

  const TaskSummary s = Summary();
  // One send at an interval of 5 seconds puts the time at 09:00:05. Each price is 101.5 plus one
  // tick of 0.5, so 102.
  EXPECT_EQ(
      Bytes(s.m_strProgress),
      Bytes(Param("0", "1", "")) + "_#F08=1,2024/01/02_09:00:05,3,102.0000,3,102.0000,1,102.0000,");

  // The rebuild runs an hour later, so a time taken from the clock rather than the string would
  // show up in the comparison at the end.
  AfxSetClockOverride(kNow + 3600);
  Task* pRebuilt = new Task;
  pRebuilt->SetHostService(&host.Service());
  pRebuilt->SetOrderHost(&host.Orders());
  pRebuilt->SetTradeData(s.m_strProgress, &settings, kNow + 3600);
  EXPECT_EQ(pRebuilt->GetStatus(), 4);
  EXPECT_EQ(pRebuilt->m_pStatus->m_nSentCount, 1);
  // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
  ASSERT_EQ(pRebuilt->m_arrOrders.GetSize(), task->m_arrOrders.GetSize());
  for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pRebuilt->m_arrOrders[i]->m_nOrderVol, task->m_arrOrders[i]->m_nOrderVol);
    EXPECT_DOUBLE_EQ(pRebuilt->m_arrOrders[i]->m_fOrderPrice, task->m_arrOrders[i]->m_fOrderPrice);
    EXPECT_EQ(pRebuilt->m_arrOrders[i]->m_strProdID, task->m_arrOrders[i]->m_strProdID);
  }
  // The rebuilt row says so too.
  TaskSummary rebuilt;
  ASSERT_EQ(pRebuilt->GetTaskSummary(&rebuilt), 1);
  EXPECT_EQ(rebuilt.m_strProgress, s.m_strProgress);
  pRebuilt->Release();
}

}  // namespace
}  // namespace tasktest
