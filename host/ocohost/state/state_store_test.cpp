// The durable files of --state read back what a killed writer left: a torn last line is dropped,
// a store that is not one is refused by name, and the resume moment is the latest recorded.
#include "host/ocohost/state/state_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ocohost {
namespace {

class StateStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this suite at the same time.
    m_strDir = ::testing::TempDir() + "/state_store_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(m_strDir);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(m_strDir, error);
  }
  void Write(const std::string& strName, const std::string& strContent) {
    std::ofstream(m_strDir + "/" + strName, std::ios::binary) << strContent;
  }
  std::string m_strDir;
};

TEST_F(StateStoreTest, StoredTaskAndOrdersComeBackAndATornLineIsDropped) {
  DurableState state;
  std::string strError;
  ASSERT_TRUE(state.Open(m_strDir, &strError)) << strError;
  EXPECT_FALSE(state.Stored().has_value());
  StoredTask task;
  task.strParam = "_#F07=g_#F08=1,t,1,17532.0000,";
  task.nStatus = 4;
  task.tNow = 1000;
  task.nNextTick = 7;
  task.tNextPass = 1001;
  task.tMade = 900;
  task.fired = StoredFiring{950, 1, 17531.5, 2, "9cebe8a6-d050"};
  task.answer = StoredAnswer{952, true};
  task.strSession = "/s/split confirmed.toml";
  task.nTicks = 20;
  task.tFirstTick = 900;
  task.tLastTick = 1100;
  JournalEntry order;
  order.strID = "g#1";
  order.tSend = 990;
  order.cSide = 'B';
  order.nLots = 2;
  order.fPrice = 17532;
  order.tAt = 1000;
  ASSERT_TRUE(state.Send({order}, task, 1000, &strError)) << strError;
  EXPECT_EQ(state.Market().Executed(), 1u);
  // The writer died in the middle of its next journal line.
  std::ofstream(m_strDir + "/journal", std::ios::app) << "g#2\t1002\tB";

  DurableState again;
  ASSERT_TRUE(again.Open(m_strDir, &strError)) << strError;
  ASSERT_TRUE(again.Stored().has_value());
  EXPECT_EQ(again.Stored()->strParam, task.strParam);
  EXPECT_EQ(again.Stored()->nStatus, 4);
  EXPECT_EQ(again.Stored()->nNextTick, 7u);
  EXPECT_EQ(again.Stored()->tNextPass, 1001);
  EXPECT_EQ(again.Stored()->tMade, 900);
  ASSERT_TRUE(again.Stored()->fired.has_value());
  EXPECT_EQ(again.Stored()->fired->t, 950);
  EXPECT_EQ(again.Stored()->fired->nSide, 1);
  EXPECT_EQ(again.Stored()->fired->fPrice, 17531.5);
  EXPECT_EQ(again.Stored()->fired->nSendMode, 2);
  EXPECT_EQ(again.Stored()->fired->strBatch, "9cebe8a6-d050");
  ASSERT_TRUE(again.Stored()->answer.has_value());
  EXPECT_EQ(again.Stored()->answer->t, 952);
  EXPECT_TRUE(again.Stored()->answer->bAccepted);
  // The store was written after the order was journaled, so it counts it as sent.
  EXPECT_EQ(again.Stored()->nJournaled, 1u);
  // It resumes its own session over its own ticks only.
  EXPECT_TRUE(again.Resumes("/s/split confirmed.toml", 20, 900, 1100, &strError));
  EXPECT_FALSE(again.Resumes("/s/default.toml", 20, 900, 1100, &strError));
  EXPECT_EQ(strError, m_strDir + " holds the task of /s/split confirmed.toml, not of " +
                          "/s/default.toml: give another folder");
  EXPECT_FALSE(again.Resumes("/s/split confirmed.toml", 3000, 900, 1100, &strError));
  EXPECT_EQ(strError, m_strDir + " holds a task played over other ticks (20 then, 3000 now): " +
                          "give another folder, or the ticks it was played over");
  EXPECT_FALSE(again.Resumes("/s/split confirmed.toml", 20, 901, 1100, &strError));
  ASSERT_EQ(again.Journal().Entries().size(), 1u);
  EXPECT_EQ(again.Journal().Entries()[0].Line(), order.Line());
  // Presented again, the order is acknowledged and not executed a second time.
  ASSERT_TRUE(again.PresentJournaled(1005, &strError));
  EXPECT_EQ(again.Market().Executed(), 1u);
  EXPECT_EQ(again.ResumeMoment(), 1000);
}

// A folder left by the first layout resumes; it says nothing of the firing.
TEST_F(StateStoreTest, StoreOfTheFirstLayoutIsRead) {
  std::filesystem::create_directories(m_strDir);
  Write("task", "ocohost task store 1\nstatus 4\nnow 1000\nnext_tick 7\nnext_pass 1001\n_#F08=1,");
  DurableState state;
  std::string strError;
  ASSERT_TRUE(state.Open(m_strDir, &strError)) << strError;
  ASSERT_TRUE(state.Stored().has_value());
  EXPECT_EQ(state.Stored()->strParam, "_#F08=1,");
  EXPECT_EQ(state.Stored()->nNextTick, 7u);
  EXPECT_FALSE(state.Stored()->fired.has_value());
  EXPECT_FALSE(state.Stored()->answer.has_value());
  EXPECT_EQ(state.Stored()->tMade, 0);
}

TEST_F(StateStoreTest, WhatIsNotAStateFolderIsRefusedByName) {
  std::string strError;
  DurableState state;
  std::filesystem::create_directories(m_strDir);
  Write("task", "something else\n");
  EXPECT_FALSE(state.Open(m_strDir, &strError));
  EXPECT_EQ(strError, m_strDir + "/task: not a task store of ocohost");
  Write("file", "");
  EXPECT_FALSE(state.Open(m_strDir + "/file", &strError));
  EXPECT_EQ(strError, m_strDir + "/file: not a directory");
}

}  // namespace
}  // namespace ocohost
