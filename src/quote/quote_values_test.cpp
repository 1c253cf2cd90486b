/*
 * Checks what a user is shown for each quote field: the integer value and the text beside it. The
 * fixture fills the process-wide Registry with an exchange, a tick ladder and a symbol before each
 * test. A test then builds a record naming a symbol, and Read passes it to QuoteFieldValue, which
 * draws on the record's parts and on that directory. Symbols must therefore be added before the
 * record is read. The last test holds the reads that make no text against the ones that do.
 */
#include "src/quote/quote_values.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"
#include "host/kit/registry.h"
#include "src/quote/symbol_info.h"

namespace {

using hostkit::AsQuoteRecord;
using hostkit::KitSymbol;
using hostkit::QuoteRecordBuilder;
using hostkit::Registry;

// The exchange number carried in the records, registered as "X". It is not the nExchangeID of a
// symbol, which AddSymbol sets apart and which the settlement and type 16 rules go by.
constexpr int kExchange = 3;

// One answer of QuoteFieldValue, with the text copied out so that it outlives the record.
struct Field {
  int nValue;
  std::string strText;
};

class QuoteValuesTest : public ::testing::Test {
 protected:
  // The Registry outlives a test, so it is emptied before as well as after.
  void SetUp() override {
    Registry::Instance().Clear();
    Registry::Instance().AddExchange({kExchange, "X"});
    // dp 2 with a tick of 0.05 below 200.00 and 0.10 above.
    hostkit::KitLadder ladder;
    ladder.nSpreadType = 1;
    ladder.nDecimals = 2;
    // Each row is lower bound, upper bound and tick, in raw units. The tick decides the decimals
    // shown: 5 is 0.05 and needs two, 10 is 0.10 and needs one, so 12345 shows as "123.45" but
    // 20010 as "200.1".
    ladder.rows = {{0, 20000, 5}, {20000, 0x7FFFFFFF, 10}};
    Registry::Instance().AddLadder(ladder);
    AddSymbol("S", 6);
  }
  void TearDown() override { Registry::Instance().Clear(); }

  // The defaults give exchange 1, 1000 per lot, two decimals and the ladder from SetUp. Spread
  // type 0 has no ladder here, and its prices show all their decimals up to four.
  static void AddSymbol(const std::string& strCode, int nType, int nSubType = 0,
                        int nExchangeID = 1, long nLotSize = 1000, int nDP = 2,
                        int nSpreadType = 1) {
    KitSymbol symbol;
    // The ID is the code with the exchange's name after it; the last test looks symbols up by this
    // form.
    symbol.strID = strCode + ".X";
    symbol.strCode = strCode;
    symbol.strExchange = "X";
    symbol.nType = nType;
    symbol.nSubType = nSubType;
    symbol.nExchangeID = nExchangeID;
    symbol.nLotSize = nLotSize;
    symbol.nDP = nDP;
    symbol.nSpreadType = nSpreadType;
    Registry::Instance().AddSymbol(symbol);
  }

  // Builds the record anew at each call, so a test can change one field of its builder and read
  // again. The text starts as "stale" to show a code that fails to clear it.
  static Field Read(QuoteRecordBuilder& builder, int nCode) {
    std::vector<BYTE> bytes = builder.Build();
    CString strText = "stale";
    const int nValue = QuoteFieldValue(AsQuoteRecord(bytes), nCode, strText);
    return {nValue, strText.GetString()};
  }
};

// Evaluates the field expression once and then compares both halves. As a macro it reports a
// failure at the line of the test that used it.
#define EXPECT_FIELD(value, text, field)      \
  do {                                        \
    const Field f_ = (field);                 \
    EXPECT_EQ(value, f_.nValue);              \
    EXPECT_EQ(std::string(text), f_.strText); \
  } while (0)

TEST_F(QuoteValuesTest, UnknownCodeOrRecordGivesNoValueAndNoText) {
  QuoteRecordBuilder builder(kExchange, "S", 1, 1);
  builder.Quote(4, 12);  // carried by the record, but not a code of this operation
  EXPECT_FIELD(QUOTE_NO_VALUE, "", Read(builder, 4));
  EXPECT_FIELD(QUOTE_NO_VALUE, "", Read(builder, 0));
  CString strText = "stale";
  // The text is emptied before the null check, so even without a record the caller is not left
  // with the old text.
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteFieldValue(nullptr, 48, strText));
  EXPECT_STREQ("", strText);
}

