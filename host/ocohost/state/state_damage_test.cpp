// The real program's --state folder damaged record by record, at several moments of a split,
// confirmed order: each record cut at its boundaries and inside, a byte flipped in each of its
// fields, each file (and the folder's part of the market's ledger) removed, emptied or taken from
// another run. Every resume either plays the
// task to its end with each order executed exactly once, as it was sent, or is refused with one
// message and the folder left as it was; never anything else. And one host per folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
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

const char* const kFiles[] = {"task", "journal"};
const char kPart[] = "the ledger's part";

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

// The folder's part of the market's ledger strLedger.
std::string PartOf(const std::string& strState, const std::string& strLedger) {
  const std::string strTask = ReadFile(strState + "/task");
  const std::string strHeader = strTask.substr(0, strTask.find('\n'));
  return strLedger + "/" + strHeader.substr(strHeader.rfind(' ') + 1) + "/market";
}

// (condition, place) -> side, lots, price of every execution the ledger's part strPart holds;
// false when one is doubled or comes before its send time.
using Orders = std::map<std::pair<size_t, std::string>, std::tuple<char, int, double>>;
bool Executed(const std::string& strPart, Orders* pOrders, std::string* pWhy) {
  RecordFile file;
  std::string strError;
  if (!DecodeRecords(ReadFile(strPart), "market", true, &file, &strError)) {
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

// The same orders, each of the same side and size. A tail cut off takes the run back to an
// earlier moment whose ticks play again, so a firing or an answer that never reached the market
// may come a second later, at another price; which orders executed, and once, may not change.
bool SameOrders(const Orders& got, const Orders& expected) {
  if (got.size() != expected.size()) return false;
  for (const auto& [key, order] : expected) {
    const auto found = got.find(key);
    if (found == got.end() || std::get<0>(found->second) != std::get<0>(order) ||
        std::get<1>(found->second) != std::get<1>(order)) {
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
    // A folder of this process's own: other checkouts run this suite at the same time.
    m_strDir = ::testing::TempDir() + "/state_damage_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(test_support::TestProcessId());
    fs::remove_all(m_strDir);
    fs::create_directories(m_strDir);
    UseLedger(m_strDir + "/ledger");
  }
  void TearDown() override {
    SetFaultPlan(FaultPlan());
    test_support::SetEnvironment("OCOHOST_LEDGER", "");
    std::error_code error;
    fs::remove_all(m_strDir, error);
  }
  void UseLedger(const std::string& strLedger) {
    m_strLedger = strLedger;
    test_support::SetEnvironment("OCOHOST_LEDGER", strLedger);
  }
  // A folder as a run left it when its nAt-th durable operation failed, with a ledger of its own.
  void StopAt(const std::string& strState, long nAt) {
    fs::remove_all(strState);
    UseLedger(strState + "_ledger");
    fs::remove_all(m_strLedger);
    SetFaultPlan(FaultPlan{nAt, FaultKind::IO});
    const test_support::RunResult run = Play(strState);
    SetFaultPlan(FaultPlan());
    ASSERT_EQ(run.nCode, 3) << run.strErr;
  }
  std::string m_strDir;
  std::string m_strLedger;
};

TEST_F(StateDamageTest, EachRecordDamagedResumesCorrectlyOrIsRefused) {
  const auto tStart = std::chrono::steady_clock::now();
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference).nCode, 0);
  const long nOperations = DurableOperations();
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(PartOf(strReference, m_strLedger), &expected, &strWhy)) << strWhy;
  ASSERT_EQ(expected.size(), 3u);
  // Another run's folder, its files to be swapped in.
  const std::string strOther = m_strDir + "/other";
  StopAt(strOther, nOperations * 2 / 3);

  int nCases = 0, nResumed = 0, nRefused = 0, nViolations = 0;
  const std::string strState = m_strDir + "/state";
  for (long nAt : {nOperations / 3, nOperations * 2 / 3, nOperations}) {
    const std::string strMoment = m_strDir + "/moment";
    StopAt(strMoment, nAt);
    const std::string strMomentLedger = m_strLedger;
    const std::string strMomentPart = PartOf(strMoment, strMomentLedger);
    const std::string strCaseLedger = m_strDir + "/case_ledger";
    const std::string strCasePart = strCaseLedger + strMomentPart.substr(strMomentLedger.size());
    auto pathOf = [&](const std::string& strFile) {
      return strFile == kPart ? strCasePart : strState + "/" + strFile;
    };
    std::vector<std::string> files(std::begin(kFiles), std::end(kFiles));
    files.push_back(kPart);
    for (const std::string& strFile : files) {
      const std::string strContent =
          ReadFile(strFile == kPart ? strMomentPart : strMoment + "/" + strFile);
      std::vector<std::pair<std::string, std::string>> damages = {
          {"emptied", ""},
          {"from another run", ReadFile(strFile == kPart ? PartOf(strOther, strOther + "_ledger")
                                                         : strOther + "/" + strFile)}};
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
        SCOPED_TRACE(strFile + " at operation " + std::to_string(nAt) + ": " + damage.first);
        fs::remove_all(strState);
        fs::copy(strMoment, strState);
        fs::remove_all(strCaseLedger);
        fs::copy(strMomentLedger, strCaseLedger, fs::copy_options::recursive);
        UseLedger(strCaseLedger);
        if (damage.first == "removed") {
          fs::remove(pathOf(strFile));
        } else {
          WriteBytes(pathOf(strFile), damage.second);
        }
        std::map<std::string, std::string> before;
        for (const std::string& strName : files) before[strName] = ReadFile(pathOf(strName));
        ++nCases;
        const test_support::RunResult run = Play(strState);
        Orders got;
        if (run.nCode == 2) {
          ++nRefused;
          bool bUntouched = run.strErr.rfind("ocohost: --state: ", 0) == 0;
          for (const std::string& strName : files) {
            bUntouched = bUntouched && ReadFile(pathOf(strName)) == before[strName];
          }
          EXPECT_TRUE(bUntouched) << run.strErr;
          nViolations += bUntouched ? 0 : 1;
        } else if (run.nCode != 0 || !Executed(PartOf(strState, strCaseLedger), &got, &strWhy) ||
                   !SameOrders(got, expected)) {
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

// strState rewritten as the layout before would have left it at the same moment: every task in
// the task file, only orders in the journal, the executions of its ledger's part strPart in
// DIR/market (the part removed), each header of layout 3.
void ToLayoutBefore(const std::string& strState, const std::string& strPart) {
  RecordFile task;
  std::string strError;
  ASSERT_TRUE(DecodeRecords(ReadFile(strState + "/task"), "task", false, &task, &strError));
  PlayedAgainst played;
  ASSERT_TRUE(task.records.size() > 1 && ParsePlayed(task.records[1], &played));
  std::string strTasks, strOrders;
  {
    DurableState state;
    ASSERT_TRUE(state.Open(strState, played, &strError)) << strError;
    for (size_t c = 0; c < played.nConditions; ++c) {
      if (state.Stored(c)) strTasks += EncodeRecord(FormatTask(c, *state.Stored(c)));
    }
    for (const JournalEntry& entry : state.Journal().Entries()) {
      strOrders += EncodeRecord(EncodeOrder(entry));
    }
  }
  auto header = [&](const std::string& strPath) {
    RecordFile file;
    EXPECT_TRUE(DecodeRecords(ReadFile(strPath), strPath, true, &file, &strError));
    std::string str = file.records.front();
    str.replace(str.find(" 4 "), 3, " 3 ");
    std::string strRest;
    for (size_t i = 1; i < file.records.size(); ++i) strRest += EncodeRecord(file.records[i]);
    return std::make_pair(EncodeRecord(str), strRest);
  };
  const auto market = header(strPart);
  WriteBytes(strState + "/task",
             header(strState + "/task").first + EncodeRecord(FormatPlayed(played)) + strTasks);
  WriteBytes(strState + "/journal", header(strState + "/journal").first + strOrders);
  WriteBytes(strState + "/market", market.first + market.second);
  fs::remove_all(fs::path(strPart).parent_path());
}

// A folder the layout before left midway is resumed by this one: played to its end, nothing it
// executed executed again, and carried on in this layout.
TEST_F(StateDamageTest, AFolderOfTheLayoutBeforeResumesToItsEnd) {
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference).nCode, 0);
  const long nOperations = DurableOperations();
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(PartOf(strReference, m_strLedger), &expected, &strWhy)) << strWhy;
  const std::string strState = m_strDir + "/state";
  // From the first write after the folder is made.
  for (long nAt = 1; nAt < nOperations; ++nAt) {
    SCOPED_TRACE(nAt);
    StopAt(strState, nAt);
    RecordFile task;
    std::string strError;
    if (!DecodeRecords(ReadFile(strState + "/task"), "task", false, &task, &strError) ||
        task.records.size() < 2) {
      continue;
    }
    ToLayoutBefore(strState, PartOf(strState, m_strLedger));
    const test_support::RunResult run = Play(strState);
    ASSERT_EQ(run.nCode, 0) << run.strErr;
    Orders got;
    ASSERT_TRUE(Executed(PartOf(strState, m_strLedger), &got, &strWhy)) << strWhy;  // none twice
    // The price aside: a task rebuilt after its firing was stored sends at the market then.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& order : expected) {
      ASSERT_EQ(got.count(order.first), 1u);
      EXPECT_EQ(std::get<0>(got[order.first]), std::get<0>(order.second));
      EXPECT_EQ(std::get<1>(got[order.first]), std::get<1>(order.second));
    }
    EXPECT_EQ(ReadFile(strState + "/journal").find("ocohost state 4 journal"), 27u);
    EXPECT_EQ(Play(strState).nCode, 0);
  }
}

