// The host reads the shared records in place and calls the interfaces by slot, so both are checked
// here against the host's figures. Exact 32-bit offsets apply where pointers are 32 bits wide
// (the win32 build); wider native builds still have to keep every member in its declared order.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/sdk.h"

namespace {

// One member of a shared record: where this build's compiler put it, beside the place the host
// reads it from. FIELD fills the entry, so offset and size follow the compiled class while
// offset32 is typed in by hand.
struct Field {
  const char* name;
  size_t offset;
  size_t size;
  // Compared only when pointers are 32 bits wide; a wider build carries the number without using
  // it.
  size_t offset32;  // where the host expects it
};

// One shared class or struct with its members. The name is used in failure messages and also
// becomes part of the test's name.
struct Record {
  const char* name;
  size_t size;
  size_t size32;
  // Must be in declaration order and not empty: the order test compares each entry with the one
  // before it and then takes back().
  std::vector<Field> fields;
};

// The member name is turned into text and also used in offsetof and sizeof, so renaming or
// removing a member stops the build here instead of leaving a stale row.
#define FIELD(type, member, off32) \
  Field { #member, offsetof(type, member), sizeof(type::member), off32 }

// COrderSettings has a virtual function, so it is not a standard-layout type and offsetof on it is
// only conditionally supported in C++. Keep every FIELD row between this marker and its closing
// partner.
OCO_SDK_OFFSETOF_BEGIN
const Record kRecords[] = {
    {"CZedodoOrder",
     sizeof(CZedodoOrder),
     104,
     {FIELD(CZedodoOrder, m_nReserved, 4),    FIELD(CZedodoOrder, m_eType, 8),
      FIELD(CZedodoOrder, m_eTT, 12),         FIELD(CZedodoOrder, m_eBS, 16),
      FIELD(CZedodoOrder, m_eBS1, 20),        FIELD(CZedodoOrder, m_eBS2, 24),
      FIELD(CZedodoOrder, m_eOT, 28),         FIELD(CZedodoOrder, m_ePT, 32),
      FIELD(CZedodoOrder, m_eOffset, 36),     FIELD(CZedodoOrder, m_eCond, 40),
      FIELD(CZedodoOrder, m_strAccSSID, 44),  FIELD(CZedodoOrder, m_strTradeID, 48),
      FIELD(CZedodoOrder, m_strAccUI, 52),    FIELD(CZedodoOrder, m_strTradeKEY, 56),
      FIELD(CZedodoOrder, m_strProdID, 60),   FIELD(CZedodoOrder, m_strProdName, 64),
      FIELD(CZedodoOrder, m_strProdID2, 68),  FIELD(CZedodoOrder, m_strProdName2, 72),
      FIELD(CZedodoOrder, m_nOrderVol, 76),   FIELD(CZedodoOrder, m_tSendTime, 80),
      FIELD(CZedodoOrder, m_fOrderPrice, 88), FIELD(CZedodoOrder, m_strBatch, 96)}},
    {"COrderSettings",
     sizeof(COrderSettings),
     112,
     {FIELD(COrderSettings, m_nReserved, 4),     FIELD(COrderSettings, m_eType, 8),
      FIELD(COrderSettings, m_eTT, 12),          FIELD(COrderSettings, m_eBS, 16),
      FIELD(COrderSettings, m_eBS1, 20),         FIELD(COrderSettings, m_eBS2, 24),
      FIELD(COrderSettings, m_eOT, 28),          FIELD(COrderSettings, m_ePT, 32),
      FIELD(COrderSettings, m_eWPT, 36),         FIELD(COrderSettings, m_eOffset, 40),
      FIELD(COrderSettings, m_eCond, 44),        FIELD(COrderSettings, m_strAccSSID, 48),
      FIELD(COrderSettings, m_strTradeID, 52),   FIELD(COrderSettings, m_strAccUI, 56),
      FIELD(COrderSettings, m_strTradeKEY, 60),  FIELD(COrderSettings, m_strProdID, 64),
      FIELD(COrderSettings, m_strProdName, 68),  FIELD(COrderSettings, m_strProdID2, 72),
      FIELD(COrderSettings, m_strProdName2, 76), FIELD(COrderSettings, m_nVol, 80),
      FIELD(COrderSettings, m_nVolDivide, 84),   FIELD(COrderSettings, m_nInterval, 88),
      FIELD(COrderSettings, m_fPrice, 96),       FIELD(COrderSettings, m_nSpread, 104)}},
    {"TaskStatusRecord",
     sizeof(TaskStatusRecord),
     84,
     {FIELD(TaskStatusRecord, m_strRuleGUID, 0),     FIELD(TaskStatusRecord, m_strTaskGUID, 4),
      FIELD(TaskStatusRecord, m_strParam, 8),        FIELD(TaskStatusRecord, m_strOrderText, 12),
      FIELD(TaskStatusRecord, m_strTriggerName, 16), FIELD(TaskStatusRecord, m_strCondition, 20),
      FIELD(TaskStatusRecord, m_strRuleName, 24),    FIELD(TaskStatusRecord, m_strSendMode, 28),
      FIELD(TaskStatusRecord, m_strOrderName, 32),   FIELD(TaskStatusRecord, m_strOrderDesc, 36),
      FIELD(TaskStatusRecord, m_strSpread, 40),      FIELD(TaskStatusRecord, m_strVolumeText, 44),
      FIELD(TaskStatusRecord, m_nStatus, 48),        FIELD(TaskStatusRecord, m_nPrevStatus, 52),
      FIELD(TaskStatusRecord, m_nSentCount, 56),     FIELD(TaskStatusRecord, m_nSentVolume, 60),
      FIELD(TaskStatusRecord, m_tCreated, 64),       FIELD(TaskStatusRecord, m_bTextsReady, 72),
      FIELD(TaskStatusRecord, m_strConfirmText, 76), FIELD(TaskStatusRecord, m_strAccount, 80)}},
    {"TaskSummary",
     sizeof(TaskSummary),
     88,
     {FIELD(TaskSummary, m_strRuleGUID, 0),    FIELD(TaskSummary, m_strTaskGUID, 4),
      FIELD(TaskSummary, m_nStatus, 8),        FIELD(TaskSummary, m_strStatusText, 12),
      FIELD(TaskSummary, m_strAccUI, 16),      FIELD(TaskSummary, m_strTradeID, 20),
      FIELD(TaskSummary, m_tCreated, 24),      FIELD(TaskSummary, m_strTriggerName, 32),
      FIELD(TaskSummary, m_strRuleName, 36),   FIELD(TaskSummary, m_strCondition, 40),
      FIELD(TaskSummary, m_strSendMode, 44),   FIELD(TaskSummary, m_strOrderName, 48),
      FIELD(TaskSummary, m_strOrderDesc, 52),  FIELD(TaskSummary, m_strSpread, 56),
      FIELD(TaskSummary, m_strVolumeText, 60), FIELD(TaskSummary, m_nSentVolume, 64),
      FIELD(TaskSummary, m_strProdID, 68),     FIELD(TaskSummary, m_strProdID2, 72),
      FIELD(TaskSummary, m_strOrderText, 76),  FIELD(TaskSummary, m_strProgress, 80),
      FIELD(TaskSummary, m_eType, 84)}},
};
OCO_SDK_OFFSETOF_END
#undef FIELD

class SharedRecordLayout : public ::testing::TestWithParam<Record> {};

// Holds at any pointer width, because it compares the build's own offsets with each other and not
// with the host's. Gaps are allowed: in 32-bit COrderSettings, m_nInterval ends at 88 + 4 = 92 and
// m_fPrice starts at 96.
TEST_P(SharedRecordLayout, MembersKeepDeclaredOrderWithoutOverlap) {
  const Record& r = GetParam();
  // Starts at 1 because the first member has no predecessor in the list; its own offset is checked
  // only by the 32-bit test.
  for (size_t i = 1; i < r.fields.size(); ++i) {
    const Field& prev = r.fields[i - 1];
    EXPECT_GE(r.fields[i].offset, prev.offset + prev.size)
        << r.name << "::" << r.fields[i].name << " overlaps or precedes " << prev.name;
  }
  const Field& last = r.fields.back();
  // Greater-or-equal leaves room for tail padding: 32-bit COrderSettings ends its last member at
  // 104 + 4 = 108 but is 112 bytes long.
  EXPECT_GE(r.size, last.offset + last.size) << r.name;
}

// Exact comparison, which also notices a member added to the class but not listed here if it moves
// a later member or changes the total size.
TEST_P(SharedRecordLayout, MatchesHostFiguresIn32BitMemory) {
  // GTEST_SKIP returns from the test body, so the comparisons below do not run in a wider build
  // and the test is reported as skipped, not passed.
  if (!OCO_SDK_LAYOUT_32) GTEST_SKIP() << "host figures are for 32-bit pointers";
  const Record& r = GetParam();
  EXPECT_EQ(r.size32, r.size) << r.name;
  for (const Field& f : r.fields) EXPECT_EQ(f.offset32, f.offset) << r.name << "::" << f.name;
}

// Runs both tests above once per row of kRecords, so a new record needs only a new row.
INSTANTIATE_TEST_SUITE_P(Sdk, SharedRecordLayout, ::testing::ValuesIn(kRecords),
                         [](const ::testing::TestParamInfo<Record>& info) {
                           // GoogleTest accepts only letters, digits and underscores in this
                           // suffix and wants it unique, so Record::name has to stay a plain
                           // identifier that no other row uses.
                           return std::string(info.param.name);
                         });

// The 1-based vtable slot of a virtual member function. GCC represents a pointer to a virtual
// member as 1 + the entry's byte offset in the vtable, on Linux and on mingw alike.
template <class C, class F>
int SlotOf(F C::*pmf) {
  // Mirrors the two-word member pointer of the GCC representation: the function word, then the
  // adjustment to this. Only the first word is read.
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } rep;
  // Stops the build on a compiler whose member pointers have another size, where the decoding
  // below would read the wrong bytes.
  static_assert(sizeof(pmf) == sizeof(rep), "unexpected member-pointer representation");
  // C++ has no cast from a member pointer to an integer, so the bytes are copied out.
  std::memcpy(&rep, &pmf, sizeof rep);
  // Expected slots start at 1, so 0 never matches and an operation that lost its virtual fails the
  // test.
  if ((rep.ptr & 1) == 0) return 0;  // not virtual
  // The third virtual function has byte offset 8 with 4-byte pointers, stored as 9: (9 - 1) / 4 +
  // 1 = 3. With 8-byte pointers it is 17, and (17 - 1) / 8 + 1 is again 3, so the slot tests need
  // no 32-bit condition.
  return static_cast<int>((rep.ptr - 1) / sizeof(void*)) + 1;
}

struct Slot {
  const char* name;
  int slot;
  int expected;
};

// Taking &cls::op needs a single function of that name; an overload would leave SlotOf unable to
// deduce its type.
#define SLOT(cls, op, n) \
  Slot { #cls "::" #op, SlotOf(&cls::op), n }

// EXPECT_EQ does not stop at a mismatch, so one run lists every operation that moved.
void ExpectSlots(const std::vector<Slot>& slots) {
  for (const Slot& s : slots) EXPECT_EQ(s.expected, s.slot) << s.name;
}

// Only some slots are listed, such as 1, 2 and then 6 of IHostService. An entry inserted before a
// listed one is noticed, but two unlisted neighbours that change places are not.
TEST(InterfaceSlots, HostObjectsAnswerInTheHostsSlots) {
  ExpectSlots({
      SLOT(IRuleHost, GetHostService, 7),      SLOT(IRuleHost, GetOrderHost, 8),
      SLOT(IHostService, GetUnitService, 1),   SLOT(IHostService, GetLog, 2),
      SLOT(IHostService, MakeKeyFromParts, 6), SLOT(IHostService, SplitKey, 7),
      SLOT(IHostService, GetNextTickPrice, 8), SLOT(IHostService, GetSymbolPrice, 10),
      SLOT(IHostService, GetSpreadPrice, 11),  SLOT(IHostService, PriceToText, 13),
      SLOT(IHostService, IsValidNumber, 21),   SLOT(IHostService, SearchSymbol, 25),
      SLOT(IHostService, PriceEqual, 30),      SLOT(IHostService, PriceGreaterEqual, 31),
      SLOT(IHostService, PriceLessEqual, 32),  SLOT(IHostLog, Write, 1),
      SLOT(IUnitService, GetUnitSize, 5),      SLOT(IUnitService, GetUnitWord, 8),
      SLOT(IOrderHost, GetColor, 5),           SLOT(IOrderHost, SendOrders, 24),
      SLOT(COrderSettings, GetOrderText, 3),
  });
}

// Each interface counts from 1 on its own, although one rule object implements both. Only
// positions are compared: a changed parameter or return type still passes. A virtual destructor
// placed first would take two vtable entries under this ABI and shift every number by 2.
TEST(InterfaceSlots, RuleObjectOperationsInSlotOrder) {
  ExpectSlots({
      SLOT(ITradeRule, GetGUID, 1),
      SLOT(ITradeRule, GetPanelHwnd, 2),
      SLOT(ITradeRule, GetPanelWnd, 3),
      SLOT(ITradeRule, MakeTask, 4),
      SLOT(ITradeRule, MakeTaskFromParam, 5),
      SLOT(ITradeRule, LoadParam, 6),
      SLOT(ITradeRule, StripProgress, 7),
      SLOT(ITradeRule, Release, 8),
      SLOT(ITradeRule, GetName, 9),
      SLOT(ITradeRule, SetTradeSymbol, 10),
      SLOT(ITradeRule, SetReserved, 11),
      SLOT(ITradeRule, SetDPI, 12),
      SLOT(IkaTradeRuleDlg, GetVersion, 1),
      SLOT(IkaTradeRuleDlg, GetFlag, 2),
      SLOT(IkaTradeRuleDlg, Init, 3),
      SLOT(IkaTradeRuleDlg, QueryText, 4),
      SLOT(IkaTradeRuleDlg, SetParam, 5),
      SLOT(IkaTradeRuleDlg, CreateControls, 6),
      SLOT(IkaTradeRuleDlg, LayoutControls, 7),
      SLOT(IkaTradeRuleDlg, DestroyControls, 8),
      SLOT(IkaTradeRuleDlg, ApplyFont, 9),
  });
}

// An operation inserted ahead of CheckSendOrder would move it from 7 to 8 and push the three after
// it along too, giving four failures. One appended after the last operation changes no listed slot
// and passes unnoticed, so add its row here by hand.
TEST(InterfaceSlots, TaskOperationsInSlotOrder) {
  ExpectSlots({
      SLOT(ITradeTask, GetStatus, 1),
      SLOT(ITradeTask, CheckTask, 2),
      SLOT(ITradeTask, SetStatusStartStop, 3),
      SLOT(ITradeTask, GetTaskSummary, 4),
      SLOT(ITradeTask, Release, 5),
      SLOT(ITradeTask, GetTaskGUID, 6),
      SLOT(ITradeTask, CheckSendOrder, 7),
      SLOT(ITradeTask, GetStatusRecord, 8),
      SLOT(ITradeTask, CancelOrder, 9),
      SLOT(ITradeTask, ScheduleOrders, 10),
      SLOT(IkaTradeRuleCheckPrice, SetHostService, 1),
      SLOT(IkaTradeRuleCheckPrice, SetOrderHost, 2),
      SLOT(IkaTradeRuleCheckPrice, SetSymbol, 3),
      SLOT(IkaTradeRuleCheckPrice, SubscribeSymbol, 4),
      SLOT(IkaTradeRuleCheckPrice, ReleaseSymbols, 5),
      SLOT(IkaTradeRuleCheckPrice, SetIdentity, 6),
      SLOT(IkaTradeRuleCheckPrice, SetTradeData, 7),
      SLOT(IkaTradeRuleCheckPrice, SetOrderParam, 8),
      SLOT(IkaTradeRuleCheckPrice, CopySettingData, 9),
      SLOT(IkaTradeRuleCheckPrice, GetSymbolDisplayName, 10),
      SLOT(IkaTradeRuleCheckPrice, GetOrderDescription, 11),
      SLOT(IkaTradeRuleCheckPrice, RemoveAllOrders, 12),
      SLOT(IkaTradeRuleCheckPrice, FillOrder, 13),
      SLOT(IkaTradeRuleCheckPrice, GetOrderPrice, 14),
      SLOT(IkaTradeRuleCheckPrice, TradeVolDivide, 15),
      SLOT(IkaTradeRuleCheckPrice, RestoreOrders, 16),
  });
}

#undef SLOT

}  // namespace
