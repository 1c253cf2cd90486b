// Parameter sweeps: one session played for every combination of Price 1, Price 2 and, when
// asked, the interval and the volume per send, on each day of its ticks apart (a condition fires
// once per day it runs), each run in a fresh plug-in as the session's own replay plays it, with
// the run's summary as one CSV row. Runs are numbered in a fixed order (Price 1, Price 2,
// interval, volume per send, day; the last changes fastest), so that the same sweep gives the
// same rows whatever the number of worker processes, and the K-th of N shards takes the runs
// whose number is K-1 modulo N; sweep-merge joins shards' files into the single run's file.
// A heat map of one measure over the Price 1 x Price 2 grid can be drawn from the rows.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_H_
#define HOST_OCOHOST_SWEEP_SWEEP_H_

#include <ostream>
#include <string>
#include <vector>

namespace ocohost {

// "ocohost sweep ..." (argv[0] is "sweep") and "ocohost sweep-merge ...". Exit codes as
// RunOcohost's.
int RunSweep(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
int RunSweepMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The values of "A:B:STEP" (or one value "A") as texts with the decimals the range is written
// with; whole numbers only when bWhole. False with *pError saying what is wrong.
bool ParseRange(const std::string& strText, bool bWhole, std::vector<std::string>* pValues,
                std::string* pError);

// The rows of a sweep's CSV: its fields by column, as the file has them.
struct SweepTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  int Column(const std::string& strName) const;  // -1 when there is none
};

// The heat map of strMeasure (a column: pnl, filled_lots, orders, lots; or fired, the runs that
// fired), summed over the days and averaged over the other swept settings, on the
// Price 1 x Price 2 grid.
void WriteHeatMap(std::ostream& out, const SweepTable& table, const std::string& strMeasure,
                  const std::string& strTitle);

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_H_
