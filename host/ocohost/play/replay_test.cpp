// The replay loop against a scripted task that implements ITradeTask the simple way: it fires on
// Price 1 or Price 2, holds its orders with send times, sends the due ones through the host's
// order interface and reports its progress as "held=N,". The loop's own duties are what is
// tested: the clock, the subscriptions, the sending cycle, the stored progress, confirmations,
// restarts and errors.
#include "host/ocohost/play/replay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/play/play_condition.h"
#include "sdk/order.h"
#include "sdk/quote_proxy.h"

namespace ocohost {
namespace {

// Plays a small session of five ticks through the replay and compares the events and the fake's
// own notes with moments worked out by hand. A test loads the session, often with a tail of its
// own, adjusts the Script, plays, then reads the Timeline and the Record. The fixture owns Script
// and Record and the fakes hold references, so both outlast a task that a restart releases.
// Changes to the trigger prices must follow Load, which sets them again. The last two tests leave
// the fake out and look at the clock pin and at a module that fails to load.
struct Script {
  double fPrice1 = 0;
  double fPrice2 = 0;
  // The number of times CheckTask divides the quoted price by ten before comparing it; 0 suits the
  // future, which has no decimals.
  int nDP = 0;
  int nOrders = 3;
  int nInterval = 5;
  bool bDirect = true;
  // Counted from 0 over the whole Record, so 1 throws at the second call and -1 at none.
  int nThrowAtCheck = -1;  // CheckTask call that throws E_FAIL
};

// Shared by the task before a restart and the one after it, so the counts cover the whole play. A
// test that plays more than once has to reset it between plays.
struct Record {
  std::vector<__time64_t> sendPasses;  // the clock at every CheckSendOrder
  std::vector<std::pair<int, int>> passArgs;
  int nChecks = 0;
  int nSchedules = 0;
  int nCancels = 0;
  int nReleases = 0;
  std::vector<std::string> remadeFrom;
};

// The status numbers it moves through: 1 watches prices, 2 waits for the confirmation, 4 sends, 8
// is finished. CheckTask leaves 1, ScheduleOrders leads to 4, and a cancel or the last send leads
// to 8.
class FakeTask final : public ITradeTask {
 public:
  FakeTask(const Script& script, Record& record, IOrderHost* pOrderHost, const char* pszSymbol,
           int nHeld)
      : m_script(script), m_record(record), m_pOrderHost(pOrderHost) {
    // The symbol handle and the tick subscription taken here are given back in Release, one for
    // one. The first test counts on that when it expects nothing outstanding.
    m_hSymbol = LxGetSymbol(pszSymbol);
    LxSymbolAddTick(m_hSymbol, 1, 0, 2);
    const __time64_t t = AfxGetCurrentTime64();
    // The progress string holds only a count, so a rebuilt task times its orders afresh from the
    // current clock: with two held at 09:00:10 they fall due at :10 and :15.
    for (int i = 0; i < nHeld; ++i) m_held.push_back(t + i * m_script.nInterval);
    m_nStatus = nHeld > 0 ? 4 : 1;
  }

