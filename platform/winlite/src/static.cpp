// The built-in "static" class: left-aligned text (SS_LEFT). Implemented: text and font, painting
// of the background through the parent's WM_CTLCOLORSTATIC. Not implemented: other SS_ styles
// (icons, bitmaps, frames, centred or right-aligned text), SS_NOTIFY, drawing of the text.
#include "internal.h"

namespace winlite {

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  LRESULT result = 0;
  if (HandleCommonControlMessage(*w, msg, wp, lp, &result)) return result;
  if (msg == WM_PAINT) {
    PaintControlBackground(h, WM_CTLCOLORSTATIC);
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace winlite
