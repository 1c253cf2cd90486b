// The environment every test relies on: local time is Taipei's and, on Windows, the ANSI code page
// is 950. A failure here means the tree's test settings are wrong, not the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::tm LocalTime(std::int64_t t) {
  std::tm tm{};
#ifdef _WIN32
  __time64_t t64 = t;
  EXPECT_EQ(_localtime64_s(&tm, &t64), 0);
#else
  std::time_t tt = static_cast<std::time_t>(t);
  EXPECT_NE(localtime_r(&tt, &tm), nullptr);
#endif
  return tm;
}

TEST(TestEnvironment, LocalTimeIsUtcPlusEightWithoutDst) {
  // 2024-01-01 00:00 and 2024-07-01 00:00 UTC: winter and summer both at +8.
  for (std::int64_t t : {INT64_C(1704067200), INT64_C(1719792000)}) {
    std::tm tm = LocalTime(t);
    EXPECT_EQ(tm.tm_hour, 8) << t;
    EXPECT_EQ(tm.tm_min, 0) << t;
    EXPECT_EQ(tm.tm_isdst, 0) << t;
  }
}

#ifdef _WIN32
TEST(TestEnvironment, AnsiCodePageIs950) { EXPECT_EQ(GetACP(), 950u); }
#endif

}  // namespace
