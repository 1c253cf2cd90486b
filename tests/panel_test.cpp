// The settings panel through the plug-in's exports and interfaces, with the host kit as host:
// natively against winlite, on win32 against real controls under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/module/exports.h"
#include "src/rule/oco_ids.h"
#include "tests/panel_fixture.h"
#include "tests/support/cp950.h"

#ifndef _WIN32
#include "winlite/testing.h"
#endif

namespace {

using hostkit::Bytes;

// The tests drive the rule as a host would, by clicks, key presses, messages and interface calls,
// and then read the result back from four places: the controls, the rule's own members, the calls
// and log lines the kit's host objects recorded, and the captured message boxes. The fixture gives
// a test a new rule and panel, so a test starts from the initial state and builds up what it
// needs. Many first put in a marker value or the opposite state, so that an unchanged result can
// be told from one that was written again. Text is compared as CP950 bytes, because the controls
// are used through the ANSI calls.
const int kAllIDs[] = {kOwnSymbolCheckID, kSendAtOnceCheckID, kTriggerLabelID,   kTriggerEditID,
                       kSearchButtonID,   kPricesLabelID,     kPrice1LabelID,    kAtOrAboveLabelID,
                       kPrice1EditID,     kPrice2LabelID,     kAtOrBelowLabelID, kPrice2EditID,
                       kNoteLabelID};

// Pixels in the panel's client coordinates; cx and cy are a width and a height, not a right and
// bottom edge.
struct Placement {
  int nID, x, y, cx, cy;
};

// What the panel must look like at one DPI: a single font height for all the controls and a place
// for each.
struct DpiLayout {
  int nDPI;
  int nFontHeight;
  std::vector<Placement> controls;
};

// Values are the 96 DPI ones scaled and cut down to whole pixels: 145 * 120 / 96 = 181.25 gives
// 181, and the font's 15 * 144 / 96 = 22.5 gives 22. The heights of the search button and the note
// differ: they fit the ratio of the font heights, so the note's 65 becomes 65 * 18 / 15 = 78 at
// 120 DPI, where plain scaling would give 81. Changing the font height therefore moves these two
// as well.
const DpiLayout kLayouts[] = {
    {96,
     15,
     {{kOwnSymbolCheckID, 15, 20, 120, 15},
      {kSendAtOnceCheckID, 145, 20, 150, 15},
      {kTriggerLabelID, 15, 40, 120, 15},
      {kTriggerEditID, 130, 37, 120, 20},
      {kSearchButtonID, 260, 36, 20, 20},
      {kPricesLabelID, 15, 65, 200, 15},
      {kPrice1LabelID, 15, 90, 120, 15},
      {kAtOrAboveLabelID, 65, 90, 20, 15},
      {kPrice1EditID, 85, 87, 120, 20},
      {kPrice2LabelID, 15, 110, 120, 15},
      {kAtOrBelowLabelID, 65, 110, 20, 15},
      {kPrice2EditID, 85, 107, 120, 20},
      {kNoteLabelID, 15, 133, 380, 65}}},
    {120,
     18,
     {{kOwnSymbolCheckID, 18, 25, 150, 18},
      {kSendAtOnceCheckID, 181, 25, 187, 18},
      {kTriggerLabelID, 18, 50, 150, 18},
      {kTriggerEditID, 162, 46, 150, 25},
      {kSearchButtonID, 325, 45, 25, 24},
      {kPricesLabelID, 18, 81, 250, 18},
      {kPrice1LabelID, 18, 112, 150, 18},
      {kAtOrAboveLabelID, 81, 112, 25, 18},
      {kPrice1EditID, 106, 108, 150, 25},
      {kPrice2LabelID, 18, 137, 150, 18},
      {kAtOrBelowLabelID, 81, 137, 25, 18},
      {kPrice2EditID, 106, 133, 150, 25},
      {kNoteLabelID, 18, 166, 475, 78}}},
    {144,
     22,
     {{kOwnSymbolCheckID, 22, 30, 180, 22},
      {kSendAtOnceCheckID, 217, 30, 225, 22},
      {kTriggerLabelID, 22, 60, 180, 22},
      {kTriggerEditID, 195, 55, 180, 30},
      {kSearchButtonID, 390, 54, 30, 29},
      {kPricesLabelID, 22, 97, 300, 22},
      {kPrice1LabelID, 22, 135, 180, 22},
      {kAtOrAboveLabelID, 97, 135, 30, 22},
      {kPrice1EditID, 127, 130, 180, 30},
      {kPrice2LabelID, 22, 165, 180, 22},
      {kAtOrBelowLabelID, 97, 165, 30, 22},
      {kPrice2EditID, 127, 160, 180, 30},
      {kNoteLabelID, 22, 199, 570, 95}}},
};

// ---- Controls, layout and font.

class PanelLayoutTest : public PanelTest {
 protected:
  // Uses EXPECT, so one misplaced control does not hide the others; the trace adds the DPI and the
  // id, without which the bare numbers could not be matched to a control.
  void ExpectAt(const DpiLayout& layout) const {
    for (const Placement& p : layout.controls) {
      SCOPED_TRACE(testing::Message() << "dpi " << layout.nDPI << " id " << p.nID);
      const RECT rc = RectOf(p.nID);
      EXPECT_EQ(rc.left, p.x);
      EXPECT_EQ(rc.top, p.y);
      EXPECT_EQ(rc.right - rc.left, p.cx);
      EXPECT_EQ(rc.bottom - rc.top, p.cy);
      EXPECT_EQ(FontHeightOf(p.nID), layout.nFontHeight);
    }
  }
};

// Goes through the sizes on one panel, so a layout computed from the current positions instead of
// the 96 DPI ones would pile up rounding errors and fail at the later steps. The first round sets
// 96 again on a panel that already has it.
TEST_F(PanelLayoutTest, PlacesEveryControlAndSizesTheFontForEachDpi) {
  ExpectAt(kLayouts[0]);  // as created
  for (const DpiLayout& layout : kLayouts) {
    EXPECT_EQ(m_pRule->SetDPI(layout.nDPI), 1);
    ExpectAt(layout);
  }
  // Has no row in kLayouts, so just the font is checked: 15 * 192 / 96 = 30.
  EXPECT_EQ(m_pRule->SetDPI(192), 1);
  EXPECT_EQ(FontHeightOf(kNoteLabelID), 30);
}

// Follows font handles through three SetDPI calls. WM_GETFONT returns the handle without passing
// ownership, so the test can hold on to it and later ask GetObjectType, which answers 0 once the
// object is gone. A font still selected by the controls must not be deleted, so the controls have
// to receive the new one before the old one goes.
TEST_F(PanelLayoutTest, SetDpiAgainGivesTheSameAndEachTimeANewFontOnceTheOldIsLetGo) {
  HFONT hCreated = reinterpret_cast<HFONT>(SendMessageA(Ctl(kOwnSymbolCheckID), WM_GETFONT, 0, 0));
  m_pRule->SetDPI(120);
  HFONT hFirst = reinterpret_cast<HFONT>(SendMessageA(Ctl(kOwnSymbolCheckID), WM_GETFONT, 0, 0));
  m_pRule->SetDPI(120);
  ExpectAt(kLayouts[1]);
  m_pRule->SetDPI(96);
  ExpectAt(kLayouts[0]);
  HFONT hLast = reinterpret_cast<HFONT>(SendMessageA(Ctl(kOwnSymbolCheckID), WM_GETFONT, 0, 0));
  EXPECT_EQ(hLast, Rule()->m_font.GetSafeHandle());
  EXPECT_NE(hLast, hCreated);
  EXPECT_EQ(GetObjectType(hCreated), 0u);  // deleted
  EXPECT_EQ(GetObjectType(hFirst), 0u);
  EXPECT_EQ(GetObjectType(hLast), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(PanelLayoutTest, FontIsTheMingFaceOfTheDefaultCharset) {
  LOGFONTA lf = {};
  ASSERT_NE(Rule()->m_font.GetLogFont(&lf), 0);
  EXPECT_EQ(std::string(lf.lfFaceName), Cp950("新細明體"));
  // A positive lfHeight asks for a cell height; the same number negated would ask for a character
  // height and give larger letters.
  EXPECT_EQ(lf.lfHeight, 15);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_EQ(lf.lfWeight, FW_DONTCARE);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 0);
}

// With the first box unticked the panel is in same-symbol mode, which is why the trigger edit
// starts disabled. It is also empty, since the text for that mode is written when a symbol is set
// or the box is clicked.
TEST_F(PanelLayoutTest, ControlsStartInTheirInitialStates) {
  EXPECT_EQ(GetDlgCtrlID(Panel()), kPanelID);
  EXPECT_FALSE(Checked(kOwnSymbolCheckID));
  EXPECT_TRUE(Checked(kSendAtOnceCheckID));
  EXPECT_FALSE(IsWindowEnabled(Ctl(kTriggerEditID)));
  EXPECT_EQ(Text(kTriggerEditID), "");
  EXPECT_TRUE(IsWindowEnabled(Ctl(kPrice1EditID)));
  EXPECT_TRUE(IsWindowEnabled(Ctl(kPrice2EditID)));
  EXPECT_EQ(Text(kPrice1EditID), "");
  EXPECT_EQ(Text(kPrice2EditID), "");
  EXPECT_TRUE(IsWindowEnabled(Ctl(kSearchButtonID)));
  EXPECT_TRUE(Rule()->m_strTriggerSymbol.IsEmpty());

  const struct {
    int nID;
    const char* pszText;
  } kTexts[] = {
      {kOwnSymbolCheckID, "委託不同商品"},
      {kSendAtOnceCheckID, "條件觸發直接下單"},
      {kTriggerLabelID, "觸發商品設定："},
      {kPricesLabelID, "OCO 二擇一觸發價格設定："},
      {kPrice1LabelID, "價格一"},
      {kAtOrAboveLabelID, "≧"},
      {kPrice2LabelID, "價格二"},
      {kAtOrBelowLabelID, "≦"},
      {kNoteLabelID,
       "註：其中一個價格被觸發後，本觸發條件即執行完畢\r\n　　，另一價格設定自動取消。"},
      {kSearchButtonID, ""},
  };
  // The literals are UTF-8 and the controls return CP950, so both sides must be brought to the
  // same bytes before comparing.
  for (const auto& t : kTexts) EXPECT_EQ(Text(t.nID), Cp950(t.pszText)) << t.nID;

  for (int nID : {kTriggerEditID, kPrice1EditID, kPrice2EditID}) {
    char szClass[16] = {};
    GetClassNameA(Ctl(nID), szClass, sizeof(szClass));
    EXPECT_STRCASEEQ(szClass, "edit");
    EXPECT_TRUE(GetWindowLongA(Ctl(nID), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  }
  // The button type is a number in the low bits, not a set of flags, so it has to be masked out
  // and compared as a whole. An auto check box changes its own tick on a click.
  EXPECT_EQ(GetWindowLongA(Ctl(kOwnSymbolCheckID), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_TRUE(GetWindowLongA(Ctl(kSearchButtonID), GWL_STYLE) & BS_BITMAP);

  HBITMAP hBitmap =
      reinterpret_cast<HBITMAP>(SendMessageA(Ctl(kSearchButtonID), BM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(hBitmap, nullptr);
  BITMAP bm = {};
  ASSERT_NE(GetObjectA(hBitmap, sizeof(bm), &bm), 0);
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmHeight, 16);
  EXPECT_EQ(bm.bmBitsPixel, 24);

  // The stored ids are in the order of kAllIDs, and the Tab test expects the focus to move in that
  // order.
  ASSERT_EQ(Rule()->m_arrCtrlID.GetSize(), 13);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(static_cast<int>(Rule()->m_arrCtrlID[i]), kAllIDs[i]);
}

// Counts direct children, hidden ones included; windows inside those children are not counted.
int CountChildren(HWND hWnd) {
  int n = 0;
  for (HWND h = GetWindow(hWnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) ++n;
  return n;
}

// A second call must clear away the first set. Otherwise the panel would hold 26 children with
// doubled ids, GetDlgItem would find one of two windows, and the old bitmap would leak. The old
// handles are taken before the call so that their end can be checked.
TEST_F(PanelLayoutTest, CreateControlsAgainReplacesControlsObjectsAndBitmap) {
  HWND hOldEdit = Ctl(kPrice1EditID);
  HBITMAP hOldBitmap = Rule()->m_hSearchBitmap;
  IkaTradeRuleDlg* pDlg = Rule();
  EXPECT_EQ(pDlg->CreateControls(), 1);
  EXPECT_EQ(CountChildren(Panel()), 13);
  EXPECT_EQ(Rule()->m_arrCtrlID.GetSize(), 13);
  EXPECT_FALSE(IsWindow(hOldEdit));
  EXPECT_EQ(GetObjectType(hOldBitmap), 0u);
  EXPECT_EQ(
      reinterpret_cast<HBITMAP>(SendMessageA(Ctl(kSearchButtonID), BM_GETIMAGE, IMAGE_BITMAP, 0)),
      Rule()->m_hSearchBitmap);
  // The members and the ids name the same windows.
  EXPECT_EQ(Rule()->m_pEdits[1].m_hWnd, Ctl(kPrice1EditID));
  EXPECT_EQ(Rule()->m_pCheckBoxes[1].m_hWnd, Ctl(kSendAtOnceCheckID));
  // The new box comes up ticked again, so recreating the controls also brings back this default.
  EXPECT_TRUE(Checked(kSendAtOnceCheckID));
  // Placement is LayoutControls' work; the font ApplyFont's.
  pDlg->LayoutControls();
  pDlg->ApplyFont();
  ExpectAt(kLayouts[0]);
}

// Covers the time between destroying and recreating the controls, when the panel window still
// exists. Calls that need a value from a control report failure, without a message box, while
// layout, font and DPI calls have nothing to do and report success.
TEST_F(PanelLayoutTest, DestroyControlsLeavesThePanelEmpty) {
  IkaTradeRuleDlg* pDlg = Rule();
  EXPECT_EQ(pDlg->DestroyControls(), 1);
  EXPECT_EQ(CountChildren(Panel()), 0);
  EXPECT_EQ(Rule()->m_arrCtrlID.GetSize(), 0);
  // Every operation that needs a control now does nothing.
  EXPECT_FALSE(Rule()->CheckParam(0));
  EXPECT_TRUE(m_pBoxes->Boxes().empty());
  EXPECT_TRUE(Rule()->BuildParam(AfxGetCurrentTime64(), "g", 0).IsEmpty());
  EXPECT_EQ(pDlg->SetParam("_#F02=1_#F04=A"), 0);
  EXPECT_EQ(pDlg->LayoutControls(), 1);
  EXPECT_EQ(pDlg->ApplyFont(), 1);
  EXPECT_EQ(m_pRule->SetDPI(120), 1);
  m_pRule->SetTradeSymbol(0, "A", "B");
  // The symbol is held in the rule and not in a control, so it is stored even now.
  EXPECT_EQ(Bytes(Rule()->m_strTradeSymbol), "A@B");
  EXPECT_FALSE(Rule()->ResolveTriggerSymbol(TRUE));
}

// ---- Painting and control colours.

class PanelPaintTest : public PanelTest {};

// Sends the colour messages by hand and looks at the returned brush and at the changed device
// context. The trigger edit is in the first list because a disabled edit asks with
// WM_CTLCOLORSTATIC, as labels do. A null brush paints nothing, which lets the panel's own
// background show through.
TEST_F(PanelPaintTest, StaticKindsDrawOnTheHostColourAndEditsKeepTheirOwn) {
  HDC hDC = GetDC(Panel());
  for (int nID :
       {kOwnSymbolCheckID, kSendAtOnceCheckID, kTriggerEditID, kTriggerLabelID, kPricesLabelID,
        kPrice1LabelID, kPrice2LabelID, kNoteLabelID, kAtOrAboveLabelID, kAtOrBelowLabelID}) {
    // Set back before every message, so TRANSPARENT afterwards must come from this control's
    // answer and not from the one before.
    SetBkMode(hDC, OPAQUE);
    LRESULT r = SendMessageA(Panel(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                             reinterpret_cast<LPARAM>(Ctl(nID)));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(r), GetStockObject(NULL_BRUSH)) << nID;
    EXPECT_EQ(GetBkMode(hDC), TRANSPARENT) << nID;
  }
  SetBkMode(hDC, OPAQUE);
  LRESULT rEdit = SendMessageA(Panel(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC),
                               reinterpret_cast<LPARAM>(Ctl(kPrice1EditID)));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(rEdit), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkMode(hDC), OPAQUE);
  LRESULT rButton = SendMessageA(Panel(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                                 reinterpret_cast<LPARAM>(Ctl(kSearchButtonID)));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(rButton), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(GetBkMode(hDC), OPAQUE);
  ReleaseDC(Panel(), hDC);
}

// The colour is changed after the panel was created, so the test passes only if painting asks the
// host again instead of using a colour kept from the start.
TEST_F(PanelPaintTest, FillsThePanelWithTheHostColourBehindTransparentControls) {
  const COLORREF kHost = RGB(32, 96, 160);
  m_host.Orders().SetColor(4, kHost);
  InvalidateRect(Panel(), nullptr, TRUE);
  UpdateWindow(m_hHost);
  Pump();
  HDC hDC = GetDC(Panel());
  EXPECT_EQ(GetPixel(hDC, 5, 5), kHost);                // the panel itself
  // The note covers y from 133 to 198, so 195 is still inside the control, and a label painting
  // its own background would show here.
  EXPECT_EQ(GetPixel(hDC, 30, 195), kHost);             // under the note, below its text
  // 114 of 120 pixels across and 10 of 20 down: inside the border, far to the right of where text
  // begins. The enabled edit below is sampled at the same inner point and must show the window
  // colour instead.
  EXPECT_EQ(GetPixel(hDC, 130 + 114, 37 + 10), kHost);  // the disabled trigger edit
  EXPECT_EQ(GetPixel(hDC, 145 + 148, 20 + 7), kHost);   // right of a check box's text
  EXPECT_EQ(GetPixel(hDC, 85 + 114, 87 + 10), GetSysColor(COLOR_WINDOW));  // an enabled edit
  ReleaseDC(Panel(), hDC);
  EXPECT_GE(m_host.Orders().Count("GetColor"), 1);
  EXPECT_EQ(m_host.Orders().Of("GetColor").back().args[0], "4");
}

// ---- Keys, clicks, symbols.

class PanelKeysTest : public PanelTest {
 protected:
  // Focus ids after each Tab from kOwnSymbolCheckID.
  std::vector<int> TabRound(int nPresses, bool bShift) {
    // A fixed start makes the rounds comparable: when the number of presses equals the number of
    // enabled stops, the last id is this box again.
    SetFocus(Ctl(kOwnSymbolCheckID));
    std::vector<int> ids;
    for (int i = 0; i < nPresses; ++i) {
      EXPECT_TRUE(PressKey(VK_TAB, bShift));
      ids.push_back(GetDlgCtrlID(GetFocus()));
    }
    return ids;
  }
  // The panel's verdict on one key-down on the focused window, nothing dispatched.
  bool Swallows(UINT vk) {
    // Asks for the verdict without dispatching, so the edit's text stays as it was and one case
    // cannot affect the next.
    MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {0, 0}};
    return Receive(&msg) != FALSE;
  }
};

// Five stops while the trigger edit is disabled, six once the box has enabled it, so five and six
// presses each make one full round and show the wrap from the last price edit to the first box.
// Shift does not reverse the direction.
TEST_F(PanelKeysTest, TabVisitsTheEnabledControlsInCreationOrderForwardEvenWithShift) {
  EXPECT_EQ(TabRound(5, false),
            (std::vector<int>{kSendAtOnceCheckID, kSearchButtonID, kPrice1EditID, kPrice2EditID,
                              kOwnSymbolCheckID}));
  EXPECT_EQ(TabRound(5, true), (std::vector<int>{kSendAtOnceCheckID, kSearchButtonID, kPrice1EditID,
                                                 kPrice2EditID, kOwnSymbolCheckID}));
  Click(kOwnSymbolCheckID);
  ASSERT_TRUE(Checked(kOwnSymbolCheckID));
  EXPECT_EQ(TabRound(6, false),
            (std::vector<int>{kSendAtOnceCheckID, kTriggerEditID, kSearchButtonID, kPrice1EditID,
                              kPrice2EditID, kOwnSymbolCheckID}));
}

// The trigger edit is disabled from the start, so after these four the focused box is the sole
// stop left. The search for the next one must end rather than run round for ever.
TEST_F(PanelKeysTest, TabWithNoOtherStopLeavesTheFocus) {
  for (int nID : {kOwnSymbolCheckID, kSearchButtonID, kPrice1EditID, kPrice2EditID})
    EnableWindow(Ctl(nID), FALSE);
  SetFocus(Ctl(kSendAtOnceCheckID));
  EXPECT_FALSE(Swallows(VK_TAB));  // nothing found: not a price edit, so the key goes on
  EXPECT_EQ(GetFocus(), Ctl(kSendAtOnceCheckID));
}

// The verdict depends on the key code and on the text already in the edit. The rows show the
// limits: a second point is refused, as is a minus when the text has one, and at nine characters
// digits and the point are refused too. With 12345678 a 9 still passes and makes nine. Keys that
// delete or move the caret must pass even at the limit, or a full edit could not be corrected.
TEST_F(PanelKeysTest, PriceEditsTakeOnlyWhatAPriceNeeds) {
  struct Case {
    const char* pszText;
    UINT vk;
    bool bSwallowed;
  };
  const Case kCases[] = {
      {"", 'A', true},
      {"", 'V', true},  // Ctrl+V is 'V' too
      {"", VK_SPACE, true},
      {"", VK_OEM_PLUS, true},
      {"", VK_PROCESSKEY, false},
      {"", VK_OEM_MINUS, false},
      {"", VK_SUBTRACT, false},
      {"-3", VK_OEM_MINUS, true},
      {"-3", VK_SUBTRACT, true},
      {"-3", '7', false},
      {"12", VK_OEM_PERIOD, false},
      {"12", VK_DECIMAL, false},
      {"12.5", VK_OEM_PERIOD, true},
      {"12.5", VK_DECIMAL, true},
      {"12.5", '7', false},
      {"12345678", '9', false},
      {"123456789", '9', true},
      {"123456789", VK_NUMPAD1, true},
      {"123456789", VK_OEM_PERIOD, true},
      {"123456789", VK_BACK, false},
      {"123456789", VK_DELETE, false},
      {"123456789", VK_HOME, false},
      {"123456789", VK_END, false},
      {"123456789", VK_LEFT, false},
      {"123456789", VK_UP, false},
      {"123456789", VK_RIGHT, false},
      {"123456789", VK_DOWN, false},
  };
  for (int nEdit : {kPrice1EditID, kPrice2EditID}) {
    SetFocus(Ctl(nEdit));
    // Nothing is dispatched, so the edit stays empty through all ten digits and the length limit
    // does not come into play.
    for (UINT vk = '0'; vk <= '9'; ++vk) EXPECT_FALSE(Swallows(vk)) << vk;
    for (UINT vk = VK_NUMPAD0; vk <= VK_NUMPAD9; ++vk) EXPECT_FALSE(Swallows(vk)) << vk;
    for (const Case& c : kCases) {
      SetText(nEdit, c.pszText);
      EXPECT_EQ(Swallows(c.vk), c.bSwallowed) << nEdit << " '" << c.pszText << "' vk " << c.vk;
    }
  }
}

// Traced through the edit: 1, then "1.", then Shift+5 gives "1.%". V, A and the second point are
// swallowed, Backspace leaves "1." and 7 makes "1.7". Ctrl+V is refused as the letter V, so the
// keyboard cannot paste into a price.
TEST_F(PanelKeysTest, TypedPricesReachTheEditAndShiftOrCtrlChangeNothing) {
  SetFocus(Ctl(kPrice1EditID));
  EXPECT_FALSE(PressKey('1'));
  EXPECT_FALSE(PressKey(VK_OEM_PERIOD));
  EXPECT_FALSE(PressKey('5', /*bShift=*/true));  // a digit with Shift passes: only keys count
  EXPECT_TRUE(PressKey('V', false, /*bCtrl=*/true));
  EXPECT_TRUE(PressKey('A'));
  EXPECT_TRUE(PressKey(VK_DECIMAL));
  EXPECT_FALSE(PressKey(VK_BACK));
  EXPECT_FALSE(PressKey('7'));
  EXPECT_EQ(Text(kPrice1EditID), "1.7");  // Shift+5 typed "%", which Backspace took back
}

TEST_F(PanelKeysTest, EnterIsAlwaysSwallowedAndResolvesOnlyInTheTriggerEdit) {
  // A marker: if Enter in a price edit or on a check box resolved the trigger, this value would be
  // replaced.
  Rule()->m_strTriggerSymbol = "X.Y";
  SetFocus(Ctl(kPrice1EditID));
  SetText(kPrice1EditID, "12");
  EXPECT_TRUE(PressKey(VK_RETURN));
  SetFocus(Ctl(kSendAtOnceCheckID));
  EXPECT_TRUE(PressKey(VK_RETURN));
  // Enter must not act as a click on the focused box.
  EXPECT_TRUE(Checked(kSendAtOnceCheckID));
  EXPECT_EQ(Text(kPrice1EditID), "12");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "X.Y");
  EXPECT_EQ(m_host.Service().Count("SearchSymbol"), 0);

  Click(kOwnSymbolCheckID);
  SetFocus(Ctl(kTriggerEditID));
  // The blanks show that the text is trimmed before it goes to the host, which is asked for plain
  // 2330.
  SetText(kTriggerEditID, " 2330 ");
  m_host.Service().SetSearchAnswer("2330.TW", Cp950("2330 台積電"));
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330.TW");
  EXPECT_EQ(Text(kTriggerEditID), Cp950("2330 台積電"));
  ASSERT_EQ(m_host.Service().Count("SearchSymbol"), 1);
  EXPECT_EQ(m_host.Service().Of("SearchSymbol")[0].args[0], "2330");

  // The display text maps back to the stored key when the text is resolved again (as task
  // creation does; a key in the edit first appends its own character to the stored key).
  m_host.Service().ClearSearchAnswer();
  EXPECT_TRUE(Rule()->ResolveTriggerSymbol(TRUE));
  EXPECT_EQ(m_host.Service().Of("SearchSymbol")[1].args[0], "2330.TW");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330.TW");
  EXPECT_EQ(Text(kTriggerEditID), "2330.TW");
}

// PressKey offers the key to the rule before the edit handles it, and the rule appends the key
// code to its stored symbol. For digits the code equals the character, so both read 2330. For
// other keys they drift apart, as Backspace shows, until the text is resolved.
TEST_F(PanelKeysTest, TriggerEditStoresEachKeyAsItsCharacterBeforeTheEditSeesIt) {
  Click(kOwnSymbolCheckID);
  SetFocus(Ctl(kTriggerEditID));
  for (UINT vk : {'2', '3', '3', '0'}) EXPECT_FALSE(PressKey(vk));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330");
  EXPECT_EQ(Text(kTriggerEditID), "2330");
  EXPECT_FALSE(PressKey(VK_BACK));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330\x08");  // the key's code, not an erase
  EXPECT_EQ(Text(kTriggerEditID), "233");
}

// Ticking the box opens an empty edit but keeps the ordered symbol as the trigger. Unticking puts
// back both the fixed text and the ordered symbol.
TEST_F(PanelKeysTest, OwnSymbolBoxSwitchesTheTriggerEdit) {
  m_pRule->SetTradeSymbol(0, "2330", "TW");
  Click(kOwnSymbolCheckID);
  EXPECT_TRUE(IsWindowEnabled(Ctl(kTriggerEditID)));
  EXPECT_EQ(Text(kTriggerEditID), "");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330@TW");  // unchanged until typed or searched
  Click(kOwnSymbolCheckID);
  EXPECT_FALSE(IsWindowEnabled(Ctl(kTriggerEditID)));
  EXPECT_EQ(Text(kTriggerEditID), Cp950("同交易商品"));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330@TW");
  Click(kSendAtOnceCheckID);
  EXPECT_FALSE(Checked(kSendAtOnceCheckID));
}

// Unlike Enter, the button hands the host an empty search text even when the edit holds something,
// and it does nothing in same-symbol mode. When the host returns no symbol, the edit's text is
// stored with its blanks, so " 1101 " stays six characters long.
TEST_F(PanelKeysTest, SearchButtonSearchesFromNothingAndOnlyForAnOwnSymbol) {
  Click(kSearchButtonID);
  EXPECT_EQ(m_host.Service().Count("SearchSymbol"), 0);
  Click(kOwnSymbolCheckID);
  SetText(kTriggerEditID, "2317 abc");
  m_host.Service().SetSearchAnswer("2317.TW", Cp950("2317 鴻海"));
  Click(kSearchButtonID);
  ASSERT_EQ(m_host.Service().Count("SearchSymbol"), 1);
  EXPECT_EQ(m_host.Service().Of("SearchSymbol")[0].args[0], "");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2317.TW");
  EXPECT_EQ(Text(kTriggerEditID), Cp950("2317 鴻海"));
  // A search that chooses nothing keeps the edit's own text, untrimmed.
  m_host.Service().SetSearchAnswer("", "");
  SetText(kTriggerEditID, " 1101 ");
  Click(kSearchButtonID);
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), " 1101 ");
}

// The trigger and the ordered symbol are separate values. After the search they are 2317.TW and
// 2330@TW, and unticking the box copies the ordered one back into the trigger.
TEST_F(PanelKeysTest, ResolvingAnOwnTriggerLeavesTheOrderedSymbolAlone) {
  m_pRule->SetTradeSymbol(0, "2330", "TW");
  Click(kOwnSymbolCheckID);
  SetFocus(Ctl(kTriggerEditID));
  m_host.Service().SetSearchAnswer("2317.TW", "");
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2317.TW");
  EXPECT_EQ(Text(kTriggerEditID), "2317.TW");  // no display text: the key is shown
  EXPECT_EQ(Bytes(Rule()->m_strTradeSymbol), "2330@TW");
  Click(kOwnSymbolCheckID);
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330@TW");
}

// The text is trimmed and stored before the service is needed, so a failed call still changes the
// stored symbol, while the edit keeps what was typed.
TEST_F(PanelKeysTest, WithoutAHostServiceTheTextIsStoredButNotResolved) {
  Rule()->m_pHostService = nullptr;
  Click(kOwnSymbolCheckID);
  SetText(kTriggerEditID, " 2330 ");
  EXPECT_FALSE(Rule()->ResolveTriggerSymbol(TRUE));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330");
  EXPECT_EQ(Text(kTriggerEditID), " 2330 ");
}

// The two strings are joined with "@". In same-symbol mode the result also becomes the trigger;
// with the box ticked, the marker C.D and the empty edit must survive the second call.
TEST_F(PanelKeysTest, SetTradeSymbolSetsTheTriggerOnlyInSameSymbolMode) {
  m_pRule->SetTradeSymbol(7, "A", "B");
  EXPECT_EQ(Bytes(Rule()->m_strTradeSymbol), "A@B");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "A@B");
  EXPECT_EQ(Text(kTriggerEditID), Cp950("同交易商品"));
  Click(kOwnSymbolCheckID);
  Rule()->m_strTriggerSymbol = "C.D";
  m_pRule->SetTradeSymbol(0, "E", "F");
  EXPECT_EQ(Bytes(Rule()->m_strTradeSymbol), "E@F");
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "C.D");
  EXPECT_EQ(Text(kTriggerEditID), "");
}

// ---- Parameter strings into and out of the panel.

class PanelParamTest : public PanelTest {
 protected:
  // The first failure's message box and log line, as CheckParam leaves them.
  void ExpectFailure(const std::string& strMessage, HWND hFocus) {
    // ASSERT, because the next line reads element 0. It leaves just this helper; the test that
    // called it goes on.
    ASSERT_EQ(m_pBoxes->Boxes().size(), 1u);
    const CapturedBox& box = m_pBoxes->Boxes()[0];
    EXPECT_EQ(box.strText, strMessage);
    EXPECT_EQ(box.strCaption, Cp950("訊息"));
    EXPECT_EQ(box.hOwner, m_hHost);
    // Recorded as the box came up, so this shows that the focus was moved to the faulty edit
    // before the message and not after it was closed.
    EXPECT_EQ(box.hFocusBefore, hFocus);
#ifndef _WIN32
    EXPECT_EQ(box.uType, static_cast<UINT>(MB_OK | MB_ICONERROR | MB_SETFOREGROUND));
#endif
    ASSERT_EQ(m_host.Log().Count(), 1);
    EXPECT_EQ(m_host.Log().Last().nLevel, 1);
    // The log text is the method's name followed directly by the message, with no separator.
    EXPECT_EQ(m_host.Log().Last().strText, "CkaTradeRule_Tarsel_OCO::CheckParam" + strMessage);
  }
};

// The rows follow the order of the checks: symbol type, own trigger, price one, price two, then
// their relation. When several things are wrong just the first is reported, so with both prices
// empty the message names price one. Price one must be strictly greater, so 100 and 100 fails as
// 99 and 100 does.
TEST_F(PanelParamTest, CheckParamStopsAtTheFirstFailingCheck) {
  struct Case {
    int nType;
    bool bOwn;
    const char *pszTrigger, *pszPrice1, *pszPrice2;
    const char* pszMessage;  // UTF-8
    int nFocusID;            // 0: the focus stays where it was
  };
  const Case kCases[] = {
      {3, false, "", "101", "99", "不支援選擇權價差商品洗價，請於下方選擇「委託不同商品」", 0},
      {3, true, "", "101", "99", "觸發商品不得為空值", kTriggerEditID},
      {0, false, "", "", "", "價格一不得為空值", kPrice1EditID},
      {0, false, "", "abc", "", "「價格一」欄位值 abc 輸入有誤", kPrice1EditID},
      {0, false, "", " ", "", "「價格一」欄位值   輸入有誤",
       kPrice1EditID},  // blanks are not empty
      {0, false, "", "101", "", "價格二不得為空值", kPrice2EditID},
      {0, true, "2330", "101", "1..2", "「價格二」欄位值 1..2 輸入有誤", kPrice2EditID},
      {0, false, "", "100", "100", "價格一需大於價格二", kPrice1EditID},
      {0, false, "", "99", "100", "價格一需大於價格二", kPrice1EditID},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszMessage);
    // BM_SETCHECK sets the tick without the click notification, so the rule's own handler does not
    // run. The next line therefore has to enable the edit by hand; a disabled edit could not take
    // the focus that CheckParam gives it.
    SendMessageA(Ctl(kOwnSymbolCheckID), BM_SETCHECK, c.bOwn ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(Ctl(kTriggerEditID), c.bOwn);
    SetText(kTriggerEditID, c.pszTrigger);
    SetText(kPrice1EditID, c.pszPrice1);
    SetText(kPrice2EditID, c.pszPrice2);
    // Starts away from all the fields that can be at fault, so a moved focus is visible and a
    // focus left alone can be proved too.
    SetFocus(Ctl(kSendAtOnceCheckID));
    m_pBoxes->Clear();
    m_host.Log().Clear();
    EXPECT_FALSE(Rule()->CheckParam(c.nType));
    ExpectFailure(Cp950(c.pszMessage), Ctl(c.nFocusID != 0 ? c.nFocusID : int{kSendAtOnceCheckID}));
    EXPECT_EQ(Text(kPrice1EditID), c.pszPrice1);  // nothing corrected
  }
}

// Type 3 passes once an own trigger is given. Prices may be negative as long as the first is
// greater: -1 is above -2.5.
TEST_F(PanelParamTest, CheckParamPassesSilently) {
  struct Case {
    int nType;
    bool bOwn;
    const char *pszPrice1, *pszPrice2;
  };
  const Case kCases[] = {
      {0, false, "100", "99.5"}, {3, true, "101", "98"}, {1, false, "-1", "-2.5"}};
  for (const Case& c : kCases) {
    SendMessageA(Ctl(kOwnSymbolCheckID), BM_SETCHECK, c.bOwn ? BST_CHECKED : BST_UNCHECKED, 0);
    SetText(kTriggerEditID, c.bOwn ? "2330" : Cp950("同交易商品").c_str());
    SetText(kPrice1EditID, c.pszPrice1);
    SetText(kPrice2EditID, c.pszPrice2);
    EXPECT_TRUE(Rule()->CheckParam(c.nType)) << c.pszPrice1 << " " << c.pszPrice2;
  }
  EXPECT_TRUE(m_pBoxes->Boxes().empty());
  EXPECT_EQ(m_host.Log().Count(), 0);
}

// Takes the month as 1 to 12 and the full year. With tm_isdst at -1 the runtime decides on
// daylight saving time. Since BuildParam writes local time as well, the expected strings hold in
// whatever time zone the test runs.
__time64_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return AfxMakeTime64(&t);
}

// The clicks turn both boxes from their defaults, which gives F02=1 and F03=0. F04 is the symbol
// the search returned and not the text on display, and F07 is the caller's string unchanged.
TEST_F(PanelParamTest, BuildParamWritesThePanelAsTyped) {
  Click(kOwnSymbolCheckID);
  Click(kSendAtOnceCheckID);
  SetFocus(Ctl(kTriggerEditID));
  m_host.Service().SetSearchAnswer("1234.AB", "1234 AB");
  PressKey(VK_RETURN);
  SetText(kPrice1EditID, "101.5");
  SetText(kPrice2EditID, "98");
  const char kGuid[] = "8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";
  EXPECT_EQ(Bytes(Rule()->BuildParam(LocalTime(2024, 1, 2, 9, 30, 0), kGuid, 0)),
            std::string("_#F00=1.00_#F01=2024-01-02 09:30:00_#F02=1_#F03=0_#F04=1234.AB"
                        "_#F05=101.5_#F06=98_#F07=") +
                kGuid);
  // Prices go out as the text in the edit and not as a number written anew, so the leading and
  // trailing zeros stay.
  SetText(kPrice1EditID, "0101.50");
  EXPECT_NE(Bytes(Rule()->BuildParam(LocalTime(2024, 1, 2, 9, 30, 0), kGuid, 0))
                .find("_#F05=0101.50_#F06=98_#F07="),
            std::string::npos);
  EXPECT_TRUE(m_pBoxes->Boxes().empty());
}

TEST_F(PanelParamTest, BuildParamOfTheOrderedSymbolAndOfABadPanel) {
  m_pRule->SetTradeSymbol(0, "2330", "TW");
  SetText(kPrice1EditID, "101");
  SetText(kPrice2EditID, "98");
  const CString s = Rule()->BuildParam(LocalTime(2024, 1, 2, 9, 30, 0), "g", 0);
  EXPECT_NE(Bytes(s).find("_#F02=0_#F03=1_#F04=2330@TW_#F05=101"), std::string::npos);
  // Makes the prices equal. BuildParam runs the same checks as CheckParam, so it shows one box and
  // returns an empty string, which callers must take as failure.
  SetText(kPrice2EditID, "101");
  EXPECT_TRUE(Rule()->BuildParam(LocalTime(2024, 1, 2, 9, 30, 0), "g", 0).IsEmpty());
  EXPECT_EQ(m_pBoxes->Boxes().size(), 1u);
}

// Valid prices are set so that the time is the one thing wrong. Unlike a bad panel, which gives an
// empty string, a time that cannot be converted is thrown as an exception carrying E_INVALIDARG,
// so a caller has to handle both.
TEST_F(PanelParamTest, BuildParamRefusesATimeWithoutLocalTime) {
  SetText(kPrice1EditID, "101");
  SetText(kPrice2EditID, "98");
  try {
    Rule()->BuildParam(-1, "g", 0);
    ADD_FAILURE() << "no exception";
  } catch (const CHResultException& e) {
    EXPECT_EQ(e.m_hr, E_INVALIDARG);
  }
}

// With F02=1 the stored symbol goes through the host's search again, which supplies the display
// text the parameter string does not hold. The ordered symbol stays 1101@TW.
TEST_F(PanelParamTest, SetParamOfAnOwnTriggerResolvesItAndEnablesTheEdit) {
  m_pRule->SetTradeSymbol(0, "1101", "TW");
  m_host.Service().SetSearchAnswer("2330.TW", Cp950("2330 台積電"));
  const CString strParam =
      "_#F00=1.00_#F01=2024-01-02 09:30:00_#F02=1_#F03=0_#F04=2330.TW_#F05=101.5_#F06=98_#F07=g";
  EXPECT_EQ(m_pRule->LoadParam(strParam), 1);
  EXPECT_TRUE(Checked(kOwnSymbolCheckID));
  EXPECT_FALSE(Checked(kSendAtOnceCheckID));
  EXPECT_TRUE(IsWindowEnabled(Ctl(kTriggerEditID)));
  EXPECT_EQ(Text(kTriggerEditID), Cp950("2330 台積電"));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "2330.TW");
  EXPECT_EQ(Bytes(Rule()->m_strTradeSymbol), "1101@TW");
  EXPECT_EQ(Text(kPrice1EditID), "101.5");
  EXPECT_EQ(Text(kPrice2EditID), "98");
  EXPECT_EQ(m_host.Service().Of("SearchSymbol").at(0).args[0], "2330.TW");
}

