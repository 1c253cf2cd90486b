// The grid of a sweep: the swept values, the runs as numbered combinations of them, and the
// shares of the runs that shards and workers take.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_GRID_H_
#define HOST_OCOHOST_SWEEP_SWEEP_GRID_H_

#include <limits.h>
#include <stddef.h>

#include <string>
#include <vector>

namespace ocohost {

// The pieces of a text between its separators (one piece when it holds none).
std::vector<std::string> Split(const std::string& strText, char cSeparator);

// The swept settings of one run.
struct Unit {
  long long nRun = 0;
  size_t nPrice1 = 0, nPrice2 = 0, nInterval = 0, nVolume = 0, nDay = 0;
};

struct Grid {
  std::vector<std::string> price1, price2, interval, volume;  // interval/volume: "" = the session's
  std::vector<int> days;                                      // yyyymmdd

  // The product of the sizes; LLONG_MAX when it is larger (four ranges of a million values can
  // overflow it).
  long long Runs() const {
    long long n = static_cast<long long>(days.size());
    for (size_t nSize : {price1.size(), price2.size(), interval.size(), volume.size()}) {
      if (nSize != 0 && n > LLONG_MAX / static_cast<long long>(nSize)) return LLONG_MAX;
      n *= static_cast<long long>(nSize);
    }
    return n;
  }
  Unit At(long long nRun) const {
    Unit u;
    u.nRun = nRun;
    long long n = nRun;
    u.nDay = static_cast<size_t>(n % static_cast<long long>(days.size()));
    n /= static_cast<long long>(days.size());
    u.nVolume = static_cast<size_t>(n % static_cast<long long>(volume.size()));
    n /= static_cast<long long>(volume.size());
    u.nInterval = static_cast<size_t>(n % static_cast<long long>(interval.size()));
    n /= static_cast<long long>(interval.size());
    u.nPrice2 = static_cast<size_t>(n % static_cast<long long>(price2.size()));
    u.nPrice1 = static_cast<size_t>(n / static_cast<long long>(price2.size()));
    return u;
  }
};

// "K/N" with 1 <= K <= N.
bool ParseShard(const std::string& str, long long* pK, long long* pN);

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_GRID_H_
