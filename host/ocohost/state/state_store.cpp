#include "host/ocohost/state/state_store.h"

#include <stdio.h>

#include <algorithm>
#include <filesystem>

#include "host/ocohost/state/durable_file.h"

namespace ocohost {

namespace {

const char kHeader[] = "ocohost task store 2\n";
// Stores of the first layout lack the made/fired/answer lines.
const char kHeaderV1[] = "ocohost task store 1\n";

std::string StorePath(const std::string& strDir) { return strDir + "/task"; }

std::string Format(const StoredTask& task) {
  char sz[512];
  snprintf(sz, sizeof sz,
           "status %d\nnow %lld\nnext_tick %llu\nnext_pass %lld\nmade %lld\njournaled %llu\n",
           task.nStatus, static_cast<long long>(task.tNow),
           static_cast<unsigned long long>(task.nNextTick), static_cast<long long>(task.tNextPass),
           static_cast<long long>(task.tMade), static_cast<unsigned long long>(task.nJournaled));
  std::string str = kHeader + std::string(sz) + "session " + task.strSession + "\n";
  snprintf(sz, sizeof sz, "ticks %llu %lld %lld\n", static_cast<unsigned long long>(task.nTicks),
           static_cast<long long>(task.tFirstTick), static_cast<long long>(task.tLastTick));
  str += sz;
  if (task.fired) {
    snprintf(sz, sizeof sz, "fired %lld %d %.17g %d %s\n", static_cast<long long>(task.fired->t),
             task.fired->nSide, task.fired->fPrice, task.fired->nSendMode,
             task.fired->strBatch.empty() ? "-" : task.fired->strBatch.c_str());
    str += sz;
  } else {
    str += "fired -\n";
  }
  if (task.answer) {
    snprintf(sz, sizeof sz, "answer %lld %d\n", static_cast<long long>(task.answer->t),
             task.answer->bAccepted ? 1 : 0);
    str += sz;
  } else {
    str += "answer -\n";
  }
  return str + task.strParam;
}

// The line at *pnAt without its end; false at the end of the text.
bool NextLine(const std::string& strContent, size_t* pnAt, std::string* pLine) {
  const size_t nEnd = strContent.find('\n', *pnAt);
  if (nEnd == std::string::npos) return false;
  *pLine = strContent.substr(*pnAt, nEnd - *pnAt);
  *pnAt = nEnd + 1;
  return true;
}

// The header line, lines of numbers (and, in the second layout, the firing and the answer), then
// the progress string's bytes to the end.
bool Parse(const std::string& strContent, StoredTask* pTask) {
  size_t nAt = sizeof kHeader - 1;
  const bool bV2 = strContent.compare(0, nAt, kHeader) == 0;
  if (!bV2 && strContent.compare(0, nAt, kHeaderV1) != 0) return false;
  long long arrValues[6] = {0, 0, 0, 0, 0, -1};
  const char* const arrNames[6] = {"status %lld",    "now %lld",  "next_tick %lld",
                                   "next_pass %lld", "made %lld", "journaled %lld"};
  std::string strLine;
  for (int i = 0; i < (bV2 ? 6 : 4); ++i) {
    if (!NextLine(strContent, &nAt, &strLine) ||
        sscanf(strLine.c_str(), arrNames[i], &arrValues[i]) != 1) {
      return false;
    }
  }
  if (arrValues[2] < 0) return false;
  pTask->nStatus = static_cast<int>(arrValues[0]);
  pTask->tNow = arrValues[1];
  pTask->nNextTick = static_cast<size_t>(arrValues[2]);
  pTask->tNextPass = arrValues[3];
  pTask->tMade = arrValues[4];
  pTask->nJournaled = static_cast<size_t>(arrValues[5]);
  pTask->fired.reset();
  pTask->answer.reset();
  if (bV2) {
    if (!NextLine(strContent, &nAt, &strLine) || strLine.compare(0, 8, "session ") != 0) {
      return false;
    }
    pTask->strSession = strLine.substr(8);
    unsigned long long nTicks = 0;
    long long tFirst = 0, tLast = 0;
    if (!NextLine(strContent, &nAt, &strLine) ||
        sscanf(strLine.c_str(), "ticks %llu %lld %lld", &nTicks, &tFirst, &tLast) != 3) {
      return false;
    }
    pTask->nTicks = static_cast<size_t>(nTicks);
    pTask->tFirstTick = tFirst;
    pTask->tLastTick = tLast;
    if (!NextLine(strContent, &nAt, &strLine)) return false;
    if (strLine != "fired -") {
      long long t = 0;
      StoredFiring fired;
      char szBatch[128] = {};
      if (sscanf(strLine.c_str(), "fired %lld %d %lf %d %127s", &t, &fired.nSide, &fired.fPrice,
                 &fired.nSendMode, szBatch) != 5) {
        return false;
      }
      fired.t = t;
      fired.strBatch = std::string(szBatch) == "-" ? "" : szBatch;
      pTask->fired = fired;
    }
    if (!NextLine(strContent, &nAt, &strLine)) return false;
    if (strLine != "answer -") {
      long long t = 0;
      int nAccepted = 0;
      if (sscanf(strLine.c_str(), "answer %lld %d", &t, &nAccepted) != 2) return false;
      pTask->answer = StoredAnswer{t, nAccepted != 0};
    }
  }
  pTask->strParam = strContent.substr(nAt);
  return true;
}

}  // namespace

std::string StateSessionName(const std::string& strSessionFile) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(strSessionFile, error);
  return error ? strSessionFile : path.string();
}

bool DurableState::Resumes(const std::string& strSession, size_t nTicks, __time64_t tFirstTick,
                           __time64_t tLastTick, std::string* pError) const {
  if (!m_stored || m_stored->strSession.empty()) return true;
  if (m_stored->strSession != strSession) {
    *pError = m_strDir + " holds the task of " + m_stored->strSession + ", not of " + strSession +
              ": give another folder";
    return false;
  }
  if (m_stored->nTicks != nTicks || m_stored->tFirstTick != tFirstTick ||
      m_stored->tLastTick != tLastTick) {
    *pError = m_strDir + " holds a task played over other ticks (" +
              std::to_string(m_stored->nTicks) + " then, " + std::to_string(nTicks) +
              " now): give another folder, or the ticks it was played over";
    return false;
  }
  return true;
}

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
  StoredTask stored = task;
  stored.nJournaled = m_journal.Entries().size();
  if (!ReplaceWholeFile(StorePath(m_strDir), Format(stored), pError)) return false;
  m_stored = stored;
  KillPoint("stored");
  return true;
}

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
  const long long nFirst =
      static_cast<long long>(nSentCount) - static_cast<long long>(orders.size()) + 1;
  const std::string strGuid(strTaskGuid.GetString(), strTaskGuid.GetLength());
  for (size_t i = 0; i < orders.size(); ++i) {
    orders[i].strID = strGuid + "#" + std::to_string(nFirst + static_cast<long long>(i));
  }
  return Send(orders, task, task.tNow, pError);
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
