// The quote records the kit builds: the header in the host's places, the code's length, the
// fields each type carries, their sizes and a patch of a built record.
#include "host/kit/quote_record_builder.h"

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

using hostkit::QuoteRecordBuilder;

template <typename T>
T At(const std::vector<BYTE>& bytes, size_t nOffset) {
  T value;
  memcpy(&value, bytes.data() + nOffset, sizeof(T));
  return value;
}

TEST(QuoteRecordBuilder, WritesTheHeaderInTheHostsPlaces) {
  QuoteRecordBuilder builder(-2, "2330", 1, 8);
  builder.SetFlags(0x1234).SetTime(93000).SetPrice(60500);
  const std::vector<BYTE> bytes = builder.Build();
  ASSERT_EQ(53u + QuotePartSize(QuotePart::QUOTE, 1) + QuotePartSize(QuotePart::TICK, 8),
            bytes.size());
  EXPECT_EQ(0x1234, At<uint16_t>(bytes, 0));
  EXPECT_EQ(-2, At<int16_t>(bytes, 2));
  EXPECT_EQ(0, memcmp(bytes.data() + 4, "2330\0", 5));
  EXPECT_EQ(1, At<int32_t>(bytes, 25));
  EXPECT_EQ(QuotePartSize(QuotePart::QUOTE, 1), At<int32_t>(bytes, 29));
  EXPECT_EQ(93000, At<int32_t>(bytes, 33));
  EXPECT_EQ(8, At<int32_t>(bytes, 37));
  EXPECT_EQ(QuotePartSize(QuotePart::TICK, 8), At<int32_t>(bytes, 41));
  EXPECT_EQ(60500, At<int32_t>(bytes, 49));
}

TEST(QuoteRecordBuilder, CodeKeepsAtMostTwentyOneBytes) {
  const std::vector<BYTE> bytes = QuoteRecordBuilder(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0).Build();
  EXPECT_EQ(0, memcmp(bytes.data() + 4, "ABCDEFGHIJKLMNOPQRSTU", 21));
  EXPECT_EQ(0, At<int32_t>(bytes, 25));  // the quote-part type is untouched
  EXPECT_EQ(53u, bytes.size());          // types outside the tables: no parts
}

TEST(QuoteRecordBuilder, WritesOnlyFieldsTheTypeCarries) {
  QuoteRecordBuilder builder(1, "A", 2, 1);
  EXPECT_TRUE(builder.Quote(4, -7));    // int16 at 9 of the type-1 layout
  EXPECT_FALSE(builder.Quote(48, 1));   // type 2 has no 48
  EXPECT_FALSE(builder.Quote(134, 1));  // a member: nothing to write
  EXPECT_FALSE(builder.Tick(534, 1));   // tick type 1 lacks 534
  EXPECT_FALSE(builder.Quote(3, NAN));  // no integer stands for it
  EXPECT_TRUE(builder.Tick(48, 60500));
  const std::vector<BYTE> bytes = builder.Build();
  EXPECT_EQ(-7, At<int16_t>(bytes, 53 + 9));
  EXPECT_EQ(60500, At<int32_t>(bytes, 53 + QuotePartSize(QuotePart::QUOTE, 2) + 4));
}

TEST(QuoteRecordBuilder, DeclaredSizesDecideTheBytes) {
  QuoteRecordBuilder builder(1, "A", 1, 1);
  builder.Quote(3, 0x01020304);
  builder.SetQuoteSize(2).SetTickSize(100);
  const std::vector<BYTE> bytes = builder.Build();
  ASSERT_EQ(53u + 2 + 100, bytes.size());
  EXPECT_EQ(0x04, bytes[53]);
  EXPECT_EQ(0x03, bytes[54]);
  EXPECT_EQ(0, bytes.back());  // zero past the tick layout
  builder.SetQuoteSize(-1).SetTickSize(0);
  EXPECT_EQ(53u, builder.Build().size());
}

}  // namespace

TEST(QuoteRecordBuilder, PatchesABuiltRecordAsARebuildWould) {
  QuoteRecordBuilder builder(1, "2330", 1, 1);
  builder.Quote(5, '1');
  builder.Tick(48, 100);
  std::vector<BYTE> patched = builder.Build();
  QuoteRecord* pRecord = hostkit::AsQuoteRecord(patched);
  EXPECT_TRUE(QuoteRecordBuilder::PatchQuote(pRecord, 5, '4'));
  EXPECT_TRUE(QuoteRecordBuilder::PatchTick(pRecord, 48, 60500));
  builder.Quote(5, '4');
  builder.Tick(48, 60500);
  EXPECT_EQ(builder.Build(), patched);

  // A code the type lacks, or a field past a declared size, is refused untouched.
  EXPECT_FALSE(QuoteRecordBuilder::PatchTick(pRecord, 9999, 1));
  builder.SetTickSize(FindQuoteField(QuotePart::TICK, 1, 48)->nOffset + 2);
  std::vector<BYTE> shortTick = builder.Build();
  const std::vector<BYTE> before = shortTick;
  EXPECT_FALSE(QuoteRecordBuilder::PatchTick(hostkit::AsQuoteRecord(shortTick), 48, 1));
  EXPECT_EQ(before, shortTick);
}

// The integer store a replay uses every tick writes what the general one writes, wrapped to
// each kind's width; a place that refuses stays refused.
TEST(QuoteRecordBuilder, IntegerStoreWritesAsTheGeneralOne) {
  const QuoteFieldKind kinds[] = {
      QuoteFieldKind::I32, QuoteFieldKind::SETTLED_I32,  QuoteFieldKind::U32, QuoteFieldKind::I16,
      QuoteFieldKind::I8,  QuoteFieldKind::CHAR_DEFAULT, QuoteFieldKind::F64};
  for (QuoteFieldKind eKind : kinds) {
    for (int32_t n : {0, 52, -1, 300, -70000, 0x7FFFFFFF}) {
      BYTE general[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
      BYTE integer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
      QuoteRecordBuilder::Store({general, eKind}, n);
      QuoteRecordBuilder::StoreInt({integer, eKind}, n);
      EXPECT_EQ(0, memcmp(general, integer, sizeof general)) << static_cast<int>(eKind) << " " << n;
    }
  }
  BYTE member[4] = {};
  QuoteRecordBuilder::StoreInt({member, QuoteFieldKind::MEMBER}, 7);
  QuoteRecordBuilder::StoreInt({}, 7);
  EXPECT_EQ(0, member[0]);
}
