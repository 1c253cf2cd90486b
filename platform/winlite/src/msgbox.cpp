// MessageBoxA, headless: every call is recorded and answered by the test hook of
// winlite/testing.h, or IDOK without one. Nothing is shown, the owner is not disabled and the
// focus does not move (on Win32 it comes back to the owner's focused control when the box
// closes, as far as the owner restores it).
#include "internal.h"
#include "winlite/testing.h"

namespace winlite {
namespace testing {
namespace {

struct MessageBoxes {
  MessageBoxHook hook;
  std::vector<MessageBoxCall> calls;
};

MessageBoxes& M() {
  static MessageBoxes* m = new MessageBoxes;
  return *m;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { M().hook = std::move(hook); }
const std::vector<MessageBoxCall>& MessageBoxCalls() { return M().calls; }
void ClearMessageBoxCalls() { M().calls.clear(); }

}  // namespace testing
}  // namespace winlite

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using winlite::testing::M;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  winlite::testing::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
  M().calls.push_back(call);
  // A copy: the hook may replace itself.
  winlite::testing::MessageBoxHook hook = M().hook;
  return hook ? hook(call) : IDOK;
}
