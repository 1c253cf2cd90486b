#include "bench/alloc_count.h"

#include <stddef.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
// Plain, not atomic: the benchmarks run on one thread, and an atomic would show in the figures.
long long g_nAllocations = 0;
}  // namespace

extern "C" {
void* malloc(size_t n) {
  ++g_nAllocations;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  ++g_nAllocations;
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  ++g_nAllocations;
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

namespace bench {
long long Allocations() { return g_nAllocations; }
}  // namespace bench
