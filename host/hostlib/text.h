// The CP950 bytes of a CString as a std::string, and back: the host library and its callers keep
// symbol data as plain bytes.
#ifndef HOST_HOSTLIB_TEXT_H_
#define HOST_HOSTLIB_TEXT_H_

#include <string>

#include "platform/afx/afx.h"

namespace hostkit {

// Every byte of the text, embedded NULs included; nothing is converted.
inline std::string Bytes(const CString& str) {
  return std::string(str.GetString(), str.GetLength());
}
inline CString ToCString(const std::string& str) {
  return CString(str.data(), static_cast<int>(str.size()));
}

}  // namespace hostkit

#endif  // HOST_HOSTLIB_TEXT_H_
