// The results worked out as the ticks pass against the whole-array market they replace, over
// seeded random runs: ticks of three symbols over one to three days with gaps and several ticks a
// second, orders of every kind sent inside and outside the windows, before the first tick, at a
// tick's own second and after the last; fed at once and fed as a replay feeds them.
#include "host/ocohost/market/run_collector.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "host/kit/host_objects.h"
#include "host/ocohost/market/reference_market_test.h"
#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/os/os.h"
#include "sdk/order_codes.h"

namespace ocohost {
namespace {

// Draws random runs from a seed, works out each run's results in two ways and compares them bit
// for bit. One Dice per run feeds the session text, the ticks and then the events, each step using
// what the earlier ones made. The tests hand that run to the reference functions and to the
// streaming code, either with the whole timeline at once or through ReplayFeed, which grows the
// timeline tick by tick. The ExpectSame overloads then walk both results field by field.
// Collectors must be built before their calendar gets its first tick.
const char* const kSymbols[] = {"1111.TW", "2222.TW", "3333.TW"};

struct RandomRun {
  Session session;
  std::vector<Tick> ticks;
  std::vector<Event> events;  // in time order
};

// One generator serves all the draws of a run, so adding, removing or moving a draw changes
// everything drawn after it for that seed. The library's distribution is implementation-defined,
// so a failing seed may make another run under another standard library.
class Dice {
 public:
  explicit Dice(unsigned nSeed) : m_rng(nSeed) {}
  // Both ends are included, and nFrom must not exceed nTo.
  int Int(int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(m_rng); }
  bool Chance(int nPercent) { return Int(1, 100) <= nPercent; }
  // Equal odds per entry, so an entry listed twice comes up twice as often: the two zeros among
  // the eight kSteps make a quarter of the steps zero. The result refers into the array, which
  // must outlive its use.
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Int(0, static_cast<int>(N) - 1)];
  }

 private:
  std::mt19937 m_rng;
};

// The symbols are written in kSymbols order, because ticks, orders and the equity test refer to
// them by the indices 0 to 2.
std::string SessionText(Dice* pDice) {
  Dice& d = *pDice;
  // A plain day, a day with a break, a wider day, a window that ends before it starts, and none.
  // The plain day is also in the draw, so it comes up in 76 of 100 cases: 70 directly and 6 of the
  // other 30.
  static const char* const kWindows[] = {R"(["09:00-13:30"])", R"(["09:00-10:00", "10:30-13:30"])",
                                         R"(["08:45-13:45"])", R"(["13:00-09:00"])", "[]"};
  std::ostringstream s;
  s << "ticks = \"t.csv\"\n[exchanges]\nTW = 1\n";
  for (const char* pszId : kSymbols) {
    // The chained << evaluates its operands left to right (C++17), which keeps the draws for
    // decimals, lot and windows in a fixed order.
    s << "[[symbols]]\nid = \"" << pszId << "\"\nname = \"s\"\ntype = 2\ndecimals = " << d.Int(0, 2)
      << "\nlot = " << (d.Chance(50) ? 1000 : 1)
      << "\nwindows = " << (d.Chance(70) ? kWindows[0] : d.Pick(kWindows)) << "\n";
  }
  s << "[order]\nsymbol = \"1111.TW\"\nside = \"B\"\nvolume = 1\n";
  // RandomOrder reads this second leg back from the parsed session and sends orders for symbol 1
  // only when it is there.
  if (d.Chance(50)) s << "symbol2 = \"2222.TW\"\n";
  s << "[panel]\nprice1 = \"101\"\nprice2 = \"96\"\n";
  // A trigger apart from the ordered symbol matters to SumFills, which gives the slippage to the
  // level only when the two are the same.
  if (d.Chance(50)) s << "own_trigger = true\ntrigger_search = \"3333.TW\"\n";
  s << "[market]\nlots_per_tick = " << d.Int(0, 1) << "\n";
  // At a price of 100, one lot of 1000 comes to 142.5 at this commission rate and one lot of 1 to
  // 0.1425, so the runs fall on both sides of the minimum of 20.
  if (d.Chance(50)) {
    s << "[costs]\ncommission_rate = 0.001425\nmin_commission = 20\nsell_tax_rate = 0.003\n"
         "fee_per_lot = 1\n";
  }
  return s.str();
}

