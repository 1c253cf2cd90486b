// Task creation on a real panel (winlite natively, Win32 controls under Wine) with the host kit
// as host: the symbols each kind of condition subscribes, the identity of new and rebuilt
// conditions, and every refusal, after which no handle, subscription or task is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/kit/order_settings.h"
#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "src/rule/oco_ids.h"
#include "src/task/check_price.h"
#include "tests/panel_fixture.h"
#include "tests/support/cp950.h"

namespace {

using hostkit::Bytes;
using hostkit::QuoteProxy;
// The rule hands out ITradeTask pointers. The tests cast them to this class to reach members such
// as m_mapSymbols, m_arrOrders and m_pStatus, and to replace the static s_pfnCreateGuid.
typedef CkaTradeRule_Tarsel_OCOCheckPrice Task;

// 2024-01-02 09:00:00 in Taipei.
const __time64_t kNow = 1704157200;
// Compared as text with m_strRuleGUID, so the upper-case letters matter here, while task GUIDs are
// expected in lower case.
const char kRuleGuid[] = "0A48633E-9755-42D7-A345-3AF14B8811F0";
// A rebuilt task that shows this value can only have taken it from field F07 of its string.
const char kStoredGuid[] = "8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";
const char* const kSymbolIDs[] = {"TXF.TF", "2330.TW", "TXOA.TF", "TXOB.TF"};

// Has the signature of CoCreateGuid so that it can stand in s_pfnCreateGuid. It leaves the GUID
// unwritten, so a caller has to go by the result.
HRESULT WINAPI FailingGuid(GUID*) { return E_FAIL; }

// A stored condition as BuildParam writes it, created at 08:30 on the day of kNow.
std::string Stored(const std::string& strMode, const std::string& strTrigger,
                   const std::string& strPrice1 = "101.5", const std::string& strPrice2 = "98",
                   const std::string& strCreated = "2024-01-02 08:30:00") {
  // Each field starts with its own "_#Fnn=" mark, so a test can append the progress field "_#F08="
  // directly. Mode "1" goes with a trigger of its own and "0" with the ordered symbol: Stored("1",
  // "2330.TW") gives F02=1 and F04=2330.TW, with prices 101.5 and 98.
  return "_#F00=1.00_#F01=" + strCreated + "_#F02=" + strMode + "_#F03=1_#F04=" + strTrigger +
         "_#F05=" + strPrice1 + "_#F06=" + strPrice2 + "_#F07=" + kStoredGuid;
}

// Every test starts from the same order of 3 lots of TXF.TF and changes m_settings or the panel
// from there. Tasks go into m_tasks as soon as they are made, so an assertion that ends a test
// early still leaves them to TearDown.
class MakeTaskTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The proxy is shared by all tests of the process. Without the reset, the counts of an earlier
    // test would be added to those of this one.
    QuoteProxy::Instance().Reset();
    hostkit::Registry& reg = hostkit::Registry::Instance();
    for (const char* pszID : kSymbolIDs) {
      const std::string strID = pszID;
      hostkit::KitSymbol symbol;
      symbol.strID = strID;
      // "TXF.TF" gives code "TXF" and exchange "TF". An id added to kSymbolIDs needs its dot:
      // without one, find returns npos, npos + 1 wraps to 0, and both parts become the whole id.
      symbol.strCode = strID.substr(0, strID.find('.'));
      symbol.strExchange = strID.substr(strID.find('.') + 1);
      // One symbol has a name that differs from its code, so a test can tell a trigger resolved to
      // "2330 台積電" from the bare "2330" that was typed.
      symbol.strName = symbol.strCode == "2330" ? Cp950("台積電") : symbol.strCode;
      reg.AddSymbol(symbol);
    }
    // With the clock held still, creation times can be compared to the second.
    AfxSetClockOverride(kNow);
    m_settings.m_eType = 1;
    m_settings.m_eTT = 0;
    m_settings.m_eBS = 'B';
    m_settings.m_strProdID = "TXF.TF";
    // Three lots can be split in ways that tell orders from lots: a division of 1 gives three
    // orders, a division of 2 gives orders of 2 and 1 lots.
    m_settings.m_nVol = 3;
    m_pRule->SetTradeSymbol(0, "TXF", "TF");
  }

  void TearDown() override {
    // Tasks go first, while the rule and the panel that PanelTest::TearDown takes down still
    // exist.
    for (ITradeTask* pTask : m_tasks) pTask->Release();
    // The GUID function is a static member and the clock override is global too, so both would
    // otherwise carry over into the next test.
    Task::s_pfnCreateGuid = CoCreateGuid;
    AfxClearClockOverride();
    PanelTest::TearDown();
  }

  // The panel as the user leaves it.
  void Fill(bool bOwn, const std::string& strTrigger, const std::string& strPrice1,
            const std::string& strPrice2) {
    // A click toggles the box, so it is made only when the box is in the other state.
    if (Checked(kOwnSymbolCheckID) != bOwn) Click(kOwnSymbolCheckID);
    // With the box off, strTrigger is ignored: the edit then shows the panel's own words for the
    // ordered symbol.
    if (bOwn) SetText(kTriggerEditID, strTrigger);
    SetText(kPrice1EditID, strPrice1);
    SetText(kPrice2EditID, strPrice2);
  }

  // MakeTaskFromParam; a task made is released at the end of the test.
  int Make(const std::string& strParam, Task** ppTask = nullptr, int* pbSending = nullptr) {
    ITradeTask* pTask = nullptr;
    // 7 is a value no test expects, so a call that leaves the flag unwritten fails the comparison
    // with 0 or 1.
    int bSending = 7;
    const int nResult =
        m_pRule->MakeTaskFromParam(strParam.c_str(), &m_settings, &pTask, &bSending);
    // Stored before the caller checks anything, so a failing check does not leak the task.
    if (pTask != nullptr) m_tasks.push_back(pTask);
    // A refusal passes null through: casting a null pointer gives null.
    if (ppTask != nullptr) *ppTask = static_cast<Task*>(pTask);
    if (pbSending != nullptr) *pbSending = bSending;
    return nResult;
  }

  // The symbol id of the handle in a slot, "" for none.
  static std::string SlotKey(Task* pTask, int nSlot) {
    // Slot 0 holds the ordered symbol or first leg, slot 1 a trigger of its own, slot 2 the second
    // leg of an option spread. A missing entry reads as "", the same way the tables of expected
    // slots write it.
    void* hSymbol = nullptr;
    if (!pTask->m_mapSymbols.Lookup(nSlot, hSymbol)) return "";
    return QuoteProxy::Instance().KeyOf(hSymbol);
  }

  // Each subscribed symbol once for quotes and once for ticks, nothing else.
  static void ExpectSubscribed(const std::vector<std::string>& ids) {
    // Goes through all known symbols and not just ids, so a subscription to a symbol that was not
    // asked for fails as well.
    for (const char* pszID : kSymbolIDs) {
      SCOPED_TRACE(pszID);
      // The wanted count is 1 or 0 and never more, so subscribing the same symbol twice is an
      // error.
      const int nWanted = std::count(ids.begin(), ids.end(), pszID) > 0 ? 1 : 0;
      EXPECT_EQ(QuoteProxy::Instance().QuoteSubscriptions(pszID), nWanted);
      EXPECT_EQ(QuoteProxy::Instance().TickSubscriptions(pszID), nWanted);
    }
    // The total covers what the loop cannot see, such as a handle kept on a symbol outside
    // kSymbolIDs. It takes ids to be free of duplicates.
    EXPECT_EQ(QuoteProxy::Instance().Outstanding(), static_cast<int>(ids.size()));
  }

  // Call it after ReleaseAll, since a live task still holds its handles. It also passes when no
  // handle was ever obtained (0 equals 0), so a test that means to prove a clean-up has to check
  // Obtained as well.
  static void ExpectNothingLeft() {
    ExpectSubscribed({});
    EXPECT_EQ(QuoteProxy::Instance().Released(), QuoteProxy::Instance().Obtained());
    EXPECT_EQ(QuoteProxy::Instance().BadCalls(), 0);
  }

  // The list is emptied because TearDown releases whatever is still in it, and a second release
  // would touch a deleted task.
  void ReleaseAll() {
    for (ITradeTask* pTask : m_tasks) pTask->Release();
    m_tasks.clear();
  }

  // Copies the texts alone, without their levels, so that whole logs can be compared or counted as
  // plain strings.
  std::vector<std::string> LogTexts() {
    std::vector<std::string> lines;
    for (const hostkit::KitLogLine& line : m_host.Log().Lines()) lines.push_back(line.strText);
    return lines;
  }

  hostkit::KitOrderSettings m_settings;
  // Holds one reference for each entry, given back exactly once by ReleaseAll or TearDown.
  std::vector<ITradeTask*> m_tasks;
};

