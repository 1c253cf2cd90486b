// The real program's --state folder damaged record by record, at several moments of a split,
// confirmed order: each record cut at its boundaries and inside, a byte flipped in each of its
// fields, each file removed, emptied or taken from another run. Every resume either plays the
// task to its end with each order executed exactly once, as it was sent, or is refused with one
// message and the folder left as it was; never anything else. And one host per folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/execution_log.h"
#include "host/ocohost/state/record_file.h"
#include "host/ocohost/state/state_store.h"
#include "host/ocohost/testing/run_ocohost.h"

#ifndef OCO_SOURCE_DIR
#define OCO_SOURCE_DIR "."
#endif

namespace ocohost {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunWith;

const char* const kFiles[] = {"task", "journal", "market"};

std::string Session() {
  return std::string(OCO_SOURCE_DIR) + "/host/ocohost/testdata/split_confirmed.toml";
}

test_support::RunResult Play(const std::string& strState,
                             const std::string& strSession = Session()) {
  return RunWith({strSession, "--state", strState, "-q", "--no-progress", "--seed", "1"});
}

// Three conditions on one trigger, firing on one tick and sending in the same passes.
std::string ThreeTogether() {
  return std::string(OCO_SOURCE_DIR) + "/host/ocohost/testdata/three_together.toml";
}

void WriteBytes(const std::string& strPath, const std::string& strContent) {
  std::ofstream(strPath, std::ios::binary) << strContent;
}

// (condition, place) -> side, lots, price of every execution; false when one is doubled or
// comes before its send time.
using Orders = std::map<std::pair<size_t, std::string>, std::tuple<char, int, double>>;
bool Executed(const std::string& strState, Orders* pOrders, std::string* pWhy) {
  RecordFile file;
  std::string strError;
  if (!DecodeRecords(ReadFile(strState + "/market"), "market", true, &file, &strError)) {
    *pWhy = strError;
    return false;
  }
  pOrders->clear();
  for (size_t i = 1; i < file.records.size(); ++i) {
    Execution execution;
    if (!DecodeExecution(file.records[i], &execution)) {
      *pWhy = "an execution that does not parse";
      return false;
    }
    const JournalEntry& order = execution.order;
    const auto key = std::make_pair(order.nCondition, order.strID.substr(order.strID.rfind('#')));
    if (!pOrders->emplace(key, std::make_tuple(order.cSide, order.nLots, order.fPrice)).second) {
      *pWhy = order.strID + " executed twice";
      return false;
    }
    if (execution.tExecuted < order.tSend) {
      *pWhy = order.strID + " executed before its send time";
      return false;
    }
  }
  return true;
}

// The damages of one record spanning [nStart, nEnd) of a file: cut at its start, inside it and
// at its end; a byte flipped in its length, checksums, payload and end.
std::vector<std::pair<std::string, std::string>> Damages(const std::string& strContent,
                                                         size_t nStart, size_t nEnd) {
  std::vector<std::pair<std::string, std::string>> damages = {
      {"cut at its start", strContent.substr(0, nStart)},
      {"cut inside its header", strContent.substr(0, nStart + 13)},
      {"cut inside its payload", strContent.substr(0, (nStart + 27 + nEnd) / 2)},
      {"cut before its end", strContent.substr(0, nEnd - 1)}};
  const std::pair<const char*, size_t> fields[] = {{"length", nStart + 7},
                                                   {"checksum", nStart + 12},
                                                   {"header checksum", nStart + 21},
                                                   {"payload", (nStart + 27 + nEnd) / 2},
                                                   {"end", nEnd - 1}};
  for (const auto& field : fields) {
    std::string str = strContent;
    str[field.second] ^= 0x04;
    damages.emplace_back(std::string("a byte of its ") + field.first + " flipped", str);
  }
  return damages;
}

class StateDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strDir = ::testing::TempDir() + "/state_damage_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_strDir);
    fs::create_directories(m_strDir);
  }
  void TearDown() override {
    SetFaultPlan(FaultPlan());
    std::error_code error;
    fs::remove_all(m_strDir, error);
  }
  // A folder as a run left it when its nAt-th durable operation failed.
  void StopAt(const std::string& strState, long nAt) {
    fs::remove_all(strState);
    SetFaultPlan(FaultPlan{nAt, FaultKind::IO});
    const test_support::RunResult run = Play(strState);
    SetFaultPlan(FaultPlan());
    ASSERT_EQ(run.nCode, 3) << run.strErr;
  }
  std::string m_strDir;
};

