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

// The ticks are handed to it as they are read (a TickSink): it keeps none of them.
class ConditionSet : public TickSink {
 public:
  // One condition per [[condition]] of session, each with its own host and timeline; nothing is
  // loaded yet. pLog, the plug-in's log for all of them, may be null. The registry must hold the
  // session's symbols. session must outlive the set.
  ConditionSet(const Session& session, IHostLog* pLog);
  // Ends the replays, closes every workstation (releasing its rule and module) and stops
  // answering the message boxes.
  ~ConditionSet();
  ConditionSet(const ConditionSet&) = delete;
  ConditionSet& operator=(const ConditionSet&) = delete;

  // Loads the module once for each condition's rule, fills each panel and makes each task (or
  // rebuilds it from pDurable's store when it holds one), at the first tick's moment. False with
  // *pError when the module cannot be had. pDurable may be null; seek finds where a resumed
  // condition goes on.
  bool Open(const std::string& strModulePath, const Tick& first, std::string* pError,
            DurableState* pDurable = nullptr, TickSeek seek = TickSeek());
  // Plays every condition to its end on ticks. Returns kPlayed, kPluginFailed when any of them
  // failed, or kStateWriteFailed when a write of the durable state failed (which stops them
  // all). After Open.
  PlayEnd Run(const std::vector<Tick>& ticks, int nDrainSeconds = 6 * 3600);
  // Run in its two steps, for a stream and for a benchmark that times the ticks apart from the
  // end: Take hands every tick to its symbol's conditions as it comes (a failed state write stops
  // their play; the results still take the ticks), Finish drains and summarizes each condition
  // and returns Run's result.
  bool Take(const Tick* pTicks, size_t nTicks) override;
  PlayEnd Finish(int nDrainSeconds = 6 * 3600);
  // Stops every condition's play where it stands (the ticks stopped coming with an error).
  void Halt();

  // The conditions, in the session's order; i below Count(). Each of them lasts as long as the
  // set.
  size_t Count() const { return m_slots.size(); }
  const Session& SessionOf(size_t i) const;  // as ConditionSession gives it
  const Timeline& TimelineOf(size_t i) const;
  // The sums over the conditions' last summaries; a condition counts as failed when its timeline
  // holds a failure or a condition that made no task.
  ConditionTotals Totals() const;

  // The session the set was made with, and what it was handed of the ticks.
  const Session& GetSession() const { return m_session; }
  const TickCalendar& Calendar() const { return m_calendar; }
  // Every tick, for the outputs that draw or sum over them all: kept only when Keep was called
  // before the first tick.
  void KeepTicks() { m_bKeep = true; }
  const std::vector<Tick>& Ticks() const { return m_kept; }

 private:
  // Before a tick of a new second: writes the stores and sends held for the seconds played;
  // false (a replay told) when it fails.
  bool CommitBefore(const Tick& tick);
  // A state write failed: every condition stops where it stands.
  void StopAll();
  struct Slot;

  const Session& m_session;
  TickCalendar m_calendar;
  bool m_bKeep = false;
  std::vector<Tick> m_kept;
  size_t m_nSeen = 0;
  bool m_bFault = false;  // a state write failed: the conditions play no more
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
