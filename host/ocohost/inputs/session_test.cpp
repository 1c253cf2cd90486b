// The session reader: every table read with its codes resolved, and each bad input named by
// file, line and field.
#include "host/ocohost/inputs/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/ticks.h"
#include "tests/support/cp950.h"

namespace ocohost {
namespace {

// A valid session that the tests alter by text replacement. The pieces they search for must stay
// in it verbatim, and the first occurrence is the one that counts. 8888.TW is symbol 0, with
// ladder, lot and windows; IXF.TF is symbol 1, without them.
const char kBase[] = R"(title = "test"
ticks = "t.csv"

[exchanges]
TW = 1
TF = 2

[ladders.twse]
decimals = 2
rows = [ { from = 0, to = 1000, tick = 1 }, { from = 1000, tick = 5 } ]

[[symbols]]
id = "8888.TW"
name = "示範電子"
type = 2
decimals = 2
ladder = "twse"
lot = 1000
windows = ["09:00-13:30", "14:00-14:30"]

[[symbols]]
id = "IXF.TF"
name = "指數期貨"
type = 1
decimals = 0

[order]
symbol = "8888.TW"
side = "B"
volume = 2000

[panel]
price1 = "101.5"
price2 = "98"
)";

// The line (1-based) of the first occurrence of strPart.
int LineOf(const std::string& strText, const std::string& strPart) {
  const size_t at = strText.find(strPart);
  // No real line is -1, so a search text that has gone missing makes the line comparison fail
  // instead of passing by chance.
  if (at == std::string::npos) return -1;
  int nLine = 1;
  for (size_t i = 0; i < at; ++i) nLine += strText[i] == '\n' ? 1 : 0;
  return nLine;
}

// Changes the first occurrence only, in a copy of the text. A missing strFrom fails the test but
// still returns the text unchanged, so the caller runs on.
std::string Replace(std::string strText, const std::string& strFrom, const std::string& strTo) {
  const size_t at = strText.find(strFrom);
  EXPECT_NE(at, std::string::npos) << strFrom;
  if (at != std::string::npos) strText.replace(at, strFrom.size(), strTo);
  return strText;
}

// Copies of a session (one per condition) share its symbols; a copy that changes them changes
// only its own, and finds by its own index.
TEST(SessionTest, CopiesShareSymbolsUntilOneChangesThem) {
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(kBase, "s.toml", &session, &error)) << error.Text();
  Session copy = session;
  // Reading through a const reference matters: the non-const operator[] of SharedVector calls
  // Own(), which would split the copy off and make the addresses below differ.
  const Session& shared = copy;
  EXPECT_EQ(&shared.symbols[0], &std::as_const(session).symbols[0]);
  SessionSymbol added = shared.symbols[0];
  added.kit.strID = "9999.TW";
  // The list is still shared here, so push_back first gives the copy its own and leaves the
  // session's alone.
  copy.symbols.push_back(added);
  // The index is shared separately from the list and does not follow it, so it needs its own
  // entry. The symbol is already in the list, hence size - 1.
  copy.symbolIndex.Own().emplace("9999.TW", static_cast<int>(copy.symbols.size()) - 1);
  EXPECT_EQ(copy.symbols.size(), session.symbols.size() + 1);
  EXPECT_EQ(copy.FindSymbol("9999.TW"), static_cast<int>(session.symbols.size()));
  EXPECT_EQ(session.FindSymbol("9999.TW"), -1);
  EXPECT_EQ(session.FindSymbol(shared.symbols[0].kit.strID), 0);
}