// The panel is first put into the opposite mode with another trigger. With F02=0 the symbol in F04
// is ignored and the trigger becomes the ordered symbol, 1101@TW, without asking the host. The
// string has no F01, which does not stop it from loading.
TEST_F(PanelParamTest, SetParamOfTheOrderedSymbolTriggersOnIt) {
  m_pRule->SetTradeSymbol(0, "1101", "TW");
  Click(kOwnSymbolCheckID);
  Rule()->m_strTriggerSymbol = "2330.TW";
  IkaTradeRuleDlg* pDlg = Rule();
  EXPECT_EQ(pDlg->SetParam("_#F00=1.00_#F02=0_#F03=1_#F04=2330.TW_#F05=7_#F06=-3.5_#F07=g"), 1);
  EXPECT_FALSE(Checked(kOwnSymbolCheckID));
  EXPECT_TRUE(Checked(kSendAtOnceCheckID));
  EXPECT_FALSE(IsWindowEnabled(Ctl(kTriggerEditID)));
  EXPECT_EQ(Text(kTriggerEditID), Cp950("同交易商品"));
  EXPECT_EQ(Bytes(Rule()->m_strTriggerSymbol), "1101@TW");
  EXPECT_EQ(Text(kPrice1EditID), "7");
  EXPECT_EQ(Text(kPrice2EditID), "-3.5");
  EXPECT_EQ(m_host.Service().Count("SearchSymbol"), 0);
}