TEST_F(QuoteValuesTest, KnownCodeWithoutValueShowsDashes) {
  QuoteRecordBuilder builder(kExchange, "S", 7, 0);  // a quote part with the header only
  // Codes 47 and 128 are left out because they have other sources: 47 can fall back to the time in
  // the record's header, and 128 is never below 1.
  for (int nCode : {3,  5,  6,  10, 11, 13, 14, 15, 17, 27, 48,  49,  50,
                    51, 52, 66, 72, 74, 78, 79, 80, 82, 83, 229, 1001}) {
    const Field f = Read(builder, nCode);
    // Codes 3 and 5 are in the part and hold 0. A date of 0 keeps its value but shows dashes,
    // while a settlement code of 0 is shown as a number.
    EXPECT_EQ(nCode == 3 || nCode == 5 ? 0 : QUOTE_NO_VALUE, f.nValue) << nCode;
    EXPECT_EQ(nCode == 5 ? "0" : "--", f.strText) << nCode;
  }
}

// The tick part's price comes before the quote part's. For symbol types 2 and 3 a tick price of 0
// means there is none, and the quote part is not asked; for type 6 it is a real price. Type 17
// follows the same order with code 49 in place of 48.
TEST_F(QuoteValuesTest, CurrentPrice) {
  AddSymbol("T2", 2);
  AddSymbol("T17", 17);
  struct Case {
    const char* pszName;
    const char* pszCode;
    // A quote type of -1 stands for type 1 with a declared size of 0, that is, an absent quote
    // part.
    int nQuoteType, nTickType;
    int nQ48, nT48, nQ49, nT49;  // QUOTE_NO_VALUE: not written
    int nWant;
    const char* pszText;
  } const kCases[] = {
      {"quote part only", "S", 9, 0, 12345, 0, 0, 0, 12345, "123.45"},
      {"tick wins", "S", 9, 1, 12345, 20010, 0, 0, 20010, "200.1"},
      {"quote size 0", "S", -1, 1, 0, 12340, 0, 0, 12340, "123.40"},
      {"tick without 48 falls back", "S", 9, 4, 12345, 0, 0, 0, 12345, "123.45"},
      {"tick 48 missing falls back", "S", 9, 1, 12345, QUOTE_NO_VALUE, 0, 0, 12345, "123.45"},
      {"type 2, tick 0", "T2", 9, 1, 12345, 0, 0, 0, QUOTE_NO_VALUE, "--"},
      {"type 2, no tick part", "T2", 9, 0, 12345, 0, 0, 0, 12345, "123.45"},
      {"type 6, tick 0 is a price", "S", 9, 1, 12345, 0, 0, 0, 0, "0.00"},
      {"type 17 reads 49", "T17", 13, 1, 0, 111, 0, 22220, 22220, "222.2"},
      {"type 17 from quote 49", "T17", 13, 0, 0, 0, 10005, 0, 10005, "100.05"},
      {"unknown symbol keeps the value", "NONE", 9, 0, 12345, 0, 0, 0, 12345, "--"},
      {"nothing", "S", 1, 0, 0, 0, 0, 0, QUOTE_NO_VALUE, "--"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    QuoteRecordBuilder builder(kExchange, c.pszCode, c.nQuoteType < 0 ? 1 : c.nQuoteType,
                               c.nTickType);
    if (c.nQuoteType < 0) builder.SetQuoteSize(0);
    // All four codes are written in each case, but one that the part type lacks leaves no value:
    // the last case writes 0 to code 48 and still expects dashes, because quote type 1 has no such
    // field.
    builder.Quote(48, c.nQ48);
    builder.Quote(49, c.nQ49);
    builder.Tick(48, c.nT48);
    builder.Tick(49, c.nT49);
    EXPECT_FIELD(c.nWant, c.pszText, Read(builder, 48));
  }
}

TEST_F(QuoteValuesTest, PriceTextFollowsTheSymbolsDecimals) {
  AddSymbol("D6", 6, 0, 1, 1000, 6, 0);  // six decimals, tick 1: still four shown
  AddSymbol("D0", 6, 0, 1, 1000, 0, 0);
  // The raw number is divided by the symbol's power of ten and rounded to the shown decimals:
  // 1234567 with six decimals is 1.234567 and shows as "1.2346". With no decimals it stays whole.
  struct Case {
    const char* pszCode;
    int nRaw;
    const char* pszWant;
  } const kCases[] = {
      {"S", 12345, "123.45"},    {"S", 20340, "203.4"},
      {"S", -5, "-0.1"},  // below every bounded row: the open row decides
      {"D6", 1234567, "1.2346"}, {"D0", 1234567, "1234567"},
      {"NONE", 12345, "--"},
  };
  for (const Case& c : kCases) {
    std::vector<BYTE> bytes = QuoteRecordBuilder(kExchange, c.pszCode, 1, 0).Build();
    EXPECT_STREQ(c.pszWant, QuotePriceText(AsQuoteRecord(bytes), c.nRaw)) << c.pszCode << c.nRaw;
  }
}

// The value is the character's number, not the digit: '0' gives 48 and '4' gives 52.
TEST_F(QuoteValuesTest, SettlementCode) {
  AddSymbol("E7", 6, 0, 7);
  QuoteRecordBuilder zero(kExchange, "S", 1, 0);
  zero.Quote(5, '0');
  EXPECT_FIELD(48, "48", Read(zero, 5));

  // Quote type 0 means no quote part, so there is nothing to read the code from.
  QuoteRecordBuilder none(kExchange, "S", 0, 1);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(none, 5));

  // For a symbol on exchange 7, code 532 replaces code 5 when it is 10 or 11. With 12 the answer
  // falls back to code 5, here '4', which is 52.
  for (int nState : {10, 11, 12}) {
    QuoteRecordBuilder e7(kExchange, "E7", 1, 0);
    e7.Quote(5, '4');
    e7.Quote(532, nState);
    EXPECT_FIELD(nState == 12 ? 52 : nState, nState == 12 ? "52" : std::to_string(nState),
                 Read(e7, 5));
  }
  // The second state code counts on exchange 7 only.
  QuoteRecordBuilder other(kExchange, "S", 1, 0);
  other.Quote(5, '4');
  other.Quote(532, 10);
  EXPECT_FIELD(52, "52", Read(other, 5));
}

