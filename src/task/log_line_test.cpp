#include "src/task/log_line.h"
#include "src/support/text.h"

#include <math.h>
#include <string.h>

#include <vector>

#include <gtest/gtest.h>

namespace {

// A sample of what bench/fixed_text_proof runs over millions of values: prices of every scale,
// negatives, values no price takes (not finite, huge, tiny), exact binary ties at the fifth place
// and their neighbours.
TEST(LogLine, FixedTextIsPrintfsText) {
  std::vector<double> values = {0.0,          -0.0,         101.5,     98.0,
                                1e-5,         5e-5,         -5e-5,     0.00015,
                                2147483647.0, -21474836.48, 1e15,      123456789.123456789,
                                NAN,          -NAN,         INFINITY,  -INFINITY,
                                1e40,         -1e40,        -4.9e-324, -0.00005};
  for (int k = -2000; k <= 2000; ++k) {
    values.push_back(k / 100.0);
    values.push_back(k * 37 / 10000.0);
    const double fTie = ldexp(static_cast<double>(k), -5);  // k/32: ties at the fifth place
    values.push_back(fTie);
    values.push_back(nextafter(fTie, 1e300));
    values.push_back(nextafter(fTie, -1e300));
  }
  for (double f : values) {
    char szFast[64], szPrintf[64];
    FormatInto(szPrintf, sizeof szPrintf, "%.4f", f);
    ASSERT_EQ(static_cast<int>(strlen(szPrintf)), FormatFixed4(f, szFast, sizeof szFast)) << f;
    ASSERT_STREQ(szPrintf, szFast) << f;
  }
  char szSmall[8];
  EXPECT_EQ(-1, FormatFixed4(12345.5, szSmall, sizeof szSmall));  // "12345.5000" needs 11 bytes
}

TEST(LogLine, PiecesAreJoinedInOneReusedBuffer) {
  const CString& strFirst = JoinLine({"ab", "", "cde"});
  EXPECT_STREQ("abcde", strFirst);
  const char* pBuffer = strFirst.GetString();
  EXPECT_STREQ("xy", JoinLine({"x", "y"}));
  EXPECT_EQ(pBuffer, JoinLine({"x", "y"}).GetString());  // nothing kept it: no new buffer

  // A line that its reader kept stays as it was.
  const CString strKept = JoinLine({"kept"});
  EXPECT_STREQ("other", JoinLine({"other"}));
  EXPECT_STREQ("kept", strKept);

  // A head and a number: only the number's bytes of its buffer are the line's, in the same buffer.
  char szTail[kTailRoom];
  memset(szTail, 'x', sizeof szTail);
  memcpy(szTail, "12.5000", 7);
  const CString& strLine = JoinLine("head: ", szTail, 7);
  EXPECT_EQ(13, strLine.GetLength());
  EXPECT_STREQ("head: 12.5000", strLine);
  EXPECT_STREQ("h12", JoinLine("h", szTail, 2));
}

}  // namespace
