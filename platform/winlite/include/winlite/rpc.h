// GUID generation and text form, over the kernel's random source.
#ifndef WINLITE_RPC_H_
#define WINLITE_RPC_H_

#include "winlite/base.h"

typedef long RPC_STATUS;
typedef unsigned char* RPC_CSTR;
#define RPC_S_OK 0L
#define RPC_S_OUT_OF_MEMORY 14L

#ifdef __cplusplus
extern "C" {
#endif

// A random (version 4) GUID; E_FAIL when the random source cannot be read. A hook
// (winlite/testing.h) may answer instead.
HRESULT CoCreateGuid(GUID* pguid);
// 36 lower-case characters, groups 8-4-4-4-12; free the text with RpcStringFreeA.
RPC_STATUS UuidToStringA(const UUID* Uuid, RPC_CSTR* StringUuid);
RPC_STATUS RpcStringFreeA(RPC_CSTR* String);

#ifdef __cplusplus
}
#endif

#endif  // WINLITE_RPC_H_
