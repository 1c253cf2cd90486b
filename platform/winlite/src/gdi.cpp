// GDI objects and recording device contexts (see winlite/gdi.h for what is not drawn).
#include <cstring>
#include <unordered_map>

#include "internal.h"
#include "winlite/testing.h"

namespace winlite {
namespace {

// Brushes, fonts, bitmaps and device contexts live in one handle table, and this tag tells them
// apart. DeleteObject, SelectObject and LiveGdiObjectCount each single out kDc, because a device
// context ends through ReleaseDC instead.
enum class Kind { kBrush, kFont, kBitmap, kDc };

// One record serves every kind, and kind decides which of the fields below carry meaning; the
// others keep their defaults.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  Kind kind;
  // Set on the shared objects of GetStockObject and GetSysColorBrush. DeleteObject answers TRUE
  // for them but keeps the record, since the cached handle will be given out again.
  bool stock = false;
  COLORREF color = 0;  // brushes
  bool null_brush = false;
  LOGFONTA font = {};
  BITMAP bitmap = {};
  // Owns the pixel rows that bitmap.bmBits points into, so it must not be resized once
  // CreateBitmapFromDib has stored that pointer.
  std::vector<BYTE> bits;
  // Device contexts.
  HWND hwnd = nullptr;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = 0;
  // Null in these three slots means nothing has been selected yet; SelectObject then works out
  // what to report as the previous object.
  HGDIOBJ selected_font = nullptr;
  HGDIOBJ selected_brush = nullptr;
  HGDIOBJ selected_bitmap = nullptr;
};

struct Gdi {
  // Adding entries to an unordered_map does not move existing ones, so an Object pointer from Find
  // stays good until that object is erased. SelectObject depends on this when GetStockObject adds
  // an object while it holds the device context.
  std::unordered_map<HANDLE, Object> objects;
  // Handles are never reused, and they start far above 31, so FillRect cannot mistake a real brush
  // for a system colour index.
  uintptr_t next = 0x8000000;
  std::unordered_map<int, HGDIOBJ> stock;
  // Kept apart from stock because the two index ranges overlap: on Win32, 5 is both COLOR_WINDOW
  // and NULL_BRUSH.
  std::unordered_map<int, HBRUSH> sys_brushes;
  // Oldest first. GetPixel reads this list too, so ClearFills also wipes what GetPixel can see.
  std::vector<testing::Fill> fills;
  std::vector<testing::CtlColorAnswer> ctl_colors;
};

Gdi& G() {
  static Gdi* g = new Gdi;
  return *g;
}

HANDLE Add(Object o) {
  HANDLE h = reinterpret_cast<HANDLE>(G().next);
  G().next += 4;
  G().objects.emplace(h, std::move(o));
  return h;
}

// A live handle of another kind gives null just as an unknown one does, so callers need a single
// check.
Object* Find(HANDLE h, Kind kind) {
  auto it = G().objects.find(h);
  return it == G().objects.end() || it->second.kind != kind ? nullptr : &it->second;
}

// A colour of a device context, and its replacement returning the one before.
COLORREF GetColor(HDC dc, COLORREF Object::*field) {
  Object* o = Find(dc, Kind::kDc);
  return o ? o->*field : CLR_INVALID;
}

COLORREF SetColor(HDC dc, COLORREF Object::*field, COLORREF c) {
  Object* o = Find(dc, Kind::kDc);
  if (!o) return CLR_INVALID;
  COLORREF old = o->*field;
  o->*field = c;
  return old;
}

// Win32 accepts a colour index plus one, cast to HBRUSH, in place of a brush. Null passes this
// test as well, so FillRect checks for null first.
bool IsSysColorIndex(HBRUSH b) { return reinterpret_cast<uintptr_t>(b) <= 31; }

}  // namespace

// The device context must exist before the parent is asked, because the parent may set colours and
// background mode on it, and it must last until the answer is recorded, because EndPaint releases
// it.
void PaintControlBackground(HWND control, UINT message) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  HWND parent = GetParent(control);
  HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(
      parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(DefWindowProcA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(control)));
  G().ctl_colors.push_back({control, message, brush, GetBkMode(dc)});
  RECT r;
  GetClientRect(control, &r);
  FillRect(dc, &r, brush);
  EndPaint(control, &ps);
}

namespace testing {
const std::vector<Fill>& Fills() { return G().fills; }
void ClearFills() { G().fills.clear(); }
const std::vector<CtlColorAnswer>& CtlColorAnswers() { return G().ctl_colors; }
void ClearCtlColorAnswers() { G().ctl_colors.clear(); }
// Counts the brushes, fonts and bitmaps that callers created and have not deleted. Stock objects
// and device contexts are left out, so asking for a stock object does not change the result.
int LiveGdiObjectCount() {
  int n = 0;
  for (auto& [h, o] : G().objects)
    if (!o.stock && o.kind != Kind::kDc) ++n;
  return n;
}
}  // namespace testing

