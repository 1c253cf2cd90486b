// The timeline's text, JSON and chart from a small session of known events.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include <windows.h>

#include "host/ocohost/os/os.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/reports/report_svg.h"
#include "host/ocohost/reports/summary_text.h"
#include "host/ocohost/reports/timeline_text.h"
#include "tests/support/cp950.h"

namespace ocohost {
namespace {

// The session the tests here share. In their ticks the price reaches 101.5 in some cases but never
// falls to 96, so Price 2 matters only as a drawn level.
const char kSessionText[] = R"(title = "t"
ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "示範電子"
type = 2
decimals = 2
windows = ["09:00-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 2000
[panel]
price1 = "101.5"
price2 = "96"
)";

// Builds a timeline by hand, with no plug-in played, so that the writers are checked against
// events whose every field is known. The JSON tests index the events in the order added here:
// fired, status, send, summary.
class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expectations name clock times such as 09:00:05, so the zone is fixed before any time is
    // parsed.
    PinSessionTimeZone();
    InputError error;
    // A fatal failure in SetUp keeps the test body from running, so no test works on a session
    // that was not parsed.
    ASSERT_TRUE(ParseSession(kSessionText, "s.toml", &m_session, &error)) << error.Text();
    ASSERT_TRUE(ParseTicks(m_session,
                           "2024-01-02,09:00:00,8888.TW,100.00\n"
                           "2024-01-02,09:00:05,8888.TW,101.50\n",
                           "t.csv", &m_ticks, &error));
    m_timeline = std::make_unique<Timeline>(m_session);
    // The moment of the second tick, 09:00:05. The second order and the summary are set ten
    // seconds later, at 09:00:15, which is past the last tick.
    const __time64_t t = m_ticks.back().t;
    Event fired(EventKind::FIRED, t);
    fired.nSide = 1;
    fired.fPrice = 101.5;
    // Longer than what is shown: the text report gives only the first eight characters,
    // "01234567".
    fired.strBatch = "0123456789abcdef";
    fired.nSendMode = 1;
    m_timeline->Add(fired);
    Event status(EventKind::STATUS, t);
    status.nPrevStatus = 1;
    status.nStatus = 4;
    status.strText = "送單中";
    m_timeline->Add(status);
    Event send(EventKind::SEND, t);
    // Two orders in one SEND event, the second with a time of its own. Their 2 and 1 lots make the
    // 3 that the summary below states.
    send.orders.push_back(SentOrder{t, 'B', 2, 102.0, "0123456789abcdef", "8888.TW", 0, 'R'});
    send.orders.push_back(SentOrder{t + 10, 'B', 1, 102.0, "0123456789abcdef", "8888.TW", 0, 'R'});
    m_timeline->Add(send);
    Event summary(EventKind::SUMMARY, t + 10);
    summary.nOrders = 2;
    summary.nLots = 3;
    summary.tFirst = t;
    summary.tLast = t + 10;
    m_timeline->Add(summary);
  }

  // Declared before the timeline that is built from it. Members are destroyed in reverse order, so
  // the timeline goes first.
  Session m_session;
  std::vector<Tick> m_ticks;
  std::unique_ptr<Timeline> m_timeline;
};

TEST_F(OutputTest, TextShowsOneLinePerEventOnTheSessionClock) {
  std::ostringstream out;
  WriteTimelineText(out, *m_timeline);
  // The whole text is compared, so column widths, the singular in "1 lot" and the plural in "2
  // lots" are all part of what is checked.
  EXPECT_EQ(out.str(),
            "09:00:05  fired    Price 1 101.5 reached at 101.50, batch 01234567, sending at once\n"
            "09:00:05  status   送單中 (1 -> 4)\n"
            "09:00:05  send     2 orders: 09:00:05 B 2 lots @ 102.00, 09:00:15 B 1 lot @ 102.00\n"
            "09:00:15  summary  2 orders, 3 lots; first send 09:00:05, last send 09:00:15\n");
}

TEST_F(OutputTest, JsonCarriesTheFieldsOfEachKind) {
  std::ostringstream out;
  WriteJson(out, *m_timeline, m_ticks);
  const nlohmann::json doc = nlohmann::json::parse(out.str());
  EXPECT_EQ(doc["ticks"], 2);
  const nlohmann::json& events = doc["events"];
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["kind"], "fired");
  EXPECT_EQ(events[0]["time"], "2024-01-02T09:00:05");
  EXPECT_EQ(events[0]["side"], 1);
  EXPECT_EQ(events[1]["word"], "送單中");
  EXPECT_EQ(events[2]["orders"][1]["lots"], 1);
  // The order's own time, ten seconds after that of the event which holds it.
  EXPECT_EQ(events[2]["orders"][1]["time"], "2024-01-02T09:00:15");
  EXPECT_EQ(events[3]["lots"], 3);
}

