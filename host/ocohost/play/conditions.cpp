#include "host/ocohost/play/conditions.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/static_key.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

struct ConditionSet::Slot {
  Session session;
  hostkit::KitRuleHost host;
  std::unique_ptr<Timeline> timeline;
  std::unique_ptr<Workstation> workstation;
  std::unique_ptr<Replay> replay;
};

namespace {

void TakeCondition(const SessionCondition& condition, Session* pOne) {
  pOne->strTitle = condition.strName;
  pOne->order = condition.order;
  pOne->panel = condition.panel;
  pOne->confirm = condition.confirm;
}

// The session without its conditions, which a copy per condition would multiply: they are set
// aside for the copy and put back (one thread).
Session WithoutConditions(const Session& session) {
  Session& source = const_cast<Session&>(session);
  std::vector<SessionCondition> conditions;
  conditions.swap(source.conditions);
  Session copy = session;
  conditions.swap(source.conditions);
  return copy;
}

}  // namespace

Session ConditionSession(const Session& session, size_t nCondition) {
  Session one = WithoutConditions(session);
  TakeCondition(session.conditions[nCondition], &one);
  return one;
}

ConditionSet::ConditionSet(const Session& session, IHostLog* pLog)
    : m_session(session), m_pLog(pLog), m_feed(session), m_watchers(session.symbols.size()) {
  // Nothing reads the quote proxy's or the stock keys' call records either; kept, they would
  // grow with every task made.
  hostkit::QuoteProxy& proxy = hostkit::QuoteProxy::Instance();
  m_bProxyRecorded = proxy.Recording();
  proxy.SetRecording(false);
  m_bKeysRecorded = hostkit::StaticKeyCalls().Recording();
  hostkit::StaticKeyCalls().SetRecording(false);
  const Session base = WithoutConditions(session);
  for (size_t i = 0; i < session.conditions.size(); ++i) {
    auto slot = std::make_unique<Slot>();
    slot->session = base;
    TakeCondition(session.conditions[i], &slot->session);
    // Nothing reads the kit's call records here, as on the single path.
    slot->host.SetRecording(false);
    slot->host.Service().SetLog(m_pLog);
    slot->timeline = std::make_unique<Timeline>(slot->session);
    const Session& one = slot->session;
    int watched[] = {one.FindSymbol(hostkit::Bytes(one.order.m_strProdID)),
                     one.FindSymbol(hostkit::Bytes(one.order.m_strProdID2)), one.TriggerSymbol()};
    std::sort(std::begin(watched), std::end(watched));
    for (size_t k = 0; k < 3; ++k) {
      if (watched[k] >= 0 && (k == 0 || watched[k] != watched[k - 1])) {
        m_watchers[watched[k]].push_back(static_cast<int>(i));
      }
    }
    m_slots.push_back(std::move(slot));
  }
}

ConditionSet::~ConditionSet() {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    Slot& slot = *m_slots[i];
    slot.replay.reset();
    if (slot.workstation) {
      slot.workstation->Close();
      // Closing stops the watch for every rule; the ones still open may yet show a box.
      if (i + 1 < m_slots.size()) WatchMessageBoxes();
    }
    slot.host.Service().SetLog(nullptr);
  }
  StopWatchingMessageBoxes();
  hostkit::QuoteProxy::Instance().SetRecording(m_bProxyRecorded);
  hostkit::StaticKeyCalls().SetRecording(m_bKeysRecorded);
}

bool ConditionSet::Open(const std::string& strModulePath, const Tick& first, std::string* pError,
                        DurableState* pDurable, TickSeek seek) {
  bool bFault = false;
  // A thousand tasks made in a row are stored in one write, not a thousand.
  if (pDurable != nullptr) pDurable->HoldStores();
  for (size_t i = 0; i < m_slots.size(); ++i) {
    auto& slot = m_slots[i];
    slot->workstation = std::make_unique<Workstation>(slot->session, slot->host, *slot->timeline);
    if (!slot->workstation->Open(strModulePath, pError)) {
      std::string strIgnored;  // the stores made so far are kept, as they would have been
      if (pDurable != nullptr) pDurable->ReleaseStores(&strIgnored);
      return false;
    }
    slot->replay = std::make_unique<Replay>(slot->session, *slot->workstation, slot->host,
                                            *slot->timeline, &m_calendar);
    slot->replay->SetDurable(pDurable, i, seek);
    slot->replay->ShareFeed(&m_feed);
    // The task is made at once, and its panel and window let go: a thousand open windows would
    // slow every message loop of the ones still to fill.
    if (bFault) slot->replay->Halt();
    slot->replay->Begin(first);
    bFault = bFault || slot->replay->DurableFault();
    slot->workstation->Park();
  }
  std::string strError;
  if (pDurable != nullptr && !pDurable->ReleaseStores(&strError) && !bFault) {
    // Told where the first of the stores held would have failed.
    m_slots.front()->replay->FailDurable(strError);
  }
  // A second's firings across conditions then cost one journal write and one ledger write.
  if (pDurable != nullptr) pDurable->GroupMoments();
  m_pDurable = pDurable;
  return true;
}

