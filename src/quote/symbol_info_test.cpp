#include "src/quote/symbol_info.h"

#include <ctype.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"
#include "host/hostlib/registry.h"

namespace {

using hostkit::AsQuoteRecord;
using hostkit::KitLadder;
using hostkit::KitSymbol;
using hostkit::QuoteRecordBuilder;
using hostkit::Registry;

constexpr int kExchangeX = 3;

class SymbolInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Instance().Clear();
    Registry::Instance().AddExchange({kExchangeX, "X"});
    Registry::Instance().AddExchange({9, ""});
  }
  void TearDown() override { Registry::Instance().Clear(); }

  static void AddSymbol(const std::string& strCode, int nType, int nDP, int nSpreadType = 0,
                        long nLotSize = 1, int nExchangeID = 1) {
    KitSymbol symbol;
    symbol.strID = strCode + ".X";
    symbol.strCode = strCode;
    symbol.strExchange = "X";
    symbol.nType = nType;
    symbol.nDP = nDP;
    symbol.nSpreadType = nSpreadType;
    symbol.nLotSize = nLotSize;
    symbol.nExchangeID = nExchangeID;
    Registry::Instance().AddSymbol(symbol);
  }

  static void AddLadder(short nNumber, short nDecimals, short nFixedTick,
                        std::vector<hostkit::KitLadderRow> rows) {
    KitLadder ladder;
    ladder.nSpreadType = nNumber;
    ladder.nDecimals = nDecimals;
    ladder.nFixedTick = nFixedTick;
    ladder.rows = std::move(rows);
    Registry::Instance().AddLadder(ladder);
  }

  // A record of the symbol with a basic quote part.
  static std::vector<BYTE> Record(const std::string& strCode, int nExchange = kExchangeX,
                                  int nQuoteType = 1) {
    return QuoteRecordBuilder(nExchange, strCode, nQuoteType, 0).Build();
  }
};

TEST_F(SymbolInfoTest, SymbolIdIsTrimmedCodeDotExchange) {
  struct Case {
    std::string strCode;
    int nExchange;
    const char* pszWant;
  } const kCases[] = {
      {" ABC\t", kExchangeX, "ABC.X"},
      {"ABC", 4, ""},  // exchange unknown to the directory
      {"   ", kExchangeX, ""},
      {"ABC", 9, ""},  // exchange without a text code
      {"ABCDEFGHIJKLMNOPQRSTU", kExchangeX, "ABCDEFGHIJKLMNOPQRSTU.X"},  // 21 bytes, no NUL
      {std::string("AB\0CD", 5), kExchangeX, "AB.X"},
  };
  for (const Case& c : kCases) {
    std::vector<BYTE> bytes = Record(c.strCode, c.nExchange);
    EXPECT_STREQ(c.pszWant, QuoteSymbolID(AsQuoteRecord(bytes))) << c.strCode;
    // The same id on the stack, and the code test that comes before it lets it through.
    char szID[32] = "untouched";
    const int nWant = static_cast<int>(strlen(c.pszWant));
    EXPECT_EQ(nWant, QuoteSymbolIDInto(AsQuoteRecord(bytes), szID, sizeof szID)) << c.strCode;
    if (nWant > 0) {
      EXPECT_STREQ(c.pszWant, szID);
      EXPECT_TRUE(QuoteCodeMayName(AsQuoteRecord(bytes), c.pszWant, nWant)) << c.strCode;
    }
    // The watcher's form: the id it watches lets the record's own id through, and only that;
    // named in the same bytes, the watched id itself is the answer.
    const std::string strWatched = nWant > 0 ? c.pszWant : "ABC.X";
    std::string strScratch = "untouched";
    const std::string* pID = nullptr;
    EXPECT_EQ(nWant > 0, QuoteIDIfMayName(AsQuoteRecord(bytes), strWatched, &strScratch, &pID))
        << c.strCode;
    if (nWant > 0) {
      EXPECT_EQ(&strWatched, pID) << c.strCode;
    }
  }
  // Watched in other letter case: the record's own id is made.
  std::vector<BYTE> upper = Record("ABC", kExchangeX);
  const std::string strLower = "abc.x";
  std::string strScratch = "untouched";
  const std::string* pID = nullptr;
  ASSERT_TRUE(QuoteIDIfMayName(AsQuoteRecord(upper), strLower, &strScratch, &pID));
  EXPECT_EQ(&strScratch, pID);
  EXPECT_EQ("ABC.X", strScratch);
  std::vector<BYTE> other = Record("ABD", kExchangeX);
  strScratch = "untouched";
  EXPECT_FALSE(QuoteIDIfMayName(AsQuoteRecord(other), "ABC.X", &strScratch, &pID));
  EXPECT_EQ("untouched", strScratch);  // refused by its code: the directory was not asked
  EXPECT_STREQ("", QuoteSymbolID(nullptr));
  EXPECT_EQ(0, QuoteSymbolIDInto(nullptr, nullptr, 0));
  // A buffer too short is left as it was.
  std::vector<BYTE> bytes = Record("ABC");
  char szShort[5] = "xxxx";
  EXPECT_EQ(-1, QuoteSymbolIDInto(AsQuoteRecord(bytes), szShort, sizeof szShort));
  EXPECT_STREQ("xxxx", szShort);
}

