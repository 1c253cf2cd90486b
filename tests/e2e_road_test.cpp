// The road of one condition through the built module, as a workstation drives it: the module
// loaded by name (the DLL under Wine, the .so natively), the panel filled with clicks and keys
// offered to ReceiveMsg first, MakeTask, quotes to CheckTask, the sending cycle on the host
// kit's clock, the task list, a restart from the stored progress string, and release. The host
// kit is the host; the test links none of the plug-in's code.
#include <gtest/gtest.h>
#include <windows.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "host/hostlib/quote_proxy.h"
#include "host/kit/quote_record_builder.h"
#include "host/hostlib/registry.h"
#include "platform/afx/afx.h"
#include "sdk/trade_task.h"
#include "src/module/exports.h"
#include "src/rule/oco_ids.h"
#include "tests/message_box_capture.h"
#include "tests/support/cp950.h"

namespace {

using hostkit::Bytes;
using hostkit::QuoteProxy;

const int kTW = 1;
const int kTF = 2;
// 2024-01-02 09:00:00 in Taipei.
const __time64_t kOpening = 1704157200;

const char* HostClass() {
  static const char* const s_pszName = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OcoRoadHost";
    RegisterClassA(&wc);
    return "OcoRoadHost";
  }();
  return s_pszName;
}

