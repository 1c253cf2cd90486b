// The framework's window layer (message maps, handle maps per module state, subclassed
// controls, pre-translation) and the Win32 behaviour it relies on. One source for both targets:
// natively over winlite, on win32 over real Win32 (Wine), so that winlite answers as Win32 does.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"

namespace {

class CProbeWnd : public CWnd {
 public:
  std::vector<UINT> m_clicked;
  int m_nCreates = 0;
  AFX_MODULE_STATE* m_pStateInCreate = nullptr;
  UINT m_nLastCtlColor = 0xFFFF;
  HDC m_hLastCtlColorDC = nullptr;
  int m_nDestroys = 0;
  bool m_bSwallowKeys = false;
  int m_nPreTranslated = 0;

  // Counts each offer, swallowed or not, so the count shows how far up a walk came.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    ++m_nPreTranslated;
    return m_bSwallowKeys && pMsg->message == WM_KEYDOWN;
  }

 protected:
  int OnCreate(LPCREATESTRUCT lpcs) {
    ++m_nCreates;
    m_pStateInCreate = AfxGetModuleState();
    return CWnd::OnCreate(lpcs);
  }
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    m_nLastCtlColor = nCtlColor;
    m_hLastCtlColorDC = pDC->GetSafeHdc();
    // After the default processing, which sets the system's colours.
    HBRUSH hBrush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(RGB(1, 2, 3));
    return hBrush;
  }
  void OnDestroy() {
    ++m_nDestroys;
    CWnd::OnDestroy();
  }
  void OnClicked(UINT nID) { m_clicked.push_back(nID); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, 101, 103, OnClicked)
END_MESSAGE_MAP()

// A parent that looks at its check box when the box says it was clicked.
class CBoxParent : public CWnd {
 public:
  // As a member it is destroyed before the CWnd part of its parent, so the child window goes
  // before the parent window does.
  CButton m_box;
  std::vector<int> m_statesSeen;

 protected:
  // Reads the state during the notification itself, which makes the order of toggling and
  // notifying visible.
  void OnBox(UINT) { m_statesSeen.push_back(m_box.GetCheck()); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBoxParent, CWnd)
ON_CONTROL_RANGE(BN_CLICKED, 102, 102, OnBox)
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
 protected:
  // The state is set first because FromHandle puts its wrapper into the map of the current state.
  // The top window is a plain STATIC with no object of its own, so m_pTop is a temporary wrapper
  // that m_module owns and no test may delete.
  void SetUp() override {
    m_pPrev = AfxSetModuleState(&m_module);
    m_hTop = CreateWindowExA(0, "STATIC", "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(m_hTop, nullptr);
    m_pTop = CWnd::FromHandle(m_hTop);
  }
  // Destroys the window while m_module is still current, then restores the old state. Without the
  // restore the thread would keep pointing at m_module after the fixture is gone.
  void TearDown() override {
    DestroyWindow(m_hTop);
    AfxSetModuleState(m_pPrev);
  }
  // Stops after 200 messages, so a window that keeps producing them (an area never validated
  // brings WM_PAINT again and again) cannot hang the test.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The length returned excludes the terminator; text beyond 255 bytes is cut.
  std::string Text(HWND h) {
    char buf[256] = {};
    int n = GetWindowTextA(h, buf, sizeof(buf));
    return std::string(buf, n > 0 ? n : 0);
  }

  AFX_MODULE_STATE m_module;  // the module these windows belong to
  AFX_MODULE_STATE* m_pPrev = nullptr;
  HWND m_hTop = nullptr;
  CWnd* m_pTop = nullptr;
};

const RECT kRect = {0, 0, 200, 100};

TEST_F(WindowTest, DefaultClassWindowGetsItsCreateAndRunsInItsModuleState) {
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 77));
  EXPECT_EQ(wnd.m_nCreates, 1);
  EXPECT_EQ(wnd.m_pStateInCreate, &m_module);
  EXPECT_EQ(GetDlgCtrlID(wnd.m_hWnd), 77);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);

  // Another module sees no object of its own, only a wrapper, and the messages still run in the
  // window's own state.
  AFX_MODULE_STATE other;
  {
    AFX_MAINTAIN_STATE2 state(&other);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), nullptr);
    CWnd* pWrapper = CWnd::FromHandle(wnd.m_hWnd);
    ASSERT_NE(pWrapper, nullptr);
    EXPECT_NE(pWrapper, static_cast<CWnd*>(&wnd));
    EXPECT_EQ(pWrapper->m_hWnd, wnd.m_hWnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), pWrapper);  // one wrapper per window
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    SendMessageA(wnd.m_hWnd, WM_CTLCOLORSTATIC, 0, 0);
    EXPECT_EQ(AfxGetModuleState(), &other);
  }
  EXPECT_EQ(wnd.m_nLastCtlColor, static_cast<UINT>(CTLCOLOR_STATIC));
  // The handler's CDC is the message's own device context.
  HDC hDC = GetDC(wnd.m_hWnd);
  SetTextColor(hDC, RGB(9, 9, 9));
  SendMessageA(wnd.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), 0);
  EXPECT_EQ(wnd.m_nLastCtlColor, static_cast<UINT>(CTLCOLOR_EDIT));
  EXPECT_EQ(wnd.m_hLastCtlColorDC, hDC);
  EXPECT_EQ(GetTextColor(hDC), RGB(1, 2, 3));
  ReleaseDC(wnd.m_hWnd, hDC);

  HWND hWnd = wnd.m_hWnd;
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_nDestroys, 1);
  EXPECT_EQ(wnd.m_hWnd, nullptr);  // detached once the window is gone
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
}