// ---- What a task is made of.

TEST_F(MakeTaskTest, NewConditionOnTheOrderedSymbolWatchesItAlone) {
  Fill(false, "", "101.5", "98");
  m_host.Log().Clear();
  ITradeTask* pTask = nullptr;
  ASSERT_EQ(m_pRule->MakeTask(&m_settings, &pTask), 1);
  ASSERT_NE(pTask, nullptr);
  // MakeTask is called here without the help of Make, so the task has to be added by hand to be
  // released.
  m_tasks.push_back(pTask);
  Task* pMade = static_cast<Task*>(pTask);
  ExpectSubscribed({"TXF.TF"});
  EXPECT_EQ(SlotKey(pMade, 0), "TXF.TF");
  // When the ordered symbol is the trigger there is no entry for slot 1 at all, not an entry with
  // a null or repeated handle.
  EXPECT_EQ(pMade->m_mapSymbols.GetCount(), 1);

  const std::string strGuid = Bytes(pTask->GetTaskGUID());
  // 36 characters are 32 hexadecimal digits and 4 hyphens, without braces. The set below has no
  // capitals, so an upper-case GUID fails too.
  EXPECT_EQ(strGuid.size(), 36u);
  EXPECT_EQ(strGuid.find_first_not_of("0123456789abcdef-"), std::string::npos);
  const std::string strParam = Bytes(pMade->m_pStatus->m_strParam);
  // The GUID read from the task is put into the expected string, so F07 and GetTaskGUID have to
  // agree. F04 has the ordered symbol with '@' where its id has a dot, and F01 is kNow in Taipei
  // time.
  EXPECT_EQ(strParam,
            "_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=0_#F03=1_#F04=TXF@TF_#F05=101.5_#F06=98"
            "_#F07=" +
                strGuid);
  EXPECT_EQ(Bytes(pMade->m_pStatus->m_strRuleGUID), kRuleGuid);
  EXPECT_EQ(pMade->m_pStatus->m_tCreated, kNow);
  // 1 is the status of a condition that has sent nothing yet. The rebuild test below expects 4 for
  // one partly sent and 8 for one sent completely.
  EXPECT_EQ(pTask->GetStatus(), 1);
  const std::vector<std::string> lines = LogTexts();
  ASSERT_GE(lines.size(), 2u);
  // The entry is logged bare before anything is decided. The line with the finished string follows
  // exactly once, when the condition is made.
  EXPECT_EQ(lines.front(), "CkaTradeRule_Tarsel_OCO::MakeTaskCenter");
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "CkaTradeRule_Tarsel_OCO::MakeTaskCenter " + strParam),
      1);
  EXPECT_TRUE(m_pBoxes->Boxes().empty());

  // Through MakeTaskFromParam with no string: the same, with a GUID of its own.
  Task* pSecond = nullptr;
  int bSending = -1;
  ASSERT_EQ(Make("", &pSecond, &bSending), 1);
  EXPECT_EQ(bSending, 0);
  // The panel and the clock are unchanged, so the GUID is what tells the two conditions apart.
  EXPECT_NE(Bytes(pSecond->GetTaskGUID()), strGuid);

  ReleaseAll();
  ExpectNothingLeft();
}

