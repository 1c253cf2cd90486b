// DayCache: the ticks of a sweep's days, read one day at a time as its runs come and kept while
// they fit in a bound of bytes, the least recently played day going first, so that what a
// worker holds does not grow with the number of days. Not for use from several threads.
#ifndef HOST_OCOHOST_SWEEP_DAY_CACHE_H_
#define HOST_OCOHOST_SWEEP_DAY_CACHE_H_

#include <stddef.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

class DayCache {
 public:
  // Days are read from paths with options (their separator); nBytes bounds the ticks kept,
  // beside the day being played, which is always kept.
  DayCache(const Session& session, std::vector<std::string> paths, TickOptions options,
           std::vector<DaySpan> days, size_t nBytes);

  // The ticks of the nDay-th day (an index into the days given), read now unless kept; null with
  // *pError filled when they cannot be read. Valid until the next call.
  const std::vector<Tick>* Day(size_t nDay, InputError* pError);

  // The days read so far, again after eviction each time.
  long long Reads() const { return m_nReads; }

 private:
  const Session& m_session;
  std::vector<std::string> m_paths;
  TickOptions m_options;
  std::vector<DaySpan> m_days;
  size_t m_nBound;
  size_t m_nHeld = 0;  // bytes of the days kept
  long long m_nReads = 0;
  std::list<std::pair<size_t, std::vector<Tick>>> m_kept;  // the last played first
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_DAY_CACHE_H_
