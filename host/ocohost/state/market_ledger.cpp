/*
 * Finds the market ledger's folder and opens one folder's part of it. Open takes the part's lock,
 * then either writes a new file holding just a header record or reads the existing one into
 * m_executions. Reading checks the file's kind and folder id, that the records decode and that no
 * order occurs twice, before a torn tail is cut and the log is opened on the file. Import appends
 * through that log, so it needs a successful Open first. m_bWriteFailed is set when making,
 * cutting or appending fails, which tells a failed write from damage or a held lock.
 */
#include "host/ocohost/state/market_ledger.h"

#include <filesystem>
#include <map>
#include <set>

#include "host/ocohost/os/paths.h"
#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

namespace {

// A folder id read from a file names a folder of the ledger: nothing but letters, digits and
// dashes may reach the path.
bool IsFolderId(const std::string& strId) {
  // An empty id would name the ledger's own folder instead of a part of it.
  if (strId.empty() || strId.size() > 64) return false;
  for (const char c : strId) {
    // Neither a dot nor a separator passes, so ".." or "a/b" cannot lead out of the ledger's
    // folder.
    const bool bOk =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!bOk) return false;
  }
  return true;
}

const char kLedgerDamaged[] = ": the market's ledger is damaged and the folder is not resumed from";

std::string LedgerDamage(const std::string& strPath, const std::string& strWhat) {
  return strPath + ": " + strWhat + kLedgerDamaged;
}

// The record file's own messages speak of the folder; this one is the ledger's.
void AsLedgerDamage(std::string* pError) {
  // Must match, byte for byte, the ending that record_file.cpp gives its messages. A message that
  // ends otherwise, such as the one about another state layout, is left as it is.
  const std::string strFolder = ": the folder is damaged and is not resumed from";
  if (pError->size() >= strFolder.size() &&
      pError->compare(pError->size() - strFolder.size(), strFolder.size(), strFolder) == 0) {
    pError->replace(pError->size() - strFolder.size(), strFolder.size(), kLedgerDamaged);
  }
}

}  // namespace

std::string LedgerDir(const std::string& strNamed, std::string* pError) {
  if (!strNamed.empty()) return strNamed;
  const std::string strEnv = EnvironmentText("OCOHOST_LEDGER");
  if (!strEnv.empty()) return strEnv;
  const std::string strState = UserStateDir();
  if (strState.empty()) {
    *pError =
        "no folder for the market's ledger: the environment names no home; name one with "
        "--ledger or OCOHOST_LEDGER";
    return std::string();
  }
  return Utf8Path(FsPath(strState) / "ocohost" / "ledger");
}

bool MarketLedger::Lock(const std::string& strLedger, const std::string& strFolderId,
                        std::string* pError) {
  // Checked before the path is built, so a bad id creates nothing on disk.
  if (!IsFolderId(strFolderId)) {
    *pError = "the folder's id \"" + strFolderId +
              "\" names no part of the market's ledger: the folder is damaged and is not resumed "
              "from";
    return false;
  }
  m_strFolderId = strFolderId;
  m_strPart = Utf8Path(FsPath(strLedger) / strFolderId);
  // The lock file lies inside the part, so the folder has to exist before the lock can be taken.
  if (!MakeFolders(m_strPart, pError)) {
    m_bWriteFailed = true;
    return false;
  }
  std::string strHeld;
  // A lock held elsewhere is no write failure, so m_bWriteFailed stays false here.
  if (!m_lock.Lock(m_strPart, &strHeld)) {
    *pError = "the market's ledger: " + strHeld +
              " (a copy of this folder is being played by it): wait for it to end, or give a "
              "new folder";
    return false;
  }
  return true;
}

