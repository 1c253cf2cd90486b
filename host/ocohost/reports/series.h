// The series the outputs carry over time, the equity's (--json, --equity-csv) and the page's
// prices: at most one point per second and, past a bound, reduced so that an output's size does
// not grow with the ticks. One reduction serves both, so the page and the files agree on what a
// reduced series keeps.
#ifndef HOST_OCOHOST_REPORTS_SERIES_H_
#define HOST_OCOHOST_REPORTS_SERIES_H_

#include <stddef.h>

#include <functional>
#include <ostream>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/equity.h"
#include "host/ocohost/market/run_summary.h"

namespace ocohost {

// The points a series keeps at most, once a second each.
const size_t kSeriesBound = 2000;

// Of n points in time order, the indices to keep, ascending, unique: all of them when n <= nBound;
// else the first, the last, every index of pinned, and of each of equal buckets of the others the
// point of the highest high and that of the lowest low, at most nBound in all unless pinned
// alone holds more.
std::vector<size_t> ReduceSeries(size_t n, size_t nBound, const std::function<double(size_t)>& high,
                                 const std::function<double(size_t)>& low,
                                 std::vector<size_t> pinned);

struct EquitySeries {
  size_t nBound = kSeriesBound;
  bool bReduced = false;
  std::vector<EquityPoint> points;  // empty when nothing filled: the equity stayed 0
};

// The run's equity once a second (the second's last point, or the one of its peak or deepest
// drawdown), reduced past nBound with the peak before the deepest drawdown, that drawdown and
// the highest equity kept as they are.
EquitySeries EquitySeriesOf(const Session& session, const std::vector<Tick>& ticks,
                            const RunSummary& run, size_t nBound = kSeriesBound);

// A symbol's prices once a second: the second's last, highest and lowest trade.
struct PricePoint {
  __time64_t t = 0;
  double fLast = 0, fHigh = 0, fLow = 0;
};

struct PriceSeries {
  size_t nBound = kSeriesBound;
  bool bReduced = false;
  std::vector<PricePoint> points;
};

// Symbol nSymbol's trades (price above 0) once a second, reduced past nBound keeping the
// seconds of keep (the events drawn on it).
PriceSeries PriceSeriesOf(const Session& session, const std::vector<Tick>& ticks, int nSymbol,
                          const std::vector<__time64_t>& keep, size_t nBound = kSeriesBound);

// --equity-csv: "time,equity,drawdown", then a row per point of the series.
void WriteEquityCsv(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_SERIES_H_
