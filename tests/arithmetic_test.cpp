// Floating-point results that must come out the same on every target: the panel's layout at every
// DPI, price texts, tick steps and price comparisons. Each is checked against its rule worked out
// here in integers, so the native and the win32 build are held to one answer without sharing
// files. A build that keeps intermediates wider than written (x87) fails here.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/kit/quote_record_builder.h"
#include "host/hostlib/registry.h"
#include "src/quote/quote_values.h"
#include "src/rule/oco_ids.h"
#include "src/task/check_price.h"
#include "tests/panel_fixture.h"

namespace {

using hostkit::Registry;

// ---- Layout: s = (double)((float)dpi / 96.0f); every size is trunc(s * constant).

// s as the float nearest to dpi / 96 (ties to even), held exactly as M / 2^k.
struct Scale {
  int64_t M;
  int k;
  int64_t Trunc(int64_t nTimes) const { return (M * nTimes) >> k; }
};

Scale FloatScale(int nDPI) {
  int k = 0;
  while (((static_cast<int64_t>(nDPI) << k) / 96) < (int64_t{1} << 23)) ++k;
  const int64_t n = static_cast<int64_t>(nDPI) << k;
  int64_t M = n / 96;
  const int64_t r2 = 2 * (n % 96);
  if (r2 > 96 || (r2 == 96 && (M & 1) != 0)) ++M;
  return Scale{M, k};
}

enum class Height { kScaled, kButton, kNote };

struct Row {
  int nID, x, y, cx, cy;
  Height height;
};

const Row kRows[] = {
    {kOwnSymbolCheckID, 15, 20, 120, 15, Height::kScaled},
    {kSendAtOnceCheckID, 145, 20, 150, 15, Height::kScaled},
    {kTriggerLabelID, 15, 40, 120, 15, Height::kScaled},
    {kTriggerEditID, 130, 37, 120, 20, Height::kScaled},
    {kSearchButtonID, 260, 36, 20, 0, Height::kButton},
    {kPricesLabelID, 15, 65, 200, 15, Height::kScaled},
    {kPrice1LabelID, 15, 90, 120, 15, Height::kScaled},
    {kAtOrAboveLabelID, 65, 90, 20, 15, Height::kScaled},
    {kPrice1EditID, 85, 87, 120, 20, Height::kScaled},
    {kPrice2LabelID, 15, 110, 120, 15, Height::kScaled},
    {kAtOrBelowLabelID, 65, 110, 20, 15, Height::kScaled},
    {kPrice2EditID, 85, 107, 120, 20, Height::kScaled},
    {kNoteLabelID, 15, 133, 380, 0, Height::kNote},
};

// The sums below are exact in double (at most 30 significant bits), so truncating them is
// truncating the integers' quotients.
int64_t HeightOf(const Row& row, const Scale& s) {
  switch (row.height) {
    case Height::kButton:  // trunc(5s + trunc(15s))
      return s.Trunc(5) + s.Trunc(15);
    case Height::kNote:  // trunc(4 * trunc(15s) + 5s)
      return 4 * s.Trunc(15) + s.Trunc(5);
    case Height::kScaled:
      break;
  }
  return s.Trunc(row.cy);
}

TEST(ArithmeticRule, FloatScaleMatchesTheExactQuotients) {
  for (int nDPI : {96, 120, 144, 192}) {
    const Scale s = FloatScale(nDPI);
    EXPECT_EQ(s.M * 96, int64_t{nDPI} << s.k) << nDPI;
  }
  // 100 / 96 = 1.041666..., whose nearest float lies below it: 120 * s truncates to 124.
  EXPECT_EQ(FloatScale(100).Trunc(120), 124);
}

using PanelArithmeticTest = PanelTest;

TEST_F(PanelArithmeticTest, EveryDpiFrom72To288PlacesTheControlsAndSizesTheFontByTheRule) {
  std::vector<int> differing;
  for (int nDPI = 72; nDPI <= 288; ++nDPI) {
    ASSERT_EQ(m_pRule->SetDPI(nDPI), 1);
    const Scale s = FloatScale(nDPI);
    bool bSame = FontHeightOf(kOwnSymbolCheckID) == s.Trunc(15);
    for (const Row& row : kRows) {
      const RECT rc = RectOf(row.nID);
      const RECT want = {static_cast<LONG>(s.Trunc(row.x)), static_cast<LONG>(s.Trunc(row.y)),
                         static_cast<LONG>(s.Trunc(row.x) + s.Trunc(row.cx)),
                         static_cast<LONG>(s.Trunc(row.y) + HeightOf(row, s))};
      if (rc.left != want.left || rc.top != want.top || rc.right != want.right ||
          rc.bottom != want.bottom) {
        bSame = false;
        ADD_FAILURE() << "dpi " << nDPI << " id " << row.nID << ": (" << rc.left << ", " << rc.top
                      << ", " << rc.right << ", " << rc.bottom << "), want (" << want.left << ", "
                      << want.top << ", " << want.right << ", " << want.bottom << ")";
      }
    }
    if (!bSame) differing.push_back(nDPI);
  }
  std::string strList;
  for (int n : differing) strList += " " + std::to_string(n);
  EXPECT_TRUE(differing.empty()) << "DPIs off the rule:" << strList;
}

// ---- Prices: texts, tick steps and comparisons on exact decimal grids.

// nUnits / 10^nDP written with nDecimals places (nDecimals <= nDP; the cut digits are zeros).
std::string DecimalText(int64_t nUnits, int nDP, int nDecimals) {
  const bool bNegative = nUnits < 0;
  std::string strDigits = std::to_string(bNegative ? -nUnits : nUnits);
  if (static_cast<int>(strDigits.size()) <= nDP) {
    strDigits.insert(0, nDP + 1 - strDigits.size(), '0');
  }
  std::string strText = strDigits.substr(0, strDigits.size() - nDP);
  if (nDecimals > 0) strText += "." + strDigits.substr(strDigits.size() - nDP, nDecimals);
  return (bNegative ? "-" : "") + strText;
}

// As DecimalText, padded with zeros to four places: what "%.4f" gives for such a price.
std::string FourPlaces(int64_t nUnits, int nDP) {
  std::string strText = DecimalText(nUnits, nDP, nDP);
  if (nDP == 0) strText += ".";
  return strText + std::string(4 - nDP, '0');
}

struct LadderCase {
  const char* pszCode;
  int nDP;
  short nSpreadType;
  // Rows in units of 10^-nDP: [lower, upper) takes tick.
  std::vector<hostkit::KitLadderRow> rows;
};

const LadderCase kLadders[] = {
    // Stock-like: 0.01 below 10, 0.05 to 50, 0.1 to 100, 0.5 to 500, 1 to 1000, 5 above.
    {"STK",
     2,
     11,
     {{0, 1000, 1},
      {1000, 5000, 5},
      {5000, 10000, 10},
      {10000, 50000, 50},
      {50000, 100000, 100},
      {100000, 0x7FFFFFFF, 500}}},
    // Four places with a tick of 0.0005 below 1 and 0.001 above.
    {"FX", 4, 12, {{0, 10000, 5}, {10000, 0x7FFFFFFF, 10}}},
    // Three places, 0.005 everywhere; one place, 0.1; whole numbers, 1 below 10000 then 5.
    {"BND", 3, 13, {{0, 0x7FFFFFFF, 5}}},
    {"IDX", 1, 14, {{0, 0x7FFFFFFF, 1}}},
    {"FUT", 0, 15, {{0, 10000, 1}, {10000, 0x7FFFFFFF, 5}}},
};

constexpr int kExchange = 5;

int64_t TickAt(const LadderCase& c, int64_t nUnits, bool bUp) {
  for (const hostkit::KitLadderRow& row : c.rows) {
    const bool bIn = bUp ? (row.nLower <= nUnits && nUnits < row.nUpper)
                         : (row.nLower < nUnits && nUnits <= row.nUpper);
    if (bIn) return row.nTick;
  }
  return c.rows.front().nTick;
}

// Prices on the ladder's grid across all its rows: a few steps on each side of every bound, and
// none so close to 0 that a few ticks down leave the ladder.
std::vector<int64_t> GridPrices(const LadderCase& c) {
  std::vector<int64_t> prices;
  for (const hostkit::KitLadderRow& row : c.rows) {
    const int64_t nTop =
        row.nUpper == 0x7FFFFFFF ? int64_t{row.nLower} + 40 * row.nTick : int64_t{row.nUpper};
    for (int64_t p = row.nLower; p < nTop; p += row.nTick) {
      if (p < 8 * c.rows.front().nTick) continue;
      if (p - row.nLower < 12 * row.nTick || nTop - p <= 12 * row.nTick) prices.push_back(p);
    }
  }
  return prices;
}

class PriceArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry& reg = Registry::Instance();
    reg.Clear();
    reg.AddExchange({kExchange, "AR"});
    for (const LadderCase& c : kLadders) {
      hostkit::KitLadder ladder;
      ladder.nSpreadType = c.nSpreadType;
      ladder.nDecimals = static_cast<short>(c.nDP);
      ladder.rows = c.rows;
      reg.AddLadder(ladder);
      hostkit::KitSymbol symbol;
      symbol.strCode = c.pszCode;
      symbol.strExchange = "AR";
      symbol.strID = symbol.strCode + ".AR";
      symbol.nType = 6;
      symbol.nExchangeID = 1;
      symbol.nDP = c.nDP;
      symbol.nSpreadType = c.nSpreadType;
      reg.AddSymbol(symbol);
    }
  }
  void TearDown() override { Registry::Instance().Clear(); }

  // The notification's current-price text for a raw price.
  static std::string QuoteText(const LadderCase& c, int64_t nRaw) {
    hostkit::QuoteRecordBuilder builder(kExchange, c.pszCode, 9, 0);
    builder.Quote(48, static_cast<double>(nRaw));
    std::vector<BYTE> bytes = builder.Build();
    CString strText;
    QuoteFieldValue(hostkit::AsQuoteRecord(bytes), 48, strText);
    return strText.GetString();
  }
};

