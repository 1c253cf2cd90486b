// Worker processes, run on a stand-in worker: arguments that reach it as they were given (on
// Windows through the command line's quoting), what each is fed coming back to it alone, exit
// codes, and a worker that stops reading doing the caller no harm.
#include "host/ocohost/sweep/workers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

std::string Probe() {
#ifdef _WIN32
  return ExecutableDir() + "\\ocohost_worker_probe.exe";
#else
  return ExecutableDir() + "/ocohost_worker_probe";
#endif
}

// Feeds each worker the lines that feed gives it (false: no more), and keeps what comes back.
struct Talk : WorkerTalk {
  explicit Talk(size_t nWorkers) : got(nWorkers), fed(nWorkers, 0), ended(nWorkers, 0) {}
  bool Feed(size_t i, std::string* pText) override {
    ++fed[i];
    return feed ? feed(i, pText) : false;
  }
  void Line(size_t i, const std::string& strLine) override { got.at(i).push_back(strLine); }
  void Ended(size_t i) override { ++ended.at(i); }

  std::function<bool(size_t, std::string*)> feed;
  std::vector<std::vector<std::string>> got;
  std::vector<int> fed, ended;
};

TEST(WorkersTest, ArgumentsArriveWholeAndLinesComeByWorker) {
  // The quoting's hard cases: blanks, quotes, backslashes before a quote and at the end, nothing.
  const std::vector<std::string> tricky = {"plain",
                                           "two words",
                                           "",
                                           "a\"b",
                                           "\"",
                                           "end\\",
                                           "end\\\\",
                                           "C:\\a b\\",
                                           "\\\\server\\x\\",
                                           "back\\\\\"quote\\\"",
                                           "tab\there",
                                           "--as-worker",
                                           "我的 資料 😀",
                                           "\\\"",
                                           "\"\"",
                                           "a\\\\b c"};
  std::vector<std::vector<std::string>> args = {
      tricky, std::vector<std::string>(tricky.rbegin(), tricky.rend())};
  Talk talk(args.size());
  std::vector<int> codes;
  std::string strError;
  ASSERT_TRUE(RunWorkers(Probe(), args, talk, &codes, &strError)) << strError;
  EXPECT_EQ(talk.got, args);
  EXPECT_EQ(talk.ended, (std::vector<int>{1, 1}));
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
}

// Each worker is given its next line only once it has written back the one before: the feed is
// asked again after every piece of output, and what one is fed reaches it alone.
TEST(WorkersTest, EachIsFedAgainAfterItsOutput) {
  const int nRounds = 200;
  const std::vector<std::vector<std::string>> args = {{"a"}, {"b"}, {"c"}};
  Talk talk(args.size());
  std::vector<int> sent(args.size(), 0);
  talk.feed = [&](size_t i, std::string* pText) {
    // Its argument comes back first, then each line sent.
    if (static_cast<int>(talk.got[i].size()) == sent[i] + 1 && sent[i] < nRounds) {
      *pText = args[i][0] + std::to_string(sent[i]++) + "\n";
    }
    return sent[i] < nRounds || static_cast<int>(talk.got[i].size()) < nRounds + 1;
  };
  std::vector<int> codes;
  std::string strError;
  ASSERT_TRUE(RunWorkers(Probe(), args, talk, &codes, &strError)) << strError;
  for (size_t i = 0; i < args.size(); ++i) {
    ASSERT_EQ(talk.got[i].size(), static_cast<size_t>(nRounds + 1));
    for (int k = 0; k < nRounds; ++k) EXPECT_EQ(talk.got[i][k + 1], args[i][0] + std::to_string(k));
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
}

// Workers that close their stdin at once and then write much more than a pipe holds: writing to
// them neither kills the caller nor goes on, and every line and exit code comes back.
TEST(WorkersTest, ExitCodesAndWorkersThatStopReading) {
  const long nLines = 5000;  // some 500 KB each
  std::vector<std::vector<std::string>> args;
  for (const char* pszExit : {"0", "3", "0"}) {
    args.push_back({"--lines", std::to_string(nLines), "--exit", pszExit});
  }
  Talk talk(args.size());
  talk.feed = [](size_t, std::string* pText) {
    *pText = std::string(1000, 'y') + "\n";
    return true;
  };
  std::vector<int> codes;
  std::string strError;
  ASSERT_TRUE(RunWorkers(Probe(), args, talk, &codes, &strError)) << strError;
  for (size_t i = 0; i < args.size(); ++i) {
    ASSERT_EQ(talk.got[i].size(), static_cast<size_t>(nLines + 4));
    for (long k = 0; k < nLines; ++k) {
      ASSERT_EQ(talk.got[i][k + 4], std::to_string(k) + " " + std::string(100, 'x'));
    }
    // Once a write has failed, no more.
    EXPECT_LT(talk.fed[i], 100);
  }
  EXPECT_EQ(talk.ended, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(codes, (std::vector<int>{0, 3, 0}));
}

TEST(WorkersTest, AProgramThatCannotStartIsNamed) {
  std::vector<int> codes;
  std::string strError;
  const std::string strMissing = ExecutableDir() + "/no such worker";
  Talk talk(2);
  EXPECT_FALSE(RunWorkers(strMissing, {{"a"}, {"b"}}, talk, &codes, &strError));
  EXPECT_NE(strError.find("cannot start " + strMissing), std::string::npos) << strError;
}

}  // namespace
}  // namespace ocohost
