// The whole-array market of before, the oracle of the differential tests.
#ifndef HOST_OCOHOST_MARKET_REFERENCE_MARKET_TEST_H_
#define HOST_OCOHOST_MARKET_REFERENCE_MARKET_TEST_H_

#include <vector>

#include "host/ocohost/market/run_summary.h"

namespace ocohost {
namespace reference {

// Needs ticks in time order, as the arrival is found by binary search; fills are numbered from 1
// across the SEND events.
std::vector<OrderFill> RefMatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                      const std::vector<Event>& events);
// Sorts its own copy of fills by time, equal moments keeping their order; without fills or pCurve
// the ledger is skipped.
EquityStats RefComputeEquity(const Session& session, const std::vector<Tick>& ticks,
                             std::vector<LedgerFill> fills, const std::vector<int>& windowsOf,
                             std::vector<EquityPoint>* pCurve = nullptr);
// fPnL leaves trading costs out, while the equity figures deduct them.
RunSummary RefSummarize(const Session& session, const std::vector<Tick>& ticks,
                        const std::vector<Event>& events);

}  // namespace reference
}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_REFERENCE_MARKET_TEST_H_
