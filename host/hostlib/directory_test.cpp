// The symbol directory the plug-in imports, answering from the registry.
#include "sdk/directory.h"

#include <gtest/gtest.h>

#include "host/hostlib/registry.h"

namespace {

using hostkit::Registry;

// The registry is one instance for the whole process, so it is cleared before and after each test
// to keep entries from leaking into the next.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Instance().Clear();
    Registry::Instance().AddExchange({1, "TW"});
    hostkit::KitSymbol symbol;
    symbol.strID = "2330.TW";
    symbol.strCode = "2330";
    symbol.strExchange = "TW";
    // Differs on purpose from the 1 registered for "TW": the lookup test expects 7, which shows
    // that the ID comes from the symbol's own record and not from the exchange table.
    symbol.nExchangeID = 7;
    symbol.nType = 6;
    symbol.nSubType = 1;
    symbol.nDP = 2;
    symbol.nSpreadType = 3;
    symbol.nLotSize = 1000;
    Registry::Instance().AddSymbol(symbol);
  }
  void TearDown() override { Registry::Instance().Clear(); }
};

TEST_F(DirectoryTest, ExchangeCodeOnlyWhenKnown) {
  std::string strExchange = "kept";
  EXPECT_NE(0, CDirectory::instance().FindExchangeCode(2, strExchange));
  EXPECT_EQ("kept", strExchange);
  EXPECT_EQ(0, CDirectory::instance().FindExchangeCode(1, strExchange));
  EXPECT_EQ("TW", strExchange);
}

TEST_F(DirectoryTest, FindSymbolFillsTheCallersObject) {
  auto pSymbol = std::make_shared<CSymbol>();
  // Remembered to prove that the lookup writes into this object instead of swapping in another.
  const CSymbol* pBefore = pSymbol.get();
  ASSERT_EQ(0, CDirectory::instance().FindSymbol(pSymbol, "2330.TW"));
  EXPECT_EQ(pBefore, pSymbol.get());
  EXPECT_EQ(7, pSymbol->GetExchangeID());
  EXPECT_EQ(6, pSymbol->GetSymbType());
  EXPECT_EQ(1, pSymbol->GetSubType());
  EXPECT_EQ(2, pSymbol->GetDP());
  EXPECT_EQ(3, pSymbol->GetSpreadType());
  EXPECT_EQ(1000, pSymbol->GetLotSize());
}

TEST_F(DirectoryTest, UnknownSymbolLeavesTheObjectEmpty) {
  auto pSymbol = std::make_shared<CSymbol>();
  // The code 2330 is registered, but under "2330.TW"; the lookup goes by the whole ID, suffix
  // included. The zeros checked next are those of a new CSymbol, since a failed lookup writes
  // nothing.
  EXPECT_NE(0, CDirectory::instance().FindSymbol(pSymbol, "2330.US"));
  EXPECT_EQ(0, pSymbol->GetSymbType());
  EXPECT_EQ(0, pSymbol->GetLotSize());
  // The registry answers what it holds now, not what it once held.
  Registry::Instance().Clear();
  EXPECT_NE(0, CDirectory::instance().FindSymbol(pSymbol, "2330.TW"));
}

TEST_F(DirectoryTest, SpreadInfoFollowsTheRegistry) {
  // The fixture's symbol names spread type 3, but no ladder has been added for it yet, so there is
  // no info to return.
  EXPECT_FALSE(Spread::GetInfo(3));
  hostkit::KitLadder ladder;
  ladder.nSpreadType = 3;
  ladder.nDecimals = 2;
  ladder.rows = {{0, 1000, 1}, {1000, SPREAD_OPEN_UPPER, 5}};
  Registry::Instance().AddLadder(ladder);

  std::shared_ptr<const SpreadInfo> pInfo = Spread::GetInfo(3);
  ASSERT_TRUE(pInfo);
  // Reading raw bytes pins the binary layout, not just the field names. The rows start at byte 8
  // and take 12 bytes each, so row 1 starts at 20: lower bound at 20, upper bound at 24, tick at
  // 28. Its bound 1000 is 0x03E8, stored as E8 then 03.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pInfo.get());
  EXPECT_EQ(2, p[2]);              // e
  EXPECT_EQ(0, p[4] | p[5]);       // no fixed tick
  EXPECT_EQ(0xE8, p[8 + 12 + 0]);  // row 1 lower bound 1000, little-endian
  EXPECT_EQ(0x03, p[8 + 12 + 1]);
  EXPECT_EQ(0x7F, p[8 + 12 + 7]);  // its open upper bound
  EXPECT_EQ(5, p[8 + 12 + 8]);
  EXPECT_EQ(0, pInfo->m_arrRows[2].m_nUpper);  // unused rows are zero
  EXPECT_EQ(pInfo, Spread::GetInfo(3));        // laid out once

  // Adding a ladder under a spread type already present replaces it: GetInfo now reports the fixed
  // tick 50, while pInfo still holds the earlier layout.
  ladder.nFixedTick = 50;
  Registry::Instance().AddLadder(ladder);
  ASSERT_TRUE(Spread::GetInfo(3));
  EXPECT_EQ(50, Spread::GetInfo(3)->m_nFixedTick);
  EXPECT_EQ(5, pInfo->m_arrRows[1].m_nTick);  // a holder keeps its copy

  // Two ladders asked in turn, and one added again unchanged: each keeps its own layout.
  const std::shared_ptr<const SpreadInfo> pFixed = Spread::GetInfo(3);
  hostkit::KitLadder other = ladder;
  other.nSpreadType = 4;
  other.nFixedTick = 7;
  Registry::Instance().AddLadder(other);
  EXPECT_EQ(7, Spread::GetInfo(4)->m_nFixedTick);
  EXPECT_EQ(pFixed, Spread::GetInfo(3));
  // An identical ladder must not cause a new layout, so the pointer stays equal to pFixed even
  // though type 4 was asked for in between.
  Registry::Instance().AddLadder(ladder);
  EXPECT_EQ(pFixed, Spread::GetInfo(3));
  EXPECT_EQ(7, Spread::GetInfo(4)->m_nFixedTick);

  // Clearing also drops the layouts already handed out by GetInfo, so neither type is answered
  // from an old one.
  Registry::Instance().Clear();
  EXPECT_FALSE(Spread::GetInfo(3));
  EXPECT_FALSE(Spread::GetInfo(4));
}

}  // namespace
