// Spread::GetInfo over the host library's registry.
//
// Each ladder is laid out once and handed out by reference count, so that a price text costs no
// allocation; a ladder the registry has since replaced or dropped is laid out afresh. The
// plug-in asks on every quote: while the registry's ladders have not changed, the one laid out
// is handed out without looking the ladder up again.
#include <string.h>

#include <unordered_map>

#include "host/hostlib/registry.h"
#include "sdk/directory.h"

namespace {

struct CachedLadder {
  hostkit::KitLadder ladder;  // what pInfo was made from
  std::shared_ptr<const SpreadInfo> pInfo;
  unsigned long long nVersion = 0;  // the registry's LadderVersion when it was checked
};

bool SameLadder(const hostkit::KitLadder& a, const hostkit::KitLadder& b) {
  if (a.nDecimals != b.nDecimals || a.nFixedTick != b.nFixedTick || a.rows.size() != b.rows.size())
    return false;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    if (a.rows[i].nLower != b.rows[i].nLower || a.rows[i].nUpper != b.rows[i].nUpper ||
        a.rows[i].nTick != b.rows[i].nTick)
      return false;
  }
  return true;
}

std::shared_ptr<const SpreadInfo> LayOut(const hostkit::KitLadder& ladder) {
  auto pInfo = std::make_shared<SpreadInfo>();
  memset(pInfo.get(), 0, sizeof(SpreadInfo));
  pInfo->m_nDecimals = ladder.nDecimals;
  pInfo->m_nFixedTick = ladder.nFixedTick;
  for (size_t i = 0; i < ladder.rows.size() && i < SPREAD_MAX_ROWS; ++i) {
    pInfo->m_arrRows[i].m_nLower = ladder.rows[i].nLower;
    pInfo->m_arrRows[i].m_nUpper = ladder.rows[i].nUpper;
    pInfo->m_arrRows[i].m_nTick = ladder.rows[i].nTick;
  }
  return pInfo;
}

}  // namespace

std::shared_ptr<const SpreadInfo> Spread::GetInfo(short nSpreadType) {
  static std::unordered_map<short, CachedLadder> s_cache;
  // The entry of the last answer (the map's entries stay where they are while they last): a
  // quote's symbol asks for the same ladder as the one before.
  static const CachedLadder* s_pLast = nullptr;
  static short s_nLast = 0;
  const hostkit::Registry& registry = hostkit::Registry::Instance();
  if (s_pLast != nullptr && s_nLast == nSpreadType &&
      s_pLast->nVersion == registry.LadderVersion()) {
    return s_pLast->pInfo;
  }
  const hostkit::KitLadder* pLadder = registry.FindLadder(nSpreadType);
  if (pLadder == nullptr) {
    if (s_nLast == nSpreadType) s_pLast = nullptr;
    s_cache.erase(nSpreadType);
    return nullptr;
  }
  CachedLadder& cached = s_cache[nSpreadType];
  if (!cached.pInfo || !SameLadder(cached.ladder, *pLadder)) {
    cached.ladder = *pLadder;
    cached.pInfo = LayOut(*pLadder);
  }
  cached.nVersion = registry.LadderVersion();
  s_pLast = &cached;
  s_nLast = nSpreadType;
  return cached.pInfo;
}
