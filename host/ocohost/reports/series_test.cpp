// The outputs' series: the reduction's promises, and the equity's landmarks surviving both the
// once-a-second step and the reduction.
#include "host/ocohost/reports/series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "host/ocohost/os/os.h"
#include "sdk/order_codes.h"

namespace ocohost {
namespace {

// Each case runs the same walk through another mix of length, bound and pinned indices.
TEST(ReduceSeriesTest, KeepsWhatItPromisesWithinTheBound) {
  // A walk with a spike and a dip deep inside, so that no bucket edge holds them by chance.
  std::vector<double> v(10000);
  for (size_t i = 1; i < v.size(); ++i) v[i] = v[i - 1] + std::sin(i * 0.37) + ((i % 7) - 3) * 0.1;
  v[4321] = 1e6;
  v[7654] = -1e6;
  const auto at = [&](size_t i) { return v[i]; };
  // In the third case the two ends and the pinned index use up the bound of 3, so no bucket is
  // left; in the last the series is shorter than its bound and must come back whole.
  const struct {
    size_t n, nBound;
    std::vector<size_t> pinned;
  } cases[] = {{10000, 100, {}}, {10000, 100, {17, 9998}}, {10000, 3, {5000}}, {50, 100, {}}};
  for (const auto& c : cases) {
    const std::vector<size_t> keep = ReduceSeries(c.n, c.nBound, at, at, c.pinned);
    SCOPED_TRACE(testing::Message() << c.n << " points, bound " << c.nBound);
    if (c.n <= c.nBound) {
      EXPECT_EQ(keep.size(), c.n);
      continue;
    }
    // The pinned indices and both ends are kept even when they alone exceed the bound, hence the
    // larger of the two.
    EXPECT_LE(keep.size(), std::max(c.nBound, c.pinned.size() + 2));
    EXPECT_TRUE(std::is_sorted(keep.begin(), keep.end()));
    EXPECT_EQ(std::adjacent_find(keep.begin(), keep.end()), keep.end());
    EXPECT_EQ(keep.front(), 0u);
    EXPECT_EQ(keep.back(), c.n - 1);
    for (size_t i : c.pinned) EXPECT_TRUE(std::binary_search(keep.begin(), keep.end(), i)) << i;
    // The spike and the dip are kept by the buckets, not pinned, so they are expected only where
    // the bound leaves room for buckets.
    if (c.nBound >= 10) {
      EXPECT_TRUE(std::binary_search(keep.begin(), keep.end(), 4321u));
      EXPECT_TRUE(std::binary_search(keep.begin(), keep.end(), 7654u));
    }
  }
}

// Holds a parsed session with the one symbol 8888.TW and the ticks a test plays. Play must come
// before Bought, which reads the first tick's time.
class EquitySeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    const char kText[] = R"(title = "t"
ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "n"
type = 2
decimals = 2
lot = 1
windows = ["09:00-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 1
[panel]
price1 = "101.5"
price2 = "96"
)";
    InputError error;
    // ASSERT rather than EXPECT: without a parsed session the tests would run on a half-filled
    // one.
    ASSERT_TRUE(ParseSession(kText, "s.toml", &m_session, &error)) << error.Text();
  }

  // Bought one lot at the first tick.
  RunSummary Bought() const {
    RunSummary run;
    // Index 0 is the session's only symbol, which here both triggers and is ordered.
    run.nTrigger = run.nOrdered = 0;
    OrderFill o;
    o.order.strSymbol = "8888.TW";
    o.order.cSide = order_code::kBuy;
    o.nFilledLots = 1;
    // One lot at 100.0, so in these tests the equity at a price p is p - 100, given the session's
    // lot of 1.
    o.parts.push_back({m_ticks.front().t, 1, 100.0});
    run.orders.push_back(o);
    // EquitySeriesOf returns an empty series while this count is 0, whatever the orders hold.
    run.equity.nFills = 1;
    return run;
  }

  // Parses CSV text into m_ticks by way of the same ParseTicks that the session's other input
  // passes through as text.
  void Play(const std::string& strCsv) {
    InputError error;
    ASSERT_TRUE(ParseTicks(m_session, strCsv, "t.csv", &m_ticks, &error)) << error.Text();
  }

  Session m_session;
  std::vector<Tick> m_ticks;
};

TEST_F(EquitySeriesTest, OneASecondKeepsThePeakAndTheDeepestDrawdownInsideTheirSeconds) {
  // Second 01 peaks at 110 and ends at 105; second 03 dips to 90 and ends at 95.
  Play(
      "2024-01-02,09:00:00,8888.TW,100.00\n"
      "2024-01-02,09:00:01.100,8888.TW,110.00\n"
      "2024-01-02,09:00:01.500,8888.TW,105.00\n"
      "2024-01-02,09:00:02,8888.TW,104.00\n"
      "2024-01-02,09:00:03.100,8888.TW,90.00\n"
      "2024-01-02,09:00:03.500,8888.TW,95.00\n");
  const EquitySeries series = EquitySeriesOf(m_session, m_ticks, Bought());
  // Six ticks fall into four seconds, far below the default bound, so only the once-a-second step
  // is at work.
  ASSERT_EQ(series.points.size(), 4u);
  EXPECT_FALSE(series.bReduced);
  // 110 - 100 = 10 at the peak; taking the second's last tick would have given 5.
  EXPECT_DOUBLE_EQ(series.points[1].fEquity, 10.0);
  EXPECT_DOUBLE_EQ(series.points[1].fDrawdown, 0.0);
  // 90 - 100 = -10, which lies 20 below the peak of 10.
  EXPECT_DOUBLE_EQ(series.points[3].fEquity, -10.0);
  EXPECT_DOUBLE_EQ(series.points[3].fDrawdown, 20.0);
}

