// Any text as a session file: it loads or gets an error naming a line, and never crashes or runs
// into the TOML library's undefined behaviour.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "host/ocohost/inputs/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize > 1 << 16) return 0;
  const std::string strText(reinterpret_cast<const char*>(pData), nSize);
  ocohost::Session session;
  ocohost::InputError error;
  if (!ocohost::ParseSession(strText, "/fuzz/session.toml", &session, &error)) {
    if (error.Text().empty()) abort();
  }
  return 0;
}
