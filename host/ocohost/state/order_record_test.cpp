// The order and execution records: the bytes folders hold, those of the older layout read, every
// value back as it was written, and a record that is anything else refused.
#include "host/ocohost/state/order_record.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <string>

namespace ocohost {
namespace {

JournalEntry Fixed() {
  JournalEntry entry;
  entry.nCondition = 2;
  entry.strID = "9cebe8a6-d050-4a4f-9d8e-2f1b6c1d0e77#3";
  entry.tSend = 1735262405;
  entry.cSide = 'S';
  entry.nLots = 12;
  entry.fPrice = 17531.5;
  entry.tAt = 1735262406;
  entry.strSymbol = "TXFA5";
  entry.nPriceType = 1;
  entry.nTimeInForce = 'F';
  entry.strBatch = "b7";
  return entry;
}

const char kOldOrder[] =
    "2\t9cebe8a6-d050-4a4f-9d8e-2f1b6c1d0e77#3\t1735262405\tS\t12\t17531.5000\t1735262406";

TEST(OrderRecordTest, TheBytesOfTheLayoutStayTheSameAndTheOlderOnesAreRead) {
  const std::string strOrder = std::string(kOldOrder) + "\tTXFA5\t1\t70\tb7";
  EXPECT_EQ(EncodeOrder(Fixed()), strOrder);
  EXPECT_EQ(EncodeExecution(Execution{Fixed(), 1735262407}), strOrder + "\t1735262407");
  // Layout 3: the order without what rebuilds it.
  JournalEntry entry = Fixed();
  ASSERT_TRUE(DecodeOrder(kOldOrder, &entry));
  EXPECT_TRUE(entry.SameOrder(Fixed()));
  EXPECT_EQ(entry.strSymbol, "");
  EXPECT_EQ(entry.strBatch, "");
  EXPECT_EQ(entry.nTimeInForce, 0);
  Execution execution{Fixed(), 0};
  ASSERT_TRUE(DecodeExecution(std::string(kOldOrder) + "\t1735262407", &execution));
  EXPECT_EQ(execution.tExecuted, 1735262407);
  EXPECT_EQ(execution.order.strSymbol, "");
  // An order of either layout is the same order as the other, unless both say what differs.
  JournalEntry other = Fixed();
  other.strSymbol = "MXFA5";
  EXPECT_TRUE(entry.SameOrder(other));
  EXPECT_FALSE(Fixed().SameOrder(other));
}

TEST(OrderRecordTest, AwkwardValuesComeBackAsWritten) {
  struct Case {
    const char* pszName;
    JournalEntry entry;
  };
  auto with = [](auto change) {
    JournalEntry entry = Fixed();
    change(entry);
    return entry;
  };
  const Case cases[] = {
      {"an identity of spaces, #, a newline and CP950 bytes",
       with([](JournalEntry& e) { e.strID = "g u#i\xA4\x40\n d#1"; })},
      {"the largest volume", with([](JournalEntry& e) { e.nLots = INT_MAX; })},
      {"a negative volume", with([](JournalEntry& e) { e.nLots = INT_MIN; })},
      {"a negative price", with([](JournalEntry& e) { e.fPrice = -12.3456; })},
      {"a price of zero", with([](JournalEntry& e) { e.fPrice = 0; })},
      {"a big price", with([](JournalEntry& e) { e.fPrice = 1e15 + 0.25; })},
      {"a price far past any bound", with([](JournalEntry& e) { e.fPrice = -1e300; })},
      {"moments before the epoch and far after",
       with([](JournalEntry& e) { e.tSend = -86400, e.tAt = 32535215999LL; })},
      {"the last condition", with([](JournalEntry& e) { e.nCondition = SIZE_MAX; })},
      {"a side of a space", with([](JournalEntry& e) { e.cSide = ' '; })},
      {"a symbol and a batch of tabs and backslashes",
       with([](JournalEntry& e) { e.strSymbol = "\\t\t\\", e.strBatch = "\t\\\\b\t"; })},
      {"no batch", with([](JournalEntry& e) { e.strBatch.clear(); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    JournalEntry back;
    ASSERT_TRUE(DecodeOrder(EncodeOrder(c.entry), &back)) << EncodeOrder(c.entry);
    EXPECT_TRUE(back.SameOrder(c.entry));
    EXPECT_EQ(back.tAt, c.entry.tAt);
    EXPECT_EQ(back.strSymbol, c.entry.strSymbol);
    EXPECT_EQ(back.strBatch, c.entry.strBatch);
    EXPECT_EQ(back.nPriceType, c.entry.nPriceType);
    EXPECT_EQ(back.nTimeInForce, c.entry.nTimeInForce);
    Execution execution;
    ASSERT_TRUE(DecodeExecution(EncodeExecution(Execution{c.entry, -5}), &execution));
    EXPECT_TRUE(execution.order.SameOrder(c.entry));
    EXPECT_EQ(execution.order.strBatch, c.entry.strBatch);
    EXPECT_EQ(execution.order.tAt, c.entry.tAt);
    EXPECT_EQ(execution.tExecuted, -5);
  }
}

TEST(OrderRecordTest, WhatIsNoRecordIsRefused) {
  const std::string strGood = EncodeOrder(Fixed());
  const char* const bad[] = {
      "",
      "2\tg#3\t1\tS\t12\t1.0000",                   // a field short
      "2\tg#3\t1\tS\t12\t1.0000\t1\t",              // an empty field more
      "2\tg#3\t1\tS\t12\t1.0000\t1\t9",             // an execution's
      "2\t\t1\tS\t12\t1.0000\t1",                   // no identity
      "-2\tg#3\t1\tS\t12\t1.0000\t1",               // a condition below 0
      " 2\tg#3\t1\tS\t12\t1.0000\t1",               // a space before a number
      "2\tg#3\t1\tSS\t12\t1.0000\t1",               // a side of two bytes
      "2\tg#3\t1\tS\t2147483648\t1.0000\t1",        // more lots than an int holds
      "2\tg#3\t1\tS\t12\t1.0000x\t1",               // a price with more after it
      "2\tg#3\t1\tS\t12\t\t1",                      // no price
      "2\tg#3\t99999999999999999999\tS\t12\t1\t1",  // a moment past 64 bits
      "0\tg#3\tnot an order",
      "2\tg#3\t1\tS\t12\t1.0000\t1\tTX\t0\t0",        // the batch missing
      "2\tg#3\t1\tS\t12\t1.0000\t1\tTX\\n\t0\t0\tb",  // a backslash escaping nothing
      "2\tg#3\t1\tS\t12\t1.0000\t1\tTX\t0\t0\tb\\",   // a backslash at the end
  };
  for (const char* psz : bad) {
    SCOPED_TRACE(psz);
    JournalEntry entry;
    EXPECT_FALSE(DecodeOrder(psz, &entry));
  }
  Execution execution;
  EXPECT_FALSE(DecodeExecution(strGood, &execution));  // the moment of execution missing
  EXPECT_FALSE(DecodeExecution(strGood + "\t", &execution));
  EXPECT_FALSE(DecodeExecution(kOldOrder, &execution));
}

}  // namespace
}  // namespace ocohost
