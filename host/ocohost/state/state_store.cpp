#include "host/ocohost/state/state_store.h"

#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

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
  const long long arr[] = {
      static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count()),
      static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
      static_cast<long long>(reinterpret_cast<intptr_t>(&hash))};
  hash.Update(arr, sizeof arr);
  return HashText(hash.Digest());
}

}  // namespace

DurableState::~DurableState() { GuardWrites(this, nullptr); }

bool DurableState::Open(const std::string& strDir, const PlayedAgainst& played,
                        std::string* pError) {
  namespace fs = std::filesystem;
  m_strDir = strDir;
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
  for (const char* pszName : {"journal", "market"}) {
    if (!ReplaceWholeFile(m_strDir + "/" + pszName,
                          EncodeRecord(HeaderPayload(pszName, m_strFolderId)), pError)) {
      return false;
    }
  }
  m_journal.Open(m_strDir + "/journal", {});
  m_executions.Open(m_strDir + "/market", {});
  if (!WriteStore(pError)) return false;
  m_bWriteFailed = false;
  return true;
}

// Reads the three files, checks that they belong together and to the files given now, and
// takes their records in; a torn last record of the journal or the execution log is cut off.
bool DurableState::ReadAll(const PlayedAgainst& played, std::string* pError) {
  const std::string strTask = m_strDir + "/task";
  const std::string strJournal = m_strDir + "/journal";
  const std::string strExecutions = m_strDir + "/market";
  RecordFile task, journal, executions;
  std::string strJournalId, strExecutionsId;
  bool bMissing = false;
  if (!ReadRecordFile(strTask, "task", false, &task, &m_strFolderId, &bMissing, pError) ||
      !ReadRecordFile(strJournal, "journal", true, &journal, &strJournalId, &bMissing, pError) ||
      !ReadRecordFile(strExecutions, "market", true, &executions, &strExecutionsId, &bMissing,
                      pError)) {
    return false;
  }
  for (const auto& file : {std::make_pair(&strJournal, &strJournalId),
                           std::make_pair(&strExecutions, &strExecutionsId)}) {
    if (*file.second != m_strFolderId) {
      *pError = Damage(*file.first, "it belongs to another folder (" + *file.second +
                                        ", the store's is " + m_strFolderId + ")");
      return false;
    }
  }
  if (!ReadTasks(task, strTask, played, pError) || !ReadJournal(journal, strJournal, pError) ||
      !ReadExecutions(executions, strExecutions, pError)) {
    return false;
  }
  // Safe to cut: each record is synced before anything that depends on it is written (the
  // journal's before the store counts it and before the order is executed, the execution's
  // before it is acknowledged), so a torn one was never counted, acknowledged or acted on. It
  // counts as never written: its order is journaled and presented again under the same
  // identity. Cut before anything is appended, so that no record is glued onto its bytes.
  m_bWriteFailed = (journal.bTorn && !TruncateSynced(strJournal, journal.nWhole, pError)) ||
                   (executions.bTorn && !TruncateSynced(strExecutions, executions.nWhole, pError));
  return !m_bWriteFailed;
}

