// The durable side of ocohost --state DIR: what a workstation keeps so that nothing is lost and
// nothing is sent twice when it is killed, or the power cut, at any moment.
//
//   DIR/journal  the order journal (journal.h) and, between its orders, each change of a
//                condition's task as a record of its own: its progress string as GetTaskSummary
//                gave it and where the replay stood. One file, so its order is the order of both.
//   DIR/task     the checkpoint: what the folder was played against (the session's and tick
//                files' sizes and content hashes), how many bytes of the journal it covers, and
//                each condition's task as of them; replaced atomically when the journal has grown
//                past a bound since the last one, so that a change costs its own record, not the
//                whole folder. Start-up reads it, then the journal's task records after it.
//   DIR/lock     held by the one host that uses the folder, with the folder itself; a host whose
//                lock file is removed or replaced writes nothing more.
//
// What the market executed is not the folder's: it is the market's ledger's (market_ledger.h),
// the folder's part of it, and a folder that is behind its part (put back from an older copy, or
// a copy played on elsewhere) is refused before anything is sent. A folder of layout 3 kept its
// executions in DIR/market: they are brought into the ledger on its first resume, and the file
// is removed.
//
// Each file is records of record_file.h, made with its header when the folder is made. The task
// changes of one moment are written together with one sync, when a change of a later moment, an
// order or Commit comes. In a sending pass the orders the task hands over are journaled together
// with the task's progress (the task has already taken them out of its list and counted them),
// and only then are they executed. At start-up the journaled orders are presented to the
// market again: the ones it holds are only acknowledged. A folder of layout 3 (whose task file
// held every task, replaced whole) is read once and carried on in this one. After a write fails,
// nothing more is written: the torn tail alone is what a resume cuts. One thread.
#ifndef HOST_OCOHOST_STATE_STATE_STORE_H_
#define HOST_OCOHOST_STATE_STATE_STORE_H_

#include <stdint.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/state/journal.h"
#include "host/ocohost/state/record_file.h"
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
  __time64_t tMade = 0;      // when the task was first made
  // The condition's journal records when this was stored: the orders the stored progress counts
  // as sent (the ones after it the resumed task sends again).
  size_t nJournaled = 0;
  std::string strGuid;  // the task's GUID once it has sent; "" before
  std::optional<StoredFiring> fired;
  std::optional<StoredAnswer> answer;
};

// A file the folder was played against, by its bytes; the path only names it in messages.
struct FileStamp {
  std::string strRole;  // "session" or "ticks"
  std::string strPath;
  uint64_t nSize = 0;
  uint64_t nHash = 0;
};
struct PlayedAgainst {
  std::vector<FileStamp> files;  // the session, then its tick files in order
  size_t nConditions = 1;
  size_t nTicks = 0;
  __time64_t tFirstTick = 0;
  __time64_t tLastTick = 0;
};

class DurableState {
 public:
  DurableState() = default;
  DurableState(const DurableState&) = delete;
  DurableState& operator=(const DurableState&) = delete;
  ~DurableState();

  // The market's ledger Open uses (LedgerDir's strNamed: "" for the environment's or the
  // default).
  void SetLedger(const std::string& strLedger) { m_strLedger = strLedger; }
  // Locks DIR (made with its files when it is not there, or is empty) and reads what it holds.
  // False with *pError, and the folder untouched, when another host holds it, it was played
  // against other files or any of its files is damaged; a torn last record is cut off.
  bool Open(const std::string& strDir, const PlayedAgainst& played, std::string* pError);
  // After Open failed: whether a write failed (the folder is sound, the disk is not).
  bool WriteFailed() const { return m_bWriteFailed; }

  const std::optional<StoredTask>& Stored(size_t nCondition) const { return m_tasks[nCondition]; }
  // Stores task unless its string and status are the ones stored already.
  bool StoreChanged(size_t nCondition, const StoredTask& task, std::string* pError);
  // Stores task as the condition's, with the journal's count of its orders (and the GUID stored
  // before when task has none). It is written with the other changes of its moment (task.tNow):
  // before a change of another moment, an order or an execution, or at Commit. False with
  // *pError when the changes before it could not be written.
  bool Store(size_t nCondition, const StoredTask& task, std::string* pError);
  // Writes the changes stored and not yet written, in one write and one sync; false with *pError
  // when it failed (then and ever after: one failed write ends all writing).
  bool Commit(std::string* pError);
  // From HoldStores to ReleaseStores (a host making many tasks at once) the stores of every
  // moment are joined; ReleaseStores commits them.
  void HoldStores() { m_bHold = true; }
  bool ReleaseStores(std::string* pError);
  // From here on the stores and sends of every moment, across conditions, wait for Commit (the
  // host's at the end of each second): journaled in one write and sync, then executed in one
  // more; an order is the market's only after that (Executions().Has).
  void GroupMoments() { m_bGroup = true; }
  bool Grouped() const { return m_bGroup; }
  // The latest moment the files record: a host resumes no earlier (the store may lag the journal
  // and the execution log by one sending pass).
  __time64_t ResumeMoment() const;

