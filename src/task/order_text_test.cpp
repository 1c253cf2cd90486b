/*
 * Checks the settings on their way through a task: copied from a settings object and logged,
 * filled into orders, then put into words, along with the display name of a product. The fixture
 * supplies the task, its host, its log and a set of starting settings, so a test changes just what
 * it needs. Chinese texts stand here as UTF-8 and are turned by Cp950 into the bytes the methods
 * return; the exact line breaks and blanks count.
 */
#include <string>

#include <gtest/gtest.h>

#include "src/task/check_price.h"
#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

TEST_F(TaskTest, CopySettingDataLogsTheRecordWithItsSecretsMasked) {
  settings.m_eType = 0;
  settings.m_eTT = 2;
  settings.m_eBS = 'B';
  settings.m_eCond = 'R';
  settings.m_strAccSSID = "ssid-123";
  settings.m_strTradeID = "T01";
  settings.m_strAccUI = Cp950("帳號").c_str();
  settings.m_strTradeKEY = "key-456";
  settings.m_strProdID = "2330.TW";
  settings.m_strProdName = "100%s";  // stored text, not a format
  settings.m_nVol = 2000;
  settings.m_nVolDivide = 1000;
  settings.m_nInterval = 5;
  settings.m_nSpread = -2;
  settings.m_fPrice = 101.5;
  EXPECT_EQ(task->CopySettingData(&settings), 1);
  EXPECT_EQ(Data().m_eBS, 'B');
  EXPECT_EQ(Data().m_strAccSSID, "ssid-123");  // kept in the clear where it is needed
  EXPECT_EQ(Data().m_strTradeKEY, "key-456");
  EXPECT_EQ(Data().m_nSpread, -2);
  EXPECT_EQ(Data().m_fPrice, 101.5);
  ASSERT_EQ(Log().Count(), 1);
  EXPECT_EQ(Log().Lines()[0].nLevel, 1);
  // 66, 78 and 82 are the letters 'B', 'N' and 'R' as numbers. The log line is made of three parts
  // joined without a blank, hence "m_eCond:82m_strAccSSID".
  EXPECT_EQ(Log().Lines()[0].strText,
            TaskLine("CopySettingData TradeData m_eType:0 m_eTT:2 m_eBS:66 m_eBS1:78 m_eBS2:78 "
                     "m_eOT:0 m_ePT:0 m_eWPT:0 m_eOffset:5 m_eCond:82"
                     "m_strAccSSID:*** m_strTradeID:T01 m_strAccUI:" +
                     Cp950("帳號") +
                     " m_strTradeKEY:*** m_strProdID:2330.TW m_strProdName:100%s "
                     "m_strProdID2: m_strProdName2:"
                     "m_nVol:2000 m_nVolDivide:1000 m_nInterval:5 m_nSpread:-2 "
                     "m_fPrice:101.5000"));

  hostkit::KitOrderSettings empty;
  Log().Clear();
  task->CopySettingData(&empty);
  // Unset secrets print as nothing where set ones print stars, so the two can be told apart in a
  // log.
  EXPECT_NE(Log().Last().strText.find("m_strAccSSID: m_strTradeID: m_strAccUI: m_strTradeKEY: "),
            std::string::npos);
  Log().Clear();
  EXPECT_EQ(task->CopySettingData(nullptr), 0);
  EXPECT_EQ(Log().Count(), 0);
}

TEST_F(TaskTest, FillOrderCopiesTheSettingsAndPricesTheOrder) {
  settings.m_eBS1 = 'S';
  settings.m_eOT = 3;
  settings.m_ePT = 4;
  settings.m_eOffset = 1;
  settings.m_eCond = 'I';
  settings.m_strAccSSID = "ssid";
  settings.m_strTradeKEY = "key";
  settings.m_strProdID2 = "TXF2.TF";
  settings.m_strProdName2 = "second";
  // With m_eWPT at 0 this fixed price is the order price; the base of 100.0 passed below has no
  // effect.
  settings.m_fPrice = 88.0;
  task->CopySettingData(&settings);
  CZedodoOrder order;
  // These three belong to the caller of FillOrder; the marks set here must still be there
  // afterwards.
  order.m_nOrderVol = 7;
  order.m_tSendTime = 42;
  order.m_strBatch = "b";
  EXPECT_EQ(task->FillOrder(&order, 100.0), 1);
  EXPECT_EQ(order.m_eType, 1);
  EXPECT_EQ(order.m_eTT, 0);
  EXPECT_EQ(order.m_eBS, 'B');
  EXPECT_EQ(order.m_eBS1, 'S');
  EXPECT_EQ(order.m_eBS2, 'N');
  EXPECT_EQ(order.m_eOT, 3);
  EXPECT_EQ(order.m_ePT, 4);
  EXPECT_EQ(order.m_eOffset, 1);
  EXPECT_EQ(order.m_eCond, 'I');
  EXPECT_EQ(order.m_strAccSSID, "ssid");
  EXPECT_EQ(order.m_strTradeKEY, "key");
  EXPECT_EQ(order.m_strProdID, "TXF.TF");
  EXPECT_EQ(order.m_strProdID2, "TXF2.TF");
  EXPECT_EQ(order.m_strProdName2, "second");
  EXPECT_EQ(order.m_fOrderPrice, 88.0);
  EXPECT_EQ(order.m_nOrderVol, 7);
  EXPECT_EQ(order.m_tSendTime, 42);
  EXPECT_EQ(order.m_strBatch, "b");

  // 16 is TASK_ERROR, the state in which FillOrder answers 0.
  SetStatus(16, 1);
  CZedodoOrder inError;
  EXPECT_EQ(task->FillOrder(&inError, 100.0), 0);
  EXPECT_EQ(inError.m_strProdID, "TXF.TF");  // filled all the same
  EXPECT_EQ(task->FillOrder(nullptr, 100.0), 0);
}

