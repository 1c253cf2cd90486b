// The host kit's objects: number checks, keys, the tick ladder, price texts, search and
// comparisons as the plug-in calls them.
#include "host/kit/host_objects.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "host/kit/order_settings.h"
#include "host/hostlib/registry.h"
#include "tests/support/cp950.h"

namespace hostkit {
namespace {

// Each test configures one of the host objects, calls it through the same methods the plug-in
// uses, then asserts on the answers and often on the record of calls. SetUp puts the same two
// symbols and two tick ladders into the Registry, which is one shared instance, so it has to be
// cleared first. The service is a plain member and gtest builds a new fixture for each test, so
// limits, prices, configured answers and call counts start afresh. Tests of the rule host, the
// order host and the order settings build those objects locally.
class HostObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry& reg = Registry::Instance();
    reg.Clear();
    // Two rows in hundredths: 0.01 below 10, 0.05 from 10 up; a half-point futures ladder.
    reg.AddLadder(KitLadder{1, 2, 0, {{0, 1000, 1}, {1000, 0x7FFFFFFF, 5}}});
    // With no rows, the step of 5 tenths applies at any price: 100.0 is 1000 tenths, one step up
    // is 1005, or 100.5.
    reg.AddLadder(KitLadder{2, 1, 5, {}});
    KitSymbol tsmc;
    tsmc.strID = "2330.TW";
    tsmc.strCode = "2330";
    tsmc.strExchange = "TW";
    tsmc.strName = Cp950("台積電");
    tsmc.nDP = 2;
    // Ties the symbol to the ladder added above with number 1; the future below uses number 2 in
    // the same way.
    tsmc.nSpreadType = 1;
    reg.AddSymbol(tsmc);
    KitSymbol fut;
    fut.strID = "TXF.TF";
    fut.strCode = "TXF";
    fut.strExchange = "TF";
    fut.nSpreadType = 2;
    reg.AddSymbol(fut);
  }

  KitHostService service;
};

// One digit on either side of the point is enough, so "-.5" and "5." pass while "-." fails. Blanks
// are not trimmed, and an exponent makes the text invalid.
TEST_F(HostObjectsTest, IsValidNumberAcceptsSignedDecimalsOnly) {
  struct Case {
    const char* pszText;
    int nExpected;
  } cases[] = {
      {"0", 1},  {"101.5", 1}, {"-2", 1}, {"-.5", 1}, {"5.", 1}, {"", 0},    {"-", 0},   {".", 0},
      {"-.", 0}, {"1.2.3", 0}, {"+5", 0}, {" 5", 0},  {"5 ", 0}, {"1e3", 0}, {"--1", 0}, {"1-", 0},
  };
  for (const Case& c : cases) {
    // The quotes in the message make an empty text or a stray blank visible when a row fails.
    EXPECT_EQ(service.IsValidNumber(c.pszText), c.nExpected) << '"' << c.pszText << '"';
  }
}

TEST_F(HostObjectsTest, KeysJoinWithAFullStopAndSplitAtTheLastOne) {
  CString strKey = "untouched";
  ASSERT_TRUE(service.MakeKeyFromParts("2330", "TW", strKey));
  EXPECT_EQ(strKey, "2330.TW");
  CString strFirst, strSecond;
  // Splitting at the last stop lets the first part contain stops itself: "A.B.TW" gives "A.B" and
  // "TW".
  ASSERT_TRUE(service.SplitKey("A.B.TW", strFirst, strSecond));
  EXPECT_EQ(strFirst, "A.B");
  EXPECT_EQ(strSecond, "TW");

  // A marker value: after three refusals it must still be there, so a refused key leaves the
  // caller's string alone.
  strKey = "untouched";
  EXPECT_FALSE(service.MakeKeyFromParts("", "TW", strKey));
  EXPECT_FALSE(service.MakeKeyFromParts("2330", "", strKey));
  service.SetRefuseKeys(true);
  EXPECT_FALSE(service.MakeKeyFromParts("2330", "TW", strKey));
  EXPECT_EQ(strKey, "untouched");

  strFirst = "f";
  strSecond = "s";
  // In turn: no stop at all, an empty first part, an empty second part, an empty key.
  for (const char* pszKey : {"2330", ".TW", "2330.", ""}) {
    EXPECT_FALSE(service.SplitKey(pszKey, strFirst, strSecond)) << pszKey;
  }
  EXPECT_EQ(strFirst, "f");
  EXPECT_EQ(strSecond, "s");
  // One key made and three refused: refusals are recorded too.
  EXPECT_EQ(service.Count("MakeKeyFromParts"), 4);
}