// The store's records: what the folder was played against (the files given now must be the
// same), then one task per condition at most.
bool DurableState::ReadTasks(const RecordFile& file, const std::string& strTask,
                             const PlayedAgainst& played, std::string* pError) {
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
  for (size_t i = 2; i < file.records.size(); ++i) {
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
bool DurableState::ReadJournal(const RecordFile& file, const std::string& strJournal,
                               std::string* pError) {
  std::vector<JournalEntry> entries;
  for (size_t i = 1; i < file.records.size(); ++i) {
    JournalEntry entry;
    if (!DecodeOrder(file.records[i], &entry)) {
      *pError = Damage(strJournal, "record " + std::to_string(i + 1) + " is not an order");
      return false;
    }
    entries.push_back(entry);
  }
  m_journal.Open(strJournal, entries);
  return CheckJournal(pError);
}

// The executions, each of an order the journal holds, as it was journaled, and once.
bool DurableState::ReadExecutions(const RecordFile& file, const std::string& strExecutions,
                                  std::string* pError) {
  std::map<std::string, const JournalEntry*> journaled;
  for (const JournalEntry& entry : m_journal.Entries()) journaled[entry.Key()] = &entry;
  std::vector<Execution> executions;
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
  m_executions.Open(strExecutions, executions);
  return true;
}

// Per condition: one task's orders at places 1, 2, ... in order; at least the ones the store
// counts, and the ones past them handed over no earlier than it was stored (the journal runs
// ahead of the store by the passes since, normally one; a host killed again between a pass's
// journal and its store leaves those of each such pass, which the next pass sends again).
bool DurableState::CheckJournal(std::string* pError) const {
  const std::string strJournal = m_strDir + "/journal";
  std::vector<std::string> guids(m_tasks.size());
  std::vector<long long> places(m_tasks.size(), 0);
  const std::vector<JournalEntry>& entries = m_journal.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& entry = entries[i];
    const std::string strRecord = "record " + std::to_string(i + 2) + " (" + entry.strID + ")";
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

// Each condition's record is encoded when it is stored and kept, so that replacing the file
// costs copying its bytes, not formatting and summing every condition again.
bool DurableState::WriteStore(std::string* pError) {
  std::string strContent = EncodeRecord(HeaderPayload("task", m_strFolderId));
  strContent += EncodeRecord(FormatPlayed(m_played));
  size_t nSize = strContent.size();
  for (const std::string& strRecord : m_records) nSize += strRecord.size();
  strContent.reserve(nSize);
  for (const std::string& strRecord : m_records) strContent += strRecord;
  return ReplaceWholeFile(m_strDir + "/task", strContent, pError);
}

__time64_t DurableState::ResumeMoment() const {
  __time64_t t = 0;
  for (const auto& task : m_tasks) {
    if (task) t = std::max(t, task->tNow);
  }
  for (const JournalEntry& entry : m_journal.Entries()) t = std::max(t, entry.tAt);
  return std::max(t, m_executions.Latest());
}

bool DurableState::Store(size_t nCondition, const StoredTask& task, std::string* pError) {
  if (m_bHold) {
    std::string strGuid = m_tasks[nCondition] ? m_tasks[nCondition]->strGuid : std::string();
    StoredTask& stored = m_tasks[nCondition].emplace(task);
    stored.nJournaled = m_journal.CountOf(nCondition);
    if (stored.strGuid.empty()) stored.strGuid = std::move(strGuid);
    m_records[nCondition] = EncodeRecord(FormatTask(nCondition, stored));
    m_bHeld = true;
    return true;
  }
  StoredTask stored = task;
  stored.nJournaled = m_journal.CountOf(nCondition);
  if (stored.strGuid.empty() && m_tasks[nCondition]) stored.strGuid = m_tasks[nCondition]->strGuid;
  std::string strRecord = EncodeRecord(FormatTask(nCondition, stored));
  m_records[nCondition].swap(strRecord);
  if (!WriteStore(pError)) {
    m_records[nCondition].swap(strRecord);
    return false;
  }
  m_tasks[nCondition] = std::move(stored);
  KillPoint("stored");
  return true;
}

bool DurableState::WriteHeld(std::string* pError) {
  if (!m_bHeld) return true;
  if (!WriteStore(pError)) return false;
  m_bHeld = false;
  KillPoint("stored");
  return true;
}

bool DurableState::ReleaseStores(std::string* pError) {
  m_bHold = false;
  return WriteHeld(pError);
}

bool DurableState::StoreChanged(size_t nCondition, const StoredTask& task, std::string* pError) {
  const std::optional<StoredTask>& stored = m_tasks[nCondition];
  if (stored && stored->strParam == task.strParam && stored->nStatus == task.nStatus) return true;
  return Store(nCondition, task, pError);
}

bool DurableState::SendOrders(size_t nCondition, CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                              const CString& strTaskGuid, int nSentCount, const StoredTask& task,
                              size_t* pnExecuted, std::string* pError) {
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
  return Send(nCondition, orders, stored, task.tNow, pnExecuted, pError);
}

bool DurableState::Send(size_t nCondition, const std::vector<JournalEntry>& orders,
                        const StoredTask& task, __time64_t tNow, size_t* pnExecuted,
                        std::string* pError) {
  *pnExecuted = 0;
  for (const JournalEntry& order : orders) *pnExecuted += m_executions.Has(order) ? 1 : 0;
  if (!WriteHeld(pError) || !m_journal.Append(orders, pError)) return false;
  KillPoint("journaled");
  if (!Store(nCondition, task, pError)) return false;
  *pnExecuted = 0;
  for (const JournalEntry& order : orders) {
    if (!Present(order, tNow, pError)) return false;
    ++*pnExecuted;
  }
  return true;
}

bool DurableState::PresentJournaled(size_t nCondition, __time64_t tNow, std::string* pError) {
  for (const JournalEntry& order : m_journal.Entries()) {
    if (order.nCondition == nCondition && !Present(order, tNow, pError)) return false;
  }
  return true;
}

bool DurableState::Present(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  if (!WriteHeld(pError)) return false;
  if (m_executions.Execute(order, tNow, pError) < 0) return false;
  KillPoint("market answered");
  return true;
}

}  // namespace ocohost