// SetParam answers 0 for an empty string while LoadParam answers 1 all the same, so LoadParam's
// result does not tell whether anything was loaded. Both calls leave a log line, which makes two.
TEST_F(PanelParamTest, EmptyParamIsLoggedAndChangesNothing) {
  SetText(kPrice1EditID, "5");
  EXPECT_EQ(static_cast<IkaTradeRuleDlg*>(Rule())->SetParam(""), 0);
  EXPECT_EQ(m_pRule->LoadParam(""), 1);
  EXPECT_EQ(Text(kPrice1EditID), "5");
  ASSERT_EQ(m_host.Log().Count(), 2);
  EXPECT_EQ(m_host.Log().Last().strText, "CkaTradeRule_Tarsel_OCO::SetParam data empty");
  EXPECT_EQ(m_host.Log().Last().nLevel, 1);
}

// ---- The rule as the host sees it.

class RuleTest : public PanelTest {};

TEST_F(RuleTest, AnswersItsIdentity) {
  EXPECT_EQ(Bytes(m_pRule->GetGUID()), "0A48633E-9755-42D7-A345-3AF14B8811F0");
  EXPECT_EQ(Bytes(m_pRule->GetName()), "OCO");
  // Calls into the plug-in may switch the framework's module state. If it were not put back, the
  // host would go on with the plug-in's state, for example when it looks up resources.
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
  IkaTradeRuleDlg* pDlg = Rule();
  EXPECT_EQ(Bytes(pDlg->GetVersion()), "1.00");
  EXPECT_EQ(pDlg->GetFlag(), 1);
  EXPECT_EQ(Bytes(pDlg->QueryText(1, 2, "x")), "");
  EXPECT_EQ(m_pRule->GetPanelWnd(), static_cast<CWnd*>(Rule()));
  m_pRule->SetReserved(3);
  CString strOut = "kept";
  // The F08 part is cut off when its value has the form shown here; the bare 5 further down is
  // answered with 0.
  EXPECT_EQ(m_pRule->StripProgress("_#F07=abc_#F08=0,2024/01/02_09:00:00,", &strOut), 1);
  EXPECT_EQ(Bytes(strOut), "_#F07=abc");
  EXPECT_EQ(m_pRule->StripProgress("_#F07=abc_#F08=5", &strOut), 0);
  EXPECT_EQ(Bytes(strOut), "_#F07=abc");
}

