// The durable side of ocohost --state DIR: what a workstation keeps so that nothing is lost and
// nothing is sent twice when it is killed, or the power cut, at any moment.
//
//   DIR/task     the task store: what the folder was played against (the session's and tick
//                files' sizes and content hashes), and per condition its progress string as
//                GetTaskSummary gave it last and where the replay stood; replaced atomically,
//                read back at start-up and given to MakeTaskFromParam.
//   DIR/journal  the order journal (journal.h), written before the store.
//   DIR/market   the execution log (execution_log.h).
//   DIR/lock     held by the one host that uses the folder, with the folder itself; a host whose
//                lock file is removed or replaced writes nothing more.
//
// Each file is records of record_file.h, made with its header when the folder is made. In a
// sending pass the orders the task hands over are journaled, then the task's progress is stored
// (the task has already taken them out of its list and counted them), and only then are they
// executed. At start-up the journaled orders are presented to the execution log again: the
// ones it holds are only acknowledged. One thread.
#ifndef HOST_OCOHOST_STATE_STATE_STORE_H_
#define HOST_OCOHOST_STATE_STATE_STORE_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/state/journal.h"
#include "host/ocohost/state/record_file.h"
#include "host/ocohost/state/execution_log.h"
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
  // before when task has none); false with *pError, the stored task as it was, when the write
  // failed.
  bool Store(size_t nCondition, const StoredTask& task, std::string* pError);
  // From HoldStores to ReleaseStores (a host making many tasks at once) the stores are kept and
  // written as one, each file replaced whole as ever: a write of the journal or the execution log
  // writes them first, so the files change in the same order and only stores in a row are joined.
  // ReleaseStores is false with *pError when that write failed.
  void HoldStores() { m_bHold = true; }
  bool ReleaseStores(std::string* pError);
  // The latest moment the files record: a host resumes no earlier (the store may lag the journal
  // and the execution log by one sending pass).
  __time64_t ResumeMoment() const;

  // Inside SendOrders: journals the orders, stores the task, then executes them.
  // *pnExecuted: how many of them are executed (now or before), even on failure.
  bool Send(size_t nCondition, const std::vector<JournalEntry>& orders, const StoredTask& task,
            __time64_t tNow, size_t* pnExecuted, std::string* pError);
  // The same for the orders a task hands over, named from its GUID and its send counter, which
  // already counts them.
  bool SendOrders(size_t nCondition, CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                  const CString& strTaskGuid, int nSentCount, const StoredTask& task,
                  size_t* pnExecuted, std::string* pError);
  // At start-up: every journaled order of the condition presented for execution again.
  bool PresentJournaled(size_t nCondition, __time64_t tNow, std::string* pError);

  const OrderJournal& Journal() const { return m_journal; }
  const ExecutionLog& Executions() const { return m_executions; }

 private:
  bool Create(const PlayedAgainst& played, std::string* pError);
  bool ReadAll(const PlayedAgainst& played, std::string* pError);
  // ReadAll's parts, each over the records of the file strPath.
  bool ReadTasks(const RecordFile& file, const std::string& strPath, const PlayedAgainst& played,
                 std::string* pError);
  bool ReadJournal(const RecordFile& file, const std::string& strPath, std::string* pError);
  bool ReadExecutions(const RecordFile& file, const std::string& strPath, std::string* pError);
  bool CheckJournal(std::string* pError) const;
  bool Present(const JournalEntry& order, __time64_t tNow, std::string* pError);
  bool WriteStore(std::string* pError);
  // Writes the stores held back, if any.
  bool WriteHeld(std::string* pError);

  std::string m_strDir;
  std::string m_strFolderId;
  bool m_bWriteFailed = false;
  FolderLock m_lock;
  PlayedAgainst m_played;
  std::vector<std::optional<StoredTask>> m_tasks;
  std::vector<std::string> m_records;  // each condition's record in the task file, "" for none
  bool m_bHold = false;
  bool m_bHeld = false;  // m_tasks holds stores not yet written
  OrderJournal m_journal;
  ExecutionLog m_executions;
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