TEST_F(StateDamageTest, EachRecordDamagedResumesCorrectlyOrIsRefused) {
  const auto tStart = std::chrono::steady_clock::now();
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference).nCode, 0);
  const long nOperations = DurableOperations();
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(strReference, &expected, &strWhy)) << strWhy;
  ASSERT_EQ(expected.size(), 3u);
  // Another run's folder, its files to be swapped in.
  const std::string strOther = m_strDir + "/other";
  StopAt(strOther, nOperations * 2 / 3);

  int nCases = 0, nResumed = 0, nRefused = 0, nViolations = 0;
  const std::string strState = m_strDir + "/state";
  for (long nAt : {nOperations / 3, nOperations * 2 / 3, nOperations}) {
    const std::string strMoment = m_strDir + "/moment";
    StopAt(strMoment, nAt);
    for (const char* pszFile : kFiles) {
      const std::string strContent = ReadFile(strMoment + "/" + pszFile);
      std::vector<std::pair<std::string, std::string>> damages = {
          {"emptied", ""}, {"from another run", ReadFile(strOther + "/" + pszFile)}};
      for (size_t nStart = 0; nStart < strContent.size();) {
        const size_t nEnd = nStart + 28 + std::stoul(strContent.substr(nStart, 8), nullptr, 16);
        for (auto& damage : Damages(strContent, nStart, nEnd)) {
          damage.first = "record at byte " + std::to_string(nStart) + " " + damage.first;
          damages.push_back(damage);
        }
        nStart = nEnd;
      }
      damages.push_back({"removed", std::string()});
      for (const auto& damage : damages) {
        SCOPED_TRACE(std::string(pszFile) + " at operation " + std::to_string(nAt) + ": " +
                     damage.first);
        fs::remove_all(strState);
        fs::copy(strMoment, strState);
        if (damage.first == "removed") {
          fs::remove(strState + "/" + pszFile);
        } else {
          WriteBytes(strState + "/" + pszFile, damage.second);
        }
        std::map<std::string, std::string> before;
        for (const char* pszName : kFiles) before[pszName] = ReadFile(strState + "/" + pszName);
        ++nCases;
        const test_support::RunResult run = Play(strState);
        Orders got;
        if (run.nCode == 2) {
          ++nRefused;
          bool bUntouched = run.strErr.rfind("ocohost: --state: ", 0) == 0;
          for (const char* pszName : kFiles) {
            bUntouched = bUntouched && ReadFile(strState + "/" + pszName) == before[pszName];
          }
          EXPECT_TRUE(bUntouched) << run.strErr;
          nViolations += bUntouched ? 0 : 1;
        } else if (run.nCode != 0 || !Executed(strState, &got, &strWhy) || got != expected) {
          ++nViolations;
          ADD_FAILURE() << "exit " << run.nCode << ": " << run.strErr << strWhy << ", "
                        << got.size() << " orders executed";
        } else {
          ++nResumed;
        }
      }
    }
  }
  const double fSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  printf(
      "damage test: %d damaged folders, %d resumed correctly, %d refused, violations: %d "
      "(%.1f s)\n",
      nCases, nResumed, nRefused, nViolations, fSeconds);
  EXPECT_EQ(nViolations, 0);
}

TEST_F(StateDamageTest, ASecondHostIsRefusedAtOnceAndAFreedFolderResumes) {
  const std::string strState = m_strDir + "/state";
  StopAt(strState, 30);
  FolderLock lock;
  std::string strError;
  ASSERT_TRUE(lock.Lock(strState, &strError)) << strError;
  const test_support::RunResult second = Play(strState);
  EXPECT_EQ(second.nCode, 2);
  EXPECT_EQ(second.strErr, "ocohost: --state: " + strState +
                               " is in use by another ocohost: one host per folder\n");
  lock.Unlock();
  EXPECT_EQ(Play(strState).nCode, 0);
}

// Whatever removes or replaces the lock file while a host runs, no second host gets in, and the
// first writes nothing more: it stops at its next write, exit 3, and the folder resumes with
// every order executed once.
TEST_F(StateDamageTest, ALockRemovedOrReplacedStopsTheHostAndLetsNoSecondIn) {
  const std::string strReference = m_strDir + "/reference";
  ASSERT_EQ(Play(strReference).nCode, 0);
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(strReference, &expected, &strWhy)) << strWhy;
  const std::string strState = m_strDir + "/state";
  for (const bool bReplace : {false, true}) {
    SCOPED_TRACE(bReplace ? "replaced" : "removed");
    fs::remove_all(strState);
    int nWrites = 0;
    std::string strSecond;
    bool bTaken = false;  // Windows does not delete a lock file that is held
    // Taken away halfway through the run, by someone who then tries to take the folder.
    GuardWrites(&nWrites, [&](std::string*) {
      if (++nWrites != 20) return true;
      std::error_code error;
      bTaken = fs::remove(strState + "/lock", error);
      if (bReplace && bTaken) WriteBytes(strState + "/lock", "");
      DurableState second;
      PlayedAgainst played;
      EXPECT_FALSE(second.Open(strState, played, &strSecond));
      return true;
    });
    const test_support::RunResult run = Play(strState);
    GuardWrites(&nWrites, nullptr);
    ASSERT_GE(nWrites, 20);
    EXPECT_EQ(strSecond, strState + " is in use by another ocohost: one host per folder");
    if (bTaken) {
      EXPECT_EQ(run.nCode, 3);
      EXPECT_EQ(run.strErr, "ocohost: --state: " + strState +
                                "/lock: removed or replaced while this host held the folder: the "
                                "run stops here\n");
    } else {
      EXPECT_EQ(run.nCode, 0) << run.strErr;
    }
    SetFaultPlan(FaultPlan());  // a new run: writing starts afresh
    ASSERT_EQ(Play(strState).nCode, 0);
    Orders got;
    ASSERT_TRUE(Executed(strState, &got, &strWhy)) << strWhy;
    EXPECT_EQ(got, expected);
  }
}