// Calls GetTradeRule directly, because NewRule would pass the fixture's host. The owner window has
// to be stored even without a host, or the box from CheckParam would have no owner.
TEST_F(RuleTest, InitWithoutAHostKeepsTheOwnerOfItsMessageBoxes) {
  ITradeRule* pBare = GetTradeRule(m_hHost, nullptr, nullptr, m_hHost);
  ASSERT_NE(pBare, nullptr);
  auto* pImpl = static_cast<CkaTradeRule_Tarsel_OCO*>(pBare);
  EXPECT_EQ(pImpl->m_hOwner, m_hHost);
  EXPECT_EQ(pImpl->m_pHost, nullptr);
  EXPECT_FALSE(pImpl->CheckParam(0));  // empty prices
  ASSERT_EQ(m_pBoxes->Boxes().size(), 1u);
  EXPECT_EQ(m_pBoxes->Boxes()[0].hOwner, m_hHost);
  pBare->Release();

  IkaTradeRuleDlg* pDlg = Rule();
  // Returns 0 and keeps the earlier host, but the owner is replaced even by null.
  EXPECT_EQ(pDlg->Init(nullptr, nullptr), 0);
  EXPECT_EQ(Rule()->m_pHost, &m_host);  // the host-dependent steps are skipped
  EXPECT_EQ(Rule()->m_hOwner, nullptr);
  hostkit::KitRuleHost bare;
  bare.SetHostService(nullptr);
  EXPECT_EQ(pDlg->Init(m_hHost, &bare), 0);
  EXPECT_EQ(Rule()->m_pHostService, nullptr);
  // Needed for more than its result: the rule was just given the local host, which goes away at
  // the end of this test, and this call points it back to the fixture's. The cast to IHostService
  // comes before the conversion to a number, because the address of a base can differ from that of
  // the whole object.
  EXPECT_EQ(pDlg->Init(m_hHost, &m_host),
            reinterpret_cast<INT_PTR>(static_cast<IHostService*>(&m_host.Service())));
}