// The value of one field of a parameter string ("" when absent); the progress field runs to
// the end.
std::string Field(const std::string& strParam, int k) {
  char szKey[8];
  snprintf(szKey, sizeof szKey, "_#F%02d=", k);
  const size_t at = strParam.find(szKey);
  if (at == std::string::npos) return "";
  const size_t start = at + 6;
  const size_t end = strParam.find("_#F", start);
  return strParam.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One SendOrders call as the host saw it: when, and the volume and price of each order.
struct Send {
  __time64_t t;
  std::vector<int> volumes;
  std::vector<double> prices;
};

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    m_hModule = LoadLibraryA("kaTradeRule_Tarsel_OCO.dll");
    ASSERT_NE(m_hModule, nullptr);
    m_pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(
        reinterpret_cast<void*>(GetProcAddress(m_hModule, "GetTradeRule")));
    m_pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(
        reinterpret_cast<void*>(GetProcAddress(m_hModule, "ReceiveMsg")));
#else
    m_hModule = dlopen(OCO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_hModule, nullptr) << dlerror();
    m_pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(dlsym(m_hModule, "GetTradeRule"));
    m_pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(dlsym(m_hModule, "ReceiveMsg"));
#endif
    ASSERT_NE(m_pfnGetTradeRule, nullptr);
    ASSERT_NE(m_pfnReceiveMsg, nullptr);

    hostkit::Registry& reg = hostkit::Registry::Instance();
    reg.Clear();
    QuoteProxy::Instance().Reset();
    reg.AddExchange({kTW, "TW"});
    reg.AddExchange({kTF, "TF"});
    reg.AddLadder(hostkit::KitLadder{7, 1, 5, {}});  // half a point everywhere
    // Directory type 1 shows prices with the tick's decimals: 10150 reads 101.5.
    AddSymbol("TXF", "TF", kTF, "TXF", 8451345);
    AddSymbol("2330", "TW", kTW, Cp950("台積電"), 9001330);
    AfxSetClockOverride(kOpening - 60);

    // Futures: one lot is one unit.
    m_settings.SetOrderText("TXF B 10");
    m_settings.m_eType = 1;
    m_settings.m_eTT = 0;
    m_settings.m_eBS = 'B';
    m_settings.m_eCond = 'R';
    m_settings.m_strProdID = "TXF.TF";
    m_settings.m_strProdName = "TXF";
    m_settings.m_fPrice = 101.0;

    m_pPrevState = AfxSetModuleState(&m_callerState);
    m_pBoxes = std::make_unique<MessageBoxCapture>();
    m_hHost = CreateWindowExA(0, HostClass(), "workstation", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_hHost, nullptr);
#ifdef _WIN32
    SetForegroundWindow(m_hHost);
    SetActiveWindow(m_hHost);
#endif
    m_host.Orders().OnSend([this](CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) {
      Send send{AfxGetCurrentTime64(), {}, {}};
      for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) {
        send.volumes.push_back((*pOrders)[i]->m_nOrderVol);
        send.prices.push_back((*pOrders)[i]->m_fOrderPrice);
      }
      m_sends.push_back(send);
    });
  }

  void TearDown() override {
    if (m_pTask != nullptr) m_pTask->Release();
    if (m_pRule != nullptr) m_pRule->Release();
    if (m_hHost != nullptr) DestroyWindow(m_hHost);
    Pump();
    EXPECT_EQ(AfxGetModuleState(), &m_callerState);
    EXPECT_TRUE(m_pBoxes->Boxes().empty()) << m_pBoxes->Boxes()[0].strText;
    m_pBoxes.reset();
    AfxSetModuleState(m_pPrevState);
    AfxClearClockOverride();
#ifdef _WIN32
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
#else
    if (m_hModule != nullptr) dlclose(m_hModule);
#endif
  }

  static void AddSymbol(const char* pszCode, const char* pszExchange, int nExchange,
                        const std::string& strName, int nWindow) {
    hostkit::KitSymbol symbol;
    symbol.strCode = pszCode;
    symbol.strExchange = pszExchange;
    symbol.strID = symbol.strCode + "." + pszExchange;
    symbol.strName = strName;
    symbol.nExchangeID = nExchange;
    symbol.nType = 1;
    symbol.nDP = 2;
    symbol.nSpreadType = 7;
    symbol.arrWindows[0] = nWindow;
    hostkit::Registry::Instance().AddSymbol(symbol);
  }

  // A rule as the workstation sets one up in its order window (a restart makes a fresh one).
  void OpenRule() {
    m_pRule = m_pfnGetTradeRule(m_hHost, &m_host, nullptr, m_hHost);
    ASSERT_NE(m_pRule, nullptr);
    ASSERT_EQ(AfxGetModuleState(), &m_callerState);
    m_hPanel = m_pRule->GetPanelHwnd();
    ASSERT_NE(m_hPanel, nullptr);
    ShowWindow(m_hPanel, SW_SHOW);
    MoveWindow(m_hPanel, 0, 0, 420, 220, TRUE);
    m_pRule->SetDPI(96);
    m_pRule->SetTradeSymbol(0, "TXF", "TF");
    Pump();
  }

  void CloseRule() {
    m_pRule->Release();
    m_pRule = nullptr;
    Pump();
  }

  // The host's loop: every queued message is offered to the plug-in first.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (!m_pfnReceiveMsg(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }

  void Key(UINT vk) {
#ifdef _WIN32
    const LPARAM lScan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
#else
    const LPARAM lScan = 0;
#endif
    MSG down = {GetFocus(), WM_KEYDOWN, vk, lScan | 1, 0, {0, 0}};
    if (!m_pfnReceiveMsg(&down)) {
      TranslateMessage(&down);
      DispatchMessageA(&down);
    }
    Pump();
    MSG up = {GetFocus(), WM_KEYUP, vk, lScan | 1 | static_cast<LPARAM>(0xC0000000u), 0, {0, 0}};
    if (!m_pfnReceiveMsg(&up)) {
      TranslateMessage(&up);
      DispatchMessageA(&up);
    }
    Pump();
  }

  // Digits, a period and capital letters, as their keys.
  void Type(const std::string& strText) {
    for (char ch : strText) Key(ch == '.' ? VK_OEM_PERIOD : static_cast<UINT>(ch));
  }

  void Click(int nID) {
    SendMessageA(GetDlgItem(m_hPanel, nID), BM_CLICK, 0, 0);
    Pump();
  }

  HWND Ctl(int nID) const { return GetDlgItem(m_hPanel, nID); }

  std::string Text(int nID) const {
    char buf[256] = {};
    const int n = GetWindowTextA(Ctl(nID), buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
  }

  // The user starts the condition: 1 with m_pTask set.
  int Start() {
    ITradeTask* pTask = nullptr;
    const int nResult = m_pRule->MakeTask(&m_settings, &pTask);
    EXPECT_EQ(AfxGetModuleState(), &m_callerState);
    if (nResult == 1) m_pTask = pTask;
    return nResult;
  }

  // The host stores the condition, releases the task and the rule, and after the restart
  // rebuilds it on a fresh panel. Returns *pbSending.
  int Restart() {
    const std::string strStored = Summary().strProgress;
    EXPECT_FALSE(Field(strStored, 8).empty()) << strStored;
    m_pTask->Release();
    m_pTask = nullptr;
    CloseRule();
    EXPECT_EQ(QuoteProxy::Instance().Outstanding(), 0);
    OpenRule();
    ITradeTask* pTask = nullptr;
    int bSending = -1;
    EXPECT_EQ(m_pRule->MakeTaskFromParam(strStored.c_str(), &m_settings, &pTask, &bSending), 1);
    m_pTask = pTask;
    return bSending;
  }

  struct Fired {
    int nResult = -1;
    int bFired = 0;
    int nSendMode = 0;
    CString strBatch;
  };

  // A quote and tick notification of one symbol at a raw price (two decimals), now.
  Fired Quote(int nExchange, const char* pszCode, int nPrice) {
    struct tm tmNow;
    AfxLocalTime64(AfxGetCurrentTime64(), &tmNow);
    hostkit::QuoteRecordBuilder b(nExchange, pszCode, 1, 1);
    b.SetFlags(1)
        .SetTime(tmNow.tm_hour * 10000 + tmNow.tm_min * 100 + tmNow.tm_sec)
        .SetPrice(nPrice);
    b.Quote(5, '1');
    b.Tick(48, nPrice);
    std::vector<BYTE> bytes = b.Build();
    Fired f;
    f.nResult =
        m_pTask->CheckTask(hostkit::AsQuoteRecord(bytes), &f.bFired, &f.nSendMode, &f.strBatch);
    return f;
  }

  // Passes of the sending cycle, one a second, for nSeconds; stops early once the task is done.
  void RunCycle(int nSeconds) {
    for (int i = 0; i < nSeconds; ++i) {
      struct tm tmNow;
      ASSERT_TRUE(AfxLocalTime64(AfxGetCurrentTime64(), &tmNow));
      const int nDate = (tmNow.tm_year + 1900) * 10000 + (tmNow.tm_mon + 1) * 100 + tmNow.tm_mday;
      const int nTime = tmNow.tm_hour * 10000 + tmNow.tm_min * 100 + tmNow.tm_sec;
      int bSent = -1;
      int bDone = -1;
      ASSERT_EQ(m_pTask->CheckSendOrder(nDate, nTime, &bSent, &bDone), 1);
      if (bDone == 1) return;
      Tick(1);
    }
  }

  static void Tick(int nSeconds) { AfxSetClockOverride(AfxGetCurrentTime64() + nSeconds); }

  struct Row {
    int nStatus;
    std::string strStatus;
    std::string strProgress;
  };

  Row Summary() {
    TaskSummary summary;
    EXPECT_EQ(m_pTask->GetTaskSummary(&summary), 1);
    return {summary.m_nStatus, Bytes(summary.m_strStatusText), Bytes(summary.m_strProgress)};
  }

  static int Subscriptions(const char* pszID) {
    return QuoteProxy::Instance().QuoteSubscriptions(pszID) +
           QuoteProxy::Instance().TickSubscriptions(pszID);
  }

  void ExpectAllReleased() {
    EXPECT_EQ(QuoteProxy::Instance().Outstanding(), 0);
    EXPECT_EQ(Subscriptions("TXF.TF"), 0);
    EXPECT_EQ(Subscriptions("2330.TW"), 0);
    EXPECT_EQ(QuoteProxy::Instance().BadCalls(), 0);
  }

#ifdef _WIN32
  HMODULE m_hModule = nullptr;
#else
  void* m_hModule = nullptr;
#endif
  PFN_GetTradeRule m_pfnGetTradeRule = nullptr;
  PFN_ReceiveMsg m_pfnReceiveMsg = nullptr;
  hostkit::KitRuleHost m_host;
  hostkit::KitOrderSettings m_settings;
  HWND m_hHost = nullptr;
  HWND m_hPanel = nullptr;
  ITradeRule* m_pRule = nullptr;
  ITradeTask* m_pTask = nullptr;
  std::vector<Send> m_sends;
  std::unique_ptr<MessageBoxCapture> m_pBoxes;
  AFX_MODULE_STATE m_callerState;
  AFX_MODULE_STATE* m_pPrevState = nullptr;
};