// At the boundary the direction decides the row. In hundredths, 1000 steps up by 5 to 1005 but
// down by 1 to 999, so a step up from 9.99 and a step back down return to the same price. The
// "2330@TW" row shows that the host's spelling of a key finds the same ladder.
TEST_F(HostObjectsTest, NextTickFollowsTheLadderAcrossARowBoundary) {
  struct Case {
    const char* pszID;
    int bUp;
    double fPrice;
    double fExpected;
  } cases[] = {
      {"2330.TW", 1, 9.99, 10.00},  {"2330.TW", 1, 10.00, 10.05}, {"2330.TW", 0, 10.00, 9.99},
      {"2330.TW", 0, 10.05, 10.00}, {"2330@TW", 1, 5.00, 5.01},   {"TXF.TF", 1, 100.0, 100.5},
      {"TXF.TF", 0, 100.0, 99.5},   {"UNKNOWN", 1, 42.0, 42.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(service.GetNextTickPrice(c.pszID, "", c.bUp, c.fPrice), c.fExpected, 1e-9)
        << c.pszID << " " << c.bUp << " " << c.fPrice;
  }
  // NaN is unequal even to itself, so it can't be a row of the table above and needs its own
  // check.
  const double fNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(service.GetNextTickPrice("TXF.TF", "", 1, fNaN)));
}

// The limits are prices that can be reached: 100.5 steps to 101.0, and only from there does a
// further step up stay put.
TEST_F(HostObjectsTest, NextTickStopsAtThePriceLimits) {
  service.SetPriceLimits("TXF.TF", 99.0, 101.0);
  EXPECT_DOUBLE_EQ(service.GetNextTickPrice("TXF.TF", "", 1, 100.5), 101.0);
  EXPECT_DOUBLE_EQ(service.GetNextTickPrice("TXF.TF", "", 1, 101.0), 101.0);
  EXPECT_DOUBLE_EQ(service.GetNextTickPrice("TXF.TF", "", 0, 99.0), 99.0);
}

TEST_F(HostObjectsTest, PriceTextsUseTheConfiguredDecimals) {
  EXPECT_EQ(service.PriceToText(100.5), "100.5");
  EXPECT_EQ(service.PriceToText(98.0), "98");
  // Rounded to four decimals this is zero, and the text must not keep the minus sign.
  EXPECT_EQ(service.PriceToText(-0.00001), "0");
  service.SetPriceDecimalsOf("2330.TW");
  EXPECT_EQ(service.PriceToText(100.5), "100.50");
  service.SetPriceDecimals(0);
  // With no decimals the half comes out as "100", not "101".
  EXPECT_EQ(service.PriceToText(100.5), "100");

  CString strText = "old";
  EXPECT_EQ(service.GetSymbolPrice("2330.TW", &strText), 0.0);
  EXPECT_EQ(strText, "");
  service.SetSymbolPrice("2330.TW", 612.0);
  EXPECT_EQ(service.GetSymbolPrice("2330.TW", &strText), 612.0);
  // The symbol's own two decimals apply here, although SetPriceDecimals(0) is still in force for
  // PriceToText.
  EXPECT_EQ(strText, "612.00");

  service.SetSpreadPrice("A.TF", "B.TF", 3.5);
  EXPECT_EQ(service.GetSpreadPrice("A.TF", "B.TF", 'B', 'S', 1, &strText), 3.5);
  EXPECT_EQ(strText, "3.5");
  // The pair is ordered, so the reverse pair has no price of its own and answers 0.
  EXPECT_EQ(service.GetSpreadPrice("B.TF", "A.TF", 'B', 'S', 1, &strText), 0.0);
  ASSERT_EQ(service.Of("GetSpreadPrice").size(), 2u);
  // Arguments are recorded as text, and the sides arrive as int, so 'B' and 'S' show as 66 and 83.
  // The output pointer is not recorded.
  EXPECT_EQ(service.Of("GetSpreadPrice")[0].args,
            (std::vector<std::string>{"A.TF", "B.TF", "66", "83", "1"}));
}

TEST_F(HostObjectsTest, SearchAnswersTheConfiguredChoiceOrADirectoryMatch) {
  CString strKey, strDisplay;
  service.SearchSymbol(nullptr, "2330", &strKey, &strDisplay);
  EXPECT_EQ(strKey, "2330.TW");
  EXPECT_EQ(Bytes(strDisplay), Cp950("2330 台積電"));

  // Emptied because a search without a match leaves its outputs alone; an old result could
  // otherwise pass for a new one.
  strKey.Empty();
  strDisplay.Empty();
  service.SearchSymbol(nullptr, "txf.tf", &strKey, &strDisplay);
  EXPECT_EQ(strKey, "TXF.TF");

  strKey.Empty();
  service.SearchSymbol(nullptr, "9999", &strKey, &strDisplay);
  service.SearchSymbol(nullptr, "", &strKey, &strDisplay);
  EXPECT_EQ(strKey, "");

  service.SetSearchAnswer("TXF.TF", "TXF");
  service.SearchSymbol(nullptr, "", &strKey, &strDisplay);
  EXPECT_EQ(strKey, "TXF.TF");
  EXPECT_EQ(strDisplay, "TXF");
  // Unlike a search without a match, a configured empty answer is written out: it replaces the
  // "TXF.TF" left by the call before.
  service.SetSearchAnswer("", "");
  service.SearchSymbol(nullptr, "2330", &strKey, &strDisplay);
  EXPECT_EQ(strKey, "");
  EXPECT_EQ(service.Count("SearchSymbol"), 6);
}

