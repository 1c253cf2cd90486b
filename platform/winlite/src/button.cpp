// The built-in "button" class: push buttons, check boxes and auto check boxes, with or without
// a bitmap image (BS_BITMAP). Implemented: BM_GETCHECK/SETCHECK, BM_GETSTATE, BM_CLICK,
// BM_GETIMAGE/SETIMAGE, clicks by mouse (WM_LBUTTONDOWN/UP, no capture) and by the space bar,
// BN_CLICKED to the parent, painting of the background through the parent's control colour.
// Not implemented: radio buttons, three-state boxes, group boxes, owner draw, BN_ notifications
// other than BN_CLICKED, drawing of the frame, the check mark, the text or the image.
#include "internal.h"

namespace winlite {
namespace {

DWORD Type(const Window& w) { return w.style & BS_TYPEMASK; }

bool IsCheckBox(const Window& w) { return Type(w) == BS_CHECKBOX || Type(w) == BS_AUTOCHECKBOX; }

// The release of a press inside the button: an auto check box toggles itself first, then the
// parent hears BN_CLICKED.
void Click(HWND h) {
  Window* w = FindWindowRecord(h);
  if (!w) return;
  if (Type(*w) == BS_AUTOCHECKBOX) {
    SendMessageA(h, BM_SETCHECK, w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  NotifyParent(h, BN_CLICKED);
}

void Release(HWND h, bool inside) {
  Window* w = FindWindowRecord(h);
  if (!w || !w->pushed) return;
  w->pushed = false;
  InvalidateRect(h, nullptr, TRUE);
  if (inside) Click(h);
}

LRESULT GetCheck(const Window& w) { return IsCheckBox(w) ? w.check : BST_UNCHECKED; }

void SetCheck(HWND h, Window& w, WPARAM wp) {
  if (!IsCheckBox(w)) return;
  // Two-state boxes take anything nonzero as checked, as Win32 clamps to the type's maximum.
  const int check = wp ? BST_CHECKED : BST_UNCHECKED;
  if (check == w.check) return;
  w.check = check;
  InvalidateRect(h, nullptr, FALSE);
}

LRESULT GetState(HWND h, const Window& w) {
  return (IsCheckBox(w) ? w.check : 0) | (w.pushed ? BST_PUSHED : 0) |
         (GetFocus() == h ? BST_FOCUS : 0);
}

LRESULT GetImage(const Window& w, WPARAM wp) {
  return wp == IMAGE_BITMAP && (w.style & BS_BITMAP) ? reinterpret_cast<LRESULT>(w.image) : 0;
}

// The image shown before; the button owns neither.
LRESULT SetImage(HWND h, Window& w, WPARAM wp, LPARAM lp) {
  if (wp != IMAGE_BITMAP) return 0;
  HANDLE old = w.image;
  w.image = reinterpret_cast<HANDLE>(lp);
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

void Push(HWND h, Window& w) {
  w.pushed = true;
  InvalidateRect(h, nullptr, TRUE);
}

// The mouse takes the focus first, which may destroy the button.
void PushByMouse(HWND h) {
  SetFocus(h);
  if (Window* w = FindWindowRecord(h)) Push(h, *w);
}

void ReleaseByMouse(HWND h, LPARAM lp) {
  RECT r;
  GetClientRect(h, &r);
  const int x = static_cast<SHORT>(LOWORD(lp)), y = static_cast<SHORT>(HIWORD(lp));
  Release(h, x >= r.left && x < r.right && y >= r.top && y < r.bottom);
}

}  // namespace

// One case per message, as a table: each names what the message does to the button.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  LRESULT result = 0;
  if (HandleCommonControlMessage(*w, msg, wp, lp, &result)) return result;
  switch (msg) {
    case BM_GETCHECK:
      return GetCheck(*w);
    case BM_SETCHECK:
      SetCheck(h, *w, wp);
      return 0;
    case BM_GETSTATE:
      return GetState(h, *w);
    case BM_GETIMAGE:
      return GetImage(*w, wp);
    case BM_SETIMAGE:
      return SetImage(h, *w, wp, lp);
    case BM_CLICK:
      SendMessageA(h, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(h, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
      PushByMouse(h);
      return 0;
    case WM_LBUTTONUP:
      ReleaseByMouse(h, lp);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !w->pushed) Push(h, *w);
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE) Release(h, true);
      return 0;
    case WM_KILLFOCUS:
      Release(h, false);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      PaintControlBackground(h, IsCheckBox(*w) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN);
      return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace winlite