// The time comes from the tick part, then the quote part, then the header, and a source that is 0
// or negative is passed over. The parts hold seconds since midnight, while the header holds the
// digits hhmmss.
TEST_F(QuoteValuesTest, TimeOfDay) {
  QuoteRecordBuilder header(kExchange, "S", 1, 0);
  // 100030 splits into 10, 00 and 30, so the value is 10 * 3600 + 0 * 60 + 30 = 36030.
  header.SetTime(100030);
  EXPECT_FIELD(36030, "10:00:30", Read(header, 47));

  QuoteRecordBuilder tick(kExchange, "S", 9, 1);
  tick.SetTime(100030);
  tick.Quote(47, 3600);
  // 45296 is 12 * 3600 + 34 * 60 + 56.
  tick.Tick(47, 45296);
  EXPECT_FIELD(45296, "12:34:56", Read(tick, 47));
  tick.Tick(47, 0);
  EXPECT_FIELD(3600, "01:00:00", Read(tick, 47));

  tick.Quote(47, 0);
  EXPECT_FIELD(36030, "10:00:30", Read(tick, 47));
  tick.SetTime(0);
  EXPECT_FIELD(0, "--", Read(tick, 47));  // the earlier value stays, without a text
  QuoteRecordBuilder absent(kExchange, "S", 0, 0);
  absent.SetTime(-1);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(absent, 47));
}

