#include "host/ocohost/state/state_store.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/paths.h"
#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

namespace {

std::string Damage(const std::string& strPath, const std::string& strWhat) {
  return strPath + ": " + strWhat + ": the folder is damaged and is not resumed from";
}

// Tells this folder's files from another's: its path and the moment it was made.
std::string NewFolderId(const std::string& strDir) {
  ContentHash hash;
  hash.Update(strDir);
  // The clocks and a stack address are mixed in so that a folder made again at the same path gets
  // another identity, and files left from the earlier one are told apart.
  const long long arr[] = {
      static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count()),
      static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
      static_cast<long long>(reinterpret_cast<intptr_t>(&hash))};
  hash.Update(arr, sizeof arr);
  return HashText(hash.Digest());
}

// A checkpoint is made when the journal has grown by this much since the last one, or by twice
// the checkpoint's size when that is more.
const uint64_t kLogBound = 1 << 20;

bool IsTaskRecord(const std::string& strPayload) {
  return strPayload.compare(0, 10, "condition ") == 0;
}

uint64_t RecordBytes(const std::string& strPayload) { return 28 + strPayload.size(); }

}  // namespace

DurableState::~DurableState() { GuardWrites(this, nullptr); }

bool DurableState::Open(const std::string& strDir, const PlayedAgainst& played,
                        std::string* pError) {
  namespace fs = std::filesystem;
  m_strDir = strDir;
  m_strLedgerDir = LedgerDir(m_strLedger, pError);
  if (m_strLedgerDir.empty()) return false;
  // Tests make checkpoints come sooner.
  const char* pszBound = getenv("OCOHOST_STATE_LOG_BOUND");
  m_nLogBound = pszBound != nullptr ? strtoull(pszBound, nullptr, 10) : kLogBound;
  m_tasks.assign(played.nConditions, std::nullopt);
  m_records.assign(played.nConditions, std::string());
  std::error_code error;
  if (fs::exists(FsPath(strDir), error) && !fs::is_directory(FsPath(strDir), error)) {
    *pError = strDir + ": not a directory";
    return false;
  }
  if (!MakeFolders(strDir, pError)) {
    m_bWriteFailed = WritesStopped();
    return false;
  }
  if (!m_lock.Lock(strDir, pError)) return false;
  GuardWrites(this, [this](std::string* pWhy) { return m_lock.StillHeld(pWhy); });
  // A store half replaced when the host died: the old one stands.
  fs::remove(FsPath(strDir + "/task.tmp"), error);
  if (!fs::exists(FsPath(strDir + "/task"), error)) {
    // The store is made last, so a folder without one holds at most empty files made with it.
    for (const char* pszName : {"journal", "market"}) {
      const std::string strPath = strDir + "/" + pszName;
      RecordFile file;
      std::string strId;
      bool bMissing = false;
      if (!ReadRecordFile(strPath, pszName, true, &file, &strId, &bMissing, pError)) {
        if (bMissing) continue;
        return false;
      }
      if (file.records.size() > 1 || file.bTorn) {
        *pError = Damage(strDir + "/task", "missing beside the " + std::string(pszName));
        return false;
      }
    }
    return Create(played, pError);
  }
  return ReadAll(played, pError);
}

bool DurableState::Create(const PlayedAgainst& played, std::string* pError) {
  m_bWriteFailed = true;  // until it is made
  m_strFolderId = NewFolderId(m_strDir);
  m_played = played;
  bool bMissing = false;
  if (!m_ledger.Open(m_strLedgerDir, m_strFolderId, true, &bMissing, pError)) {
    m_bWriteFailed = m_ledger.WriteFailed();
    return false;
  }
  // An empty one made by layout 3 beside a store never written: it would name another folder.
  std::error_code error;
  std::filesystem::remove(FsPath(m_strDir + "/market"), error);
  if (!ReplaceWholeFile(m_strDir + "/journal",
                        EncodeRecord(HeaderPayload("journal", m_strFolderId)), pError)) {
    return false;
  }
  m_nLogBytes = RecordBytes(HeaderPayload("journal", m_strFolderId));
  m_journal.Open(m_strDir + "/journal", {});
  if (!WriteCheckpoint(pError)) return false;
  m_bWriteFailed = false;
  return true;
}

