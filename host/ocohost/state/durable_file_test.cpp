// The power cut as the fault layer plays it, which the fault walk relies on: what was synced
// survives; what was not is lost (stop) or kept, lost or cut at a byte (cut); a rename or a folder
// made whose folder was not synced since may be undone. And one failed write ends all writing.
#include "host/ocohost/state/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/ocohost/testing/run_ocohost.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;

class DurableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strDir = ::testing::TempDir() + "/durable_file_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_strDir);
    fs::create_directories(m_strDir);
    SetFaultPlan(FaultPlan());
    std::string strError;
    ASSERT_TRUE(ReplaceWholeFile(Path("f"), "old", &strError)) << strError;
    ASSERT_TRUE(ReplaceWholeFile(Path("a"), "abc", &strError)) << strError;
  }
  void TearDown() override {
    SetFaultPlan(FaultPlan());
    std::error_code error;
    fs::remove_all(m_strDir, error);
  }
  std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }
  std::string m_strDir;
};

#ifndef _WIN32
TEST_F(DurableFileTest, AStopLeavesOnlyWhatWasSynced) {
  std::string strError;
  // ReplaceWholeFile: 1 write, 2 sync, 3 rename, 4 sync of the folder; each cut leaves the old.
  for (long nAt = 1; nAt <= 4; ++nAt) {
    SCOPED_TRACE(nAt);
    EXPECT_EXIT(
        {
          SetFaultPlan(FaultPlan{nAt, FaultKind::STOP});
          ReplaceWholeFile(Path("f"), "new", &strError);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadFile(Path("f")), "old");
  }
  EXPECT_EXIT(
      {
        SetFaultPlan(FaultPlan{2, FaultKind::STOP});  // the append's sync
        AppendSynced(Path("a"), "defg", &strError);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(ReadFile(Path("a")), "abc");
  // The second folder's sync in its parent (operation 2) never came: it is lost, the first not.
  EXPECT_EXIT(
      {
        SetFaultPlan(FaultPlan{2, FaultKind::STOP});
        MakeFolders(Path("x/y"), &strError);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_TRUE(fs::is_directory(Path("x")));
  EXPECT_FALSE(fs::exists(Path("x/y")));
}

TEST_F(DurableFileTest, ACutKeepsTheSyncedBytesAndAnyPartOfTheRest) {
  std::set<std::string> seen;
  std::set<std::string> renamed;
  for (int nSeed = 1; nSeed <= 12; ++nSeed) {
    std::string strError;
    EXPECT_EXIT(
        {
          SetFaultPlan(FaultPlan{2, FaultKind::CUT, static_cast<unsigned long>(nSeed)});
          AppendSynced(Path("a"), "defghijk", &strError);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const std::string strAppended = ReadFile(Path("a"));
    EXPECT_EQ(std::string("abcdefghijk").substr(0, strAppended.size()), strAppended);
    EXPECT_GE(strAppended.size(), 3u);
    seen.insert(strAppended);
    ASSERT_TRUE(ReplaceWholeFile(Path("a"), "abc", &strError)) << strError;
    EXPECT_EXIT(
        {
          SetFaultPlan(
              FaultPlan{4, FaultKind::CUT,
                        static_cast<unsigned long>(nSeed)});  // the folder's sync after the rename
          ReplaceWholeFile(Path("f"), "new", &strError);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    renamed.insert(ReadFile(Path("f")));
    ASSERT_TRUE(ReplaceWholeFile(Path("f"), "old", &strError)) << strError;
  }
  EXPECT_GT(seen.size(), 2u);
  EXPECT_EQ(renamed, (std::set<std::string>{"old", "new"}));
}
#endif

TEST_F(DurableFileTest, AfterOneFailedWriteNothingIsWritten) {
  std::string strError;
  SetFaultPlan(FaultPlan{1, FaultKind::SHORT});
  EXPECT_FALSE(AppendSynced(Path("a"), "defg", &strError));
  const std::string strFirst = strError;
  EXPECT_TRUE(WritesStopped());
  const std::string strTorn = ReadFile(Path("a"));
  EXPECT_EQ(strTorn, "abcde");
  EXPECT_FALSE(AppendSynced(Path("a"), "hij", &strError));
  EXPECT_FALSE(ReplaceWholeFile(Path("f"), "new", &strError));
  EXPECT_FALSE(TruncateSynced(Path("a"), 3, &strError));
  EXPECT_EQ(strError, strFirst);
  EXPECT_EQ(ReadFile(Path("a")), strTorn);
  EXPECT_EQ(ReadFile(Path("f")), "old");
  EXPECT_FALSE(fs::exists(Path("f.tmp")));
}

}  // namespace
}  // namespace ocohost