// Sets nearly every optional field once and checks the code each word turns into. The additions
// depend on each other: "trigger" needs own_trigger = true, and send_directly = false needs a
// [confirm] table.
TEST(SessionTest, ReadsEveryPartWithCodesResolved) {
  const std::string strText =
      Replace(Replace(kBase, "side = \"B\"",
                      "side = \"S\"\ntime_in_force = \"IOC\"\nprice_type = \"market\"\n"
                      "position = \"close\"\ntype = \"future\"\nchase_ticks = -2\n"
                      "volume_per_order = 500\ninterval = 4"),
              "price2 = \"98\"",
              "price2 = \"98\"\nown_trigger = true\ntrigger = \"ixf\"\nsend_directly = false\n"
              "[confirm]\naccept = false\nafter = 2\n[[restart]]\nat = 09:30:05\n"
              "[[restart]]\nafter_sends = 2");
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(strText, "dir/s.toml", &session, &error)) << error.Text();
  ASSERT_EQ(session.symbols.size(), 2u);
  const hostkit::KitSymbol& stock = session.symbols[0].kit;
  EXPECT_EQ(stock.strCode, "8888");
  EXPECT_EQ(stock.strExchange, "TW");
  EXPECT_EQ(stock.strName, Cp950("示範電子"));
  // The symbol names its ladder "twse"; what it holds afterwards is that ladder's number.
  EXPECT_EQ(stock.nSpreadType, session.ladders[0].nSpreadType);
  // 09:00 and 13:30 pack as 900 * 10000 + 1330.
  EXPECT_EQ(stock.arrWindows[0], 9001330);
  EXPECT_EQ(stock.arrWindows[1], 14001430);
  // The symbol has two windows, so the third entry keeps its unset value.
  EXPECT_EQ(stock.arrWindows[2], -1);
  EXPECT_EQ(session.ladders[0].rows.size(), 2u);
  // The second row has no "to" and stays open at the top.
  EXPECT_EQ(session.ladders[0].rows[1].nUpper, 0x7FFFFFFF);
  const hostkit::KitOrderSettings& order = session.order;
  EXPECT_EQ(order.m_eBS, 'S');
  EXPECT_EQ(order.m_eCond, 'I');
  EXPECT_EQ(order.m_ePT, 4);
  EXPECT_EQ(order.m_eOffset, 1);
  EXPECT_EQ(order.m_eType, 1);
  EXPECT_EQ(order.m_eWPT, 1);
  EXPECT_EQ(order.m_nSpread, -2);
  // The order table gives only the symbol's id; the product name comes from the symbol, in code
  // page 950 like the symbol's own.
  EXPECT_EQ(hostkit::Bytes(order.m_strProdName), Cp950("示範電子"));
  EXPECT_EQ(session.panel.strTradeFirst, "8888");
  EXPECT_EQ(session.panel.strTradeSecond, "TW");
  // The trigger is typed as "ixf" in lower case and still finds IXF.TF, the symbol at position 1.
  EXPECT_EQ(session.TriggerSymbol(), 1);
  ASSERT_TRUE(session.confirm.has_value());
  EXPECT_FALSE(session.confirm->bAccept);
  ASSERT_EQ(session.restarts.size(), 2u);
  // 09:30:05 packs as 9 * 10000 + 30 * 100 + 5 = 93005.
  EXPECT_EQ(session.restarts[0].nAtTime, 93005);
  EXPECT_EQ(session.restarts[1].nAfterSends, 2);
  // The relative "t.csv" is taken from the session file's directory, not the working one.
  // Comparing paths rather than strings keeps the separator style out of it.
  EXPECT_EQ(std::filesystem::path(session.strTickFile),
            std::filesystem::path("dir/t.csv").lexically_normal());
}

// One way to spoil kBase with a single replacement, and the error it must give.
struct BadCase {
  const char* pszName;
  const char* pszFrom;    // replaced in kBase ...
  const char* pszTo;      // ... by this
  const char* pszLineOf;  // the error's line is this text's line in the result ("" : none)
  const char* pszField;
  const char* pszMessage;  // contained in the message
};

