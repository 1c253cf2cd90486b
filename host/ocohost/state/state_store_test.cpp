// The files of --state read back what a killed writer left (a torn last record is cut off and
// the next append is whole), refuse every other damage by file and record, refuse a folder
// played against other files or written by an older layout, and admit one host at a time.
#include "host/ocohost/state/state_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <string>

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"
#include "host/ocohost/testing/run_ocohost.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;

// A different nSessionHash gives a folder the same paths and sizes but other session content,
// which Open has to refuse. nConditions keeps its default of 1, so a test that stores more
// conditions must raise it before Open.
PlayedAgainst Played(uint64_t nSessionHash = 0x1234) {
  PlayedAgainst played;
  played.files = {{"session", "/s/split confirmed.toml", 900, nSessionHash},
                  {"ticks", "/s/ticks.csv", 4000, 0x5678}};
  played.nTicks = 20;
  played.tFirstTick = 900;
  played.tLastTick = 1100;
  return played;
}

// The progress string carries a newline and the two bytes A4 40 on purpose: the store has to give
// back line breaks and non-ASCII bytes unchanged. strGuid and nJournaled keep their defaults, as
// for a task that has not sent yet.
StoredTask Task() {
  StoredTask task;
  task.strParam = "_#F07=g_#F08=1,t,1,17532.0000,\n\xA4\x40";
  task.nStatus = 4;
  task.tNow = 1000;
  task.nNextTick = 7;
  task.tNextPass = 1001;
  task.tMade = 900;
  task.fired = StoredFiring{950, 1, 17531.5, 2, "9cebe8a6-d050"};
  task.answer = StoredAnswer{952, true};
  return task;
}

// The IDs follow the GUID "g" that MakeFolder stores, so Order(3, 1002) is "g#3", sent at 992 and
// journaled at 1002. The ID is what the tests look for in the files and messages.
JournalEntry Order(int nPlace, __time64_t tAt = 1000) {
  JournalEntry order;
  order.strID = "g#" + std::to_string(nPlace);
  order.tSend = tAt - 10;
  order.cSide = 'B';
  order.nLots = 2;
  order.fPrice = 17532;
  order.tAt = tAt;
  return order;
}

class StateStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs the tests of this suite at the same time, and
    // other checkouts run them too.
    m_strDir = ::testing::TempDir() + "/state_store_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(test_support::TestProcessId());
    m_strLedger = m_strDir + "_ledger";
    fs::remove_all(m_strDir);
    fs::remove_all(m_strLedger);
    test_support::SetEnvironment("OCOHOST_LEDGER", m_strLedger);
  }
  void TearDown() override {
    SetFaultPlan(FaultPlan());
    test_support::SetEnvironment("OCOHOST_LEDGER", "");
    std::error_code error;
    fs::remove_all(m_strDir, error);
    fs::remove_all(m_strLedger, error);
  }

 public:
  std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }
  std::string Read(const std::string& strName) const {
    std::string str;
    bool bMissing = false;
    ReadWholeFile(Path(strName), &str, &bMissing);
    return str;
  }
  void Write(const std::string& strName, const std::string& strContent) const {
    std::ofstream(Path(strName), std::ios::binary) << strContent;
  }
  std::string FolderId() const {
    const std::string strHeader = Read("task").substr(0, Read("task").find('\n'));
    return strHeader.substr(strHeader.rfind(' ') + 1);
  }
  // The folder's part of the market's ledger.
  std::string Part() const { return (fs::path(m_strLedger) / FolderId() / "market").string(); }
  // A folder whose task has sent two orders in one pass, both executed.
  void MakeFolder() {
    DurableState state;
    std::string strError;
    ASSERT_TRUE(state.Open(m_strDir, Played(), &strError)) << strError;
    ASSERT_TRUE(state.Store(0, Task(), &strError)) << strError;
    size_t nExecuted = 0;
    StoredTask task = Task();
    task.strGuid = "g";
    ASSERT_TRUE(state.Send(0, {Order(1), Order(2)}, task, 1000, &nExecuted, &strError));
    EXPECT_EQ(nExecuted, 2u);
  }

 protected:
  std::string m_strDir;
  std::string m_strLedger;
};