// Reads the folder's files, checks that they belong together, to the files given now and to
// the market's ledger, and takes their records in; a torn last record of the journal is cut off.
bool DurableState::ReadAll(const PlayedAgainst& played, std::string* pError) {
  const std::string strTask = m_strDir + "/task";
  const std::string strJournal = m_strDir + "/journal";
  RecordFile task, journal;
  std::string strJournalId;
  bool bMissing = false;
  int nTaskVersion = 0, nJournalVersion = 0;
  if (!ReadRecordFile(strTask, "task", false, &task, &m_strFolderId, &bMissing, pError,
                      &nTaskVersion) ||
      !ReadRecordFile(strJournal, "journal", true, &journal, &strJournalId, &bMissing, pError,
                      &nJournalVersion)) {
    return false;
  }
  if (strJournalId != m_strFolderId) {
    *pError = Damage(strJournal, "it belongs to another folder (" + strJournalId +
                                     ", the store's is " + m_strFolderId + ")");
    return false;
  }
  // A folder being carried on from the layout before has its journal in this one first.
  if (nJournalVersion < nTaskVersion) {
    *pError =
        Damage(strJournal, "it is of layout " + std::to_string(nJournalVersion) +
                               " beside a checkpoint of layout " + std::to_string(nTaskVersion));
    return false;
  }
  std::vector<Execution> oldExecutions;
  bool bOldMarket = false;
  if (!ReadTasks(task, strTask, played, nTaskVersion, pError) ||
      !ReadJournal(journal, strJournal, nJournalVersion, pError) ||
      !ReadOldMarket(&oldExecutions, &bOldMarket, pError) || !OpenLedger(bOldMarket, pError) ||
      !CheckBehindMarket(pError)) {
    return false;
  }
  // Nothing above has written to the folder: a folder refused is left as it was.
  if (bOldMarket && !BringInOldMarket(oldExecutions, pError)) return false;
  // Safe to cut: each record is synced before anything that depends on it is written (the
  // journal's before the store counts it and before the order is executed), so a torn one was
  // never counted, acknowledged or acted on. It counts as never written: its order is journaled
  // and presented again under the same identity. Cut before anything is appended, so that no
  // record is glued onto its bytes.
  m_bWriteFailed = journal.bTorn && !TruncateSynced(strJournal, journal.nWhole, pError);
  m_nLogBytes = journal.nWhole;
  m_nCheckpointBytes = task.nWhole;
  if (!m_bWriteFailed && nTaskVersion < kStateVersion) {
    m_bWriteFailed = !CarryOn(journal, nJournalVersion, pError);
  }
  return !m_bWriteFailed;
}

// The journal rewritten whole under this layout's header (its records, byte for byte, at the
// places they had), then the checkpoint: a host that dies between the two finds a journal of
// this layout beside the old store and does the rest again.
bool DurableState::CarryOn(const RecordFile& journal, int nJournalVersion, std::string* pError) {
  if (nJournalVersion < kStateVersion) {
    std::string strContent = EncodeRecord(HeaderPayload("journal", m_strFolderId));
    for (size_t i = 1; i < journal.records.size(); ++i)
      strContent += EncodeRecord(journal.records[i]);
    if (!ReplaceWholeFile(m_strDir + "/journal", strContent, pError)) return Failed(pError);
    m_nLogBytes = strContent.size();
  }
  return WriteCheckpoint(pError);
}

