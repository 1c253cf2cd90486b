// The outputs' series and their one reduction.
#include "host/ocohost/reports/series.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "host/ocohost/reports/report_json.h"

namespace ocohost {

// Both ends and the pinned indices go in first, the room left under the bound is filled by
// buckets, and a last sort puts everything in order. Indices in pinned must be below n, as nothing
// here checks them.
std::vector<size_t> ReduceSeries(size_t n, size_t nBound, const std::function<double(size_t)>& high,
                                 const std::function<double(size_t)>& low,
                                 std::vector<size_t> pinned) {
  std::vector<size_t> keep;
  // A short series comes back whole, so pinned is already in it. With n == 0 this branch is always
  // taken, so n - 1 below cannot wrap.
  if (n <= nBound) {
    for (size_t i = 0; i < n; ++i) keep.push_back(i);
    return keep;
  }
  std::sort(pinned.begin(), pinned.end());
  pinned.erase(std::unique(pinned.begin(), pinned.end()), pinned.end());
  keep = pinned;
  keep.push_back(0);
  keep.push_back(n - 1);
  // Pinned entries equal to 0 or n - 1 are counted twice here, which only leaves the result
  // further below the bound. With nBound 100 and two pinned, nFixed is 4 and 48 buckets give at
  // most 4 + 96 = 100 points. The test against nFixed + 1 keeps the unsigned subtraction from
  // wrapping.
  const size_t nFixed = pinned.size() + 2;
  // Each bucket adds two points; the interior runs from 1 to n - 2.
  const size_t nBuckets = nBound > nFixed + 1 ? (nBound - nFixed) / 2 : 0;
  const size_t nInner = n - 2;
  for (size_t b = 0; b < nBuckets; ++b) {
    // One bucket's end is the next one's start, so the interior is covered without gap or overlap:
    // n = 12 with 3 buckets gives the edges 1, 4, 7 and 11.
    const size_t i0 = 1 + nInner * b / nBuckets, i1 = 1 + nInner * (b + 1) / nBuckets;
    if (i0 >= i1) continue;
    size_t iHigh = i0, iLow = i0;
    for (size_t i = i0; i < i1; ++i) {
      // Strict comparisons keep the earliest of equal points. In a flat bucket both picks are the
      // same index, which the last unique removes.
      if (high(i) > high(iHigh)) iHigh = i;
      if (low(i) < low(iLow)) iLow = i;
    }
    keep.push_back(iHigh);
    keep.push_back(iLow);
  }
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
  return keep;
}

namespace {

// As the JSON writes its numbers.
std::string CsvNumber(double f) { return nlohmann::json(JsonRound(f)).dump(); }

// The curve's points that must survive: the highest equity, the deepest drawdown and the last
// moment at the peak before it (where the drawdown's duration starts).
std::vector<size_t> EquityLandmarks(const std::vector<EquityPoint>& curve) {
  size_t iTop = 0, iDeep = 0;
  for (size_t i = 0; i < curve.size(); ++i) {
    if (curve[i].fEquity > curve[iTop].fEquity) iTop = i;
    if (curve[i].fDrawdown > curve[iDeep].fDrawdown) iDeep = i;
  }
  // Walks back from the deepest drawdown to the nearest point without one. A curve that never
  // falls leaves iDeep, and so iPeak, at 0.
  size_t iPeak = iDeep;
  while (iPeak > 0 && curve[iPeak].fDrawdown > 0) --iPeak;
  // The order matters: when landmarks share a second, EquitySeriesOf lets the last one listed win.
  return {iTop, iPeak, iDeep};
}

}  // namespace

EquitySeries EquitySeriesOf(const Session& session, const std::vector<Tick>& ticks,
                            const RunSummary& run, size_t nBound) {
  EquitySeries series;
  series.nBound = nBound;
  // The caller still gets the bound it asked for, with no points and bReduced false.
  if (run.equity.nFills == 0 || run.nOrdered < 0) return series;
  std::vector<LedgerFill> fills;
  AddLedgerFills(session, run.orders, &fills);
  std::vector<EquityPoint> curve;
  ComputeEquity(session, ticks, std::move(fills), {run.nOrdered}, &curve);
  if (curve.empty()) return series;
  const std::vector<size_t> landmarks = EquityLandmarks(curve);
  // One point a second: the second's landmark where it holds one (the deepest drawdown before
  // the peak, the peak before the top), else its last.
  std::vector<EquityPoint> seconds;
  std::vector<size_t> pinned;
  // Each pass takes the run [a, b) of points with one time. It holds at least the point at a, so
  // the loop always advances.
  for (size_t a = 0; a < curve.size();) {
    size_t b = a;
    while (b < curve.size() && curve[b].t == curve[a].t) ++b;
    size_t iPick = b - 1;
    bool bLandmark = false;
    for (size_t k : landmarks) {
      if (k < a || k >= b) continue;
      iPick = k;
      bLandmark = true;
    }
    // The size before the push is the index this second is about to get; landmarks index the
    // curve, pinned indexes the seconds.
    if (bLandmark) pinned.push_back(seconds.size());
    seconds.push_back(curve[iPick]);
    a = b;
  }
  const std::vector<size_t> keep = ReduceSeries(
      seconds.size(), nBound, [&](size_t i) { return seconds[i].fEquity; },
      [&](size_t i) { return seconds[i].fEquity; }, pinned);
  series.bReduced = keep.size() < seconds.size();
  for (size_t i : keep) series.points.push_back(seconds[i]);
  return series;
}

PriceSeries PriceSeriesOf(const Session& session, const std::vector<Tick>& ticks, int nSymbol,
                          const std::vector<__time64_t>& keep, size_t nBound) {
  PriceSeries series;
  series.nBound = nBound;
  std::vector<PricePoint> seconds;
  for (const Tick& tick : ticks) {
    if (tick.nSymbol != nSymbol) continue;
    const double f = TickPrice(session, tick);
    // Written as a negation so that NaN is dropped along with zero and negative prices.
    if (!(f > 0)) continue;
    // Only the last entry is compared, so a second is gathered into one point only if the ticks
    // come in time order.
    if (seconds.empty() || seconds.back().t != tick.t) {
      seconds.push_back({tick.t, f, f, f});
      continue;
    }
    PricePoint& p = seconds.back();
    p.fLast = f;
    p.fHigh = std::max(p.fHigh, f);
    p.fLow = std::min(p.fLow, f);
  }
  std::vector<size_t> pinned;
  // With trades at seconds 10 and 12, an event at 11 finds the entry of 12 and pins the one before
  // it, second 10. An event before the first trade pins nothing.
  for (__time64_t t : keep) {
    // The event's second, or the last traded one before it: the price it happened at.
    auto it = std::upper_bound(seconds.begin(), seconds.end(), t,
                               [](__time64_t v, const PricePoint& p) { return v < p.t; });
    if (it != seconds.begin()) pinned.push_back(static_cast<size_t>(it - seconds.begin()) - 1);
  }
  const std::vector<size_t> kept = ReduceSeries(
      seconds.size(), nBound, [&](size_t i) { return seconds[i].fHigh; },
      [&](size_t i) { return seconds[i].fLow; }, pinned);
  series.bReduced = kept.size() < seconds.size();
  for (size_t i : kept) series.points.push_back(seconds[i]);
  return series;
}

void WriteEquityCsv(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks) {
  const RunSummary run = Results(timeline, ticks);
  const EquitySeries series = EquitySeriesOf(timeline.GetSession(), ticks, run);
  // Written before the loop, so a run without fills still gives a file with its header.
  out << "time,equity,drawdown\n";
  for (const EquityPoint& p : series.points) {
    out << IsoTime(p.t) << "," << CsvNumber(p.fEquity) << "," << CsvNumber(p.fDrawdown) << "\n";
  }
}

}  // namespace ocohost