// Never returns an empty list: the first day starts before 09:00 and asks for at least 20 ticks.
// SendMoment and RandomEvents rely on that when they take the front tick. Times never go back,
// since the steps are zero or more and the dates rise.
std::vector<Tick> RandomTicks(Dice* pDice) {
  Dice& d = *pDice;
  std::vector<Tick> ticks;
  const int nDays = d.Int(1, 3);
  // Kept outside the day loop, so each symbol's price walks on from one day to the next.
  int raw[3] = {10000, 10000, 10000};
  for (int nDay = 0; nDay < nDays; ++nDay) {
    // Adding to the number is a valid date only within the month; three days reach 20240104 at
    // most.
    const int nDate = 20240102 + nDay;
    int nClock = 8 * 3600 + 40 * 60 + d.Int(0, 600);
    const int nCount = d.Int(20, 120);
    // The clock is tested before the step is added, so a day's last tick may land after 14:00, by
    // just under 30 minutes at most.
    for (int i = 0; i < nCount && nClock < 14 * 3600; ++i) {
      static const int kSteps[] = {0, 0, 1, 1, 2, 30, 600, 1800};
      nClock += d.Pick(kSteps);
      Tick tick{};
      tick.nDate = nDate;
      // Seconds of the day to HHMMSS: 31265 gives 8 hours, 41 minutes and 5 seconds, so 84105.
      tick.nTime = nClock / 3600 * 10000 + nClock / 60 % 60 * 100 + nClock % 60;
      tick.t = SessionMoment(nDate, tick.nTime);
      tick.nSymbol = d.Int(0, 2);
      raw[tick.nSymbol] += d.Int(-30, 30);
      // A zero goes into the tick alone; raw keeps the last price, and the walk resumes from it.
      tick.nRaw = d.Chance(3) ? 0 : raw[tick.nSymbol];
      tick.cSettlement = d.Chance(5) ? '5' : d.Chance(3) ? '\0' : '0';
      tick.nLine = static_cast<int>(ticks.size()) + 1;
      ticks.push_back(tick);
    }
  }
  return ticks;
}

// A moment to send at: a tick's own, just after one, before the first, after the last, or an
// hour of the day that may be outside the windows.
__time64_t SendMoment(const std::vector<Tick>& ticks, Dice* pDice) {
  Dice& d = *pDice;
  const Tick& tick = ticks[d.Int(0, static_cast<int>(ticks.size()) - 1)];
  switch (d.Int(0, 5)) {
    case 0:
    case 1:
      // The boundary case, given double weight: TakeNewOrders stops at a send whose moment is not
      // before the tick's, so the order reaches the market only with a later tick or at Finish.
      return tick.t;
    case 2:
      return tick.t + d.Int(1, 40);
    case 3:
      return ticks.front().t - d.Int(0, 100);
    case 4:
      return ticks.back().t + d.Int(0, 3);
    default:
      return SessionMoment(tick.nDate, d.Int(8, 14) * 10000 + d.Int(0, 59) * 100);
  }
}

SentOrder RandomOrder(const RandomRun& run, __time64_t t, Dice* pDice) {
  Dice& d = *pDice;
  static const char kSides[] = {order_code::kBuy, order_code::kSell};
  static const char kInForce[] = {order_code::kROD, order_code::kROD, order_code::kIOC,
                                  order_code::kFOK, order_code::kNoTimeInForce};
  static const int kPriceTypes[] = {order_code::kLimit, order_code::kLimit, order_code::kMarket,
                                    order_code::kIOCPrice};
  static const int kLots[] = {1, 2, 3, 5, 0, -1};
  SentOrder order;
  order.tSend = t;
  order.cSide = d.Pick(kSides);
  // One order in ten draws from kLots, where two of the six entries are not positive, so about one
  // order in thirty has zero or negative lots.
  order.nLots = d.Chance(90) ? d.Int(1, 5) : d.Pick(kLots);
  order.nPriceType = d.Pick(kPriceTypes);
  order.cTimeInForce = d.Pick(kInForce);
  // Index -1 stands for a symbol the session lacks. It has no decimals to scale by, so such an
  // order keeps its default price.
  const int nSymbol = d.Chance(5)                                                               ? -1
                      : d.Chance(30) && !hostkit::Bytes(run.session.order.m_strProdID2).empty() ? 1
                                                                                                : 0;
  order.strSymbol = nSymbol < 0 ? "9999.TW" : kSymbols[nSymbol];
  if (nSymbol >= 0) {
    double fScale = 1.0;
    for (int i = 0; i < run.session.symbols[nSymbol].kit.nDP; ++i) fScale *= 10.0;
    // Limits lie around the ticks' starting value of 10000: with two decimals they run from 99.40
    // to 100.60, with none from 9940 to 10060.
    order.fPrice = (10000 + d.Int(-60, 60)) / fScale;
  }
  return order;
}

