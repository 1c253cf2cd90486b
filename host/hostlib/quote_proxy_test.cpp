// The quote proxy's handles and subscriptions, and the stock-key service.
#include "host/hostlib/quote_proxy.h"

#include <gtest/gtest.h>

#include "host/hostlib/registry.h"
#include "host/hostlib/static_key.h"
#include "sdk/static_key.h"
#include "tests/support/cp950.h"

namespace hostkit {
namespace {

// The Registry, the proxy and the stock-key log are process-wide and outlive a test, so each test
// starts by emptying them and adding one symbol. Its windows 1 and 3 stay at -1.
class QuoteProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Instance().Clear();
    QuoteProxy::Instance().Reset();
    StaticKeyCalls().ClearCalls();
    KitSymbol symbol;
    symbol.strID = "2330.TW";
    symbol.strCode = "2330";
    symbol.strExchange = "TW";
    symbol.strName = Cp950("台積電");
    // 900 * 10000 + 1330 is 09:00 to 13:30; the window at index 2, 1500 * 10000 + 500, is 15:00 to
    // 05:00, so its end is the smaller number.
    symbol.arrWindows[0] = 9001330;
    symbol.arrWindows[2] = 15000500;
    Registry::Instance().AddSymbol(symbol);
  }

  QuoteProxy& proxy = QuoteProxy::Instance();
};

TEST_F(QuoteProxyTest, HandlesOnlyForKnownKeysEachCallItsOwn) {
  HSYMBOL h1 = LxGetSymbol("2330.TW");
  HSYMBOL h2 = LxGetSymbol("2330.TW");
  ASSERT_NE(h1, nullptr);
  EXPECT_NE(h1, h2);
  EXPECT_EQ(LxGetSymbol("2330@TW"), nullptr);
  EXPECT_EQ(LxGetSymbol("9999.TW"), nullptr);
  EXPECT_EQ(LxGetSymbol(nullptr), nullptr);
  EXPECT_EQ(proxy.KeyOf(h1), "2330.TW");
  EXPECT_EQ(proxy.Obtained(), 2);
  EXPECT_EQ(proxy.Outstanding(), 2);
  // Failed lookups are recorded too: two that gave a handle and three that gave null.
  EXPECT_EQ(proxy.Count("LxGetSymbol"), 5);

  EXPECT_EQ(LxReleaseSymbol(h1), 1);
  EXPECT_EQ(proxy.Outstanding(), 1);
  EXPECT_EQ(LxReleaseSymbol(h1), 0);  // a second release is refused, not a double free
  EXPECT_EQ(LxReleaseSymbol(h2), 1);
  EXPECT_EQ(proxy.Outstanding(), 0);
  EXPECT_EQ(proxy.Released(), 2);
  // The second release of h1; the three failed lookups add nothing.
  EXPECT_EQ(proxy.BadCalls(), 1);
}

TEST_F(QuoteProxyTest, SubscriptionsAreCountedPerSymbolAndSurviveRelease) {
  HSYMBOL h = LxGetSymbol("2330.TW");
  LxSymbolAddQuote(h, 2);
  LxSymbolAddTick(h, 1, 0, 2);
  HSYMBOL h2 = LxGetSymbol("2330.TW");
  LxSymbolAddQuote(h2, 2);
  // One quote through each handle makes 2; the tick came through h alone.
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 2);
  EXPECT_EQ(proxy.TickSubscriptions("2330.TW"), 1);
  ASSERT_EQ(proxy.Of("LxSymbolAddTick").size(), 1u);
  EXPECT_EQ(proxy.Of("LxSymbolAddTick")[0].args,
            (std::vector<std::string>{"2330.TW", "1", "0", "2"}));

  LxSymbolRemoveQuote(h, 2);
  LxSymbolRemoveTick(h, 1, 2);
  LxReleaseSymbol(h);
  LxReleaseSymbol(h2);  // still subscribed: the count shows it
  // h gave its quote back and h2 did not: 2 - 1 = 1.
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 1);
  EXPECT_EQ(proxy.TickSubscriptions("2330.TW"), 0);
  EXPECT_EQ(proxy.BadCalls(), 0);

  EXPECT_EQ(LxSymbolAddQuote(h, 2), 0);  // released
  EXPECT_EQ(LxSymbolRemoveTick(nullptr, 1, 2), 0);
  // The address of a local int stands for a handle the proxy never gave out.
  int nForeign = 0;
  EXPECT_EQ(LxSymbolRemoveQuote(&nForeign, 2), 0);
  // One each for the released, the null and the foreign handle.
  EXPECT_EQ(proxy.BadCalls(), 3);
  EXPECT_EQ(proxy.Of("LxSymbolAddQuote").back().args[0], "?");

  // A removal beyond a handle's own subscriptions is refused and leaves the others' standing.
  HSYMBOL h3 = LxGetSymbol("2330.TW");
  EXPECT_EQ(LxSymbolRemoveQuote(h3, 2), 0);
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 1);
  proxy.Reset();
  EXPECT_EQ(proxy.QuoteSubscriptions("2330.TW"), 0);
}

TEST_F(QuoteProxyTest, StaticKeyAnswersNameAndWindowsFromTheRegistry) {
  CString strName = "kept";
  EXPECT_TRUE(CStaticKey("2330.TW").GetName(strName));
  EXPECT_EQ(std::string(strName.GetString()), Cp950("台積電"));
  // The "@" form is accepted here, while LxGetSymbol refuses it.
  EXPECT_TRUE(CStaticKey("2330@TW").GetName(strName));
  // A marker text: it must still be there after a failed GetName.
  strName = "kept";
  EXPECT_FALSE(CStaticKey("9999.TW").GetName(strName));
  EXPECT_EQ(strName, "kept");

  CStaticKey key("2330.TW");
  EXPECT_EQ(key.GetDefaultTradeTime(0), 9001330);
  EXPECT_EQ(key.GetDefaultTradeTime(1), -1);
  EXPECT_EQ(key.GetDefaultTradeTime(2), 15000500);
  // An index past the four windows answers -1, just as the unset window 1 does.
  EXPECT_EQ(key.GetDefaultTradeTime(4), -1);
  EXPECT_EQ(CStaticKey("9999.TW").GetDefaultTradeTime(0), -1);
  EXPECT_EQ(StaticKeyCalls().Count("GetName"), 3);
  EXPECT_EQ(StaticKeyCalls().Count("GetDefaultTradeTime"), 5);
  // The third question recorded is the one for index 2; arguments are kept as text.
  EXPECT_EQ(StaticKeyCalls().Of("GetDefaultTradeTime")[2].args,
            (std::vector<std::string>{"2330.TW", "2"}));
}

}  // namespace
}  // namespace hostkit
