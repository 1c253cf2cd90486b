// A sweep's CSV as the runner and the merge both write it: its columns, its rows split into
// fields, the measures a heat map can show, and the sweep's identity.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_
#define HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_

#include <stddef.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/sweep/sweep.h"
#include "host/ocohost/sweep/sweep_grid.h"

namespace ocohost {

// The CSV's columns, in their order.
inline const char* const kColumns[] = {
    "run", "runs", "day", "price1", "price2", "interval", "volume_per_order", "result", "fired",
    "fired_time", "fired_price", "orders", "lots", "filled_lots", "average_fill", "pnl", "position",
    "max_drawdown", "net_pnl",
    // Last, whatever columns come before it: sweep-merge and scripts find it at the end.
    "sweep_id"};
inline const size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];

// The header line of the CSV.
std::string Header();

// A CSV line's fields, without a line end's carriage return.
std::vector<std::string> SplitCsv(const std::string& strLine);

// Calls write on strPath's file, or on out for "" and "-". False when the file cannot be
// written (err says so).
bool WriteResultText(const std::string& strPath, std::ostream& out, std::ostream& err,
                     const std::function<void(std::ostream&)>& write);

// Tells the heat map's best cell (HeatMap::BestText) on out when the CSV went to a file, else
// on err, so that a CSV on stdout stays a CSV.
void TellBest(const HeatMap& heatMap, const std::string& strCsvPath, std::ostream& out,
              std::ostream& err);

// The measures a heat map can show, and the --measure option's help that names them.
bool KnownMeasure(const std::string& str);
std::string MeasureHelp();

// What a sweep is, as the sweep_id column writes it: 16 hexadecimal digits of the content hash of
// the session file's bytes, the tick files' bytes (in the order they play), the separator they
// are read with, the swept values and the measure. Two shards of one sweep have the same; a
// change to any of these gives another. False with *pError when a file cannot be read.
bool SweepIdentity(const std::string& strSession, const std::vector<std::string>& tickFiles,
                   char cSeparator, const Grid& grid, const std::string& strMeasure,
                   std::string* pId, std::string* pError);

// The identity's form: 16 lowercase hexadecimal digits.
bool IsSweepId(const std::string& str);

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_