TEST_F(StateStoreTest, WhatWasStoredComesBackAndATornRecordIsCutBeforeTheNextAppend) {
  MakeFolder();
  // The writer died in the middle of its next journal record.
  const std::string strRecord = EncodeRecord(EncodeOrder(Order(3, 1002)));
  std::ofstream(Path("journal"), std::ios::binary | std::ios::app)
      << strRecord.substr(0, strRecord.size() / 2);

  auto again = std::make_unique<DurableState>();
  std::string strError;
  ASSERT_TRUE(again->Open(m_strDir, Played(), &strError)) << strError;
  ASSERT_TRUE(again->Stored(0).has_value());
  const StoredTask& stored = *again->Stored(0);
  EXPECT_EQ(stored.strParam, Task().strParam);
  EXPECT_EQ(stored.nStatus, 4);
  EXPECT_EQ(stored.nNextTick, 7u);
  EXPECT_EQ(stored.tNextPass, 1001);
  EXPECT_EQ(stored.tMade, 900);
  EXPECT_EQ(stored.strGuid, "g");
  ASSERT_TRUE(stored.fired.has_value());
  EXPECT_EQ(stored.fired->fPrice, 17531.5);
  EXPECT_EQ(stored.fired->strBatch, "9cebe8a6-d050");
  ASSERT_TRUE(stored.answer.has_value());
  EXPECT_EQ(stored.answer->t, 952);
  // The store was written after the orders were journaled, so it counts them as sent.
  EXPECT_EQ(stored.nJournaled, 2u);
  ASSERT_EQ(again->Journal().Entries().size(), 2u);
  EXPECT_EQ(again->ResumeMoment(), 1000);
  // Presented again, the orders are acknowledged and not executed a second time.
  ASSERT_TRUE(again->PresentJournaled(0, 1005, &strError));
  EXPECT_EQ(again->Executions().Executed(), 2u);

  // The next append is a whole record of its own, not glued onto the torn bytes.
  size_t nExecuted = 0;
  StoredTask task = Task();
  task.tNow = 1002;
  ASSERT_TRUE(again->Send(0, {Order(3, 1002)}, task, 1002, &nExecuted, &strError)) << strError;
  again.reset();
  DurableState third;
  ASSERT_TRUE(third.Open(m_strDir, Played(), &strError)) << strError;
  ASSERT_EQ(third.Journal().Entries().size(), 3u);
  EXPECT_EQ(third.Journal().Entries()[2].strID, "g#3");
  EXPECT_EQ(third.Executions().Executed(), 3u);
}

// The payloads of a file's records after its header.
std::vector<std::string> Payloads(const std::string& strContent) {
  RecordFile file;
  std::string strError;
  EXPECT_TRUE(DecodeRecords(strContent, "file", true, &file, &strError)) << strError;
  return std::vector<std::string>(file.records.begin() + 1, file.records.end());
}

// The bound the store reads at Open; "" for its default.
void SetLogBound(const char* pszBytes) {
#ifdef _WIN32
  _putenv_s("OCOHOST_STATE_LOG_BOUND", pszBytes);
#else
  if (*pszBytes != 0) {
    setenv("OCOHOST_STATE_LOG_BOUND", pszBytes, 1);
  } else {
    unsetenv("OCOHOST_STATE_LOG_BOUND");
  }
#endif
}

StoredTask TaskAt(__time64_t tNow, int nStatus) {
  StoredTask stored = Task();
  stored.tNow = tNow;
  stored.nStatus = nStatus;
  return stored;
}

