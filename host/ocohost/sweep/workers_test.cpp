// Worker processes, run on a stand-in worker: arguments that reach it as they were given (on
// Windows through the command line's quoting), lines by worker, exit codes, and a worker that
// canRead refuses held back by its full pipe.
#include "host/ocohost/sweep/workers.h"

#include <gtest/gtest.h>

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
  std::vector<std::vector<std::string>> got(args.size());
  std::vector<int> codes;
  std::string strError;
  ASSERT_TRUE(RunWorkers(
      Probe(), args, [&](size_t i, const std::string& strLine) { got.at(i).push_back(strLine); },
      [](size_t) { return true; }, &codes, &strError))
      << strError;
  EXPECT_EQ(got, args);
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
}

TEST(WorkersTest, ExitCodesAndAWorkerRefusedWaitsOnItsFullPipe) {
  const long nLines = 5000;  // some 500 KB each: far more than a pipe and a chunk hold
  std::vector<std::vector<std::string>> args;
  for (const char* pszExit : {"0", "3", "0"}) {
    args.push_back({"--lines", std::to_string(nLines), "--exit", pszExit});
  }
  std::vector<long> received(args.size(), 0);
  std::vector<bool> ended(args.size(), false);
  long nFirstBeforeOthersEnded = 0;
  std::vector<int> codes;
  std::string strError;
  ASSERT_TRUE(RunWorkers(
      Probe(), args,
      [&](size_t i, const std::string& strLine) {
        const long nLine = received[i]++ - 4;  // after the four arguments
        if (nLine >= 0) {
          EXPECT_EQ(strLine, std::to_string(nLine) + " " + std::string(100, 'x'));
        }
        if (i == 0 && !(ended[1] && ended[2])) ++nFirstBeforeOthersEnded;
        if (nLine == nLines - 1) ended[i] = true;
      },
      // The first is refused: it is read only once it is the one left.
      [](size_t i) { return i != 0; }, &codes, &strError))
      << strError;
  EXPECT_EQ(received, std::vector<long>(args.size(), nLines + 4));
  EXPECT_EQ(codes, (std::vector<int>{0, 3, 0}));
  EXPECT_LT(nFirstBeforeOthersEnded, nLines / 2);
}

TEST(WorkersTest, AProgramThatCannotStartIsNamed) {
  std::vector<int> codes;
  std::string strError;
  const std::string strMissing = ExecutableDir() + "/no such worker";
  EXPECT_FALSE(RunWorkers(
      strMissing, {{"a"}, {"b"}}, [](size_t, const std::string&) {}, [](size_t) { return true; },
      &codes, &strError));
  EXPECT_NE(strError.find("cannot start " + strMissing), std::string::npos) << strError;
}

}  // namespace
}  // namespace ocohost
