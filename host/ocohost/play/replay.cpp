/*
 * Plays ticks against one plug-in task on a simulated clock and writes what happens to the
 * timeline. For each tick it first runs the one-second passes that lie before it (confirmation,
 * restarts, sending), then moves the clock to the tick and has the task check it; End runs the
 * passes left after the last tick and summarizes. Calls into the plug-in go through Guard, except
 * the last Release, and a failure sets m_bFailed, which stops the play for good. Orders come back
 * through the host's send handler, in the middle of such a call. With a durable state, progress
 * and orders are stored along the way, so that a later run can resume.
 */
#include "host/ocohost/play/replay.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "host/hostlib/quote_proxy.h"
#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/market/run_summary.h"
#include "platform/afx/afx.h"
#include "sdk/order.h"
#include "sdk/trade_task.h"

namespace ocohost {

namespace {

// The host kit records every service call; past this many the record is dropped, so that a
// long replay keeps a flat footprint.
const size_t kMaxRecordedCalls = 4096;

std::string Utf8(const CString& str) {
  return Cp950ToUtf8(std::string(str.GetString(), str.GetLength()));
}

// The timeline's copy of an order sent: its side, lots, price, the moment it was handed over and
// the one the plug-in gave it, with the symbol, price type and time in force of settings (the
// order itself, or for a journaled order the session's order settings, which the journal does not
// repeat).
template <typename Settings>
SentOrder SentOrderOf(const Settings& settings, __time64_t tSend, __time64_t tDue, int nSide,
                      int nLots, double fPrice, std::string strBatch) {
  SentOrder order;
  order.tSend = tSend;
  order.tDue = tDue;
  order.cSide = static_cast<char>(nSide);
  order.nLots = nLots;
  order.fPrice = fPrice;
  order.strBatch = std::move(strBatch);
  order.strSymbol = hostkit::Bytes(settings.m_strProdID);
  order.nPriceType = settings.m_ePT;
  order.cTimeInForce = static_cast<char>(settings.m_eCond);
  return order;
}

// The timeline's copy of a journaled order: as it was handed over; an entry of a journal that
// kept no symbol, price type, time in force or batch takes them from settings (no batch).
template <typename Settings>
SentOrder SentOrderOfEntry(const JournalEntry& entry, const Settings& settings) {
  // The names cross over here: the entry's tAt is the handing over and becomes tSend, while its
  // tSend is the plug-in's own moment and becomes tDue.
  SentOrder order = SentOrderOf(settings, entry.tAt, entry.tSend, entry.cSide, entry.nLots,
                                entry.fPrice, entry.strBatch);
  // The symbol decides for all three fields: an entry that has one also brings its own price type
  // and time in force.
  if (!entry.strSymbol.empty()) {
    order.strSymbol = entry.strSymbol;
    order.nPriceType = entry.nPriceType;
    order.cTimeInForce = static_cast<char>(entry.nTimeInForce);
  }
  return order;
}

}  // namespace

Replay::Replay(const Session& session, TaskMaker& maker, hostkit::KitRuleHost& host,
               Timeline& timeline, TickCalendar* pCalendar)
    : m_session(session),
      m_ownCalendar(pCalendar == nullptr ? std::make_unique<TickCalendar>() : nullptr),
      m_calendar(pCalendar == nullptr ? *m_ownCalendar : *pCalendar),
      m_collector(session, m_calendar),
      m_maker(maker),
      m_host(host),
      m_timeline(timeline),
      m_symbols(session.symbols.size()) {
  // The handler captures this replay, so it must be taken off the host before the replay goes
  // away; Finish does that.
  m_host.Orders().OnSend(
      [this](CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) { OnSendOrders(pOrders); });
}

// Runs one call into the plug-in and returns whether the play may go on. A CHResultException
// becomes a FAILURE event; other exceptions pass through. The result is read from m_bFailed, not
// from the call alone, because the call can re-enter OnSendOrders and a state write can fail there
// while op itself returns normally.
template <typename F>
bool Replay::Guard(const char* pszOperation, F op) {
  if (m_bFailed) return false;
  KillPoint(pszOperation);
  try {
    op();
    KillPoint("returned");
  } catch (const CHResultException& e) {
    Failed(pszOperation, static_cast<unsigned>(e.m_hr));
  }
  if (MessageBoxTextsWaiting()) AddMessageBoxes();
  return !m_bFailed;
}

// Guard's rare paths, out of line so that its every-tick path stays short.
void Replay::Failed(const char* pszOperation, unsigned nHResult) {
  Event event{EventKind::FAILURE};
  event.t = m_tNow;
  event.strText = pszOperation;
  event.nHResult = nHResult;
  m_timeline.Add(std::move(event));
  m_bFailed = true;
}

void Replay::AddMessageBoxes() {
  for (std::string& strText : TakeMessageBoxTexts()) {
    Event event{EventKind::MESSAGE};
    event.t = m_tNow;
    event.strText = std::move(strText);
    m_timeline.Add(std::move(event));
  }
}

// Both are moved together, so that the events' times and the time the plug-in reads from the
// framework agree.
void Replay::SetClock(__time64_t t) {
  m_tNow = t;
  AfxSetClockOverride(t);
}

PlayEnd Replay::Run(const std::vector<Tick>& ticks, const ReplayOptions& options) {
  Prepare(options);
  Take(ticks.data(), ticks.size());
  return End(options.nDrainSeconds);
}

void Replay::Prepare(const ReplayOptions& options) {
  m_pProgress = options.nTotalTicks > 0 ? options.pProgress : nullptr;
  m_nTotalTicks = options.nTotalTicks;
  SetDurable(options.pDurable, options.nCondition, options.seek);
}

bool Replay::Take(const Tick* pTicks, size_t nTicks) {
  for (size_t k = 0; k < nTicks; ++k) {
    const Tick& tick = pTicks[k];
    m_calendar.Add(tick);
    // The index runs on across calls, so the ticks may come in batches of any size and Begin still
    // runs once.
    const size_t i = m_nSeen++;
    if (i == 0) Begin(tick);
    Advance(tick, i);
    if (m_pProgress != nullptr && (i & 1023) == 0) DrawProgress(i, false);
  }
  // True even after a failure: the remaining ticks still reach the calendar and Account, which the
  // summary needs.
  return true;
}

void Replay::SetDurable(DurableState* pDurable, size_t nCondition, TickSeek seek) {
  m_pDurable = pDurable;
  m_nCondition = nCondition;
  m_seek = std::move(seek);
}

bool Replay::Begin(const Tick& first) {
  m_bPlaying = BeginPlay(first);
  return m_bPlaying;
}

bool Replay::BeginPlay(const Tick& first) {
  if (m_pFeed == nullptr) {
    m_ownFeed = std::make_unique<QuoteFeed>(m_session);
    m_pFeed = m_ownFeed.get();
  }
  m_restartDone.assign(m_session.restarts.size(), false);
  m_restartAt.clear();
  for (const SessionRestart& restart : m_session.restarts) {
    // m_restartAt runs parallel to the session's restarts. One that waits for a number of sends
    // keeps kNever here and is left to RestartAfterSends.
    __time64_t t = kNever;
    if (restart.nAfterSends == 0) {
      t = SessionMoment(restart.nAtDate.value_or(first.nDate), restart.nAtTime);
      if (t < 0) t = kNever;
    }
    m_restartAt.push_back(t);
  }
  SetClock(first.t);
  // The first tick's own second gets its pass too, but only once a later tick or the end comes,
  // after all the ticks of that second.
  m_tNextPass = m_tNow;
  m_nNextTick = 0;
  if (m_pDurable != nullptr && m_pDurable->Stored(m_nCondition)) {
    // Where the store left off, or later when the journal or the market went on past it: the
    // ticks of that time went by while the host was down.
    const StoredTask& stored = *m_pDurable->Stored(m_nCondition);
    const __time64_t tResume = m_pDurable->ResumeMoment();
    SetClock(tResume);
    // The stored moment can be later than the resume moment, since a store made during a pass
    // names the following second; taking the later one keeps that pass from running twice.
    m_tNextPass = std::max(stored.tNextPass, tResume);
    m_nNextTick = stored.nNextTick;
    if (tResume > stored.tNow && m_seek) m_nNextTick = m_seek(m_nNextTick, tResume);
  }
  return Start();
}

bool Replay::Advance(const Tick& tick, size_t nTick) {
  if (m_bFailed) m_bPlaying = false;
  // A resumed condition goes on from where its store left off.
  if (m_bPlaying && nTick >= m_nNextTick) {
    // Set before the passes, so that a store made in one of them names this tick as still to be
    // played.
    m_nNextTick = nTick;
    m_bPlaying = RunPassesBefore(tick.t);
    if (m_bPlaying) {
      SetClock(tick.t);
      // Moved past the tick before it is played, so that a store made while the task handles it
      // does not have it played again on resuming.
      m_nNextTick = nTick + 1;
      m_bPlaying = OnTick(tick);
    }
  }
  // Done for every tick, including those skipped on resuming and those after a failure.
  Account(tick);
  return m_bPlaying;
}

// Adds no event. End then skips the drain and the commit and returns kPluginFailed, unless a state
// write had failed.
void Replay::Halt() {
  m_bFailed = true;
  if (!m_grouped.empty()) ForgetUnexecuted();
}

PlayEnd Replay::End(int nDrainSeconds) {
  if (m_pProgress != nullptr) DrawProgress(m_nTotalTicks, true);
  if (!m_bFailed && m_calendar.Count() > 0) {
    // The limit is exclusive, hence the 1: with the last tick at 1000 and a drain of 60, the limit
    // is 1061 and the pass at 1060 still runs.
    RunPassesBefore(m_calendar.Last().t + nDrainSeconds + 1);
  }
  // The last moments' stores are written before the play counts as ended.
  std::string strError;
  if (!m_bFailed && m_pDurable != nullptr && !m_pDurable->Commit(&strError)) {
    DurableFailed(strError);
  }
  Finish();
  // Read after Finish, whose last row can still fail. The state fault is tested first because
  // DurableFailed sets m_bFailed as well.
  return m_bDurableFault ? PlayEnd::kStateWriteFailed
         : m_bFailed     ? PlayEnd::kPluginFailed
                         : PlayEnd::kPlayed;
}

// Makes the task, or rebuilds it from the store, and puts its first status and row on the
// timeline. The status read here is what Observe compares with from then on.
bool Replay::Start() {
  ITradeTask* pTask = nullptr;
  if (m_pDurable != nullptr && m_pDurable->Stored(m_nCondition)) {
    // Resumed from the task store: the stored condition rebuilt, then every journaled order
    // presented to the market again (the ones it has executed are only acknowledged).
    const StoredTask& stored = *m_pDurable->Stored(m_nCondition);
    const CString strStored = hostkit::ToCString(stored.strParam);
    m_tMade = stored.tMade;
    m_fired = stored.fired;
    m_answer = stored.answer;
    // Needs the three fields above, and comes before Remake so that the earlier events stand ahead
    // of the RESTART event.
    AddHistory();
    if (!Remake(strStored, &pTask)) return false;
    std::string strError;
    if (!m_pDurable->PresentJournaled(m_nCondition, m_tNow, &strError)) {
      m_pTask = pTask;  // released at the end, as any task
      return DurableFailed(strError);
    }
  } else if (!Guard("MakeTask", [&] { pTask = m_maker.MakeTask(); })) {
    return false;
  }
  if (pTask == nullptr) {
    Event event{EventKind::NO_TASK};
    event.t = m_tNow;
    m_timeline.Add(std::move(event));
    m_bFailed = true;
    return false;
  }
  m_pTask = pTask;
  // Zero means not known yet; a resumed task keeps the moment from the store.
  if (m_tMade == 0) m_tMade = m_tNow;
  TaskStatusRecord record;
  if (!Guard("GetStatusRecord", [&] { m_pTask->GetStatusRecord(&record); })) return false;
  Event event{EventKind::TASK};
  event.t = m_tNow;
  event.strText = Utf8(record.m_strParam);
  if (!Guard("GetStatus", [&] { m_nStatus = m_pTask->GetStatus(); })) return false;
  event.nStatus = m_nStatus;
  event.bSending = (m_nStatus & TASK_SENDING) != 0;
  m_timeline.Add(std::move(event));
  UpdateSubscriptions();
  return AddRow();
}

bool Replay::OnTick(const Tick& tick) {
  const double fPrice = m_pFeed->Price(tick);
  SymbolState& symbol = m_symbols[tick.nSymbol];
  if (symbol.pPrice == nullptr) {
    symbol.pPrice = m_host.Service().SymbolPriceSlot(m_session.symbols[tick.nSymbol].kit.strID);
  }
  *symbol.pPrice = fPrice;
  if (m_pTask == nullptr || !symbol.bSubscribed) return true;
  QuoteRecord* pQuote = m_pFeed->Record(tick, symbol.nLastDate);
  // Only after Record, which compares the previous date with the tick's to mark the first record
  // of a day.
  symbol.nLastDate = tick.nDate;
  int bFired = 0;
  int nSendMode = 0;
  // Handed over empty, as a new string would be.
  if (!m_strBatch.IsEmpty()) m_strBatch.Empty();
  if (!Guard("CheckTask", [&] { m_pTask->CheckTask(pQuote, &bFired, &nSendMode, &m_strBatch); })) {
    return false;
  }
  if (m_host.Service().Calls().size() > kMaxRecordedCalls) m_host.Service().ClearCalls();
  // Before Observe, so that FIRED precedes the STATUS it causes and a store made by Observe
  // already holds the firing.
  if (bFired != 0) OnFired(fPrice, nSendMode, m_strBatch);
  return Observe();
}

void Replay::OnFired(double fPrice, int nSendMode, const CString& strBatch) {
  Event event{EventKind::FIRED};
  event.t = m_tNow;
  event.fPrice = fPrice;
  // Side 1 when the price has reached price1, otherwise side 2. With price1 at 110, a price of 110
  // gives 1 and 90 gives 2; the tolerance lets a double a hair below 110 count as 110.
  event.nSide = event.fPrice >= atof(m_session.panel.strPrice1.c_str()) - 1e-7 ? 1 : 2;
  event.strBatch = std::string(strBatch.GetString(), strBatch.GetLength());
  event.nSendMode = nSendMode;
  // Only the first firing is kept for the store.
  if (!m_fired) {
    m_fired = StoredFiring{event.t, event.nSide, event.fPrice, nSendMode, event.strBatch};
  }
  m_timeline.Add(std::move(event));
  // The answer is given in a later pass: fired at 09:00:10 with nAfter 5, it comes in the pass of
  // 09:00:15. Another such firing before then replaces both the moment and the batch.
  if (nSendMode == 2 && m_session.confirm) {
    m_bConfirmPending = true;
    m_tConfirm = m_tNow + m_session.confirm->nAfter;
    m_strConfirmBatch = strBatch;
  }
}

bool Replay::Active() const { return m_pTask != nullptr && (m_nStatus & TASK_SENDING) != 0; }

__time64_t Replay::RestartMoment(size_t i) const {
  return m_restartDone[i] ? kNever : m_restartAt[i];
}

// The earliest of the pending answer and the timed restarts still to come, or kNever. kNever is
// tested apart, so nothing here depends on how it compares with a real moment.
__time64_t Replay::NextTimer() const {
  __time64_t t = m_bConfirmPending ? m_tConfirm : kNever;
  for (size_t i = 0; i < m_session.restarts.size(); ++i) {
    const __time64_t tAt = RestartMoment(i);
    if (tAt != kNever && (t == kNever || tAt < t)) t = tAt;
  }
  return t;
}

// Runs the passes from m_tNextPass up to, but not including, tLimit. A sending task gets one every
// second; otherwise the clock jumps to the next timer. Idle at 1000 with a timer at 1300 and a
// limit of 2000, it runs the pass at 1300 and then, if still idle, goes straight to 2000.
bool Replay::RunPassesBefore(__time64_t tLimit) {
  while (m_tNextPass < tLimit) {
    if (!Active()) {
      const __time64_t tTimer = NextTimer();
      if (tTimer == kNever || tTimer >= tLimit) {
        m_tNextPass = tLimit;
        return true;
      }
      // A timer already overdue is handled in the next pass; the passes never go back in time.
      if (tTimer > m_tNextPass) m_tNextPass = tTimer;
    }
    if (!RunPass(m_tNextPass)) return false;
    ++m_tNextPass;
  }
  return true;
}

// Out of line: RunPassesBefore runs on every tick and stays small enough to go inline there.
__attribute__((noinline)) bool Replay::RunPass(__time64_t t) {
  SetClock(t);
  // Tells StoreDurable that this second's pass is under way. The guard below clears it on every
  // way out, also when an exception passes through.
  m_bInPass = true;
  struct EndPass {
    bool* pb;
    ~EndPass() { *pb = false; }
  } endPass{&m_bInPass};
  if (m_bConfirmPending && m_pTask != nullptr && t >= m_tConfirm && !AnswerConfirmation(t)) {
    return false;
  }
  // The answer comes first, then the restarts, then the sends; AddRestartsDone rebuilds the
  // history in that order. Active is asked last because the answer or a restart can change the
  // status.
  if (!RestartsAt(t)) return false;
  return !Active() || SendPass(t);
}

bool Replay::AnswerConfirmation(__time64_t t) {
  m_bConfirmPending = false;
  Event event{EventKind::CONFIRM};
  event.t = t;
  event.bAccepted = m_session.confirm->bAccept;
  event.strBatch = std::string(m_strConfirmBatch.GetString(), m_strConfirmBatch.GetLength());
  // Stored before the call, so that a store made from inside it or right after it already holds
  // the answer.
  if (!m_answer) m_answer = StoredAnswer{t, event.bAccepted};
  m_timeline.Add(std::move(event));
  const bool bOk =
      m_session.confirm->bAccept
          ? Guard("ScheduleOrders", [&] { m_pTask->ScheduleOrders(&m_strConfirmBatch); })
          : Guard("CancelOrder", [&] { m_pTask->CancelOrder(&m_strConfirmBatch); });
  return bOk && Observe();
}

bool Replay::RestartsAt(__time64_t t) {
  for (size_t i = 0; i < m_session.restarts.size(); ++i) {
    const __time64_t tAt = RestartMoment(i);
    if (tAt == kNever || tAt > t) continue;
    // Marked before the attempt, so that each restart is made at most once; with no task it counts
    // as done without one.
    m_restartDone[i] = true;
    if (m_pTask != nullptr && !Restart()) return false;
  }
  return true;
}

bool Replay::SendPass(__time64_t t) {
  int nDate = 0, nTime = 0;
  if (!SessionDateTime(t, &nDate, &nTime)) return true;
  // CheckSendOrder can call back into OnSendOrders, which raises the count; comparing the two
  // tells whether this pass sent.
  const int nSendsBefore = m_nSendCalls;
  int bSent = 0;
  int bDone = 0;
  if (!Guard("CheckSendOrder", [&] { m_pTask->CheckSendOrder(nDate, nTime, &bSent, &bDone); })) {
    return false;
  }
  // Progress is stored here because a send need not change the status, and Observe stores only on
  // a change.
  if (bSent != 0) {
    TaskSummary summary;
    if (!Guard("GetTaskSummary", [&] { m_pTask->GetTaskSummary(&summary); })) return false;
    if (!StoreProgress(summary)) return false;
  }
  if (!Observe()) return false;
  return m_nSendCalls <= nSendsBefore || RestartAfterSends();
}

bool Replay::RestartAfterSends() {
  for (size_t i = 0; i < m_session.restarts.size(); ++i) {
    const int nAfter = m_session.restarts[i].nAfterSends;
    // Compared with "at least", since one pass can make several send calls: a restart after 2
    // sends is still made when the count goes from 1 to 3.
    if (m_restartDone[i] || nAfter == 0 || nAfter > m_nSendCalls) continue;
    m_restartDone[i] = true;
    return Restart();
  }
  return true;
}

// Asks only for the status after each step; the costlier summary is fetched only when it changed.
bool Replay::Observe() {
  if (m_pTask == nullptr) return true;
  int nStatus = 0;
  if (!Guard("GetStatus", [&] { nStatus = m_pTask->GetStatus(); })) return false;
  return nStatus == m_nStatus || StatusChanged(nStatus);
}

bool Replay::StatusChanged(int nStatus) {
  TaskSummary summary;
  if (!Guard("GetTaskSummary", [&] { m_pTask->GetTaskSummary(&summary); })) return false;
  Event event{EventKind::STATUS};
  event.t = m_tNow;
  event.nPrevStatus = m_nStatus;
  event.nStatus = nStatus;
  event.strText = Utf8(summary.m_strStatusText);
  m_timeline.Add(std::move(event));
  m_nStatus = nStatus;
  return StoreProgress(summary);
}

bool Replay::StoreProgress(const TaskSummary& summary) {
  // Offered to the durable state even when the progress string is unchanged, since the stored task
  // also holds moments, the next tick and the answer.
  if (!StoreDurable(summary)) return false;
  if (summary.m_strProgress == m_strStored) return true;
  // This copy is what Restart rebuilds the task from.
  m_strStored = summary.m_strProgress;
  Event event{EventKind::PROGRESS};
  event.t = m_tNow;
  event.strText = Utf8(m_strStored);
  m_timeline.Add(std::move(event));
  return true;
}

bool Replay::AddRow() {
  TaskSummary summary;
  if (!Guard("GetTaskSummary", [&] { m_pTask->GetTaskSummary(&summary); })) return false;
  Event event{EventKind::ROW};
  event.t = m_tNow;
  RowTexts row;
  row.strStatus = Utf8(summary.m_strStatusText);
  row.strTrigger = Utf8(summary.m_strTriggerName);
  row.strRule = Utf8(summary.m_strRuleName);
  row.strCondition = Utf8(summary.m_strCondition);
  row.strSendMode = Utf8(summary.m_strSendMode);
  row.strOrderName = Utf8(summary.m_strOrderName);
  row.strOrderDesc = Utf8(summary.m_strOrderDesc);
  row.strSpread = Utf8(summary.m_strSpread);
  row.strVolume = Utf8(summary.m_strVolumeText);
  row.nSentVolume = summary.m_nSentVolume;
  // Equal rows in succession share one object, so repeated rows cost only a pointer in the
  // timeline.
  if (m_pLastRow == nullptr || !(*m_pLastRow == row)) {
    m_pLastRow = std::make_shared<const RowTexts>(std::move(row));
  }
  event.row = m_pLastRow;
  m_timeline.Add(std::move(event));
  return StoreProgress(summary);
}

// The condition rebuilt from a stored string, and the restart on the timeline; false when the
// plug-in failed the call.
bool Replay::Remake(const CString& strStored, ITradeTask** ppTask) {
  int bSending = 0;
  const bool bOk =
      Guard("MakeTaskFromParam", [&] { *ppTask = m_maker.RemakeTask(strStored, &bSending); });
  // Added even when the call failed, after its FAILURE event; *ppTask then keeps the caller's
  // null.
  Event event{EventKind::RESTART};
  event.t = m_tNow;
  event.strText = Utf8(strStored);
  event.bSending = bSending != 0;
  m_timeline.Add(std::move(event));
  return bOk;
}

bool Replay::Restart() {
  const CString strStored = m_strStored;
  ITradeTask* pOld = m_pTask;
  // Cleared before the release, so that a Release that fails is not tried again in Finish, and
  // orders sent meanwhile are not tied to the old task.
  m_pTask = nullptr;
  if (!Guard("Release", [&] { pOld->Release(); })) return false;
  ITradeTask* pTask = nullptr;
  if (!Remake(strStored, &pTask)) return false;
  if (pTask == nullptr) {
    Event none{EventKind::NO_TASK};
    none.t = m_tNow;
    m_timeline.Add(std::move(none));
    m_bFailed = true;
    return false;
  }
  m_pTask = pTask;
  // The old task is gone and the new one may watch other symbols, so the flags OnTick relies on
  // are read again.
  UpdateSubscriptions();
  if (!Observe()) return false;
  // Orders restored from a stored string no longer wait for the user's answer.
  if (m_bConfirmPending && m_nStatus != TASK_CONFIRMING) m_bConfirmPending = false;
  return AddRow();
}

// A resumed run's timeline begins with what the durable folder says happened before the kill,
// so that its summary, orders and fills are the whole task's. Orders come from the journal: the
// orders as they were handed over; a journal of layout 3 kept no symbol, price type, time in
// force or batch, so its orders take the session's order settings and no batch.
void Replay::AddHistory() {
  std::vector<Event> history;
  if (m_tMade != 0) {
    Event made{EventKind::TASK};
    made.t = m_tMade;
    made.strText = "(before the restart)";
    made.nStatus = TASK_WATCHING;
    history.push_back(std::move(made));
  }
  if (m_fired) {
    Event fired{EventKind::FIRED};
    fired.t = m_fired->t;
    fired.nSide = m_fired->nSide;
    fired.fPrice = m_fired->fPrice;
    fired.nSendMode = m_fired->nSendMode;
    fired.strBatch = m_fired->strBatch;
    history.push_back(std::move(fired));
  }
  if (m_answer) {
    Event answer{EventKind::CONFIRM};
    answer.t = m_answer->t;
    answer.bAccepted = m_answer->bAccepted;
    answer.strBatch = m_fired ? m_fired->strBatch : "";
    history.push_back(std::move(answer));
  }
  const std::vector<JournalEntry> journal = m_pDurable->Journal().EntriesOf(m_nCondition);
  // Only the orders the stored task had counted belong to its history; the minimum covers a
  // journal shorter than that count.
  const size_t nCounted = std::min(m_pDurable->Stored(m_nCondition)->nJournaled, journal.size());
  Event send{EventKind::SEND};
  for (size_t i = 0; i < nCounted; ++i) {
    const JournalEntry& entry = journal[i];
    // Entries in a row with the same moment make one SEND: moments 10, 10 and 12 give one event of
    // two orders and one of a single order.
    if (!send.orders.empty() && send.t != entry.tAt) history.push_back(std::move(send));
    if (send.orders.empty()) send = Event{EventKind::SEND};
    send.t = entry.tAt;
    send.orders.push_back(SentOrderOfEntry(entry, m_session.order));
  }
  if (!send.orders.empty()) history.push_back(std::move(send));
  m_bSent = m_bSent || nCounted > 0;
  // Needs the SEND events already in the history, since it counts them and places the restarts
  // among them.
  AddRestartsDone(&history);
  for (Event& event : history) m_timeline.Add(std::move(event));
}

// The session's restarts that came before the kill, into the history in their place, and the
// sends before it counted, so that none is made again or warned of as never made.
void Replay::AddRestartsDone(std::vector<Event>* pHistory) {
  std::vector<__time64_t> sends;
  for (const Event& e : *pHistory) {
    if (e.eKind == EventKind::SEND) sends.push_back(e.t);
  }
  m_nSendCalls = static_cast<int>(sends.size());
  // A timed restart is done only if its second's pass was over: with 1001 stored as the next pass,
  // one at 1000 is done and one at 1001 is still to come.
  const __time64_t tPassed = m_pDurable->Stored(m_nCondition)->tNextPass;
  for (size_t i = 0; i < m_session.restarts.size(); ++i) {
    const int nAfter = m_session.restarts[i].nAfterSends;
    const bool bDone =
        nAfter > 0 ? nAfter <= m_nSendCalls : m_restartAt[i] != kNever && m_restartAt[i] < tPassed;
    if (!bDone) continue;
    m_restartDone[i] = true;
    Event restart{EventKind::RESTART};
    // In a second's pass a restart comes after the answer and before the sends, or right after
    // the sends it waited for.
    restart.t = nAfter > 0 ? sends[static_cast<size_t>(nAfter) - 1] : m_restartAt[i];
    restart.strText = "(the string stored then)";
    // A send later than the restart shows that the rebuilt task went on sending.
    restart.bSending = !sends.empty() && sends.back() > restart.t;
    // Finds the first later event, or for a timed restart the SEND of the same second; with
    // neither, the restart goes to the end.
    const auto at = std::find_if(pHistory->begin(), pHistory->end(), [&](const Event& e) {
      return e.t > restart.t || (nAfter == 0 && e.t == restart.t && e.eKind == EventKind::SEND);
    });
    pHistory->insert(at, std::move(restart));
  }
}

void Replay::UpdateSubscriptions() {
  hostkit::QuoteProxy& proxy = hostkit::QuoteProxy::Instance();
  for (size_t i = 0; i < m_session.symbols.size(); ++i) {
    const std::string& strID = m_session.symbols[i].kit.strID;
    m_symbols[i].bSubscribed =
        proxy.QuoteSubscriptions(strID) > 0 || proxy.TickSubscriptions(strID) > 0;
  }
}

// Returns false in all cases, so that callers can return it directly. Both flags are set: one
// stops the play, the other makes End report a failed write.
bool Replay::DurableFailed(const std::string& strError) {
  Event event{EventKind::FAILURE};
  event.t = m_tNow;
  event.strText = "--state: " + strError + ": the run stops here";
  m_timeline.Add(std::move(event));
  m_bFailed = true;
  m_bDurableFault = true;
  return false;
}

StoredTask Replay::ToStore(const TaskSummary& summary, __time64_t tNextPass) const {
  StoredTask task;
  task.strParam = hostkit::Bytes(summary.m_strProgress);
  task.nStatus = summary.m_nStatus;
  task.tNow = m_tNow;
  task.nNextTick = m_nNextTick;
  task.tNextPass = tNextPass;
  task.tMade = m_tMade;
  task.fired = m_fired;
  task.answer = m_answer;
  return task;
}

bool Replay::StoreDurable(const TaskSummary& summary) {
  if (m_pDurable == nullptr) return true;
  std::string strError;
  // During a pass m_tNextPass still names the current second, so the following one is stored: a
  // pass at 1000 stores 1001, and a resumed run does not repeat it.
  return m_pDurable->StoreChanged(
             m_nCondition, ToStore(summary, m_bInPass ? m_tNow + 1 : m_tNextPass), &strError) ||
         DurableFailed(strError);
}

// Journals and sends the orders through the durable state. Returns how many the market has after a
// failed write, or the largest size_t for no limit; pAsJournaled receives them as the journal has
// them.
size_t Replay::SendDurable(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                           std::vector<JournalEntry>* pAsJournaled) {
  TaskStatusRecord record;
  CString strGuid;
  TaskSummary summary;
  if (!Guard("GetStatusRecord", [&] { m_pTask->GetStatusRecord(&record); }) ||
      !Guard("GetTaskGUID", [&] { strGuid = m_pTask->GetTaskGUID(); }) ||
      !Guard("GetTaskSummary", [&] { m_pTask->GetTaskSummary(&summary); })) {
    return static_cast<size_t>(-1);
  }
  std::string strError;
  size_t nAtMarket = 0;
  if (!m_pDurable->SendOrders(m_nCondition, pOrders, strGuid, record.m_nSentCount,
                              ToStore(summary, m_tNow + 1), &nAtMarket, &strError, pAsJournaled)) {
    DurableFailed(strError);
    return nAtMarket;
  }
  return static_cast<size_t>(-1);
}

void Replay::OnSendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) {
  ++m_nSendCalls;
  m_bSent = true;
  // After a failed write of the state only the orders the market has count as sent: the
  // others never reached it.
  size_t nReached = static_cast<size_t>(-1);
  // What the market has of each: an order journaled before a restart is the one it executed.
  std::vector<JournalEntry> journaled;
  // Skipped while the task is being made or rebuilt, when m_pTask is still null.
  if (m_pDurable != nullptr && m_pTask != nullptr) nReached = SendDurable(pOrders, &journaled);
  Event event{EventKind::SEND};
  event.t = m_tNow;
  if (pOrders != nullptr) {
    for (INT_PTR i = 0; i < pOrders->GetSize() && event.orders.size() < nReached; ++i) {
      const CZedodoOrder* pOrder = pOrders->GetAt(i);
      if (pOrder == nullptr) continue;
      // Matched by the orders taken so far, not by i, because nulls are skipped: in A, null, B the
      // last has i = 2 but takes journaled[1].
      if (event.orders.size() < journaled.size()) {
        event.orders.push_back(SentOrderOfEntry(journaled[event.orders.size()], *pOrder));
        continue;
      }
      event.orders.push_back(
          SentOrderOf(*pOrder, m_tNow, pOrder->m_tSendTime, pOrder->m_eBS, pOrder->m_nOrderVol,
                      pOrder->m_fOrderPrice,
                      std::string(pOrder->m_strBatch.GetString(), pOrder->m_strBatch.GetLength())));
    }
  }
  if (m_pDurable != nullptr && m_pDurable->Grouped()) {
    // The size before Add is the index the SEND event is about to get; ForgetUnexecuted finds the
    // event by it.
    m_grouped.emplace_back(m_timeline.Events().size(), std::move(journaled));
  }
  m_timeline.Add(std::move(event));
}