// Used by LoadImageA: a bitmap object from a BITMAPINFOHEADER and its pixel rows.
HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER& h, const BYTE* bits, size_t size) {
  Object o(Kind::kBitmap);
  o.bitmap.bmType = 0;
  o.bitmap.bmWidth = h.biWidth;
  // A negative biHeight marks a DIB stored top row first; only the size is kept here, so -48
  // becomes 48.
  o.bitmap.bmHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
  // units, hence 32 bytes instead of 30.
  o.bitmap.bmWidthBytes = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
  o.bitmap.bmPlanes = 1;
  o.bitmap.bmBitsPixel = h.biBitCount;
  o.bits.assign(bits, bits + size);
  HANDLE handle = Add(std::move(o));
  // The pointer is taken from the record in the table, which owns the rows until DeleteObject
  // erases it.
  Object* stored = Find(handle, Kind::kBitmap);
  stored->bitmap.bmBits = stored->bits.data();
  return reinterpret_cast<HBITMAP>(handle);
}

}  // namespace winlite

using winlite::G;
using winlite::Kind;
using winlite::Object;

extern "C" {

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
  }
  return RGB(0, 0, 0);
}

// One brush per index is made on first use and then shared. An index that GetSysColor does not
// list yields a black brush.
HBRUSH GetSysColorBrush(int index) {
  auto it = G().sys_brushes.find(index);
  if (it != G().sys_brushes.end()) return it->second;
  Object o(Kind::kBrush);
  o.stock = true;
  o.color = GetSysColor(index);
  HBRUSH b = reinterpret_cast<HBRUSH>(winlite::Add(o));
  G().sys_brushes[index] = b;
  return b;
}

HGDIOBJ GetStockObject(int i) {
  auto it = G().stock.find(i);
  if (it != G().stock.end()) return it->second;
  // Starts out as a brush; the font cases change the kind, and an unknown index returns before
  // anything is added or cached.
  Object o(Kind::kBrush);
  o.stock = true;
  switch (i) {
    case WHITE_BRUSH:
      o.color = RGB(255, 255, 255);
      break;
    case LTGRAY_BRUSH:
      o.color = RGB(192, 192, 192);
      break;
    case GRAY_BRUSH:
      o.color = RGB(128, 128, 128);
      break;
    case DKGRAY_BRUSH:
      o.color = RGB(64, 64, 64);
      break;
    case BLACK_BRUSH:
      o.color = RGB(0, 0, 0);
      break;
    case NULL_BRUSH:
      o.null_brush = true;
      break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      o.kind = Kind::kFont;
      o.font.lfHeight = i == SYSTEM_FONT ? 16 : -11;
      std::strcpy(o.font.lfFaceName, "System");
      break;
    default:
      return nullptr;
  }
  HGDIOBJ h = winlite::Add(o);
  G().stock[i] = h;
  return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Object o(Kind::kBrush);
  // Drops the top byte, so that 0x01123456 is stored as 0x123456 and compares equal to a plain RGB
  // value.
  o.color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(winlite::Add(o));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  Object o(Kind::kFont);
  o.font = *lf;
  // The caller's array may be filled to its last byte, so the end of the name is forced.
  o.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(winlite::Add(o));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // At most LF_FACESIZE - 1 characters are copied, and the zeroed structure supplies the
  // terminator. A null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL DeleteObject(HGDIOBJ h) {
  auto it = G().objects.find(h);
  if (it == G().objects.end() || it->second.kind == Kind::kDc) return FALSE;
  if (!it->second.stock) G().objects.erase(it);
  return TRUE;
}

int GetObjectA(HANDLE h, int c, LPVOID pv) {
  auto it = G().objects.find(h);
  if (it == G().objects.end()) return 0;
  const Object& o = it->second;
  const void* src = nullptr;
  int size = 0;
  if (o.kind == Kind::kFont) {
    src = &o.font;
    size = sizeof(LOGFONTA);
  } else if (o.kind == Kind::kBitmap) {
    src = &o.bitmap;
    size = sizeof(BITMAP);
  } else {
    return 0;
  }
  // A null buffer asks for the size needed. Otherwise a short buffer gets only the first c bytes,
  // and a copied BITMAP still points at rows owned by the table.
  if (!pv) return size;
  if (c < size) size = c;
  std::memcpy(pv, src, static_cast<size_t>(size));
  return size;
}

DWORD GetObjectType(HGDIOBJ h) {
  auto it = G().objects.find(h);
  if (it == G().objects.end()) return 0;
  switch (it->second.kind) {
    case Kind::kBrush:
      return OBJ_BRUSH;
    case Kind::kFont:
      return OBJ_FONT;
    case Kind::kBitmap:
      return OBJ_BITMAP;
    case Kind::kDc:
      return OBJ_DC;
  }
  return 0;
}

