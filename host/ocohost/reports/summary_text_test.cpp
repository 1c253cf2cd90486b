// The summary a trader reads: fills, slippage, position and value of a fired run, a sell, an
// unfired run, and the duration and price texts.
#include "host/ocohost/reports/summary_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

// The levels 101 and 96 enclose the first tick at 100.00. With 1000 units a lot, the expected P&L
// figures are lots x 1000 x price change.
const char kSession[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "a"
type = 2
decimals = 2
lot = 1000
windows = ["09:00-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 3000
[panel]
price1 = "101"
price2 = "96"
send_directly = false
[confirm]
accept = true
)";

// Offsets 0, 5, 6, 20 and 30 s: the second tick reaches Price 1, the third is the price in force
// at the sends, the fourth makes the drawdown and the last is the mark.
const char kTicks[] =
    "2024-01-02,09:00:00,8888.TW,100.00\n"
    "2024-01-02,09:00:05,8888.TW,101.00\n"
    "2024-01-02,09:00:06,8888.TW,101.50\n"
    "2024-01-02,09:00:20,8888.TW,100.50\n"
    "2024-01-02,09:00:30,8888.TW,102.00\n";

// No plug-in runs here: the tests build the events by hand and let Summarize work out the figures
// from them and the ticks, then compare the text.
class SummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    InputError error;
    ASSERT_TRUE(ParseSession(kSession, "s.toml", &m_session, &error)) << error.Text();
    ASSERT_TRUE(ParseTicks(m_session, kTicks, "t.csv", &m_ticks, &error)) << error.Text();
    // Every event is placed relative to the first tick. The TASK event there is the start from
    // which "5 s after the start" is measured.
    m_t0 = m_ticks.front().t;
    m_events.emplace_back(EventKind::TASK, m_t0);
  }

  // Fired on Price 1 at 101.00, confirmed 3 s later; one order fills, one rests below.
  void Fire() {
    Event fired(EventKind::FIRED, m_t0 + 5);
    fired.nSide = 1;
    fired.fPrice = 101.0;
    fired.nSendMode = 2;
    fired.strBatch = "b1";
    Event confirm(EventKind::CONFIRM, m_t0 + 8);
    confirm.bAccepted = true;
    Event first(EventKind::SEND, m_t0 + 8);
    // Sent at +8 s with a limit of 101.50, equal to the price since +6 s, so it fills at once and
    // its slippage against the send is 0.
    first.orders = {{m_t0 + 8, 'B', 2, 101.5, "b1", "8888.TW", 0, 'R'}};
    Event second(EventKind::SEND, m_t0 + 18);
    // Rests to the end: after +18 s the lowest tick is 100.50, still above its limit of 100.00.
    second.orders = {{m_t0 + 18, 'B', 1, 100.0, "b1", "8888.TW", 0, 'R'}};
    m_events.insert(m_events.end(), {fired, confirm, first, second});
  }

  std::string Text(const RunSummary& summary) const {
    std::ostringstream out;
    WriteSummaryText(out, m_session, summary, "  ");
    return out.str();
  }

  Session m_session;
  std::vector<Tick> m_ticks;
  std::vector<Event> m_events;
  __time64_t m_t0 = 0;
};

TEST_F(SummaryTest, FiredRunGivesFillsSlippagePositionAndValue) {
  Fire();
  const RunSummary s = Summarize(m_session, m_ticks, m_events);
  EXPECT_TRUE(s.bFired);
  EXPECT_EQ(s.nOrders, 2);
  EXPECT_EQ(s.nLots, 3);
  EXPECT_EQ(s.nFilledOrders, 1);
  EXPECT_EQ(s.nFilledLots, 2);
  EXPECT_DOUBLE_EQ(*s.fAverageFill, 101.5);
  EXPECT_NEAR(*s.fSlipLevel, 0.5, 1e-9);  // a buy above the level costs
  EXPECT_NEAR(*s.fSlipSend, 0.0, 1e-9);
  EXPECT_EQ(s.nPosition, 2);
  // Two lots bought at 101.50 and marked at 102.00: 2 x 1000 x 0.5 = 1000.
  EXPECT_NEAR(s.fPnL, 2 * 1000 * 0.5, 1e-6);
  // The drawdown is 2 x 1000 x (101.50 - 100.50) = 2000, made up by the tick at 09:00:30. The
  // position is held from 09:00:08 to 09:00:30, 22 of 30 s or 73.3%.
  EXPECT_EQ(Text(s),
            "  fired     Price 1 101 reached at 101.00 at 09:00:05, 5 s after the start\n"
            "  confirm   confirmed 3 s after the firing\n"
            "  fills     1 of 2 orders filled, 1 resting; 2 of 3 lots at 101.50 on average\n"
            "  slippage  +0.50 against Price 1, +0.00 against the price at the send (+: a cost)\n"
            "  position  +2 lots of 8888.TW; at its last price 102.00 (09:00:30) P&L +1000.00 "
            "(price x 1000 units a lot)\n"
            "  net P&L   +1000.00: realized +0.00, unrealized +1000.00\n"
            "  drawdown  max 2000.00, from 09:00:08 to its low at 09:00:20, 22 s below the peak\n"
            "  exposure  73.3% of the trading time with a position (22 s of 30 s); 2 orders, 1 "
            "fill\n"
            "  order 1   09:00:08 B 2 lots @ 101.50 ROD: filled 09:00:08 @ 101.50\n"
            "  order 2   09:00:18 B 1 lot @ 100.00 ROD: resting\n");
  std::ostringstream csv;
  WriteOrdersCsv(csv, m_session, s);
  // The second row ends in two empty fields because nothing filled, while its send price is still
  // the market's 101.50 and not its own limit.
  EXPECT_EQ(csv.str(),
            "batch,sequence,send_time,symbol,side,lots,price_type,price,time_in_force,send_price,"
            "outcome,filled_lots,fill_time,fill_price\n"
            "b1,1,2024-01-02 09:00:08,8888.TW,B,2,limit,101.50,ROD,101.50,filled,2,2024-01-02 "
            "09:00:08,101.50\n"
            "b1,2,2024-01-02 09:00:18,8888.TW,B,1,limit,100.00,ROD,101.50,resting,0,,\n");
}