TEST_F(QuoteValuesTest, DateOfTheQuote) {
  QuoteRecordBuilder builder(kExchange, "S", 1, 0);
  builder.Quote(3, 1700000000);  // 2023-11-14 22:13:20 UTC, the 15th in Taipei
  // The value packs the date as 2023 * 10000 + 11 * 100 + 15. It is taken in local time, so the
  // test needs a time zone in which this moment already falls on the 15th.
  EXPECT_FIELD(20231115, "2023:11:15", Read(builder, 3));
  builder.Quote(3, 0);
  // A stored 0 stays the value, but no date is made of it.
  EXPECT_FIELD(0, "--", Read(builder, 3));
  builder.Quote(3, -86400);  // before 1970: no date
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(builder, 3));
}

TEST_F(QuoteValuesTest, PricesOfTheQuotePart) {
  QuoteRecordBuilder builder(kExchange, "S", 2, 0);
  // A field that holds QUOTE_NO_VALUE reads as missing although the part type has it.
  builder.Quote(6, QUOTE_NO_VALUE);
  builder.Quote(82, 10100);
  builder.Quote(83, 9900);
  builder.Quote(10, 10050);
  builder.Quote(17, 0);
  EXPECT_FIELD(10100, "101.00", Read(builder, 6));  // reference from 82 when 6 is missing
  // Once code 6 has a value, code 82 is no longer asked.
  builder.Quote(6, 10000);
  EXPECT_FIELD(10000, "100.00", Read(builder, 6));
  EXPECT_FIELD(9900, "99.00", Read(builder, 83));
  EXPECT_FIELD(10050, "100.50", Read(builder, 10));
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(builder, 17));  // 0 falls back to a tick part: none
  builder.Quote(13, 321);
  // Code 13 is shown as a plain number: as a price, 321 would be "3.21".
  EXPECT_FIELD(321, "321", Read(builder, 13));
}

TEST_F(QuoteValuesTest, HighAndLowFromTheTick) {
  QuoteRecordBuilder builder(kExchange, "S", 12, 1);
  builder.Quote(49, 10500);
  builder.Tick(49, 0);  // 0 in the tick counts as missing
  EXPECT_FIELD(10500, "105.00", Read(builder, 49));
  builder.Tick(49, 999999999);
  // This number is shown as its own digits instead of a price. Through the ladder it would be
  // 9999999.99 with one decimal, "10000000.0".
  EXPECT_FIELD(999999999, "999999999", Read(builder, 49));
  builder.Tick(50, 10200);
  EXPECT_FIELD(10200, "102.00", Read(builder, 50));
}

TEST_F(QuoteValuesTest, VolumesFirstFromTheTick) {
  AddSymbol("T3", 3);
  QuoteRecordBuilder builder(kExchange, "S", 18, 1);
  builder.Quote(51, 70);
  builder.Quote(52, 900);
  builder.Tick(51, 0);
  builder.Tick(52, 950);
  // For a type 6 symbol a 0 in the tick part is a real amount and wins over the quote part's 70.
  EXPECT_FIELD(0, "0", Read(builder, 51));
  EXPECT_FIELD(950, "950", Read(builder, 52));
  // The same parts under symbol type 3: the 0 now means no value, and the 70 is not used in its
  // place.
  QuoteRecordBuilder type3(kExchange, "T3", 18, 1);
  type3.Quote(51, 70);
  type3.Tick(51, 0);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(type3, 51));
  // Here the tick part has no value for codes 229 and 1001, so the quote part answers.
  QuoteRecordBuilder fallback(kExchange, "S", 5, 2);
  fallback.Quote(229, 31);
  fallback.Quote(1001, 32);
  EXPECT_FIELD(31, "31", Read(fallback, 229));
  EXPECT_FIELD(32, "32", Read(fallback, 1001));
}

