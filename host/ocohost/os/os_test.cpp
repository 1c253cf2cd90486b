// The OS layer's text conversions and the message-box watch the workstation answers boxes with.
#include "host/ocohost/os/os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "tests/support/cp950.h"

namespace ocohost {
namespace {

TEST(TextTest, Cp950AndUtf8RoundTrip) {
  const std::string strUtf8 = "現價 ≧ 101.5\r\n或\r\n一";
  std::string strCp950;
  ASSERT_TRUE(Utf8ToCp950(strUtf8, &strCp950));
  EXPECT_EQ(strCp950, Cp950(strUtf8));
  EXPECT_EQ(Cp950ToUtf8(strCp950), strUtf8);
  // A lead byte at the end stands for nothing: it shows as the replacement character.
  EXPECT_EQ(Cp950ToUtf8("A\xA4"), "A\xEF\xBF\xBD");
  std::string strOut = "unchanged";
  EXPECT_FALSE(Utf8ToCp950("\xF0\x9F\x98\x80", &strOut));
  EXPECT_EQ(strOut, "unchanged");
}

TEST(OsTest, MessageBoxesAreClosedWithOkAndTheirTextsKept) {
  WatchMessageBoxes();
  const std::string strText = Cp950("價格一需大於價格二");
  EXPECT_EQ(MessageBoxA(nullptr, strText.c_str(), Cp950("訊息").c_str(), MB_OK | MB_ICONERROR),
            IDOK);
  EXPECT_EQ(TakeMessageBoxTexts(), std::vector<std::string>{"價格一需大於價格二"});
  EXPECT_TRUE(TakeMessageBoxTexts().empty());
  StopWatchingMessageBoxes();
}

}  // namespace
}  // namespace ocohost