// The changes of one moment are one write and one sync, when a later moment, an order or Commit
// comes; the orders and the task that counts them go in the same write, before the execution.
// After a failed write nothing more is written.
TEST_F(StateStoreTest, TheChangesOfAMomentAreOneWriteAndAFailedOneEndsWriting) {
  PlayedAgainst played = Played();
  played.nConditions = 2;
  std::string strError;
  {
    DurableState state;
    ASSERT_TRUE(state.Open(m_strDir, played, &strError)) << strError;
    const std::string strEmpty = Read("journal");
    SetFaultPlan(FaultPlan());
    ASSERT_TRUE(state.Store(0, TaskAt(1000, 1), &strError));
    ASSERT_TRUE(state.Store(1, TaskAt(1000, 1), &strError));
    EXPECT_EQ(Read("journal"), strEmpty);
    EXPECT_EQ(DurableOperations(), 0);
    ASSERT_TRUE(state.Store(0, TaskAt(1001, 2), &strError));
    EXPECT_EQ(DurableOperations(), 2);  // the write of moment 1000 and its sync
    size_t nExecuted = 0;
    StoredTask sending = TaskAt(1001, 4);
    sending.strGuid = "g";
    JournalEntry first = Order(1, 1001);
    first.nCondition = 1;
    ASSERT_TRUE(state.Send(1, {first}, sending, 1001, &nExecuted, &strError));
    EXPECT_EQ(nExecuted, 1u);
    EXPECT_EQ(DurableOperations(), 6);  // the journal's write and sync, the market's
    const std::vector<std::string> records = Payloads(Read("journal"));
    ASSERT_EQ(records.size(), 5u);
    size_t nCondition = 0;
    StoredTask stored;
    const std::pair<size_t, __time64_t> expected[] = {{0, 1000}, {1, 1000}, {0, 1001}};
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(ParseTask(records[i], &nCondition, &stored)) << i;
      EXPECT_EQ(std::make_pair(nCondition, stored.tNow), expected[i]);
    }
    JournalEntry order;
    EXPECT_TRUE(DecodeOrder(records[3], &order));
    ASSERT_TRUE(ParseTask(records[4], &nCondition, &stored));
    EXPECT_EQ(stored.nJournaled, 1u);

    ASSERT_TRUE(state.Store(0, TaskAt(1002, 8), &strError));
    SetFaultPlan(FaultPlan{1, FaultKind::SHORT});
    EXPECT_FALSE(state.Commit(&strError));
    SetFaultPlan(FaultPlan());
    const std::string strTorn = Read("journal");
    const std::string strFirst = strError;
    EXPECT_FALSE(state.Store(1, TaskAt(1003, 8), &strError));
    EXPECT_FALSE(state.Commit(&strError));
    JournalEntry second = Order(2, 1003);
    second.nCondition = 1;
    EXPECT_FALSE(state.Send(1, {second}, sending, 1003, &nExecuted, &strError));
    EXPECT_EQ(strError, strFirst);
    EXPECT_EQ(Read("journal"), strTorn);
    EXPECT_EQ(DurableOperations(), 0);
  }
  DurableState again;
  ASSERT_TRUE(again.Open(m_strDir, played, &strError)) << strError;
  ASSERT_TRUE(again.Stored(0) && again.Stored(1));
  EXPECT_EQ(again.Stored(0)->tNow, 1001);  // the torn record cut
  EXPECT_EQ(again.Stored(1)->nJournaled, 1u);
  EXPECT_EQ(again.Executions().Executed(), 1u);
}