TEST_F(WindowTest, ClickRangeIsInclusiveAndOtherNotificationsAreNotClicks) {
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  // 100 and 104 lie just outside the range 101 to 103, while 101 and 103 are its ends.
  for (UINT nID : {100u, 101u, 103u, 104u}) {
    SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
  }
  // 102 is within the range, so only the notification code can keep this one out.
  SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(102, EN_CHANGE), 0);
  EXPECT_EQ(wnd.m_clicked, (std::vector<UINT>{101, 103}));
}

TEST_F(WindowTest, AutoCheckBoxTogglesItselfBeforeItsParentHearsTheClick) {
  CBoxParent parent;
  ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  const RECT rcBox = {0, 0, 80, 20};
  ASSERT_TRUE(
      parent.m_box.Create("box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, rcBox, &parent, 102));
  EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_box.m_hWnd), &parent.m_box);
  SendMessageA(parent.m_box.m_hWnd, BM_CLICK, 0, 0);
  SendMessageA(parent.m_box.m_hWnd, BM_CLICK, 0, 0);
  Pump();
  // A box that notified before toggling would give unchecked, checked instead.
  EXPECT_EQ(parent.m_statesSeen, (std::vector<int>{BST_CHECKED, BST_UNCHECKED}));
  // Programmatic checks raise no notification.
  parent.m_box.SetCheck(BST_CHECKED);
  EXPECT_EQ(parent.m_statesSeen.size(), 2u);
  EXPECT_EQ(parent.m_box.GetCheck(), BST_CHECKED);
}

TEST_F(WindowTest, AControlDestroyedByHandleLeavesItsObjectDetached) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  auto* pEdit = new CEdit;
  ASSERT_TRUE(pEdit->Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE, kRect, &parent, 9));
  HWND hEdit = pEdit->m_hWnd;
  DestroyWindow(GetDlgItem(parent.m_hWnd, 9));
  EXPECT_FALSE(IsWindow(hEdit));
  EXPECT_EQ(pEdit->m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
  delete pEdit;  // destroys nothing else

  // Deleting a control object that still has its window destroys the window.
  auto* pStatic = new CStatic;
  ASSERT_TRUE(pStatic->Create("x", WS_CHILD | WS_VISIBLE, kRect, &parent, 10));
  HWND hStatic = pStatic->m_hWnd;
  delete pStatic;
  EXPECT_FALSE(IsWindow(hStatic));
  EXPECT_TRUE(IsWindow(parent.m_hWnd));
}