// The 7 is a marker that shows the sending flag is set to 0 on failure, even when the task output
// is null. A null flag pointer must be accepted as well.
TEST_F(RuleTest, MakesNoTaskYetAndRefusesNullOutputs) {
  int bSending = 7;
  ITradeTask* pTask = nullptr;
  EXPECT_EQ(m_pRule->MakeTaskFromParam("_#F00=1.00", nullptr, &pTask, &bSending), 0);
  EXPECT_EQ(bSending, 0);
  EXPECT_EQ(pTask, nullptr);
  EXPECT_EQ(m_pRule->MakeTaskFromParam("_#F00=1.00", nullptr, &pTask, nullptr), 0);
  EXPECT_EQ(m_pRule->MakeTask(nullptr, nullptr), 0);
  bSending = 7;
  EXPECT_EQ(m_pRule->MakeTaskFromParam("_#F00=1.00", nullptr, nullptr, &bSending), 0);
  EXPECT_EQ(bSending, 0);
}

TEST_F(RuleTest, ReceiveMsgHandlesOnlyKeysOfAPanel) {
  EXPECT_EQ(Receive(nullptr), FALSE);
  MSG thread = {nullptr, WM_USER + 1, 0, 0, 0, {0, 0}};
  EXPECT_EQ(Receive(&thread), FALSE);
  MSG host = {m_hHost, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  // With a price edit focused a letter would be swallowed if it reached the panel, so FALSE for
  // the host's window shows that the message was not routed there. The same letter sent to the
  // edit is the counter-check.
  SetFocus(Ctl(kPrice1EditID));
  EXPECT_EQ(Receive(&host), FALSE);
  MSG letter = {Ctl(kPrice1EditID), WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&letter), TRUE);
  MSG digit = {Ctl(kPrice1EditID), WM_KEYDOWN, '1', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&digit), FALSE);
  MSG other = {Ctl(kPrice1EditID), WM_CHAR, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&other), FALSE);
  // A handle that belongs to no window, as with a message still queued after its window was
  // destroyed; it must be passed over without touching a panel.
  MSG dead = {reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7ff0)), WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&dead), FALSE);
}

