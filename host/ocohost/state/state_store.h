// The durable side of ocohost --state DIR: what a workstation keeps so that nothing is lost and
// nothing is sent twice when it is killed at any moment.
//
//   DIR/task     the task store: the task's progress string as GetTaskSummary gave it last, and
//                where the replay stood; replaced atomically, read back at start-up and given to
//                MakeTaskFromParam.
//   DIR/journal  the order journal (journal.h), written before the store.
//   DIR/market   the simulated market's executions (market.h).
//
// In a sending pass the orders the task hands over are journaled, then the task's progress is
// stored (the task has already taken them out of its list and counted them), and only then do
// they reach the market. At start-up the journaled orders are presented to the market again: the
// ones it has executed are only acknowledged. One thread.
#ifndef HOST_OCOHOST_STATE_STATE_STORE_H_
#define HOST_OCOHOST_STATE_STATE_STORE_H_

#include <optional>
#include <string>
#include <vector>

#include "host/ocohost/state/journal.h"
#include "host/ocohost/state/market_ledger.h"
#include "platform/afx/afx.h"
#include "sdk/order.h"

namespace ocohost {

// What the timeline showed before a kill and the progress string does not keep, so that a
// resumed run's summary still says when and how the condition fired and was answered.
struct StoredFiring {
  __time64_t t = 0;
  int nSide = 0;
  double fPrice = 0;
  int nSendMode = 0;
  std::string strBatch;
};
struct StoredAnswer {
  __time64_t t = 0;
  bool bAccepted = false;
};

struct StoredTask {
  std::string strParam;  // CP950: the progress string
  int nStatus = 0;
  __time64_t tNow = 0;       // the session's moment when it was stored
  size_t nNextTick = 0;      // the first tick not yet handled
  __time64_t tNextPass = 0;  // the first second whose sending pass has not run
  __time64_t tMade = 0;      // when the task was first made; 0 in a store of the first layout
  // The journal's lines when this was stored: the orders the stored progress counts as sent (the
  // ones after it the resumed task sends again). All of them in a store of the first layout.
  size_t nJournaled = static_cast<size_t>(-1);
  std::optional<StoredFiring> fired;
  std::optional<StoredAnswer> answer;
  // What it was played against: a store resumes only that session over those ticks, since its
  // places in them mean nothing in others. Empty in a store of the first layout.
  std::string strSession;
  size_t nTicks = 0;
  __time64_t tFirstTick = 0;
  __time64_t tLastTick = 0;
};

// How a store names the session file: its full path, so that a run from another folder matches.
std::string StateSessionName(const std::string& strSessionFile);

class DurableState {
 public:
  // Makes DIR when it is not there and reads what it holds.
  bool Open(const std::string& strDir, std::string* pError);

  const std::optional<StoredTask>& Stored() const { return m_stored; }
  // Stores task unless its string and status are the ones stored already.
  bool StoreChanged(const StoredTask& task, std::string* pError);
  // The latest moment the files record: a host resumes no earlier (the store may lag the journal
  // and the market by one sending pass).
  __time64_t ResumeMoment() const;
  bool Store(const StoredTask& task, std::string* pError);

  // Inside SendOrders: journals the orders, stores the task, then hands them to the market.
  bool Send(const std::vector<JournalEntry>& orders, const StoredTask& task, __time64_t tNow,
            std::string* pError);
  // The same for the orders a task hands over, named from its GUID and its send counter, which
  // already counts them.
  bool SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders, const CString& strTaskGuid,
                  int nSentCount, const StoredTask& task, std::string* pError);
  // At start-up: every journaled order to the market again.
  bool PresentJournaled(__time64_t tNow, std::string* pError);

  // False, saying why, when the stored task was played against another session or other ticks.
  bool Resumes(const std::string& strSession, size_t nTicks, __time64_t tFirstTick,
               __time64_t tLastTick, std::string* pError) const;

  const OrderJournal& Journal() const { return m_journal; }
  const SimulatedMarket& Market() const { return m_market; }

 private:
  bool Present(const JournalEntry& order, __time64_t tNow, std::string* pError);

  std::string m_strDir;
  std::optional<StoredTask> m_stored;
  OrderJournal m_journal;
  SimulatedMarket m_market;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_STATE_STORE_H_
