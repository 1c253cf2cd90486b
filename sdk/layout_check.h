// Compile-time layout checks for records shared with the host.
//
// The host reads these records in place, so their 32-bit layout is part of the contract. The
// checks apply only where pointers are 32 bits wide (the win32 build); a 64-bit native build has
// wider strings and is free to differ.
#ifndef OCO_SDK_LAYOUT_CHECK_H_
#define OCO_SDK_LAYOUT_CHECK_H_

#include <stddef.h>
#include <stdint.h>

#if UINTPTR_MAX == 0xFFFFFFFFu
#define OCO_SDK_LAYOUT_32 1
#else
#define OCO_SDK_LAYOUT_32 0
#endif

// offsetof on a class with a vtable is conditionally supported; GCC lays such classes out
// predictably, which is exactly what the host relies on, so the warning is silenced here only.
#define OCO_SDK_OFFSETOF_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define OCO_SDK_OFFSETOF_END _Pragma("GCC diagnostic pop")

#define OCO_SDK_CHECK_SIZE(type, size) static_assert(sizeof(type) == (size), #type " size")
#define OCO_SDK_CHECK_OFFSET(type, member, off) \
  static_assert(offsetof(type, member) == (off), #type "::" #member " offset")

#endif  // OCO_SDK_LAYOUT_CHECK_H_
