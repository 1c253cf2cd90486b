// The replay: a session's ticks in time order on the session's own clock, driving one task the
// way a workstation does. For every tick the framework's clock is set to the tick's moment and a
// QuoteRecord goes to CheckTask when the task subscribed the tick's symbol; while the task is
// sending, CheckSendOrder runs once per simulated second; GetTaskSummary follows every pass that
// sent and every status change, and its progress string is what the host stores (a host that
// stored it later could send an order twice after a crash). Confirmations are answered and the
// workstation restarted as the session says.
//
// Errors that the plug-in lets through (CHResultException: E_FAIL, E_INVALIDARG) are caught,
// reported on the timeline and end the replay (PlayEnd::kPluginFailed); a write of the durable
// state that fails stops it (PlayEnd::kStateWriteFailed). One thread.
#ifndef HOST_OCOHOST_PLAY_REPLAY_H_
#define HOST_OCOHOST_PLAY_REPLAY_H_

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/ocohost/play/quote_feed.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/state/state_store.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/run_collector.h"
#include "host/ocohost/events/timeline.h"
#include "sdk/trade_task.h"

namespace ocohost {

// Where tasks come from: the plug-in's rule object (the workstation), or a test's fake.
class TaskMaker {
 public:
  virtual ~TaskMaker() = default;
  // A new task from the panel as the session filled it; null when the plug-in made none. May
  // throw CHResultException.
  virtual ITradeTask* MakeTask() = 0;
  // Releases the rule object, opens a new one and rebuilds the task from strStored with
  // MakeTaskFromParam; null when the plug-in made none. May throw CHResultException.
  virtual ITradeTask* RemakeTask(const CString& strStored, int* pbSending) = 0;
};

// How a replay ended.
enum class PlayEnd {
  kPlayed,            // the session played to its end
  kPluginFailed,      // the plug-in made no task or let an error through
  kStateWriteFailed,  // a write of the durable state failed: the play stopped there
};

// The index of the first tick at or after nFrom whose moment is not before t; the number of
// ticks when there is none. A resumed replay skips the ticks that went by while it was down.
using TickSeek = std::function<size_t(size_t nFrom, __time64_t t)>;

struct ReplayOptions {
  // A progress bar on this stream (a terminal) while the ticks play, out of nTotalTicks; null
  // or 0: none.
  std::ostream* pProgress = nullptr;
  size_t nTotalTicks = 0;
  // How long the sending cycle may go on after the last tick, in simulated seconds.
  int nDrainSeconds = 6 * 3600;
  // The task store, order journal and market to run against and resume from; null: memory only.
  DurableState* pDurable = nullptr;
  size_t nCondition = 0;  // which of the session's conditions this replay plays in it
  TickSeek seek;          // needed to resume from pDurable's store
};

// The ticks are handed to it as they are read (it is a TickSink): it keeps none of them, only
// what the results need (market/run_collector.h).
class Replay : public TickSink {
 public:
  // calendar: kept by a caller that plays several replays on one clock; null: the replay keeps
  // its own.
  Replay(const Session& session, TaskMaker& maker, hostkit::KitRuleHost& host, Timeline& timeline,
         TickCalendar* pCalendar = nullptr);

  // Plays the whole session on ticks and returns how it ended.
  PlayEnd Run(const std::vector<Tick>& ticks, const ReplayOptions& options);

  // Run in steps for a stream: Prepare, the ticks to Take as they come (the first begins the
  // play), End.
  void Prepare(const ReplayOptions& options);
  bool Take(const Tick* pTicks, size_t nTicks) override;

  // Run in steps, for a caller that plays several replays on one clock and hands each only the
  // ticks of its symbols: SetDurable when it has a durable state, Begin at the first tick
  // (false: no task), Advance to every tick of its symbols in order (false once the replay has
  // failed; a tick before where a resumed replay goes on only counts for the results), then
  // End; End's result is Run's. Halt ends the play early (another replay's durable state
  // failed): End then runs nothing more.
  void SetDurable(DurableState* pDurable, size_t nCondition, TickSeek seek = TickSeek());
  // Plays from feed, made for the same session and kept by the caller, in place of a feed of the
  // replay's own. Before Begin.
  void ShareFeed(QuoteFeed* pFeed) { m_pFeed = pFeed; }
  bool Begin(const Tick& first);
  bool Advance(const Tick& tick, size_t nTick);
  PlayEnd End(int nDrainSeconds);
  bool DurableFault() const { return m_bDurableFault; }
  // The orders a failed grouped write never got to the market leave the sends at once: the
  // results go on with the ticks that follow.
  void Halt();
  // A write of the durable state made for this replay failed (stores held for many): the
  // replay stops, and End's result is kStateWriteFailed.
  void FailDurable(const std::string& strError) { DurableFailed(strError); }

 private:
  static constexpr __time64_t kNever = -1;

