// The fill model: each price type and time in force against known ticks, fills in parts, the
// trading windows and the trading day, a symbol that never trades, and the numbering of every
// send's orders.
#include "host/ocohost/market/fills.h"

#include <gtest/gtest.h>

#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

const char kSession[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "a"
type = 2
decimals = 2
windows = ["09:00-13:30"]
[[symbols]]
id = "9999.TW"
name = "b"
type = 2
decimals = 2
[order]
symbol = "8888.TW"
side = "B"
volume = 1
[panel]
price1 = "101"
price2 = "96"
)";

// 9999.TW trades in between to show that only the order's own symbol counts.
const char kTicks[] =
    "2024-01-02,09:00:00,8888.TW,100.00\n"
    "2024-01-02,09:00:10,8888.TW,100.50\n"
    "2024-01-02,09:00:15,9999.TW,10.00\n"
    "2024-01-02,09:00:20,8888.TW,99.50\n"
    "2024-01-02,09:00:30,8888.TW,101.00\n";

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    InputError error;
    ASSERT_TRUE(ParseSession(kSession, "s.toml", &m_session, &error)) << error.Text();
    ASSERT_TRUE(ParseTicks(m_session, kTicks, "t.csv", &m_ticks, &error)) << error.Text();
    m_t0 = m_ticks.front().t;
  }

  Session m_session;
  std::vector<Tick> m_ticks;
  __time64_t m_t0 = 0;
};

struct FillCase {
  const char* pszName;
  char cSide;
  int nPriceType;
  char cTimeInForce;
  double fPrice;
  int nLots;
  int nLotsPerTick;
  int nArrive;  // seconds after the first tick
  FillOutcome eOutcome;
  int nFilledLots;
  int nFillAt;  // seconds after the first tick
  double fFillPrice;
};

const FillCase kFillCases[] = {
    // Marketable on arrival: the price of the last trade, at the moment of arrival.
    {"limit buy at the send", 'B', 0, 'R', 100.50, 2, 0, 12, FillOutcome::FILLED, 2, 12, 100.50},
    // Rests, then a tick goes through its price: it gets its own price, not the tick's.
    {"limit buy rests", 'B', 0, 'R', 100.00, 2, 0, 12, FillOutcome::FILLED, 2, 20, 100.00},
    {"limit buy never reached", 'B', 0, 'R', 99.00, 2, 0, 12, FillOutcome::RESTING, 0, 0, 0},
    {"limit sell rests", 'S', 0, 'R', 100.80, 1, 0, 12, FillOutcome::FILLED, 1, 30, 100.80},
    {"market sell", 'S', 4, 'R', 0.0, 1, 0, 25, FillOutcome::FILLED, 1, 25, 99.50},
    {"IOC that cannot fill at once", 'B', 0, 'I', 100.00, 1, 0, 12, FillOutcome::CANCELLED, 0, 0,
     0},
    {"IOC fills what one tick gives", 'B', 0, 'I', 101.00, 3, 2, 12, FillOutcome::PARTLY_FILLED, 2,
     12, 100.50},
    {"FOK that one tick cannot fill whole", 'B', 0, 'F', 101.00, 3, 2, 12, FillOutcome::CANCELLED,
     0, 0, 0},
    {"FOK filled whole", 'B', 0, 'F', 101.00, 2, 2, 12, FillOutcome::FILLED, 2, 12, 100.50},
    // Two lots at the send's tick and two at 99.50; the other ticks are above its price.
    {"ROD in parts", 'B', 0, 'R', 100.00, 5, 2, 5, FillOutcome::PARTLY_FILLED, 4, 20, 100.00},
    {"ROD in parts, filled", 'B', 4, ' ', 0.0, 5, 2, 5, FillOutcome::FILLED, 5, 20, 100.10},
    {"after the last tick", 'B', 4, 'R', 0.0, 1, 0, 60, FillOutcome::FILLED, 1, 60, 101.00},
};

TEST_F(FillTest, OrdersFillByTheirPriceTypeAndTimeInForce) {
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.pszName);
    m_session.market.nLotsPerTick = c.nLotsPerTick;
    SentOrder order{m_t0 + c.nArrive, c.cSide,      c.nLots,       c.fPrice, "b",
                    "8888.TW",        c.nPriceType, c.cTimeInForce};
    const OrderFill fill = MatchOrder(m_session, m_ticks, order, m_t0 + c.nArrive);
    EXPECT_EQ(FillOutcomeName(fill.eOutcome), std::string(FillOutcomeName(c.eOutcome)));
    EXPECT_EQ(fill.nFilledLots, c.nFilledLots);
    EXPECT_EQ(fill.tFill, c.nFilledLots > 0 ? m_t0 + c.nFillAt : 0);
    EXPECT_NEAR(fill.fFillPrice, c.fFillPrice, 1e-9);
    EXPECT_TRUE(fill.bHasSendPrice);
  }
}

