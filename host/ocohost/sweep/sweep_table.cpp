// A sweep's CSV: its header, its rows split into fields, the measures a heat map can show, and
// the identity its last column carries.
#include "host/ocohost/sweep/sweep_table.h"

#include <stdint.h>

#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/sweep/sweep_grid.h"

namespace ocohost {

namespace {

// Turns a sweep's CSV header and rows to and from text, routes results to a file or a stream, and
// derives the sweep's id. SweepIdentity feeds one running hash in a fixed order: session, tick
// files, separator, the four value lists, measure. Changing that order or any label changes the
// ids, so new shards would no longer match ones already written. No state is kept between calls.
const char* const kMeasures[] = {"pnl",    "net_pnl", "max_drawdown", "filled_lots",
                                 "orders", "lots",    "fired"};

// The name and count go in before the values, so a value moved from one list to the next changes
// the hash: price1 of 1 and 2 feeds "price1 2", "1", "2", a line each.
void HashValues(ContentHash* pHash, const char* pszName, const std::vector<std::string>& values) {
  pHash->Update(std::string(pszName) + " " + std::to_string(values.size()) + "\n");
  for (const std::string& str : values) pHash->Update(str + "\n");
}

}  // namespace

std::string Header() {
  std::string str;
  for (const char* psz : kColumns) str += std::string(str.empty() ? "" : ",") + psz;
  return str;
}

std::vector<std::string> SplitCsv(const std::string& strLine) {
  std::vector<std::string> fields = Split(strLine, ',');
  // Only the last field can hold the line end's carriage return; left there, it would make a
  // sweep_id 17 characters long and IsSweepId would refuse it.
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') {
    fields.back().pop_back();
  }
  return fields;
}

bool WriteResultText(const std::string& strPath, std::ostream& out, std::ostream& err,
                     const std::function<void(std::ostream&)>& write) {
  if (strPath.empty() || strPath == "-") {
    write(out);
    return true;
  }
  return WriteOutputFile(strPath, err, write);
}

void TellBest(const HeatMap& heatMap, const std::string& strCsvPath, std::ostream& out,
              std::ostream& err) {
  (strCsvPath.empty() || strCsvPath == "-" ? err : out) << heatMap.BestText() << "\n";
}

bool KnownMeasure(const std::string& str) {
  for (const char* psz : kMeasures) {
    if (str == psz) return true;
  }
  return false;
}

std::string MeasureHelp() {
  return "what the heat map shows and the best cell ranks by: pnl (default), net_pnl (after "
         "costs), max_drawdown, filled_lots, orders, lots or fired (the runs that fired)";
}

bool SweepIdentity(const std::string& strSession, const std::vector<std::string>& tickFiles,
                   char cSeparator, const Grid& grid, const std::string& strMeasure,
                   std::string* pId, std::string* pError) {
  ContentHash hash;
  hash.Update(std::string("ocohost sweep\n"));
  auto file = [&](const char* pszWhat, const std::string& strPath) {
    uint64_t nHash = 0, nSize = 0;
    if (!HashFile(strPath, &nHash, &nSize)) {
      *pError = strPath + ": cannot read the file";
      return false;
    }
    // The path is left out, so a moved or renamed copy of the same bytes keeps the id.
    hash.Update(std::string(pszWhat) + " " + HashText(nHash) + " " + std::to_string(nSize) + "\n");
    return true;
  };
  if (!file("session", strSession)) return false;
  for (const std::string& strFile : tickFiles) {
    if (!file("ticks", strFile)) return false;
  }
  // A zero separator is hashed as the word "found", since it names no character.
  hash.Update(std::string("separator ") + (cSeparator == 0 ? "found" : std::string(1, cSeparator)) +
              "\n");
  HashValues(&hash, "price1", grid.price1);
  HashValues(&hash, "price2", grid.price2);
  HashValues(&hash, "interval", grid.interval);
  HashValues(&hash, "volume", grid.volume);
  hash.Update("measure " + strMeasure + "\n");
  *pId = HashText(hash.Digest());
  return true;
}

// Capital digits are refused, as is an id cut short, such as the first 8 digits.
bool IsSweepId(const std::string& str) {
  if (str.size() != 16) return false;
  for (char c : str) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace ocohost
