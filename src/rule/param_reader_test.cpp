/*
 * Checks the parameter readers byte for byte, along with the key texts and control numbers they
 * share with the host. Small helpers turn a std::string into a CString of the same length, run one
 * reader on an array that already holds an entry, and hand back plain vectors to compare. Tables
 * cover the ordinary and malformed strings, while separate tests take double-byte text, very long
 * input and null outputs. A fake host service stands in where a symbol key has to be made, and it
 * records what it was asked.
 */
#include "src/rule/param_reader.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "sdk/host_services.h"
#include "tests/support/cp950.h"

namespace {

using Values = std::vector<std::string>;

// Takes pointer and length together, so the comparison covers all bytes of a value, even a zero
// byte that would end a C string.
Values ToValues(const CStringArray& arr) {
  Values out;
  for (int i = 0; i < arr.GetSize(); ++i) out.emplace_back(arr[i].GetString(), arr[i].GetLength());
  return out;
}

// The entry added beforehand has to disappear. If SplitFields stopped emptying the array, "left
// over" would sit at index 0 and the cases comparing whole results would fail.
Values Fields(const std::string& param) {
  CStringArray arr;
  arr.Add("left over");
  CParamReader().SplitFields(CString(param.data(), static_cast<int>(param.size())), &arr);
  return ToValues(arr);
}

// Starts from a used array as Fields does. This matters most when there is no progress key, since
// SplitProgress then returns early and must already have emptied the array.
Values Progress(const std::string& param) {
  CStringArray arr;
  arr.Add("left over");
  CParamReader().SplitProgress(CString(param.data(), static_cast<int>(param.size())), &arr);
  return ToValues(arr);
}

// Fields 0 to 7 without a progress field, so the value of _#F07 runs to the end of the string.
// Tests append "_#F08=" and a value to it, and that key then ends _#F07.
const std::string kWritten =
    "_#F00=1.00_#F01=2024-01-02 09:30:00_#F02=1_#F03=0_#F04=1234.AB_#F05=101.5_#F06=98"
    "_#F07=8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";
// What kWritten reads as; the ninth value is "" because the key _#F08 is absent.
const Values kWrittenValues = {"1.00",    "2024-01-02 09:30:00",
                               "1",       "0",
                               "1234.AB", "101.5",
                               "98",      "8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a",
                               ""};

// One row of the table: the parameter string and the nine values expected from it, with "" for an
// absent field.
struct FieldsCase {
  const char* name;
  std::string param;
  Values expected;
};

class SplitFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(SplitFieldsTest, GivesNineValuesInFieldOrder) {
  EXPECT_EQ(Fields(GetParam().param), GetParam().expected);
}

// Works on its own copy of v, so the shared kWrittenValues stays unchanged and calls can be nested
// to replace several values.
Values With(Values v, int k, const std::string& value) {
  v[k] = value;
  return v;
}

// In MissingMiddleField the absent _#F02 leaves the search position just after the _#F01 key,
// which is why _#F03 is still found and reads "0". In KeyOnlyAtEnd the value would start at 6, the
// string's length, so it is empty. In TruncatedKey "_#F0" is not a whole key and stays part of the
// first value.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitFieldsTest,
    ::testing::Values(
        FieldsCase{"AsWritten", kWritten, kWrittenValues},
        FieldsCase{"WithProgress", kWritten + "_#F08=1,2024/01/02_09:31:00,2,101.5000,2,101.5000,",
                   With(kWrittenValues, 8, "1,2024/01/02_09:31:00,2,101.5000,2,101.5000,")},
        FieldsCase{"Empty", "", Values(9, "")},
        // _#F02's value would end at the earlier _#F03 key, and _#F03's key stands before the
        // place where the search resumes: both read as "". _#F01 runs on to the _#F02 key.
        FieldsCase{
            "OutOfOrder",
            "_#F00=1.00_#F01=2024-01-02 09:30:00_#F03=0_#F02=1_#F04=1234.AB_#F05=101.5_#F06=98"
            "_#F07=8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a",
            With(With(With(kWrittenValues, 1, "2024-01-02 09:30:00_#F03=0"), 2, ""), 3, "")},
        // A value ends at its successor's key only: without _#F02, _#F01 runs to the end.
        FieldsCase{"MissingMiddleField",
                   "_#F00=1.00_#F01=t_#F03=0_#F04=X",
                   {"1.00", "t_#F03=0_#F04=X", "", "0", "X", "", "", "", ""}},
        // A key inside a value cannot be told from the real one: the value ends at the first.
        FieldsCase{"KeyTextInValue",
                   "_#F04=X_#F05=Y_#F05=101.5_#F06=98",
                   {"", "", "", "", "X", "Y_#F05=101.5", "98", "", ""}},
        FieldsCase{"KeyOnlyAtEnd", "_#F07=", {"", "", "", "", "", "", "", "", ""}},
        FieldsCase{"TruncatedKey", "_#F00=1.00_#F0", {"1.00_#F0", "", "", "", "", "", "", "", ""}}),
    [](const ::testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.name); });

