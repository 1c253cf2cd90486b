// The plug-in's log as ocohost writes it: the session's clock, the level, UTF-8.
#include "host/ocohost/play/session_log.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "host/ocohost/os/os.h"
#include "tests/support/cp950.h"

namespace ocohost {
namespace {

const char kHeader[] = "# ocohost: the plug-in's log, times in Asia/Taipei (UTC+08:00)\n";

TEST(SessionLog, LinesCarryTheSessionClockTheLevelAndUtf8) {
  PinSessionTimeZone();
  std::ostringstream file;
  SessionLog log(&file);
  const __time64_t t = 1704157200;  // 2024-01-02 09:00:00 in Taipei
  AfxSetClockOverride(t);
  CString strAscii = "guid CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check";
  log.Write(1, &strAscii);
  CString strChinese = Cp950("觸價商品不支援選擇權價差商品").c_str();
  log.Write(2, &strChinese);
  AfxSetClockOverride(t + 61);
  log.Write(1, &strAscii);
  log.Write(1, nullptr);
  AfxClearClockOverride();
  // Lines reach the file in pieces of many: all of them by Flush.
  EXPECT_EQ(file.str(), "");
  EXPECT_TRUE(log.Flush());
  EXPECT_EQ(file.str(),
            std::string(kHeader) +
                "09:00:00 1 guid CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check\n"
                "09:00:00 2 觸價商品不支援選擇權價差商品\n"
                "09:01:01 1 guid CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check\n");
  EXPECT_EQ(log.Lines(), 4);

  // A long replay's lines go out as they come, many at a time, and none is cut.
  const std::string strFirst = file.str();
  const std::string strLine =
      "09:01:01 1 guid CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check\n";
  AfxSetClockOverride(t + 61);
  for (int i = 0; i < 20000; ++i) log.Write(1, &strAscii);
  AfxClearClockOverride();
  const size_t nWritten = file.str().size() - strFirst.size();
  EXPECT_GT(nWritten, 0u);
  EXPECT_EQ(nWritten % strLine.size(), 0u);
  EXPECT_TRUE(log.Flush());
  std::string strAll = strFirst;
  for (int i = 0; i < 20000; ++i) strAll += strLine;
  EXPECT_EQ(file.str(), strAll);

  SessionLog counted(nullptr);
  counted.Write(1, &strAscii);
  EXPECT_EQ(counted.Lines(), 1);

  // A session over several days dates every line.
  std::ostringstream dated;
  SessionLog days(&dated, true);
  AfxSetClockOverride(t + 86400);
  days.Write(1, &strAscii);
  AfxClearClockOverride();
  EXPECT_TRUE(days.Flush());
  EXPECT_EQ(dated.str(), std::string(kHeader) +
                             "2024-01-03 09:00:00 1 guid "
                             "CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check\n");
}

// A character past ASCII is found wherever it sits in a line of any length, and a level of more
// than one digit is written whole.
TEST(SessionLog, EveryLineWithABytePastAsciiIsConverted) {
  PinSessionTimeZone();
  std::ostringstream file;
  SessionLog log(&file);
  AfxSetClockOverride(1704157200);
  std::string strExpected = kHeader;
  for (size_t nLength : {0u, 1u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 31u, 40u}) {
    for (size_t nAt = 0; nAt + 2 <= nLength; nAt += nLength > 9 ? 7 : 1) {
      std::string strText(nLength, 'a');
      strText.replace(nAt, 2, Cp950("觸"));
      CString str = strText.c_str();
      log.Write(1, &str);
      std::string strLine(nLength, 'a');
      strLine.replace(nAt, 2, "觸");
      strExpected += "09:00:00 1 " + strLine + "\n";
    }
  }
  CString strPlain = "x";
  log.Write(12, &strPlain);
  log.Write(-3, &strPlain);
  AfxClearClockOverride();
  EXPECT_TRUE(log.Flush());
  EXPECT_EQ(file.str(), strExpected + "09:00:00 12 x\n09:00:00 -3 x\n");
}

}  // namespace
}  // namespace ocohost