TEST_F(WindowTest, PreTranslationWalksUpToTheFirstWindowThatSwallows) {
  CProbeWnd outer, inner;
  ASSERT_TRUE(outer.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  ASSERT_TRUE(inner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, &outer, 2));
  CEdit edit;
  ASSERT_TRUE(edit.Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE, kRect, &inner, 3));
  CWinApp app;
  MSG key = {edit.m_hWnd, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_FALSE(app.PreTranslateMessage(&key));
  EXPECT_EQ(inner.m_nPreTranslated, 1);
  EXPECT_EQ(outer.m_nPreTranslated, 1);
  inner.m_bSwallowKeys = true;
  EXPECT_TRUE(app.PreTranslateMessage(&key));
  EXPECT_EQ(inner.m_nPreTranslated, 2);
  EXPECT_EQ(outer.m_nPreTranslated, 1);  // stopped below
  MSG thread = {nullptr, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(app.PreTranslateMessage(&thread));
  // Another module's pre-translation knows none of these windows.
  AFX_MODULE_STATE other;
  AFX_MAINTAIN_STATE2 state(&other);
  EXPECT_FALSE(app.PreTranslateMessage(&key));
  EXPECT_EQ(inner.m_nPreTranslated, 2);
}

TEST_F(WindowTest, DisabledControlsTakeNoFocus) {
  CEdit a, b;
  ASSERT_TRUE(a.Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  ASSERT_TRUE(b.Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, kRect, m_pTop, 2));
  a.SetFocus();
  EXPECT_EQ(GetFocus(), a.m_hWnd);
  EXPECT_EQ(SetFocus(b.m_hWnd), nullptr);
  EXPECT_EQ(GetFocus(), a.m_hWnd);
  b.EnableWindow(TRUE);
  EXPECT_EQ(b.SetFocus(), static_cast<CWnd*>(&a));
  EXPECT_EQ(GetFocus(), b.m_hWnd);
  // Disabling the focus takes it away.
  b.EnableWindow(FALSE);
  EXPECT_NE(GetFocus(), b.m_hWnd);
}

// Key-down as a message loop handles it: translated, dispatched, and the character it made.
void Type(HWND hWnd, UINT vk) {
#ifdef _WIN32
  // Bits 16 to 23 of a key message's lParam hold the scan code.
  const LPARAM lScan = static_cast<LPARAM>(MapVirtualKeyA(vk, 0)) << 16;
#else
  const LPARAM lScan = 0;
#endif
  // The low word is the repeat count, here 1.
  MSG down = {hWnd, WM_KEYDOWN, vk, lScan | 1, 0, {0, 0}};
  TranslateMessage(&down);
  DispatchMessageA(&down);
  // TranslateMessage posts the WM_CHAR rather than sending it, so it is still queued after the
  // key-down was dispatched. The loop takes messages for hWnd only and leaves those of other
  // windows queued.
  MSG msg;
  while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST_F(WindowTest, EditTypesTranslatedKeysAndBackspaceTakesWholeCharacters) {
  CEdit edit;
  ASSERT_TRUE(edit.Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  edit.SetFocus();
  BYTE keys[256] = {};
  keys[VK_NUMLOCK] = 0x01;  // toggled on: the keypad gives digits
  SetKeyboardState(keys);
  for (UINT vk : {UINT('1'), UINT(VK_OEM_PERIOD), UINT(VK_NUMPAD5), UINT(VK_OEM_MINUS),
                  UINT(VK_DECIMAL), UINT(VK_SUBTRACT)})
    Type(edit.m_hWnd, vk);
  EXPECT_EQ(Text(edit.m_hWnd), "1.5-.-");
  Type(edit.m_hWnd, VK_BACK);
  EXPECT_EQ(Text(edit.m_hWnd), "1.5-.");
  Type(edit.m_hWnd, VK_RETURN);  // a single-line edit takes no line break
  Type(edit.m_hWnd, VK_TAB);
  EXPECT_EQ(Text(edit.m_hWnd), "1.5-.");
  Type(edit.m_hWnd, VK_HOME);
  Type(edit.m_hWnd, VK_DELETE);
  EXPECT_EQ(Text(edit.m_hWnd), ".5-.");

  // "A一": 一 is A4 40 in code page 950, and its trail byte is "@".
  edit.SetWindowText("A\xA4\x40");
  SendMessageA(edit.m_hWnd, EM_SETSEL, 3, 3);
  Type(edit.m_hWnd, VK_BACK);
  EXPECT_EQ(Text(edit.m_hWnd), "A");
  CString str;
  edit.GetWindowText(str);
  EXPECT_EQ(str.GetLength(), 1);
}

TEST_F(WindowTest, EditTypesPunctuationWithAndWithoutShift) {
  CEdit edit;
  ASSERT_TRUE(edit.Create("EDIT", nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
  edit.SetFocus();
  const UINT kKeys[] = {VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_MULTIPLY,
                        VK_ADD,      VK_DIVIDE,    VK_SPACE,     'Q',           '2'};
  BYTE keys[256] = {};
  keys[VK_NUMLOCK] = 0x01;
  SetKeyboardState(keys);
  for (UINT vk : kKeys) Type(edit.m_hWnd, vk);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  for (UINT vk : kKeys) Type(edit.m_hWnd, vk);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Text(edit.m_hWnd), "=,-.*+/ q2+<_>*+/ Q@");
}

TEST_F(WindowTest, FontsBelongToTheirObject) {
  HFONT hFont;
  {
    CFont font;
    ASSERT_TRUE(
        font.CreateFont(15, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    EXPECT_FALSE(
        font.CreateFont(15, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    hFont = font.GetSafeHandle();
    LOGFONTA lf = {};
    EXPECT_NE(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, 15);
    CStatic label;
    ASSERT_TRUE(label.Create("x", WS_CHILD | WS_VISIBLE, kRect, m_pTop, 1));
    SendMessageA(label.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label.m_hWnd, WM_GETFONT, 0, 0)), hFont);
  }
  EXPECT_EQ(GetObjectType(hFont), 0u);
}

TEST_F(WindowTest, DeviceContextWrapsWithoutOwningAndAnswersAsTheSystem) {
  CProbeWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kRect, m_pTop, 78));
  HDC hDC = GetDC(wnd.m_hWnd);
  {
    CDC dc;
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), 0);  // no DC yet: nothing changes
    EXPECT_EQ(dc.SetTextColor(RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_FALSE(dc.Attach(nullptr));
    ASSERT_TRUE(dc.Attach(hDC));
    EXPECT_FALSE(dc.Attach(hDC));
    EXPECT_EQ(dc.GetSafeHdc(), hDC);
    SetBkMode(hDC, OPAQUE);
    SetBkColor(hDC, RGB(4, 5, 6));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkColor(RGB(7, 8, 9)), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(hDC), TRANSPARENT);
    EXPECT_EQ(GetBkColor(hDC), RGB(7, 8, 9));
  }
  // The object went without releasing the DC: it is still the window's to release.
  EXPECT_EQ(GetBkMode(hDC), TRANSPARENT);
  EXPECT_EQ(ReleaseDC(wnd.m_hWnd, hDC), 1);
}

TEST(Guid, TextIsThirtySixLowerCaseCharactersOfAFreshRandomGuid) {
  std::string texts[2];
  for (std::string& text : texts) {
    GUID guid;
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    EXPECT_EQ((guid.Data3 >> 12) & 0xF, 4);  // random
    EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80);   // RFC 4122 variant
    RPC_CSTR pText = nullptr;
    ASSERT_EQ(UuidToStringA(&guid, &pText), RPC_S_OK);
    // Copied before RpcStringFreeA releases the buffer.
    text = reinterpret_cast<const char*>(pText);
    EXPECT_EQ(RpcStringFreeA(&pText), RPC_S_OK);
    ASSERT_EQ(text.size(), 36u);
    for (size_t i = 0; i < text.size(); ++i) {
      // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at these indexes; 32 digits and 4
      // hyphens make 36.
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(text[i], '-');
      } else {
        EXPECT_TRUE((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))
            << text;
      }
    }
  }
  EXPECT_NE(texts[0], texts[1]);
}

}  // namespace