TEST_F(RuleTest, ReceiveMsgRoutesWindowsOfTheHostInsideAPanelToThatPanel) {
  // A host child in the panel reaches the panel's key handling, which swallows a letter while a
  // price edit has the focus; a host window outside does not, nor a popup made with the panel as
  // its parent, which the system gives to the panel's top-level window.
  HWND hChild = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, Panel(),
                                nullptr, nullptr, nullptr);
  HWND hPopup =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, Panel(), nullptr, nullptr, nullptr);
  HWND hOutside =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_hHost, nullptr, nullptr, nullptr);
  ASSERT_NE(hChild, nullptr);
  ASSERT_NE(hPopup, nullptr);
  ASSERT_NE(hOutside, nullptr);
  // The message names the child window, but the focus picks the key rules. That is why a letter is
  // swallowed and a digit is not, although neither is addressed to the price edit.
  SetFocus(Ctl(kPrice1EditID));
  MSG letter = {hChild, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&letter), TRUE);
  MSG digit = {hChild, WM_KEYDOWN, '1', 1, 0, {0, 0}};
  EXPECT_EQ(Receive(&digit), FALSE);
  EXPECT_EQ(GetWindow(hPopup, GW_OWNER), m_hHost);
  for (HWND h : {hPopup, hOutside}) {
    MSG outside = {h, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    EXPECT_EQ(Receive(&outside), FALSE);
  }
  for (HWND h : {hChild, hPopup, hOutside}) DestroyWindow(h);
}