bool DurableState::ReadOldMarket(std::vector<Execution>* pExecutions, bool* pbThere,
                                 std::string* pError) {
  const std::string strMarket = m_strDir + "/market";
  std::error_code error;
  *pbThere = std::filesystem::exists(FsPath(strMarket), error);
  if (!*pbThere) return true;
  RecordFile file;
  std::string strId;
  bool bMissing = false;
  if (!ReadRecordFile(strMarket, "market", true, &file, &strId, &bMissing, pError)) return false;
  if (strId != m_strFolderId) {
    *pError = Damage(strMarket, "it belongs to another folder (" + strId + ", the store's is " +
                                    m_strFolderId + ")");
    return false;
  }
  // A torn last execution was never acknowledged: it is left out, and the file goes.
  return ReadExecutions(file, strMarket, pExecutions, pError);
}

// The folder's part of the ledger; made when the folder brings its own executions in.
bool DurableState::OpenLedger(bool bOldMarket, std::string* pError) {
  bool bMissing = false;
  if (m_ledger.Open(m_strLedgerDir, m_strFolderId, bOldMarket, &bMissing, pError)) return true;
  m_bWriteFailed = m_ledger.WriteFailed();
  if (bMissing) {
    *pError = m_strDir + ": the market's ledger " + m_strLedgerDir +
              " holds no part of this folder (" + m_ledger.PartDir() +
              "): it was removed, or the folder was played against another ledger (--ledger, "
              "OCOHOST_LEDGER); it is not resumed from, so that no order it sent is executed "
              "twice: name that ledger, or give a new folder";
  }
  return false;
}

// Into the ledger first, then the file removed: a host that dies between finds them there.
bool DurableState::BringInOldMarket(const std::vector<Execution>& executions, std::string* pError) {
  const std::string strMarket = m_strDir + "/market";
  if (!m_ledger.Import(executions, pError)) {
    m_bWriteFailed = m_ledger.WriteFailed();
    return false;
  }
  std::error_code error;
  std::filesystem::remove(FsPath(strMarket), error);
  if (error) {
    *pError = strMarket + ": " + error.message();
    m_bWriteFailed = true;
    return false;
  }
  m_bWriteFailed = !SyncFolder(m_strDir, pError);
  return !m_bWriteFailed;
}

bool DurableState::CheckBehindMarket(std::string* pError) const {
  std::map<std::string, const JournalEntry*> journaled;
  for (const JournalEntry& entry : m_journal.Entries()) journaled[entry.Key()] = &entry;
  size_t nAhead = 0;
  std::string strFirst;
  for (const Execution& execution : m_ledger.Executions()) {
    auto found = journaled.find(execution.order.Key());
    if (found != journaled.end() && !found->second->SameOrder(execution.order)) {
      *pError = m_strDir + ": the market's ledger (" + m_ledger.PartDir() + ") executed " +
                execution.order.strID +
                " as another order than the journal holds: the folder is not the one the market "
                "knows, and is not resumed from; give a new folder";
      return false;
    }
    if (found != journaled.end()) continue;
    if (nAhead++ == 0) strFirst = execution.order.strID;
  }
  if (nAhead == 0) return true;
  *pError = m_strDir + ": the market's ledger (" + m_ledger.PartDir() + ") has executed " +
            std::to_string(nAhead) + (nAhead == 1 ? " order" : " orders") +
            " of this folder that its journal does not hold (the first " + strFirst +
            "): the folder is behind the market, put back from an older copy or a copy of it "
            "played on elsewhere, and is not resumed from, so that nothing is executed twice; "
            "give a new folder";
  return false;
}

