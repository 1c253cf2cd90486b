// Windows, classes, messages, focus, keyboard state and the message queue.
// Implemented as Win32 documents it for the subset listed in winlite/user.h.
#include <strings.h>

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "internal.h"
#include "winlite/testing.h"

namespace winlite {
namespace {

// Keeps windows, classes, focus, key states and posted messages in one State, and carries messages
// between windows. A window copies the procedure of its class when it is created; SendMessageA
// calls that procedure at once, while PostMessageA queues for PeekMessageA, which offers a paint
// message made from the invalid flags after the queue yields no match. Windows refer to each other
// by handle, not by pointer. A procedure may destroy windows, so a Window pointer held across a
// send can dangle; looking the handle up again with FindWindowRecord tells whether the window
// still lives.
struct ClassRecord {
  WNDCLASSA wc;
  std::string name;
};

struct State {
  // An unordered_map does not move its elements when it rehashes, which lets a Window pointer
  // outlast the creation and destruction of other windows.
  std::unordered_map<HWND, Window> windows;
  // Registering or removing a class can move these records, so a ClassRecord pointer from
  // FindClass does not outlast either.
  std::vector<ClassRecord> classes;
  // Counts up by 4 for each window and is not wound back, so the handle of a destroyed window
  // finds no record instead of a newer window.
  uintptr_t next_handle = 0x10000;
  HWND focus = nullptr;
  std::deque<MSG> queue;
  // One byte per virtual key: 0x80 is set while the key is down, bit 0 is its toggle. Key messages
  // do not update it; only SetKeyboardState writes it.
  BYTE keys[256] = {};
  bool builtins = false;
};

State& S() {
  static State* s = new State;  // never destroyed: windows may outlive static destructors
  return *s;
}

// Runs at the first class lookup, so the three control classes precede the program's own. The
// first class a program registers is therefore the fourth record, and RegisterClassA answers
// 0xC000 + 4 = 0xC004.
void RegisterBuiltins() {
  if (S().builtins) return;
  S().builtins = true;
  const struct {
    const char* name;
    WNDPROC proc;
  } kBuiltins[] = {{"Button", ButtonProc}, {"Static", StaticProc}, {"Edit", EditProc}};
  for (const auto& b : kBuiltins) {
    ClassRecord c{};
    c.wc.style = CS_GLOBALCLASS;
    c.wc.lpfnWndProc = b.proc;
    c.name = b.name;
    S().classes.push_back(c);
  }
}

// Case is ignored, so "EDIT" finds "Edit". Integer names find nothing: a class is reached by its
// name, not by the atom RegisterClassA returns.
ClassRecord* FindClass(LPCSTR name) {
  RegisterBuiltins();
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (auto& c : S().classes)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

// A disabled ancestor disables everything below it, though the children's own WS_DISABLED bits
// stay clear. SetFocus relies on this walk; IsWindowEnabled looks at the window's own bit alone.
bool Enabled(const Window* w) {
  for (; w; w = FindWindowRecord(w->parent))
    if (w->style & WS_DISABLED) return false;
  return true;
}

bool Visible(const Window* w) {
  for (; w; w = FindWindowRecord(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

// Descendants are marked too, because the repainted parent fills the area underneath them. A
// request to erase sticks: a later call with erase false does not withdraw it.
void Invalidate(Window& w, bool erase) {
  w.invalid = true;
  w.erase = w.erase || erase;
  for (HWND c : w.children)
    if (Window* cw = FindWindowRecord(c)) Invalidate(*cw, erase);
}

// The window itself counts as part of its subtree. The walk follows parents and not owners, so an
// owned top-level window is outside its owner's subtree.
bool InSubtree(HWND h, HWND root) {
  for (Window* w = FindWindowRecord(h); w; w = FindWindowRecord(w->parent))
    if (w->hwnd == root) return true;
  return false;
}

// For a parent P with a child C the order is WM_DESTROY to P, WM_DESTROY and WM_NCDESTROY to C,
// then WM_NCDESTROY to P. P can thus still reach its children in WM_DESTROY, and has none of them
// left in WM_NCDESTROY unless a handler adds one.
void DestroyTree(HWND h) {
  Window* w = FindWindowRecord(h);
  if (!w || w->destroying) return;
  // Set before the first message, so that a handler calling DestroyWindow on the same window does
  // not start a second teardown.
  w->destroying = true;
  SendMessageA(h, WM_DESTROY, 0, 0);
  // The handler may have destroyed some children already.
  w = FindWindowRecord(h);
  // A copy, since each destroyed child removes itself from the parent's list while this loop runs.
  std::vector<HWND> children = w ? w->children : std::vector<HWND>();
  for (HWND c : children) DestroyTree(c);
  SendMessageA(h, WM_NCDESTROY, 0, 0);
  w = FindWindowRecord(h);
  if (!w) return;
  // The parent can be gone already: if the WM_DESTROY handler of a child destroys the parent, the
  // nested call skips this child because of its flag, and the child finishes here on its own.
  if (Window* p = FindWindowRecord(w->parent)) {
    auto& v = p->children;
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
  }
  // Done after WM_NCDESTROY, so messages the handlers posted to the dying window are dropped along
  // with the older ones.
  S().queue.erase(
      std::remove_if(S().queue.begin(), S().queue.end(), [h](const MSG& m) { return m.hwnd == h; }),
      S().queue.end());
  S().windows.erase(h);
}

// The first invalid visible window, parents before children (they paint underneath).
HWND FindInvalid(HWND root) {
  Window* w = FindWindowRecord(root);
  // A hidden window ends the search for its whole subtree; invalid children below it keep their
  // flag but get no paint message meanwhile.
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (w->invalid) return root;
  for (HWND c : w->children)
    if (HWND h = FindInvalid(c)) return h;
  return nullptr;
}

HWND NextPaint(HWND filter) {
  for (auto& [h, w] : S().windows) {
    // Children are reached from their top-level window, which lets FindInvalid take hidden
    // ancestors into account and find parents first.
    if (w.parent) continue;
    HWND found = FindInvalid(h);
    if (found && (!filter || InSubtree(found, filter))) return found;
  }
  return nullptr;
}

// Paints at once, without the queue: each invalid window gets WM_PAINT before its children do. The
// handle is looked up again and the child list copied because a paint handler may destroy or
// create windows.
void SendPaintTree(HWND h) {
  Window* w = FindWindowRecord(h);
  if (!w || !Visible(w)) return;
  if (w->invalid) SendMessageA(h, WM_PAINT, 0, 0);
  w = FindWindowRecord(h);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendPaintTree(c);
}

// The other keys that give a character: without Shift, then with it.
const struct {
  WPARAM vk;
  char plain, shifted;
} kCharKeys[] = {
    {VK_BACK, 8, 8},         {VK_TAB, 9, 9},           {VK_RETURN, 13, 13},
    {VK_ESCAPE, 27, 27},     {VK_SPACE, ' ', ' '},     {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},      {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},   {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
};

// The character of a key under the US layout, or 0.
int KeyChar(WPARAM vk) {
  const bool shift = S().keys[VK_SHIFT] & 0x80;
  const bool ctrl = S().keys[VK_CONTROL] & 0x80;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives the control codes 1 to 26, whatever Shift says: C is 67 - 65 + 1 =
    // 3. Ctrl with another key gives no character.
    if (ctrl) return int(vk - 'A' + 1);
    return shift ? int(vk) : int(vk - 'A' + 'a');
  }
  if (ctrl) return 0;
  // The string is indexed by the digit, so Shift with 2 picks the third character, '@'.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : int(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    // Bit 0 is the toggle, so the digits of the number pad depend on Num Lock being on and not on
    // its key being held.
    return (S().keys[VK_NUMLOCK] & 1) ? int('0' + vk - VK_NUMPAD0) : 0;
  }
  for (const auto& key : kCharKeys) {
    if (key.vk == vk) return shift ? key.shifted : key.plain;
  }
  return 0;
}

// WM_GETTEXT: at most wp - 1 bytes and a terminator into lp; the bytes copied.
LRESULT CopyText(const Window& w, WPARAM wp, LPARAM lp) {
  if (wp == 0 || !lp) return 0;
  auto* buf = reinterpret_cast<char*>(lp);
  // The zero check above keeps wp - 1 from wrapping round. With a text of 5 bytes and wp = 4, 3
  // bytes and the terminator are written and 3 is returned.
  size_t n = std::min(w.text.size(), static_cast<size_t>(wp) - 1);
  std::copy(w.text.begin(), w.text.begin() + n, buf);
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

// WM_ERASEBKGND: the client area in the class's background brush; 0 when it has none.
LRESULT EraseBackground(HWND h, const Window& w, HDC dc) {
  // The class is looked up by name at each erase, so windows that outlive their unregistered class
  // are no longer erased here.
  ClassRecord* c = FindClass(w.class_name.c_str());
  if (!c || !c->wc.hbrBackground) return 0;
  RECT r;
  GetClientRect(h, &r);
  FillRect(dc, &r, c->wc.hbrBackground);
  return 1;
}

// WM_CTLCOLORxxx: the system's text colour on the background colour given, and its brush.
LRESULT ControlColour(HDC dc, int background) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

Window* FindWindowRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? nullptr : &it->second;
}

// Each level adds its own border and the client origin of its parent. With a WS_BORDER parent at
// (100, 50) on the screen and a WS_EX_CLIENTEDGE child at (10, 10), the child's client area starts
// at 100 + 1 + 10 + 2 = 113 across and 50 + 1 + 10 + 2 = 63 down.
RECT ClientRectOnScreen(const Window& w) {
  int inset = 0;
  if (w.ex_style & WS_EX_CLIENTEDGE) inset += 2;
  if (w.style & WS_BORDER) inset += 1;
  RECT r = {w.rect.left + inset, w.rect.top + inset, w.rect.right - inset, w.rect.bottom - inset};
  // A window narrower than its two borders gets an empty client area instead of a negative width.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  if (const Window* p = FindWindowRecord(w.parent)) {
    RECT pr = ClientRectOnScreen(*p);
    r.left += pr.left;
    r.right += pr.left;
    r.top += pr.top;
    r.bottom += pr.top;
  }
  return r;
}

// The control procedures call this before their own switch, so a message handled here does not
// reach their cases or DefWindowProcA.
bool HandleCommonControlMessage(Window& w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_SETFONT:
      w.font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(w.hwnd, nullptr, TRUE);
      *result = 0;
      return true;
    case WM_GETFONT:
      *result = reinterpret_cast<LRESULT>(w.font);
      return true;
    case WM_ENABLE:
      InvalidateRect(w.hwnd, nullptr, TRUE);
      *result = 0;
      return true;
    case WM_SETTEXT:
      *result = DefWindowProcA(w.hwnd, msg, wp, lp);
      // DefWindowProcA stores the text without marking the window, so the repaint has to be
      // requested here.
      InvalidateRect(w.hwnd, nullptr, TRUE);
      return true;
    case WM_ERASEBKGND:
      *result = 1;  // controls paint their whole area in WM_PAINT
      return true;
  }
  return false;
}

// Sent and not posted: the parent's handler has finished when this returns, and may have destroyed
// the control. The id goes into the low word and the code into the high one, so id 5 with
// EN_CHANGE (0x0300) arrives as 0x03000005.
void NotifyParent(HWND control, WORD code) {
  Window* w = FindWindowRecord(control);
  if (!w || !w->parent) return;
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

namespace testing {
int LiveWindowCount() { return static_cast<int>(S().windows.size()); }
}  // namespace testing

}  // namespace winlite

using winlite::FindWindowRecord;
using winlite::S;
using winlite::Window;

extern "C" {

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return 0;
  if (winlite::FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  winlite::ClassRecord c{};
  c.wc = *wc;
  c.name = wc->lpszClassName;
  // The caller's string need not outlive the call; the record keeps its own copy in name.
  c.wc.lpszClassName = nullptr;
  S().classes.push_back(c);
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  winlite::RegisterBuiltins();
  auto& v = S().classes;
  // Built-in classes are recognised by their procedure and stay registered. Live windows do not
  // block removal, since each holds its own copy of the procedure and the class name.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (name && !IS_INTRESOURCE(name) && strcasecmp(it->name.c_str(), name) == 0 &&
        it->wc.lpfnWndProc != winlite::ButtonProc && it->wc.lpfnWndProc != winlite::StaticProc &&
        it->wc.lpfnWndProc != winlite::EditProc) {
      v.erase(it);
      return TRUE;
    }
  return FALSE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR name, LPWNDCLASSA out) {
  winlite::ClassRecord* c = winlite::FindClass(name);
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  if (out) {
    *out = c->wc;
    // The stored pointer was cleared at registration, so the caller gets back the pointer it
    // passed in.
    out->lpszClassName = name;
  }
  return TRUE;
}

int GetClassNameA(HWND h, LPSTR buf, int n) {
  Window* w = FindWindowRecord(h);
  if (!w || !buf || n <= 0) return 0;
  int len = std::min<int>(static_cast<int>(w->class_name.size()), n - 1);
  std::copy(w->class_name.begin(), w->class_name.begin() + len, buf);
  buf[len] = 0;
  return len;
}

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  winlite::ClassRecord* c = winlite::FindClass(class_name);
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = style & WS_CHILD;
  if (child && !FindWindowRecord(parent)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (!child && parent && !FindWindowRecord(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The default in x or cx decides for the pair: y or cy is then zeroed as well, whatever was
  // passed.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (cx == CW_USEDEFAULT) cx = cy = 0;
  HWND h = reinterpret_cast<HWND>(S().next_handle);
  S().next_handle += 4;
  Window w;
  w.hwnd = h;
  w.class_name = c->name;
  w.proc = c->wc.lpfnWndProc;
  w.instance = instance;
  // The window starts hidden, even during WM_CREATE. ShowWindow does nothing when the bit is
  // already set, so setting it here would suppress WM_SHOWWINDOW and the first invalidation.
  w.style = style & ~WS_VISIBLE;
  w.ex_style = ex_style;
  w.id = child ? static_cast<UINT>(reinterpret_cast<uintptr_t>(menu)) : 0;
  w.parent = child ? parent : nullptr;
  w.owner = child ? nullptr : parent;
  // As on Win32: a window given a child as its owner is owned by that child's top-level window.
  for (Window* p = FindWindowRecord(w.owner); p != nullptr && p->parent != nullptr;
       p = FindWindowRecord(p->parent)) {
    w.owner = p->parent;
  }
  w.rect = {x, y, x + cx, y + cy};
  // The record must be in the table before the first message, because SendMessageA finds the
  // procedure there. From here on the local w is a mere copy.
  S().windows[h] = w;
  if (child) FindWindowRecord(parent)->children.push_back(h);

  // CREATESTRUCTA lists cy, cx, y, x, the reverse of the parameters. Its style is the one asked
  // for, WS_VISIBLE included.
  CREATESTRUCTA cs = {param, instance,    menu,        parent,          cy,      cx, y,
                      x,     LONG(style), window_name, c->name.c_str(), ex_style};
  // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. The title is stored by
  // DefWindowProcA in WM_NCCREATE, so a procedure that answers that message without passing it on
  // leaves the text empty.
  if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  // A handler may have destroyed the window and still reported success.
  if (!FindWindowRecord(h)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return h;
}

BOOL DestroyWindow(HWND h) {
  if (!FindWindowRecord(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The focus is dropped before the teardown and without WM_KILLFOCUS, so the windows being
  // destroyed do not hear of the loss.
  if (S().focus && winlite::InSubtree(S().focus, h)) S().focus = nullptr;
  winlite::DestroyTree(h);
  return TRUE;
}

BOOL IsWindow(HWND h) { return FindWindowRecord(h) != nullptr; }

BOOL IsChild(HWND parent, HWND h) {
  Window* w = FindWindowRecord(h);
  // The walk starts at the parent, so a window is not its own child.
  return w && w->parent && winlite::InSubtree(w->parent, parent);
}

HWND GetParent(HWND h) {
  Window* w = FindWindowRecord(h);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND h, UINT cmd) {
  Window* w = FindWindowRecord(h);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  // Siblings are known only through the parent's list, in creation order; a top-level window has
  // none to offer.
  Window* p = FindWindowRecord(w->parent);
  if (!p) return nullptr;
  auto& v = p->children;
  auto it = std::find(v.begin(), v.end(), h);
  switch (cmd) {
    case GW_HWNDFIRST:
      return v.front();
    case GW_HWNDLAST:
      return v.back();
    case GW_HWNDNEXT:
      return (it + 1) == v.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == v.begin() ? nullptr : *(it - 1);
  }
  return nullptr;
}

// Searches direct children only; of several with the same id, the one created first wins.
HWND GetDlgItem(HWND h, int id) {
  Window* w = FindWindowRecord(h);
  if (!w) return nullptr;
  for (HWND c : w->children)
    if (FindWindowRecord(c)->id == static_cast<UINT>(id)) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  Window* w = FindWindowRecord(h);
  return w ? static_cast<int>(w->id) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return w->style;
    case GWL_EXSTYLE:
      return w->ex_style;
    case GWL_ID:
      return w->id;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(GetParent(h));
    case GWLP_USERDATA:
      return w->user_data;
  }
  return 0;
}

// Returns the old value, which for GWLP_WNDPROC is the procedure a subclass hands on to through
// CallWindowProcA. The instance and the parent can be read but not set. Style changes are stored
// alone, without a message or repaint.
LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtrA(h, index);
  switch (index) {
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      w->ex_style = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      w->id = static_cast<UINT>(value);
      break;
    case GWLP_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_USERDATA:
      w->user_data = value;
      break;
    default:
      return 0;
  }
  return old;
}

LONG GetWindowLongA(HWND h, int index) { return static_cast<LONG>(GetWindowLongPtrA(h, index)); }
LONG SetWindowLongA(HWND h, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(h, index, value));
}

LRESULT SendMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(h);
  if (!w || !w->proc) return 0;
  return w->proc(h, msg, wp, lp);
}

BOOL PostMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // A null window is allowed: WM_QUIT travels that way, and DispatchMessageA ignores such
  // messages.
  if (h && !FindWindowRecord(h)) return FALSE;
  MSG m = {h, msg, wp, lp, 0, {0, 0}};
  S().queue.push_back(m);
  return TRUE;
}

void PostQuitMessage(int code) { PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0); }

BOOL PeekMessageA(LPMSG out, HWND filter, UINT min, UINT max, UINT remove) {
  auto& q = S().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (filter && it->hwnd != filter && !IsChild(filter, it->hwnd)) continue;
    // Zero for both bounds means no range at all.
    if ((min || max) && (it->message < min || it->message > max)) continue;
    if (out) *out = *it;
    if (remove & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  if ((min || max) && (WM_PAINT < min || WM_PAINT > max)) return FALSE;
  // The paint message is made from the flags and is not in the queue, so PM_REMOVE does not remove
  // it: it comes back until the window is validated.
  HWND paint = winlite::NextPaint(filter);
  if (!paint) return FALSE;
  if (out) *out = MSG{paint, WM_PAINT, 0, 0, 0, {0, 0}};
  return TRUE;
}

BOOL GetMessageA(LPMSG out, HWND filter, UINT min, UINT max) {
  MSG m;
  // Nothing else could add a message while this waits on the single thread, so a loop that has run
  // dry receives WM_QUIT and ends instead of blocking.
  if (!PeekMessageA(&m, filter, min, max, PM_REMOVE)) m = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
  if (out) *out = m;
  return m.message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* m) {
  if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
  if (m->message == WM_KEYDOWN)
    if (int ch = winlite::KeyChar(m->wParam)) PostMessageA(m->hwnd, WM_CHAR, ch, m->lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* m) {
  if (!m || !m->hwnd) return 0;
  return SendMessageA(m->hwnd, m->message, m->wParam, m->lParam);
}

// One case per message, as a table: the default processing Win32 documents for each.
LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(h);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT:
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      return TRUE;
    case WM_GETTEXT:
      return winlite::CopyText(*w, wp, lp);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      // The begin and end pair validates the window; otherwise PeekMessageA would offer the same
      // paint again.
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return winlite::EraseBackground(h, *w, reinterpret_cast<HDC>(wp));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return winlite::ControlColour(reinterpret_cast<HDC>(wp), COLOR_WINDOW);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return winlite::ControlColour(reinterpret_cast<HDC>(wp), COLOR_3DFACE);
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
  }
  return 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(h, msg, wp, lp) : 0;
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
  return static_cast<BOOL>(SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND h, LPSTR buf, int n) {
  if (!buf || n <= 0) return 0;
  // Leaves an empty string when the window is gone or its procedure writes nothing.
  buf[0] = 0;
  return static_cast<int>(SendMessageA(h, WM_GETTEXT, n, reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthA(HWND h) {
  return static_cast<int>(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0));
}

HWND SetFocus(HWND h) {
  HWND old = S().focus;
  if (h) {
    Window* w = FindWindowRecord(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (!winlite::Enabled(w)) return nullptr;
  }
  if (old == h) return old;
  // S().focus still names the old window while it handles WM_KILLFOCUS, and already names the new
  // one during WM_SETFOCUS.
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  S().focus = h;
  if (h) SendMessageA(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// The stored handle may belong to a window that has since been destroyed, so it is checked on each
// call.
HWND GetFocus(void) { return FindWindowRecord(S().focus) ? S().focus : nullptr; }

BOOL EnableWindow(HWND h, BOOL enable) {
  Window* w = FindWindowRecord(h);
  if (!w) return FALSE;
  const BOOL was_disabled = (w->style & WS_DISABLED) != 0;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (S().focus && winlite::InSubtree(S().focus, h)) SetFocus(nullptr);
  }
  // Equal values mean no change: a window already disabled (1) and disabled again (!enable is 1)
  // gets no second WM_ENABLE.
  if (was_disabled == !enable) return was_disabled;
  SendMessageA(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND h) {
  Window* w = FindWindowRecord(h);
  return w && !(w->style & WS_DISABLED);
}

BOOL ShowWindow(HWND h, int cmd) {
  Window* w = FindWindowRecord(h);
  if (!w) return FALSE;
  const BOOL was_visible = (w->style & WS_VISIBLE) != 0;
  const bool show = cmd != SW_HIDE;
  // Any command but SW_HIDE shows the window, and a command that changes nothing sends no message.
  if (show == static_cast<bool>(was_visible)) return was_visible;
  SendMessageA(h, WM_SHOWWINDOW, show, 0);
  if ((w = FindWindowRecord(h)) == nullptr) return was_visible;
  if (show) {
    w->style |= WS_VISIBLE;
    winlite::Invalidate(*w, true);
  } else {
    w->style &= ~WS_VISIBLE;
    if (S().focus && winlite::InSubtree(S().focus, h)) SetFocus(nullptr);
    if (Window* p = FindWindowRecord(w->parent)) winlite::Invalidate(*p, true);
  }
  return was_visible;
}

BOOL IsWindowVisible(HWND h) { return winlite::Visible(FindWindowRecord(h)); }

BOOL SetWindowPos(HWND h, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWindowRecord(h);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // The right and bottom edges move first, while the old left and top are still there. For edges
    // 10 and 30 and x = 50, right becomes 30 + 40 = 70 and the width stays 20.
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  // Compared before the new rectangle is stored, since the messages and the repaint below depend
  // on a real difference.
  const bool moved = r.left != w->rect.left || r.top != w->rect.top;
  const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                     (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
  w->rect = r;
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  if ((w = FindWindowRecord(h)) == nullptr) return TRUE;
  if (moved) SendMessageA(h, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
  if (sized) SendMessageA(h, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
  if (!(flags & SWP_NOREDRAW) && (moved || sized)) {
    if ((w = FindWindowRecord(h)) != nullptr) winlite::Invalidate(*w, true);
  }
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND h, LPRECT out) {
  Window* w = FindWindowRecord(h);
  if (!w || !out) return FALSE;
  *out = w->rect;
  if (Window* p = FindWindowRecord(w->parent)) {
    RECT pr = winlite::ClientRectOnScreen(*p);
    out->left += pr.left;
    out->right += pr.left;
    out->top += pr.top;
    out->bottom += pr.top;
  }
  return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT out) {
  Window* w = FindWindowRecord(h);
  if (!w || !out) return FALSE;
  RECT r = winlite::ClientRectOnScreen(*w);
  *out = {0, 0, r.right - r.left, r.bottom - r.top};
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  POINT a = {0, 0}, b = {0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  // A null window stands for the screen and leaves its origin at zero. From a client area at (100,
  // 50) to one at (30, 20), each point moves by (70, 30).
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return static_cast<int>(MAKELONG(dx, dy));
}

BOOL ClientToScreen(HWND h, LPPOINT p) {
  Window* w = FindWindowRecord(h);
  if (!w || !p) return FALSE;
  RECT r = winlite::ClientRectOnScreen(*w);
  p->x += r.left;
  p->y += r.top;
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p) {
  Window* w = FindWindowRecord(h);
  if (!w || !p) return FALSE;
  RECT r = winlite::ClientRectOnScreen(*w);
  p->x -= r.left;
  p->y -= r.top;
  return TRUE;
}

// The rectangle is ignored: the whole window and its descendants become invalid. ValidateRect
// clears one window alone.
BOOL InvalidateRect(HWND h, const RECT*, BOOL erase) {
  Window* w = FindWindowRecord(h);
  if (!w) return FALSE;
  winlite::Invalidate(*w, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND h, const RECT*) {
  Window* w = FindWindowRecord(h);
  if (!w) return FALSE;
  w->invalid = w->erase = false;
  return TRUE;
}

BOOL UpdateWindow(HWND h) {
  if (!FindWindowRecord(h)) return FALSE;
  winlite::SendPaintTree(h);
  return TRUE;
}

SHORT GetKeyState(int vk) {
  BYTE k = S().keys[vk & 0xFF];
  // The down bit moves from bit 7 to bit 15, which makes the result negative while the key is
  // held: 0x81 becomes 0x8001.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

BOOL GetKeyboardState(BYTE* out) {
  if (!out) return FALSE;
  std::copy(S().keys, S().keys + 256, out);
  return TRUE;
}

BOOL SetKeyboardState(BYTE* in) {
  if (!in) return FALSE;
  std::copy(in, in + 256, S().keys);
  return TRUE;
}

// No cursor is loaded; the name's own pointer value serves as the handle.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(name)));
}

}  // extern "C"