TEST_F(PriceArithmeticTest, QuotePriceTextsReadBackAndPrintAsTheirDecimals) {
  for (const LadderCase& c : kLadders) {
    for (int64_t nRaw : GridPrices(c)) {
      const int64_t nTick = TickAt(c, nRaw, true);
      int nZeros = 0;
      for (int64_t t = nTick; t % 10 == 0; t /= 10) ++nZeros;
      const std::string strText = QuoteText(c, nRaw);
      ASSERT_EQ(strText, DecimalText(nRaw, c.nDP, c.nDP - nZeros)) << c.pszCode << " " << nRaw;
      // The task reads the text back and writes it into its log and progress string as "%.4f".
      CString strFour;
      strFour.Format("%.4f", strtod(strText.c_str(), nullptr));
      ASSERT_EQ(std::string(strFour.GetString()), FourPlaces(nRaw, c.nDP))
          << c.pszCode << " " << nRaw;
    }
  }
}

TEST_F(PriceArithmeticTest, OrderPricesStepTheLaddersTickByTick) {
  hostkit::KitRuleHost host;
  for (const LadderCase& c : kLadders) {
    CkaTradeRule_Tarsel_OCOCheckPrice task;
    task.SetHostService(&host.Service());
    task.m_pTradeData->m_strProdID = (std::string(c.pszCode) + ".AR").c_str();
    task.m_pTradeData->m_eWPT = 1;
    task.m_pTradeData->m_eBS = 'B';
    for (int64_t nBase : GridPrices(c)) {
      const double fBase = strtod(DecimalText(nBase, c.nDP, c.nDP).c_str(), nullptr);
      for (int nSpread : {-3, -1, 1, 2, 5}) {
        int64_t nWant = nBase;
        for (int i = 0; i < (nSpread < 0 ? -nSpread : nSpread); ++i) {
          nWant += nSpread > 0 ? TickAt(c, nWant, true) : -TickAt(c, nWant, false);
        }
        task.m_pTradeData->m_nSpread = nSpread;
        CString strPrice;
        strPrice.Format("%.4f", task.GetOrderPrice(fBase));
        ASSERT_EQ(std::string(strPrice.GetString()), FourPlaces(nWant, c.nDP))
            << c.pszCode << " " << nBase << " spread " << nSpread;
      }
    }
    task.SetHostService(nullptr);
  }
}

