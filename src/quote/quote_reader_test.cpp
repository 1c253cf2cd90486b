/*
 * Checks the field layout table and the readers that work from it. Records are built by code
 * number through QuoteRecordBuilder, or as raw part bytes at stated offsets, and are then read in
 * two ways: through the record, where the part's declared size counts, and through the per-type
 * reader, which is handed the bare part. The later tests cover the special rules of some codes,
 * absent or shortened parts, the reads of codes known when compiled, and the narrowing of a double
 * to an int. The tests keep no state between them.
 */
#include "src/quote/quote_reader.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"

namespace {

using hostkit::AsQuoteRecord;
using hostkit::QuoteRecordBuilder;

// Exact equality is meant: the marker is one fixed double. A NaN stored in a field compares
// unequal to it and so does not count as no value here.
bool IsNoValue(double f) { return f == QUOTE_NO_VALUE_DOUBLE; }

// A value that fits the field's kind and differs between neighbouring codes, so that two fields
// sharing a byte would show.
double SampleValue(const QuoteFieldRow& row) {
  switch (row.eKind) {
    case QuoteFieldKind::I8:
    case QuoteFieldKind::CHAR_DEFAULT:
      // Gives 1 ... 120, which fits a signed byte and is never 0, so the zero-to-'0' rule of
      // CHAR_DEFAULT stays out of the round trip. Code 53 gives 54.
      return row.nCode % 120 + 1;
    case QuoteFieldKind::I16:
      // Negative and wider than a byte, so a lost sign or a one-byte read shows: code 48 gives
      // -1048, whose low byte alone would read as -24.
      return -(row.nCode + 1000);
    case QuoteFieldKind::U32:
      return 3000000000.0 + row.nCode;  // beyond the signed range: only an unsigned read gets it
    case QuoteFieldKind::F64:
      // A quarter is exact in binary, so the value read back can be compared with plain equality.
      return row.nCode + 0.25;
    default:
      // Needs more than 16 bits, so a read that is too narrow shows: code 48 gives 100336. MEMBER
      // rows land here too, but the round trip replaces their expected value.
      return 100000 + row.nCode * 7;
  }
}

// The kind counts add up to the part totals (929 + 458 + 76 + 35 + 16 + 4 + 3 = 1521 and 504 + 124
// + 26 + 11 + 19 + 17 = 701), so a row of any other kind would break a count. A row added to or
// dropped from the table must be matched here and in the total of the round trip below.
TEST(QuoteLayoutTable, CountsAreTheHosts) {
  std::map<QuotePart, int> rows;
  std::map<std::pair<QuotePart, QuoteFieldKind>, int> kinds;
  for (const QuoteFieldRow& row : kQuoteLayout) {
    ++rows[row.ePart];
    ++kinds[{row.ePart, row.eKind}];
  }
  EXPECT_EQ(1521, rows[QuotePart::QUOTE]);
  EXPECT_EQ(701, rows[QuotePart::TICK]);
  using K = QuoteFieldKind;
  const QuotePart Q = QuotePart::QUOTE, T = QuotePart::TICK;
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
  EXPECT_EQ(929, (kinds[{Q, K::I32}]));
  EXPECT_EQ(458, (kinds[{Q, K::F64}]));
  EXPECT_EQ(76, (kinds[{Q, K::MEMBER}]));
  EXPECT_EQ(35, (kinds[{Q, K::I8}]));
  EXPECT_EQ(16, (kinds[{Q, K::I16}]));
  EXPECT_EQ(4, (kinds[{Q, K::U32}]));
  EXPECT_EQ(3, (kinds[{Q, K::SETTLED_I32}]));
  EXPECT_EQ(504, (kinds[{T, K::I32}]));
  EXPECT_EQ(124, (kinds[{T, K::F64}]));
  EXPECT_EQ(26, (kinds[{T, K::I16}]));
  EXPECT_EQ(11, (kinds[{T, K::I8}]));
  EXPECT_EQ(19, (kinds[{T, K::MEMBER}]));
  EXPECT_EQ(17, (kinds[{T, K::CHAR_DEFAULT}]));
}

// Every field of every type, all written into one record of that type and read back through the
// plug-in's readers: a wrong place, kind or overlap shows as a wrong value.
TEST(QuoteLayoutTable, EveryRowReadsBackWhatWasWritten) {
  int nChecked = 0;
  for (QuotePart ePart : {QuotePart::QUOTE, QuotePart::TICK}) {
    const bool bQuote = ePart == QuotePart::QUOTE;
    for (int t = 1; t <= QuotePartTypes(ePart); ++t) {
      // The other part gets type 0, which counts as absent, so the record carries just the part
      // under test.
      QuoteRecordBuilder builder(1, "2330", bQuote ? t : 0, bQuote ? 0 : t);
      for (const QuoteFieldRow& row : kQuoteLayout) {
        // A MEMBER field is read as an address, not as stored content, so there is nothing to
        // write for it.
        if (row.ePart != ePart || row.nType != t || row.eKind == QuoteFieldKind::MEMBER) continue;
        ASSERT_TRUE(bQuote ? builder.Quote(row.nCode, SampleValue(row))
                           : builder.Tick(row.nCode, SampleValue(row)));
      }
      // The conditional fields answer only under settlement '4'.
      if (bQuote && t == 4) builder.Quote(5, '4');
      std::vector<BYTE> bytes = builder.Build();
      const QuoteRecord* pQuote = AsQuoteRecord(bytes);
      // pQuote and pPart point into bytes, which must stay alive and unresized while they are
      // used.
      const BYTE* pPart = bQuote ? QuoteRecordQuotePart(pQuote) : QuoteRecordTickPart(pQuote);
      for (const QuoteFieldRow& row : kQuoteLayout) {
        if (row.ePart != ePart || row.nType != t) continue;
        SCOPED_TRACE(testing::Message()
                     << (bQuote ? "quote" : "tick") << " type " << t << " code " << row.nCode);
        double fWant = SampleValue(row);
        // The expected answer is the field's own address within this very buffer, as a double, so
        // it can be worked out only after the record is built.
        if (row.eKind == QuoteFieldKind::MEMBER)
          fWant = static_cast<double>(reinterpret_cast<uintptr_t>(pPart + row.nOffset));
        // Code 5 was overwritten with '4' after the sample values went in, so its sample no longer
        // applies.
        if (bQuote && t == 4 && row.nCode == 5) fWant = '4';
        const double fRead =
            bQuote ? ReadQuotePart(pQuote, row.nCode) : ReadTickPart(pQuote, row.nCode);
        EXPECT_EQ(fWant, fRead);
        // The reader tables are indexed by the type number itself, from 1. A reader gets no size,
        // so the caller must hand it a part of the full length for its type.
        const QuotePartReaderFn pReader = bQuote ? QuotePartReader[t] : TickPartReader[t];
        EXPECT_EQ(fWant, pReader(pPart, row.nCode));
        ++nChecked;
      }
      // Every other code is no value, in the table and through the record.
      for (int nCode = -1; nCode <= 1100; ++nCode) {
        // The range starts below zero and runs past 1001, so codes before, between and after the
        // table's rows are tried.
        if (FindQuoteField(ePart, t, nCode) != nullptr) continue;
        const QuotePartReaderFn pReader = bQuote ? QuotePartReader[t] : TickPartReader[t];
        // ASSERT ends the test at the first wrong code; a reader that answers for unknown codes
        // would otherwise report hundreds of failures.
        ASSERT_TRUE(IsNoValue(pReader(pPart, nCode))) << t << " " << nCode;
        ASSERT_EQ(QUOTE_NO_VALUE,
                  bQuote ? QuotePartValue(pQuote, nCode) : TickPartValue(pQuote, nCode));
      }
    }
  }
  // 1521 quote rows and 701 tick rows: each row was visited once, and none has a type outside 1
  // ... QuotePartTypes.
  EXPECT_EQ(2222, nChecked);
}

// Places the host fixes, written as raw bytes rather than through the builder.
struct FixedPlace {
  QuotePart ePart;
  int nType;
  int nCode;
  // Counted from the first byte of the part, not of the record.
  int nOffset;
  int nWidth;  // 4: int32, 2: int16, 1: int8
};

// The place of a code depends on the part type: code 128 lies at 192 in quote type 2, at 103 in
// type 3 and at 195 in type 23. Many offsets are odd, so the fields are packed without alignment.
const FixedPlace kFixedPlaces[] = {
    {QuotePart::QUOTE, 1, 3, 0, 4},      {QuotePart::QUOTE, 7, 5, 4, 1},
    {QuotePart::QUOTE, 2, 4, 9, 2},      {QuotePart::QUOTE, 20, 133, 5, 4},
    {QuotePart::QUOTE, 23, 532, 11, 4},  {QuotePart::QUOTE, 27, 532, 9, 4},
    {QuotePart::QUOTE, 19, 506, 75, 4},  {QuotePart::QUOTE, 9, 48, 23, 4},
    {QuotePart::QUOTE, 16, 48, 23, 4},   {QuotePart::QUOTE, 13, 49, 91, 4},
    {QuotePart::QUOTE, 18, 49, 227, 4},  {QuotePart::QUOTE, 2, 128, 192, 4},
    {QuotePart::QUOTE, 3, 128, 103, 4},  {QuotePart::QUOTE, 23, 128, 195, 4},
    {QuotePart::QUOTE, 21, 128, 263, 4}, {QuotePart::QUOTE, 22, 128, 275, 4},
    {QuotePart::QUOTE, 8, 47, 15, 4},    {QuotePart::QUOTE, 24, 47, 19, 4},
    {QuotePart::QUOTE, 18, 47, 223, 4},  {QuotePart::TICK, 1, 47, 0, 4},
    {QuotePart::TICK, 40, 52, 12, 4},    {QuotePart::TICK, 24, 49, 16, 4},
    {QuotePart::TICK, 76, 53, 24, 1},    {QuotePart::TICK, 11, 49, 4, 4},
    {QuotePart::TICK, 13, 48, 1, 4},     {QuotePart::TICK, 27, 48, 13, 4},
    {QuotePart::TICK, 31, 48, 0, 4},     {QuotePart::TICK, 36, 51, 16, 4},
    {QuotePart::TICK, 38, 48, 28, 4},    {QuotePart::TICK, 43, 51, 20, 4},
    {QuotePart::TICK, 52, 50, 24, 4},    {QuotePart::TICK, 53, 52, 32, 4},
    {QuotePart::TICK, 75, 51, 12, 4},    {QuotePart::TICK, 26, 167, 25, 4},
};

TEST(QuoteLayoutTable, FixedPlacesAreTheHosts) {
  for (const FixedPlace& place : kFixedPlaces) {
    SCOPED_TRACE(testing::Message() << "type " << place.nType << " code " << place.nCode);
    // The buffer is exactly as long as the type's part, so the next check also proves that the
    // type is large enough: code 49 at 227 in quote type 18 needs at least 231 bytes.
    std::vector<BYTE> part(QuotePartSize(place.ePart, place.nType), 0);
    ASSERT_GE(static_cast<int>(part.size()), place.nOffset + place.nWidth);
    // Each width gets a negative number that fits it, so a reader that does not extend the sign,
    // or reads a neighbouring byte, gives another number.
    const int32_t nValue = place.nWidth == 4 ? -123456 : place.nWidth == 2 ? -1234 : -12;
    // Copies the low bytes of the int. For width 2, -1234 is FFFFFB2E in hex, and the bytes 2E FB
    // read as an int16 are -1234 again.
    memcpy(part.data() + place.nOffset, &nValue, place.nWidth);  // little-endian
    const QuotePartReaderFn pReader = place.ePart == QuotePart::QUOTE ? QuotePartReader[place.nType]
                                                                      : TickPartReader[place.nType];
    EXPECT_EQ(nValue, pReader(part.data(), place.nCode));
  }
}

// Code 167 must have the same offset in tick types 1, 26 and 32. The fixed places put it at 25 for
// type 26, so the two tests together pin all three.
TEST(QuoteLayoutTable, TypeTwentySixKeepsTheBasicTickPlaces) {
  // Tick type 1's own code 167 lies after the standard fields; 26 and 32 extend type 1.
  const QuoteFieldRow* pBasic = FindQuoteField(QuotePart::TICK, 1, 167);
  // Has to stop the test, since the pointer is dereferenced next.
  ASSERT_NE(nullptr, pBasic);
  for (int t : {26, 32})
    EXPECT_EQ(pBasic->nOffset, FindQuoteField(QuotePart::TICK, t, 167)->nOffset);
}

// No field is written, so the character read is 0. The first six cases turn it into '0', which is
// 48; the last two are fields that answer a plain 0, so the rule belongs to the field and not to
// every character.
TEST(QuoteReaderSpecialRules, ZeroCharacterAnswersZeroDigit) {
  struct Case {
    int nType;
    int nCode;
    double fWant;
  } const kCases[] = {{1, 53, '0'},   {46, 53, '0'},  {27, 71, '0'}, {63, 751, '0'},
                      {68, 865, '0'}, {68, 871, '0'}, {76, 53, 0},   {13, 71, 0}};
  for (const Case& c : kCases) {
    std::vector<BYTE> bytes = QuoteRecordBuilder(1, "A", 0, c.nType).Build();
    EXPECT_EQ(c.fWant, ReadTickPart(AsQuoteRecord(bytes), c.nCode)) << c.nType << " " << c.nCode;
  }
  // A character other than 0 comes through unchanged.
  QuoteRecordBuilder builder(1, "A", 0, 1);
  builder.Tick(53, '7');
  std::vector<BYTE> bytes = builder.Build();
  EXPECT_EQ('7', ReadTickPart(AsQuoteRecord(bytes), 53));
}

// In quote type 4, codes 47, 48 and 51 depend on code 5: '4' and '5' let them answer, while the
// other characters tried, and a zero byte, hide them although their values are stored.
TEST(QuoteReaderSpecialRules, TypeFourAnswersPricesOnlyWhenSettled) {
  struct Case {
    char chSettlement;
    bool bAnswers;
  } const kCases[] = {{'4', true},  {'5', true},  {'0', false},
                      {'3', false}, {'6', false}, {0, false}};
  for (const Case& c : kCases) {
    QuoteRecordBuilder builder(1, "A", 4, 0);
    builder.Quote(5, c.chSettlement);
    builder.Quote(47, 36000);
    builder.Quote(48, 10150);
    builder.Quote(51, 77);
    std::vector<BYTE> bytes = builder.Build();
    const QuoteRecord* pQuote = AsQuoteRecord(bytes);
    SCOPED_TRACE(static_cast<int>(c.chSettlement));
    EXPECT_EQ(c.bAnswers ? 36000 : QUOTE_NO_VALUE, QuotePartValue(pQuote, 47));
    EXPECT_EQ(c.bAnswers ? 10150 : QUOTE_NO_VALUE, QuotePartValue(pQuote, 48));
    EXPECT_EQ(c.bAnswers ? 77 : QUOTE_NO_VALUE, QuotePartValue(pQuote, 51));
  }
  // The int32 at 364 is what is read.
  std::vector<BYTE> part(QuotePartSize(QuotePart::QUOTE, 4), 0);
  // The byte of code 5. Without a settled character here the price below would read as no value.
  // The reader sees only the part, so the rule is applied inside it.
  part[4] = '4';
  const int32_t nPrice = 987654;
  memcpy(part.data() + 364, &nPrice, 4);
  EXPECT_EQ(nPrice, QuotePartReader[4](part.data(), 48));
}

// A part needs both a known type and a positive size. Types 28 and 77 are the first past the last
// quote type 27 and the last tick type 76; the final two cases have valid types and fail on the
// size alone.
TEST(QuoteRecordParts, TypesOutsideTheTablesAndEmptySizesAreAbsent) {
  struct Case {
    int nQuoteType, nQuoteSize, nTickType, nTickSize;
  } const kCases[] = {
      {0, 400, 0, 100}, {28, 400, 77, 100}, {-1, 400, 78, 100}, {1, 0, 1, 0}, {1, -5, 1, -1},
  };
  for (const Case& c : kCases) {
    QuoteRecordBuilder builder(1, "A", c.nQuoteType, c.nTickType);
    builder.SetQuoteSize(c.nQuoteSize).SetTickSize(c.nTickSize);
    std::vector<BYTE> bytes = builder.Build();
    const QuoteRecord* pQuote = AsQuoteRecord(bytes);
    SCOPED_TRACE(testing::Message() << c.nQuoteType << "/" << c.nQuoteSize << " " << c.nTickType
                                    << "/" << c.nTickSize);
    EXPECT_FALSE(HasQuotePart(pQuote));
    EXPECT_FALSE(HasTickPart(pQuote));
    EXPECT_EQ(QUOTE_NO_VALUE, QuotePartValue(pQuote, 3));
    EXPECT_EQ(QUOTE_NO_VALUE, TickPartValue(pQuote, 53));  // not even the '0' default
  }
  EXPECT_FALSE(HasQuotePart(nullptr));
  EXPECT_EQ(QUOTE_NO_VALUE, TickPartValue(nullptr, 48));
}

// Quote type 1 is 79 bytes, so the tick part begins 79 bytes after the header, and its place
// follows from the quote size in the record.
TEST(QuoteRecordParts, TickPartFollowsTheQuotePartOrTheHeader) {
  QuoteRecordBuilder builder(1, "A", 1, 1);
  builder.Quote(6, 1111);
  builder.Tick(48, 2222);
  std::vector<BYTE> bytes = builder.Build();
  EXPECT_EQ(sizeof(QuoteRecord) + 79 + QuotePartSize(QuotePart::TICK, 1), bytes.size());
  EXPECT_EQ(1111, QuotePartValue(AsQuoteRecord(bytes), 6));
  EXPECT_EQ(2222, TickPartValue(AsQuoteRecord(bytes), 48));

  // A negative quote size takes no room: the tick part starts right after the header.
  QuoteRecordBuilder noQuote(1, "A", 1, 1);
  // Added as it stands, -79 would put the tick part 79 bytes before the header's end, and code 48
  // would be read from the wrong bytes.
  noQuote.SetQuoteSize(-79);
  noQuote.Tick(48, 3333);
  bytes = noQuote.Build();
  EXPECT_EQ(sizeof(QuoteRecord) + QuotePartSize(QuotePart::TICK, 1), bytes.size());
  EXPECT_EQ(3333, TickPartValue(AsQuoteRecord(bytes), 48));
}

TEST(QuoteRecordParts, FieldPastTheDeclaredSizeHasNoValue) {
  // Type 1 is 79 bytes; code 506 is the int32 at 75.
  for (int nSize : {79, 78, 76, 75}) {
    // Code 506 takes bytes 75 ... 78 and needs all four: size 79 holds it, 78 and 76 cut it and 75
    // leaves it out. Code 6 lies earlier and keeps its value, so a short part loses single fields,
    // not the whole part.
    QuoteRecordBuilder builder(1, "A", 1, 0);
    builder.Quote(506, 42);
    builder.Quote(6, 7);
    builder.SetQuoteSize(nSize);
    std::vector<BYTE> bytes = builder.Build();
    EXPECT_EQ(nSize == 79 ? 42 : QUOTE_NO_VALUE, QuotePartValue(AsQuoteRecord(bytes), 506))
        << nSize;
    EXPECT_EQ(7, QuotePartValue(AsQuoteRecord(bytes), 6));
  }
  QuoteRecordBuilder tick(1, "A", 0, 1);
  tick.Tick(48, 5);
  tick.SetTickSize(7);  // code 48 is bytes 4 ... 7
  std::vector<BYTE> bytes = tick.Build();
  EXPECT_EQ(QUOTE_NO_VALUE, TickPartValue(AsQuoteRecord(bytes), 48));
}

// The reads of codes known when compiled against the table's, over every part type, a few byte
// patterns (settled or not, signs, NaN) and a part cut short by one byte.
template <int nCode>
void ExpectKnownCodeReadsAgree() {
  // There are more tick types than quote types, so the loop runs over the tick types and the quote
  // part falls back to type 1 once its own are used up.
  for (int nType = 1; nType <= kTickPartTypes; ++nType) {
    for (int nPattern = 0; nPattern < 5; ++nPattern) {
      for (int nCut : {0, 1}) {
        QuoteRecordBuilder builder(1, "A", nType <= kQuotePartTypes ? nType : 1, nType);
        std::vector<BYTE> bytes = builder.Build();
        // Filling starts after the header, because the types and sizes in it must stay valid for
        // the parts to be found.
        for (size_t i = sizeof(QuoteRecord); i < bytes.size(); ++i) {
          const BYTE kFills[] = {0x00, '4', '5', 0xFF};
          // A fill of '4' or '5' also sets code 5, which opens type 4's conditional fields, and 0
          // or 0xFF closes them. A double of 0xFF bytes is NaN. The last pattern makes
          // neighbouring bytes differ, so a read at a wrong offset shows.
          bytes[i] = nPattern < 4 ? kFills[nPattern] : static_cast<BYTE>(i * 37);
        }
        QuoteRecord* pQuote = AsQuoteRecord(bytes);
        pQuote->nTickSize -= nCut;
        SCOPED_TRACE(testing::Message()
                     << nCode << " type " << nType << " pattern " << nPattern << " cut " << nCut);
        EXPECT_EQ(QuotePartValue(pQuote, nCode), QuotePartValueOf<nCode>(pQuote));
        EXPECT_EQ(TickPartValue(pQuote, nCode), TickPartValueOf<nCode>(pQuote));
        // Cut last, because the tick part's start follows from the quote size; only the quote part
        // is compared after this.
        pQuote->nQuoteSize -= nCut;
        EXPECT_EQ(QuotePartValue(pQuote, nCode), QuotePartValueOf<nCode>(pQuote));
      }
    }
  }
}

// These are the codes that the quote values read through the compile-time form: 48 and 49 for the
// current price, 532 and 5 for settlement. A code newly read that way belongs here too.
TEST(QuoteRecordParts, ReadsOfCodesKnownWhenCompiledAreTheTables) {
  ExpectKnownCodeReadsAgree<5>();
  ExpectKnownCodeReadsAgree<48>();
  ExpectKnownCodeReadsAgree<49>();
  ExpectKnownCodeReadsAgree<532>();
}

// The fraction is dropped toward zero, so 2147483647.9 still fits. The accepted range is
// symmetric: -2147483648 comes out as no value.
TEST(QuoteDoubleToInt, TruncatesAndRefusesWhatNoIntHolds) {
  struct Case {
    double f;
    int nWant;
  } const kCases[] = {
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, 2147483647},
      {2147483647.9, 2147483647},
      {-2147483647.0, -2147483647},
      {-2147483648.0, QUOTE_NO_VALUE},
      {2147483648.0, QUOTE_NO_VALUE},
      {-2147483649.0, QUOTE_NO_VALUE},
      {1e300, QUOTE_NO_VALUE},
      {-INFINITY, QUOTE_NO_VALUE},
      {NAN, QUOTE_NO_VALUE},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.nWant, QuoteDoubleToInt(c.f)) << c.f;
}

