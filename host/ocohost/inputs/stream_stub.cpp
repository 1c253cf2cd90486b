/*
 * Loads all the ticks with LoadTicks first, then hands them to the sink in batches of at most
 * kTickBatch.
 */
#include "host/ocohost/inputs/ticks.h"
namespace ocohost {
bool StreamTicks(const Session& session, const std::vector<std::string>& paths, const TickOptions& options,
                 TickSink& sink, InputError* pError) {
  std::vector<Tick> ticks;
  if (!LoadTicks(session, paths, options, &ticks, pError)) return false;
  for (size_t i = 0; i < ticks.size(); i += kTickBatch) {
    // A sink that declines a batch ends the run early, still as a success.
    if (!sink.Take(ticks.data() + i, std::min(kTickBatch, ticks.size() - i))) return true;
  }
  return true;
}
bool IsStreamedInput(const std::string& strPath) { return strPath == "-"; }
}
