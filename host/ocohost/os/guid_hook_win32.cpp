// Windows: the plug-in's module took the address of CoCreateGuid while it loaded, so neither its
// import entry nor a pointer can be swapped in time; instead the function's first bytes in ole32
// become a jump to ours, and get their own bytes back when the scope ends. Only ocohost's own
// process is changed, and only while the plug-in runs on the host's one thread.
#include <string.h>

#include "host/ocohost/os/seeded_guids.h"

namespace ocohost {

namespace {

static_assert(sizeof(void*) == 4, "the jump written below is the 32-bit relative one");

const size_t kJumpSize = 5;
BYTE* g_pEntry = nullptr;
BYTE g_saved[kJumpSize];

HRESULT WINAPI SeededCoCreateGuid(GUID* pGuid) {
  if (pGuid == nullptr) return E_INVALIDARG;
  NextSeededGuid(pGuid);
  return S_OK;
}

bool Write(BYTE* pAt, const BYTE* pBytes) {
  DWORD nOld = 0;
  if (!VirtualProtect(pAt, kJumpSize, PAGE_EXECUTE_READWRITE, &nOld)) return false;
  memcpy(pAt, pBytes, kJumpSize);
  VirtualProtect(pAt, kJumpSize, nOld, &nOld);
  FlushInstructionCache(GetCurrentProcess(), pAt, kJumpSize);
  return true;
}

}  // namespace

bool HookGuidService(std::string* pError) {
  HMODULE hOle = LoadLibraryA("ole32.dll");
  BYTE* pEntry =
      hOle == nullptr ? nullptr : reinterpret_cast<BYTE*>(GetProcAddress(hOle, "CoCreateGuid"));
  if (pEntry == nullptr) {
    *pError = "--seed: CoCreateGuid not found in ole32.dll";
    return false;
  }
  BYTE jump[kJumpSize] = {0xE9};
  const int32_t nOffset = static_cast<int32_t>(reinterpret_cast<intptr_t>(&SeededCoCreateGuid) -
                                               reinterpret_cast<intptr_t>(pEntry + kJumpSize));
  memcpy(jump + 1, &nOffset, sizeof nOffset);
  memcpy(g_saved, pEntry, kJumpSize);
  if (!Write(pEntry, jump)) {
    *pError = "--seed: CoCreateGuid cannot be redirected";
    return false;
  }
  g_pEntry = pEntry;
  return true;
}

void UnhookGuidService() {
  if (g_pEntry == nullptr) return;
  Write(g_pEntry, g_saved);
  g_pEntry = nullptr;
}

}  // namespace ocohost