TEST(QuoteDoubleToInt, UnsignedAndDoubleFieldsConvert) {
  // A quote part with U32 and F64 fields: find one of each to show both conversions.
  const QuoteFieldRow* pU32 = nullptr;
  const QuoteFieldRow* pF64 = nullptr;
  for (const QuoteFieldRow& row : kQuoteLayout) {
    if (row.ePart != QuotePart::QUOTE) continue;
    // The first row of the kind is taken, so the test does not depend on a particular type or
    // code.
    if (row.eKind == QuoteFieldKind::U32 && !pU32) pU32 = &row;
    if (row.eKind == QuoteFieldKind::F64 && !pF64) pF64 = &row;
  }
  ASSERT_TRUE(pU32 && pF64);
  QuoteRecordBuilder builder(1, "A", pU32->nType, 0);
  // Lies between the signed and the unsigned 32-bit limits: the double read keeps it, the int
  // value refuses it, and a signed read would have given -294967296.
  builder.Quote(pU32->nCode, 4000000000.0);
  std::vector<BYTE> bytes = builder.Build();
  EXPECT_EQ(4000000000.0, ReadQuotePart(AsQuoteRecord(bytes), pU32->nCode));
  EXPECT_EQ(QUOTE_NO_VALUE, QuotePartValue(AsQuoteRecord(bytes), pU32->nCode));

  QuoteRecordBuilder doubles(1, "A", pF64->nType, 0);
  doubles.Quote(pF64->nCode, NAN);
  bytes = doubles.Build();
  // NaN is unequal even to itself, hence isnan. The double read hands it on, and only the
  // conversion to int makes it no value.
  EXPECT_TRUE(isnan(ReadQuotePart(AsQuoteRecord(bytes), pF64->nCode)));
  EXPECT_EQ(QUOTE_NO_VALUE, QuotePartValue(AsQuoteRecord(bytes), pF64->nCode));
}

}  // namespace
