// The settings panel's controls: creation, placement at the display DPI, font, painting in the
// host's colour, and destruction.
#include "src/module/module_state.h"
#include "src/rule/oco_rule.h"
#include "src/support/text.h"

namespace {

enum class Kind { kCheckBox, kLabel, kEdit, kSearchButton };

// Heights that are not a plain multiple of the scale.
enum class Height { kScaled, kButton, kNote };

// Positions and sizes are pixels at 96 DPI, which RectAt scales. cy is not used when height is
// kButton or kNote. kind must agree with the class ControlOf returns for nID, since CreateControls
// casts by it.
struct ControlRow {
  UINT nID;
  Kind kind;
  DWORD dwStyle;
  UINT nTextID;  // 0: no text
  int x, y, cx, cy;
  Height height;
};

// None of these styles has WS_TABSTOP: Tab moves by the order of m_arrCtrlID, in FocusNextControl.
constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_BITMAP;

// In creation order, which is also the order of m_arrCtrlID and of the Tab stops.
constexpr ControlRow kControls[] = {
    {kOwnSymbolCheckID, Kind::kCheckBox, kCheckBoxStyle, IDS_OWN_SYMBOL, 15, 20, 120, 15,
     Height::kScaled},
    {kSendAtOnceCheckID, Kind::kCheckBox, kCheckBoxStyle, IDS_SEND_AT_ONCE, 145, 20, 150, 15,
     Height::kScaled},
    {kTriggerLabelID, Kind::kLabel, kLabelStyle, IDS_TRIGGER_LABEL, 15, 40, 120, 15,
     Height::kScaled},
    {kTriggerEditID, Kind::kEdit, kEditStyle, 0, 130, 37, 120, 20, Height::kScaled},
    {kSearchButtonID, Kind::kSearchButton, kButtonStyle, 0, 260, 36, 20, 0, Height::kButton},
    {kPricesLabelID, Kind::kLabel, kLabelStyle, IDS_PRICES_LABEL, 15, 65, 200, 15, Height::kScaled},
    {kPrice1LabelID, Kind::kLabel, kLabelStyle, IDS_PRICE1, 15, 90, 120, 15, Height::kScaled},
    {kAtOrAboveLabelID, Kind::kLabel, kLabelStyle, IDS_AT_OR_ABOVE, 65, 90, 20, 15,
     Height::kScaled},
    {kPrice1EditID, Kind::kEdit, kEditStyle, 0, 85, 87, 120, 20, Height::kScaled},
    {kPrice2LabelID, Kind::kLabel, kLabelStyle, IDS_PRICE2, 15, 110, 120, 15, Height::kScaled},
    {kAtOrBelowLabelID, Kind::kLabel, kLabelStyle, IDS_AT_OR_BELOW, 65, 110, 20, 15,
     Height::kScaled},
    {kPrice2EditID, Kind::kEdit, kEditStyle, 0, 85, 107, 120, 20, Height::kScaled},
    {kNoteLabelID, Kind::kLabel, kLabelStyle, IDS_NOTE, 15, 133, 380, 0, Height::kNote},
};

// "新細明體" in code page 950.
constexpr char kFontFace[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";

int Trunc(double v) { return static_cast<int>(v); }

// Calls fn with each of the panel's child windows that an id of ids names, in the ids' order.
template <class Fn>
void ForEachListedChild(HWND hPanel, const CUIntArray& ids, Fn fn) {
  for (INT_PTR i = 0; hPanel != nullptr && i < ids.GetSize(); ++i) {
    if (HWND hChild = ::GetDlgItem(hPanel, static_cast<int>(ids[i]))) fn(hChild);
  }
}

// Each product is cut separately. At scale 1.25 the trigger edit's 130, 37, 120, 20 become 162,
// 46, 150, 25, giving {162, 46, 312, 71}; the button's height is Trunc(6.25 + 18) = 24 and the
// note's Trunc(72 + 6.25) = 78.
RECT RectAt(const ControlRow& row, double s) {
  int cy = Trunc(s * row.cy);
  if (row.height == Height::kButton) cy = Trunc(5 * s + Trunc(15 * s));
  if (row.height == Height::kNote) cy = Trunc(4 * Trunc(15 * s) + 5 * s);
  const int x = Trunc(s * row.x), y = Trunc(s * row.y);
  return RECT{x, y, x + Trunc(s * row.cx), y + cy};
}

}  // namespace

BEGIN_MESSAGE_MAP(CkaTradeRule_Tarsel_OCO, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, kSearchButtonID, kSendAtOnceCheckID, OnControlClicked)
END_MESSAGE_MAP()

double CkaTradeRule_Tarsel_OCO::Scale() const {
  return static_cast<double>(static_cast<float>(m_nDPI) / 96.0f);
}

// Finds the object, whether or not it has a window; null while its group is not allocated. The
// array index is the id less the first id of the group, so the ids of a group must be consecutive
// and in array order.
CWnd* CkaTradeRule_Tarsel_OCO::ControlOf(UINT nID) const {
  switch (nID) {
    case kSearchButtonID:
      return m_pSearchButton;
    case kOwnSymbolCheckID:
    case kSendAtOnceCheckID:
      return m_pCheckBoxes != nullptr ? &m_pCheckBoxes[nID - kOwnSymbolCheckID] : nullptr;
    case kTriggerEditID:
    case kPrice1EditID:
    case kPrice2EditID:
      return m_pEdits != nullptr ? &m_pEdits[nID - kTriggerEditID] : nullptr;
  }
  if (nID >= kFirstLabelID && nID <= kLastLabelID && m_pLabels != nullptr) {
    return &m_pLabels[nID - kFirstLabelID];
  }
  return nullptr;
}

// The id test guards the cast, since ControlOf returns other classes for other ids. An object
// without a window also gives null, so callers need only one test.
CButton* CkaTradeRule_Tarsel_OCO::LiveCheckBox(UINT nID) const {
  if (nID != kOwnSymbolCheckID && nID != kSendAtOnceCheckID) return nullptr;
  CWnd* pWnd = ControlOf(nID);
  return pWnd != nullptr && pWnd->m_hWnd != nullptr ? static_cast<CButton*>(pWnd) : nullptr;
}

CEdit* CkaTradeRule_Tarsel_OCO::LiveEdit(UINT nID) const {
  if (nID < kTriggerEditID || nID > kPrice2EditID) return nullptr;
  CWnd* pWnd = ControlOf(nID);
  return pWnd != nullptr && pWnd->m_hWnd != nullptr ? static_cast<CEdit*>(pWnd) : nullptr;
}

// The caller gets the previous font, or null the first time, and must delete it once no control
// uses it. Detach keeps m_font from holding on to it.
HFONT CkaTradeRule_Tarsel_OCO::MakeFont(int nHeight) {
  HFONT hOld = m_font.Detach();
  m_font.CreateFont(nHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    kFontFace);
  return hOld;
}

// The font comes first because ApplyFont sends its handle, and layout follows creation because the
// controls are made with an empty rectangle.
int CkaTradeRule_Tarsel_OCO::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (HFONT hOld = MakeFont(15)) ::DeleteObject(hOld);
  CreateControls();  // a panel without controls is still a panel
  LayoutControls();
  ApplyFont();
  return CWnd::OnCreate(lpCreateStruct);
}

