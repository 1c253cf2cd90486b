// The simulated market's own memory of what it has executed, kept outside every --state folder
// as a broker keeps its orders: a folder put back from an older copy, or copied and played in two
// places, cannot roll it back. The ledger is a folder of parts, one per --state folder identity
// (the id in its files' headers, new for every folder made), so that a host reads only its own:
//
//   LEDGER/ID/market  the executions of that folder's orders (order_record.h), appended and
//                     synced before an execution is acknowledged
//   LEDGER/ID/lock    held by the one host that plays the folder
//
// A part whose folder is gone is never read again and may be removed with its folder.
#ifndef HOST_OCOHOST_STATE_MARKET_LEDGER_H_
#define HOST_OCOHOST_STATE_MARKET_LEDGER_H_

#include <string>
#include <vector>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/state/execution_log.h"
#include "host/ocohost/state/order_record.h"

namespace ocohost {

// The ledger's folder: strNamed (--ledger) when given, else $OCOHOST_LEDGER, else
// ocohost/ledger in the user's state folder (paths.h). "" with *pError when none can be found.
std::string LedgerDir(const std::string& strNamed, std::string* pError);

class MarketLedger {
 public:
  // Locks and reads the part of the folder strFolderId, a torn last record cut off; made empty
  // when it is not there and bMake. False with *pError when it is held, damaged or cannot be
  // made or mended (WriteFailed); false with *pbMissing when it is not there and not bMake.
  bool Open(const std::string& strLedger, const std::string& strFolderId, bool bMake,
            bool* pbMissing, std::string* pError);
  // Adds, in one write, the executions the part does not hold (a folder whose executions were
  // kept in it, brought in). False with *pError when one of them contradicts the part's.
  bool Import(const std::vector<Execution>& executions, std::string* pError);
  // After Create, Open or Import failed: whether a write failed.
  bool WriteFailed() const { return m_bWriteFailed; }

  const std::vector<Execution>& Executions() const { return m_executions; }
  ExecutionLog& Log() { return m_log; }
  const ExecutionLog& Log() const { return m_log; }
  // LEDGER/ID, for messages.
  const std::string& PartDir() const { return m_strPart; }

 private:
  bool Lock(const std::string& strLedger, const std::string& strFolderId, std::string* pError);
  bool MakePart(std::string* pError);
  bool ReadPart(std::string* pError);

  std::string m_strPart;
  std::string m_strFolderId;
  FolderLock m_lock;
  std::vector<Execution> m_executions;  // as read or imported; the log holds the later ones
  ExecutionLog m_log;
  bool m_bWriteFailed = false;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_MARKET_LEDGER_H_