TEST(SplitFieldsBytes, DoubleByteTextDoesNotHideOrFakeKeys) {
  // 一 is A4 40 and 于 is A4 5F: their trail bytes are "@" and "_". The fake key that starts on
  // 于's trail byte must not end _#F04.
  const std::string symbol = Cp950("一@B");
  // A search by bytes would find "_#F05=" at the second byte here: _#F04 would end in half a
  // character and _#F05 would read "9_#F05=101.5".
  const std::string fake = Cp950("于") + "#F05=9";
  const Values got = Fields(Cp950("_#F04=") + symbol + fake + "_#F05=101.5_#F06=" + Cp950("一"));
  EXPECT_EQ(got, (Values{"", "", "", "", symbol + fake, "101.5", Cp950("一"), "", ""}));
}

TEST(SplitFieldsBytes, LoneLeadByteAtTheEndStaysInTheValue) {
  EXPECT_EQ(Fields("_#F05=101.5_#F06=abc\xA4"),
            (Values{"", "", "", "", "", "101.5", "abc\xA4", "", ""}));
  // A string that is nothing but a lead byte must still give nine empty values, with no read past
  // its end.
  EXPECT_EQ(Fields("\xA4"), Values(9, ""));
  // A4 5F is one character, so no key starts at its second byte.
  EXPECT_EQ(Fields("\xA4_#F01=x"), Values(9, ""));
}

// SplitFields cuts at keys only, so commas have no meaning to it and the progress value comes back
// in one piece.
TEST(SplitFieldsBytes, ThousandsOfCommasStayInTheProgressValue) {
  const std::string commas(10000, ',');
  EXPECT_EQ(Fields(kWritten + "_#F08=" + commas), With(kWrittenValues, 8, commas));
}

// Has no expectation to check: the test passes when the call returns without touching the null
// array.
TEST(SplitFieldsBytes, NullOutputIsIgnored) { CParamReader().SplitFields("_#F00=1.00", nullptr); }

struct ProgressCase {
  const char* name;
  std::string value;  // what follows "_#F08="
  Values expected;
};

class SplitProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// The value is put behind a full set of fields, so the walk has to start after the _#F08 key and
// not at the start of the string.
TEST_P(SplitProgressTest, GivesTheCommaTerminatedItems) {
  EXPECT_EQ(Progress(kWritten + "_#F08=" + GetParam().value), GetParam().expected);
}

// An item exists only once its comma is reached: "3,t,1,99.5000,2" gives four items and "5" gives
// none, while ",," gives two empty ones. In LoneLeadByteAfterLastComma no byte follows the lead
// byte, so the walk steps by 1 instead of 2 and stops exactly at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitProgressTest,
    ::testing::Values(
        ProgressCase{"TwoItems", "0,2024/01/02_09:30:00,", {"0", "2024/01/02_09:30:00"}},
        ProgressCase{"NoFinalComma", "3,t,1,99.5000,2", {"3", "t", "1", "99.5000"}},
        ProgressCase{"NoComma", "5", {}}, ProgressCase{"OnlyCommas", ",,", {"", ""}},
        ProgressCase{"HeldOrders",
                     "1,2024/01/02_09:31:00,2,101.5000,2,101.5000,",
                     {"1", "2024/01/02_09:31:00", "2", "101.5000", "2", "101.5000"}},
        ProgressCase{"Empty", "", {}}, ProgressCase{"LoneLeadByteAfterLastComma", "1,\xA4", {"1"}},
        ProgressCase{
            "DoubleByteItem", Cp950("一") + "," + Cp950("于") + ",", {Cp950("一"), Cp950("于")}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
      // Becomes part of the test's name, so each name in the table must be unique and made of
      // letters, digits or underscores, as gtest demands.
      return std::string(info.param.name);
    });

TEST(SplitProgressBytes, AHundredThousandItemsSplitInOneWalk) {
  // Double-byte items between them keep the walk on character boundaries all the way.
  std::string param = kWritten + "_#F08=";
  // Items 7, 1007 and so on up to 99007 are double-byte text, 100 in all; the others are their own
  // index in decimal, so a lost or doubled item shows up at the positions checked below.
  for (int i = 0; i < 100000; ++i) {
    param += i % 1000 == 7 ? Cp950("一") + "@" : std::to_string(i);
    param += ',';
  }
  // "tail" has no comma after it and must be dropped, which keeps the count at exactly 100000.
  const Values items = Progress(param + "tail");
  // An ASSERT, because the indexing below would run outside the vector if items were missing.
  ASSERT_EQ(items.size(), 100000u);
  EXPECT_EQ(items[0], "0");
  EXPECT_EQ(items[7], Cp950("一") + "@");
  EXPECT_EQ(items[99007], Cp950("一") + "@");
  EXPECT_EQ(items[99999], "99999");
}