TEST_F(SymbolInfoTest, CodeTestRefusesOnlyIdsTheRecordCannotHave) {
  std::vector<BYTE> bytes = Record(" Ab1 ");
  const QuoteRecord* pQuote = AsQuoteRecord(bytes);
  struct Case {
    const char* pszID;
    bool bMay;
  } const kCases[] = {
      {"AB1.X", true},   {"ab1.Y", true},  // the exchange is not looked at
      {"AB1X", false},   {"AB1.", false},  {"AB.X", false},
      {"AB12.X", false}, {"AC1.X", false}, {"", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.bMay, QuoteCodeMayName(pQuote, c.pszID, static_cast<int>(strlen(c.pszID))))
        << c.pszID;
  }
  EXPECT_FALSE(QuoteCodeMayName(nullptr, "AB1.X", 5));
}

// The code test may only refuse what the id's own comparison refuses: over codes and ids built
// from letters of both cases, blanks, full stops and double-byte characters whose trail byte is a
// letter (which the comparison does not fold) or "@".
TEST_F(SymbolInfoTest, CodeTestNeverRefusesAnIdTheComparisonMatches) {
  const char* const kPieces[] = {"a", "A", "b", "B", ".", " ", "1", "\244a", "\244A", "\241@"};
  std::mt19937 random(11);
  auto text = [&](int nMax) {
    std::string str;
    for (int n = static_cast<int>(random() % (nMax + 1)); n > 0; --n) {
      str += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
    }
    return str;
  };
  int nMatched = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string strCode = text(6);
    if (strCode.size() > 20) strCode.resize(20);
    std::vector<BYTE> bytes = Record(strCode);
    const QuoteRecord* pQuote = AsQuoteRecord(bytes);
    const CString strID = QuoteSymbolID(pQuote);
    // Ids that differ from the record's in letter case only, and random ones.
    std::string strOther(strID.GetString(), strID.GetLength());
    for (char& ch : strOther) {
      if (random() % 2 != 0 && isalpha(static_cast<unsigned char>(ch))) ch ^= 'a' ^ 'A';
    }
    for (const std::string& strTrigger : {strOther, text(8) + ".X", text(8)}) {
      const bool bMatch = !strID.IsEmpty() && strID.CompareNoCase(strTrigger.c_str()) == 0;
      nMatched += bMatch ? 1 : 0;
      if (bMatch) {
        ASSERT_TRUE(
            QuoteCodeMayName(pQuote, strTrigger.c_str(), static_cast<int>(strTrigger.size())))
            << "[" << strCode << "] [" << strTrigger << "]";
      }
    }
  }
  EXPECT_GT(nMatched, 1000);
}