// BeginPaint and EndPaint run even without an order host, since otherwise the area would stay
// invalid and WM_PAINT would keep coming. The colour is asked for at each paint, so a change shows
// at the next one.
void CkaTradeRule_Tarsel_OCO::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  if (hDC != nullptr && m_pOrderHost != nullptr) {
    RECT rc;
    GetClientRect(&rc);
    HBRUSH hBrush = ::CreateSolidBrush(m_pOrderHost->GetColor(4));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
  }
  ::EndPaint(m_hWnd, &ps);
}

HBRUSH CkaTradeRule_Tarsel_OCO::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hBrush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  // Labels, check boxes and the disabled trigger edit show the panel's own fill behind them.
  if (nCtlColor == CTLCOLOR_STATIC) {
    // A disabled edit asks for its colours as a static control does. With the null brush it erases
    // nothing, so a changed text needs the panel repainted too, which is why the code that sets it
    // calls Invalidate.
    pDC->SetBkMode(TRANSPARENT);
    hBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return hBrush;
}

void CkaTradeRule_Tarsel_OCO::OnDestroy() {
  DestroyControls();
  CWnd::OnDestroy();
}

// Nulling the pointers makes ControlOf return null and a second call harmless. CreateControls
// destroys the windows before it calls this.
void CkaTradeRule_Tarsel_OCO::FreeControls() {
  delete[] m_pCheckBoxes;
  delete m_pSearchButton;
  delete[] m_pLabels;
  delete[] m_pEdits;
  m_pCheckBoxes = nullptr;
  m_pSearchButton = nullptr;
  m_pLabels = nullptr;
  m_pEdits = nullptr;
  if (m_hSearchBitmap != nullptr) {
    ::DeleteObject(m_hSearchBitmap);
    m_hSearchBitmap = nullptr;
  }
}

