// The plug-in's own helpers where they meet the framework: the host's clock, the host's catch,
// and formatting into a buffer as CString::Format formats.
#include <gtest/gtest.h>

#include "src/support/host_shared.h"
#include "src/support/text.h"

namespace {

TEST(HostShared, TheHostsClockAndItsCatch) {
  AfxSetClockOverride(1704159000);
  EXPECT_EQ(CurrentTime64(), 1704159000);
  AfxClearClockOverride();
  EXPECT_LE(CurrentTime64() - AfxGetSystemTime64(), 1);
  for (HRESULT hr : {E_FAIL, E_INVALIDARG}) {
    try {
      ThrowHResult(hr);
    } catch (const CHResultException& e) {
      EXPECT_EQ(e.m_hr, hr);
      continue;
    }
    ADD_FAILURE() << "no exception for " << hr;
  }
}

TEST(Text, FormatIntoIsFormatsTextAndCutsAsVsnprintf) {
  CString str;
  str.Format("%.4f|%d|%s", -12.5, 7, "ab");
  char szBuffer[32];
  EXPECT_EQ(str.GetLength(), FormatInto(szBuffer, sizeof szBuffer, "%.4f|%d|%s", -12.5, 7, "ab"));
  EXPECT_STREQ(str, szBuffer);
  char szSmall[8];
  EXPECT_EQ(8, FormatInto(szSmall, sizeof szSmall, "%.4f", -12.5));
  EXPECT_STREQ("-12.500", szSmall);
}

}  // namespace
