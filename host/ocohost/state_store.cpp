#include "host/ocohost/state_store.h"

#include <stdio.h>

#include <algorithm>
#include <filesystem>

#include "host/ocohost/durable_file.h"

namespace ocohost {

namespace {

const char kHeader[] = "ocohost task store 1\n";

std::string StorePath(const std::string& strDir) { return strDir + "/task"; }

std::string Format(const StoredTask& task) {
  char sz[160];
  snprintf(sz, sizeof sz, "status %d\nnow %lld\nnext_tick %zu\nnext_pass %lld\n", task.nStatus,
           static_cast<long long>(task.tNow), task.nNextTick,
           static_cast<long long>(task.tNextPass));
  return kHeader + std::string(sz) + task.strParam;
}

bool Parse(const std::string& strContent, StoredTask* pTask) {
  const size_t nHeader = sizeof kHeader - 1;
  if (strContent.compare(0, nHeader, kHeader) != 0) return false;
  long long tNow = 0;
  long long tPass = 0;
  int nConsumed = 0;
  if (sscanf(strContent.c_str() + nHeader, "status %d\nnow %lld\nnext_tick %zu\nnext_pass %lld\n%n",
             &pTask->nStatus, &tNow, &pTask->nNextTick, &tPass, &nConsumed) != 4 ||
      nConsumed == 0) {
    return false;
  }
  pTask->tNow = tNow;
  pTask->tNextPass = tPass;
  pTask->strParam = strContent.substr(nHeader + static_cast<size_t>(nConsumed));
  return true;
}

}  // namespace

bool DurableState::Open(const std::string& strDir, std::string* pError) {
  m_strDir = strDir;
  m_stored.reset();
  std::error_code error;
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

__time64_t DurableState::ResumeMoment() const {
  __time64_t t = m_stored ? m_stored->tNow : 0;
  for (const JournalEntry& entry : m_journal.Entries()) t = std::max(t, entry.tAt);
  return std::max(t, m_market.Latest());
}

bool DurableState::Store(const StoredTask& task, std::string* pError) {
  if (!ReplaceFile(StorePath(m_strDir), Format(task), pError)) return false;
  m_stored = task;
  KillPoint("stored");
  return true;
}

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
  if (m_market.Execute(order, tNow, pError) < 0) return false;
  KillPoint("market answered");
  return true;
}

}  // namespace ocohost
