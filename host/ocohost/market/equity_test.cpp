// The equity of a position over two days: realized and unrealized P&L through a reversal, the
// largest drawdown across the night, per-day rows, and the share of trading time with a position.
#include "host/ocohost/market/equity.h"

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
lot = 10
windows = ["09:00-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 10
[panel]
price1 = "101"
price2 = "96"
)";

// The last tick lies outside the window: it marks nothing.
const char kTicks[] =
    "2024-01-02,09:00:00,8888.TW,100.00\n"
    "2024-01-02,10:00:00,8888.TW,102.00\n"
    "2024-01-02,11:00:00,8888.TW,99.00\n"
    "2024-01-02,12:00:00,8888.TW,103.00\n"
    "2024-01-03,09:00:00,8888.TW,101.00\n"
    "2024-01-03,13:30:00,8888.TW,104.00\n"
    "2024-01-03,13:40:00,8888.TW,90.00\n";

class EquityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    InputError error;
    ASSERT_TRUE(ParseSession(kSession, "s.toml", &m_session, &error)) << error.Text();
    ASSERT_TRUE(ParseTicks(m_session, kTicks, "t.csv", &m_ticks, &error)) << error.Text();
  }
  __time64_t At(size_t nTick) const { return m_ticks[nTick].t; }

  Session m_session;
  std::vector<Tick> m_ticks;
};

TEST_F(EquityTest, ReversalOverTwoDays) {
  // Long 2 at 100, 1 sold at 103 (+30), then 3 sold at 101: the last long lot closes (+10) and
  // the position turns short 2 at 101, marked at 104 at the close (-60).
  const std::vector<LedgerFill> fills = {
      {At(0), 0, 2, 100.0, {}}, {At(3), 0, -1, 103.0, {}}, {At(4), 0, -3, 101.0, {}}};
  std::vector<EquityPoint> curve;
  const EquityStats s = ComputeEquity(m_session, m_ticks, fills, {0}, &curve);
  EXPECT_NEAR(s.fRealized, 40.0, 1e-9);
  EXPECT_NEAR(s.fUnrealized, -60.0, 1e-9);
  EXPECT_EQ(s.nFills, 3);
  // Peak 60 at day 1's 12:00, down to -20 at day 2's close, never back.
  EXPECT_NEAR(s.fMaxDrawdown, 80.0, 1e-9);
  EXPECT_EQ(s.tDrawdownPeak, At(3));
  EXPECT_EQ(s.tDrawdownLow, At(5));
  EXPECT_EQ(s.tDrawdownEnd, At(6));
  ASSERT_EQ(s.days.size(), 2u);
  EXPECT_EQ(s.days[0].nDate, 20240102);
  EXPECT_NEAR(s.days[0].fPnL, 60.0, 1e-9);
  EXPECT_EQ(s.days[0].nPosition, 1);
  EXPECT_NEAR(s.days[1].fPnL, -80.0, 1e-9);
  EXPECT_EQ(s.days[1].nPosition, -2);
  EXPECT_NEAR(curve.back().fEquity, s.Net(), 1e-9);
  EXPECT_NEAR(curve.back().fDrawdown, 80.0, 1e-9);
  // Two windows of 4 h 30 min, a position through both.
  EXPECT_EQ(s.nTradingSeconds, 2 * 16200);
  EXPECT_EQ(s.nExposedSeconds, 2 * 16200);
}

TEST_F(EquityTest, ARoundTripRecoversNothingAndCountsOnlyItsHour) {
  const std::vector<LedgerFill> fills = {{At(1), 0, 1, 102.0, {}}, {At(2), 0, -1, 99.0, {}}};
  const EquityStats s = ComputeEquity(m_session, m_ticks, fills, {0});
  EXPECT_NEAR(s.fRealized, -30.0, 1e-9);
  EXPECT_NEAR(s.fUnrealized, 0.0, 1e-9);
  EXPECT_NEAR(s.fMaxDrawdown, 30.0, 1e-9);
  EXPECT_EQ(s.tDrawdownPeak, At(1));
  EXPECT_EQ(s.tDrawdownEnd, At(6));
  EXPECT_EQ(s.nExposedSeconds, 3600);
  EXPECT_NEAR(s.Exposure(), 3600.0 / (2 * 16200), 1e-12);
}

