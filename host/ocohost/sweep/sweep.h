// Parameter sweeps: one session played for every combination of Price 1, Price 2 and, when
// asked, the interval and the volume per send, on each day of its ticks apart (a condition fires
// once per day it runs), each run in a fresh plug-in as the session's own replay plays it, with
// the run's summary as one CSV row. Runs are numbered in a fixed order (Price 1, Price 2,
// interval, volume per send, day; the last changes fastest), so that the same sweep gives the
// same rows whatever the number of worker processes, and the K-th of N shards takes the runs
// whose number is K-1 modulo N; sweep-merge joins shards' files into the single run's file.
// Every row ends with the sweep's identity, so that shards of different sweeps are never joined.
// A heat map of one measure over the Price 1 x Price 2 grid can be drawn from the rows.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_H_
#define HOST_OCOHOST_SWEEP_SWEEP_H_

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/ocohost/exit/exit_code.h"

namespace ocohost {

// How a sweep or a merge ended.
enum class SweepEnd {
  kDone,        // every row and output written (or --help was asked)
  kRefused,     // the command line, the session, the ticks, an output or the shards are wrong:
                // nothing was written
  kPlayFailed,  // the plug-in could not be loaded, or the workers could not be started, ended
                // early or gave too few runs
  kWriteFailed  // the CSV or the heat map could not be written at the end
};

// The process exit code of a sweep's end. A sweep's worker process ends with it too, and its
// parent reads it back (EndOfWorker in sweep_runner.cpp).
inline ExitCode ExitCodeOf(SweepEnd eEnd) {
  switch (eEnd) {
    case SweepEnd::kDone:
      return kExitPlayed;
    case SweepEnd::kRefused:
      return kExitRefused;
    case SweepEnd::kPlayFailed:
      return kExitPlayFailed;
    case SweepEnd::kWriteFailed:
      // The sweep's commands have always ended with 2 here, where a run of one session gives 3.
      return kExitRefused;
  }
  return kExitPlayFailed;
}

// "ocohost sweep ..." (argv[0] is "sweep") and "ocohost sweep-merge ...": how the command
// ended, each message told on err.
SweepEnd RunSweep(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
SweepEnd RunSweepMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The values of "A:B:STEP" (or one value "A") as texts with the decimals the range is written
// with; whole numbers only when bWhole. False with *pError saying what is wrong.
bool ParseRange(const std::string& strText, bool bWhole, std::vector<std::string>* pValues,
                std::string* pError);

// The heat map of strMeasure (a column: pnl, net_pnl, max_drawdown, filled_lots, orders, lots;
// or fired, the runs that fired), summed over the days and averaged over the other swept
// settings, on the Price 1 x Price 2 grid, and the best cell of it, taken a row at a time as the
// rows come: it holds one sum per cell of the grid and one per cell and day (for the best
// cell's spread over the days), whatever the number of runs.
class HeatMap {
 public:
  // The cell the measure ranks first (the lowest max_drawdown, the highest of any other), the
  // first in grid order among equals; bFound false when no run played.
  struct Best {
    bool bFound = false;
    std::string strPrice1, strPrice2;
    double fValue = 0.0;                   // summed over the days
    double fDayLow = 0.0, fDayHigh = 0.0;  // its lowest and highest day
    size_t nDays = 0;                      // of the sweep
  };

  HeatMap(const std::vector<std::string>& columns, const std::string& strMeasure);
  // A row's fields, in the order of columns.
  void Add(const std::vector<std::string>& row);
  void Write(std::ostream& out, const std::string& strTitle) const;
  Best BestCell() const;
  // "best pnl: Price 1 100.5, Price 2 97: 63100 over 2 days (per day 21000 to 42100)"; or
  // that no run played.
  std::string BestText() const;

 private:
  struct ByValue {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Cell = std::pair<std::string, std::string>;  // (price1, price2)
  int Column(const std::string& strName) const;
  std::string TextOf(const Best& best) const;  // BestText's, of best

  std::vector<std::string> m_columns;
  std::string m_strMeasure;
  int m_c1, m_c2, m_cInterval, m_cVolume, m_cResult, m_cFired, m_cMeasure, m_cDay;
  std::set<std::string, ByValue> m_xs, m_ys;
  // (price1, price2) -> (interval, volume) -> the measure summed over the days
  std::map<Cell, std::map<std::pair<std::string, std::string>, double>> m_cells;
  // (price1, price2) -> day -> the measure summed over the other settings, and their number
  std::map<Cell, std::map<std::string, std::pair<double, int>>> m_dayCells;
  std::set<std::string> m_days;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_H_