// Three ways to have no key: the field is absent, the text has commas but no key at all, or the
// key lacks its "=".
TEST(SplitProgressBytes, NoProgressKeyGivesNoItems) {
  EXPECT_EQ(Progress(kWritten), Values{});
  EXPECT_EQ(Progress("1,2,3,"), Values{});
  EXPECT_EQ(Progress("_#F08"), Values{});
}

// Each comma is met exactly where its item starts, so Piece gets equal bounds and returns an empty
// string, which is still added as an item.
TEST(SplitProgressBytes, TenThousandCommasGiveTenThousandEmptyItems) {
  const Values got = Progress("_#F08=" + std::string(10000, ','));
  EXPECT_EQ(got.size(), 10000u);
  EXPECT_EQ(got, Values(10000, ""));
}

TEST(SplitProgressBytes, NullOutputIsIgnored) { CParamReader().SplitProgress("_#F08=1,", nullptr); }

// Enough of a host service for SymbolPart: keys are "first|second", or refused.
class CKeyService : public IHostService {
 public:
  // bAccept fixes for the object's whole life whether MakeKeyFromParts makes a key or refuses.
  explicit CKeyService(bool bAccept) : m_bAccept(bAccept) {}

  // SymbolPart calls nothing but MakeKeyFromParts, so the other overrides exist only to make the
  // class concrete and give empty, zero or pass-through answers.
  IUnitService* GetUnitService() override { return nullptr; }
  IHostLog* GetLog() override { return nullptr; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  // Notes the call before deciding, so a refused request is counted too. On refusal strKey is left
  // as it was.
  bool MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                        CString& strKey) override {
    m_calls.push_back(std::string(strFirst.GetString()) + "|" + strSecond.GetString());
    if (!m_bAccept) return false;
    strKey = strFirst + "|" + strSecond;
    return true;
  }
  bool SplitKey(const CString&, CString&, CString&) override { return false; }
  double GetNextTickPrice(CString, CString, int, double fPrice) override { return fPrice; }
  void Reserved9() override {}
  double GetSymbolPrice(const char*, CString*) override { return 0; }
  double GetSpreadPrice(const char*, const char*, int, int, int, CString*) override { return 0; }
  void Reserved12() override {}
  CString PriceToText(double) override { return CString(); }
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  int IsValidNumber(CString) override { return 0; }
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  void SearchSymbol(CWnd*, CString, CString*, CString*) override {}
  void Reserved26() override {}
  void Reserved27() override {}
  void Reserved28() override {}
  void Reserved29() override {}
  int PriceEqual(double, double) override { return 0; }
  int PriceGreaterEqual(double, double) override { return 0; }
  int PriceLessEqual(double, double) override { return 0; }

  // One "first|second" entry per request, public so that a test can tell whether the host was
  // asked and with which parts.
  std::vector<std::string> m_calls;

 private:
  bool m_bAccept;
};

// The expected results are named after nPart: part1, part0 and part2 for 1, 0 and 2, and other for
// a number outside these.
struct SymbolCase {
  std::string text;
  std::string part1, part0, part2, other;
};

TEST(SymbolPart, PartsOfSymbolTexts) {
  const std::string one = Cp950("一");  // A4 40: its trail byte is not the separator
  // The first "@" separates: "A@B@C" gives "A" and "B@C". A search by bytes would cut the text in
  // the fifth row after A4, inside its first character. For "@" alone both parts are empty, yet
  // the host is still asked and answers "|".
  const SymbolCase cases[] = {
      {"A@B", "A", "B", "A|B", "A@B"},
      {"A@B@C", "A", "B@C", "A|B@C", "A@B@C"},
      {"AB", "AB", "AB", "AB", "AB"},
      {"", "", "", "", ""},
      {one + "@B", one, "B", one + "|B", one + "@B"},
      {"A@" + one + one, "A", one + one, "A|" + one + one, "A@" + one + one},
      {"@", "", "", "|", "@"},
  };
  CParamReader reader;
  CKeyService service(true);
  for (const SymbolCase& c : cases) {
    const CString text(c.text.c_str());
    EXPECT_EQ(std::string(reader.SymbolPart(text, 1, &service)), c.part1) << c.text;
    EXPECT_EQ(std::string(reader.SymbolPart(text, 0, &service)), c.part0) << c.text;
    EXPECT_EQ(std::string(reader.SymbolPart(text, 2, &service)), c.part2) << c.text;
    // Values on both sides of the valid range reach the default branch, which returns the whole
    // text.
    for (int nPart : {3, -1})
      EXPECT_EQ(std::string(reader.SymbolPart(text, nPart, &service)), c.other) << c.text;
  }
}

