// Counts the process's heap allocations: malloc and its kin are replaced in the executable, so
// every library's allocations (the framework's strings included) pass through the count.
#ifndef BENCH_ALLOC_COUNT_H_
#define BENCH_ALLOC_COUNT_H_

namespace bench {

// Allocations made since the program started.
long long Allocations();

}  // namespace bench

#endif  // BENCH_ALLOC_COUNT_H_