// Code 78 is the current price less the reference, shown as a price. Code 79 is that difference in
// hundredths of a percent of the reference: 150 on 10000 gives 150, shown as "+1.50". A price of 0
// still gives a difference but no percentage, except for type 6 with sub-type 1, and even there a
// reference of 0 gives none.
TEST_F(QuoteValuesTest, ChangeAndChangePercent) {
  AddSymbol("SUB", 6, 1);  // type 6, sub-type 1: a zero price counts
  struct Case {
    const char* pszCode;
    int nCur, nRef;
    int nWant78;
    const char* psz78;
    int nWant79;
    const char* psz79;
  } const kCases[] = {
      {"S", 10150, 10000, 150, "1.50", 150, "+1.50"},
      // A negative difference is shown with the open row's tick of 0.10.
      {"S", 9850, 10000, -150, "-1.5", -150, "-1.50"},
      {"S", 10000, 10000, 0, "0.00", 0, "0.00"},
      {"S", 10001, 30000, -19999, "-200.0", -6666, "-66.66"},  // -6666.33 rounds to -6666
      {"S", 0, 10000, -10000, "-100.0", QUOTE_NO_VALUE, "--"},
      {"S", 10000, 0, 10000, "100.00", QUOTE_NO_VALUE, "--"},
      {"SUB", 0, 10000, -10000, "-100.0", -10000, "-100.00"},
      {"SUB", 10000, 0, 10000, "100.00", QUOTE_NO_VALUE, "--"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pszCode << " " << c.nCur << " " << c.nRef);
    QuoteRecordBuilder builder(kExchange, c.pszCode, 9, 0);
    builder.Quote(48, c.nCur);
    builder.Quote(6, c.nRef);
    EXPECT_FIELD(c.nWant78, c.psz78, Read(builder, 78));
    EXPECT_FIELD(c.nWant79, c.psz79, Read(builder, 79));
  }
  // Half a hundredth of a percent rounds away from zero.
  for (int nSign : {1, -1}) {
    QuoteRecordBuilder half(kExchange, "S", 9, 0);
    // 1 * 10000 / 20000 is 0.5, which rounds to 1; with -1 it is -0.5, which rounds to -1.
    half.Quote(48, 20000 + nSign);
    half.Quote(6, 20000);
    EXPECT_FIELD(nSign, nSign > 0 ? "+0.01" : "-0.01", Read(half, 79));
  }
  QuoteRecordBuilder missing(kExchange, "S", 7, 1);  // quote type 7 has neither 6 nor 82
  // The tick part supplies the current price, so it is the reference alone that is missing.
  missing.Tick(48, 10000);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(missing, 78));
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(missing, 79));
}

TEST_F(QuoteValuesTest, BuyRatioAndChangeRatio) {
  QuoteRecordBuilder builder(kExchange, "S", 13, 0);
  builder.Quote(14, 5750);
  builder.Quote(15, 4250);
  // Code 15's share of both sides: 4250 * 10000 / (5750 + 4250) = 4250, in hundredths of a
  // percent. A side of 0 gives no ratio.
  EXPECT_FIELD(4250, "42.50%", Read(builder, 80));
  builder.Quote(14, 0);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(builder, 80));

  // Code 66 is stored as a double. The value drops the fraction toward zero, but the text is made
  // from the double itself, with a plus sign when it is above zero.
  builder.Quote(66, 1.5);
  EXPECT_FIELD(1, "+1.50", Read(builder, 66));
  builder.Quote(66, -2.25);
  EXPECT_FIELD(-2, "-2.25", Read(builder, 66));
  builder.Quote(66, 0.0);
  EXPECT_FIELD(0, "0.00", Read(builder, 66));
  builder.Quote(66, -2147483648.0);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(builder, 66));
  builder.Quote(66, 1e12);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(builder, 66));
}

// The lot size is 1 whenever nothing larger is known: for a symbol registered with 1 and for one
// not in the directory alike.
TEST_F(QuoteValuesTest, SharesPerLot) {
  AddSymbol("ONE", 6, 0, 1, 1);
  QuoteRecordBuilder lacking(kExchange, "ONE", 1, 0);
  EXPECT_FIELD(1, "1", Read(lacking, 128));
  QuoteRecordBuilder unknown(kExchange, "NONE", 1, 0);
  EXPECT_FIELD(1, "1", Read(unknown, 128));
  // Quote type 22 carries code 128 itself, so the record answers without the symbol being known.
  QuoteRecordBuilder own(kExchange, "NONE", 22, 0);
  own.Quote(128, 2000);
  EXPECT_FIELD(2000, "2000", Read(own, 128));
  QuoteRecordBuilder directory(kExchange, "S", 1, 0);
  EXPECT_FIELD(1000, "1000", Read(directory, 128));
}

