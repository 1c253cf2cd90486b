/*
 * Sets up a host window with a live rule and its panel, and plays the host's part in driving them.
 * Keys and clicks end in Pump, which offers a queued message to ReceiveMsg and dispatches it when
 * it is not swallowed, so a test sees the settled result. SetUp makes the test's framework state
 * current before the first export call, since NewRule and Receive compare against it. TearDown
 * undoes this in reverse.
 */
#include "tests/panel_fixture.h"

#include "host/hostlib/registry.h"
#include "src/module/exports.h"

namespace {

// The static initializer registers the class once per process; registering the same name again for
// the next test would fail.
const char* HostClass() {
  static const char* const s_pszName = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "OcoTestHost";
    RegisterClassA(&wc);
    return "OcoTestHost";
  }();
  return s_pszName;
}

}  // namespace

void PanelTest::SetUp() {
  hostkit::Registry::Instance().Clear();
  m_pPrevState = AfxSetModuleState(&m_callerState);
  m_pBoxes = std::make_unique<MessageBoxCapture>();
  m_hHost = CreateWindowExA(0, HostClass(), "host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(m_hHost, nullptr);
#ifdef _WIN32
  SetForegroundWindow(m_hHost);
  SetActiveWindow(m_hHost);
#endif
  m_pRule = NewRule(m_hHost);
  ASSERT_NE(m_pRule, nullptr);
  ASSERT_NE(Panel(), nullptr);
  ShowWindow(Panel(), SW_SHOW);
  MoveWindow(Panel(), 0, 0, 420, 220, TRUE);
  Pump();
}

void PanelTest::TearDown() {
  if (m_pRule != nullptr) {
    m_pRule->Release();
    EXPECT_EQ(AfxGetModuleState(), &m_callerState);
    m_pRule = nullptr;
  }
  if (m_hHost != nullptr) DestroyWindow(m_hHost);
  m_hHost = nullptr;
  // Leftover messages are handled while the box capture is still in place, so a late message box
  // cannot block the run.
  Pump();
  m_pBoxes.reset();
  AfxSetModuleState(m_pPrevState);
}

ITradeRule* PanelTest::NewRule(HWND hParent) {
  ITradeRule* pRule = GetTradeRule(m_hHost, &m_host, nullptr, hParent);
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
  return pRule;
}

BOOL PanelTest::Receive(MSG* pMsg) {
  BOOL bResult = ReceiveMsg(pMsg);
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
  return bResult;
}

void PanelTest::Pump() {
  MSG msg;
  // The limit of 1000 ends the loop even if handling a message keeps queuing another.
  for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (!Receive(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

bool PanelTest::PressKey(UINT vk, bool bShift, bool bCtrl) {
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE saved[256];
  memcpy(saved, keys, sizeof(keys));
  // 0x80 is the key-down bit. TranslateMessage reads this table, which is how '5' with Shift
  // becomes "%".
  keys[VK_SHIFT] = bShift ? 0x80 : 0;
  keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
  SetKeyboardState(keys);
#ifdef _WIN32
  const LPARAM lScan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
#else
  const LPARAM lScan = 0;
#endif
  MSG down = {GetFocus(), WM_KEYDOWN, vk, lScan | 1, 0, {0, 0}};
  const bool bSwallowed = Receive(&down) != FALSE;
  if (!bSwallowed) {
    TranslateMessage(&down);
    DispatchMessageA(&down);
  }
  Pump();
  // The focus is read again because the key-down may have moved it, as Tab does. 0xC0000000 sets
  // bits 30 and 31, which mark a key that was down and is now released.
  MSG up = {GetFocus(), WM_KEYUP, vk, lScan | 1 | static_cast<LPARAM>(0xC0000000u), 0, {0, 0}};
  if (!Receive(&up)) {
    TranslateMessage(&up);
    DispatchMessageA(&up);
  }
  Pump();
  SetKeyboardState(saved);
  return bSwallowed;
}

void PanelTest::Click(int nID) {
  SendMessageA(Ctl(nID), BM_CLICK, 0, 0);
  Pump();
}

std::string PanelTest::Text(int nID) const {
  char buf[512] = {};
  const int n = GetWindowTextA(Ctl(nID), buf, sizeof(buf));
  return std::string(buf, n > 0 ? n : 0);
}

void PanelTest::SetText(int nID, const std::string& strBytes) {
  SetWindowTextA(Ctl(nID), strBytes.c_str());
}

bool PanelTest::Checked(int nID) const {
  return SendMessageA(Ctl(nID), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

RECT PanelTest::RectOf(int nID) const {
  RECT rc = {};
  GetWindowRect(Ctl(nID), &rc);
  MapWindowPoints(nullptr, Panel(), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

int PanelTest::FontHeightOf(int nID) const {
  HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(Ctl(nID), WM_GETFONT, 0, 0));
  LOGFONTA lf = {};
  if (hFont == nullptr || GetObjectA(hFont, sizeof(lf), &lf) == 0) return 0;
  return lf.lfHeight;
}
