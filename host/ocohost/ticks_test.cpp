/*
 * Checks ParseTicks against a session with two symbols, 8888.TW with two decimals and IXF.TF with
 * none. One good file shows how a row becomes a Tick; a table of broken rows, fed one at a time to
 * TicksBadRowTest, shows that an error names its file, line and column. The fixture parses the
 * session afresh for each test.
 */
#include "host/ocohost/ticks.h"

#include <gtest/gtest.h>

#include "host/ocohost/os.h"

namespace ocohost {
namespace {

Session TwoSymbols() {
  Session session;
  InputError error;
  const char kText[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
TF = 2
[[symbols]]
id = "8888.TW"
name = "x"
type = 2
decimals = 2
[[symbols]]
id = "IXF.TF"
name = "y"
type = 1
decimals = 0
exchange = "TF"
code = "IXF"
[order]
symbol = "8888.TW"
side = "B"
volume = 1
[panel]
price1 = "2"
price2 = "1"
)";
  // EXPECT_TRUE and not ASSERT_TRUE: gtest's fatal assertions return without a value, which a
  // function returning a Session cannot do.
  EXPECT_TRUE(ParseSession(kText, "s.toml", &session, &error)) << error.Text();
  return session;
}

class TicksTest : public ::testing::Test {
 protected:
  void SetUp() override { PinSessionTimeZone(); }
  // Member initialisers run before SetUp, so the session is parsed before the zone is pinned.
  Session m_session = TwoSymbols();
};

TEST_F(TicksTest, ReadsRowsAsRawPricesOnTheSessionClock) {
  std::vector<Tick> ticks;
  InputError error;
  const char kCsv[] =
      "date,time,symbol,price,settlement\n"
      "# a comment\n"
      "\n"
      "2024-01-02,09:00:00,8888.TW,101.5\n"
      "2024-01-02, 09:00:00 ,IXF.TF,17500,4\r\n"
      "2024-01-02,09:00:07,8888.TW,-0.05,\n";
  ASSERT_TRUE(ParseTicks(m_session, kCsv, "t.csv", &ticks, &error)) << error.Text();
  ASSERT_EQ(ticks.size(), 3u);
  // Raw prices are scaled by the symbol's decimals: 101.5 at two decimals is 10150, 17500 at none
  // stays 17500.
  EXPECT_EQ(ticks[0].nRaw, 10150);
  EXPECT_EQ(ticks[0].nDate, 20240102);
  EXPECT_EQ(ticks[0].nTime, 90000);
  EXPECT_EQ(ticks[0].cSettlement, '0');
  EXPECT_EQ(ticks[0].nLine, 4);
  EXPECT_EQ(ticks[1].nSymbol, 1);
  EXPECT_EQ(ticks[1].nRaw, 17500);
  EXPECT_EQ(ticks[1].cSettlement, '4');
  EXPECT_EQ(ticks[2].nRaw, -5);
  // 2024-01-02 09:00:00 in UTC+8.
  EXPECT_EQ(ticks[0].t, 1704157200);
  EXPECT_EQ(ticks[2].t - ticks[0].t, 7);
  EXPECT_DOUBLE_EQ(TickPrice(m_session, ticks[0]), 101.5);
}

struct BadRow {
  const char* pszRow;  // the third line of the file
  const char* pszField;
  const char* pszMessage;
};

// Messages are matched as substrings. The 2024-01-01 row has a later clock time than the row
// before it and still fails, so order goes by date and time together.
const BadRow kBadRows[] = {
    {"2024-01-02,09:00:05,8888.TW", "price", "missing"},
    {"2024-01-02,09:00:05", "symbol", "missing"},
    {"2024-01-02,,8888.TW,1", "time", "missing"},
    {"2024-01-02,09:00:05,8888.TW,abc", "price", "\"abc\" is no number"},
    {"2024-01-02,09:00:05,8888.TW,1.2.3", "price", "no number"},
    {"2024-01-02,09:00:05,8888.TW,1.234", "price", "more decimals than 8888.TW's 2"},
    {"2024-01-02,09:00:05,2330.TW,1", "symbol", "unknown symbol \"2330.TW\""},
    {"2024-01-02,08:59:59,8888.TW,1", "time", "times never go back"},
    {"2024-01-01,09:30:00,8888.TW,1", "time", "before the previous row's 09:00:00 (line 2)"},
    {"2024-02-30,09:00:05,8888.TW,1", "date", "no date"},
    {"2024-01-02,9:00:05,8888.TW,1", "time", "no time"},
    {"2024-01-02,09:00:05,8888.TW,1,44", "settlement", "not one character"},
    {"2024-01-02,09:00:05,8888.TW,1,0,x", "", "more than five columns"},
    {"2024-01-02,09:00:05,8888.TW,99999999999", "price", "too large"},
};

class TicksBadRowTest : public TicksTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(TicksBadRowTest, NamesFileLineAndColumn) {
  const BadRow& row = GetParam();
  const std::string strCsv =
      std::string("date,time,symbol,price\n2024-01-02,09:00:00,8888.TW,1\n") + row.pszRow + "\n";
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_FALSE(ParseTicks(m_session, strCsv, "t.csv", &ticks, &error));
  EXPECT_EQ(error.strFile, "t.csv");
  EXPECT_EQ(error.nLine, 3);
  EXPECT_EQ(error.strField, row.pszField) << error.Text();
  EXPECT_NE(error.strMessage.find(row.pszMessage), std::string::npos) << error.Text();
  // The good row is not handed out either when a later one fails.
  EXPECT_TRUE(ticks.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, TicksBadRowTest, ::testing::ValuesIn(kBadRows));

TEST_F(TicksTest, AFileWithoutRowsIsAnError) {
  std::vector<Tick> ticks;
  InputError error;
  EXPECT_FALSE(
      ParseTicks(m_session, "date,time,symbol,price\n# nothing\n", "t.csv", &ticks, &error));
  EXPECT_EQ(error.strMessage, "no ticks");
}

}  // namespace
}  // namespace ocohost