TEST_F(QuoteValuesTest, FiveLevelTotalsOfTypesOneSixNine) {
  constexpr int N = QUOTE_NO_VALUE;  // the level has no value
  struct Case {
    // Levels without a value are skipped: 1 + 3 + 5 = 9. Five of them give no value, but a single
    // 0 among them gives a total of 0.
    int arr72[5];
    int arr74[5];
    int nWant72, nWant74;
  } const kCases[] = {
      {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, 15, 150},
      {{1, N, 3, N, 5}, {N, 20, N, 40, N}, 9, 60},
      {{N, N, N, N, N}, {N, N, N, N, 0}, N, 0},
      {{2147483647, 1, 0, 0, 0}, {-2147483647, -1, N, N, N}, N, N},  // totals no int holds
  };
  for (int nType : {1, 6, 9}) {
    AddSymbol("L", nType);
    for (const Case& c : kCases) {
      QuoteRecordBuilder builder(kExchange, "L", 2, 0);
      for (int k = 0; k < 5; ++k) {
        builder.Quote(22 + k, c.arr72[k]);
        builder.Quote(32 + k, c.arr74[k]);
      }
      SCOPED_TRACE(testing::Message() << "type " << nType << " want " << c.nWant72);
      // The expected text is made by QuoteNumberText, whose own output is checked separately
      // below.
      EXPECT_FIELD(c.nWant72, QuoteNumberText(c.nWant72).GetString(), Read(builder, 72));
      EXPECT_FIELD(c.nWant74, QuoteNumberText(c.nWant74).GetString(), Read(builder, 74));
    }
  }
}

TEST_F(QuoteValuesTest, FiveLevelTotalsOfTypeTwelve) {
  AddSymbol("F", 12, 0, 1, 50);
  QuoteRecordBuilder builder(kExchange, "F", 5, 0);  // quote type 5 has 670 ... 699, no 128
  // For symbol type 12 a level is its count plus its lots times the lot size, here 50, and both
  // numbers must be present for the level to count.
  for (int k = 0; k < 5; ++k) {
    builder.Quote(690 + k, k + 1);         // counts 1 ... 5
    builder.Quote(675 + k, 10 * (k + 1));  // lots 10 ... 50
    builder.Quote(695 + k, 1);
    builder.Quote(685 + k, 2);
  }
  builder.Quote(677, QUOTE_NO_VALUE);  // level 2 drops out whole
  // (1 + 50*10) + (2 + 50*20) + (4 + 50*40) + (5 + 50*50)
  EXPECT_FIELD(501 + 1002 + 2004 + 2505, "6012", Read(builder, 72));
  // Each of the five levels is 1 + 50 * 2 = 101.
  EXPECT_FIELD(5 * (1 + 100), "505", Read(builder, 74));

  // No lot size anywhere: 0.
  QuoteRecordBuilder unknownLot(kExchange, "F", 27, 0);  // type 27 refuses the lot size
  // Unlike the totals of types 1, 6 and 9, a total that cannot be made is a real 0 here, with the
  // text "0" instead of dashes.
  EXPECT_FIELD(0, "0", Read(unknownLot, 72));
}