// The store's records: what the folder was played against (the files given now must be the
// same), then one task per condition at most.
bool DurableState::ReadTasks(const RecordFile& file, const std::string& strTask,
                             const PlayedAgainst& played, int nVersion, std::string* pError) {
  if (file.records.size() < 2 || !ParsePlayed(file.records[1], &m_played)) {
    *pError = Damage(strTask, "record 2 is not what the folder was played against");
    return false;
  }
  const std::string strDifference = PlayedDifference(m_played, played);
  if (!strDifference.empty()) {
    *pError = m_strDir + ": " + strDifference +
              ": give another folder, or the files it was played against";
    return false;
  }
  // The layout before had no journal to cover: its store was every task.
  size_t nFirst = 2;
  m_nCovered = 0;
  if (nVersion >= 4) {
    unsigned long long nCovered = 0;
    if (file.records.size() < 3 || sscanf(file.records[2].c_str(), "log %llu", &nCovered) != 1 ||
        file.records[2] != "log " + std::to_string(nCovered)) {
      *pError = Damage(strTask, "record 3 is not the journal's length it covers");
      return false;
    }
    m_nCovered = nCovered;
    nFirst = 3;
  }
  for (size_t i = nFirst; i < file.records.size(); ++i) {
    size_t nCondition = 0;
    StoredTask stored;
    if (!ParseTask(file.records[i], &nCondition, &stored) || nCondition >= m_tasks.size() ||
        m_tasks[nCondition]) {
      *pError = Damage(strTask, "record " + std::to_string(i + 1) + " is not a condition's task");
      return false;
    }
    m_tasks[nCondition] = stored;
    m_records[nCondition] = EncodeRecord(file.records[i]);
  }
  return true;
}

// The journal's orders, held to the store's tasks (CheckJournal).
bool DurableState::ReadJournal(const RecordFile& file, const std::string& strJournal, int nVersion,
                               std::string* pError) {
  if (m_nCovered > file.nWhole) {
    *pError = Damage(m_strDir + "/task", "it covers " + std::to_string(m_nCovered) +
                                             " bytes of the journal, which holds " +
                                             std::to_string(file.nWhole));
    return false;
  }
  std::vector<JournalEntry> entries;
  std::vector<size_t> recordOf;
  uint64_t nAt = RecordBytes(file.records.front());
  for (size_t i = 1; i < file.records.size(); ++i) {
    const std::string& strPayload = file.records[i];
    const uint64_t nStart = nAt;
    nAt += RecordBytes(strPayload);
    const std::string strRecord = "record " + std::to_string(i + 1);
    if (nVersion >= 4 && IsTaskRecord(strPayload)) {
      size_t nCondition = 0;
      StoredTask stored;
      if (!ParseTask(strPayload, &nCondition, &stored) || nCondition >= m_tasks.size()) {
        *pError = Damage(strJournal, strRecord + " is not a condition's task");
        return false;
      }
      // The checkpoint holds what came before it.
      if (nStart < m_nCovered) continue;
      m_tasks[nCondition] = std::move(stored);
      m_records[nCondition] = EncodeRecord(strPayload);
      continue;
    }
    JournalEntry entry;
    if (!DecodeOrder(strPayload, &entry)) {
      *pError = Damage(strJournal, strRecord + " is not an order");
      return false;
    }
    entries.push_back(entry);
    recordOf.push_back(i + 1);
  }
  m_journal.Open(strJournal, entries);
  return CheckJournal(recordOf, pError);
}

// The executions, each of an order the journal holds, as it was journaled, and once.
bool DurableState::ReadExecutions(const RecordFile& file, const std::string& strExecutions,
                                  std::vector<Execution>* pExecutions, std::string* pError) {
  std::map<std::string, const JournalEntry*> journaled;
  for (const JournalEntry& entry : m_journal.Entries()) journaled[entry.Key()] = &entry;
  std::vector<Execution>& executions = *pExecutions;
  for (size_t i = 1; i < file.records.size(); ++i) {
    Execution execution;
    const std::string strRecord = "record " + std::to_string(i + 1);
    if (!DecodeExecution(file.records[i], &execution)) {
      *pError = Damage(strExecutions, strRecord + " is not an execution");
      return false;
    }
    auto found = journaled.find(execution.order.Key());
    if (found == journaled.end() || !found->second->SameOrder(execution.order)) {
      *pError = Damage(strExecutions, strRecord + " executes " + execution.order.strID +
                                          ", which the journal does not hold");
      return false;
    }
    journaled.erase(found);  // executed twice: the second is not found
    executions.push_back(execution);
  }
  return true;
}