// A condition's timeline over run's ticks: its task, maybe a firing, and a few sends.
std::vector<Event> RandomEvents(const RandomRun& run, Dice* pDice) {
  Dice& d = *pDice;
  std::vector<Event> events;
  std::vector<__time64_t> sends;
  // No sends at all is a valid draw: the replay feed then pushes nothing, and Finish has to start
  // the collector from the calendar by itself.
  for (int i = d.Int(0, 6); i-- > 0;) sends.push_back(SendMoment(run.ticks, &d));
  // Two sends in one second now and then.
  if (!sends.empty() && d.Chance(30)) sends.push_back(sends.back());
  // TakeNewOrders stops at the first send that is not yet due, so an earlier one behind it would
  // be held back.
  std::sort(sends.begin(), sends.end());
  events.emplace_back(EventKind::TASK, run.ticks.front().t);
  if (d.Chance(70)) {
    Event fired(EventKind::FIRED, run.ticks.front().t);
    // The side selects the level in TakeFiring: 1 takes price1, 101, and 2 takes price2, 96. A buy
    // filled at 100.5 after side 1 has a slippage to the level of -0.5.
    fired.nSide = d.Int(1, 2);
    fired.fPrice = 100.0;
    events.push_back(std::move(fired));
  }
  for (__time64_t t : sends) {
    Event send(EventKind::SEND, t);
    for (int i = d.Int(1, 3); i-- > 0;) send.orders.push_back(RandomOrder(run, t, &d));
    events.push_back(std::move(send));
  }
  return events;
}

RandomRun MakeRun(unsigned nSeed) {
  Dice d(nSeed);
  RandomRun run;
  InputError error;
  // EXPECT rather than ASSERT, because an ASSERT can only be used in a function returning void.
  EXPECT_TRUE(ParseSession(SessionText(&d), "s.toml", &run.session, &error)) << error.Text();
  run.ticks = RandomTicks(&d);
  run.events = RandomEvents(run, &d);
  return run;
}

// Bit for bit: the sums must be made in the same order.
void ExpectSame(double a, double b, const char* pszWhat) {
  // Comparing bytes tells 0.0 from -0.0 and accepts two NaNs with the same bits, where == would do
  // the opposite on both.
  EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << pszWhat << ": " << a << " vs " << b;
}

void ExpectSame(const std::optional<double>& a, const std::optional<double>& b,
                const char* pszWhat) {
  // Ends this overload before an empty b is dereferenced; the caller's remaining comparisons still
  // run.
  ASSERT_EQ(a.has_value(), b.has_value()) << pszWhat;
  if (a) ExpectSame(*a, *b, pszWhat);
}

void ExpectSame(const TradingCosts& a, const TradingCosts& b) {
  ExpectSame(a.fCommission, b.fCommission, "commission");
  ExpectSame(a.fTax, b.fTax, "tax");
  ExpectSame(a.fFees, b.fFees, "fees");
}