TEST_F(StateDamageTest, ASecondHostIsRefusedAtOnceAndAFreedFolderResumes) {
  const std::string strState = m_strDir + "/state";
  StopAt(strState, 14);  // a write after the folder is made, on either system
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
  ASSERT_TRUE(Executed(PartOf(strReference, m_strLedger), &expected, &strWhy)) << strWhy;
  const std::string strState = m_strDir + "/state";
  for (const bool bReplace : {false, true}) {
    SCOPED_TRACE(bReplace ? "replaced" : "removed");
    fs::remove_all(strState);
    int nWrites = 0;
    std::string strSecond;
    bool bTaken = false;  // Windows does not delete a lock file that is held
    // Taken away halfway through the run, by someone who then tries to take the folder.
    GuardWrites(&nWrites, [&](std::string*) {
      if (++nWrites != 10) return true;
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
    ASSERT_GE(nWrites, 10);
    EXPECT_EQ(strSecond, strState + " is in use by another ocohost: one host per folder");
    if (bTaken) {
      EXPECT_EQ(run.nCode, 3);
      EXPECT_NE(run.strErr.find("ocohost: --state: " + strState +
                                "/lock: removed or replaced while this host held the folder: the "
                                "run stops here\n"),
                std::string::npos)
          << run.strErr;
    } else {
      EXPECT_EQ(run.nCode, 0) << run.strErr;
    }
    SetFaultPlan(FaultPlan());  // a new run: writing starts afresh
    ASSERT_EQ(Play(strState).nCode, 0);
    Orders got;
    ASSERT_TRUE(Executed(PartOf(strState, m_strLedger), &got, &strWhy)) << strWhy;
    EXPECT_EQ(got, expected);
  }
}

// A write cut short for one of several conditions leaves nothing appended after it by the
// others, so every such folder resumes and executes each order once.
TEST_F(StateDamageTest, AShortWriteAmongThreeConditionsLeavesAFolderThatResumes) {
  const std::string strReference = m_strDir + "/reference";
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(strReference, ThreeTogether()).nCode, 0);
  // Counted on a folder beside it: the first run also made the ledger's own folders.
  SetFaultPlan(FaultPlan());
  ASSERT_EQ(Play(m_strDir + "/counted", ThreeTogether()).nCode, 0);
  const long nOperations = DurableOperations();
  Orders expected;
  std::string strWhy;
  ASSERT_TRUE(Executed(PartOf(strReference, m_strLedger), &expected, &strWhy)) << strWhy;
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
    ASSERT_TRUE(Executed(PartOf(strState, m_strLedger), &got, &strWhy)) << strWhy;
    // The price is the market's when the condition fired: one that fires only after the resume
    // chases a later one.
    for (auto& order : got) std::get<2>(order.second) = std::get<2>(expected[order.first]);
    EXPECT_EQ(got, expected);
  }
}