// Per condition: one task's orders at places 1, 2, ... in order; at least the ones the store
// counts, and the ones past them handed over no earlier than it was stored (the journal runs
// ahead of the store by the passes since, normally one; a host killed again between a pass's
// journal and its store leaves those of each such pass, which the next pass sends again).
bool DurableState::CheckJournal(const std::vector<size_t>& recordOf, std::string* pError) const {
  const std::string strJournal = m_strDir + "/journal";
  std::vector<std::string> guids(m_tasks.size());
  std::vector<long long> places(m_tasks.size(), 0);
  const std::vector<JournalEntry>& entries = m_journal.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& entry = entries[i];
    const std::string strRecord =
        "record " + std::to_string(recordOf[i]) + " (" + entry.strID + ")";
    std::string strGuid;
    long long nPlace = 0;
    if (entry.nCondition >= m_tasks.size() || !m_tasks[entry.nCondition] ||
        !entry.Place(&strGuid, &nPlace)) {
      *pError = Damage(strJournal, strRecord + " is of no condition of the store");
      return false;
    }
    const size_t c = entry.nCondition;
    const StoredTask& stored = *m_tasks[c];
    if (guids[c].empty()) guids[c] = stored.strGuid.empty() ? strGuid : stored.strGuid;
    if (strGuid != guids[c]) {
      *pError = Damage(strJournal, strRecord + " is of another task than " + guids[c]);
      return false;
    }
    if (nPlace != ++places[c]) {
      *pError = Damage(strJournal, strRecord + " should be order #" + std::to_string(places[c]));
      return false;
    }
    if (static_cast<size_t>(nPlace) > stored.nJournaled && entry.tAt < stored.tNow) {
      *pError = Damage(strJournal, strRecord + " is past the store's count yet older than it");
      return false;
    }
  }
  for (size_t c = 0; c < m_tasks.size(); ++c) {
    if (m_tasks[c] && static_cast<size_t>(places[c]) < m_tasks[c]->nJournaled) {
      *pError =
          Damage(strJournal, "it holds " + std::to_string(places[c]) + " orders of condition " +
                                 std::to_string(c + 1) + ", the store counts " +
                                 std::to_string(m_tasks[c]->nJournaled));
      return false;
    }
  }
  return true;
}

// Each condition's record is encoded when it is stored and kept, so that a checkpoint costs
// copying its bytes, not formatting and summing every condition again. Made only when nothing is
// pending, so that it is the journal's state at the length it names.
bool DurableState::WriteCheckpoint(std::string* pError) {
  std::string strContent = EncodeRecord(HeaderPayload("task", m_strFolderId));
  strContent += EncodeRecord(FormatPlayed(m_played));
  strContent += EncodeRecord("log " + std::to_string(m_nLogBytes));
  size_t nSize = strContent.size();
  for (const std::string& strRecord : m_records) nSize += strRecord.size();
  strContent.reserve(nSize);
  for (const std::string& strRecord : m_records) strContent += strRecord;
  if (!ReplaceWholeFile(m_strDir + "/task", strContent, pError)) return Failed(pError);
  m_nCovered = m_nLogBytes;
  m_nCheckpointBytes = strContent.size();
  return true;
}

// Past twice the checkpoint's size, rewriting it costs at most half the bytes appended since:
// the bytes per change stay the same however many conditions the folder holds.
bool DurableState::CheckpointIfGrown(std::string* pError) {
  if (m_nLogBytes - m_nCovered <= std::max(m_nLogBound, 2 * m_nCheckpointBytes)) return true;
  return WriteCheckpoint(pError);
}

bool DurableState::Failed(std::string* pError) {
  if (m_strBroken.empty()) m_strBroken = *pError;
  return false;
}

bool DurableState::Refused(std::string* pError) const {
  *pError = m_strBroken;
  return false;
}

__time64_t DurableState::ResumeMoment() const {
  __time64_t t = 0;
  for (const auto& task : m_tasks) {
    if (task) t = std::max(t, task->tNow);
  }
  for (const JournalEntry& entry : m_journal.Entries()) t = std::max(t, entry.tAt);
  return std::max(t, m_ledger.Log().Latest());
}

