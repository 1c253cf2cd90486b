/*
 * Keeps one task's state in a folder so that a stopped program can go on: a text file with the
 * task's numbers and progress string, a journal of orders and the market's own file. Open comes
 * first, since it sets the folder and loads what is there. New orders pass through Send in a fixed
 * order: journal, task file, market. After a restart ResumeMoment tells how far time had come, and
 * PresentJournaled hands the journal's orders to the market again.
 */
#include "host/ocohost/state_store.h"

#include <stdio.h>

#include <algorithm>
#include <filesystem>

#include "host/ocohost/durable_file.h"

namespace ocohost {

namespace {

// The first line of the task file; Parse refuses a file that begins otherwise. Format and Parse
// share it and the order of the four number lines, so they change together.
const char kHeader[] = "ocohost task store 1\n";

std::string StorePath(const std::string& strDir) { return strDir + "/task"; }

std::string Format(const StoredTask& task) {
  char sz[160];
  snprintf(sz, sizeof sz, "status %d\nnow %lld\nnext_tick %llu\nnext_pass %lld\n", task.nStatus,
           static_cast<long long>(task.tNow), static_cast<unsigned long long>(task.nNextTick),
           static_cast<long long>(task.tNextPass));
  return kHeader + std::string(sz) + task.strParam;
}

// The header line, four lines of numbers, then the progress string's bytes to the end.
bool Parse(const std::string& strContent, StoredTask* pTask) {
  // sizeof counts the ending zero too; without it the header is 21 characters, and the first
  // number line starts there.
  size_t nAt = sizeof kHeader - 1;
  if (strContent.compare(0, nAt, kHeader) != 0) return false;
  long long arrValues[4] = {};
  const char* const arrNames[4] = {"status %lld", "now %lld", "next_tick %lld", "next_pass %lld"};
  for (int i = 0; i < 4; ++i) {
    const size_t nEnd = strContent.find('\n', nAt);
    if (nEnd == std::string::npos) return false;
    if (sscanf(strContent.substr(nAt, nEnd - nAt).c_str(), arrNames[i], &arrValues[i]) != 1) {
      return false;
    }
    nAt = nEnd + 1;
  }
  if (arrValues[2] < 0) return false;
  pTask->nStatus = static_cast<int>(arrValues[0]);
  pTask->tNow = arrValues[1];
  pTask->nNextTick = static_cast<size_t>(arrValues[2]);
  pTask->tNextPass = arrValues[3];
  pTask->strParam = strContent.substr(nAt);
  return true;
}

}  // namespace

bool DurableState::Open(const std::string& strDir, std::string* pError) {
  m_strDir = strDir;
  m_stored.reset();
  std::error_code error;
  // A file in the folder's place gets its own message. The calls with an error code report
  // failures there instead of throwing.
  if (std::filesystem::exists(strDir, error) && !std::filesystem::is_directory(strDir, error)) {
    *pError = strDir + ": not a directory";
    return false;
  }
  std::filesystem::create_directories(strDir, error);
  if (error) {
    *pError = strDir + ": " + error.message();
    return false;
  }
  std::string strContent;
  bool bMissing = false;
  // A missing file is a new store and leaves m_stored empty; a file that is there but cannot be
  // read is an error.
  if (ReadWholeFile(StorePath(strDir), &strContent, &bMissing)) {
    StoredTask task;
    if (!Parse(strContent, &task)) {
      *pError = StorePath(strDir) + ": not a task store of ocohost";
      return false;
    }
    m_stored = task;
  } else if (!bMissing) {
    *pError = StorePath(strDir) + ": cannot be read";
    return false;
  }
  return m_journal.Open(strDir + "/journal", pError) && m_market.Open(strDir + "/market", pError);
}

// The latest moment that any of the three parts knows, or at least 0. The journal can be ahead of
// the task file, because Send writes it first: with a stored now of 100 and an order journaled at
// 160, the result is 160 or later.
__time64_t DurableState::ResumeMoment() const {
  __time64_t t = m_stored ? m_stored->tNow : 0;
  for (const JournalEntry& entry : m_journal.Entries()) t = std::max(t, entry.tAt);
  return std::max(t, m_market.Latest());
}

bool DurableState::Store(const StoredTask& task, std::string* pError) {
  if (!ReplaceWholeFile(StorePath(m_strDir), Format(task), pError)) return false;
  // Memory follows the file, so after a failed write m_stored still holds the earlier task.
  m_stored = task;
  KillPoint("stored");
  return true;
}

// Writes only when the progress string or the status changed. A task that merely moved on in time
// or ticks is not written, so the stored now and next_tick may lag behind.
bool DurableState::StoreChanged(const StoredTask& task, std::string* pError) {
  if (m_stored && m_stored->strParam == task.strParam && m_stored->nStatus == task.nStatus) {
    return true;
  }
  return Store(task, pError);
}

bool DurableState::SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders,
                              const CString& strTaskGuid, int nSentCount, const StoredTask& task,
                              std::string* pError) {
  std::vector<JournalEntry> orders;
  for (INT_PTR i = 0; pOrders != nullptr && i < pOrders->GetSize(); ++i) {
    const CZedodoOrder* pOrder = pOrders->GetAt(i);
    if (pOrder == nullptr) continue;
    JournalEntry entry;
    entry.tSend = pOrder->m_tSendTime;
    entry.cSide = static_cast<char>(pOrder->m_eBS);
    entry.nLots = pOrder->m_nOrderVol;
    entry.fPrice = pOrder->m_fOrderPrice;
    entry.tAt = task.tNow;
    orders.push_back(entry);
  }
  // nSentCount already includes these orders: with 5 sent and 2 orders here the first is number 4,
  // and the IDs end in #4 and #5. Null entries were left out above and take no number.
  const long long nFirst =
      static_cast<long long>(nSentCount) - static_cast<long long>(orders.size()) + 1;
  const std::string strGuid(strTaskGuid.GetString(), strTaskGuid.GetLength());
  for (size_t i = 0; i < orders.size(); ++i) {
    orders[i].strID = strGuid + "#" + std::to_string(nFirst + static_cast<long long>(i));
  }
  return Send(orders, task, task.tNow, pError);
}

// The journal is written before the market sees an order, so a stop at any step after that leaves
// the order where PresentJournaled finds it. With no orders the task is still stored.
bool DurableState::Send(const std::vector<JournalEntry>& orders, const StoredTask& task,
                        __time64_t tNow, std::string* pError) {
  if (!m_journal.Append(orders, pError)) return false;
  KillPoint("journaled");
  if (!Store(task, pError)) return false;
  for (const JournalEntry& order : orders) {
    if (!Present(order, tNow, pError)) return false;
  }
  return true;
}

bool DurableState::PresentJournaled(__time64_t tNow, std::string* pError) {
  for (const JournalEntry& order : m_journal.Entries()) {
    if (!Present(order, tNow, pError)) return false;
  }
  return true;
}

bool DurableState::Present(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  // A negative result is a failure; 0 and above counts as answered.
  if (m_market.Execute(order, tNow, pError) < 0) return false;
  KillPoint("market answered");
  return true;
}

}  // namespace ocohost