// Grouped, the sends and stores across conditions and moments wait for Commit: one journal
// write and one market write; a failed market write leaves them journaled, not executed, and
// the resume executes them once.
TEST_F(StateStoreTest, GroupedSendsOfAMomentAreOneJournalWriteAndOneMarketWrite) {
  PlayedAgainst played = Played();
  played.nConditions = 2;
  std::string strError;
  auto sending = [](size_t nCondition, int nPlace, __time64_t t, std::string strGuid) {
    JournalEntry order = Order(nPlace, t);
    order.nCondition = nCondition;
    order.strID = strGuid + "#" + std::to_string(nPlace);
    return order;
  };
  const JournalEntry a1 = sending(0, 1, 1001, "a"), b1 = sending(1, 1, 1001, "b");
  const JournalEntry a2 = sending(0, 2, 1003, "a"), b2 = sending(1, 2, 1003, "b");
  {
    DurableState state;
    ASSERT_TRUE(state.Open(m_strDir, played, &strError)) << strError;
    state.GroupMoments();
    const size_t nEmpty = Payloads(Read("journal")).size();
    SetFaultPlan(FaultPlan());
    size_t nExecuted = 0;
    ASSERT_TRUE(state.Send(0, {a1}, TaskAt(1001, 4), 1001, &nExecuted, &strError));
    ASSERT_TRUE(state.Send(1, {b1}, TaskAt(1001, 4), 1001, &nExecuted, &strError));
    EXPECT_EQ(DurableOperations(), 0);
    EXPECT_FALSE(state.Executions().Has(a1));
    ASSERT_TRUE(state.Store(0, TaskAt(1002, 4), &strError));
    EXPECT_EQ(DurableOperations(), 0);
    ASSERT_TRUE(state.Commit(&strError));
    EXPECT_EQ(DurableOperations(), 4);  // the journal's write and sync, the market's
    EXPECT_TRUE(state.Executions().Has(a1) && state.Executions().Has(b1));
    const std::vector<std::string> records = Payloads(Read("journal"));
    ASSERT_EQ(records.size(), nEmpty + 5);
    JournalEntry order;
    StoredTask stored;
    size_t nCondition = 0;
    EXPECT_TRUE(DecodeOrder(records[nEmpty + 2], &order));
    EXPECT_EQ(order.Key(), b1.Key());
    ASSERT_TRUE(ParseTask(records[nEmpty + 3], &nCondition, &stored));
    EXPECT_EQ(nCondition, 1u);
    EXPECT_EQ(stored.nJournaled, 1u);

    ASSERT_TRUE(state.Send(0, {a2}, TaskAt(1003, 4), 1003, &nExecuted, &strError));
    ASSERT_TRUE(state.Send(1, {b2}, TaskAt(1003, 4), 1003, &nExecuted, &strError));
    SetFaultPlan(FaultPlan{3, FaultKind::IO});  // the market's write
    EXPECT_FALSE(state.Commit(&strError));
    SetFaultPlan(FaultPlan());
    EXPECT_FALSE(state.Executions().Has(a2) || state.Executions().Has(b2));
    EXPECT_EQ(state.Journal().CountOf(0), 2u);
  }
  DurableState again;
  ASSERT_TRUE(again.Open(m_strDir, played, &strError)) << strError;
  EXPECT_EQ(again.Executions().Executed(), 2u);
  ASSERT_TRUE(again.PresentJournaled(0, 1010, &strError) &&
              again.PresentJournaled(1, 1010, &strError));
  EXPECT_EQ(again.Executions().Executed(), 4u);
  ASSERT_TRUE(again.PresentJournaled(1, 1011, &strError));
  EXPECT_EQ(again.Executions().Executed(), 4u);
}

// Past its bound the journal is covered by a checkpoint; what start-up reads is each
// condition's latest, whatever checkpoints, resumes and moments came before.
TEST_F(StateStoreTest, CheckpointsKeepEachConditionsLatest) {
  SetLogBound("1");
  PlayedAgainst played = Played();
  played.nConditions = 3;
  std::string strError;
  std::map<size_t, std::pair<__time64_t, int>> latest;
  const std::string strFirst = [&] {
    DurableState state;
    EXPECT_TRUE(state.Open(m_strDir, played, &strError)) << strError;
    return Read("task");
  }();
  for (int nRun = 0; nRun < 3; ++nRun) {
    DurableState state;
    ASSERT_TRUE(state.Open(m_strDir, played, &strError)) << strError;
    for (size_t c = 0; c < 3; ++c) {
      if (latest.count(c) == 0) continue;
      ASSERT_TRUE(state.Stored(c)) << c;
      EXPECT_EQ(std::make_pair(state.Stored(c)->tNow, state.Stored(c)->nStatus), latest[c]);
    }
    for (int i = 0; i < 20; ++i) {
      const size_t c = static_cast<size_t>(i * 7 + nRun) % 3;
      const __time64_t t = 1000 + nRun * 100 + i / 2;
      ASSERT_TRUE(state.Store(c, TaskAt(t, i + nRun), &strError)) << strError;
      latest[c] = {t, i + nRun};
    }
    ASSERT_TRUE(state.Commit(&strError)) << strError;
  }
  SetLogBound("");
  const std::vector<std::string> checkpoint = Payloads(Read("task"));
  ASSERT_GE(checkpoint.size(), 5u);
  EXPECT_NE(Read("task"), strFirst);
  EXPECT_LT(Read("task").size(), 2000u);  // the live state, not every change
  DurableState again;
  ASSERT_TRUE(again.Open(m_strDir, played, &strError)) << strError;
  for (size_t c = 0; c < 3; ++c) {
    ASSERT_TRUE(again.Stored(c));
    EXPECT_EQ(std::make_pair(again.Stored(c)->tNow, again.Stored(c)->nStatus), latest[c]);
  }
}

