// Test hooks and records of winlite (native only): message boxes, the control-colour answers
// that controls got while painting, the objects still alive, and where GUIDs come from.
#ifndef WINLITE_TESTING_H_
#define WINLITE_TESTING_H_

#include <functional>
#include <string>
#include <vector>

#include "winlite/base.h"

namespace winlite {
namespace testing {

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
// Answers a message box instead of a user; an empty hook answers IDOK. Every call is recorded.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);
const std::vector<MessageBoxCall>& MessageBoxCalls();
void ClearMessageBoxCalls();

// One WM_CTLCOLOR* answer of a control's parent, as the control saw it while painting.
struct CtlColorAnswer {
  HWND control;
  UINT message;
  HBRUSH brush;
  int bkMode;
};
const std::vector<CtlColorAnswer>& CtlColorAnswers();
void ClearCtlColorAnswers();

// One FillRect on a window's device context, in that window's client coordinates.
struct Fill {
  HWND hwnd;
  RECT rect;
  COLORREF color;
};
const std::vector<Fill>& Fills();
void ClearFills();

// Answers CoCreateGuid instead of the kernel's random source; an empty hook restores it.
using GuidHook = std::function<HRESULT(GUID*)>;
void SetGuidHook(GuidHook hook);

// Live objects, to show that an owner released what it made.
int LiveWindowCount();
int LiveGdiObjectCount();  // fonts, brushes and bitmaps; stock objects not counted

}  // namespace testing
}  // namespace winlite

#endif  // WINLITE_TESTING_H_