void ExpectSame(const OrderFill& a, const OrderFill& b) {
  SCOPED_TRACE("order " + std::to_string(b.nSequence));
  EXPECT_EQ(a.nSequence, b.nSequence);
  EXPECT_EQ(a.tArrive, b.tArrive);
  EXPECT_EQ(a.order.strSymbol, b.order.strSymbol);
  EXPECT_EQ(a.order.nLots, b.order.nLots);
  EXPECT_EQ(a.order.tSend, b.order.tSend);
  EXPECT_EQ(a.order.cSide, b.order.cSide);
  ExpectSame(a.order.fPrice, b.order.fPrice, "order's price");
  EXPECT_EQ(a.order.nPriceType, b.order.nPriceType);
  EXPECT_EQ(a.order.cTimeInForce, b.order.cTimeInForce);
  EXPECT_EQ(a.bMarket, b.bMarket);
  EXPECT_EQ(a.bHasSendPrice, b.bHasSendPrice);
  ExpectSame(a.fSendPrice, b.fSendPrice, "send price");
  EXPECT_EQ(FillOutcomeName(a.eOutcome), FillOutcomeName(b.eOutcome));
  EXPECT_EQ(a.nFilledLots, b.nFilledLots);
  EXPECT_EQ(a.tFill, b.tFill);
  ExpectSame(a.fFillPrice, b.fFillPrice, "fill price");
  ASSERT_EQ(a.parts.size(), b.parts.size());
  for (size_t i = 0; i < a.parts.size(); ++i) {
    EXPECT_EQ(a.parts[i].t, b.parts[i].t);
    EXPECT_EQ(a.parts[i].nLots, b.parts[i].nLots);
    ExpectSame(a.parts[i].fPrice, b.parts[i].fPrice, "part price");
  }
}

void ExpectSame(const EquityStats& a, const EquityStats& b) {
  ExpectSame(a.fRealized, b.fRealized, "realized");
  ExpectSame(a.fUnrealized, b.fUnrealized, "unrealized");
  ExpectSame(a.fMaxDrawdown, b.fMaxDrawdown, "max drawdown");
  EXPECT_EQ(a.tDrawdownPeak, b.tDrawdownPeak);
  EXPECT_EQ(a.tDrawdownLow, b.tDrawdownLow);
  EXPECT_EQ(a.tDrawdownEnd, b.tDrawdownEnd);
  EXPECT_EQ(a.nTradingSeconds, b.nTradingSeconds);
  EXPECT_EQ(a.nExposedSeconds, b.nExposedSeconds);
  EXPECT_EQ(a.nFills, b.nFills);
  ExpectSame(a.costs, b.costs);
  ASSERT_EQ(a.days.size(), b.days.size());
  for (size_t i = 0; i < a.days.size(); ++i) {
    EXPECT_EQ(a.days[i].nDate, b.days[i].nDate);
    ExpectSame(a.days[i].fPnL, b.days[i].fPnL, "day's P&L");
    EXPECT_EQ(a.days[i].nPosition, b.days[i].nPosition);
  }
}

// The fields are listed by hand, so one added to RunSummary goes unchecked until it gets a line
// here.
void ExpectSame(const RunSummary& a, const RunSummary& b) {
  EXPECT_EQ(a.nTrigger, b.nTrigger);
  EXPECT_EQ(a.nOrdered, b.nOrdered);
  ExpectSame(a.fPrice1, b.fPrice1, "price 1");
  ExpectSame(a.fPrice2, b.fPrice2, "price 2");
  EXPECT_EQ(a.tStart, b.tStart);
  EXPECT_EQ(a.bFired, b.bFired);
  EXPECT_EQ(a.nSide, b.nSide);
  EXPECT_EQ(a.tFired, b.tFired);
  EXPECT_EQ(a.nFirings, b.nFirings);
  EXPECT_EQ(a.tFirstFired, b.tFirstFired);
  ExpectSame(a.fFiredAt, b.fFiredAt, "fired at");
  ExpectSame(a.fLevel, b.fLevel, "level");
  EXPECT_EQ(a.nSendMode, b.nSendMode);
  EXPECT_EQ(a.bAnswered, b.bAnswered);
  EXPECT_EQ(a.bAccepted, b.bAccepted);
  EXPECT_EQ(a.tAnswer, b.tAnswer);
  EXPECT_EQ(a.nOrders, b.nOrders);
  EXPECT_EQ(a.nLots, b.nLots);
  EXPECT_EQ(a.nFilledOrders, b.nFilledOrders);
  EXPECT_EQ(a.nFilledLots, b.nFilledLots);
  ExpectSame(a.fAverageFill, b.fAverageFill, "average fill");
  ExpectSame(a.fSlipLevel, b.fSlipLevel, "slip to the level");
  ExpectSame(a.fSlipSend, b.fSlipSend, "slip to the send");
  EXPECT_EQ(a.nPosition, b.nPosition);
  EXPECT_EQ(a.nLotSize, b.nLotSize);
  ExpectSame(a.fMark, b.fMark, "mark");
  EXPECT_EQ(a.tMark, b.tMark);
  ExpectSame(a.fPnL, b.fPnL, "P&L");
  ExpectSame(a.equity, b.equity);
  EXPECT_EQ(a.nTriggerTicks, b.nTriggerTicks);
  EXPECT_EQ(a.nOutsideWindows, b.nOutsideWindows);
  EXPECT_EQ(a.nSettlement, b.nSettlement);
  EXPECT_EQ(a.nZeroPrice, b.nZeroPrice);
  EXPECT_EQ(a.bRange, b.bRange);
  ExpectSame(a.fHigh, b.fHigh, "high");
  ExpectSame(a.fLow, b.fLow, "low");
  EXPECT_EQ(a.tHigh, b.tHigh);
  EXPECT_EQ(a.tLow, b.tLow);
  ASSERT_EQ(a.orders.size(), b.orders.size());
  for (size_t i = 0; i < a.orders.size(); ++i) ExpectSame(a.orders[i], b.orders[i]);
}