// A folder of the layout before (the task file holding every task) resumes: what it executed is
// only acknowledged, and it goes on in this layout, also when the carrying over was cut short.
TEST_F(StateStoreTest, AFolderOfTheLayoutBeforeIsCarriedOn) {
  const std::string strId = "00112233aabbccdd";
  auto header = [&](const char* pszKind) {
    std::string str = HeaderPayload(pszKind, strId);
    str.replace(str.find(" 4 "), 3, " 3 ");
    return EncodeRecord(str);
  };
  auto make = [&] {
    fs::remove_all(m_strDir);
    fs::create_directories(m_strDir);
    StoredTask task = Task();
    task.strGuid = "g";
    task.nJournaled = 2;
    Write("task", header("task") + EncodeRecord(FormatPlayed(Played())) +
                      EncodeRecord(FormatTask(0, task)));
    Write("journal", header("journal") + EncodeRecord(EncodeOrder(Order(1))) +
                         EncodeRecord(EncodeOrder(Order(2))));
    Write("market", header("market") + EncodeRecord(EncodeExecution(Execution{Order(1), 1000})));
  };
  for (bool bCutShort : {false, true}) {
    SCOPED_TRACE(bCutShort);
    make();
    std::string strError;
    if (bCutShort) {
      DurableState state;
      SetFaultPlan(FaultPlan{4, FaultKind::IO});  // the checkpoint's write, after the journal's
      EXPECT_FALSE(state.Open(m_strDir, Played(), &strError));
      SetFaultPlan(FaultPlan());
      EXPECT_TRUE(state.WriteFailed());
      EXPECT_EQ(Read("task").find("ocohost state 3 task"), 27u);
    }
    {
      DurableState state;
      ASSERT_TRUE(state.Open(m_strDir, Played(), &strError)) << strError;
      EXPECT_EQ(Read("journal").find("ocohost state 4 journal " + strId), 27u);
      EXPECT_EQ(Read("task").find("ocohost state 4 task " + strId), 27u);
      ASSERT_TRUE(state.Stored(0));
      EXPECT_EQ(state.Stored(0)->nJournaled, 2u);
      ASSERT_TRUE(state.PresentJournaled(0, 1005, &strError)) << strError;
      EXPECT_EQ(state.Executions().Executed(), 2u);  // g#2 now, g#1 only acknowledged
      ASSERT_TRUE(state.Store(0, TaskAt(1006, 8), &strError));
      ASSERT_TRUE(state.Commit(&strError)) << strError;
    }
    DurableState again;
    ASSERT_TRUE(again.Open(m_strDir, Played(), &strError)) << strError;
    EXPECT_EQ(again.Stored(0)->nStatus, 8);
    EXPECT_EQ(again.Journal().Entries().size(), 2u);
    EXPECT_EQ(again.Executions().Executed(), 2u);
  }
}