  int GetStatus() override { return m_nStatus; }
  int CheckTask(QuoteRecord* pQuote, int* pbFired, int* pnSendMode, CString* pstrBatch) override {
    // The count goes up before the throw, so the failing call is included in nChecks.
    if (m_record.nChecks++ == m_script.nThrowAtCheck) AfxThrowHResult(E_FAIL);
    if (m_nStatus != 1) return 0;
    double f = pQuote->nPrice;
    for (int i = 0; i < m_script.nDP; ++i) f /= 10;
    // Returns without firing only strictly between the two prices: with 110 and 90, a price of 105
    // goes on watching and 110 itself fires.
    if (f < m_script.fPrice1 && f > m_script.fPrice2) return 1;
    const __time64_t t = AfxGetCurrentTime64();
    // The first order is due at the firing moment itself, so a firing at 09:00:10 gives :10, :15
    // and :20.
    for (int i = 0; i < m_script.nOrders; ++i) m_held.push_back(t + i * m_script.nInterval);
    *pbFired = 1;
    *pnSendMode = m_script.bDirect ? 1 : 2;
    *pstrBatch = "batch-1";
    m_nStatus = m_script.bDirect ? 4 : 2;
    return 1;
  }
  void SetStatusStartStop(int) override {}
  int GetTaskSummary(TaskSummary* pSummary) override {
    pSummary->m_nStatus = m_nStatus;
    pSummary->m_strStatusText.Format("S%d", m_nStatus);
    // RemakeTask reads the count from a fixed place in this text, so the two must change together.
    pSummary->m_strProgress.Format("held=%d,", static_cast<int>(m_held.size()));
    return 1;
  }
  void Release() override {
    ++m_record.nReleases;
    LxSymbolRemoveTick(m_hSymbol, 1, 2);
    LxReleaseSymbol(m_hSymbol);
    // The task frees itself, so no member may be touched after this and the caller's pointer is
    // dead.
    delete this;
  }
  CString GetTaskGUID() override { return "task"; }
  int CheckSendOrder(int nDate, int nTime, int* pbSent, int* pbDone) override {
    const __time64_t t = AfxGetCurrentTime64();
    m_record.sendPasses.push_back(t);
    m_record.passArgs.emplace_back(nDate, nTime);
    CArray<CZedodoOrder*, CZedodoOrder*> due;
    // The held times are in ascending order, so looking at the front is enough; everything due by
    // now goes out in one batch.
    while (!m_held.empty() && m_held.front() <= t) {
      CZedodoOrder* pOrder = new CZedodoOrder;
      pOrder->m_eBS = 'B';
      pOrder->m_nOrderVol = 1;
      pOrder->m_tSendTime = m_held.front();
      pOrder->m_fOrderPrice = 100.0;
      due.Add(pOrder);
      m_held.erase(m_held.begin());
    }
    *pbSent = due.GetSize() > 0 ? 1 : 0;
    // The orders are still the task's and are deleted right after the call, so the pointers are
    // good only while SendOrders runs.
    if (*pbSent) m_pOrderHost->SendOrders(&due);
    for (INT_PTR i = 0; i < due.GetSize(); ++i) delete due[i];
    *pbDone = m_held.empty() ? 1 : 0;
    // Done in the same pass as the last send, which is why the sending cycle has no pass after
    // 09:00:20 in the first test.
    if (m_held.empty()) m_nStatus = 8;
    return 1;
  }
  void GetStatusRecord(TaskStatusRecord* pOut) override { pOut->m_strParam = "param"; }
  int CancelOrder(CString*) override {
    ++m_record.nCancels;
    m_held.clear();
    m_nStatus = 8;
    return 1;
  }
  int ScheduleOrders(CString*) override {
    ++m_record.nSchedules;
    const __time64_t t = AfxGetCurrentTime64();
    // The waiting orders are timed again from the answer: asked at 09:00:10 and accepted 3 s
    // later, they go at :13, :18 and :23.
    for (size_t i = 0; i < m_held.size(); ++i) m_held[i] = t + i * m_script.nInterval;
    m_nStatus = 4;
    return 1;
  }

 private:
  const Script& m_script;
  Record& m_record;
  IOrderHost* m_pOrderHost;
  HSYMBOL m_hSymbol = nullptr;
  std::vector<__time64_t> m_held;
  int m_nStatus = 1;
};

class FakeMaker : public TaskMaker {
 public:
  FakeMaker(const Script& script, Record& record, IOrderHost* pOrderHost)
      : m_script(script), m_record(record), m_pOrderHost(pOrderHost) {}

  ITradeTask* MakeTask() override {
    if (!m_bMakes) return nullptr;
    return new FakeTask(m_script, m_record, m_pOrderHost, "IXF.TF", 0);
  }
  ITradeTask* RemakeTask(const CString& strStored, int* pbSending) override {
    m_record.remadeFrom.push_back(strStored.GetString());
    // Skips the five characters of "held=", and atoi stops at the comma: "held=2," gives 2 and a
    // sending task, "held=0," gives 0 and one that watches again.
    const int nHeld = atoi(strStored.GetString() + 5);
    *pbSending = nHeld > 0 ? 1 : 0;
    return new FakeTask(m_script, m_record, m_pOrderHost, "IXF.TF", nHeld);
  }

  bool m_bMakes = true;