// The tolerance widens both ordered comparisons: 101.5 + 5e-8 still counts as less than or equal
// to 101.5, being within 1e-7, while 101.6 does not.
TEST_F(HostObjectsTest, ComparisonsAllowATolerance) {
  EXPECT_TRUE(service.PriceEqual(100.0, 100.0 + 5e-8));
  EXPECT_FALSE(service.PriceEqual(100.0, 100.0001));
  EXPECT_TRUE(service.PriceLessEqual(101.5 + 5e-8, 101.5));
  EXPECT_FALSE(service.PriceLessEqual(101.6, 101.5));
  EXPECT_TRUE(service.PriceGreaterEqual(98.0 - 5e-8, 98.0));
  EXPECT_FALSE(service.PriceGreaterEqual(97.9, 98.0));
}

TEST_F(HostObjectsTest, CallRecordCanBeSwitchedOff) {
  hostkit::KitRuleHost host;
  host.SetRecording(false);
  host.Service().PriceLessEqual(1.0, 2.0);
  host.Units().GetUnitSize(0, 0, "2330.TW");
  EXPECT_TRUE(host.Service().Calls().empty());
  EXPECT_TRUE(host.Units().Calls().empty());
  host.SetRecording(true);
  EXPECT_EQ(1, host.Service().PriceGreaterEqual(2.0, 1.0));
  // Exactly one entry: the call made while recording was off is not added afterwards.
  ASSERT_EQ(1u, host.Service().Calls().size());
  EXPECT_EQ("PriceGreaterEqual", host.Service().Calls()[0].strOp);
}

TEST_F(HostObjectsTest, ServicesCanBeTakenAway) {
  EXPECT_EQ(service.GetLog(), &service.Log());
  EXPECT_EQ(service.GetUnitService(), &service.Units());
  // Only the pointer that is handed out changes; the service's own log stays reachable through
  // Log().
  service.SetLog(nullptr);
  service.SetUnitService(nullptr);
  EXPECT_EQ(service.GetLog(), nullptr);
  EXPECT_EQ(service.GetUnitService(), nullptr);

  KitRuleHost host;
  EXPECT_EQ(host.GetHostService(), &host.Service());
  EXPECT_EQ(host.GetOrderHost(), &host.Orders());
  host.SetHostService(nullptr);
  host.SetOrderHost(nullptr);
  EXPECT_EQ(host.GetHostService(), nullptr);
  EXPECT_EQ(host.GetOrderHost(), nullptr);
}

TEST_F(HostObjectsTest, UnitsByProductTypeAreConfigurable) {
  KitUnitService& units = service.Units();
  EXPECT_EQ(units.GetUnitSize(0, 0, "2330.TW"), 1000);
  EXPECT_EQ(Bytes(units.GetUnitWord(5, 0, "2330.TW", 0)), Cp950("張"));
  EXPECT_EQ(units.GetUnitSize(6, 0, "TXF.TF"), 1);
  EXPECT_EQ(Bytes(units.GetUnitWord(1, 0, "TXF.TF", 0)), Cp950("口"));
  EXPECT_EQ(units.GetUnitSize(99, 0, ""), 1);
  EXPECT_EQ(units.GetUnitWord(99, 0, "", 0), "");
  // A lot size of 0 is answered as set, with no fallback to the default of 1000.
  units.SetUnit(0, 0, Cp950("股"));
  EXPECT_EQ(units.GetUnitSize(0, 0, "2330.TW"), 0);
  EXPECT_EQ(Bytes(units.GetUnitWord(0, 0, "2330.TW", 0)), Cp950("股"));
  ASSERT_EQ(units.Count("GetUnitSize"), 4);
  EXPECT_EQ(units.Of("GetUnitSize")[0].args, (std::vector<std::string>{"0", "0", "2330.TW"}));
}