// Anything else that does not check is refused by file and record, the folder left as it was.
TEST_F(StateStoreTest, DamageIsRefusedByFileAndRecord) {
  struct Case {
    const char* pszName;
    std::function<void(StateStoreTest&)> damage;
    std::string strMessage;  // a part of the message
  };
  auto flip = [](const std::string& strName, size_t nFromEnd) {
    return [strName, nFromEnd](StateStoreTest& t) {
      std::string str = t.Read(strName);
      str[str.size() - nFromEnd] ^= 0x10;
      t.Write(strName, str);
    };
  };
  const Case cases[] = {
      {"a digit of the checkpoint", flip("task", 2), "/task: record 3 does not match its checksum"},
      {"the store cut short",
       [](StateStoreTest& t) { t.Write("task", t.Read("task").substr(0, 200)); },
       "/task: record 2 is cut short"},
      {"the store removed", [](StateStoreTest& t) { fs::remove(t.Path("task")); },
       "/task: missing beside the journal"},
      {"the folder's part of the ledger removed",
       [](StateStoreTest& t) { fs::remove_all(fs::path(t.Part()).parent_path()); },
       " holds no part of this folder ("},
      {"a length in the ledger's last record",
       [](StateStoreTest& t) {
         std::string str;
         bool bMissing = false;
         ReadWholeFile(t.Part(), &str, &bMissing);
         str[str.rfind('\n', str.size() - 2) + 1 + 7] ^= 0x01;
         std::ofstream(t.Part(), std::ios::binary) << str;
       },
       "/market: record 3 has a damaged header: the market's ledger is damaged"},
      {"the journal's last order taken away",
       [](StateStoreTest& t) {
         std::string str = t.Read("journal");
         const std::string strOrder = EncodeRecord(EncodeOrder(Order(2)));
         t.Write("journal", str.erase(str.find(strOrder), strOrder.size()));
       },
       "/journal: it holds 1 orders of condition 1, the store counts 2"},
      {"a task of no condition",
       [](StateStoreTest& t) {
         std::ofstream(t.Path("journal"), std::ios::binary | std::ios::app)
             << EncodeRecord(FormatTask(5, Task()));
       },
       "/journal: record 6 is not a condition's task"},
      {"a checkpoint past the journal's end",
       [](StateStoreTest& t) {
         std::string str = t.Read("task");
         const size_t nAt = str.rfind(EncodeRecord("log 68"));
         ASSERT_NE(nAt, std::string::npos);
         t.Write("task", str.replace(nAt, std::string::npos, EncodeRecord("log 99999")));
       },
       "/task: it covers 99999 bytes of the journal, which holds "},
      {"an execution the journal lacks",
       [](StateStoreTest& t) {
         std::ofstream(t.Part(), std::ios::binary | std::ios::app)
             << EncodeRecord(EncodeExecution(Execution{Order(9), 1001}));
       },
       "has executed 1 order of this folder that its journal does not hold (the first g#9)"},
      {"an execution of another order under a journaled identity",
       [](StateStoreTest& t) {
         Execution other{Order(1), 1001};
         other.order.nLots = 7;
         std::ofstream(t.Part(), std::ios::binary | std::ios::trunc)
             << EncodeRecord(HeaderPayload("market", t.FolderId()))
             << EncodeRecord(EncodeExecution(other));
       },
       "executed g#1 as another order than the journal holds"},
      {"another folder's journal",
       [](StateStoreTest& t) {
         t.Write("journal", EncodeRecord(HeaderPayload("journal", "0123456789abcdef")));
       },
       "/journal: it belongs to another folder"},
      {"a record that is not an order",
       [](StateStoreTest& t) {
         std::ofstream(t.Path("journal"), std::ios::binary | std::ios::app)
             << EncodeRecord("0\tg#3\tnot an order");
       },
       "/journal: record 6 is not an order"},
      {"a store of the older layout",
       [](StateStoreTest& t) {
         t.Write("task", "ocohost task store 2\nstatus 4\nnow 1000\nnext_tick 7\n");
       },
       "/task: written by an older ocohost (task store 2), whose folders this one does not "
       "read: play the session again without this folder, or give a new one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    fs::remove_all(m_strDir);
    MakeFolder();
    c.damage(*this);
    const std::string strJournal = Read("journal");
    DurableState state;
    std::string strError;
    EXPECT_FALSE(state.Open(m_strDir, Played(), &strError));
    EXPECT_NE(strError.find(c.strMessage), std::string::npos) << strError;
    EXPECT_EQ(Read("journal"), strJournal);
  }
}

TEST_F(StateStoreTest, AFolderPlayedAgainstOtherFilesSaysWhatDiffers) {
  MakeFolder();
  DurableState state;
  std::string strError;
  // The paths and sizes are equal, so the content hashes alone decide. They are printed as 16 hex
  // digits, 0x1234 as 0000000000001234.
  EXPECT_FALSE(state.Open(m_strDir, Played(0x4321), &strError));
  EXPECT_EQ(strError, m_strDir +
                          ": it was played against the session file /s/split confirmed.toml "
                          "(900 bytes, content 0000000000001234), and the session file "
                          "/s/split confirmed.toml (900 bytes, content 0000000000004321) "
                          "differs: give another folder, or the files it was played against");
  PlayedAgainst fewer = Played();
  // With the session unchanged, the missing ticks file shows as a difference in number: the
  // session is not counted, so it is 1 against 0.
  fewer.files.pop_back();
  EXPECT_FALSE(state.Open(m_strDir, fewer, &strError));
  EXPECT_EQ(strError, m_strDir +
                          ": it was played against 1 tick files, not 0: give another folder, "
                          "or the files it was played against");
  Write("file", "");
  EXPECT_FALSE(state.Open(Path("file"), Played(), &strError));
  EXPECT_EQ(strError, Path("file") + ": not a directory");
}

TEST_F(StateStoreTest, OneHostPerFolder) {
  auto first = std::make_unique<DurableState>();
  std::string strError;
  ASSERT_TRUE(first->Open(m_strDir, Played(), &strError)) << strError;
  {
    // The second host is just another object in the same process, so the lock has to keep out a
    // second opening there too, not only another process.
    DurableState second;
    EXPECT_FALSE(second.Open(m_strDir, Played(), &strError));
    EXPECT_EQ(strError, m_strDir + " is in use by another ocohost: one host per folder");
  }
  // Destroying the holder releases the folder; nothing has to be removed by hand before the third
  // Open.
  first.reset();
  DurableState third;
  EXPECT_TRUE(third.Open(m_strDir, Played(), &strError)) << strError;
}

// A failed write leaves the folder as a kill there would: resumed from, nothing doubled.
TEST_F(StateStoreTest, AFailedWriteLeavesWhatResumes) {
  for (FaultKind kind : {FaultKind::SHORT, FaultKind::NO_SPACE, FaultKind::IO}) {
    fs::remove_all(m_strDir);
    MakeFolder();
    auto state = std::make_unique<DurableState>();
    std::string strError;
    ASSERT_TRUE(state->Open(m_strDir, Played(), &strError)) << strError;
    SetFaultPlan(FaultPlan{1, kind});  // the journal's write
    size_t nExecuted = 9;
    StoredTask task = Task();
    task.tNow = 1002;
    // The order's record comes before the task's: a short write may keep it whole.
    EXPECT_FALSE(state->Send(0, {Order(3, 1002)}, task, 1002, &nExecuted, &strError));
    EXPECT_EQ(nExecuted, 0u);
    EXPECT_NE(strError.find(kind == FaultKind::IO ? "Input/output error" : "No space left"),
              std::string::npos)
        << strError;
    SetFaultPlan(FaultPlan());
    state.reset();
    DurableState again;
    ASSERT_TRUE(again.Open(m_strDir, Played(), &strError)) << strError;
    EXPECT_EQ(again.Journal().Entries().size(), kind == FaultKind::SHORT ? 3u : 2u);
    EXPECT_EQ(again.Executions().Executed(), 2u);
    EXPECT_EQ(again.Stored(0)->nJournaled, 2u);
  }
}

// The market remembers what a folder had executed, whatever becomes of the folder: one put back
// from an older copy, or a copy played beside the original, is refused before anything is
// presented, with what was found, and the ledger keeps what it had.
TEST_F(StateStoreTest, AFolderBehindTheMarketIsRefused) {
  MakeFolder();
  const std::string strOlder = m_strDir + "_older";
  fs::remove_all(strOlder);
  fs::copy(m_strDir, strOlder, fs::copy_options::recursive);
  std::string strError;
  {
    DurableState state;
    ASSERT_TRUE(state.Open(m_strDir, Played(), &strError)) << strError;
    // While the original plays, its copy is held off by the ledger's part, not the folder's lock.
    DurableState copy;
    EXPECT_FALSE(copy.Open(strOlder, Played(), &strError));
    EXPECT_NE(strError.find("the market's ledger: " + fs::path(Part()).parent_path().string() +
                            " is in use by another ocohost"),
              std::string::npos)
        << strError;
    EXPECT_FALSE(copy.WriteFailed());
    size_t nExecuted = 0;
    StoredTask task = Task();
    task.tNow = 1002;
    ASSERT_TRUE(state.Send(0, {Order(3, 1002), Order(4, 1002)}, task, 1002, &nExecuted, &strError));
  }
  std::string strLedger;
  bool bMissing = false;
  ReadWholeFile(Part(), &strLedger, &bMissing);
  fs::remove_all(m_strDir);
  fs::rename(strOlder, m_strDir);  // the backup put back
  const std::string strJournal = Read("journal");
  DurableState state;
  EXPECT_FALSE(state.Open(m_strDir, Played(), &strError));
  EXPECT_EQ(strError, m_strDir + ": the market's ledger (" +
                          fs::path(Part()).parent_path().string() +
                          ") has executed 2 orders of this folder that its journal does not hold "
                          "(the first g#3): the folder is behind the market, put back from an "
                          "older copy or a copy of it played on elsewhere, and is not resumed "
                          "from, so that nothing is executed twice; give a new folder");
  EXPECT_FALSE(state.WriteFailed());
  EXPECT_EQ(Read("journal"), strJournal);
  std::string strAfter;
  ReadWholeFile(Part(), &strAfter, &bMissing);
  EXPECT_EQ(strAfter, strLedger);
}

// Folders of layout 3 kept the market's executions in DIR/market and their orders without what
// rebuilds them: the first resume brings the executions into the ledger (nothing is executed
// again) and removes the file; a host that died after the import and before the removal finds
// them there already.
TEST_F(StateStoreTest, AFolderOfTheOlderLayoutBringsItsExecutionsIn) {
  for (bool bImportedBefore : {false, true}) {
    SCOPED_TRACE(bImportedBefore ? "imported before" : "first resume");
    fs::remove_all(m_strDir);
    fs::remove_all(m_strLedger);
    MakeFolder();
    const std::string strId = FolderId();
    auto header = [&](const char* pszKind) {
      return EncodeRecord("ocohost state 3 " + std::string(pszKind) + " " + strId);
    };
    // Layout 3's task file held every task, and no journal length.
    StoredTask task = Task();
    task.strGuid = "g";
    task.nJournaled = 2;
    Write("task", header("task") + EncodeRecord(FormatPlayed(Played())) +
                      EncodeRecord(FormatTask(0, task)));
    const std::string strOrder1 = "0\tg#1\t990\tB\t2\t17532.0000\t1000",
                      strOrder2 = "0\tg#2\t990\tB\t2\t17532.0000\t1000";
    Write("journal", header("journal") + EncodeRecord(strOrder1) + EncodeRecord(strOrder2));
    Write("market", header("market") + EncodeRecord(strOrder1 + "\t1000") +
                        EncodeRecord(strOrder2 + "\t1000"));
    if (!bImportedBefore) fs::remove_all(fs::path(Part()).parent_path());
    DurableState state;
    std::string strError;
    ASSERT_TRUE(state.Open(m_strDir, Played(), &strError)) << strError;
    EXPECT_FALSE(fs::exists(Path("market")));
    EXPECT_EQ(state.Executions().Executed(), 2u);
    EXPECT_EQ(state.ResumeMoment(), 1000);
    ASSERT_EQ(state.Journal().Entries().size(), 2u);
    EXPECT_EQ(state.Journal().Entries()[1].strSymbol, "");
    std::string strLedger;
    bool bMissing = false;
    ReadWholeFile(Part(), &strLedger, &bMissing);
    ASSERT_TRUE(state.PresentJournaled(0, 1005, &strError)) << strError;
    std::string strAfter;
    ReadWholeFile(Part(), &strAfter, &bMissing);
    EXPECT_EQ(strAfter, strLedger);  // acknowledged, not executed again
    EXPECT_EQ(state.Executions().Executed(), 2u);
  }
}

// The same orders of two folders (a session played with the same --seed) are two folders'
// orders to the market: each is executed in each.
TEST_F(StateStoreTest, TwoFreshFoldersWithTheSameOrdersAreBothExecuted) {
  MakeFolder();
  const std::string strOther = m_strDir + "_other";
  fs::remove_all(strOther);
  {
    DurableState other;
    std::string strError;
    ASSERT_TRUE(other.Open(strOther, Played(), &strError)) << strError;
    ASSERT_TRUE(other.Store(0, Task(), &strError)) << strError;
    size_t nExecuted = 0;
    StoredTask task = Task();
    task.strGuid = "g";
    ASSERT_TRUE(other.Send(0, {Order(1), Order(2)}, task, 1000, &nExecuted, &strError));
    EXPECT_EQ(other.Executions().Executed(), 2u);
  }
  fs::remove_all(strOther);
}

}  // namespace
}  // namespace ocohost
