// A record of the calls that reach one of the kit's objects: each call's operation and its
// arguments as text, in order, so a test can assert what crossed the boundary.
#ifndef HOST_HOSTLIB_CALL_LOG_H_
#define HOST_HOSTLIB_CALL_LOG_H_

#include <string>
#include <vector>

namespace hostkit {

// One recorded call: the operation's name and its arguments as text ("%.4f" for prices).
struct KitCall {
  std::string strOp;
  std::vector<std::string> args;
};

// Every recording object of the kit derives from it or holds one.
class KitCallLog {
 public:
  // Appends the call while recording is on.
  void Record(std::string strOp, std::vector<std::string> args = {});
  // Every call recorded, in order.
  const std::vector<KitCall>& Calls() const { return m_calls; }
  // How many recorded calls are of strOp.
  int Count(const std::string& strOp) const;
  // The calls of one operation, in order.
  std::vector<KitCall> Of(const std::string& strOp) const;
  void ClearCalls() { m_calls.clear(); }
  // Off, nothing is recorded and the argument texts are not made: a long run keeps a flat
  // footprint and pays nothing per call. On by default, for the tests.
  void SetRecording(bool bOn) { m_bRecording = bOn; }
  bool Recording() const { return m_bRecording; }

 private:
  std::vector<KitCall> m_calls;
  bool m_bRecording = true;
};

}  // namespace hostkit

#endif  // HOST_HOSTLIB_CALL_LOG_H_