// With grouped writes a SEND is on the timeline before the market is known to have its orders;
// this drops those the execution log lacks.
void Replay::ForgetUnexecuted() {
  const ExecutionLog& market = m_pDurable->Executions();
  for (const auto& [nEvent, orders] : m_grouped) {
    std::vector<SentOrder>& sent = m_timeline.EventAt(nEvent).orders;
    std::vector<SentOrder> kept;
    for (size_t i = 0; i < sent.size(); ++i) {
      // An order with no journal entry to look up is kept.
      if (i >= orders.size() || market.Has(orders[i])) kept.push_back(std::move(sent[i]));
    }
    sent.swap(kept);
  }
  // Emptied so that Finish after Halt does not filter again, when the positions would no longer
  // match the entries.
  m_grouped.clear();
}

void Replay::Finish() {
  // Before the summary, which counts the orders left in the SEND events.
  if (!m_grouped.empty()) ForgetUnexecuted();
  if (m_pTask != nullptr) {
    if (!m_bFailed) AddRow();
    // Not through Guard, which refuses calls after a failure: the task must be released then as
    // well. An error here is dropped, as the play is over.
    try {
      m_pTask->Release();
    } catch (const CHResultException&) {
    }
    m_pTask = nullptr;
  }
  Event summary{EventKind::SUMMARY};
  summary.t = m_tNow;
  for (const Event* pSend : m_timeline.Of(EventKind::SEND)) {
    for (const SentOrder& order : pSend->orders) {
      // Taken per order, so a SEND event left without orders moves neither the first nor the last
      // moment.
      if (summary.nOrders == 0) summary.tFirst = pSend->t;
      summary.tLast = pSend->t;
      ++summary.nOrders;
      summary.nLots += order.nLots;
    }
  }
  // The collector reads the finished events, so this comes after the last row and before the
  // summary itself is added.
  summary.pRun = std::make_shared<RunSummary>(m_collector.Finish(m_timeline.Events()));
  m_timeline.Add(std::move(summary));
  WarnOfWhatNeverHappened();
  m_host.Orders().OnSend(nullptr);
  AfxClearClockOverride();
}

}  // namespace ocohost
