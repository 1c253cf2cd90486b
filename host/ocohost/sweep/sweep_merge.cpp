// sweep-merge: the CSV files of a sweep's shards read back and joined, in run order, into the
// file the whole sweep writes; the runs must add up to one sweep, each once.
#include "host/ocohost/sweep/sweep.h"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <map>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/sweep/sweep_table.h"

namespace ocohost {

int RunSweepMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "ocohost sweep-merge: joins the CSV files of a sweep's shards (ocohost sweep --shard K/N) "
      "into the file the whole sweep writes, and draws its heat map.",
      "ocohost sweep-merge"};
  std::vector<std::string> inputs;
  std::string strOut, strSvg, strMeasure = "pnl", strTitle, strSession;
  app.add_option("shards", inputs, "the shards' CSV files")->required();
  app.add_option("--out", strOut, "the merged CSV file (default: stdout)");
  app.add_option("--svg", strSvg, "also draw the heat map (SVG)");
  app.add_option("--measure", strMeasure, MeasureHelp());
  app.add_option("--title", strTitle,
                 "the heat map's title (default: the session's, else \"sweep\")");
  app.add_option("--session", strSession,
                 "the swept session, whose title the heat map takes as the sweep's own does");
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int nCode = app.exit(e, out, err);
    return nCode == 0 ? 0 : 2;
  }
  if (strTitle.empty() && !strSession.empty()) {
    Session session;
    InputError error;
    if (!LoadSession(strSession, &session, &error)) {
      err << error.Text() << "\n";
      return 2;
    }
    strTitle = session.strTitle.empty() ? session.strFile : session.strTitle;
  }
  if (strTitle.empty()) strTitle = "sweep";
  if (!KnownMeasure(strMeasure)) {
    err << "ocohost sweep-merge: --measure: \"" << strMeasure << "\" is not " << MeasureHelp()
        << "\n";
    return 2;
  }
  SweepTable table;
  table.columns.assign(std::begin(kColumns), std::end(kColumns));
  std::map<long long, std::vector<std::string>> rows;
  std::map<long long, std::string> where;
  long long nRuns = -1;
  auto fail = [&](const std::string& strFile, int nLine, const std::string& strField,
                  const std::string& strMessage) {
    err << InputError{strFile, nLine, strField, strMessage}.Text() << "\n";
    return 2;
  };
  for (const std::string& strFile : inputs) {
    std::ifstream in(strFile, std::ios::binary);
    if (!in) return fail(strFile, 0, "", "cannot open the file");
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
      ++nLine;
      if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
      if (nLine == 1 && strLine != Header()) {
        return fail(strFile, 1, "", "not a sweep's CSV (its header differs)");
      }
      // Shards' outputs may come one after another in one file, each with its header.
      if (strLine.empty() || strLine == Header()) continue;
      std::vector<std::string> fields = SplitCsv(strLine);
      if (fields.size() != table.columns.size()) {
        return fail(strFile, nLine, "",
                    std::to_string(fields.size()) + " fields where the header has " +
                        std::to_string(table.columns.size()));
      }
      char* pEnd = nullptr;
      const long long nRun = strtoll(fields[0].c_str(), &pEnd, 10);
      const long long nOf = atoll(fields[1].c_str());
      if (*pEnd != '\0' || nRun < 0 || nOf <= nRun)
        return fail(strFile, nLine, "run", "\"" + fields[0] + "\" is no run of " + fields[1]);
      if (nRuns >= 0 && nOf != nRuns) {
        return fail(strFile, nLine, "runs",
                    "a sweep of " + fields[1] + " runs, where the files before are of " +
                        std::to_string(nRuns) + ": shards of different sweeps");
      }
      nRuns = nOf;
      const std::string strHere = strFile + ":" + std::to_string(nLine);
      const auto it = rows.find(nRun);
      if (it != rows.end() && it->second != fields) {
        return fail(strFile, nLine, "run",
                    "run " + fields[0] + " differs from the one at " + where[nRun]);
      }
      where.emplace(nRun, strHere);
      rows[nRun] = std::move(fields);
    }
  }
  if (nRuns < 0) return fail(inputs.front(), 0, "", "no runs");
  if (static_cast<long long>(rows.size()) != nRuns) {
    long long nMissing = 0;
    while (rows.count(nMissing) != 0) ++nMissing;
    err << "ocohost sweep-merge: the files hold " << rows.size() << " of the sweep's " << nRuns
        << " runs; run " << nMissing << " is missing (a shard not run, or not given?)\n";
    return 2;
  }
  for (auto& row : rows) table.rows.push_back(std::move(row.second));
  return WriteOutputs(table, strOut, strSvg, strMeasure, strTitle, out, err) ? 0 : 2;
}

}  // namespace ocohost