StoredTask DurableState::Prepare(size_t nCondition, const StoredTask& task, size_t nJournaled,
                                 std::string* pRecord) const {
  StoredTask stored = task;
  stored.nJournaled = nJournaled;
  if (stored.strGuid.empty() && m_tasks[nCondition]) stored.strGuid = m_tasks[nCondition]->strGuid;
  *pRecord = EncodeRecord(FormatTask(nCondition, stored));
  return stored;
}

bool DurableState::Store(size_t nCondition, const StoredTask& task, std::string* pError) {
  if (!m_strBroken.empty()) return Refused(pError);
  if (!m_bHold && !m_bGroup && !m_strPending.empty() && task.tNow != m_tPending &&
      !Commit(pError)) {
    return false;
  }
  std::string strRecord;
  m_tasks[nCondition] = Prepare(nCondition, task, Journaled(nCondition), &strRecord);
  m_strPending += strRecord;
  m_records[nCondition] = std::move(strRecord);
  m_tPending = task.tNow;
  return true;
}

bool DurableState::Commit(std::string* pError) {
  if (!m_strBroken.empty()) return Refused(pError);
  if (m_strPending.empty() && m_toExecute.empty()) return true;
  if (!m_strPending.empty()) {
    if (!AppendSynced(m_strDir + "/journal", m_strPending, pError)) return Failed(pError);
    m_nLogBytes += m_strPending.size();
    m_strPending.clear();
    m_journal.Noted(m_toJournal);
    m_toJournal.clear();
    m_toJournalKeys.clear();
    m_toJournalOf.clear();
    KillPoint(m_toExecute.empty() ? "stored" : "journaled");
  }
  if (!m_toExecute.empty()) {
    if (!m_ledger.Log().ExecuteAll(m_toExecute, pError)) return Failed(pError);
    m_toExecute.clear();
    KillPoint("market answered");
  }
  return CheckpointIfGrown(pError);
}

size_t DurableState::Journaled(size_t nCondition) const {
  return m_journal.CountOf(nCondition) +
         (nCondition < m_toJournalOf.size() ? m_toJournalOf[nCondition] : 0);
}

void DurableState::SendGrouped(size_t nCondition, const std::vector<JournalEntry>& orders,
                               const StoredTask& task, __time64_t tNow) {
  for (const JournalEntry& order : orders) {
    if (!m_journal.Has(order) && m_toJournalKeys.insert(order.Key()).second) {
      m_strPending += EncodeRecord(EncodeOrder(order));
      m_toJournal.push_back(order);
      if (nCondition >= m_toJournalOf.size()) m_toJournalOf.resize(nCondition + 1, 0);
      ++m_toJournalOf[nCondition];
    }
    // The ones executed before are only acknowledged.
    m_toExecute.push_back(Execution{order, tNow});
  }
  std::string strRecord;
  m_tasks[nCondition] = Prepare(nCondition, task, Journaled(nCondition), &strRecord);
  m_strPending += strRecord;
  m_records[nCondition] = std::move(strRecord);
  m_tPending = tNow;
}

bool DurableState::ReleaseStores(std::string* pError) {
  m_bHold = false;
  return Commit(pError);
}

// Compares the parameters and the status alone. A task that differs in something else, such as its
// moment, is not written here, which saves a synced replacement of the store.
bool DurableState::StoreChanged(size_t nCondition, const StoredTask& task, std::string* pError) {
  const std::optional<StoredTask>& stored = m_tasks[nCondition];
  if (stored && stored->strParam == task.strParam && stored->nStatus == task.nStatus) return true;
  return Store(nCondition, task, pError);
}