  // Runs op, turning an error of the plug-in into an ERROR event; false after an error.
  template <typename F>
  bool Guard(const char* pszOperation, F op);
  void Failed(const char* pszOperation, unsigned nHResult);
  void AddMessageBoxes();

  void SetClock(__time64_t t);
  bool BeginPlay(const Tick& first);
  bool Start();
  void AddHistory();
  void AddRestartsDone(std::vector<Event>* pHistory);
  bool OnTick(const Tick& tick);
  void OnFired(double fPrice, int nSendMode, const CString& strBatch);
  // Runs the passes of every second before tLimit that has something to do.
  bool RunPassesBefore(__time64_t tLimit);
  // One simulated second: the confirmation answered when due, the restarts due at t, then the
  // sending cycle while the task is sending. False once the replay has failed.
  bool RunPass(__time64_t t);
  bool AnswerConfirmation(__time64_t t);
  bool RestartsAt(__time64_t t);
  // CheckSendOrder at t, the summary stored after a send, and a restart the sends bring due.
  bool SendPass(__time64_t t);
  bool RestartAfterSends();
  bool Remake(const CString& strStored, ITradeTask** ppTask);
  bool Restart();
  bool Active() const;
  // The moment of restart i when it is still to come at a time, else -1.
  __time64_t RestartMoment(size_t i) const;
  __time64_t NextTimer() const;
  // Reports a status change and stores the progress string.
  bool Observe();
  bool StatusChanged(int nStatus);
  bool StoreProgress(const TaskSummary& summary);
  // The durable side (state_store.h); true without one.
  bool StoreDurable(const TaskSummary& summary);
  StoredTask ToStore(const TaskSummary& summary, __time64_t tNextPass) const;
  // How many of the orders the market has: all of them unless the durable state failed.
  size_t SendDurable(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                     std::vector<JournalEntry>* pAsJournaled);
  bool DurableFailed(const std::string& strError);
  bool AddRow();
  void UpdateSubscriptions();
  void OnSendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders);
  void Finish();
  // With the sends of a moment grouped: the orders the market never got, taken out of the sends.
  void ForgetUnexecuted();
  // A warning for every restart and confirmation of the session that never came.
  void WarnOfWhatNeverHappened();
  void DrawProgress(size_t nDone, bool bForce);

  // The tick for the results only: a condition that has sent nothing needs only the
  // calendar's, and a thousand such conditions cost a tick nothing.
  void Account(const Tick& tick) {
    if (m_bSent && m_collector.Wants(tick.nSymbol)) m_collector.Push(tick, m_timeline.Events());
  }

  const Session& m_session;
  std::unique_ptr<TickCalendar> m_ownCalendar;
  TickCalendar& m_calendar;
  RunCollector m_collector;
  bool m_bSent = false;  // a SEND event is on the timeline: the collector takes the ticks
  TaskMaker& m_maker;
  hostkit::KitRuleHost& m_host;
  Timeline& m_timeline;
  QuoteFeed* m_pFeed = nullptr;
  std::unique_ptr<QuoteFeed> m_ownFeed;  // when no feed is shared

  ITradeTask* m_pTask = nullptr;
  __time64_t m_tNow = 0;
  __time64_t m_tNextPass = 0;
  int m_nStatus = -1;
  CString m_strStored;  // the progress string as the host keeps it
  CString m_strBatch;   // CheckTask's batch, kept from tick to tick
  // What the replay keeps of each symbol, in one small record: a condition holds one per
  // symbol of its session.
  struct SymbolState {
    double* pPrice = nullptr;  // where the service keeps its price, once it has had a tick
    int nLastDate = 0;         // of its last record handed to the task
    bool bSubscribed = false;
  };
  std::vector<SymbolState> m_symbols;
  std::vector<bool> m_restartDone;
  std::vector<__time64_t> m_restartAt;  // -1 for a restart after sends
  int m_nSendCalls = 0;
  // Grouped sends: each SEND event's place in the timeline and its orders as journaled.
  std::vector<std::pair<size_t, std::vector<JournalEntry>>> m_grouped;
  bool m_bConfirmPending = false;
  __time64_t m_tConfirm = 0;
  CString m_strConfirmBatch;
  std::vector<SentOrder> m_sent;
  std::shared_ptr<const RowTexts> m_pLastRow;  // the row last added, for the next to share
  bool m_bFailed = false;
  std::ostream* m_pProgress = nullptr;
  size_t m_nTotalTicks = 0;
  int m_nProgressShown = -1;
  bool m_bPlaying = false;  // begun with a task, and not failed since
  TickSeek m_seek;
  DurableState* m_pDurable = nullptr;
  size_t m_nCondition = 0;
  bool m_bDurableFault = false;
  size_t m_nNextTick = 0;  // where a resumed replay goes on
  size_t m_nSeen = 0;      // ticks taken as a stream
  // Kept in the durable store beside the progress string.
  __time64_t m_tMade = 0;
  std::optional<StoredFiring> m_fired;
  std::optional<StoredAnswer> m_answer;
  bool m_bInPass = false;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_REPLAY_H_
