// The parent's side of a sweep in worker processes: which runs of the shard each worker is given
// and when, and the rows put back in run order.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_DISPATCH_H_
#define HOST_OCOHOST_SWEEP_SWEEP_DISPATCH_H_

#include <stddef.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/ocohost/sweep/workers.h"

namespace ocohost {

// This shard's runs: the i-th is run nFirst + i * nEvery.
struct Share {
  long long nFirst = 0, nEvery = 1, nCount = 0;
  long long Run(long long i) const { return nFirst + i * nEvery; }
  long long IndexOf(long long nRun) const { return (nRun - nFirst) / nEvery; }
};

// Hands the shard's runs (by index, one a line) to the workers in order as they become free, and
// gives their rows to the sink in run order: a slow worker holds back only the runs in its hands.
// Runs go out no further than a window beyond the first row not yet given, which bounds the rows
// held. Lines that are no row of the shard are dropped.
class Dispatch : public WorkerTalk {
 public:
  Dispatch(const Share& share, size_t nWorkers, std::function<void(const std::string&)> sink);

  bool Feed(size_t i, std::string* pText) override;
  void Line(size_t i, const std::string& strLine) override;
  void Ended(size_t i) override;

  long long Written() const { return m_nNext; }
  long long Held() const { return static_cast<long long>(m_pending.size()); }

 private:
  bool Stuck() const;

  const Share& m_share;
  std::vector<long long> m_inHand;
  std::vector<bool> m_ended;
  const long long m_nWindow;
  std::function<void(const std::string&)> m_sink;
  std::map<long long, std::string> m_pending;  // by index in the shard
  long long m_nNext = 0;                       // the first not yet given to the sink
  long long m_nHanded = 0;
  bool m_bLost = false;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_DISPATCH_H_