TEST(SymbolPart, KeyIsEmptyWithoutServiceOrWhenTheHostRefuses) {
  CParamReader reader;
  CKeyService refusing(false);
  EXPECT_EQ(std::string(reader.SymbolPart("A@B", 2, &refusing)), "");
  // Shows that the empty result above came from the host's refusal and not from skipping the
  // request.
  EXPECT_EQ(refusing.m_calls, (std::vector<std::string>{"A|B"}));
  EXPECT_EQ(std::string(reader.SymbolPart("A@B", 2, nullptr)), "");
  // Without "@" the host is not asked at all.
  EXPECT_EQ(std::string(reader.SymbolPart("AB", 2, &refusing)), "AB");
  // Still the one call from the first request: neither the null service nor the text without "@"
  // added another.
  EXPECT_EQ(refusing.m_calls.size(), 1u);
}

TEST(StripProgress, CutsBeforeTheProgressFieldWhenItHoldsItems) {
  const CString param = "_#F00=1.00_#F07=abc_#F08=0,2024/01/02_09:00:00,";
  CString out = "untouched";
  EXPECT_EQ(StripProgress(param, &out), 1);
  EXPECT_EQ(std::string(out), "_#F00=1.00_#F07=abc");

  // A single comma is one empty item, and that is enough to count as progress and be cut off.
  const CString onlyCommas = "_#F07=abc_#F08=,";
  EXPECT_EQ(StripProgress(onlyCommas, &out), 1);
  EXPECT_EQ(std::string(out), "_#F07=abc");
}

// No key, an item without its comma, a key with nothing after it and an empty string all give zero
// items, so 0 comes back and the output keeps its old text.
TEST(StripProgress, LeavesTheOutputAloneWithoutItems) {
  for (const char* param : {"_#F00=1.00_#F07=abc", "_#F07=abc_#F08=5", "_#F07=abc_#F08=", ""}) {
    CString out = "untouched";
    EXPECT_EQ(StripProgress(param, &out), 0) << param;
    EXPECT_EQ(std::string(out), "untouched") << param;
  }
  // The progress does hold an item here, so the 0 is due to the null output alone.
  EXPECT_EQ(StripProgress("_#F08=1,", nullptr), 0);
}

TEST(ParamFlagSet, ReadsTheLeadingDecimalDigitsOnly) {
  // "01" is set because the leading zero is passed over and the 1 is found. "0x1" is not, because
  // the scan stops at the "x" before it gets to the 1. A sign or space in front stops it at once.
  const struct {
    const char* value;
    bool set;
  } kCases[] = {{"1", true},   {"0", false},   {"", false},   {"00", false},
                {"01", true},  {"12x", true},  {" 1", false}, {"-1", false},
                {"+1", false}, {"0x1", false}, {"x1", false}, {"\xA4\x40", false}};
  // The brackets make an empty value or a leading space visible in a failure message.
  for (const auto& c : kCases) EXPECT_EQ(ParamFlagSet(c.value), c.set) << "[" << c.value << "]";
}

}  // namespace

// The key function against the keys as the stored strings spell them, the end key after the last
// field included.
TEST(ParamKey, SpellsEveryFieldsKey) {
  // Runs one past the last field because FieldPieces looks for the key of field k + 1 to end field
  // k, even for the last one.
  for (int k = 0; k <= kParamFieldCount; ++k) {
    // A key is six characters, so with its terminating zero it fits in eight bytes.
    char szExpected[8];
    snprintf(szExpected, sizeof szExpected, "_#F%02d=", k);
    EXPECT_STREQ(ParamKey(k).szKey, szExpected) << k;
    // The readers add kParamKeyLength to a key's position to reach the value; a wrong length would
    // shift the start of the values.
    EXPECT_EQ(static_cast<int>(strlen(ParamKey(k).szKey)), kParamKeyLength);
  }
  EXPECT_EQ(std::string(ParamKey(kParamProgress).szKey), "_#F08=");
}

// A host finds the panel and its controls by these numbers: the names alone would not notice one
// moved.
TEST(OcoIds, ControlsKeepTheNumbersHostsFindThemBy) {
  const std::pair<unsigned, unsigned> kIds[] = {
      {kPanelID, 5000},           {kSearchButtonID, 4000}, {kOwnSymbolCheckID, 4001},
      {kSendAtOnceCheckID, 4002}, {kTriggerEditID, 4003},  {kPrice1EditID, 4004},
      {kPrice2EditID, 4005},      {kFirstLabelID, 4006},   {kLastLabelID, 4012},
  };
  for (const auto& id : kIds) EXPECT_EQ(id.first, id.second);
}