TEST_F(OutputTest, JsonSpellsOutEveryCodeAndPutsTheSummaryFirst) {
  std::ostringstream out;
  WriteJson(out, *m_timeline, m_ticks);
  const std::string str = out.str();
  // Order is checked in the raw text, because nlohmann::json sorts its keys and the parsed
  // document no longer shows how they were written. A missing first key gives npos, which is less
  // than nothing, so the check fails then too.
  EXPECT_LT(str.find("\"schema_version\": 3"), str.find("\"summary\""));
  EXPECT_LT(str.find("\"summary\""), str.find("\"events\""));
  const nlohmann::json doc = nlohmann::json::parse(str);
  const nlohmann::json& events = doc["events"];
  // The names stand beside the codes the fixture set: side 1 is "price1" and send mode 1 is
  // "send_at_once".
  EXPECT_EQ(events[0]["side_name"], "price1");
  EXPECT_EQ(events[0]["send_mode_name"], "send_at_once");
  EXPECT_EQ(events[1]["status_name"], "sending");
  EXPECT_EQ(events[1]["previous_name"], "watching");
  const nlohmann::json& order = events[2]["orders"][0];
  EXPECT_EQ(order["side_name"], "buy");
  // From the 0 and the 'R' that the fixture gave the order.
  EXPECT_EQ(order["price_type_name"], "limit");
  EXPECT_EQ(order["time_in_force_name"], "ROD");
  // Both orders reach the market with their one SendOrders call and meet the last trade.
  ASSERT_EQ(doc["orders"].size(), 2u);
  // Sequence numbers count from 1, so the order at index 1 has number 2.
  EXPECT_EQ(doc["orders"][1]["sequence"], 2);
  EXPECT_EQ(doc["orders"][1]["outcome"], "filled");
  // The fill bears the time of the last tick and not the 09:00:15 of the order, and its price is
  // that tick's 101.50, not the limit of 102.
  EXPECT_EQ(doc["orders"][1]["fill_time"], "2024-01-02T09:00:05");
  EXPECT_EQ(doc["orders"][1]["fill_price"], 101.5);
  EXPECT_EQ(doc["summary"]["fired_side_name"], "price1");
  EXPECT_EQ(doc["summary"]["filled_lots"], 3);
  // The fixture has no CONFIRM event. The key is expected all the same, with null as its value.
  EXPECT_EQ(doc["summary"]["confirmation"], nullptr);
}

size_t Count(const std::string& str, const std::string& part) {
  size_t n = 0;
  for (size_t at = str.find(part); at != std::string::npos; at = str.find(part, at + 1)) ++n;
  return n;
}

// The texts of the elements of one class, in order.
std::vector<std::string> Texts(const std::string& str, const std::string& strClass) {
  std::vector<std::string> texts;
  // The closing quote is part of the key, so that "level" does not also find "level-label".
  const std::string strKey = "class=\"" + strClass + "\"";
  for (size_t at = str.find(strKey); at != std::string::npos; at = str.find(strKey, at + 1)) {
    // From the end of the start tag to the next "<": an element class="price-label" that holds 96
    // gives "96". Text behind a child element would not be read.
    const size_t open = str.find('>', at) + 1;
    texts.push_back(str.substr(open, str.find('<', open) - open));
  }
  return texts;
}

