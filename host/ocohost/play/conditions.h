// A session of several conditions ([[condition]]): each is made through a rule object and panel
// of its own, filled as the user fills it, with a host of its own (its orders, its stored
// progress string, its restarts), and all of them are played against the same ticks on one
// clock. A tick goes only to the conditions that watch its symbol (their ordered symbol, second
// leg or trigger), so a tick costs what its watchers cost, however many conditions there are.
// Each condition keeps its own timeline and summary; the session's totals add them up.
//
// One thread, like the replay.
#ifndef HOST_OCOHOST_PLAY_CONDITIONS_H_
#define HOST_OCOHOST_PLAY_CONDITIONS_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/play/quote_feed.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/state/state_store.h"

namespace ocohost {

// The session as one of its conditions sees it: that condition's order, panel and confirmation,
// and no other conditions. nCondition must be below session.conditions.size().
Session ConditionSession(const Session& session, size_t nCondition);

struct ConditionTotals {
  int nConditions = 0;
  int nFired = 0;
  int nFiredPrice1 = 0;
  int nFiredPrice2 = 0;
  int nFailed = 0;  // made no task or let an error through
  int nOrders = 0;
  int nLots = 0;
  int nFilledLots = 0;
  double fPnL = 0.0;
};

class ConditionSet {
 public:
  // One condition per [[condition]] of session, each with its own host and timeline; nothing is
  // loaded yet. pLog, the plug-in's log for all of them, may be null. The registry must hold the
  // session's symbols. session and ticks must outlive the set.
  ConditionSet(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog);
  // Ends the replays, closes every workstation (releasing its rule and module) and stops
  // answering the message boxes.
  ~ConditionSet();
  ConditionSet(const ConditionSet&) = delete;
  ConditionSet& operator=(const ConditionSet&) = delete;

  // Loads the module once for each condition's rule, fills each panel and makes each task (or
  // rebuilds it from pDurable's store when it holds one), at the first tick's moment. False with
  // *pError when the module cannot be had. pDurable may be null.
  bool Open(const std::string& strModulePath, std::string* pError,
            DurableState* pDurable = nullptr);
  // Plays every condition to its end. Returns kPlayed, kPluginFailed when any of them failed, or
  // kStateWriteFailed when a write of the durable state failed (which stops them all). After Open.
  PlayEnd Run(int nDrainSeconds = 6 * 3600);
  // Run in its two steps, for a benchmark that times the ticks apart from the end: PlayTicks
  // hands every tick to its symbol's conditions (a failed state write stops them), Finish drains
  // and summarizes each condition and returns Run's result.
  void PlayTicks();
  PlayEnd Finish(int nDrainSeconds = 6 * 3600);

  // The conditions, in the session's order; i below Count(). Each of them lasts as long as the
  // set.
  size_t Count() const { return m_slots.size(); }
  const Session& SessionOf(size_t i) const;  // as ConditionSession gives it
  const Timeline& TimelineOf(size_t i) const;
  // The sums over the conditions' last summaries; a condition counts as failed when its timeline
  // holds a failure or a condition that made no task.
  ConditionTotals Totals() const;

  // The session and ticks the set was made with.
  const Session& GetSession() const { return m_session; }
  const std::vector<Tick>& Ticks() const { return m_ticks; }

 private:
  // Before tick nTick of a new second: writes the stores and sends held for the seconds played;
  // false (a replay told) when it fails.
  bool CommitBefore(size_t nTick);
  struct Slot;

  const Session& m_session;
  const std::vector<Tick>& m_ticks;
  IHostLog* m_pLog;
  QuoteFeed m_feed;  // one for all the conditions
  // The quote proxy's and the stock keys' recording, put back at the end.
  bool m_bProxyRecorded = true;
  bool m_bKeysRecorded = true;
  std::vector<std::unique_ptr<Slot>> m_slots;
  std::vector<std::vector<int>> m_watchers;  // per symbol: the slots that watch it
  DurableState* m_pDurable = nullptr;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_CONDITIONS_H_
