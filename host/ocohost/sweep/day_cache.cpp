// The days of a sweep kept by their last play.
#include "host/ocohost/sweep/day_cache.h"

namespace ocohost {

DayCache::DayCache(const Session& session, std::vector<std::string> paths, TickOptions options,
                   std::vector<DaySpan> days, size_t nBytes)
    : m_session(session),
      m_paths(std::move(paths)),
      m_options(options),
      m_days(std::move(days)),
      m_nBound(nBytes) {
  m_options.pWarnings = nullptr;
  m_options.pHashes = nullptr;
}

const std::vector<Tick>* DayCache::Day(size_t nDay, InputError* pError) {
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
    if (it->first == nDay) {
      m_kept.splice(m_kept.begin(), m_kept, it);
      return &m_kept.front().second;
    }
  }
  const size_t nBytes = static_cast<size_t>(m_days[nDay].nTicks) * sizeof(Tick);
  // Made room for first, so that the bound holds at the peak too.
  while (!m_kept.empty() && m_nHeld + nBytes > m_nBound) {
    m_nHeld -= m_kept.back().second.capacity() * sizeof(Tick);
    m_kept.pop_back();
  }
  std::vector<Tick> ticks;
  ++m_nReads;
  if (!ReadDay(m_session, m_paths, m_options, m_days[nDay], &ticks, pError)) return nullptr;
  m_nHeld += ticks.capacity() * sizeof(Tick);
  m_kept.emplace_front(nDay, std::move(ticks));
  return &m_kept.front().second;
}

}  // namespace ocohost
