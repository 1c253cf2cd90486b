// Any text as the tick file of a two-symbol session, read as the rows come and by the general
// reader alone: both give the same ticks, message and warning.
#include <stdint.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace {

// The two symbols differ in what a price depends on: one has two decimals, a stepped ladder and a
// trading window, the other no decimals, a fixed tick and no window. An edit must keep this text a
// valid session, or the first input aborts.
const char kSession[] = R"(ticks = "ticks.csv"
[exchanges]
TW = 1
TF = 2
[ladders.twse]
decimals = 2
rows = [{ from = 0, to = 1000, tick = 1 }, { from = 1000, tick = 5 }]
[ladders.index]
decimals = 0
fixed_tick = 1
[[symbols]]
id = "8888.TW"
name = "A"
type = 2
decimals = 2
ladder = "twse"
lot = 1000
windows = ["09:00-13:30"]
[[symbols]]
id = "IXF.TF"
name = "B"
type = 1
decimals = 0
ladder = "index"
[order]
symbol = "8888.TW"
type = "stock"
side = "B"
volume = 2000
[panel]
price1 = "101.5"
price2 = "96"
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // Parsed on the first call and kept for the life of the process, so each later input costs only
  // the tick parsing.
  static ocohost::Session* s_pSession = [] {
    auto* pSession = new ocohost::Session;
    ocohost::InputError error;
    if (!ocohost::ParseSession(kSession, "/fuzz/session.toml", pSession, &error)) abort();
    return pSession;
  }();
  if (nSize > 1 << 16) return 0;
  const std::string strText(reinterpret_cast<const char*>(pData), nSize);
  std::vector<ocohost::Tick> ticks[2];
  ocohost::InputError errors[2];
  std::ostringstream warnings[2];
  bool bOk[2];
  // Pass 0 runs with the default row reading, pass 1 with the general reader alone. Each has its
  // own ticks, error and warning stream, so nothing from the first pass can hide a difference in
  // the second.
  for (int k = 0; k < 2; ++k) {
    ocohost::TickOptions options;
    options.bGeneralRowsOnly = k == 1;
    options.pWarnings = &warnings[k];
    bOk[k] = ocohost::ParseTicks(*s_pSession, strText, "/fuzz/ticks.csv", &ticks[k], &errors[k],
                                 options);
    if (!bOk[k] && errors[k].Text().empty()) abort();
  }
  // The sizes must match before the loop below, which indexes both lists by the length of the
  // first. Inputs that both passes refuse are compared too, including any ticks stored before the
  // error.
  if (bOk[0] != bOk[1] || errors[0].Text() != errors[1].Text() ||
      warnings[0].str() != warnings[1].str() || ticks[0].size() != ticks[1].size()) {
    abort();
  }
  for (size_t i = 0; i < ticks[0].size(); ++i) {
    const ocohost::Tick &a = ticks[0][i], &b = ticks[1][i];
    if (a.t != b.t || a.nDate != b.nDate || a.nTime != b.nTime || a.nRaw != b.nRaw ||
        a.nSymbol != b.nSymbol || a.nLine != b.nLine || a.nMilli != b.nMilli ||
        a.cSettlement != b.cSettlement) {
      abort();
    }
  }
  return 0;
}
