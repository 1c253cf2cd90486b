// Every string of the table loads, in the module's own state, to the CP950 bytes that iconv gives
// for the UTF-8 source; in any other state the module's strings are not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "src/module/module_state.h"
#include "src/resources/expected_strings.h"
#include "tests/support/cp950.h"
#include "src/support/text.h"

namespace {

TEST(StringTable, EveryIdLoadsItsCp950Bytes) {
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  ASSERT_EQ(AllStrings().size(), 63u);
  for (const ExpectedString& e : AllStrings()) {
    CString s = LoadText(e.nID);
    EXPECT_EQ(std::string(static_cast<const char*>(s), s.GetLength()), e.bytes) << "id " << e.nID;
  }
}

TEST(StringTable, KnownTextsAndEscapes) {
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  EXPECT_EQ(std::string(LoadText(5004)), Cp950("現價"));
  EXPECT_EQ(std::string(LoadText(5005)), Cp950("≧"));
  EXPECT_EQ(std::string(LoadText(5005)), "\xA1\xD9");
  // An id the table lacks gives an empty string, not a stale buffer.
  EXPECT_TRUE(LoadText(4999).IsEmpty());
}

TEST(StringTable, OtherModuleStateHasNoPluginStrings) {
  // A module state whose resources are some other module's (Win32's null handle would mean the
  // executable, which here is this test and holds the strings).
  AFX_MODULE_STATE other;
#ifdef _WIN32
  other.m_hCurrentResourceHandle = GetModuleHandleA("kernel32.dll");
#endif
  AFX_MAINTAIN_STATE2 state(&other);
  EXPECT_TRUE(LoadText(5004).IsEmpty());
}

TEST(StringTable, StateIsRestoredOnEveryWayOut) {
  AFX_MODULE_STATE* before = AfxGetModuleState();
  try {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
    AfxThrowHResult(E_INVALIDARG);
  } catch (const CHResultException& e) {
    EXPECT_EQ(e.m_hr, E_INVALIDARG);
  }
  EXPECT_EQ(AfxGetModuleState(), before);
}

}  // namespace