// One condition's timeline as its replay grows it, and its collector fed as the replay feeds it:
// nothing until the timeline has a send, then every tick it wants.
struct ReplayFeed {
  ReplayFeed(const Session& session, TickCalendar& calendar, const std::vector<Event>& all)
      : collector(session, calendar), events(all) {}

  // Each event appended before the first tick after its moment, a send at a tick's own moment
  // now and then before that tick is handed over.
  void Take(const Tick& tick, Dice* pDice) {
    // Drawn for every tick, even when no event is due. Both answers must give the same results,
    // since the collector leaves a send of the tick's own second waiting.
    const bool bOwnSecond = pDice->Chance(50);
    while (grown.size() < events.size() &&
           (events[grown.size()].t < tick.t || (bOwnSecond && events[grown.size()].t == tick.t))) {
      bSent = bSent || events[grown.size()].eKind == EventKind::SEND;
      grown.push_back(events[grown.size()]);
    }
    // The first Push may come long after the calendar's first tick; Wake then rebuilds the state
    // from the calendar, leaving out the tick being pushed.
    if (bSent && collector.Wants(tick.nSymbol)) collector.Push(tick, grown);
  }

  RunCollector collector;
  // Only a reference: the full timeline must outlive the feed and stay where it is.
  const std::vector<Event>& events;
  // The collector remembers a position in this list, so it may reallocate but must only grow at
  // its end.
  std::vector<Event> grown;
  bool bSent = false;
};

RunSummary AsTheReplayFeeds(const RandomRun& run, Dice* pDice) {
  TickCalendar calendar;
  ReplayFeed feed(run.session, calendar, run.events);
  for (const Tick& tick : run.ticks) {
    // The calendar comes first, because Push expects it to have the tick already.
    calendar.Add(tick);
    feed.Take(tick, pDice);
  }
  // Finish gets the full timeline, with the sends after the last tick that were never appended to
  // grown. The collector's position stays valid because grown is a prefix of it.
  return feed.collector.Finish(run.events);
}

class RunCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override { PinSessionTimeZone(); }
};

