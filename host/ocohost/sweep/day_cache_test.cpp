// The days a sweep's player keeps: read once while they fit, the least recently played given up
// for the next, the day being played always kept.
#include "host/ocohost/sweep/day_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/two_symbols_test_session.h"
#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;

class DayCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    m_dir =
        fs::temp_directory_path() /
        ("ocohost_day_cache_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    // Three days of ten ticks, the second in a file of its own.
    std::ofstream(m_dir / "a.csv") << Day("2024-01-02");
    std::ofstream(m_dir / "b.csv") << Day("2024-01-03");
    std::ofstream(m_dir / "c.csv") << Day("2024-01-04");
    InputError error;
    ASSERT_TRUE(FindDays(m_session, {m_dir.string()}, TickOptions(), &m_spans, &error))
        << error.Text();
    ASSERT_EQ(m_spans.size(), 3u);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(m_dir, error);
  }
  static std::string Day(const std::string& strDate) {
    std::string str;
    for (int i = 0; i < 10; ++i) str += strDate + ",09:00:0" + std::to_string(i) + ",8888.TW,1\n";
    return str;
  }
  // The days played in turn, the date of each checked.
  void Play(DayCache& cache, const std::vector<size_t>& order) {
    for (size_t nDay : order) {
      InputError error;
      const std::vector<Tick>* pTicks = cache.Day(nDay, &error);
      ASSERT_NE(pTicks, nullptr) << error.Text();
      ASSERT_EQ(pTicks->size(), 10u);
      EXPECT_EQ(pTicks->front().nDate, m_spans[nDay].nDate);
    }
  }

  Session m_session = TwoSymbols();
  fs::path m_dir;
  std::vector<DaySpan> m_spans;
};

TEST_F(DayCacheTest, KeepsTheDaysThatFitAndGivesUpTheLeastRecentlyPlayed) {
  const size_t nDay = 10 * sizeof(Tick);
  struct Case {
    size_t nBytes;
    long long nReads;  // of the days 0 1 2 0 1 0 2 played in turn
  } cases[] = {{3 * nDay, 3}, {2 * nDay, 6}, {0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nBytes);
    DayCache cache(m_session, {m_dir.string()}, TickOptions(), m_spans, c.nBytes);
    Play(cache, {0, 1, 2, 0, 1, 0, 2});
    EXPECT_EQ(cache.Reads(), c.nReads);
  }
}

TEST_F(DayCacheTest, ADayThatCannotBeReadIsTold) {
  DayCache cache(m_session, {m_dir.string()}, TickOptions(), m_spans, 0);
  fs::remove(m_dir / "b.csv");
  InputError error;
  EXPECT_EQ(cache.Day(1, &error), nullptr);
  EXPECT_FALSE(error.Text().empty());
}

}  // namespace
}  // namespace ocohost