TEST_F(OutputTest, SvgDrawsBothPricesTheFiringEverySendAndFill) {
  std::ostringstream out;
  WriteSvg(out, *m_timeline, m_ticks);
  const std::string str = out.str();
  // A search backwards from position 0 can match only there, so this asks whether the text starts
  // with the tag.
  EXPECT_EQ(str.rfind("<svg ", 0), 0u);
  EXPECT_NE(str.find("</svg>"), std::string::npos);
  EXPECT_EQ(Count(str, "class=\"path\""), 1u);
  EXPECT_EQ(Count(str, "class=\"level\""), 2u);
  EXPECT_EQ(Texts(str, "level-label"), (std::vector<std::string>{"Price 1 101.5", "Price 2 96"}));
  EXPECT_EQ(Count(str, "class=\"fired\""), 1u);
  // One mark an order, not one an event: both orders came in a single SEND.
  EXPECT_EQ(Count(str, "class=\"send\""), 2u);
  EXPECT_EQ(Count(str, "class=\"fill\""), 2u);
  // A single panel, as the symbol ordered is also the one that triggers.
  EXPECT_EQ(Count(str, "class=\"panel-title\""), 1u);
  EXPECT_EQ(Count(str, "class=\"day-gap\""), 0u);
  // The fills' equity, the drawdown beneath it.
  EXPECT_EQ(Count(str, "class=\"equity\""), 1u);
  EXPECT_EQ(Count(str, "class=\"drawdown\""), 1u);
  EXPECT_LT(str.find("class=\"equity\""), str.find("class=\"drawdown\""));
  // Round prices from below Price 2 to above Price 1, one step apart.
  const std::vector<std::string> prices = Texts(str, "price-label");
  ASSERT_GE(prices.size(), 3u);
  // No tick is below 100, so a label at or under 96 shows that the axis was stretched to take in
  // Price 2.
  EXPECT_LE(atof(prices.front().c_str()), 96.0);
  EXPECT_GE(atof(prices.back().c_str()), 101.5);
  const double fStep = atof(prices[1].c_str()) - atof(prices[0].c_str());
  EXPECT_TRUE(fStep == 1 || fStep == 2 || fStep == 5) << fStep;
}

TEST_F(OutputTest, SvgKeepsTradingTimeOnlyAndLabelsEveryDay) {
  InputError error;
  std::vector<Tick> ticks;
  std::string strTicks;
  // Three trading days, a weekend between the second and the third.
  for (const char* pszDate : {"2024-01-04", "2024-01-05", "2024-01-08"}) {
    // Minutes after 09:00 in steps of 5, the last at 13:25, which gives 54 ticks a day, all inside
    // the session's window.
    for (int m = 0; m < 270; m += 5) {
      char sz[64];
      // The price moves among 98, 99 and 100: minutes 0, 5 and 10 give 98, 100 and 99.
      snprintf(sz, sizeof sz, "%s,%02d:%02d:00,8888.TW,%d.00\n", pszDate, 9 + m / 60, m % 60,
               98 + m % 3);
      strTicks += sz;
    }
  }
  ASSERT_TRUE(ParseTicks(m_session, strTicks, "t.csv", &ticks, &error)) << error.Text();
  // Left without events, so the chart has to be drawn from the ticks alone.
  Timeline timeline(m_session);
  std::ostringstream out;
  WriteSvg(out, timeline, ticks);
  const std::string str = out.str();
  // Three days have two gaps between them; the weekend is one gap, as a night is.
  EXPECT_EQ(Count(str, "class=\"day-gap\""), 2u);
  // Narrow, but there to see.
  for (size_t at = str.find("class=\"day-gap\""); at != std::string::npos;
       at = str.find("class=\"day-gap\"", at + 1)) {
    // Reads the first width after the class attribute; the 7 skips the name, the equals sign and
    // the quote.
    EXPECT_GE(atof(str.c_str() + str.find("width=\"", at) + 7), 3.0);
  }
  EXPECT_EQ(Count(str, "class=\"path\""), 3u);    // no line across a night
  EXPECT_EQ(Count(str, "class=\"equity\""), 0u);  // nothing filled
  EXPECT_EQ(Texts(str, "date-label"),
            (std::vector<std::string>{"2024-01-04 Thu", "2024-01-05 Fri", "2024-01-08 Mon"}));
  const std::vector<std::string> times = Texts(str, "time-label");
  ASSERT_GE(times.size(), 6u);
  for (const std::string& strTime : times) {
    EXPECT_EQ(strTime.size(), 5u) << strTime;
    // The minutes of "HH:MM" start at index 3, so "09:30" gives 30 and passes, while "09:20" would
    // fail.
    EXPECT_EQ(atoi(strTime.substr(3).c_str()) % 30, 0) << strTime;  // round steps
  }
}

// The number after `key="` in the element at `at`.
double Attribute(const std::string& str, size_t at, const char* pszKey) {
  // With the leading space, "x" does not match "cx". The search runs forward from the given place,
  // so the attribute has to come after the class.
  const std::string strKey = std::string(" ") + pszKey + "=\"";
  return atof(str.c_str() + str.find(strKey, at) + strKey.size());
}