// Two days of a symbol with a lunch break, and ticks outside its windows.
const char kWindowSession[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "a"
type = 2
decimals = 2
windows = ["09:00-12:00", "12:30-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 1
[panel]
price1 = "101"
price2 = "96"
)";

const char kWindowTicks[] =
    "2024-01-02,08:59:59,8888.TW,100.00\n"
    "2024-01-02,09:00:00,8888.TW,100.00\n"
    "2024-01-02,10:00:00,8888.TW,101.00\n"
    "2024-01-02,12:15:00,8888.TW,95.00\n"
    "2024-01-02,13:30:00,8888.TW,99.00\n"
    "2024-01-02,13:30:01,8888.TW,94.00\n"
    "2024-01-02,13:40:00,8888.TW,94.00\n"
    "2024-01-03,08:50:00,8888.TW,94.00\n"
    "2024-01-03,09:00:00,8888.TW,96.00\n"
    "2024-01-03,09:10:00,8888.TW,97.00\n";

struct WindowCase {
  const char* pszName;
  int nPriceType;
  char cTimeInForce;
  double fPrice;
  int nLots;
  int nLotsPerTick;
  int nDate, nTime;  // the arrival
  FillOutcome eOutcome;
  int nFilledLots;
  int nFillDate, nFillTime;
  double fFillPrice;
};

const WindowCase kWindowCases[] = {
    // Day 1 ends before its price comes; day 2's open would fill it.
    {"ROD expires at the close", 0, 'R', 98.00, 1, 0, 20240102, 100005, FillOutcome::EXPIRED, 0, 0,
     0, 0},
    // Neither the lunch-break tick at 95 nor the one just after the close at 94 fills it.
    {"the close's own second fills", 0, 'R', 99.00, 1, 0, 20240102, 100005, FillOutcome::FILLED, 1,
     20240102, 133000, 99.00},
    {"market IOC after the close", 4, 'I', 0.0, 1, 0, 20240102, 134000, FillOutcome::REJECTED, 0, 0,
     0, 0},
    {"market ROD before the open", 4, 'R', 0.0, 1, 0, 20240103, 85030, FillOutcome::REJECTED, 0, 0,
     0, 0},
    {"limit IOC in the lunch break", 0, 'I', 101.00, 1, 0, 20240102, 121000, FillOutcome::REJECTED,
     0, 0, 0, 0},
    // Waits for the next day's open, where it meets that tick's price.
    {"limit ROD after the close", 0, 'R', 97.00, 1, 0, 20240102, 134000, FillOutcome::FILLED, 1,
     20240103, 90000, 96.00},
    {"limit ROD before the open, session ends", 0, 'R', 95.00, 1, 0, 20240103, 85500,
     FillOutcome::RESTING, 0, 0, 0, 0},
    // No tick yet in the afternoon window: the next one is the send's; the rest expires.
    {"ROD in parts, the rest expires", 4, 'R', 0.0, 2, 1, 20240102, 132900, FillOutcome::EXPIRED, 1,
     20240102, 133000, 99.00},
    {"the open's own second", 4, 'I', 0.0, 1, 0, 20240102, 90000, FillOutcome::FILLED, 1, 20240102,
     90000, 100.00},
};

TEST(FillWindowTest, OrdersKeepToTheTradingWindowsAndDay) {
  PinSessionTimeZone();
  Session session;
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_TRUE(ParseSession(kWindowSession, "s.toml", &session, &error)) << error.Text();
  ASSERT_TRUE(ParseTicks(session, kWindowTicks, "t.csv", &ticks, &error)) << error.Text();
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.pszName);
    session.market.nLotsPerTick = c.nLotsPerTick;
    const __time64_t t = SessionMoment(c.nDate, c.nTime);
    const SentOrder order{t, 'B', c.nLots, c.fPrice, "b", "8888.TW", c.nPriceType, c.cTimeInForce};
    const OrderFill fill = MatchOrder(session, ticks, order, t);
    EXPECT_EQ(FillOutcomeName(fill.eOutcome), std::string(FillOutcomeName(c.eOutcome)));
    EXPECT_EQ(fill.nFilledLots, c.nFilledLots);
    EXPECT_EQ(fill.tFill, c.nFilledLots > 0 ? SessionMoment(c.nFillDate, c.nFillTime) : 0);
    EXPECT_NEAR(fill.fFillPrice, c.fFillPrice, 1e-9);
    EXPECT_EQ(fill.bHasSendPrice, c.eOutcome != FillOutcome::REJECTED);
  }
}

TEST_F(FillTest, TheSessionSaysWhatOneTickFills) {
  EXPECT_EQ(m_session.market.nLotsPerTick, 0);
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(std::string(kSession) + "[market]\nlots_per_tick = 2\n", "s.toml",
                           &session, &error))
      << error.Text();
  EXPECT_EQ(session.market.nLotsPerTick, 2);
}

TEST_F(FillTest, AnOrderOfASymbolThatNeverTradesCannotFill) {
  SentOrder order{m_t0, 'B', 1, 10.0, "b", "7777.TW", 0, 'R'};
  EXPECT_EQ(MatchOrder(m_session, m_ticks, order, m_t0).eOutcome, FillOutcome::RESTING);
  order.cTimeInForce = 'I';
  const OrderFill fill = MatchOrder(m_session, m_ticks, order, m_t0);
  EXPECT_EQ(fill.eOutcome, FillOutcome::CANCELLED);
  EXPECT_FALSE(fill.bHasSendPrice);
}

TEST_F(FillTest, TheOrdersOfEverySendAreNumberedInSendOrder) {
  std::vector<Event> events;
  Event first(EventKind::SEND, m_t0 + 12);
  first.orders = {{m_t0 + 12, 'B', 1, 101.0, "b", "8888.TW", 0, 'R'},
                  {m_t0 + 12, 'B', 1, 99.0, "b", "8888.TW", 0, 'R'}};
  Event second(EventKind::SEND, m_t0 + 25);
  second.orders = {{m_t0 + 25, 'B', 1, 101.0, "b", "8888.TW", 0, 'R'}};
  events = {first, Event(EventKind::STATUS, m_t0 + 12), second};
  const std::vector<OrderFill> fills = MatchOrders(m_session, m_ticks, events);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[2].nSequence, 3);
  EXPECT_EQ(fills[2].tArrive, m_t0 + 25);
  EXPECT_DOUBLE_EQ(fills[2].fSendPrice, 99.50);
  EXPECT_EQ(fills[1].eOutcome, FillOutcome::RESTING);
}

}  // namespace
}  // namespace ocohost
