// The order and execution records: the bytes today's folders hold, every value back as it was
// written, and a record that is anything else refused.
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
  return entry;
}

TEST(OrderRecordTest, TheBytesOfAFolderWrittenBeforeStayTheSame) {
  EXPECT_EQ(EncodeOrder(Fixed()),
            "2\t9cebe8a6-d050-4a4f-9d8e-2f1b6c1d0e77#3\t1735262405\tS\t12\t17531.5000\t1735262406");
  EXPECT_EQ(EncodeExecution(Execution{Fixed(), 1735262407}),
            "2\t9cebe8a6-d050-4a4f-9d8e-2f1b6c1d0e77#3\t1735262405\tS\t12\t17531.5000\t1735262406"
            "\t1735262407");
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    JournalEntry back;
    ASSERT_TRUE(DecodeOrder(EncodeOrder(c.entry), &back)) << EncodeOrder(c.entry);
    EXPECT_TRUE(back.SameOrder(c.entry));
    EXPECT_EQ(back.tAt, c.entry.tAt);
    Execution execution;
    ASSERT_TRUE(DecodeExecution(EncodeExecution(Execution{c.entry, -5}), &execution));
    EXPECT_TRUE(execution.order.SameOrder(c.entry));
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
  };
  for (const char* psz : bad) {
    SCOPED_TRACE(psz);
    JournalEntry entry;
    EXPECT_FALSE(DecodeOrder(psz, &entry));
  }
  Execution execution;
  EXPECT_FALSE(DecodeExecution(strGood, &execution));  // the moment of execution missing
  EXPECT_FALSE(DecodeExecution(strGood + "\t", &execution));
}

}  // namespace
}  // namespace ocohost