// An unknown key has an empty name but keeps its brackets, as in "(9999)". A key without a dot,
// even with an '@', comes back as it is apart from outer blanks.
TEST_F(TaskTest, SymbolDisplayNameIsTheNameWithTheCode) {
  struct Case {
    const char* pszKey;
    std::string strExpected;
  } cases[] = {
      {"2330.TW", Cp950("台積電(2330)")},
      {"9999.TW", "(9999)"},
      {"  2330  ", "2330"},
      {"2330@TW", "2330@TW"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(task->GetSymbolDisplayName(c.pszKey)), c.strExpected) << c.pszKey;
  }
}

// eWPT and nSpread are written into the held settings, the other codes are passed as arguments;
// nType goes both ways, since the unit word is looked up by the held type.
struct DescriptionCase {
  const char* pszName;
  int nType;
  int nBS;
  int nCond;
  int nOT;
  int nPT;
  int eWPT;
  int nSpread;
  int nOffset;
  const char* pszExpected;  // UTF-8
};

// The rows take in types 0 to 6 and one outside them, 99, which loses its category and its volume
// but keeps its price.
const DescriptionCase kDescriptions[] = {
    {"securities example", 0, 'B', 'R', 0, 0, 0, 0, 5,
     "類別：現買ROD\r\n價格：限價 100.5\r\n委託：2 張"},
    {"futures example", 1, 'S', 'I', 0, 4, 0, 0, 0,
     "類別：賣\r\n價格：市價\r\n委託：2 口\r\n倉別：新倉\r\n委託條件：IOC"},
    {"margin", 0, 'S', 'F', 3, 1, 0, 0, 5, "類別：資賣FOK\r\n價格：漲停\r\n委託：2 張"},
    {"short sale", 4, 'B', 'R', 8, 2, 0, 0, 5, "類別：券買\r\n價格：跌停\r\n委託：2 張"},
    {"day trade", 5, 'B', 'R', 9, 3, 0, 0, 5, "類別：沖買\r\n價格：平盤\r\n委託：2 張"},
    {"no trade-kind word", 0, 'B', ' ', 10, 5, 0, 0, 5, "類別：買\r\n價格：IOC\r\n委託：2 張"},
    {"range market", 2, 'B', 'R', 0, 24, 0, 0, 1,
     "類別：買\r\n價格：範圍市價\r\n委託：2 口\r\n倉別：平倉\r\n委託條件：ROD"},
    {"chase down", 3, 'B', 'F', 0, 0, 1, -2, 2,
     "類別：買\r\n價格：追價 -2 檔\r\n委託：2 口\r\n倉別：自動\r\n委託條件：FOK"},
    {"position not set", 6, 'S', 'R', 0, 0, 1, 3, 5, "類別：賣\r\n價格：追價 3 檔\r\n委託：2 口"},
    {"day trade position without tif", 6, 'B', ' ', 0, 4, 0, 0, 3,
     "類別：買\r\n價格：市價\r\n委託：2 口"},
    {"other price way", 1, 'N', 'R', 0, 0, 2, 0, 3,
     "類別：\r\n價格：\r\n委託：2 口\r\n倉別：當沖\r\n委託條件：ROD"},
    {"type not set", 99, 'B', 'R', 0, 4, 0, 0, 0, "類別：\r\n價格：市價\r\n委託："},
    {"unknown price type", 0, 'B', 'R', 0, 6, 0, 0, 5, "類別：現買ROD\r\n價格：\r\n委託：2 張"},
};

TEST_F(TaskTest, OrderDescriptionPutsTheCodesIntoWords) {
  Data().m_fPrice = 100.5;
  for (const DescriptionCase& c : kDescriptions) {
    SCOPED_TRACE(c.pszName);
    // The unit word follows the task's own product type, as the description reads it.
    Data().m_eType = c.nType;
    Data().m_eWPT = c.eWPT;
    Data().m_nSpread = c.nSpread;
    EXPECT_EQ(Bytes(task->GetOrderDescription("X.TW", c.nType, 0, c.nBS, c.nCond, c.nOT, c.nPT, 2,
                                              c.nOffset)),
              Cp950(c.pszExpected));
  }
  // Calls pile up over the rows, so the last one belongs to the final row, whose type is 0.
  const hostkit::KitCall& last = host.Units().Calls().back();
  EXPECT_EQ(last.strOp, "GetUnitWord");
  EXPECT_EQ(last.args, (std::vector<std::string>{"0", "0", "X.TW", "0"}));
}

TEST_F(TaskTest, OrderDescriptionWithoutUnitServiceEndsTheVolumeInABlank) {
  host.Service().SetUnitService(nullptr);
  Data().m_eType = 1;
  EXPECT_EQ(Bytes(task->GetOrderDescription("TXF.TF", 1, 0, 'B', 'R', 0, 4, 3, 9)),
            Cp950("類別：買\r\n價格：市價\r\n委託：3 "));
  // The limit word is followed by a blank and no number, since the host service would have
  // formatted the price.
  task->SetHostService(nullptr);  // no price text either
  EXPECT_EQ(Bytes(task->GetOrderDescription("TXF.TF", 1, 0, 'B', 'R', 0, 0, 3, 9)),
            Cp950("類別：買\r\n價格：限價 \r\n委託：3 "));
}

}  // namespace
}  // namespace tasktest
