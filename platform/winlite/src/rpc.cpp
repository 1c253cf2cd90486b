// GUIDs (see winlite/rpc.h): version-4 GUIDs from the kernel's random source, or from the hook of
// winlite/testing.h, and their text.
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "internal.h"
#include "winlite/testing.h"

namespace {

// A local static is built on first use, so a hook can be set even from another file's static
// constructor.
winlite::testing::GuidHook& Hook() {
  static winlite::testing::GuidHook hook;
  return hook;
}

}  // namespace

namespace winlite {
namespace testing {

void SetGuidHook(GuidHook hook) { Hook() = std::move(hook); }

}  // namespace testing
}  // namespace winlite

extern "C" {

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  // The hook replaces the random source entirely, and its result is returned unchanged.
  if (Hook()) return Hook()(guid);
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // continues from what it already has.
  while (got < sizeof(bytes)) {
    ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return E_FAIL;
    }
    got += static_cast<size_t>(n);
  }
  GUID g;
  g.Data1 =
      uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  g.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  // Puts version 4 in the top four bits: 0xABCD becomes 0x4BCD.
  g.Data3 = static_cast<uint16_t>(((bytes[6] << 8 | bytes[7]) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
  g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  *guid = g;
  return S_OK;
}

RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* out) {
  if (!out) return RPC_S_OUT_OF_MEMORY;
  *out = nullptr;
  UUID nil = {};
  const UUID& u = uuid ? *uuid : nil;  // Win32 takes a null UUID as the nil UUID
  // Room for 36 characters and the terminator. The caller owns the text and frees it with
  // RpcStringFreeA, which matches this malloc.
  char* text = static_cast<char*>(malloc(37));
  if (!text) return RPC_S_OUT_OF_MEMORY;
  snprintf(text, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", unsigned(u.Data1),
           unsigned(u.Data2), unsigned(u.Data3), u.Data4[0], u.Data4[1], u.Data4[2], u.Data4[3],
           u.Data4[4], u.Data4[5], u.Data4[6], u.Data4[7]);
  *out = reinterpret_cast<RPC_CSTR>(text);
  return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(RPC_CSTR* str) {
  if (str) {
    // The pointer is nulled afterwards, so a second call frees null, which does nothing.
    free(*str);
    *str = nullptr;
  }
  return RPC_S_OK;
}

}  // extern "C"