TEST_F(SymbolInfoTest, CodeFieldIsNotReadPastItsTwentyFirstByte) {
  std::vector<BYTE> bytes = Record("ABCDEFGHIJKLMNOPQRSTU");
  // The quote-part type right after the code: its bytes must not join the code.
  const int nQuoteType = AsQuoteRecord(bytes)->nQuoteType;
  EXPECT_EQ(1, nQuoteType);
  EXPECT_EQ(21 + 2, QuoteSymbolID(AsQuoteRecord(bytes)).GetLength());
}

TEST_F(SymbolInfoTest, ExchangeAndTypeFromTheDirectory) {
  AddSymbol("2330", 6, 2, 0, 1000, 7);
  std::vector<BYTE> known = Record("2330");
  std::vector<BYTE> unknown = Record("2331");
  EXPECT_EQ(7, QuoteExchangeID(AsQuoteRecord(known)));
  EXPECT_EQ(6, QuoteSymbolType(AsQuoteRecord(known)));
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteExchangeID(AsQuoteRecord(unknown)));
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteSymbolType(AsQuoteRecord(unknown)));
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteExchangeID(nullptr));
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteSymbolType(nullptr));
}

TEST_F(SymbolInfoTest, LotSizeFromTheRecordFirst) {
  // Quote type 2 carries code 128; the symbol is not in the directory at all.
  QuoteRecordBuilder own(kExchangeX, "OWN", 2, 0);
  own.Quote(128, 500);
  std::vector<BYTE> bytes = own.Build();
  EXPECT_EQ(500, QuoteLotSize(AsQuoteRecord(bytes)));
}

TEST_F(SymbolInfoTest, LotSizeFromTheDirectory) {
  AddSymbol("STK", 6, 2, 0, 1000);
  AddSymbol("ONE", 1, 2, 0, 1000);  // type 1 is always one share per lot
  AddSymbol("LOW", 6, 2, 0, 0);
  struct Case {
    const char* pszCode;
    int nQuoteType;
    int nOwn;  // written to code 128 where the type has it
    int nWant;
  } const kCases[] = {
      {"STK", 2, 0, 1000},
      {"STK", 1, 0, 1000},
      {"ONE", 2, 0, 1},
      {"LOW", 2, 0, 1},
      {"NONE", 2, 0, QUOTE_NO_VALUE},
      {"STK", 27, 0, QUOTE_NO_VALUE},
      {"STK", 0, 0, QUOTE_NO_VALUE},
  };
  for (const Case& c : kCases) {
    QuoteRecordBuilder builder(kExchangeX, c.pszCode, c.nQuoteType, 0);
    builder.Quote(128, c.nOwn);
    if (c.nQuoteType == 0) builder.SetQuoteSize(100);
    std::vector<BYTE> bytes = builder.Build();
    EXPECT_EQ(c.nWant, QuoteLotSize(AsQuoteRecord(bytes))) << c.pszCode << " " << c.nQuoteType;
  }
  // A quote part of size 0 is absent, whatever its type.
  QuoteRecordBuilder empty(kExchangeX, "STK", 2, 0);
  empty.SetQuoteSize(0);
  std::vector<BYTE> bytes = empty.Build();
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteLotSize(AsQuoteRecord(bytes)));
  EXPECT_EQ(QUOTE_NO_VALUE, QuoteLotSize(nullptr));
}

struct TickCase {
  const char* pszName;
  int nType;
  int nDP;
  int nSpreadType;  // 0: none; 1: the worked ladder (e 2); 2: fixed 50 (e 2); 3: e = 0
  int nRaw;
  int nWantTick;
  int nWantDecimals;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.pszName; }

