// The built plug-in module as a host loads it: found by name, its two exports found by their
// plain names, a rule that works through them, and the caller's framework state given back.
#include <gtest/gtest.h>
#include <windows.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <string>

#include "host/kit/host_objects.h"
#include "platform/afx/afx.h"
#include "src/module/exports.h"
#include "src/rule/oco_ids.h"

namespace {

// Loads the module before each test and unloads it afterwards, with its functions reached by
// address through Find. One test checks which names resolve; the other drives a rule through the
// two entry points from creation to Release. A rule must be released within its test, because its
// code lives in the module that TearDown unloads.
class PluginModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    m_hModule = LoadLibraryA("kaTradeRule_Tarsel_OCO.dll");
#else
    m_hModule = dlopen(OCO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
    // A fatal failure here skips the test body, so Find does not run on a null handle.
    ASSERT_NE(m_hModule, nullptr);
  }
  void TearDown() override {
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(m_hModule));
#else
    dlclose(m_hModule);
#endif
  }
  // Gives null for a name that is not exported, which the negative checks rely on.
  void* Find(const char* pszName) const {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_hModule), pszName));
#else
    return dlsym(m_hModule, pszName);
#endif
  }

  void* m_hModule = nullptr;
};

TEST_F(PluginModuleTest, FindsBothExportsByPlainNameAndNothingElse) {
  EXPECT_NE(Find("GetTradeRule"), nullptr);
  EXPECT_NE(Find("ReceiveMsg"), nullptr);
  EXPECT_EQ(Find("_GetTradeRule"), nullptr);
  // The stdcall suffix counts argument bytes: four 4-byte arguments make 16.
  EXPECT_EQ(Find("GetTradeRule@16"), nullptr);
  EXPECT_EQ(Find("_Z23AfxGetStaticModuleStatev"), nullptr);
  EXPECT_EQ(Find("theApp"), nullptr);
}

TEST_F(PluginModuleTest, MakesAWorkingRuleAndGivesTheCallersStateBack) {
  auto pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(Find("GetTradeRule"));
  auto pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(Find("ReceiveMsg"));
  ASSERT_NE(pfnGetTradeRule, nullptr);
  ASSERT_NE(pfnReceiveMsg, nullptr);

  AFX_MODULE_STATE caller;
  // Makes caller the current state until the scope ends, so a state left switched by the module
  // shows up as a different address.
  AFX_MAINTAIN_STATE2 state(&caller);
  HWND hHost = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(hHost, nullptr);
  hostkit::KitRuleHost host;
  ITradeRule* pRule = pfnGetTradeRule(hHost, &host, nullptr, hHost);
  EXPECT_EQ(AfxGetModuleState(), &caller);
  ASSERT_NE(pRule, nullptr);
  EXPECT_EQ(hostkit::Bytes(pRule->GetName()), "OCO");  // from the module's own string table
  EXPECT_EQ(AfxGetModuleState(), &caller);

  HWND hPanel = pRule->GetPanelHwnd();
  ASSERT_NE(hPanel, nullptr);
  EXPECT_EQ(GetParent(hPanel), hHost);
  // The panel is the module's window object, not the caller's.
  EXPECT_EQ(CWnd::FromHandlePermanent(hPanel), nullptr);

  HWND hPrice = GetDlgItem(hPanel, kPrice1EditID);
  ShowWindow(hPanel, SW_SHOW);
  SetFocus(hPrice);
  // TRUE means the message was consumed, so a host would not dispatch it; FALSE leaves it to the
  // host.
  MSG letter = {hPrice, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(pfnReceiveMsg(&letter), TRUE);
  MSG digit = {hPrice, WM_KEYDOWN, '1', 1, 0, {0, 0}};
  EXPECT_EQ(pfnReceiveMsg(&digit), FALSE);
  // The same letter as above, aimed outside the panel, must pass through.
  MSG host_key = {hHost, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(pfnReceiveMsg(&host_key), FALSE);
  EXPECT_EQ(pfnReceiveMsg(nullptr), FALSE);
  EXPECT_EQ(AfxGetModuleState(), &caller);

  // Released while hHost still exists: destroying the parent first would destroy the panel too and
  // prove nothing about Release.
  pRule->Release();
  EXPECT_EQ(AfxGetModuleState(), &caller);
  EXPECT_FALSE(IsWindow(hPanel));
  DestroyWindow(hHost);
}

}  // namespace