TEST_F(RunCollectorTest, GivesTheWholeArrayMarketsResults) {
  for (unsigned nSeed = 1; nSeed <= 400; ++nSeed) {
    SCOPED_TRACE("seed " + std::to_string(nSeed));
    const RandomRun run = MakeRun(nSeed);
    const RunSummary expected = reference::RefSummarize(run.session, run.ticks, run.events);
    ExpectSame(Summarize(run.session, run.ticks, run.events), expected);
    Dice dice(nSeed);
    ExpectSame(AsTheReplayFeeds(run, &dice), expected);
    // A failed ASSERT inside ExpectSame leaves only that helper, so the test checks here and stops
    // at the first bad seed.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// Many conditions of one session on one calendar, each collector starting at its own first send:
// late, after long idle stretches, on a later day, or before the first tick as a resumed
// condition's sends come back from its store.
TEST_F(RunCollectorTest, CollectorsSharingACalendarStartAtTheirFirstSend) {
  for (unsigned nSeed = 1; nSeed <= 150; ++nSeed) {
    SCOPED_TRACE("seed " + std::to_string(nSeed));
    const RandomRun run = MakeRun(nSeed);
    Dice dice(nSeed + 5000);
    std::vector<std::vector<Event>> timelines;
    for (int i = 0; i < 8; ++i) timelines.push_back(RandomEvents(run, &dice));
    Event resumed(EventKind::SEND, run.ticks.front().t - 60);
    resumed.orders.push_back(RandomOrder(run, resumed.t, &dice));
    // Placed ahead of the task, so Take hands it over with the very first tick.
    timelines.back().insert(timelines.back().begin(), std::move(resumed));
    TickCalendar calendar;
    std::vector<std::unique_ptr<ReplayFeed>> feeds;
    for (const std::vector<Event>& events : timelines) {
      // All the feeds are made before the first Add, as each constructor sets its watches on the
      // shared calendar. They are held by pointer because a RunCollector can be neither copied nor
      // moved.
      feeds.push_back(std::make_unique<ReplayFeed>(run.session, calendar, events));
    }
    for (const Tick& tick : run.ticks) {
      calendar.Add(tick);
      for (auto& feed : feeds) feed->Take(tick, &dice);
    }
    for (size_t i = 0; i < feeds.size(); ++i) {
      SCOPED_TRACE("condition " + std::to_string(i));
      ExpectSame(feeds[i]->collector.Finish(timelines[i]),
                 reference::RefSummarize(run.session, run.ticks, timelines[i]));
    }
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// The array entry points the reports call: the fills of every run, the equity over several
// symbols' windows with its curve.
TEST_F(RunCollectorTest, TheArrayEntryPointsGiveTheirFormerResults) {
  for (unsigned nSeed = 1; nSeed <= 200; ++nSeed) {
    SCOPED_TRACE("seed " + std::to_string(nSeed));
    const RandomRun run = MakeRun(nSeed);
    const std::vector<OrderFill> orders = MatchOrders(run.session, run.ticks, run.events);
    const std::vector<OrderFill> expected =
        reference::RefMatchOrders(run.session, run.ticks, run.events);
    ASSERT_EQ(orders.size(), expected.size());
    for (size_t i = 0; i < orders.size(); ++i) ExpectSame(orders[i], expected[i]);
    std::vector<LedgerFill> fills;
    AddLedgerFills(run.session, orders, &fills);
    // Another run's fills after these, as a set's report adds them.
    AddLedgerFills(run.session, MatchOrders(run.session, run.ticks, MakeRun(nSeed + 1000).events),
                   &fills);
    // First the ordered symbol's windows alone, as the collector uses them, then those of two
    // symbols together.
    for (const std::vector<int>& windowsOf : {std::vector<int>{0}, std::vector<int>{0, 2}}) {
      std::vector<EquityPoint> curve, expectedCurve;
      ExpectSame(
          ComputeEquity(run.session, run.ticks, fills, windowsOf, &curve),
          reference::RefComputeEquity(run.session, run.ticks, fills, windowsOf, &expectedCurve));
      ASSERT_EQ(curve.size(), expectedCurve.size());
      for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].t, expectedCurve[i].t);
        ExpectSame(curve[i].fEquity, expectedCurve[i].fEquity, "curve");
        ExpectSame(curve[i].fDrawdown, expectedCurve[i].fDrawdown, "curve's drawdown");
      }
    }
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// With nothing pushed, Finish wakes a collector whose calendar has no last tick, and hands the
// market a null one. The run's own ticks serve only to time its events.
TEST_F(RunCollectorTest, WithoutTicksEveryOrderWaits) {
  RandomRun run = MakeRun(7);
  const std::vector<Tick> none;
  ExpectSame(Summarize(run.session, none, run.events),
             reference::RefSummarize(run.session, none, run.events));
}

}  // namespace
}  // namespace ocohost
