// The task's lean members against what they stand for: the fields against the reader's split,
// the order list against the framework's array, the slots and the window cache as maps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "src/rule/param_reader.h"
#include "src/task/order_list.h"
#include "src/task/param_fields.h"
#include "src/task/symbol_slots.h"
#include "src/task/trade_times.h"

namespace {

// Copies each view into its own string, so a list taken before a write can still be compared after
// it.
std::vector<std::string> Views(const CParamFields& fields) {
  std::vector<std::string> values;
  for (INT_PTR k = 0; k < fields.GetSize(); ++k) values.emplace_back(fields.View(k));
  return values;
}

// The expected values: CParamReader's own split, taken with explicit lengths rather than up to a
// terminator.
std::vector<std::string> Split(const CString& strParam) {
  CStringArray arr;
  CParamReader().SplitFields(strParam, &arr);
  std::vector<std::string> values;
  for (INT_PTR k = 0; k < arr.GetSize(); ++k) {
    values.emplace_back(arr[k].GetString(), static_cast<size_t>(arr[k].GetLength()));
  }
  return values;
}

CString Text(const std::string& str) { return CString(str.data(), static_cast<int>(str.size())); }

const std::string kWritten =
    "_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=1_#F03=1_#F04=2330.TW_#F05=101.5_#F06=98"
    "_#F07=8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";

// Strings of every shape the reader knows, and ones whose places pass 16 bits.
std::vector<std::string> ParamShapes() {
  // 70000 is above 65535, so an offset or length kept in 16 bits would wrap.
  const std::string strLong(70000, 'x');
  // Besides a full string with and without progress, the shapes cover an empty string, F03 before
  // F02, missing leading fields, F05 given twice, an empty last field and a marker cut off in the
  // middle. The last three push the offsets, one length, or both past 16 bits.
  return {kWritten,
          kWritten + "_#F08=1,2024/01/02_09:31:00,2,101.5000,",
          "",
          "_#F00=1.00_#F01=t_#F03=0_#F02=1_#F04=X",
          "_#F04=X_#F05=Y_#F05=101.5_#F06=98",
          "_#F07=",
          "_#F00=1.00_#F0",
          strLong + kWritten,
          kWritten + "_#F08=" + strLong,
          "_#F04=" + strLong + "_#F05=101.5" + strLong + "_#F06=98"};
}

TEST(ParamFields, ReadAsTheReaderSplitsAndShareTheStoredBuffer) {
  for (const std::string& str : ParamShapes()) {
    SCOPED_TRACE(str.substr(0, 60));
    const CString strParam = Text(str);
    CParamFields fields;
    fields.Split(strParam, CParamReader());
    EXPECT_EQ(Views(fields), Split(strParam));
    // Compares addresses, not text: splitting must share the CString's buffer and not copy it.
    EXPECT_EQ(fields.Text().GetString(), strParam.GetString());
    for (INT_PTR k = 0; k < fields.GetSize(); ++k) {
      EXPECT_EQ(std::string(fields[k].GetString()), Views(fields)[static_cast<size_t>(k)]);
    }
  }
}

TEST(ParamFields, WritesChangeOnlyTheirFieldAndGiveTheTextANewBuffer) {
  for (const std::string& str : ParamShapes()) {
    SCOPED_TRACE(str.substr(0, 60));
    CParamFields fields;
    // The source CString is a temporary that is gone after this line, so the fields must hold
    // their own reference to the buffer.
    fields.Split(Text(str), CParamReader());
    std::vector<std::string> expected = Split(Text(str));

    const char* pszBefore = fields.Text().GetString();
    // Keeping a second reference stops the old buffer from being freed. Otherwise the new text
    // could land at the same address and the pointer comparison would mean nothing. strHeld2 does
    // the same for the second write.
    const CString strHeld = fields.Text();  // as the trigger's plan holds it
    fields.SetAt(5, "99.5");
    // Relies on the split giving at least six entries for every shape, the empty string included.
    expected[5] = "99.5";
    EXPECT_EQ(Views(fields), expected);
    EXPECT_NE(fields.Text().GetString(), pszBefore);

    // "" for "" still tells the change.
    pszBefore = fields.Text().GetString();
    const CString strHeld2 = fields.Text();
    fields.SetAt(5, "");
    expected[5] = "";
    EXPECT_EQ(Views(fields), expected);
    EXPECT_NE(fields.Text().GetString(), pszBefore);

    fields.SetSize(7);
    expected.resize(7);
    EXPECT_EQ(Views(fields), expected);
    // Growing again must give empty fields, as resize does for the expected list, and not bring
    // back the values cut off at 7.
    fields.SetSize(9);
    expected.resize(9);
    EXPECT_EQ(Views(fields), expected);

    fields.RemoveAll();
    EXPECT_EQ(fields.GetSize(), 0);
  }
}

// Runs the same random steps on both containers and compares them in full after each one. The
// fixed seed makes a failure repeat at the same step.
TEST(OrderList, FollowsTheFrameworksArrayThroughAnyAddsAndRemovals) {
  std::mt19937 random(7);
  std::vector<CZedodoOrder*> pointers;
  // Made-up addresses from 16 to 1024. They are only stored and compared, so neither container may
  // follow or free them. Drawing from 64 of them gives plenty of duplicates.
  for (uintptr_t i = 1; i <= 64; ++i) pointers.push_back(reinterpret_cast<CZedodoOrder*>(i * 16));
  COrderList list;
  CArray<CZedodoOrder*, CZedodoOrder*> model;
  for (int step = 0; step < 2000; ++step) {
    // Six in ten steps add and three in ten remove a range. What is left, including removals that
    // meet an empty list, clears both lists one time in eight, so they get time to grow in
    // between.
    const unsigned nKind = random() % 10;
    if (nKind < 6) {
      CZedodoOrder* p = pointers[random() % pointers.size()];
      ASSERT_EQ(list.Add(p), model.Add(p));
    } else if (nKind < 9 && !model.IsEmpty()) {
      const auto pick = [&](INT_PTR n) { return static_cast<INT_PTR>(random() % n); };
      const INT_PTR nIndex = pick(model.GetSize());
      // Keeps the range inside the list: with 5 entries and index 3 the count is 1 or 2.
      const INT_PTR nCount = 1 + pick(model.GetSize() - nIndex);
      list.RemoveAt(nIndex, nCount);
      model.RemoveAt(nIndex, nCount);
    } else if (random() % 8 == 0) {
      list.RemoveAll();
      model.RemoveAll();
    }
    ASSERT_EQ(list.GetSize(), model.GetSize());
    ASSERT_EQ(list.GetUpperBound(), model.GetUpperBound());
    ASSERT_EQ(list.IsEmpty(), model.IsEmpty());
    for (INT_PTR i = 0; i < model.GetSize(); ++i) ASSERT_EQ(list[i], model[i]);
  }
}

TEST(SymbolSlots, HoldFourHandlesAndRefuseOtherSlots) {
  CSymbolSlots slots;
  int a = 0, b = 0;
  EXPECT_TRUE(slots.SetAt(0, &a));
  EXPECT_TRUE(slots.SetAt(3, &b));
  EXPECT_FALSE(slots.SetAt(4, &a));
  EXPECT_FALSE(slots.SetAt(-1, &a));
  // Storing null in a valid slot succeeds but leaves it empty, so only slots 0 and 3 are counted.
  EXPECT_TRUE(slots.SetAt(1, nullptr));
  EXPECT_EQ(slots.GetCount(), 2);
  void* h = &b;
  EXPECT_FALSE(slots.Lookup(1, h));
  EXPECT_FALSE(slots.Lookup(4, h));
  EXPECT_EQ(h, &b);  // untouched when not found
  EXPECT_TRUE(slots.Lookup(0, h));
  EXPECT_EQ(h, &a);
  slots.RemoveAll();
  EXPECT_EQ(slots.GetCount(), 0);
  EXPECT_FALSE(slots.Lookup(3, h));
}

// The sanitizer run shows every replaced or held array freed once.
TEST(TradeTimes, OwnTheirArraysByIdAndFreeWhatTheyReplace) {
  // The arrays belong to times once they are stored, so the test deletes none of them.
  CTradeTimes times;
  CUIntArray* pFirst = new CUIntArray;
  CUIntArray* pOther = new CUIntArray;
  times.SetAt("TXF.TF", pFirst);
  times.SetAt("2330.TW", pOther);
  // Freeing the old value before storing the new one would leave a dangling pointer here, because
  // both are the same array.
  times.SetAt("TXF.TF", pFirst);  // the same array again: kept
  CUIntArray* pFound = nullptr;
  ASSERT_TRUE(times.Lookup("TXF.TF", pFound));
  EXPECT_EQ(pFound, pFirst);
  CUIntArray* pNew = new CUIntArray;
  // From here pFirst is freed and must not be used again. Replacing a value adds no entry, so the
  // count stays at 2.
  times.SetAt("TXF.TF", pNew);
  ASSERT_TRUE(times.Lookup("TXF.TF", pFound));
  EXPECT_EQ(pFound, pNew);
  EXPECT_EQ(times.GetCount(), 2);
  // The id must match in full; a prefix of a stored id finds nothing.
  EXPECT_FALSE(times.Lookup("TXF", pFound));
  times.RemoveAll();
  EXPECT_TRUE(times.IsEmpty());
  times.SetAt("TXF.TF", new CUIntArray);  // the destructor frees what is still held
}

}  // namespace