// Seconds after midnight of an "HH:MM" or "HH:MM:SS".
double Clock(const std::string& str) {
  // "09:00:05" gives 32400 + 0 + 5 = 32405. The length decides whether there are seconds to read.
  return atoi(str.c_str()) * 3600.0 + atoi(str.c_str() + 3) * 60 +
         (str.size() > 5 ? atoi(str.c_str() + 6) : 0);
}

// A line through the first and last (value, position) pairs, to read positions back as values.
struct Scale {
  double v0, p0, v1, p1;
  // With 32400 at position 60 and 46800 at 780, position 420 reads as 32400 + 360 * 14400 / 720 =
  // 39600, which is 11:00. The two positions must differ.
  double Value(double p) const { return v0 + (p - p0) * (v1 - v0) / (p1 - p0); }
};

TEST(SvgMarkerTest, EveryFillOfAnOrderFilledInPartsStandsAtItsOwnTimeAndPrice) {
  PinSessionTimeZone();
  Session session;
  InputError error;
  // One lot a tick makes an order of 3 lots fill in three parts, at three times.
  ASSERT_TRUE(ParseSession(std::string(kSessionText) + "[market]\nlots_per_tick = 1\n", "s.toml",
                           &session, &error))
      << error.Text();
  std::string strTicks;
  // Neighbouring ticks differ by 0.50, so a fill drawn at the price of the tick beside it would be
  // noticed. All the prices lie under the orders' limit of 102.
  const char* const kPrices[] = {"100.00", "100.50", "101.00", "100.50"};
  // A tick every 5 seconds from 09:00:00 to 10:00:00, both included: 721 in all.
  for (int s = 0; s <= 3600; s += 5) {
    char sz[64];
    snprintf(sz, sizeof sz, "2024-01-02,%02d:%02d:%02d,8888.TW,%s\n", 9 + s / 3600, s / 60 % 60,
             s % 60, kPrices[s / 5 % 4]);
    strTicks += sz;
  }
  std::vector<Tick> ticks;
  ASSERT_TRUE(ParseTicks(session, strTicks, "t.csv", &ticks, &error)) << error.Text();
  const __time64_t t0 = ticks.front().t;
  Timeline timeline(session);
  Event fired(EventKind::FIRED, t0 + 600);
  fired.nSide = 1;
  fired.fPrice = 101.0;
  fired.nSendMode = 1;
  timeline.Add(fired);
  // Two orders whose fills run side by side, then one alone.
  for (const auto& send :
       {std::make_pair(600, 3), std::make_pair(605, 3), std::make_pair(1800, 2)}) {
    // The orders at 600 and 605 seconds need three ticks each, so the second arrives before the
    // first is filled.
    Event e(EventKind::SEND, t0 + send.first);
    e.orders.push_back(SentOrder{e.t, 'B', send.second, 102.0, "b", "8888.TW", 0, 'R', e.t});
    timeline.Add(e);
  }
  const RunSummary run = Results(timeline, ticks);
  size_t nParts = 0;
  for (const OrderFill& o : run.orders) nParts += o.parts.size();
  // 3 + 3 + 2 lots, each lot a part of its own.
  ASSERT_EQ(nParts, 8u);

  std::ostringstream out;
  WriteSvg(out, timeline, ticks);
  const std::string str = out.str();
  // Builds a Scale from the axis labels as drawn: the text of a label gives the value and its
  // attribute the position. Markers can then be read back without knowing how the chart places
  // them.
  auto scale = [&](const char* pszClass, const char* pszKey, double fShift) {
    const std::string strKey = std::string("class=\"") + pszClass + "\"";
    std::vector<std::pair<double, double>> marks;
    for (size_t at = str.find(strKey); at != std::string::npos; at = str.find(strKey, at + 1)) {
      const size_t open = str.find('>', at) + 1;
      const std::string strText = str.substr(open, str.find('<', open) - open);
      // A label with a colon is a time and becomes seconds after midnight; otherwise it is read as
      // a price.
      marks.emplace_back(
          strText.find(':') != std::string::npos ? Clock(strText) : atof(strText.c_str()),
          Attribute(str, at, pszKey) - fShift);
    }
    return Scale{marks.front().first, marks.front().second, marks.back().first,
                 marks.back().second};
  };
  // One straight line serves for the whole time axis only because the ticks are of a single day.
  // The 4 is taken off the price labels' y, so that it compares with a marker's cy.
  const Scale time = scale("time-label", "x", 0), price = scale("price-label", "y", 4);
  // Each marker's tooltip names its moment and price; its place must say the same.
  size_t nFills = 0;
  for (const char* pszClass : {"send", "fill"}) {
    const std::string strKey = std::string("class=\"") + pszClass + "\"";
    for (size_t at = str.find(strKey); at != std::string::npos; at = str.find(strKey, at + 1)) {
      const size_t title = str.find("<title>", at) + 7;
      const std::string strTitle = str.substr(title, str.find('<', title) - title);
      SCOPED_TRACE(strTitle);
      // The hour's two digits stand before the first colon, so the clock starts two characters
      // earlier.
      const size_t clock = strTitle.find(':') - 2;
      // A fill is placed by its centre, cx. A send is a path, and the number after the M of its d
      // attribute is its first x.
      const double x = *pszClass == 'f' ? Attribute(str, at, "cx")
                                        : atof(str.c_str() + str.find("d=\"M", at) + 4);
      // The tolerance of 3 seconds is less than the 5 between ticks, so a marker at the
      // neighbouring tick fails.
      EXPECT_NEAR(time.Value(x), Clock(strTitle.substr(clock, 8)), 3.0);
      if (*pszClass == 'f') {
        ++nFills;
        const double fPrice = atof(strTitle.c_str() + strTitle.find(" @ ") + 3);
        EXPECT_NEAR(price.Value(Attribute(str, at, "cy")), fPrice, 0.02);
        EXPECT_NE(strTitle.find(" 1 @ "), std::string::npos);  // one lot a tick
      }
    }
  }
  // Without this count the loop would also pass if some parts, or all of them, had not been drawn.
  EXPECT_EQ(nFills, nParts);
}