TEST_F(QuoteValuesTest, FiveLevelTotalsOfTypeSixteen) {
  AddSymbol("E12", 16, 0, 12, 100);
  AddSymbol("E1", 16, 0, 1, 100);
  // A type 16 symbol on exchange 12 has one level, which is multiplied by the lot size: 7 * 100
  // and 9 * 100. On another exchange the answer is whatever codes 72 and 74 hold themselves.
  QuoteRecordBuilder builder(kExchange, "E12", 2, 0);
  builder.Quote(22, 7);
  builder.Quote(32, 9);
  EXPECT_FIELD(700, "700", Read(builder, 72));
  EXPECT_FIELD(900, "900", Read(builder, 74));
  QuoteRecordBuilder missing(kExchange, "E12", 2, 0);
  missing.Quote(22, QUOTE_NO_VALUE);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(missing, 72));
  QuoteRecordBuilder elsewhere(kExchange, "E1", 2, 0);
  elsewhere.Quote(22, 7);
  EXPECT_FIELD(QUOTE_NO_VALUE, "--", Read(elsewhere, 72));  // Q(72): no quote type has it
}

// Needs no symbol, so it runs without the fixture.
TEST(QuoteNumberText, PlainNumbers) {
  EXPECT_STREQ("--", QuoteNumberText(QUOTE_NO_VALUE));
  EXPECT_STREQ("-12", QuoteNumberText(-12));
  EXPECT_STREQ("0", QuoteNumberText(0));
}

}  // namespace

// The per-notification reads answer what QuoteFieldValue and the price text answer, over
// symbols whose shown decimals are as many as theirs, fewer (half-way raws included) or none.
TEST_F(QuoteValuesTest, ReadsForASymbolFoundOnceAgreeWithTheTexts) {
  AddSymbol("D4", 6, 0, 1, 1000, 4, 0);
  AddSymbol("D0", 6, 0, 1, 1000, 0, 0);
  AddSymbol("E7", 6, 0, 7);
  hostkit::KitLadder tens;  // shows one decimal of two
  tens.nSpreadType = 2;
  tens.nDecimals = 2;
  // A tick of 10 raw units is 0.10, so one of the two decimals is dropped and SymbolPriceNumber
  // has to round.
  tens.nFixedTick = 10;
  Registry::Instance().AddLadder(tens);
  AddSymbol("T1", 6, 0, 1, 1000, 2, 2);
  for (const char* pszCode : {"S", "D4", "D0", "E7", "T1", "NONE"}) {
    const std::string strID = std::string(pszCode) + ".X";
    CSymbol symbol;
    // Stays null for "NONE", which covers the symbol that is not in the directory.
    const CSymbol* pSymbol =
        FindSymbolByID(strID.c_str(), static_cast<int>(strID.size()), &symbol) ? &symbol : nullptr;
    // Under T1, 15 and 25 lie exactly half way, where the double's binary value decides: 0.15 is
    // stored slightly low and gives 0.1. 10149 rounds up to 101.5. The last two are the largest
    // raw prices of either sign.
    for (int nRaw :
         {0, 1, 5, -5, 15, 25, -25, 10149, 10150, 10155, 20345, -20345, 2147483647, -2147483647}) {
      SCOPED_TRACE(strID + " " + std::to_string(nRaw));
      QuoteRecordBuilder b(kExchange, pszCode, 1, 1);
      b.Tick(48, nRaw);
      // Odd prices get '4' and even ones '1', so the settlement answer varies. Code 532 is 10
      // throughout, which should count for E7 alone.
      b.Quote(5, nRaw & 1 ? '4' : '1');
      b.Quote(532, 10);
      std::vector<BYTE> bytes = b.Build();
      const QuoteRecord* pQuote = AsQuoteRecord(bytes);
      CString strText;
      EXPECT_EQ(SymbolCurrentPrice(pQuote, pSymbol), QuoteFieldValue(pQuote, 48, strText));
      EXPECT_EQ(SymbolSettlementCode(pQuote, pSymbol), QuoteFieldValue(pQuote, 5, strText));
      const double fText = strtod(QuotePriceText(pQuote, nRaw).GetString(), nullptr);
      const double fNumber = SymbolPriceNumber(pSymbol, nRaw);
      // Compares the bytes, since == would let 0.0 and -0.0 pass as equal; the sign of a zero has
      // to agree too.
      EXPECT_EQ(0, memcmp(&fText, &fNumber, sizeof fText)) << fText << " " << fNumber;
    }
  }
}
