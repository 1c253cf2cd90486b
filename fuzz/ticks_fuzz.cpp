// Any text as the tick file of a two-symbol session.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace {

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
  static ocohost::Session* s_pSession = [] {
    auto* pSession = new ocohost::Session;
    ocohost::InputError error;
    if (!ocohost::ParseSession(kSession, "/fuzz/session.toml", pSession, &error)) abort();
    return pSession;
  }();
  if (nSize > 1 << 16) return 0;
  std::vector<ocohost::Tick> ticks;
  ocohost::InputError error;
  if (!ocohost::ParseTicks(*s_pSession, std::string(reinterpret_cast<const char*>(pData), nSize),
                           "/fuzz/ticks.csv", &ticks, &error)) {
    if (error.Text().empty()) abort();
  }
  return 0;
}