TEST_F(EquityTest, NoFillsNoFigures) {
  const EquityStats s = ComputeEquity(m_session, m_ticks, {}, {0});
  EXPECT_EQ(s.Net(), 0.0);
  EXPECT_EQ(s.fMaxDrawdown, 0.0);
  EXPECT_EQ(s.nExposedSeconds, 0);
  EXPECT_EQ(s.days.size(), 2u);
  // Without a curve the ticks are not walked for marks; the figures are the ones the walk gives.
  std::vector<EquityPoint> curve;
  const EquityStats walked = ComputeEquity(m_session, m_ticks, {}, {0}, &curve);
  ASSERT_EQ(walked.days.size(), s.days.size());
  for (size_t i = 0; i < s.days.size(); ++i) {
    EXPECT_EQ(s.days[i].nDate, walked.days[i].nDate);
    EXPECT_EQ(s.days[i].fPnL, walked.days[i].fPnL);
    EXPECT_EQ(s.days[i].nPosition, walked.days[i].nPosition);
  }
  EXPECT_EQ(s.nTradingSeconds, walked.nTradingSeconds);
  EXPECT_EQ(s.nTradingSeconds, 2 * 16200);
  EXPECT_EQ(s.fUnrealized, walked.fUnrealized);
  EXPECT_EQ(s.tDrawdownEnd, walked.tDrawdownEnd);
  EXPECT_EQ(s.nFills, walked.nFills);
}

// Taiwan-like rates on a lot of 1000: the commission's minimum per order, the tax on sells only,
// a fee per lot; worked out by hand.
TEST(PartCostsTest, ChargesAsWorkedOutByHand) {
  SessionCosts rates;
  rates.fCommissionRate = 0.001425;
  rates.fMinCommission = 20.0;
  rates.fSellTaxRate = 0.003;
  rates.fFeePerLot = 2.0;
  struct Case {
    const char* pszName;
    bool bSell;
    std::vector<FillPart> parts;
    std::vector<TradingCosts> expected;
  } cases[] = {
      // 10,000 traded: 14.25 of commission is below the minimum.
      {"small buy", false, {{0, 1, 10.0}}, {{20.0, 0.0, 2.0}}},
      // 100,000 then 201,000: 142.50, then up to 428.925 on 301,000; 0.3 % tax of each part.
      {"sell in parts",
       true,
       {{0, 1, 100.0}, {0, 2, 100.5}},
       {{142.5, 300.0, 2.0}, {286.425, 603.0, 4.0}}},
      // The minimum is the order's, not each part's: 5,000 twice stays under it.
      {"minimum once", true, {{0, 1, 5.0}, {0, 1, 5.0}}, {{20.0, 15.0, 2.0}, {0.0, 15.0, 2.0}}},
  };
  for (const Case& c : cases) {
    const std::vector<TradingCosts> got = PartCosts(rates, 1000, c.bSell, c.parts);
    ASSERT_EQ(got.size(), c.expected.size()) << c.pszName;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].fCommission, c.expected[i].fCommission, 1e-9) << c.pszName << " " << i;
      EXPECT_NEAR(got[i].fTax, c.expected[i].fTax, 1e-9) << c.pszName << " " << i;
      EXPECT_NEAR(got[i].fFees, c.expected[i].fFees, 1e-9) << c.pszName << " " << i;
    }
  }
  const std::vector<TradingCosts> none = PartCosts(SessionCosts(), 1000, true, {{0, 5, 99.0}});
  EXPECT_EQ(none[0].Total(), 0.0);
}

TEST_F(EquityTest, CostsLowerTheCurveTheDrawdownAndTheDay) {
  SessionCosts rates;
  rates.fCommissionRate = 0.01;
  rates.fMinCommission = 5.0;
  rates.fSellTaxRate = 0.003;
  rates.fFeePerLot = 1.0;
  // Lot 10: bought 1,020 (10.20 + 1), sold 990 (9.90 + 2.97 + 1): 25.07 in all.
  const TradingCosts buy = PartCosts(rates, 10, false, {{At(1), 1, 102.0}})[0];
  const TradingCosts sell = PartCosts(rates, 10, true, {{At(2), 1, 99.0}})[0];
  const std::vector<LedgerFill> fills = {{At(1), 0, 1, 102.0, buy}, {At(2), 0, -1, 99.0, sell}};
  std::vector<EquityPoint> curve;
  const EquityStats s = ComputeEquity(m_session, m_ticks, fills, {0}, &curve);
  EXPECT_NEAR(s.costs.fCommission, 20.1, 1e-9);
  EXPECT_NEAR(s.costs.fTax, 2.97, 1e-9);
  EXPECT_NEAR(s.costs.fFees, 2.0, 1e-9);
  EXPECT_NEAR(s.fRealized, -30.0, 1e-9);
  EXPECT_NEAR(s.AfterCosts(), -55.07, 1e-9);
  EXPECT_NEAR(s.fMaxDrawdown, 55.07, 1e-9);
  EXPECT_NEAR(s.days[0].fPnL, -55.07, 1e-9);
  EXPECT_NEAR(curve.back().fEquity, -55.07, 1e-9);
}

}  // namespace
}  // namespace ocohost
