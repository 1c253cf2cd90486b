// What the plug-in shares with its host through the framework: the current time and the error
// that reaches the host's caller. Each is one framework call, so that the host's clock (a
// replaying host pins it) and the host's catch see the same module's objects.
#ifndef SRC_SUPPORT_HOST_SHARED_H_
#define SRC_SUPPORT_HOST_SHARED_H_

#include <windows.h>

#include "platform/afx/afx.h"

// Seconds since 1970-01-01 00:00 UTC: the framework's current time.
__time64_t CurrentTime64();

// Throws the framework's exception for hr (E_FAIL, E_INVALIDARG), which the host catches.
[[noreturn]] void ThrowHResult(HRESULT hr);

#endif  // SRC_SUPPORT_HOST_SHARED_H_
