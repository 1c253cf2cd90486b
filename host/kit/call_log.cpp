/*
 * Appends calls to a list while recording is on, and answers by scanning it for an exact operation
 * name.
 */
#include "host/kit/call_log.h"

#include <utility>

namespace hostkit {

void KitCallLog::Record(std::string strOp, std::vector<std::string> args) {
  if (!m_bRecording) return;
  m_calls.push_back(KitCall{std::move(strOp), std::move(args)});
}

int KitCallLog::Count(const std::string& strOp) const {
  int n = 0;
  for (const KitCall& call : m_calls) n += call.strOp == strOp ? 1 : 0;
  return n;
}

// Returns copies, so the result stays valid when more calls are recorded or the log is cleared.
std::vector<KitCall> KitCallLog::Of(const std::string& strOp) const {
  std::vector<KitCall> calls;
  for (const KitCall& call : m_calls) {
    if (call.strOp == strOp) calls.push_back(call);
  }
  return calls;
}

}  // namespace hostkit