  // Inside SendOrders: journals the orders, stores the task, then executes them.
  // *pnExecuted: how many of them are executed (now or before), even on failure.
  bool Send(size_t nCondition, const std::vector<JournalEntry>& orders, const StoredTask& task,
            __time64_t tNow, size_t* pnExecuted, std::string* pError);
  // The same for the orders a task hands over, named from its GUID and its send counter, which
  // already counts them. *pAsJournaled (when given): each order as the journal holds it, which
  // is what the market executes: an order journaled before a restart and handed over again is
  // the earlier one, whatever the rebuilt task says now.
  bool SendOrders(size_t nCondition, CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                  const CString& strTaskGuid, int nSentCount, const StoredTask& task,
                  size_t* pnExecuted, std::string* pError,
                  std::vector<JournalEntry>* pAsJournaled = nullptr);
  // At start-up: every journaled order of the condition presented for execution again.
  bool PresentJournaled(size_t nCondition, __time64_t tNow, std::string* pError);

  const OrderJournal& Journal() const { return m_journal; }
  const ExecutionLog& Executions() const { return m_ledger.Log(); }

 private:
  bool Create(const PlayedAgainst& played, std::string* pError);
  bool ReadAll(const PlayedAgainst& played, std::string* pError);
  // ReadAll's parts, each over the records of the file strPath.
  bool ReadTasks(const RecordFile& file, const std::string& strPath, const PlayedAgainst& played,
                 int nVersion, std::string* pError);
  bool ReadJournal(const RecordFile& file, const std::string& strPath, int nVersion,
                   std::string* pError);
  bool ReadExecutions(const RecordFile& file, const std::string& strPath,
                      std::vector<Execution>* pExecutions, std::string* pError);
  // The executions DIR/market holds (none when it is not there); *pbThere whether it is.
  bool ReadOldMarket(std::vector<Execution>* pExecutions, bool* pbThere, std::string* pError);
  bool OpenLedger(bool bOldMarket, std::string* pError);
  bool BringInOldMarket(const std::vector<Execution>& executions, std::string* pError);
  // recordOf: each journal entry's record number in its file.
  bool CheckJournal(const std::vector<size_t>& recordOf, std::string* pError) const;
  // Every execution of the ledger's part is of an order the journal holds, as it holds it.
  bool CheckBehindMarket(std::string* pError) const;
  // A folder of the layout before: its journal given this layout's header, then a checkpoint.
  bool CarryOn(const RecordFile& journal, int nJournalVersion, std::string* pError);
  bool Present(const JournalEntry& order, __time64_t tNow, std::string* pError);
  // Send's grouped way: the orders and the task join the moment's pending records.
  void SendGrouped(size_t nCondition, const std::vector<JournalEntry>& orders,
                   const StoredTask& task, __time64_t tNow);
  // The condition's orders journaled or pending.
  size_t Journaled(size_t nCondition) const;
  // task as the condition will be stored with nJournaled orders; its record in *pRecord.
  StoredTask Prepare(size_t nCondition, const StoredTask& task, size_t nJournaled,
                     std::string* pRecord) const;
  bool WriteCheckpoint(std::string* pError);
  bool CheckpointIfGrown(std::string* pError);
  // The first failed write, kept (false); the one kept, for every write after it.
  bool Failed(std::string* pError);
  bool Refused(std::string* pError) const;

  std::string m_strDir;
  std::string m_strLedger;  // as named; m_strLedgerDir as found
  std::string m_strLedgerDir;
  std::string m_strFolderId;
  bool m_bWriteFailed = false;
  FolderLock m_lock;
  PlayedAgainst m_played;
  std::vector<std::optional<StoredTask>> m_tasks;
  std::vector<std::string> m_records;  // each condition's latest record, "" for none
  bool m_bHold = false;
  std::string m_strPending;   // the records stored and not yet written
  __time64_t m_tPending = 0;  // their moment
  bool m_bGroup = false;
  std::vector<JournalEntry> m_toJournal;  // the orders among the pending records
  std::set<std::string> m_toJournalKeys;
  std::vector<size_t> m_toJournalOf;   // per condition
  std::vector<Execution> m_toExecute;  // the sends pending, executed after the records
  uint64_t m_nLogBytes = 0;            // the journal's whole records
  uint64_t m_nCovered = 0;             // the journal's bytes the checkpoint covers
  uint64_t m_nCheckpointBytes = 0;
  uint64_t m_nLogBound = 0;
  std::string m_strBroken;  // the failed write's message; "" while none failed
  OrderJournal m_journal;
  MarketLedger m_ledger;
};

// The store's records: what the folder was played against, and one condition's task. The
// parsers are false for a payload that is not one.
std::string FormatPlayed(const PlayedAgainst& played);
bool ParsePlayed(const std::string& strPayload, PlayedAgainst* pPlayed);
std::string FormatTask(size_t nCondition, const StoredTask& task);
bool ParseTask(const std::string& strPayload, size_t* pnCondition, StoredTask* pTask);
// What differs between the files a folder was played against and the ones given now (one
// sentence), or "" when they are the same.
std::string PlayedDifference(const PlayedAgainst& then, const PlayedAgainst& now);

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_STATE_STORE_H_