TEST_F(PriceArithmeticTest, HostComparisonsOfPriceTextsFollowTheGrid) {
  hostkit::KitRuleHost host;
  hostkit::KitHostService& service = host.Service();
  for (const LadderCase& c : kLadders) {
    const std::vector<int64_t> prices = GridPrices(c);
    for (size_t i = 1; i < prices.size(); ++i) {
      const double fLow = strtod(DecimalText(prices[i - 1], c.nDP, c.nDP).c_str(), nullptr);
      const double fHigh = strtod(DecimalText(prices[i], c.nDP, c.nDP).c_str(), nullptr);
      // As the trigger reads it: the typed price against the current price text.
      const double fTyped = strtod(FourPlaces(prices[i], c.nDP).c_str(), nullptr);
      ASSERT_TRUE(service.PriceEqual(fTyped, fHigh)) << c.pszCode << " " << prices[i];
      ASSERT_TRUE(service.PriceLessEqual(fTyped, fHigh));
      ASSERT_TRUE(service.PriceGreaterEqual(fTyped, fHigh));
      ASSERT_FALSE(service.PriceEqual(fLow, fHigh)) << c.pszCode << " " << prices[i];
      ASSERT_TRUE(service.PriceLessEqual(fLow, fHigh));
      ASSERT_FALSE(service.PriceGreaterEqual(fLow, fHigh));
    }
  }
}

}  // namespace
