// Last error, module handles and resources (see winlite/kernel.h). A module handle is the base
// address of the shared object (or executable) that holds a given address, as dladdr reports
// it; GetModuleHandleA knows only the executable (null name). Resources are what modules
// registered with WinliteAddResource; their data is not copied.
#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <map>
#include <string>
#include <tuple>

#include "internal.h"

namespace winlite {
namespace {

thread_local DWORD t_last_error = ERROR_SUCCESS;

// An integer id, or a name compared without case as Win32 does.
struct ResKey {
  ULONG_PTR id = 0;
  std::string name;
  explicit ResKey(LPCSTR p) {
    if (IS_INTRESOURCE(p)) {
      id = reinterpret_cast<ULONG_PTR>(p);
    } else {
      for (const char* c = p; *c; ++c)
        name += static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    }
  }
  bool operator<(const ResKey& o) const { return std::tie(id, name) < std::tie(o.id, o.name); }
};

struct Resource {
  const void* data;
  DWORD size;
};

using ResMap = std::map<std::tuple<HMODULE, ResKey, ResKey>, Resource>;

ResMap& Resources() {
  static ResMap* m = new ResMap;  // modules may register from static constructors
  return *m;
}

int FirstLoadSegment(struct dl_phdr_info* info, size_t, void* out) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
      *static_cast<uintptr_t*>(out) = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
      return 1;  // the first object reported is the executable
    }
  }
  return 1;
}

}  // namespace
}  // namespace winlite

extern "C" {

DWORD GetLastError(void) { return winlite::t_last_error; }
void SetLastError(DWORD code) { winlite::t_last_error = code; }

HMODULE GetModuleHandleA(LPCSTR name) {
  if (name) {
    SetLastError(126);  // ERROR_MOD_NOT_FOUND
    return nullptr;
  }
  uintptr_t base = 0;
  dl_iterate_phdr(winlite::FirstLoadSegment, &base);
  // The first loadable segment starts at the ELF header, which is what dladdr calls the base.
  return reinterpret_cast<HMODULE>(base & ~uintptr_t(0xFFF));
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* out) {
  if (!out) return FALSE;
  *out = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    if (name) {
      SetLastError(126);
      return FALSE;
    }
    *out = GetModuleHandleA(nullptr);
    return TRUE;
  }
  Dl_info info;
  if (!dladdr(static_cast<const void*>(name), &info) || !info.dli_fbase) {
    SetLastError(126);
    return FALSE;
  }
  *out = static_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

BOOL WinliteAddResource(HMODULE module, LPCSTR type, LPCSTR name, const void* data, DWORD size) {
  if (!module || !type || !name || !data) return FALSE;
  winlite::Resources()[{module, winlite::ResKey(type), winlite::ResKey(name)}] = {data, size};
  return TRUE;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  auto& m = winlite::Resources();
  auto it = m.find({module, winlite::ResKey(type), winlite::ResKey(name)});
  if (it == m.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HRSRC>(&it->second);
}

HGLOBAL LoadResource(HMODULE, HRSRC res) {
  return res ? const_cast<void*>(static_cast<winlite::Resource*>(res)->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC res) {
  return res ? static_cast<winlite::Resource*>(res)->size : 0;
}

}  // extern "C"