// The panel as GetTradeRule hands it over: hidden and unsized, its controls within the extent
// the integrator's guide gives, its second interface reachable from the rule pointer alone.
TEST_F(RoadTest, PanelComesHiddenUnsizedWithItsInterfaceReachable) {
  m_pRule = m_pfnGetTradeRule(m_hHost, &m_host, nullptr, m_hHost);
  ASSERT_NE(m_pRule, nullptr);
  m_hPanel = m_pRule->GetPanelHwnd();
  ASSERT_NE(m_hPanel, nullptr);
  EXPECT_FALSE(IsWindowVisible(m_hPanel));
  RECT rcPanel;
  ASSERT_TRUE(GetClientRect(m_hPanel, &rcPanel));
  EXPECT_EQ(rcPanel.right - rcPanel.left, 0);
  EXPECT_EQ(rcPanel.bottom - rcPanel.top, 0);

  m_pRule->SetDPI(96);
  RECT rcAll = {0, 0, 0, 0};
  for (HWND h = GetWindow(m_hPanel, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    RECT rc;
    ASSERT_TRUE(GetWindowRect(h, &rc));
    MapWindowPoints(nullptr, m_hPanel, reinterpret_cast<POINT*>(&rc), 2);
    if (rc.right > rcAll.right) rcAll.right = rc.right;
    if (rc.bottom > rcAll.bottom) rcAll.bottom = rc.bottom;
  }
  EXPECT_EQ(rcAll.right, 395);
  EXPECT_EQ(rcAll.bottom, 198);

  auto* pDlg = dynamic_cast<IkaTradeRuleDlg*>(m_pRule);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_EQ(Bytes(pDlg->GetVersion()), "1.00");
}

// The ordered symbol triggers; the user confirms; the host restarts between two sends.
TEST_F(RoadTest, ConfirmedSplitOrderSurvivesARestartBetweenItsSends) {
  m_settings.m_nVol = 10;
  m_settings.m_nVolDivide = 3;
  m_settings.m_nInterval = 5;
  OpenRule();
  Click(kSendAtOnceCheckID);  // ask before sending
  SetFocus(Ctl(kSendAtOnceCheckID));
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), Ctl(kPrice1EditID));
  Type("101.5");
  Key(VK_TAB);
  Type("98");
  EXPECT_EQ(Text(kPrice1EditID), "101.5");
  EXPECT_EQ(Text(kPrice2EditID), "98");

  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Subscriptions("TXF.TF"), 2);
  EXPECT_EQ(QuoteProxy::Instance().Outstanding(), 1);
  const std::string strParam = Summary().strProgress;
  EXPECT_EQ(Field(strParam, 2), "0");
  EXPECT_EQ(Field(strParam, 3), "0");
  EXPECT_EQ(Field(strParam, 5), "101.5");
  EXPECT_EQ(Field(strParam, 7), Bytes(m_pTask->GetTaskGUID()));
  EXPECT_EQ(Summary().strStatus, Cp950("洗價中"));

  AfxSetClockOverride(kOpening);
  EXPECT_EQ(Quote(kTW, "2330", 10150).nResult, 0);  // not the trigger symbol
  EXPECT_EQ(Quote(kTF, "TXF", 10000).bFired, 0);    // between the prices
  Tick(1);
  const Fired fired = Quote(kTF, "TXF", 10150);
  ASSERT_EQ(fired.bFired, 1);
  EXPECT_EQ(fired.nSendMode, 2);
  EXPECT_EQ(Summary().strStatus, Cp950("下單確認中"));
  RunCycle(3);
  EXPECT_TRUE(m_sends.empty());  // nothing leaves before the user confirms

  CString strBatch = fired.strBatch;
  ASSERT_EQ(m_pTask->ScheduleOrders(&strBatch), 1);
  const __time64_t tConfirmed = AfxGetCurrentTime64();
  RunCycle(8);  // two sends, then the host goes down
  ASSERT_EQ(m_sends.size(), 2u);
  EXPECT_EQ(Restart(), 1);
  const __time64_t tResumed = AfxGetCurrentTime64();
  EXPECT_EQ(m_pTask->GetStatus(), 4);
  EXPECT_EQ(Subscriptions("TXF.TF"), 2);
  RunCycle(30);

  ASSERT_EQ(m_sends.size(), 4u);
  const __time64_t kWhen[] = {tConfirmed, tConfirmed + 5, tResumed, tResumed + 5};
  const int kVolumes[] = {3, 3, 3, 1};
  for (size_t i = 0; i < m_sends.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_sends[i].t, kWhen[i]);
    ASSERT_EQ(m_sends[i].volumes.size(), 1u);
    EXPECT_EQ(m_sends[i].volumes[0], kVolumes[i]);
    EXPECT_DOUBLE_EQ(m_sends[i].prices[0], 101.0);
  }
  EXPECT_EQ(m_pTask->GetStatus(), 8);
  EXPECT_EQ(Summary().strStatus, Cp950("已完成"));
  RunCycle(10);
  EXPECT_EQ(m_sends.size(), 4u);

  m_pTask->Release();
  m_pTask = nullptr;
  ExpectAllReleased();
}

