// The clock guard of a play, and a play that never starts: the framework's clock must be the
// system's again after either, or every later "now" of the process would be a session's moment.
#include "host/ocohost/play/play_condition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ocohost {
namespace {

const __time64_t kMoment = 1704157200;  // 2024-01-02 01:00 UTC, far from the test's own day

bool ClockPinned() { return AfxGetCurrentTime64() == kMoment; }

TEST(ScopedClockTest, PinsTheClockWhileItLivesAndClearsItOnAnException) {
  try {
    ScopedClock clock(kMoment);
    EXPECT_TRUE(ClockPinned());
    throw std::runtime_error("the play gave up");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(ClockPinned());
  EXPECT_NEAR(static_cast<double>(AfxGetCurrentTime64()), static_cast<double>(AfxGetSystemTime64()),
              5.0);
}

TEST(PlayConditionTest, AModuleThatCannotBeLoadedIsNoPlayAndLeavesTheClockFree) {
  InputError error;
  Session session;
  std::vector<Tick> ticks;
  ASSERT_TRUE(ParseSession(R"(ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "s"
type = 2
decimals = 2
[order]
symbol = "8888.TW"
side = "B"
volume = 1
[panel]
price1 = "110"
price2 = "90"
)",
                           "s.toml", &session, &error))
      << error.Text();
  ASSERT_TRUE(ParseTicks(session, "2024-01-02,09:00:00,8888.TW,100\n", "t.csv", &ticks, &error))
      << error.Text();
  hostkit::KitRuleHost host;
  Timeline timeline(session);
  PlayRequest request;
  request.strModulePath = "/nonexistent/no_such_module.so";
  const PlayResult played = PlayCondition(session, ticks, request, host, timeline);
  EXPECT_FALSE(played.bStarted);
  EXPECT_NE(played.strError.find("no_such_module"), std::string::npos) << played.strError;
  EXPECT_FALSE(AfxGetCurrentTime64() == ticks.front().t);
}

}  // namespace
}  // namespace ocohost
