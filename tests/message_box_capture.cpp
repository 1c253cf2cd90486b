/*
 * Collects the message boxes of the current thread in a list that the hook callbacks reach through
 * a thread-local pointer, because they get no object of their own to write to. The constructor
 * creates the list before it installs the hooks and the destructor removes the hooks before it
 * deletes the list, so a callback does not meet a dead list. The pointer and hook handles belong
 * to the thread, so keep one capture alive per thread at a time.
 */
#include "tests/message_box_capture.h"

#ifndef _WIN32
#include "winlite/testing.h"
#endif

namespace {

thread_local std::vector<CapturedBox>* t_pBoxes = nullptr;

#ifdef _WIN32
thread_local HHOOK t_hHook = nullptr;
thread_local HHOOK t_hFocusHook = nullptr;
// The box's owner is disabled before the box comes up, which takes the focus away: the focus a
// box follows is the last one given to a window outside every dialog.
thread_local HWND t_hLastFocus = nullptr;

std::string TextOf(HWND hWnd) {
  char buf[1024] = {};
  int n = GetWindowTextA(hWnd, buf, sizeof(buf));
  return std::string(buf, n > 0 ? n : 0);
}

// The box's message is its longest static text (the icon static has none).
std::string MessageOf(HWND hBox) {
  std::string best;
  for (HWND h = GetWindow(hBox, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    char cls[16] = {};
    GetClassNameA(h, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") != 0) continue;
    std::string text = TextOf(h);
    if (text.size() > best.size()) best = text;
  }
  return best;
}

bool InDialog(HWND hWnd) {
  char cls[16] = {};
  // GA_ROOT climbs from a control to its top-level window, so the OK button of a box counts as
  // inside the dialog. "#32770" is the system's dialog class.
  GetClassNameA(GetAncestor(hWnd, GA_ROOT), cls, sizeof(cls));
  return lstrcmpA(cls, "#32770") == 0;
}

LRESULT CALLBACK FocusProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_SETFOCUS && !InDialog(p->hwnd)) t_hLastFocus = p->hwnd;
  return CallNextHookEx(t_hFocusHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_ACTIVATE && t_pBoxes != nullptr) {
    HWND hBox = reinterpret_cast<HWND>(wParam);
    char cls[16] = {};
    GetClassNameA(hBox, cls, sizeof(cls));
    if (lstrcmpA(cls, "#32770") == 0) {
      CapturedBox box;
      box.hOwner = GetWindow(hBox, GW_OWNER);
      box.strCaption = TextOf(hBox);
      box.strText = MessageOf(hBox);
      box.hFocusBefore = t_hLastFocus;
      t_pBoxes->push_back(box);
      // Posted, not sent: the box is still being activated, and its own message loop takes the
      // command once this hook has returned.
      PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(t_hHook, nCode, wParam, lParam);
}
#endif

}  // namespace

MessageBoxCapture::MessageBoxCapture() {
  t_pBoxes = new std::vector<CapturedBox>;
#ifdef _WIN32
  // The hook sees later changes only, so the focus held now has to be read as the starting value.
  t_hLastFocus = GetFocus();
  t_hHook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
  t_hFocusHook = SetWindowsHookExA(WH_CALLWNDPROC, FocusProc, nullptr, GetCurrentThreadId());
#else
  winlite::testing::ClearMessageBoxCalls();
  winlite::testing::SetMessageBoxHook([](const winlite::testing::MessageBoxCall& call) {
    t_pBoxes->push_back({call.owner, call.text, call.caption, GetFocus(), call.type});
    return IDOK;
  });
#endif
}

MessageBoxCapture::~MessageBoxCapture() {
#ifdef _WIN32
  UnhookWindowsHookEx(t_hHook);
  UnhookWindowsHookEx(t_hFocusHook);
  t_hHook = t_hFocusHook = nullptr;
#else
  winlite::testing::SetMessageBoxHook(nullptr);
#endif
  delete t_pBoxes;
  t_pBoxes = nullptr;
}

const std::vector<CapturedBox>& MessageBoxCapture::Boxes() const { return *t_pBoxes; }

void MessageBoxCapture::Clear() { t_pBoxes->clear(); }