// Makes one new condition for each arrangement of symbols and compares the three slots with the
// subscriptions, then releases it before the next case so that the counts start from nothing.
TEST_F(MakeTaskTest, EachKindOfConditionHoldsItsSymbolsInTheirSlots) {
  struct Case {
    const char* pszName;
    int eType;
    const char *pszProdID, *pszProdID2;
    bool bOwn;
    std::vector<std::string> slots;  // slot 0, 1, 2
  };
  // For type 6 the two settings "TXF" and "TF" join into the single symbol TXF.TF in slot 0, and
  // slot 2 stays empty. The option spread has a trigger of its own because a spread that watches
  // its own price is refused.
  const Case kCases[] = {
      {"own trigger", 1, "TXF.TF", "", true, {"TXF.TF", "2330.TW", ""}},
      {"two legs as one symbol", 6, "TXF", "TF", false, {"TXF.TF", "", ""}},
      // The second leg keeps a slot of its own beside the trigger.
      {"option spread", 3, "TXOA.TF", "TXOB.TF", true, {"TXOA.TF", "2330.TW", "TXOB.TF"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    m_settings.m_eType = c.eType;
    m_settings.m_strProdID = c.pszProdID;
    m_settings.m_strProdID2 = c.pszProdID2;
    Fill(c.bOwn, "2330", "101.5", "98");
    Task* pTask = nullptr;
    ASSERT_EQ(Make("", &pTask), 1);
    std::vector<std::string> ids;
    // The filled slots become the list of wanted subscriptions. The option spread gives three ids,
    // so three handles have to be outstanding.
    for (int nSlot = 0; nSlot < 3; ++nSlot) {
      EXPECT_EQ(SlotKey(pTask, nSlot), c.slots[nSlot]) << "slot " << nSlot;
      if (!c.slots[nSlot].empty()) ids.push_back(c.slots[nSlot]);
    }
    ExpectSubscribed(ids);
    if (c.bOwn) {
      CStringArray fields;
      // The index of a split field is the number in its mark: fields[2] is F02, the mode, and
      // fields[4] is F04, the trigger. The trigger is stored as the id 2330.TW although "2330" was
      // typed.
      CParamReader().SplitFields(pTask->m_pStatus->m_strParam, &fields);
      EXPECT_EQ(Bytes(fields[2]), "1");
      EXPECT_EQ(Bytes(fields[4]), "2330.TW");
      EXPECT_EQ(Text(kTriggerEditID), Cp950("2330 台積電"));  // resolved through the host's search
    }
    ReleaseAll();
    ExpectNothingLeft();
  }
}

// Rebuilds the same stored condition at three stages of sending. The GUID and the creation time
// have to come out the same each time; the status, the sending flag and the held orders follow
// from F08.
TEST_F(MakeTaskTest, RebuildKeepsTheIdentityCreationTimeAndProgressOfTheString) {
  // Rebuilt strings need no new GUID at all.
  Task::s_pfnCreateGuid = FailingGuid;
  m_settings.m_nVolDivide = 1;  // three orders of one lot
  struct Case {
    const char* pszProgress;
    int bSending;
    int nStatus;
    int nHeld;
  };
  // F08 starts with the number of orders sent and the time of the last one, followed by a volume
  // and a price for each order still held. In the second case 1 order is sent and two of 1 lot at
  // 101.5 are held, together the 3 lots ordered. In the third, 3 are sent and no pair follows.
  const Case kCases[] = {
      {"", 0, 1, 0},
      {"_#F08=1,2024/01/02_08:30:05,1,101.5000,1,101.5000,", 1, 4, 2},
      {"_#F08=3,2024/01/02_08:30:15,", 0, 8, 0},  // all sent
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszProgress);
    Task* pTask = nullptr;
    int bSending = -1;
    ASSERT_EQ(Make(Stored("0", "TXF@TF") + c.pszProgress, &pTask, &bSending), 1);
    // The flag is 1 only while orders are left to send, so both the untouched and the completed
    // condition give 0.
    EXPECT_EQ(bSending, c.bSending);
    EXPECT_EQ(pTask->GetStatus(), c.nStatus);
    EXPECT_EQ(pTask->m_arrOrders.GetSize(), c.nHeld);
    EXPECT_EQ(Bytes(pTask->GetTaskGUID()), kStoredGuid);
    // The string says 08:30 and the clock 09:00, hence 1800 seconds. A creation time taken from
    // the clock would give kNow.
    EXPECT_EQ(pTask->m_pStatus->m_tCreated, kNow - 1800);
    ReleaseAll();
  }
  ExpectNothingLeft();
}

// A round trip: the string comes from a live task's summary and not from Stored, so the writing
// and the reading of the format are checked against each other.
TEST_F(MakeTaskTest, RebuildFromTheStringATaskGaveMakesTheSameCondition) {
  Fill(true, "2330", "101.5", "98");
  Task* pFirst = nullptr;
  ASSERT_EQ(Make("", &pFirst), 1);
  TaskSummary summary;
  ASSERT_EQ(pFirst->GetTaskSummary(&summary), 1);
  // An hour later the creation time must still be kNow, which can then only come from the string.
  AfxSetClockOverride(kNow + 3600);
  Task* pRebuilt = nullptr;
  ASSERT_EQ(Make(Bytes(summary.m_strProgress), &pRebuilt), 1);
  EXPECT_EQ(Bytes(pRebuilt->GetTaskGUID()), Bytes(pFirst->GetTaskGUID()));
  EXPECT_EQ(pRebuilt->m_pStatus->m_tCreated, kNow);
  EXPECT_EQ(SlotKey(pRebuilt, 1), "2330.TW");
  // The strings are compared whole, so a rebuild may not reformat any field, or the text would
  // drift with each restart.
  EXPECT_EQ(Bytes(pRebuilt->m_pStatus->m_strParam), Bytes(summary.m_strProgress));
}

// The panel is set against the string in each case, and the subscriptions show which of the two
// was followed. The panel itself, its focus and the rule's trigger symbol have to stay as they
// were.
TEST_F(MakeTaskTest, RebuiltConditionIsDecidedByItsStringNotByThePanel) {
  struct Case {
    const char* pszName;
    bool bPanelOwn;  // what the panel shows meanwhile
    int eType;
    std::string strParam;
    std::vector<std::string> subscribed;
  };
  const Case kCases[] = {
      // A fresh panel after a restart: the stored own trigger is watched all the same.
      {"own trigger, fresh panel", false, 1, Stored("1", "2330.TW"), {"TXF.TF", "2330.TW"}},
      {"own trigger in the host's words", false, 1, Stored("1", "2330@TW"), {"TXF.TF", "2330.TW"}},
      {"ordered symbol, panel on its own", true, 1, Stored("0", "TXF@TF"), {"TXF.TF"}},
      // No leading digits: the ordered symbol, as the panel shows such a string.
      {"mode with a blank first", true, 1, Stored(" 1", "TXF@TF"), {"TXF.TF"}},
      {"mode with a sign", true, 1, Stored("-1", "TXF@TF"), {"TXF.TF"}},
      {"option spread, fresh panel",
       false,
       3,
       Stored("1", "2330.TW"),
       {"TXOA.TF", "2330.TW", "TXOB.TF"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    m_settings.m_eType = c.eType;
    m_settings.m_strProdID = c.eType == 3 ? "TXOA.TF" : "TXF.TF";
    m_settings.m_strProdID2 = c.eType == 3 ? "TXOB.TF" : "";
    // Prices 1 and 2 would fail the check that Price 1 is above Price 2, and 1101 is not a known
    // symbol. A rebuild that read the panel would therefore be refused.
    Fill(c.bPanelOwn, "1101", "1", "2");
    SetFocus(Ctl(kSendAtOnceCheckID));
    const std::string strTriggerBefore = Bytes(Rule()->m_strTriggerSymbol);
    // Cleared after the panel is filled, so that the count below covers the rebuild alone.
    m_host.Service().ClearCalls();
    ASSERT_EQ(Make(c.strParam), 1);
    ExpectSubscribed(c.subscribed);
    EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), strTriggerBefore);
    EXPECT_EQ(GetFocus(), Ctl(kSendAtOnceCheckID));
    EXPECT_EQ(Text(kTriggerEditID), c.bPanelOwn ? "1101" : Cp950("同交易商品"));
    // A stored trigger is already an id and is used without the host's search. "2330@TW" reaches
    // 2330.TW all the same.
    EXPECT_EQ(m_host.Service().Count("SearchSymbol"), 0);
    EXPECT_TRUE(m_pBoxes->Boxes().empty());
    ReleaseAll();
  }
  ExpectNothingLeft();
}

// ---- Refusals.

TEST_F(MakeTaskTest, EveryRefusalLeavesNoTaskHandleOrSubscription) {
  const std::string strSpread = Cp950("不支援選擇權價差商品洗價，請於下方選擇「委託不同商品」");
  const std::string strEmpty = Cp950("觸發商品不得為空值");
  const std::string strPrefix = "CkaTradeRule_Tarsel_OCO::";
  struct Case {
    const char* pszName;
    // Runs after the loop has restored the ordinary order, so a case states only what is different
    // about it.
    std::function<void()> arrange;
    std::string strParam;  // "" for a new condition
    std::string strBox;    // "" for none
    int nFocusID;  // where the focus is when the box shows (kSendAtOnceCheckID is where it was)
    std::string strLog;  // the last log line
    // Tells how far the making got. 0 means CheckParam refused it before any handle, 1 that only
    // the ordered symbol was looked up, 2 that a trigger or second leg followed. An unknown first
    // leg also gives 2, because both legs are looked up before the failure is reported.
    int nLookups;        // LxGetSymbol calls
  };
  // Returns a function instead of changing the settings at once, so that it can serve as arrange;
  // inside another lambda it is called directly with "()". The ids are captured as pointers, so
  // they have to outlive the table, as string literals do.
  auto type = [this](int eType, const char* pszID, const char* pszID2) {
    return [this, eType, pszID, pszID2] {
      m_settings.m_eType = eType;
      m_settings.m_strProdID = pszID;
      m_settings.m_strProdID2 = pszID2;
    };
  };
  auto nothing = [] {};
  const Case kCases[] = {
      {"type 6, no key for the two legs",
       [&] {
         type(6, "TXF", "TF")();
         m_host.Service().SetRefuseKeys(true);
       },
       "", Cp950("觸發商品股票代碼錯誤"), kSendAtOnceCheckID,
       strPrefix + "CheckParam" + Cp950("觸發商品股票代碼錯誤"), 0},
      {"type 3 watching its own price", type(3, "TXOA.TF", "TXOB.TF"), "", strSpread,
       kSendAtOnceCheckID, strPrefix + "CheckParam" + strSpread, 0},
      {"type 3 with an unknown second leg",
       [&] {
         type(3, "TXOA.TF", "NOPE.TF")();
         // A trigger of its own is needed to get past CheckParam, which refuses a spread on its
         // own price. Otherwise the unknown leg would never be looked up.
         Fill(true, "2330", "101.5", "98");
       },
       "", "", 0, strPrefix + "MakeTaskCenter new hSymbol2 handle error", 2},
      {"type 3 with an unknown first leg",
       [&] {
         type(3, "NOPE.TF", "TXOB.TF")();
         Fill(true, "2330", "101.5", "98");
       },
       "", "", 0, strPrefix + "MakeTaskCenter new symbol1 handle error", 2},
      {"unknown ordered symbol", type(1, "NOPE.TF", ""), "", "", 0,
       strPrefix + "MakeTaskCenter new symbol1 handle error", 1},
      {"own trigger left empty", [&] { Fill(true, "", "101.5", "98"); }, "", strEmpty,
       kTriggerEditID, strPrefix + "MakeTaskCenter new stockkey2 error" + strEmpty, 1},
      {"own trigger unknown", [&] { Fill(true, "9999", "101.5", "98"); }, "", strSpread,
       kTriggerEditID, strPrefix + "MakeTaskCenter new Symbol2 handle error" + strSpread, 2},
      {"prices that fail the panel's check", [&] { Fill(false, "", "100", "100"); }, "",
       Cp950("價格一需大於價格二"), kPrice1EditID, strPrefix + "MakeTaskCenter strParam empty", 1},
      {"no GUID for a new task", [] { Task::s_pfnCreateGuid = FailingGuid; }, "", "", 0,
       strPrefix + "MakeTaskCenter new guid error", 1},
      // Stored conditions: refused by what the string says, the focus left alone.
      {"stored type 3 on its own price",
       [&] {
         type(3, "TXOA.TF", "TXOB.TF")();
         // The panel is valid for a spread here, so the refusal can only come from mode 0 in the
         // string.
         Fill(true, "2330", "101.5", "98");
       },
       Stored("0", "TXOA@TF"), strSpread, kSendAtOnceCheckID, strPrefix + "CheckParam" + strSpread,
       0},
      {"stored own trigger empty", nothing, Stored("1", ""), strEmpty, kSendAtOnceCheckID,
       strPrefix + "MakeTaskCenter new stockkey2 error" + strEmpty, 1},
      {"stored trigger unknown", nothing, Stored("1", "9999.TW"), strSpread, kSendAtOnceCheckID,
       strPrefix + "MakeTaskCenter new Symbol2 handle error" + strSpread, 2},
      {"stored Price 1 empty", nothing, Stored("0", "TXF@TF", "", "98"), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("價格一不得為空值"), 1},
      {"stored Price 1 no number", nothing, Stored("0", "TXF@TF", "abc", "98"), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("「價格一」欄位值 abc 輸入有誤"), 1},
      {"stored Price 2 empty", nothing, Stored("0", "TXF@TF", "101", ""), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("價格二不得為空值"), 1},
      {"stored Price 2 no number", nothing, Stored("0", "TXF@TF", "101", "9%s"), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("「價格二」欄位值 9%s 輸入有誤"), 1},
      {"stored prices equal", nothing, Stored("0", "TXF@TF", "100", "100"), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("價格一需大於價格二"), 1},
      {"stored prices reversed", nothing, Stored("0", "TXF@TF", "98", "101.5"), "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("價格一需大於價格二"), 1},
      // Held orders that do not come back (0 lots) leave nothing to send without watching.
      {"stored trigger unknown, no held order back", nothing,
       Stored("1", "9999.TW") + "_#F08=0,t,0,100.0000,", strSpread, kSendAtOnceCheckID,
       strPrefix + "MakeTaskCenter new Symbol2 handle error" + strSpread, 2},
      {"stored prices reversed, no held order back", nothing,
       Stored("0", "TXF@TF", "98", "101.5") + "_#F08=0,t,0,100.0000,", "", 0,
       strPrefix + "MakeTaskCenter stored price error" + Cp950("價格一需大於價格二"), 1},
      {"stored trigger unknown and prices reversed, no held order back", nothing,
       Stored("1", "9999.TW", "98", "101.5") + "_#F08=0,t,0,100.0000,", strSpread,
       kSendAtOnceCheckID, strPrefix + "MakeTaskCenter new Symbol2 handle error" + strSpread, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Settings, panel, key refusal and GUID function are all put back before arrange, since a case
    // may have changed any of them and the next one relies on the defaults.
    type(1, "TXF.TF", "")();
    Fill(false, "", "101.5", "98");
    m_host.Service().SetRefuseKeys(false);
    Task::s_pfnCreateGuid = CoCreateGuid;
    c.arrange();
    // Set after arrange, because filling the panel can move the focus. The counters and logs are
    // cleared after that, so they cover the making alone.
    SetFocus(Ctl(kSendAtOnceCheckID));
    QuoteProxy::Instance().Reset();
    m_pBoxes->Clear();
    m_host.Log().Clear();

    Task* pTask = nullptr;
    int bSending = -1;
    EXPECT_EQ(Make(c.strParam, &pTask, &bSending), 0);
    EXPECT_EQ(pTask, nullptr);
    EXPECT_EQ(bSending, 0);
    ExpectNothingLeft();
    // Counts calls, not successes: a lookup of an unknown symbol is included.
    EXPECT_EQ(QuoteProxy::Instance().Count("LxGetSymbol"), c.nLookups);
    ASSERT_GE(m_host.Log().Count(), 1);
    EXPECT_EQ(m_host.Log().Lines().front().strText, strPrefix + "MakeTaskCenter");
    EXPECT_EQ(m_host.Log().Last().strText, c.strLog);
    EXPECT_EQ(m_host.Log().Last().nLevel, 1);
    if (c.strBox.empty()) {
      EXPECT_TRUE(m_pBoxes->Boxes().empty());
    } else {
      ASSERT_EQ(m_pBoxes->Boxes().size(), 1u);
      const CapturedBox& box = m_pBoxes->Boxes()[0];
      EXPECT_EQ(box.strText, c.strBox);
      EXPECT_EQ(box.strCaption, Cp950("訊息"));
      EXPECT_EQ(box.hOwner, m_hHost);
      // Shows the order of the two steps: for a wrong entry on the panel the focus is moved to
      // that field before the box opens. A stored condition has no field to correct, so the focus
      // is still on the check box.
      EXPECT_EQ(box.hFocusBefore, Ctl(c.nFocusID));
    }
  }
}

// Once part of a condition is sent, the rest must go out even if the trigger or the prices can no
// longer be used. The same strings without orders left to send are refused in the test above.
TEST_F(MakeTaskTest, AHalfSentConditionSendsItsHeldOrdersWhateverBecameOfItsTrigger) {
  const std::string strPrefix = "CkaTradeRule_Tarsel_OCO::";
  m_settings.m_nVolDivide = 2;  // orders of 2 and 1 lots, the first sent
  // One order is sent (the one of 2 lots), and one of 1 lot at 101.5 is held. The first number
  // counts orders, not lots.
  const std::string strHeld = "_#F08=1,2024/01/02_08:30:05,1,101.5000,";
  struct Case {
    const char* pszName;
    std::string strParam;
    std::string strProblem;  // the log line of what would have refused it
  } const kCases[] = {
      {"trigger unknown", Stored("1", "9999.TW") + strHeld,
       "MakeTaskCenter new Symbol2 handle error" +
           Cp950("不支援選擇權價差商品洗價，請於下方選擇「委託不同商品」")},
      {"trigger empty", Stored("1", "") + strHeld,
       "MakeTaskCenter new stockkey2 error" + Cp950("觸發商品不得為空值")},
      {"prices reversed", Stored("0", "TXF@TF", "98", "101.5") + strHeld,
       "MakeTaskCenter stored price error" + Cp950("價格一需大於價格二")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    m_pBoxes->Clear();
    m_host.Log().Clear();
    Task* pTask = nullptr;
    int bSending = -1;
    ASSERT_EQ(Make(c.strParam, &pTask, &bSending), 1);
    EXPECT_EQ(bSending, 1);
    EXPECT_EQ(pTask->GetStatus(), 4);
    ASSERT_EQ(pTask->m_arrOrders.GetSize(), 1);
    // 1 lot is the remainder of 3 after the order of 2, so neither the whole volume nor the part
    // already sent goes out again.
    EXPECT_EQ(pTask->m_arrOrders[0]->m_nOrderVol, 1);
    EXPECT_EQ(SlotKey(pTask, 0), "TXF.TF");
    // The trigger slot stays empty because nothing is compared any more. The ordered symbol in
    // slot 0 is still held.
    EXPECT_EQ(SlotKey(pTask, 1), "");
    EXPECT_TRUE(m_pBoxes->Boxes().empty());
    // The problem is logged as in a refusal, but no box is shown and the last line says that the
    // orders go out without watching.
    EXPECT_TRUE(m_host.Log().Contains(strPrefix + c.strProblem));
    EXPECT_EQ(m_host.Log().Last().strText,
              strPrefix + "MakeTaskCenter held orders sent without watching");
    ReleaseAll();
  }
  ExpectNothingLeft();
}

TEST_F(MakeTaskTest, WithoutOrderSettingsOrHostServiceNothingIsAsked) {
  Fill(false, "", "101.5", "98");
  m_host.Log().Clear();
  ITradeTask* pTask = nullptr;
  EXPECT_EQ(m_pRule->MakeTask(nullptr, &pTask), 0);
  // Compares the whole log: the entry line is written before the settings are checked, and nothing
  // after it.
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"CkaTradeRule_Tarsel_OCO::MakeTaskCenter"});

  // A rule whose host gave it no service could make a task that never compares a price.
  m_host.SetHostService(nullptr);
  ITradeRule* pBare = NewRule(m_hHost);
  m_host.SetHostService(&m_host.Service());
  ASSERT_NE(pBare, nullptr);
  // Type 6 needs the service for the key of its two legs and type 1 does not, yet both have to be
  // refused, for a new and for a stored condition.
  for (int eType : {1, 6}) {
    m_settings.m_eType = eType;
    int bSending = -1;
    EXPECT_EQ(pBare->MakeTaskFromParam("", &m_settings, &pTask, &bSending), 0);
    EXPECT_EQ(
        pBare->MakeTaskFromParam(Stored("0", "TXF@TF").c_str(), &m_settings, &pTask, &bSending), 0);
    EXPECT_EQ(bSending, 0);
  }
  pBare->Release();
  EXPECT_EQ(pTask, nullptr);
  EXPECT_EQ(QuoteProxy::Instance().Count("LxGetSymbol"), 0);
  EXPECT_TRUE(m_pBoxes->Boxes().empty());
}

// Covers each missing output in turn, for new and stored conditions. The checks come before the
// entry line is logged, so the log stays empty, unlike with missing settings.
TEST_F(MakeTaskTest, NullOutputsAreRefusedBeforeAnyWork) {
  Fill(false, "", "101.5", "98");
  m_host.Log().Clear();
  ITradeTask* pTask = nullptr;
  int bSending = 7;
  EXPECT_EQ(m_pRule->MakeTask(&m_settings, nullptr), 0);
  EXPECT_EQ(
      m_pRule->MakeTaskFromParam(Stored("0", "TXF@TF").c_str(), &m_settings, nullptr, &bSending),
      0);
  EXPECT_EQ(bSending, 0);  // a given flag reads 0 whatever else is missing
  EXPECT_EQ(m_pRule->MakeTaskFromParam("", &m_settings, &pTask, nullptr), 0);
  // Called directly as well, because it has to refuse a null flag by itself and not rely on
  // MakeTaskFromParam.
  EXPECT_EQ(Rule()->MakeTaskCenter("", &m_settings, &pTask, nullptr), 0);
  EXPECT_EQ(pTask, nullptr);
  EXPECT_EQ(m_host.Log().Count(), 0);
  EXPECT_EQ(QuoteProxy::Instance().Count("LxGetSymbol"), 0);
}

// These errors leave as exceptions and not as a result of 0. What was obtained up to then has to
// be given back before the exception reaches the host.
TEST_F(MakeTaskTest, SetUpErrorsReachTheHostAfterTheCleanUp) {
  struct Case {
    const char* pszName;
    std::string strParam;
    __time64_t tNow;
    HRESULT hr;
  };
  // "yesterday" cannot be read as a date and gives E_FAIL. The second case is a new condition, as
  // only that takes its creation time from the clock, and -1 has no local time.
  const Case kCases[] = {
      {"unreadable stored creation time", Stored("1", "2330.TW", "101.5", "98", "yesterday"), kNow,
       E_FAIL},
      {"a clock without local time", "", -1, E_INVALIDARG},
  };
  Fill(false, "", "101.5", "98");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    AfxSetClockOverride(c.tNow);
    QuoteProxy::Instance().Reset();
    ITradeTask* pTask = nullptr;
    int bSending = -1;
    try {
      m_pRule->MakeTaskFromParam(c.strParam.c_str(), &m_settings, &pTask, &bSending);
      // Reached only when the call returns normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const CHResultException& e) {
      EXPECT_EQ(e.m_hr, c.hr);
    }
    EXPECT_EQ(pTask, nullptr);
    // At least one handle must have been taken before the error. Without this check the next line
    // would also pass if the error came too early to need a clean-up.
    EXPECT_GE(QuoteProxy::Instance().Obtained(), 1);
    ExpectNothingLeft();
  }
}

}  // namespace
