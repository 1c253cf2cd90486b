// The built-in "edit" class, single line. Implemented: typed characters (WM_CHAR) inserted at
// the caret in place of the selection, Backspace and Delete removing the selection or one
// character, the caret keys Left, Right, Home and End, EM_GETSEL/SETSEL/REPLACESEL/LIMITTEXT,
// ES_READONLY, EN_UPDATE and EN_CHANGE to the parent after a change by the user, painting of
// the background through WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when disabled or read-only).
// Text is 8-bit code page 950: a double-byte character counts as one for the caret, Backspace
// and Delete, and may arrive as two WM_CHARs (lead byte, then trail byte).
// Not implemented: multiple lines, ES_NUMBER/ES_PASSWORD/case styles, selection by Shift or the
// mouse, word moves, the clipboard (Ctrl+C/V/X do nothing), undo, scrolling, drawing of text.
#include <algorithm>

#include "internal.h"

namespace winlite {
namespace {

bool IsLead(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x81 && u <= 0xFE;
}

// Start of the character before position pos.
int PrevBoundary(const std::string& s, int pos) {
  int start = 0;
  for (int i = 0; i < pos;) {
    start = i;
    i += (IsLead(s[i]) && i + 1 < static_cast<int>(s.size())) ? 2 : 1;
  }
  return start;
}

// End of the character that starts at pos.
int NextBoundary(const std::string& s, int pos) {
  const int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  return (IsLead(s[pos]) && pos + 1 < n) ? pos + 2 : pos + 1;
}

// A boundary at or before pos, so that the caret never sits inside a character.
int Snap(const std::string& s, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(s.size()));
  int i = 0;
  while (i < pos) {
    int next = NextBoundary(s, i);
    if (next > pos) break;
    i = next;
  }
  return i;
}

void SetSel(Window& w, int start, int end) {
  w.sel_start = Snap(w.text, start);
  w.sel_end = Snap(w.text, end);
}

// Replaces the selection with text and puts the caret after it; false when nothing changed.
bool ReplaceSel(Window& w, const std::string& text) {
  const int a = std::min(w.sel_start, w.sel_end), b = std::max(w.sel_start, w.sel_end);
  const int room = w.limit - (static_cast<int>(w.text.size()) - (b - a));
  std::string add = text;
  if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(std::max(room, 0)));
  if (a == b && add.empty()) return false;
  w.text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), add);
  w.sel_start = w.sel_end = a + static_cast<int>(add.size());
  return true;
}

void Changed(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, EN_UPDATE);
  NotifyParent(h, EN_CHANGE);
}

void OnChar(HWND h, Window& w, WPARAM wp) {
  if (w.style & ES_READONLY) return;
  const int ch = static_cast<int>(wp & 0xFF);
  bool changed = false;
  if (ch == VK_BACK) {
    w.pending_lead = 0;
    if (w.sel_start == w.sel_end && w.sel_end > 0) w.sel_start = PrevBoundary(w.text, w.sel_end);
    changed = ReplaceSel(w, "");
  } else if (w.pending_lead) {
    const char pair[2] = {static_cast<char>(w.pending_lead), static_cast<char>(ch)};
    w.pending_lead = 0;
    changed = ReplaceSel(w, std::string(pair, 2));
  } else if (IsLead(static_cast<char>(ch))) {
    w.pending_lead = ch;
  } else if (ch >= 0x20) {
    changed = ReplaceSel(w, std::string(1, static_cast<char>(ch)));
  }
  // Other control characters (Tab, Enter, Ctrl+letter) insert nothing in a single-line edit.
  if (changed) Changed(h);
}

void OnKeyDown(HWND h, Window& w, WPARAM vk) {
  const int caret = w.sel_end;
  const int n = static_cast<int>(w.text.size());
  switch (vk) {
    case VK_LEFT:
      w.sel_end =
          w.sel_start != w.sel_end ? std::min(w.sel_start, w.sel_end) : PrevBoundary(w.text, caret);
      w.sel_start = w.sel_end;
      break;
    case VK_RIGHT:
      w.sel_end =
          w.sel_start != w.sel_end ? std::max(w.sel_start, w.sel_end) : NextBoundary(w.text, caret);
      w.sel_start = w.sel_end;
      break;
    case VK_HOME:
      w.sel_start = w.sel_end = 0;
      break;
    case VK_END:
      w.sel_start = w.sel_end = n;
      break;
    case VK_DELETE:
      if (w.style & ES_READONLY) return;
      if (w.sel_start == w.sel_end) w.sel_end = NextBoundary(w.text, caret);
      if (ReplaceSel(w, "")) Changed(h);
      break;
  }
}

// Both ends of the selection, lower first, into the DWORDs wp and lp point at (when they do) and
// in one value.
LRESULT GetSel(const Window& w, WPARAM wp, LPARAM lp) {
  const DWORD a = static_cast<DWORD>(std::min(w.sel_start, w.sel_end));
  const DWORD b = static_cast<DWORD>(std::max(w.sel_start, w.sel_end));
  if (wp) *reinterpret_cast<DWORD*>(wp) = a;
  if (lp) *reinterpret_cast<DWORD*>(lp) = b;
  return MAKELONG(a, b);
}

// EM_SETSEL: a start of -1 removes the selection, an end of -1 selects to the end.
void SetSelMessage(Window& w, WPARAM wp, LPARAM lp) {
  const int start = static_cast<int>(static_cast<INT_PTR>(wp));
  const int end = static_cast<int>(lp);
  if (start < 0) {
    w.sel_start = w.sel_end;
    return;
  }
  SetSel(w, start, end < 0 ? static_cast<int>(w.text.size()) : end);
}

void Paint(HWND h, const Window& w) {
  const bool grey = !IsWindowEnabled(h) || (w.style & ES_READONLY);
  PaintControlBackground(h, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
}

}  // namespace

// One case per message, as a table: each names what the message does to the edit.
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  LRESULT result = 0;
  if (msg == WM_SETTEXT) {
    w->sel_start = w->sel_end = 0;  // the caret goes to the start, as on Win32
    w->pending_lead = 0;
  }
  if (HandleCommonControlMessage(*w, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_CHAR:
      OnChar(h, *w, wp);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(h, *w, wp);
      return 0;
    case EM_GETSEL:
      return GetSel(*w, wp, lp);
    case EM_SETSEL:
      SetSelMessage(*w, wp, lp);
      return 0;
    case EM_REPLACESEL:
      if (ReplaceSel(*w, lp ? reinterpret_cast<const char*>(lp) : "")) {
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case EM_LIMITTEXT:
      w->limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      Paint(h, *w);
      return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace winlite