// Returns 1, or 0 when a window cannot be made, after removing those already made; the C++ objects
// then stay allocated until FreeControls.
int CkaTradeRule_Tarsel_OCO::CreateControls() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DestroyControls();
  FreeControls();
  // The ids are listed before any window exists, so that DestroyControls can find the ones already
  // made if a later one fails.
  for (const ControlRow& row : kControls) m_arrCtrlID.Add(row.nID);
  m_pCheckBoxes = new CButton[2];
  m_pSearchButton = new CButton;
  m_pLabels = new CStatic[7];
  m_pEdits = new CEdit[3];

  const RECT rcEmpty = {0, 0, 0, 0};
  for (const ControlRow& row : kControls) {
    const CString strText = row.nTextID != 0 ? LoadText(row.nTextID) : CString();
    BOOL bCreated = FALSE;
    switch (row.kind) {
      case Kind::kCheckBox:
        bCreated = static_cast<CButton*>(ControlOf(row.nID))
                       ->Create(strText, row.dwStyle, rcEmpty, this, row.nID);
        break;
      case Kind::kLabel:
        bCreated = static_cast<CStatic*>(ControlOf(row.nID))
                       ->Create(strText, row.dwStyle, rcEmpty, this, row.nID);
        break;
      case Kind::kEdit:
        bCreated = ControlOf(row.nID)->CreateEx(WS_EX_CLIENTEDGE, LoadText(IDS_EDIT_CLASS), "",
                                                row.dwStyle, rcEmpty, this, row.nID);
        break;
      case Kind::kSearchButton:
        bCreated = m_pSearchButton->Create("", row.dwStyle, rcEmpty, this, row.nID);
        break;
    }
    if (!bCreated) {
      DestroyControls();
      return 0;
    }
    switch (row.nID) {
      case kSendAtOnceCheckID:
        // The panel starts with sending at once and the same-symbol mode: the other box stays
        // unchecked, so the trigger edit is disabled below.
        m_pCheckBoxes[1].SetCheck(BST_CHECKED);
        break;
      case kTriggerEditID:
        m_pEdits[0].EnableWindow(FALSE);
        break;
      case kSearchButtonID:
        // The button does not own the bitmap, so the handle is kept for FreeControls. A failed
        // load gives null and does not count as a failed creation.
        m_hSearchBitmap =
            static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_SEARCH),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        m_pSearchButton->SetBitmap(m_hSearchBitmap);
        break;
    }
  }
  return 1;
}

// Works from the table, not the present positions, so repeated DPI changes add up no rounding
// errors.
int CkaTradeRule_Tarsel_OCO::LayoutControls() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const double s = Scale();
  for (const ControlRow& row : kControls) {
    CWnd* pWnd = ControlOf(row.nID);
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) continue;
    const RECT rc = RectAt(row, s);
    pWnd->MoveWindow(&rc, TRUE);
  }
  return 1;
}

// The list is cleared only after the windows are destroyed, because it is what finds them. A
// second call does nothing.
int CkaTradeRule_Tarsel_OCO::DestroyControls() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ForEachListedChild(m_hWnd, m_arrCtrlID, [](HWND hCtrl) { ::DestroyWindow(hCtrl); });
  m_arrCtrlID.RemoveAll();
  return 1;
}

int CkaTradeRule_Tarsel_OCO::ApplyFont() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Controls keep this handle without owning it, so the font must live as long as they use it.
  const WPARAM wFont = reinterpret_cast<WPARAM>(m_font.GetSafeHandle());
  ForEachListedChild(m_hWnd, m_arrCtrlID,
                     [wFont](HWND hCtrl) { ::SendMessageA(hCtrl, WM_SETFONT, wFont, TRUE); });
  return 1;
}

int CkaTradeRule_Tarsel_OCO::SetDPI(int nDPI) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Set before the font and the layout, which both depend on it through Scale: 120 gives a font
  // height of Trunc(18.75) = 18.
  m_nDPI = nDPI;
  // The controls repaint while they move, so they keep a live font until they hold the new one.
  HFONT hOld = MakeFont(Trunc(Scale() * 15));
  LayoutControls();
  const int nResult = ApplyFont();
  if (hOld != nullptr) ::DeleteObject(hOld);
  return nResult;
}