// Both panels have the same parent and the same control id, so they can be told apart by handle
// alone. Setting a symbol in one must not show in the other, and releasing one must leave the
// other's window alive.
TEST_F(RuleTest, TwoRulesOnOneParentAreIndependentHiddenPanels) {
  ITradeRule* pA = NewRule(m_hHost);
  ITradeRule* pB = NewRule(m_hHost);
  ASSERT_NE(pA, pB);
  HWND hA = pA->GetPanelHwnd(), hB = pB->GetPanelHwnd();
  ASSERT_NE(hA, nullptr);
  ASSERT_NE(hB, nullptr);
  EXPECT_NE(hA, hB);
  for (HWND h : {hA, hB}) {
    EXPECT_EQ(GetDlgCtrlID(h), kPanelID);
    EXPECT_EQ(GetParent(h), m_hHost);
    // WS_CLIPSIBLINGS may be set or not; beyond it the style must be exactly WS_CHILD. WS_VISIBLE
    // is thereby ruled out, so showing the panel is left to the host.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & ~WS_CLIPSIBLINGS,
              static_cast<DWORD>(WS_CHILD));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(CountChildren(h), 13);
  }
  pA->SetTradeSymbol(0, "A", "1");
  EXPECT_EQ(Bytes(static_cast<CkaTradeRule_Tarsel_OCO*>(pB)->m_strTradeSymbol), "");
  pA->Release();
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
  EXPECT_FALSE(IsWindow(hA));
  EXPECT_TRUE(IsWindow(hB));
  pB->Release();
}