// Killed while it asked, the condition asks again after the resume: the summary tells the firing
// that was answered, and the one before it as unanswered.
TEST(FiringSummaryTest, AFiringAskedAgainAfterARestartIsTheOneAnswered) {
  PinSessionTimeZone();
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(kSessionText, "s.toml", &session, &error)) << error.Text();
  std::vector<Tick> ticks;
  ASSERT_TRUE(ParseTicks(session,
                         "2024-01-02,09:00:00,8888.TW,100.00\n"
                         "2024-01-02,09:00:05,8888.TW,101.50\n"
                         "2024-01-02,09:00:20,8888.TW,101.50\n",
                         "t.csv", &ticks, &error));
  const __time64_t t0 = ticks.front().t;
  Timeline timeline(session);
  timeline.Add(Event(EventKind::TASK, t0));
  // Fires at 5 and again at 8 seconds, with a RESTART after the first only. No answer lies between
  // the two firings.
  for (__time64_t t : {t0 + 5, t0 + 8}) {
    Event fired(EventKind::FIRED, t);
    fired.nSide = 1;
    fired.fPrice = 101.5;
    // Not the 1 of the other tests, which is sending at once: here a CONFIRM event comes before
    // the order.
    fired.nSendMode = 2;
    timeline.Add(fired);
    if (t == t0 + 5) timeline.Add(Event(EventKind::RESTART, t));
  }
  Event answer(EventKind::CONFIRM, t0 + 10);
  answer.bAccepted = true;
  timeline.Add(answer);
  Event send(EventKind::SEND, t0 + 10);
  send.orders.push_back(SentOrder{send.t, 'B', 1, 102.0, "b", "8888.TW", 0, 'R', send.t});
  timeline.Add(send);
  // A firing after orders went out does not take the place of the one they came from.
  Event late(EventKind::FIRED, t0 + 15);
  late.nSide = 1;
  late.fPrice = 101.5;
  late.nSendMode = 2;
  timeline.Add(late);
  const RunSummary run = Results(timeline, ticks);
  EXPECT_EQ(run.tFired, t0 + 8);
  // Three firings were added, but the one at 15 seconds came after the orders and is not counted.
  EXPECT_EQ(run.nFirings, 2);
  EXPECT_EQ(run.tAnswer, t0 + 10);
  std::ostringstream out;
  WriteSummaryText(out, session, run, "");
  // The figures follow from the events: 8 seconds from the start at t0 to the second firing, then
  // 2 more to the answer at 10.
  EXPECT_NE(out.str().find("fired     Price 1 101.5 reached at 101.50 at 09:00:08, 8 s after the "
                           "start (fired first at 09:00:05, never answered)\n"
                           "confirm   confirmed 2 s after the firing\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace ocohost
