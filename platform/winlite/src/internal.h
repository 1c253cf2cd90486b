// Shared state of winlite's window manager, controls and GDI. One thread; no locks.
#ifndef WINLITE_SRC_INTERNAL_H_
#define WINLITE_SRC_INTERNAL_H_

#include <windows.h>

#include <string>
#include <vector>

namespace winlite {

struct Window {
  HWND hwnd = nullptr;
  std::string class_name;  // as registered
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  UINT id = 0;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // creation order
  std::string text;
  RECT rect = {0, 0, 0, 0};  // in the parent's client coordinates, or the screen's
  LONG_PTR user_data = 0;
  bool invalid = false;
  bool erase = false;
  bool destroying = false;
  // Control state.
  HFONT font = nullptr;
  int check = BST_UNCHECKED;
  bool pushed = false;
  HANDLE image = nullptr;
  int sel_start = 0;  // edit: selection, caret at sel_end
  int sel_end = 0;
  int limit = 30000;
  int pending_lead = 0;  // edit: a CP950 lead byte waiting for its trail byte
};

// The live window of a handle, or null. Records stay put while other windows come and go.
Window* FindWindowRecord(HWND hwnd);
// Client area of a window in screen coordinates.
RECT ClientRectOnScreen(const Window& w);
// Paints a control as Win32 controls do: begins painting, asks the parent for its brush with
// the control-colour message (DefWindowProc's brush when it answers none), records the answer,
// fills the client area with it (NULL_BRUSH fills nothing) and ends painting.
void PaintControlBackground(HWND control, UINT ctl_color_message);
// WM_COMMAND with the control's id and the notification code, sent to its parent.
void NotifyParent(HWND control, WORD code);
// Used by LoadImageA: a bitmap object from a packed DIB (header, palette, pixel rows).
HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER& header, const BYTE* bits, size_t size);

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);

// Font, enable, text and erase messages that every built-in control handles alike; false when
// not one of them.
bool HandleCommonControlMessage(Window& w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace winlite

#endif  // WINLITE_SRC_INTERNAL_H_