// A trigger symbol of its own, typed and resolved in the panel; sent at once. The host restarts
// before the condition fires, with a fresh panel that knows nothing of the trigger.
TEST_F(RoadTest, OwnTriggerSymbolFiresAfterARestartAndSendsAtOnce) {
  m_settings.m_nVol = 2;
  OpenRule();
  Click(kOwnSymbolCheckID);
  ASSERT_TRUE(IsWindowEnabled(Ctl(kTriggerEditID)));
  SetFocus(Ctl(kSendAtOnceCheckID));
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), Ctl(kTriggerEditID));
  Type("2330");
  Key(VK_RETURN);
  EXPECT_EQ(Text(kTriggerEditID), Cp950("2330 台積電"));
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), Ctl(kPrice1EditID));
  Type("600");
  Key(VK_TAB);
  Type("580");

  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Subscriptions("TXF.TF"), 2);
  EXPECT_EQ(Subscriptions("2330.TW"), 2);
  EXPECT_EQ(Field(Summary().strProgress, 4), "2330.TW");

  EXPECT_EQ(Restart(), 0);
  EXPECT_EQ(Bytes(m_pTask->GetTaskGUID()), Field(Summary().strProgress, 7));
  EXPECT_EQ(Subscriptions("TXF.TF"), 2);
  EXPECT_EQ(Subscriptions("2330.TW"), 2);
  EXPECT_EQ(Text(kTriggerEditID), Cp950("同交易商品"));  // the fresh panel is left as it is

  AfxSetClockOverride(kOpening);
  EXPECT_EQ(Quote(kTF, "TXF", 50000).nResult, 0);  // the ordered symbol does not trigger
  EXPECT_EQ(Quote(kTW, "2330", 59000).bFired, 0);
  Tick(1);
  const Fired fired = Quote(kTW, "2330", 57950);
  ASSERT_EQ(fired.bFired, 1);
  EXPECT_EQ(fired.nSendMode, 1);
  EXPECT_EQ(m_pTask->GetStatus(), 4);
  RunCycle(5);
  ASSERT_EQ(m_sends.size(), 1u);
  EXPECT_EQ(m_sends[0].volumes, std::vector<int>{2});
  EXPECT_EQ(Summary().strStatus, Cp950("已完成"));

  // The rule goes first; its task lives on until the host lets it go.
  CloseRule();
  EXPECT_EQ(Summary().nStatus, 8);
  m_pTask->Release();
  m_pTask = nullptr;
  ExpectAllReleased();
}

}  // namespace