// A state write that fails midway stops the run with exit 3, and what it reports is what is
// known: an order is filled in the orders CSV only when the market's ledger has it.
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
    UseLedger(m_strDir + "/ledger_" + std::to_string(nAt));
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
    if (fs::exists(strState + "/task") && fs::exists(PartOf(strState, m_strLedger))) {
      ASSERT_TRUE(Executed(PartOf(strState, m_strLedger), &executed, &strWhy)) << strWhy;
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

// What the market executed is the ledger's, not the folder's: a folder put back from an older
// copy is refused before anything is sent, and two folders of the same seed are two folders.
TEST_F(StateDamageTest, TheMarketRemembersWhatAFolderForgets) {
  const std::string strReference = m_strDir + "/reference";
  ASSERT_EQ(Play(strReference).nCode, 0);
  const long nOperations = DurableOperations();
  // Stopped after the market executed the first order and before it executed the last.
  const std::string strState = m_strDir + "/state";
  for (long nAt = 1;; ++nAt) {
    ASSERT_LT(nAt, nOperations);
    StopAt(strState, nAt);
    Orders executed;
    std::string strWhy;
    ASSERT_TRUE(Executed(PartOf(strState, m_strLedger), &executed, &strWhy)) << strWhy;
    if (!executed.empty()) break;
  }
  const std::string strLedger = m_strLedger;
  const std::string strCopy = m_strDir + "/copy";
  fs::copy(strState, strCopy);
  auto play = [&](const std::string& strFolder, const std::string& strCsv) {
    return RunWith({Session(), "--state", strFolder, "-q", "--no-progress", "--seed", "1",
                    "--orders-csv", strCsv, "--ledger", strLedger});
  };
  test_support::SetEnvironment("OCOHOST_LEDGER", m_strDir + "/not_this_one");
  ASSERT_EQ(play(strState, m_strDir + "/resumed.csv").nCode, 0);
  EXPECT_FALSE(fs::exists(m_strDir + "/not_this_one"));
  // The first order was journaled before the failed write: the rebuilt task hands it over again
  // without its batch, and the report shows the one the market has.
  EXPECT_NE(ReadFile(m_strDir + "/resumed.csv").find("\nf893a2ee-fb32-455e-b1c1-8690ee42c90b,1,"),
            std::string::npos)
      << ReadFile(m_strDir + "/resumed.csv");

  const std::string strPart = ReadFile(PartOf(strState, strLedger));
  const std::string strBehind = m_strDir + "/behind.csv";
  const test_support::RunResult behind = play(strCopy, strBehind);
  EXPECT_EQ(behind.nCode, 2);
  EXPECT_NE(behind.strErr.find("ocohost: --state: " + strCopy + ": the market's ledger ("),
            std::string::npos)
      << behind.strErr;
  EXPECT_NE(behind.strErr.find("of this folder that its journal does not hold"), std::string::npos)
      << behind.strErr;
  EXPECT_FALSE(fs::exists(strBehind));
  EXPECT_EQ(ReadFile(PartOf(strState, strLedger)), strPart);

  // Fresh folders of the same seed send the same identities, and each plays in full; resumed
  // once more, a finished folder shows its orders as they were sent, batch and all.
  const std::string strFirst = m_strDir + "/first.csv";
  ASSERT_EQ(play(m_strDir + "/fresh1", strFirst).nCode, 0);
  const std::string strSecond = m_strDir + "/second.csv";
  ASSERT_EQ(play(m_strDir + "/fresh2", strSecond).nCode, 0);
  EXPECT_EQ(ReadFile(strSecond), ReadFile(strFirst));
  EXPECT_NE(ReadFile(strFirst).find("\nf893a2ee-fb32-455e-b1c1-8690ee42c90b,1,"),
            std::string::npos);
  for (const char* pszFolder : {"/fresh1", "/fresh2"}) {
    Orders executed;
    std::string strWhy;
    ASSERT_TRUE(Executed(PartOf(m_strDir + pszFolder, strLedger), &executed, &strWhy)) << strWhy;
    EXPECT_EQ(executed.size(), 3u);
  }
  const std::string strAgain = m_strDir + "/again.csv";
  ASSERT_EQ(play(m_strDir + "/fresh1", strAgain).nCode, 0);
  EXPECT_EQ(ReadFile(strAgain), ReadFile(strFirst));
}

// A folder the previous layout left when its host was killed (two orders executed, the third
// journaled): its resume executes the third alone, the two others are the market's as they were.
TEST_F(StateDamageTest, AFolderOfTheOlderLayoutResumesWithoutExecutingAgain) {
  const std::string strState = m_strDir + "/layout3";
  fs::copy(std::string(OCO_SOURCE_DIR) + "/host/ocohost/testdata/state_layout3", strState);
  const test_support::RunResult run = Play(strState);
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  EXPECT_FALSE(fs::exists(strState + "/market"));
  RecordFile file;
  std::string strError;
  ASSERT_TRUE(
      DecodeRecords(ReadFile(PartOf(strState, m_strLedger)), "market", false, &file, &strError))
      << strError;
  std::vector<std::pair<std::string, __time64_t>> executed;
  for (size_t i = 1; i < file.records.size(); ++i) {
    Execution execution;
    ASSERT_TRUE(DecodeExecution(file.records[i], &execution));
    executed.emplace_back(execution.order.strID.substr(execution.order.strID.rfind('#')),
                          execution.tExecuted);
  }
  const std::vector<std::pair<std::string, __time64_t>> expected = {
      {"#1", 1704243609}, {"#2", 1704243611}, {"#3", 1704243612}};
  EXPECT_EQ(executed, expected);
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
