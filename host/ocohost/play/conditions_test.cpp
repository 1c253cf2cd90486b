// Sessions of several conditions: how [[condition]] entries read, each over the session's
// [order], [panel] and [confirm], and what a bad one says.
#include "host/ocohost/play/conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "host/kit/host_objects.h"

namespace ocohost {
namespace {

const char kBase[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
TF = 2
[[symbols]]
id = "8888.TW"
name = "s"
type = 2
decimals = 2
[[symbols]]
id = "IXF.TF"
name = "f"
type = 1
decimals = 0
[order]
symbol = "8888.TW"
side = "B"
volume = 2000
interval = 5
[panel]
send_directly = true
[[condition]]
panel = { price1 = "101.5", price2 = "98" }
[[condition]]
name = "sell the future"
order = { symbol = "IXF.TF", side = "S", volume = 1 }
[condition.panel]
price1 = "17600"
price2 = "17400"
send_directly = false
[condition.confirm]
accept = false
)";

// The first condition gives only two prices, so its order and send_directly must come from the
// session's tables. The second overrides some fields and inherits the rest, which shows that the
// merge goes field by field and not table by table.
TEST(ConditionSessionTest, EachConditionFillsWhatItLeavesOutFromTheSessionsTables) {
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(kBase, "s.toml", &session, &error)) << error.Text();
  ASSERT_EQ(session.conditions.size(), 2u);
  const SessionCondition& first = session.conditions[0];
  // A condition without a name is called by its place, counted from 1.
  EXPECT_EQ(first.strName, "condition 1");
  EXPECT_EQ(hostkit::Bytes(first.order.m_strProdID), "8888.TW");
  EXPECT_EQ(first.order.m_nVol, 2000);
  EXPECT_EQ(first.panel.strPrice1, "101.5");
  EXPECT_TRUE(first.panel.bSendDirectly);
  // Neither the condition nor the session has a confirm table, and none is needed while
  // send_directly is true.
  EXPECT_FALSE(first.confirm.has_value());
  const SessionCondition& second = session.conditions[1];
  EXPECT_EQ(second.strName, "sell the future");
  EXPECT_EQ(hostkit::Bytes(second.order.m_strProdID), "IXF.TF");
  EXPECT_EQ(second.order.m_eBS, 'S');
  EXPECT_EQ(second.order.m_nInterval, 5);  // from [order]
  // No table sets this field: the expected value is the ordered symbol IXF.TF without its suffix.
  EXPECT_EQ(second.panel.strTradeFirst, "IXF");
  EXPECT_FALSE(second.panel.bSendDirectly);
  ASSERT_TRUE(second.confirm.has_value());
  EXPECT_FALSE(second.confirm->bAccept);
  // The session's own order and panel are its first condition's.
  EXPECT_EQ(session.panel.strPrice1, "101.5");
  // One condition seen alone: the plain session the replay knows.
  const Session alone = ConditionSession(session, 1);
  EXPECT_TRUE(alone.conditions.empty());
  EXPECT_EQ(alone.strTitle, "sell the future");
  // An index into [[symbols]] counted from 0, so 1 is IXF.TF.
  EXPECT_EQ(alone.TriggerSymbol(), 1);
}

TEST(ConditionSessionTest, ABadConditionNamesItsPlaceAndLine) {
  struct Case {
    const char* pszFrom;
    const char* pszTo;
    std::string strExpected;
  } cases[] = {
      {"price2 = \"98\" }", "price2 = \"x\" }",
       "s.toml:23: condition[1].panel.price2: \"x\" is no number"},
      {"panel = { price1", "colour = 1\npanel = { price1",
       "s.toml:23: condition[1].colour: unknown field"},
      {"volume = 2000\n", "", "s.toml:15: condition[1].order.volume: missing"},
      {"[condition.confirm]\naccept = false\n", "",
       "s.toml:30: condition[2].panel.send_directly: a condition that asks first needs a confirm "
       "table saying how the user answers"},
      // A mistake in the shared tables is named there.
      {"interval = 5", "interval = -5",
       "s.toml:19: order.interval: must be from 0 to 86400, not -5"},
      {"order = { symbol = \"IXF.TF\"", "order = { symbol = \"XXX\"",
       "s.toml:26: condition[2].order.symbol: unknown symbol \"XXX\": not in [[symbols]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszTo);
    std::string strText = kBase;
    // Only the first occurrence is replaced, and pszFrom must occur in kBase: otherwise find gives
    // npos and replace throws.
    strText.replace(strText.find(c.pszFrom), strlen(c.pszFrom), c.pszTo);
    Session session;
    InputError error;
    ASSERT_FALSE(ParseSession(strText, "s.toml", &session, &error));
    EXPECT_EQ(error.Text(), c.strExpected);
  }
}

}  // namespace
}  // namespace ocohost