bool ConditionSet::CommitBefore(const Tick& tick) {
  // Only once every condition that plays the second before has played it.
  if (m_pDurable == nullptr || m_calendar.Count() == 0 || tick.t == m_calendar.Last().t)
    return true;
  std::string strError;
  if (m_pDurable->Commit(&strError)) return true;
  if (!m_slots.empty()) m_slots.front()->replay->FailDurable(strError);
  return false;
}

PlayEnd ConditionSet::Run(const std::vector<Tick>& ticks, int nDrainSeconds) {
  Take(ticks.data(), ticks.size());
  return Finish(nDrainSeconds);
}

bool ConditionSet::Take(const Tick* pTicks, size_t nTicks) {
  if (m_nSeen == 0) {
    for (auto& slot : m_slots) {
      if (!m_bFault && slot->replay->DurableFault()) StopAll();
    }
  }
  for (size_t k = 0; k < nTicks; ++k) {
    const Tick& tick = pTicks[k];
    const size_t i = m_nSeen++;
    if (!m_bFault && !CommitBefore(tick)) StopAll();
    m_calendar.Add(tick);
    if (m_bKeep) m_kept.push_back(tick);
    for (int nSlot : m_watchers[tick.nSymbol]) {
      Replay& replay = *m_slots[nSlot]->replay;
      replay.Advance(tick, i);
      // The others of this tick stand where they are, as at a kill.
      if (!m_bFault && replay.DurableFault()) StopAll();
    }
  }
  return true;
}

void ConditionSet::StopAll() {
  m_bFault = true;
  // Their sends the market never got are dropped before the results take the ticks that follow.
  Halt();
}

void ConditionSet::Halt() {
  for (auto& slot : m_slots) slot->replay->Halt();
}

PlayEnd ConditionSet::Finish(int nDrainSeconds) {
  bool bFault = false;
  for (auto& slot : m_slots) bFault = bFault || slot->replay->DurableFault();
  // The state that could not be written stops every condition where it stands, as a kill would.
  if (bFault) {
    for (auto& slot : m_slots) slot->replay->Halt();
  }
  PlayEnd eResult = PlayEnd::kPlayed;
  for (auto& slot : m_slots) {
    if (eResult == PlayEnd::kStateWriteFailed) slot->replay->Halt();
    const PlayEnd eEnd = slot->replay->End(nDrainSeconds);
    if (eEnd != PlayEnd::kPlayed && eResult != PlayEnd::kStateWriteFailed) eResult = eEnd;
  }
  return eResult;
}

const Session& ConditionSet::SessionOf(size_t i) const { return m_slots[i]->session; }

const Timeline& ConditionSet::TimelineOf(size_t i) const { return *m_slots[i]->timeline; }

ConditionTotals ConditionSet::Totals() const {
  ConditionTotals totals;
  for (const auto& slot : m_slots) {
    ++totals.nConditions;
    const Timeline& timeline = *slot->timeline;
    if (!timeline.Of(EventKind::FAILURE).empty() || !timeline.Of(EventKind::NO_TASK).empty()) {
      ++totals.nFailed;
    }
    const std::vector<const Event*> summaries = timeline.Of(EventKind::SUMMARY);
    if (summaries.empty() || !summaries.back()->pRun) continue;
    const RunSummary& run = *summaries.back()->pRun;
    if (run.bFired) {
      ++totals.nFired;
      ++(run.nSide == 1 ? totals.nFiredPrice1 : totals.nFiredPrice2);
    }
    totals.nOrders += run.nOrders;
    totals.nLots += run.nLots;
    totals.nFilledLots += run.nFilledLots;
    totals.fPnL += run.fPnL;
  }
  return totals;
}

}  // namespace ocohost