TEST_F(HostObjectsTest, SymbolLotSizeAnswersForThatSymbolOnly) {
  KitUnitService& units = service.Units();
  units.SetSymbolLots(std::make_shared<const KitUnitService::LotTable>(
      KitUnitService::LotTable{{"2330.TW", 1}, {"TXF.TF", 50}}));
  // The symbol's lot of 1 wins over the 1000 of type 0; 2317.TW is not in the table and falls back
  // to its type. The unit word still follows the type.
  EXPECT_EQ(units.GetUnitSize(0, 0, "2330.TW"), 1);
  EXPECT_EQ(units.GetUnitSize(1, 0, "TXF.TF"), 50);
  EXPECT_EQ(units.GetUnitSize(0, 0, "2317.TW"), 1000);
  EXPECT_EQ(Bytes(units.GetUnitWord(0, 0, "2330.TW", 0)), Cp950("張"));
}

TEST_F(HostObjectsTest, LogKeepsEveryLineWithItsLevel) {
  KitHostLog& log = service.Log();
  CString strLine = Cp950("訊息 one").c_str();
  log.Write(1, &strLine);
  strLine = "two";  // the host does not keep the caller's object
  log.Write(2, &strLine);
  log.Write(1, nullptr);
  ASSERT_EQ(log.Count(), 3);
  EXPECT_EQ(log.Lines()[0].nLevel, 1);
  EXPECT_EQ(log.Lines()[0].strText, Cp950("訊息 one"));
  EXPECT_EQ(log.Lines()[1].nLevel, 2);
  EXPECT_EQ(log.Lines()[1].strText, "two");
  // Counts lines, not occurrences: "one" and "two" match, the empty line kept for the null text
  // does not.
  EXPECT_EQ(log.CountContaining("o"), 2);
  EXPECT_EQ(log.Last().strText, "");
}

TEST_F(HostObjectsTest, SentOrdersAreCopiesThatOutliveTheCaller) {
  KitOrderHost host;
  int nSeenInHook = -1;
  // Runs inside SendOrders, while the caller's list and its orders still exist.
  host.OnSend([&](CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) {
    nSeenInHook = static_cast<int>(pOrders->GetSize());
  });
  {
    CArray<CZedodoOrder*, CZedodoOrder*> list;
    CZedodoOrder* pFirst = new CZedodoOrder;
    pFirst->m_strProdID = "2330.TW";
    pFirst->m_nOrderVol = 3;
    pFirst->m_fOrderPrice = 101.5;
    pFirst->m_tSendTime = 1704157200;
    pFirst->m_strBatch = "batch";
    list.Add(pFirst);
    // The null entry counts in nEntries but yields no copy, hence 3 entries and 2 orders below.
    list.Add(nullptr);
    list.Add(new CZedodoOrder);
    host.SendOrders(&list);
    // The caller keeps ownership of the orders. Deleting them before the checks means that these
    // can only read the copies.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
  }
  EXPECT_EQ(nSeenInHook, 3);
  ASSERT_EQ(host.Sent().size(), 1u);
  const KitSentBatch& batch = host.Sent()[0];
  EXPECT_EQ(batch.nEntries, 3);
  ASSERT_EQ(batch.orders.size(), 2u);
  EXPECT_EQ(batch.orders[0].m_strProdID, "2330.TW");
  EXPECT_EQ(batch.orders[0].m_nOrderVol, 3);
  EXPECT_EQ(batch.orders[0].m_fOrderPrice, 101.5);
  EXPECT_EQ(batch.orders[0].m_tSendTime, 1704157200);
  EXPECT_EQ(batch.orders[0].m_strBatch, "batch");
  // The third entry moves up to index 1 because the null one is skipped; 99 is the type of a new
  // order.
  EXPECT_EQ(batch.orders[1].m_eType, 99);
  EXPECT_EQ(host.AllOrders().size(), 2u);

  EXPECT_EQ(host.GetColor(4), RGB(240, 240, 240));
  host.SetColor(4, RGB(1, 2, 3));
  EXPECT_EQ(host.GetColor(4), RGB(1, 2, 3));
}

TEST_F(HostObjectsTest, OrderSettingsGiveTheirTextAndNotSetDefaults) {
  KitOrderSettings settings(Cp950("買 2330"));
  CString strText;
  EXPECT_EQ(settings.GetOrderText(&strText), &strText);
  EXPECT_EQ(Bytes(strText), Cp950("買 2330"));
  EXPECT_EQ(Bytes(settings.OrderText()), Cp950("買 2330"));
  // OrderText, inherited from COrderSettings, gets its text through GetOrderText, so it counts as
  // the second request.
  EXPECT_EQ(settings.TextRequests(), 2);
  EXPECT_EQ(settings.m_eType, 99);
  EXPECT_EQ(settings.m_eTT, 999);
  EXPECT_EQ(settings.m_eBS, 'N');
  EXPECT_EQ(settings.m_eOffset, 5);
  EXPECT_EQ(settings.m_eCond, ' ');
}

}  // namespace
}  // namespace hostkit
