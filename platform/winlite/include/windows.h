// winlite: the subset of the Win32 API and of the Windows C runtime that this project's framework
// stand-in and plug-in call, for native (Linux) builds only. The win32 build uses the real
// <windows.h> instead.
//
// Implemented subset, by header (each states its limits at the top):
//   winlite/base.h     basic types, handles, HRESULT codes, geometry and message records
//   winlite/kernel.h   last error, module handles, resources registered by the module
//   winlite/user.h     windows, messages, focus, keyboard, button/static/edit, message boxes
//   winlite/gdi.h      device contexts that record fills, brushes, fonts, bitmaps
//   winlite/rpc.h      CoCreateGuid, UuidToStringA, RpcStringFreeA
//   winlite/crt.h      the C runtime's _time64, _localtime64_s, _mktime64 (<time.h> on Windows)
// Every function declared here is implemented headless in this folder; nothing else is.
// Test-only hooks and records are in winlite/testing.h, which this header does not include.
#ifndef WINLITE_WINDOWS_H_
#define WINLITE_WINDOWS_H_

#include "winlite/base.h"
#include "winlite/kernel.h"
#include "winlite/user.h"
#include "winlite/gdi.h"
#include "winlite/rpc.h"
#include "winlite/crt.h"

#endif  // WINLITE_WINDOWS_H_
