// CString: double-byte-aware search, the clamping of Left/Mid, sharing and formatting.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/afx.h"
#include "tests/support/cp950.h"

namespace {

std::string S(const CString& s) { return std::string(static_cast<const char*>(s), s.GetLength()); }

TEST(CStringFind, NeverMatchesOnATrailByte) {
  // 一 is A4 40 and the ideographic space A1 40: their trail byte is "@".
  const CString sym(Cp950("一@B").c_str());
  EXPECT_EQ(sym.Find('@'), 2);
  EXPECT_EQ(sym.Find("@"), 2);
  const CString spaced(Cp950("　一").c_str());
  EXPECT_EQ(spaced.Find('@'), -1);
  // 于 is A4 5F: a key text starting on its trail byte is no key.
  const CString fake((Cp950("于") + "#F05=1_#F05=2").c_str());
  EXPECT_EQ(fake.Find("_#F05="), 8);
  // A start position inside a character still scans from that character's boundary on.
  EXPECT_EQ(sym.Find('@', 1), 2);
  EXPECT_EQ(sym.Find('@', 3), -1);
}

TEST(CStringFind, EdgesAndLoneLeadByte) {
  const CString s("a,b,");
  EXPECT_EQ(s.Find(','), 1);
  EXPECT_EQ(s.Find(',', 2), 3);
  EXPECT_EQ(s.Find(',', 4), -1);
  EXPECT_EQ(s.Find(',', 99), -1);
  EXPECT_EQ(s.Find(',', -5), 1);
  EXPECT_EQ(s.Find(""), 0);
  // A lead byte at the very end is one (broken) character; nothing is read past it.
  const CString lone("ab\xA4");
  EXPECT_EQ(lone.Find('@'), -1);
  EXPECT_EQ(lone.Find("\xA4@"), -1);
  EXPECT_EQ(lone.Find('\xA4'), 2);
}

struct PieceCase {
  const char* name;
  int first;
  int count;
  const char* mid;
};

TEST(CStringPieces, NegativeCountsAreEmptyAndPastTheEndStops) {
  const CString s("abcdef");
  const PieceCase cases[] = {
      {"inside", 1, 3, "bcd"}, {"to end", 2, 99, "cdef"},    {"negative count", 2, -1, ""},
      {"zero", 3, 0, ""},      {"start past end", 9, 2, ""}, {"negative start", -2, 3, "abc"},
  };
  for (const PieceCase& c : cases) EXPECT_EQ(S(s.Mid(c.first, c.count)), c.mid) << c.name;
  EXPECT_EQ(S(s.Mid(4)), "ef");
  EXPECT_EQ(S(s.Left(-1)), "");
  EXPECT_EQ(S(s.Left(2)), "ab");
  EXPECT_EQ(S(s.Left(60)), "abcdef");
}

TEST(CStringValue, CopiesShareUntilWritten) {
  CString a("price");
  CString b = a;
  b += "1";
  EXPECT_EQ(S(a), "price");
  EXPECT_EQ(S(b), "price1");
  b.GetBuffer(0)[0] = 'P';
  b.ReleaseBuffer();
  EXPECT_EQ(S(a), "price");
  CString c;
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_STREQ(static_cast<const char*>(c), "");
  c = b;
  c.Empty();
  EXPECT_EQ(S(b), "Price1");
  static_assert(sizeof(CString) == sizeof(void*), "one pointer wide");
}

TEST(CStringValue, FormatTrimCompare) {
  CString s;
  s.Format("%d,%.4f,%s", 3, 101.5, "x");
  EXPECT_EQ(S(s), "3,101.5000,x");
  std::string big(5000, 'z');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.GetLength(), 5001);
  CString t("  a b \t");
  t.Trim();
  EXPECT_EQ(S(t), "a b");
  EXPECT_EQ(CString("1234.AB").CompareNoCase("1234.ab"), 0);
  EXPECT_NE(CString("1234.AB").Compare("1234.ab"), 0);
  // Only ASCII letters fold: the trail bytes of double-byte characters do not.
  EXPECT_NE(CString("\xA4\x40").CompareNoCase("\xA4\x60"), 0);
  EXPECT_TRUE(CString("a") + "b" == CString("ab"));
  EXPECT_TRUE(CString("a") < CString("b"));
  // Embedded text of any length survives construction from a counted buffer.
  EXPECT_EQ(CString("ab\0c", 4).GetLength(), 4);
}

TEST(Collections, ArraysAndMaps) {
  CStringArray arr;
  arr.Add("a");
  arr.Add("b");
  ASSERT_EQ(arr.GetSize(), 2);
  EXPECT_EQ(S(arr[1]), "b");
  arr.RemoveAt(0);
  EXPECT_EQ(S(arr.GetAt(0)), "b");
  arr.RemoveAll();
  EXPECT_EQ(arr.GetSize(), 0);

  CUIntArray ids;
  ids.Add(7u);
  ids.SetSize(3);
  EXPECT_EQ(ids.GetSize(), 3);
  EXPECT_EQ(ids[0], 7u);

  CMap<int, int, CString, const CString&> map;
  map.SetAt(1, "one");
  map[2] = "two";
  CString v;
  EXPECT_TRUE(map.Lookup(2, v));
  EXPECT_EQ(S(v), "two");
  EXPECT_FALSE(map.Lookup(3, v));
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.RemoveKey(1));
  EXPECT_EQ(map.GetCount(), 1);
}

}  // namespace

TEST(CStringFormat, LongTextsAndTextsOfItself) {
  CString str;
  const std::string strLong(1000, 'x');
  str.Format("%s-%d", strLong.c_str(), 7);
  EXPECT_EQ(strLong + "-7", std::string(str.GetString(), str.GetLength()));
  str.Format("[%s]", str.GetString());  // the argument is the string's own buffer
  EXPECT_EQ("[" + strLong + "-7]", std::string(str.GetString(), str.GetLength()));
  str.Format("%s", "");
  EXPECT_TRUE(str.IsEmpty());
}