bool DurableState::SendOrders(size_t nCondition, CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                              const CString& strTaskGuid, int nSentCount, const StoredTask& task,
                              size_t* pnExecuted, std::string* pError,
                              std::vector<JournalEntry>* pAsJournaled) {
  std::vector<JournalEntry> orders;
  for (INT_PTR i = 0; pOrders != nullptr && i < pOrders->GetSize(); ++i) {
    const CZedodoOrder* pOrder = pOrders->GetAt(i);
    if (pOrder == nullptr) continue;
    JournalEntry entry;
    entry.nCondition = nCondition;
    entry.tSend = pOrder->m_tSendTime;
    entry.cSide = static_cast<char>(pOrder->m_eBS);
    entry.nLots = pOrder->m_nOrderVol;
    entry.fPrice = pOrder->m_fOrderPrice;
    entry.tAt = task.tNow;
    entry.strSymbol.assign(pOrder->m_strProdID.GetString(), pOrder->m_strProdID.GetLength());
    entry.nPriceType = pOrder->m_ePT;
    entry.nTimeInForce = pOrder->m_eCond;
    entry.strBatch.assign(pOrder->m_strBatch.GetString(), pOrder->m_strBatch.GetLength());
    orders.push_back(entry);
  }
  const long long nFirst =
      static_cast<long long>(nSentCount) - static_cast<long long>(orders.size()) + 1;
  const std::string strGuid(strTaskGuid.GetString(), strTaskGuid.GetLength());
  for (size_t i = 0; i < orders.size(); ++i) {
    orders[i].strID = strGuid + "#" + std::to_string(nFirst + static_cast<long long>(i));
  }
  StoredTask stored = task;
  stored.strGuid = strGuid;
  const bool bSent = Send(nCondition, orders, stored, task.tNow, pnExecuted, pError);
  if (pAsJournaled != nullptr) {
    pAsJournaled->clear();
    for (const JournalEntry& order : orders) {
      const JournalEntry* pEntry = m_journal.Find(order);
      pAsJournaled->push_back(pEntry != nullptr ? *pEntry : order);
    }
  }
  return bSent;
}

bool DurableState::Send(size_t nCondition, const std::vector<JournalEntry>& orders,
                        const StoredTask& task, __time64_t tNow, size_t* pnExecuted,
                        std::string* pError) {
  *pnExecuted = 0;
  size_t nNew = 0;
  for (const JournalEntry& order : orders) {
    *pnExecuted += m_ledger.Log().Has(order) ? 1 : 0;
    nNew += m_journal.Has(order) ? 0 : 1;
  }
  if (!m_strBroken.empty()) return Refused(pError);
  if (m_bGroup) {
    SendGrouped(nCondition, orders, task, tNow);
    *pnExecuted = orders.size();
    return true;
  }
  // The changes pending, the orders and the task that counts them: one write, one sync.
  std::string strRecord;
  StoredTask stored = Prepare(nCondition, task, m_journal.CountOf(nCondition) + nNew, &strRecord);
  uint64_t nBytes = 0;
  if (!m_journal.Append(orders, m_strPending, strRecord, &nBytes, pError)) return Failed(pError);
  m_nLogBytes += nBytes;
  m_strPending.clear();
  m_tasks[nCondition] = std::move(stored);
  m_records[nCondition] = std::move(strRecord);
  KillPoint("journaled");
  if (!CheckpointIfGrown(pError)) return false;
  *pnExecuted = 0;
  for (const JournalEntry& order : orders) {
    if (!Present(order, tNow, pError)) return false;
    ++*pnExecuted;
  }
  return true;
}

// Presents the condition's whole journal again after a restart. Orders executed before are
// acknowledged without a write, so just those the market lacks are executed.
bool DurableState::PresentJournaled(size_t nCondition, __time64_t tNow, std::string* pError) {
  for (const JournalEntry& order : m_journal.Entries()) {
    if (order.nCondition == nCondition && !Present(order, tNow, pError)) return false;
  }
  return true;
}

bool DurableState::Present(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  if (!Commit(pError)) return false;
  if (m_ledger.Log().Execute(order, tNow, pError) < 0) return Failed(pError);
  KillPoint("market answered");
  return true;
}

}  // namespace ocohost