bool MarketLedger::Open(const std::string& strLedger, const std::string& strFolderId, bool bMake,
                        bool* pbMissing, std::string* pError) {
  namespace fs = std::filesystem;
  *pbMissing = false;
  std::error_code error;
  // Asked before Lock, because Lock creates the part's folder and a mere look for a missing part
  // would leave an empty one behind. An id that is not valid skips this test and gets its message
  // from Lock.
  if (!bMake && IsFolderId(strFolderId) &&
      !fs::exists(FsPath(strLedger) / strFolderId / "market", error)) {
    m_strPart = Utf8Path(FsPath(strLedger) / strFolderId);
    *pbMissing = true;
    return false;
  }
  if (!Lock(strLedger, strFolderId, pError)) return false;
  // Under the lock: no other host makes it now.
  if (!fs::exists(FsPath(m_strPart + "/market"), error)) return MakePart(pError);
  return ReadPart(pError);
}

bool MarketLedger::MakePart(std::string* pError) {
  const std::string strPath = m_strPart + "/market";
  // A header record alone is a complete part: ReadPart finds no executions after it and succeeds.
  if (!ReplaceWholeFile(strPath, EncodeRecord(HeaderPayload("market", m_strFolderId)), pError)) {
    m_bWriteFailed = true;
    return false;
  }
  m_executions.clear();
  m_log.Open(strPath, {});
  return true;
}

bool MarketLedger::ReadPart(std::string* pError) {
  const std::string strPath = m_strPart + "/market";
  RecordFile file;
  std::string strId;
  bool bMissing = false;
  if (!ReadRecordFile(strPath, "market", true, &file, &strId, &bMissing, pError)) {
    AsLedgerDamage(pError);
    return false;
  }
  // The header's id must agree with the folder's name, which catches a market file copied in from
  // another part.
  if (strId != m_strFolderId) {
    *pError = LedgerDamage(strPath, "it holds the part of " + strId + ", not of " + m_strFolderId);
    return false;
  }
  m_executions.clear();
  std::set<std::string> seen;
  // Record 0 is the header. Messages count from 1 as DecodeRecords does, so records[1] is reported
  // as "record 2".
  for (size_t i = 1; i < file.records.size(); ++i) {
    Execution execution;
    const std::string strRecord = "record " + std::to_string(i + 1);
    if (!DecodeExecution(file.records[i], &execution)) {
      *pError = LedgerDamage(strPath, strRecord + " is not an execution");
      return false;
    }
    // The key joins condition and identity, so two conditions may share an identity without
    // counting as a repeat.
    if (!seen.insert(execution.order.Key()).second) {
      *pError = LedgerDamage(strPath, strRecord + " executes " + execution.order.strID + " again");
      return false;
    }
    m_executions.push_back(execution);
  }
  // Safe to cut: an execution is acknowledged only once its record is synced.
  if (file.bTorn && !TruncateSynced(strPath, file.nWhole, pError)) {
    m_bWriteFailed = true;
    return false;
  }
  m_log.Open(strPath, m_executions);
  return true;
}

bool MarketLedger::Import(const std::vector<Execution>& executions, std::string* pError) {
  // The pointers lead into m_executions, which must not change until the loop below is done with
  // them.
  std::map<std::string, const Execution*> held;
  for (const Execution& execution : m_executions) held[execution.order.Key()] = &execution;
  std::vector<Execution> added;
  for (const Execution& execution : executions) {
    auto found = held.find(execution.order.Key());
    // An order already held and equal is skipped, so importing the same executions a second time
    // adds nothing. A contradiction returns before anything is written.
    if (found == held.end()) {
      added.push_back(execution);
    } else if (!found->second->order.SameOrder(execution.order)) {
      *pError = "the market's ledger executed " + execution.order.strID +
                " as another order than the folder's own record of the market holds: they are "
                "not of one folder's history";
      return false;
    }
  }
  // The log is written first; if that fails, m_executions still shows the part without the
  // additions.
  if (!m_log.ExecuteAll(added, pError)) {
    m_bWriteFailed = true;
    return false;
  }
  m_executions.insert(m_executions.end(), added.begin(), added.end());
  return true;
}

}  // namespace ocohost