// A short position loses when the price rises, so the same 0.5 that earned the buyer 1000 costs
// 1000 here.
TEST_F(SummaryTest, ASellIsValuedTheOtherWayRound) {
  Event send(EventKind::SEND, m_t0 + 8);
  send.orders = {{m_t0 + 8, 'S', 2, 0.0, "b1", "8888.TW", 4, 'R'}};
  m_events.push_back(send);
  const RunSummary s = Summarize(m_session, m_ticks, m_events);
  EXPECT_EQ(s.nPosition, -2);
  EXPECT_NEAR(s.fPnL, -2 * 1000 * 0.5, 1e-6);  // sold at 101.50, marked at 102.00
  EXPECT_FALSE(s.fSlipLevel.has_value());      // nothing fired
}

// The new levels lie 1.00 outside the traded range on either side. With no orders and no refused
// ticks, the "not fired" line is the whole text.
TEST_F(SummaryTest, UnfiredRunSaysHowCloseTheTriggerCame) {
  m_session.panel.strPrice1 = "103";
  m_session.panel.strPrice2 = "99";
  const RunSummary s = Summarize(m_session, m_ticks, m_events);
  EXPECT_FALSE(s.bFired);
  EXPECT_EQ(Text(s),
            "  not fired 8888.TW traded from 100.00 (09:00:00) to 102.00 (09:00:30); Price 1 103 "
            "is 1.00 above the high, Price 2 99 is 1.00 below the low\n");
}

// The range comes from the ticks the plug-in's own test accepts; the others are counted.
TEST_F(SummaryTest, TheRangeKeepsToTheTicksThePluginEvaluates) {
  // Levels far from every price, so that the range in the text can only come from the ticks that
  // were kept.
  m_session.panel.strPrice1 = "110";
  m_session.panel.strPrice2 = "90";
  InputError error;
  // Replaces the ticks from SetUp. Two rows miss the window by one second, one has code 5 and one
  // a price of 0; the row at 13:30:00 with code 3 counts, so the window's end is included and
  // 101.00 is the high.
  ASSERT_TRUE(ParseTicks(m_session,
                         "date,time,symbol,price,settlement\n"
                         "2024-01-02,08:59:59,8888.TW,99.00,0\n"
                         "2024-01-02,09:00:00,8888.TW,100.00,0\n"
                         "2024-01-02,10:00:00,8888.TW,105.00,5\n"
                         "2024-01-02,11:00:00,8888.TW,0.00,0\n"
                         "2024-01-02,13:30:00,8888.TW,101.00,3\n"
                         "2024-01-02,13:30:01,8888.TW,108.00,0\n",
                         "t.csv", &m_ticks, &error))
      << error.Text();
  const RunSummary s = Summarize(m_session, m_ticks, m_events);
  EXPECT_EQ(Text(s),
            "  not fired 8888.TW traded from 100.00 (09:00:00) to 101.00 (13:30:00); Price 1 110 "
            "is 9.00 above the high, Price 2 90 is 10.00 below the low\n"
            "  ticks     2 of 6 ticks of 8888.TW evaluated; not: 2 outside the trading windows, 1 "
            "with a settlement code that stops trading, 1 at a price of 0\n");
}

TEST_F(SummaryTest, PriceOneNotAbovePriceTwoIsSaidInOcohostsWords) {
  m_session.panel.strPrice1 = "96";
  m_session.panel.strPrice2 = "96";
  // Without the TASK event the run has no start, which the "no task" line requires besides the
  // prices.
  m_events.clear();
  const std::string str = Text(Summarize(m_session, m_ticks, m_events));
  // Compares the first line only, since a "not fired" line follows it.
  EXPECT_EQ(
      str.substr(0, str.find('\n') + 1),
      "  no task   Price 1 96 must lie above Price 2 96: the plug-in refuses the condition\n");
}

// One duration for each unit range, 245 being 4 x 60 + 5, then prices that fit the symbol's
// decimals and averages that need more.
TEST(SummaryTextTest, DurationsAndPrices) {
  EXPECT_EQ(Duration(3), "3 s");
  EXPECT_EQ(Duration(245), "4 min 05 s");
  EXPECT_EQ(Duration(7390), "2 h 03 min 10 s");
  EXPECT_EQ(Duration(93780), "1 d 02 h 03 min");
  EXPECT_EQ(PriceText(101.5, 2), "101.50");
  EXPECT_EQ(PriceText(17440, 0), "17440");
  // An average keeps the decimals it has.
  EXPECT_EQ(PriceText(97.725, 2), "97.725");
  EXPECT_EQ(PriceText(100.0 / 3, 2), "33.3333");
}

}  // namespace
}  // namespace ocohost