TEST_F(RuleTest, ReleaseLeavesNoWindowControlFontOrBitmap) {
#ifndef _WIN32
  // Taken before the second rule is made, because the fixture's own rule and windows are alive and
  // counted too. After Release the counts must be back at these values.
  const int nWindowsBefore = winlite::testing::LiveWindowCount();
  const int nGdiBefore = winlite::testing::LiveGdiObjectCount();
#endif
  ITradeRule* pRule = NewRule(m_hHost);
  // Replaces the font once, so a first font left behind would show in the object count.
  pRule->SetDPI(120);
  HWND hPanel = pRule->GetPanelHwnd();
  std::vector<HWND> controls;
  // The handles must be collected while the panel lives, as ids cannot be looked up afterwards.
  // The order of kAllIDs makes index 4 the search button, which is used below to get the bitmap.
  for (int nID : kAllIDs) controls.push_back(GetDlgItem(hPanel, nID));
  HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(controls[0], WM_GETFONT, 0, 0));
  HBITMAP hBitmap =
      reinterpret_cast<HBITMAP>(SendMessageA(controls[4], BM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(hFont, nullptr);
  ASSERT_NE(hBitmap, nullptr);
  pRule->Release();
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
  EXPECT_FALSE(IsWindow(hPanel));
  for (HWND h : controls) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetObjectType(hFont), 0u);
  EXPECT_EQ(GetObjectType(hBitmap), 0u);
#ifndef _WIN32
  EXPECT_EQ(winlite::testing::LiveWindowCount(), nWindowsBefore);
  EXPECT_EQ(winlite::testing::LiveGdiObjectCount(), nGdiBefore);
#endif
}

// Without a parent window no panel is made, yet the caller still gets an object that it must
// release. As after DestroyControls, checks fail without a box while layout and font calls report
// success. CreateControls answers 0, since it has no panel to put the controls in.
TEST_F(RuleTest, ARuleWithoutAPanelIsStillARuleThatDoesNothing) {
  ITradeRule* pRule = NewRule(nullptr);
  ASSERT_NE(pRule, nullptr);
  auto* pImpl = static_cast<CkaTradeRule_Tarsel_OCO*>(pRule);
  EXPECT_EQ(pRule->GetPanelHwnd(), nullptr);
  EXPECT_EQ(pImpl->m_pHost, &m_host);  // attached all the same
  EXPECT_FALSE(pImpl->CheckParam(0));
  EXPECT_TRUE(pImpl->BuildParam(AfxGetCurrentTime64(), "g", 0).IsEmpty());
  EXPECT_TRUE(m_pBoxes->Boxes().empty());
  EXPECT_EQ(pRule->LoadParam("_#F02=1_#F04=A_#F05=2_#F06=1"), 1);
  pRule->SetTradeSymbol(0, "A", "B");
  EXPECT_EQ(pRule->SetDPI(144), 1);
  IkaTradeRuleDlg* pDlg = pImpl;
  EXPECT_EQ(pDlg->CreateControls(), 0);
  EXPECT_EQ(pDlg->LayoutControls(), 1);
  EXPECT_EQ(pDlg->ApplyFont(), 1);
  EXPECT_EQ(pDlg->DestroyControls(), 1);
  EXPECT_FALSE(pImpl->ResolveTriggerSymbol(TRUE));
  MSG key = {nullptr, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  // Called directly because no window exists that could deliver a key or a click; both handlers
  // have to cope with missing controls.
  pImpl->PreTranslateMessage(&key);
  pImpl->OnControlClicked(kOwnSymbolCheckID);
  pRule->Release();
  EXPECT_EQ(AfxGetModuleState(), &m_callerState);
}

}  // namespace
