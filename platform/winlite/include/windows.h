// winlite: the subset of the Win32 API that this project's framework stand-in and plug-in call,
// for native (Linux) builds only. The win32 build uses the real <windows.h> instead.
//
// Implemented subset, by header:
//   winlite/base.h   basic types, handles, HRESULT codes, geometry and message records
// Every function declared here is implemented headless in this folder; nothing else is.
#ifndef WINLITE_WINDOWS_H_
#define WINLITE_WINDOWS_H_

#include "winlite/base.h"

#endif  // WINLITE_WINDOWS_H_