TEST_F(EquitySeriesTest, ReducedPastTheBoundWithTheLandmarksExact) {
  std::string strCsv;
  double f = 100;
  // One tick a second for three hours, from 09:00:00 to 11:59:59, inside the session's window.
  // These 10800 points are far above the bound of 200 used below.
  for (int s = 0; s < 3 * 3600; ++s) {
    // A slow wave with a small repeating jitter, so every run of the test sees the same prices.
    f += std::sin(s * 0.011) * 0.3 + ((s * 7919) % 13 - 6) * 0.02;
    char sz[64];
    snprintf(sz, sizeof sz, "2024-01-02,%02d:%02d:%02d,8888.TW,%.2f\n", 9 + s / 3600, s / 60 % 60,
             s % 60, std::round(f * 100) / 100);
    strCsv += sz;
  }
  Play(strCsv);
  std::vector<EquityPoint> curve;
  RunSummary run = Bought();
  std::vector<LedgerFill> fills;
  AddLedgerFills(m_session, run.orders, &fills);
  // The unreduced curve and its figures are the reference that the reduced series is held against.
  const EquityStats stats = ComputeEquity(m_session, m_ticks, fills, {0}, &curve);
  const EquitySeries series = EquitySeriesOf(m_session, m_ticks, run, 200);
  EXPECT_TRUE(series.bReduced);
  EXPECT_LE(series.points.size(), 200u);
  const auto deepest = std::max_element(
      series.points.begin(), series.points.end(),
      [](const EquityPoint& a, const EquityPoint& b) { return a.fDrawdown < b.fDrawdown; });
  EXPECT_DOUBLE_EQ(deepest->fDrawdown, stats.fMaxDrawdown);
  // Compares the time as well as the depth, so that another point of equal depth does not pass.
  EXPECT_EQ(deepest->t, stats.tDrawdownLow);
  const auto peak = std::find_if(series.points.begin(), series.points.end(),
                                 [&](const EquityPoint& p) { return p.t == stats.tDrawdownPeak; });
  // Asserted because the next line dereferences the iterator.
  ASSERT_NE(peak, series.points.end());
  EXPECT_DOUBLE_EQ(peak->fDrawdown, 0.0);
  const auto top = [](const EquityPoint& a, const EquityPoint& b) { return a.fEquity < b.fEquity; };
  EXPECT_DOUBLE_EQ(std::max_element(series.points.begin(), series.points.end(), top)->fEquity,
                   std::max_element(curve.begin(), curve.end(), top)->fEquity);
}

TEST_F(EquitySeriesTest, NothingFilledIsNoSeries) {
  Play("2024-01-02,09:00:00,8888.TW,100.00\n");
  EXPECT_TRUE(EquitySeriesOf(m_session, m_ticks, RunSummary()).points.empty());
}

TEST_F(EquitySeriesTest, PricesOnceASecondKeepTheSecondsOfTheEvents) {
  std::string strCsv;
  // Two trades in each of 600 seconds: 100.00 on the second, then 100 to 109 half a second later.
  for (int s = 0; s < 600; ++s) {
    char sz[96];
    snprintf(sz, sizeof sz,
             "2024-01-02,09:%02d:%02d,8888.TW,100.00\n2024-01-02,09:%02d:%02d.500,8888.TW,%.2f\n",
             s / 60, s % 60, s / 60, s % 60, 100.0 + (s % 10));
    strCsv += sz;
  }
  Play(strCsv);
  // The event's own second stays, with its high and low.
  const __time64_t tEvent = m_ticks[2 * 200].t;
  // One pinned second and the two ends leave room for 23 buckets, so at most 3 + 46 = 49 points.
  // The event's second is never higher than its neighbours, so pinning is what guarantees it a
  // place.
  const PriceSeries series = PriceSeriesOf(m_session, m_ticks, 0, {tEvent}, 50);
  EXPECT_TRUE(series.bReduced);
  EXPECT_LE(series.points.size(), 50u);
  const auto it = std::find_if(series.points.begin(), series.points.end(),
                               [&](const PricePoint& p) { return p.t == tEvent; });
  ASSERT_NE(it, series.points.end());
  EXPECT_DOUBLE_EQ(it->fLow, 100.0);
  EXPECT_DOUBLE_EQ(it->fHigh, 100.0);  // 200 % 10 == 0
  // The default bound lies above 600, so nothing is reduced and index 7 is second 7, with trades
  // at 100 and 107.
  const PriceSeries whole = PriceSeriesOf(m_session, m_ticks, 0, {});
  ASSERT_EQ(whole.points.size(), 600u);
  EXPECT_DOUBLE_EQ(whole.points[7].fHigh, 107.0);
  EXPECT_DOUBLE_EQ(whole.points[7].fLast, 107.0);
  EXPECT_DOUBLE_EQ(whole.points[7].fLow, 100.0);
}

}  // namespace
}  // namespace ocohost