 private:
  const Script& m_script;
  Record& m_record;
  IOrderHost* m_pOrderHost;
};

const char kSession[] = R"(ticks = "t.csv"
[exchanges]
TF = 2
TW = 1
[[symbols]]
id = "IXF.TF"
name = "f"
type = 1
decimals = 0
[[symbols]]
id = "8888.TW"
name = "s"
type = 2
decimals = 2
[order]
symbol = "IXF.TF"
side = "B"
volume = 3
[panel]
price1 = "110"
price2 = "90"
)";

// Ticks of the future, a stock tick in between, the future reaching 110 at 09:00:10.
const char kTicks[] =
    "2024-01-02,09:00:00,IXF.TF,100\n"
    "2024-01-02,09:00:04,8888.TW,200.00\n"
    "2024-01-02,09:00:05,IXF.TF,105\n"
    "2024-01-02,09:00:10,IXF.TF,110\n"
    "2024-01-02,09:00:12,IXF.TF,111\n";

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    Load(kSession);
  }
  void TearDown() override {
    // The quote service and the registry are single objects for the whole process, so what one
    // test leaves in them would reach the next.
    hostkit::QuoteProxy::Instance().Reset();
    hostkit::Registry::Instance().Clear();
  }

  void Load(const std::string& strSession) {
    InputError error;
    ASSERT_TRUE(ParseSession(strSession, "s.toml", &m_session, &error)) << error.Text();
    // The session is parsed first because the ticks are read against it.
    ASSERT_TRUE(ParseTicks(m_session, kTicks, "t.csv", &m_ticks, &error)) << error.Text();
    hostkit::Registry& registry = hostkit::Registry::Instance();
    registry.Clear();
    for (const auto& exchange : m_session.exchanges) registry.AddExchange(exchange);
    for (const auto& symbol : m_session.symbols) registry.AddSymbol(symbol.kit);
    hostkit::QuoteProxy::Instance().Reset();
    // The same limits as the session's panel, repeated because the fake reads its Script and never
    // the panel.
    m_script.fPrice1 = 110;
    m_script.fPrice2 = 90;
  }

  PlayEnd Play() {
    // Kept in the fixture because the tests read the events after the replay, a local of this
    // function, is gone.
    m_timeline = std::make_unique<Timeline>(m_session);
    FakeMaker maker(m_script, m_record, &m_host.Orders());
    maker.m_bMakes = m_bMakes;
    Replay replay(m_session, maker, m_host, *m_timeline);
    return replay.Run(m_ticks, ReplayOptions());
  }

  // Takes a time as HHMMSS on the first tick's day and counts from that tick, which is at
  // 09:00:00: 90013 gives 0 hours, 0 minutes and 13 seconds after it.
  __time64_t At(int nTime) const {
    return m_ticks.front().t + (nTime / 10000 - 9) * 3600 + nTime / 100 % 100 * 60 + nTime % 100;
  }
  std::vector<__time64_t> TimesOf(EventKind eKind) const {
    std::vector<__time64_t> out;
    for (const Event* e : m_timeline->Of(eKind)) out.push_back(e->t);
    return out;
  }

  Session m_session;
  std::vector<Tick> m_ticks;
  Script m_script;
  Record m_record;
  hostkit::KitRuleHost m_host;
  std::unique_ptr<Timeline> m_timeline;
  bool m_bMakes = true;
};

TEST_F(ReplayTest, SendsOncePerSecondWhileSendingAndStoresProgressAfterEachSend) {
  ASSERT_EQ(Play(), PlayEnd::kPlayed);
  // Every second from the firing until nothing is held, and never while watching.
  std::vector<__time64_t> expected;
  // Eleven passes. The last tick is at 09:00:12, so those from :13 on show that the cycle goes on
  // after the ticks have run out.
  for (int s = 10; s <= 20; ++s) expected.push_back(At(90000 + s));
  EXPECT_EQ(m_record.sendPasses, expected);
  EXPECT_EQ(m_record.passArgs.front(), std::make_pair(20240102, 90010));
  EXPECT_EQ(TimesOf(EventKind::SEND), (std::vector<__time64_t>{At(90010), At(90015), At(90020)}));
  // The tick of the stock never reached the task: four future ticks, one of them after the firing.
  EXPECT_EQ(m_record.nChecks, 4);
  // The string stored after a pass that sent already counts that send.
  std::vector<std::string> stored;
  for (const Event* e : m_timeline->Of(EventKind::PROGRESS)) stored.push_back(e->strText);
  EXPECT_EQ(stored,
            (std::vector<std::string>{"held=0,", "held=3,", "held=2,", "held=1,", "held=0,"}));
  const std::vector<const Event*> fired = m_timeline->Of(EventKind::FIRED);
  ASSERT_EQ(fired.size(), 1u);
  // CheckTask reports no side, so the replay has to work out by itself that 110 reached Price 1.
  EXPECT_EQ(fired[0]->nSide, 1);
  EXPECT_EQ(fired[0]->t, At(90010));
  const Event* summary = m_timeline->Of(EventKind::SUMMARY).at(0);
  EXPECT_EQ(summary->nOrders, 3);
  EXPECT_EQ(summary->tFirst, At(90010));
  EXPECT_EQ(summary->tLast, At(90020));
  EXPECT_EQ(m_record.nReleases, 1);
  EXPECT_EQ(hostkit::QuoteProxy::Instance().Outstanding(), 0);
}

