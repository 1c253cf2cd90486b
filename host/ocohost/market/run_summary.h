// The results of one finished replay (events/run_results.h) worked out from the session, its
// ticks and the timeline's events.
#ifndef HOST_OCOHOST_MARKET_RUN_SUMMARY_H_
#define HOST_OCOHOST_MARKET_RUN_SUMMARY_H_

#include <vector>

#include "host/ocohost/events/run_results.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/equity.h"
#include "host/ocohost/market/fills.h"

namespace ocohost {

// The run's results. Reads only the session, its ticks and the timeline's events, so any caller
// can work them out for a finished replay.
RunSummary Summarize(const Session& session, const std::vector<Tick>& ticks,
                     const std::vector<Event>& events);

// The run's results: those the replay stored with its summary event, else worked out now.
RunSummary Results(const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_RUN_SUMMARY_H_
