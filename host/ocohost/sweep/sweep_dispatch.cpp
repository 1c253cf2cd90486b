// Which runs each sweep worker is given and when, and their rows put back in run order.
#include "host/ocohost/sweep/sweep_dispatch.h"

#include <stdlib.h>

#include <algorithm>

#include "host/ocohost/sweep/sweep_table.h"

namespace ocohost {

namespace {

// The window, in rows of the shard per worker: some 30 KB each, and time enough for a busy
// machine to leave a worker unscheduled a while before the others wait for it.
const long long kReorderRowsPerWorker = 256;
// Runs a worker holds at once, at least: the next is at hand when it writes a row. Early on it
// holds more, so that it does not run dry while a busy machine keeps the parent from reading;
// fewer towards the end, so that the workers end together.
const long long kFewestInHand = 2;
const long long kMostInHand = 32;

}  // namespace

Dispatch::Dispatch(const Share& share, size_t nWorkers,
                   std::function<void(const std::string&)> sink)
    : m_share(share),
      m_inHand(nWorkers, 0),
      m_ended(nWorkers, false),
      m_nWindow(kReorderRowsPerWorker * static_cast<long long>(nWorkers)),
      m_sink(std::move(sink)) {}

bool Dispatch::Feed(size_t i, std::string* pText) {
  if (Stuck()) return false;
  const long long nWorkers = static_cast<long long>(m_inHand.size());
  const long long nHand =
      std::max(kFewestInHand, std::min(kMostInHand, (m_share.nCount - m_nHanded) / (4 * nWorkers)));
  while (m_inHand[i] < nHand && m_nHanded < m_share.nCount && m_nHanded < m_nNext + m_nWindow) {
    *pText += std::to_string(m_nHanded++) + "\n";
    ++m_inHand[i];
  }
  return !pText->empty() || m_nHanded < m_share.nCount;
}

void Dispatch::Line(size_t i, const std::string& strLine) {
  if (m_inHand[i] > 0) --m_inHand[i];
  if (std::count(strLine.begin(), strLine.end(), ',') + 1 != static_cast<long long>(kColumnCount)) {
    return;
  }
  const long long nIndex = m_share.IndexOf(atoll(strLine.substr(0, strLine.find(',')).c_str()));
  if (nIndex < m_nNext || nIndex >= m_share.nCount) return;
  m_pending[nIndex] = strLine;
  for (auto it = m_pending.begin(); it != m_pending.end() && it->first == m_nNext;
       it = m_pending.erase(it), ++m_nNext) {
    m_sink(it->second);
  }
}

void Dispatch::Ended(size_t i) {
  m_ended[i] = true;
  m_bLost |= m_inHand[i] > 0;
}

// A worker ended with runs in its hands, and the others have played all they may before them:
// none is given more, so that all end.
bool Dispatch::Stuck() const {
  if (!m_bLost || m_nHanded < m_nNext + m_nWindow) return false;
  for (size_t k = 0; k < m_inHand.size(); ++k) {
    if (!m_ended[k] && m_inHand[k] > 0) return false;
  }
  return true;
}

}  // namespace ocohost