TEST_F(ReplayTest, AnswersTheConfirmationAfterTheSessionsDelay) {
  for (bool bAccept : {true, false}) {
    SCOPED_TRACE(bAccept);
    m_record = Record();
    Load(std::string(kSession) + "send_directly = false\n[confirm]\naccept = " +
         (bAccept ? "true" : "false") + "\nafter = 3\n");
    // Has to agree with send_directly in the tail, since the fake does not see the session.
    m_script.bDirect = false;
    ASSERT_EQ(Play(), PlayEnd::kPlayed);
    const std::vector<const Event*> confirms = m_timeline->Of(EventKind::CONFIRM);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0]->t, At(90013));
    EXPECT_EQ(confirms[0]->strBatch, "batch-1");
    EXPECT_EQ(m_record.nSchedules, bAccept ? 1 : 0);
    EXPECT_EQ(m_record.nCancels, bAccept ? 0 : 1);
    EXPECT_EQ(TimesOf(EventKind::SEND),
              bAccept ? (std::vector<__time64_t>{At(90013), At(90018), At(90023)})
                      : std::vector<__time64_t>{});
  }
}

TEST_F(ReplayTest, RestartRebuildsFromTheStringStoredAfterTheSend) {
  Load(std::string(kSession) + "[[restart]]\nafter_sends = 1\n");
  ASSERT_EQ(Play(), PlayEnd::kPlayed);
  // A string stored before the send would read "held=3," and the rebuilt task would send the first
  // order a second time, four in all.
  EXPECT_EQ(m_record.remadeFrom, std::vector<std::string>{"held=2,"});
  const std::vector<const Event*> restarts = m_timeline->Of(EventKind::RESTART);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0]->t, At(90010));
  EXPECT_TRUE(restarts[0]->bSending);
  // Three orders in all, each once: one before the restart, two after it.
  EXPECT_EQ(m_timeline->Of(EventKind::SUMMARY).at(0)->nOrders, 3);
  // The restart comes within the pass of 09:00:10 and the new task holds orders for :10 and :15.
  // The first of them is already due, so it goes at the next pass, :11, and the other at :15.
  EXPECT_EQ(TimesOf(EventKind::SEND), (std::vector<__time64_t>{At(90010), At(90011), At(90015)}));
  EXPECT_EQ(m_record.nReleases, 2);
}

TEST_F(ReplayTest, RestartAtAMomentBetweenTicks) {
  // Falls between the ticks of 09:00:05 and 09:00:10, so no tick brings it about. The task has not
  // fired yet, and the rebuilt one still fires at :10 and sends all three orders.
  Load(std::string(kSession) + "[[restart]]\nat = 09:00:07\n");
  ASSERT_EQ(Play(), PlayEnd::kPlayed);
  EXPECT_EQ(TimesOf(EventKind::RESTART), std::vector<__time64_t>{At(90007)});
  EXPECT_EQ(m_record.remadeFrom, std::vector<std::string>{"held=0,"});
  EXPECT_EQ(m_timeline->Of(EventKind::SUMMARY).at(0)->nOrders, 3);
}