// Each call makes a fresh device context with default colours and mode, which the caller must
// release. A null window gives one whose coordinates are those of the screen.
HDC GetDC(HWND h) {
  if (h && !winlite::FindWindowRecord(h)) return nullptr;
  Object o(Kind::kDc);
  o.hwnd = h;
  return reinterpret_cast<HDC>(winlite::Add(o));
}

int ReleaseDC(HWND, HDC dc) {
  if (!winlite::Find(dc, Kind::kDc)) return 0;
  G().objects.erase(dc);
  return 1;
}

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
  winlite::Window* w = winlite::FindWindowRecord(h);
  if (!w || !ps) return nullptr;
  const bool erase = w->erase;
  // Cleared before WM_ERASEBKGND goes out, so an invalidation made by that handler survives to
  // cause another paint.
  w->invalid = w->erase = false;
  HDC dc = GetDC(h);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  GetClientRect(h, &ps->rcPaint);
  // A zero answer means the background was not erased, and fErase passes that duty to the painter.
  if (erase) ps->fErase = SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (ps) ReleaseDC(h, ps->hdc);
  return TRUE;
}

HWND WindowFromDC(HDC dc) {
  Object* o = winlite::Find(dc, Kind::kDc);
  return o ? o->hwnd : nullptr;
}

int SetBkMode(HDC dc, int mode) {
  Object* o = winlite::Find(dc, Kind::kDc);
  if (!o || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = o->bk_mode;
  o->bk_mode = mode;
  return old;
}

int GetBkMode(HDC dc) {
  Object* o = winlite::Find(dc, Kind::kDc);
  return o ? o->bk_mode : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF c) { return winlite::SetColor(dc, &Object::bk_color, c); }
COLORREF GetBkColor(HDC dc) { return winlite::GetColor(dc, &Object::bk_color); }
COLORREF SetTextColor(HDC dc, COLORREF c) { return winlite::SetColor(dc, &Object::text_color, c); }
COLORREF GetTextColor(HDC dc) { return winlite::GetColor(dc, &Object::text_color); }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ h) {
  Object* d = winlite::Find(dc, Kind::kDc);
  auto it = G().objects.find(h);
  if (!d || it == G().objects.end() || it->second.kind == Kind::kDc) return nullptr;
  HGDIOBJ* slot = &d->selected_bitmap;
  // Stays null for bitmaps. A fresh device context thus reports the stock font or brush as its
  // previous object, but null for a first bitmap.
  HGDIOBJ initial = nullptr;
  if (it->second.kind == Kind::kFont) {
    slot = &d->selected_font;
    initial = GetStockObject(SYSTEM_FONT);
  } else if (it->second.kind == Kind::kBrush) {
    slot = &d->selected_brush;
    initial = GetStockObject(WHITE_BRUSH);
  }
  HGDIOBJ old = *slot ? *slot : initial;
  *slot = h;
  return old;
}

int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
  Object* d = winlite::Find(dc, Kind::kDc);
  if (!d || !r) return 0;
  COLORREF color;
  if (brush && winlite::IsSysColorIndex(brush)) {
    // Undoes the plus one: COLOR_WINDOW + 1 arrives as 6, becomes index 5 and gives white.
    color = GetSysColor(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
  } else {
    Object* b = winlite::Find(brush, Kind::kBrush);
    if (!b) return 0;
    // Filling with the null brush succeeds but leaves no record, so it never hides an earlier fill
    // from GetPixel.
    if (b->null_brush) return 1;
    color = b->color;
  }
  G().fills.push_back({d->hwnd, *r, color});
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Object* d = winlite::Find(dc, Kind::kDc);
  if (!d) return CLR_INVALID;
  POINT p = {x, y};
  if (d->hwnd) ClientToScreen(d->hwnd, &p);
  // Nothing is rasterised, so the pixel is found by searching the fills from newest to oldest: the
  // last fill to cover a point wins, whichever window it belongs to. Fills of destroyed windows
  // are passed over.
  for (auto it = G().fills.rbegin(); it != G().fills.rend(); ++it) {
    if (it->hwnd && !IsWindow(it->hwnd)) continue;
    RECT r = it->rect;
    POINT o = {0, 0};
    // Origins are looked up now, not when the fill was made, so fills follow a moved window. With
    // the client area at (100, 50), a fill of {0, 0, 20, 10} covers x 100 to 119 and y 50 to 59.
    if (it->hwnd) ClientToScreen(it->hwnd, &o);
    if (p.x >= r.left + o.x && p.x < r.right + o.x && p.y >= r.top + o.y && p.y < r.bottom + o.y)
      return it->color;
  }
  return CLR_INVALID;
}

}  // extern "C"