// Places in fields count from 1, so symbols[2] is IXF.TF. A missing key has no line of its own, so
// missing_side expects the line of [order]. An unknown exchange is reported at the id's line but
// under "exchange", as it is derived from the id. In duplicate_symbol the line text runs on into
// the name, because the id alone would match the first symbol. The echo cases expect control
// characters as \x07 or \x1B and a long text cut with "...".
const BadCase kBadCases[] = {
    {"toml_syntax", "volume = 2000", "volume = = 2000", "volume = =", "", ""},
    {"unknown_order_symbol", "symbol = \"8888.TW\"", "symbol = \"9999.TW\"", "9999.TW",
     "order.symbol", "unknown symbol \"9999.TW\""},
    {"unknown_search_symbol", "price2 = \"98\"",
     "price2 = \"98\"\nown_trigger = true\ntrigger_search = \"NOPE.TF\"", "NOPE.TF",
     "panel.trigger_search", "unknown symbol"},
    {"unknown_typed_symbol", "price2 = \"98\"",
     "price2 = \"98\"\nown_trigger = true\ntrigger = \"QQQ\"", "QQQ", "panel.trigger",
     "unknown symbol \"QQQ\""},
    {"untypeable_trigger", "price2 = \"98\"",
     "price2 = \"98\"\nown_trigger = true\ntrigger = \"IXF!\"", "IXF!", "panel.trigger",
     "no key types"},
    {"trigger_without_own_trigger", "price2 = \"98\"", "price2 = \"98\"\ntrigger = \"IXF\"",
     "trigger = ", "panel.trigger", "own_trigger = true"},
    {"unknown_exchange", "id = \"IXF.TF\"", "id = \"IXF.XX\"", "IXF.XX", "symbols[2].exchange",
     "unknown exchange \"XX\""},
    {"ladder_without_rows",
     "rows = [ { from = 0, to = 1000, tick = 1 }, { from = 1000, tick = 5 } ]", "rows = []",
     "rows = []", "ladders.twse.rows", "without rows"},
    {"ladder_rows_overlap", "{ from = 1000, tick = 5 }", "{ from = 900, tick = 5 }", "from = 900",
     "ladders.twse.rows[2].from", "overlaps"},
    {"unknown_ladder", "ladder = \"twse\"", "ladder = \"otc\"", "ladder = \"otc\"",
     "symbols[1].ladder", "no ladder named \"otc\""},
    {"price_no_number", "price1 = \"101.5\"", "price1 = \"10x\"", "10x", "panel.price1",
     "\"10x\" is no number"},
    {"price_not_typed_text", "price2 = \"98\"", "price2 = 98", "price2 = 98", "panel.price2",
     "as typed"},
    {"price_too_long", "price1 = \"101.5\"", "price1 = \"1234567.50\"", "1234567.50",
     "panel.price1", "at most 9"},
    {"side_without_word", "side = \"B\"", "side = \"X\"", "side = \"X\"", "order.side",
     "no word for \"X\""},
    {"time_in_force_without_word", "side = \"B\"", "side = \"B\"\ntime_in_force = \"GTC\"", "GTC",
     "order.time_in_force", "no word for \"GTC\""},
    {"type_code_out_of_range", "side = \"B\"", "side = \"B\"\ntype = 7", "type = 7", "order.type",
     "no word for 7"},
    {"missing_side", "side = \"B\"\n", "", "[order]", "order.side", "missing"},
    {"unknown_field", "volume = 2000", "volume = 2000\nvolumes = 3", "volumes", "order.volumes",
     "unknown field"},
    {"bad_window", "\"14:00-14:30\"", "\"14:00-25:30\"", "25:30", "symbols[1].windows[2]",
     "HH:MM-HH:MM"},
    {"asks_without_confirm", "price2 = \"98\"", "price2 = \"98\"\nsend_directly = false",
     "send_directly", "panel.send_directly", "[confirm]"},
    {"restart_with_both", "price2 = \"98\"",
     "price2 = \"98\"\n[[restart]]\nafter_sends = 1\nat = 09:00:00", "at = 09", "restart[1].at",
     "either after_sends or at"},
    {"name_outside_cp950", "name = \"指數期貨\"", "name = \"指數😀\"", "😀", "symbols[2].name",
     "code page 950"},
    // Full-width punctuation as typed on a Chinese keyboard, after a text and after a number.
    {"full_width_stop_after_text", "title = \"test\"", "title = \"test\"。", "title", "",
     "saw '。'"},
    {"full_width_stop_after_number", "volume = 2000", "volume = 2000。", "volume", "", "'。'"},
    {"table_header_cut_by_line_end", "[order]", "[\n[order]", "[\n", "", "cannot be read here"},
    {"order_price_nan", "side = \"B\"", "side = \"B\"\nprice = nan", "price = nan", "order.price",
     "finite"},
    {"order_price_infinite", "side = \"B\"", "side = \"B\"\nprice = -inf", "price = -inf",
     "order.price", "finite"},
    {"echo_cut_and_escaped", "symbol = \"8888.TW\"",
     "symbol = "
     "\"\\u0007AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"",
     "symbol = ", "order.symbol",
     "unknown symbol \"\\x07AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...\": not in"},
    {"echo_in_field", "volume = 2000", "volume = 2000\n\"\\u001b[2J\" = 1", "2J", "order.\\x1B[2J",
     "unknown field"},
    {"duplicate_symbol", "id = \"IXF.TF\"", "id = \"8888.TW\"", "id = \"8888.TW\"\nname = \"指",
     "symbols[2].id", "named twice"},
};