// A write cut short for one of several conditions leaves nothing appended after it by the
// others, so every such folder resumes and executes each order once.
TEST_F(StateDamageTest, AShortWriteAmongThreeConditionsLeavesAFolderThatResumes) {
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference, ThreeTogether()).nCode, 0);
  const long nOperations = DurableOperations();
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(strReference, &expected, &strWhy)) << strWhy;
  ASSERT_EQ(expected.size(), 8u);
  const std::string strState = m_strDir + "/state";
  for (long nAt = 1; nAt <= nOperations; ++nAt) {
    SCOPED_TRACE(nAt);
    fs::remove_all(strState);
    SetFaultPlan(FaultPlan{nAt, FaultKind::SHORT});
    ASSERT_EQ(Play(strState, ThreeTogether()).nCode, 3);
    SetFaultPlan(FaultPlan());
    const test_support::RunResult resumed = Play(strState, ThreeTogether());
    ASSERT_EQ(resumed.nCode, 0) << resumed.strErr;
    Orders got;
    ASSERT_TRUE(Executed(strState, &got, &strWhy)) << strWhy;
    // The price is the market's when the condition fired: one that fires only after the resume
    // chases a later one.
    for (auto& order : got) std::get<2>(order.second) = std::get<2>(expected[order.first]);
    EXPECT_EQ(got, expected);
  }
}

// A state write that fails midway stops the run with exit 3, and what it reports is what is
// known: an order is filled in the orders CSV only when the execution log has it.
TEST_F(StateDamageTest, AfterAFailedWriteOnlyWhatIsExecutedIsFilled) {
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference).nCode, 0);
  const long nOperations = DurableOperations();
  int nChecked = 0;
  for (long nAt = 1; nAt <= nOperations; nAt += 3) {
    SCOPED_TRACE(nAt);
    const std::string strState = m_strDir + "/state";
    const std::string strCsv = m_strDir + "/orders.csv";
    fs::remove_all(strState);
    fs::remove(strCsv);
    SetFaultPlan(FaultPlan{nAt, FaultKind::IO});
    const test_support::RunResult run =
        RunWith({Session(), "--state", strState, "-q", "--no-progress", "--seed", "1",
                 "--orders-csv", strCsv});
    SetFaultPlan(FaultPlan());
    if (run.nCode == 0) continue;  // the fault fell after the last write that matters
    ASSERT_EQ(run.nCode, 3) << run.strErr;
    if (!fs::exists(strCsv)) continue;  // the run stopped before its outputs
    Orders executed;
    std::string strWhy;
    if (fs::exists(strState + "/market")) {
      ASSERT_TRUE(Executed(strState, &executed, &strWhy)) << strWhy;
    }
    std::istringstream csv(ReadFile(strCsv));
    std::string strLine;
    std::getline(csv, strLine);  // the header
    size_t nFilled = 0;
    while (std::getline(csv, strLine)) {
      if (strLine.find(",filled,") != std::string::npos) ++nFilled;
    }
    EXPECT_LE(nFilled, executed.size()) << ReadFile(strCsv);
    ++nChecked;
  }
  EXPECT_GT(nChecked, 0);
}

#ifndef _WIN32
// The log is the one output written as it comes: a write that fails is a cut log, exit 3.
TEST_F(StateDamageTest, ALogThatCannotBeWrittenWholeFailsTheRun) {
  const test_support::RunResult run =
      RunWith({Session(), "-q", "--no-progress", "--seed", "1", "--log", "/dev/full"});
  EXPECT_EQ(run.nCode, 3);
  EXPECT_NE(run.strErr.find("cannot write /dev/full: the log is cut short"), std::string::npos)
      << run.strErr;
}
#endif

}  // namespace
}  // namespace ocohost