class QuoteTickSizeTest : public SymbolInfoTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(QuoteTickSizeTest, FollowsTheLadder) {
  AddLadder(1, 2, 0, {{0, 1000, 1}, {1000, 5000, 5}, {5000, 0x7FFFFFFF, 10}});
  AddLadder(2, 2, 50, {{0, 1000, 1}});
  AddLadder(3, 0, 0, {{0, 20, 1}, {20, 30, 2}, {30, 0x7FFFFFFF, 3}});
  AddLadder(4, 2, 0, {{0, 1000, 7}});  // no open row: prices beyond it find none
  const TickCase& c = GetParam();
  AddSymbol("S", c.nType, c.nDP, c.nSpreadType);
  std::vector<BYTE> bytes = Record("S");
  int nDecimals = -99;
  EXPECT_EQ(c.nWantTick, QuoteTickSize(AsQuoteRecord(bytes), c.nRaw, &nDecimals));
  EXPECT_EQ(c.nWantDecimals, nDecimals);
  EXPECT_EQ(c.nWantTick, QuoteTickSize(AsQuoteRecord(bytes), c.nRaw, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteTickSizeTest,
    ::testing::Values(
        TickCase{"OpenRow", 6, 2, 1, 12345, 10, 1}, TickCase{"SecondRow", 6, 2, 1, 2345, 5, 2},
        TickCase{"FirstRow", 6, 2, 1, 999, 1, 2},
        TickCase{"LowerBoundIncluded", 6, 2, 1, 1000, 5, 2},
        TickCase{"FixedTick", 6, 2, 2, 12345, 50, 1},
        TickCase{"LadderScaledUp", 6, 3, 1, 23450, 50, 2},    // shift 1: bounds and tick x10
        TickCase{"PriceScaledUp", 6, 1, 1, 234, 1, 2},        // shift -1: 5 / 10 is 0, shown as 1
        TickCase{"TypeZeroIgnoresDP", 0, 4, 1, 12345, 1, 0},  // type 0: no facts at all
        TickCase{"NoLadder", 6, 3, 0, 12345, 1, 3},
        TickCase{"LadderNotFound", 6, 3, 9, 12345, 1, 3},
        TickCase{"NoRowTaken", 6, 2, 4, 5000, 1, 2},
        // dp 8 over e 0: bounds times 10^8 pass 2^31 and must not wrap.
        TickCase{"ScaledIn64Bits", 6, 8, 3, 2100000000, 200000000, 0},
        TickCase{"ShiftAboveNineIsNoLadder", 6, 12, 3, 5, 1, 12}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.pszName); });

TEST_F(SymbolInfoTest, ShiftBelowMinusNineLadder) {
  AddLadder(5, 10, 0, {{0, 0x7FFFFFFF, 3}});
  AddSymbol("S", 6, 0, 5);
  std::vector<BYTE> bytes = Record("S");
  int nDecimals = -1;
  EXPECT_EQ(1, QuoteTickSize(AsQuoteRecord(bytes), 5, &nDecimals));
  EXPECT_EQ(0, nDecimals);  // as if no ladder: dp 0 - shift 0
  // At the limit the ladder still counts: e 9, dp 0 gives 3 / 10^9, shown as 1, decimals 9.
  AddLadder(5, 9, 0, {{0, 0x7FFFFFFF, 3}});
  EXPECT_EQ(1, QuoteTickSize(AsQuoteRecord(bytes), 5, &nDecimals));
  EXPECT_EQ(9, nDecimals);
}

TEST_F(SymbolInfoTest, TickSizeOfAnUnknownSymbol) {
  std::vector<BYTE> bytes = Record("NONE");
  int nDecimals = -1;
  EXPECT_EQ(1, QuoteTickSize(AsQuoteRecord(bytes), 100, &nDecimals));
  EXPECT_EQ(0, nDecimals);
  EXPECT_EQ(1, QuoteTickSize(nullptr, 100, &nDecimals));
}

}  // namespace