TEST_F(ReplayTest, RestartsAndConfirmationsThatNeverCameAreWarnings) {
  // In the first case restart 1 happens and gives no warning, yet the others keep their places in
  // the session as numbers 2 and 3. The last case has its restart at the third and final send,
  // which still counts as happened, so no warning is expected.
  struct Case {
    std::string strTail;  // appended to the session
    bool bDirect;
    std::vector<std::string> warnings;
  } cases[] = {
      {"[[restart]]\nafter_sends = 1\n[[restart]]\nafter_sends = 9\n"
       "[[restart]]\nat = 2024-01-03 09:00:00\n",
       true,
       {"restart[2] (line 24) never happened: after_sends = 9, but the plug-in sent 3 times",
        "restart[3] (line 26) never happened: its moment 2024-01-03 09:00:00 comes after the "
        "session's end"}},
      {"[confirm]\naccept = true\n",
       true,
       {"confirm (line 22) never happened: the condition sent at once, without asking"}},
      {"send_directly = false\n[confirm]\naccept = true\nafter = 86400\n",
       false,
       {"confirm (line 23) never happened: the answer, 86400 s after the question, comes after "
        "the session's end"}},
      {"[[restart]]\nafter_sends = 3\n", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strTail);
    m_record = Record();
    Load(std::string(kSession) + c.strTail);
    // Set after Load and for every case, because the Script carries over from one case to the
    // next.
    m_script.bDirect = c.bDirect;
    ASSERT_EQ(Play(), PlayEnd::kPlayed);
    std::vector<std::string> warnings;
    for (const Event* e : m_timeline->Of(EventKind::WARNING)) warnings.push_back(e->strText);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST_F(ReplayTest, AnErrorOfThePluginEndsThePlayAsFailed) {
  // The second call is the tick of 09:00:05: the stock's tick at :04 is not handed to the task and
  // does not count.
  m_script.nThrowAtCheck = 1;
  EXPECT_EQ(Play(), PlayEnd::kPluginFailed);
  const std::vector<const Event*> errors = m_timeline->Of(EventKind::FAILURE);
  ASSERT_EQ(errors.size(), 1u);
  // The value of E_FAIL, which the fake throws; the event's text names the call that let it
  // through.
  EXPECT_EQ(errors[0]->nHResult, 0x80004005u);
  EXPECT_EQ(errors[0]->strText, "CheckTask");
  EXPECT_EQ(errors[0]->t, At(90005));
  // A task that has failed is still released, and only once.
  EXPECT_EQ(m_record.nReleases, 1);
  EXPECT_EQ(m_record.nChecks, 2);
}

TEST_F(ReplayTest, NoTaskMadeIsAFailedPlay) {
  m_bMakes = false;
  EXPECT_EQ(Play(), PlayEnd::kPluginFailed);
  EXPECT_EQ(m_timeline->Of(EventKind::NO_TASK).size(), 1u);
  EXPECT_EQ(m_record.nChecks, 0);
}

// A clock pin left behind would make every later "now" of the process a session's moment.
TEST(ScopedClockTest, PinsTheClockWhileItLivesAndClearsItWhenAnExceptionLeavesTheScope) {
  const __time64_t kMoment = 1704157200;  // 2024-01-02, far from the test's own day
  try {
    ScopedClock clock(kMoment);
    EXPECT_EQ(AfxGetCurrentTime64(), kMoment);
    throw CHResultException(E_FAIL);
  } catch (const CHResultException&) {
  }
  // The two clocks are read one after the other, so a few seconds between them are allowed; a pin
  // left in place would be off by far more.
  EXPECT_NEAR(static_cast<double>(AfxGetCurrentTime64()), static_cast<double>(AfxGetSystemTime64()),
              5.0);
}

TEST_F(ReplayTest, APlayWhoseModuleCannotBeLoadedNeverStartsAndLeavesTheClockFree) {
  Timeline timeline(m_session);
  PlayRequest request;
  request.strModulePath = "/nonexistent/no_such_module.so";
  const PlayResult played = PlayCondition(m_session, m_ticks, request, m_host, timeline);
  EXPECT_FALSE(played.bStarted);
  EXPECT_FALSE(played.strError.empty());
  // The first tick's moment is what the clock would show if the failed start had left it pinned
  // there.
  EXPECT_NE(AfxGetCurrentTime64(), m_ticks.front().t);
}

}  // namespace
}  // namespace ocohost
