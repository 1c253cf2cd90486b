// The clock override and local-time formatting at the tests' pinned zone (Taipei, UTC+8).
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/clock.h"

namespace {

std::string Format(__time64_t t, const char* fmt) {
  struct tm tm {};
  if (!AfxLocalTime64(t, &tm)) return "<no local time>";
  char buf[64];
  size_t n = AfxFormatTime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

TEST(Clock, OverrideWinsUntilCleared) {
  AfxSetClockOverride(1704159000);
  EXPECT_EQ(AfxGetCurrentTime64(), 1704159000);
  // Even a tiny value counts as an override, since only the smallest __time64_t stands for none.
  AfxSetClockOverride(5);
  EXPECT_EQ(AfxGetCurrentTime64(), 5);
  AfxClearClockOverride();
  const __time64_t now = AfxGetCurrentTime64();
  EXPECT_GT(now, 1704159000);
  // The system clock is read second, so the difference is normally zero or below; the two reads
  // need not fall in the same second.
  EXPECT_LE(now - AfxGetSystemTime64(), 1);
}

TEST(Clock, LocalTimeFormatsOfTheParameterString) {
  // 2024-01-02 01:30:00 UTC is 09:30 in Taipei.
  EXPECT_EQ(Format(1704159000, "%Y-%m-%d %H:%M:%S"), "2024-01-02 09:30:00");
  EXPECT_EQ(Format(1704159060, "%Y/%m/%d_%H:%M:%S"), "2024/01/02_09:31:00");
  EXPECT_EQ(Format(0, "%Y-%m-%d %H:%M:%S"), "1970-01-01 08:00:00");
}

TEST(Clock, MakeTimeIsTheInverseAndOutOfRangeFails) {
  struct tm tm {};
  // tm_year counts from 1900 and tm_mon from 0, so this is 2 January 2024.
  tm.tm_year = 124;
  tm.tm_mon = 0;
  tm.tm_mday = 2;
  tm.tm_hour = 9;
  tm.tm_min = 30;
  // -1 leaves it to mktime to decide on daylight saving.
  tm.tm_isdst = -1;
  EXPECT_EQ(AfxMakeTime64(&tm), 1704159000);
  struct tm out {};
  EXPECT_FALSE(AfxLocalTime64(-1, &out));
  EXPECT_FALSE(AfxLocalTime64(32535216000LL + 86400, &out));
  EXPECT_FALSE(AfxLocalTime64(0, nullptr));
  char small[4];
  EXPECT_TRUE(AfxLocalTime64(0, &out));
  // Ten characters and a terminator do not fit in four bytes.
  EXPECT_EQ(AfxFormatTime(small, sizeof small, "%Y-%m-%d", &out), 0u);
}

}  // namespace