class SessionBadInputTest : public ::testing::TestWithParam<BadCase> {};

// Checks that ParseSession reports a mistake by returning false and filling the error, rather than
// by letting Fail escape.
TEST_P(SessionBadInputTest, NamesFileLineAndField) {
  const BadCase& c = GetParam();
  const std::string strText = Replace(kBase, c.pszFrom, c.pszTo);
  Session session;
  InputError error;
  ASSERT_FALSE(ParseSession(strText, "bad.toml", &session, &error));
  EXPECT_EQ(error.strFile, "bad.toml");
  if (*c.pszLineOf != '\0') {
    // The line is searched in the altered text, since a replacement may add or remove lines.
    EXPECT_EQ(error.nLine, LineOf(strText, c.pszLineOf)) << error.Text();
  }
  EXPECT_EQ(error.strField, c.pszField) << error.Text();
  // Only a part of the message is compared, so its wording can grow around that part.
  EXPECT_NE(error.strMessage.find(c.pszMessage), std::string::npos) << error.Text();
  // rfind with position 0 looks at the start only, so this demands that Text() begins with file
  // and line.
  EXPECT_EQ(error.Text().rfind("bad.toml:" + std::to_string(error.nLine) + ": ", 0), 0u);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SessionBadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// LoadSession takes a path, where ParseSession takes the text itself; a directory must get its own
// message.
TEST(SessionFileTest, DirectoryIsNamedAsSuch) {
  const std::string strDir = ::testing::TempDir();
  Session session;
  InputError error;
  ASSERT_FALSE(LoadSession(strDir, &session, &error));
  EXPECT_EQ(error.strMessage, "is a directory, not a session file");
}

// Tens of thousands of symbols load in time linear in their number, and a tick of a symbol past
// the first 32,768 plays as that symbol (the tick's index once wrapped there).
TEST(SessionFileTest, SymbolsPastSixteenBitPlaces) {
  // Well past 32767, the largest signed 16-bit value.
  const size_t nSymbols = 40000;
  // Removing the [order] header and cutting at its first key leaves the head of kBase with its two
  // symbols. The new symbols can then follow, with order and panel written again after them.
  std::string strText = Replace(kBase, "[order]", "");
  strText = strText.substr(0, strText.find("symbol = \"8888.TW\""));
  for (size_t i = 0; i < nSymbols; ++i) {
    strText += "[[symbols]]\nid = \"S" + std::to_string(i) +
               ".TW\"\nname = \"s\"\ntype = 2\ndecimals = 2\n";
  }
  strText +=
      "[order]\nsymbol = \"S39999.TW\"\nside = \"B\"\nvolume = 1000\n"
      "[panel]\nprice1 = \"101.5\"\nprice2 = \"98\"\n";
  Session session;
  InputError error;
  ASSERT_TRUE(ParseSession(strText, "many.toml", &session, &error)) << error.Text();
  // The two symbols of kBase come first, so S39999 stands at 40001.
  EXPECT_EQ(session.FindSymbol("S39999.TW"), 39999 + 2);
  EXPECT_EQ(session.FindSymbol("8888.TW"), 0);
  EXPECT_EQ(session.FindSymbol("S99999.TW"), -1);

  // In 16 bits, place 40001 would wrap to -25535. S32766 stands at 32768, the first place that no
  // longer fits and would wrap to -32768.
  std::vector<Tick> ticks;
  ASSERT_TRUE(ParseTicks(session,
                         "2024-01-02,09:00:01,S39999.TW,100.00\n"
                         "2024-01-02,09:00:02,S32766.TW,99.00\n",
                         "many.csv", &ticks, &error))
      << error.Text();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].nSymbol, 39999 + 2);
  EXPECT_EQ(ticks[1].nSymbol, 32766 + 2);
}

}  // namespace
}  // namespace ocohost
