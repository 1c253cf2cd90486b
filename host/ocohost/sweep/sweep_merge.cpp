// sweep-merge: the CSV files of a sweep's shards read back and joined, in run order, into the
// file the whole sweep writes; the runs must add up to one sweep, each once. Streamed: a first
// pass checks every row and notes where each stretch of rows in run order starts (a shard's
// file, or each shard in a file of several one after another); the stretches are then merged
// by run number, once to find a run missing or given twice before anything is written, once to
// write. Memory grows with the number of stretches, not of rows.
#include "host/ocohost/sweep/sweep.h"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <memory>
#include <queue>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/os/output_stream.h"
#include "host/ocohost/os/paths.h"
#include "host/ocohost/sweep/sweep_table.h"

namespace ocohost {

namespace {

// Rows of one file, in run order, from a place in it.
struct Stretch {
  std::string strFile;
  std::streamoff nOffset = 0;  // of its first row
  int nLine = 0;               // of its first row
};

// What the first pass found: the stretches, the sweep they make and the rows they hold.
struct Shards {
  std::vector<Stretch> stretches;
  long long nRuns = -1;
  long long nRows = 0;
  std::string strSweepId, strIdWhere;
};

// Tells err what is wrong where in the shards; false, for the caller to return.
bool Fail(std::ostream& err, const std::string& strFile, int nLine, const std::string& strField,
          const std::string& strMessage) {
  err << InputError{strFile, nLine, strField, strMessage}.Text() << "\n";
  return false;
}

// A row's run number, or -1 when its first field is none.
long long RunOf(const std::string& strLine) {
  char* pEnd = nullptr;
  const long long nRun = strtoll(strLine.c_str(), &pEnd, 10);
  return *pEnd == ',' && pEnd != strLine.c_str() && nRun >= 0 ? nRun : -1;
}

// A row of runs checked against the rows before it, and counted in *pShards (the first one
// gives the sweep's identity): the row's run, or -1 with the message on err.
long long CheckRow(const std::string& strFile, int nLine, const std::string& strLine,
                   Shards* pShards, std::ostream& err) {
  Shards& shards = *pShards;
  const std::vector<std::string> fields = SplitCsv(strLine);
  if (fields.size() != kColumnCount) {
    Fail(err, strFile, nLine, "",
         std::to_string(fields.size()) + " fields where the header has " +
             std::to_string(kColumnCount));
    return -1;
  }
  const long long nRun = RunOf(strLine);
  const long long nOf = atoll(fields[1].c_str());
  if (nRun < 0 || nOf <= nRun) {
    Fail(err, strFile, nLine, "run", "\"" + fields[0] + "\" is no run of " + fields[1]);
    return -1;
  }
  if (shards.nRuns >= 0 && nOf != shards.nRuns) {
    Fail(err, strFile, nLine, "runs",
         "a sweep of " + fields[1] + " runs, where the files before are of " +
             std::to_string(shards.nRuns) + ": shards of different sweeps");
    return -1;
  }
  const std::string& strId = fields.back();
  if (!IsSweepId(strId)) {
    Fail(err, strFile, nLine, "sweep_id",
         "\"" + strId + "\" is no sweep's identity (16 hexadecimal digits)");
    return -1;
  }
  if (!shards.strSweepId.empty() && strId != shards.strSweepId) {
    Fail(err, strFile, nLine, "sweep_id",
         "sweep " + strId + ", where " + shards.strIdWhere + " is of sweep " + shards.strSweepId +
             ": shards of different sweeps (another session, ticks, grid or measure)");
    return -1;
  }
  if (shards.strSweepId.empty()) {
    shards.strSweepId = strId;
    shards.strIdWhere = strFile + ":" + std::to_string(nLine);
  }
  shards.nRuns = nOf;
  ++shards.nRows;
  return nRun;
}

// One file's rows checked, its stretches onto *pShards; false when it is refused (told on err).
bool Scan(const std::string& strFile, Shards* pShards, std::ostream& err) {
  Shards& shards = *pShards;
  std::ifstream in(FsPath(strFile), std::ios::binary);
  if (!in) return Fail(err, strFile, 0, "", "cannot open the file");
  std::string strLine;
  int nLine = 0;
  std::streamoff nOffset = 0;
  long long nPrevious = -1;  // the last run of the current stretch
  while (std::getline(in, strLine)) {
    ++nLine;
    const std::streamoff nStart = nOffset;
    nOffset += static_cast<std::streamoff>(strLine.size()) + 1;
    if (in.eof()) {
      return Fail(err, strFile, nLine, "",
                  "the last line is cut (no line end): a shard still being written, or torn");
    }
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (nLine == 1 && strLine != Header()) {
      return Fail(err, strFile, 1, "", "not a sweep's CSV (its header differs)");
    }
    // Shards' outputs may come one after another in one file, each with its header.
    if (strLine.empty() || strLine == Header()) {
      nPrevious = -1;
      continue;
    }
    const long long nRun = CheckRow(strFile, nLine, strLine, &shards, err);
    if (nRun < 0) return false;
    if (nRun <= nPrevious || nPrevious < 0) shards.stretches.push_back({strFile, nStart, nLine});
    nPrevious = nRun;
  }
  if (in.bad()) return Fail(err, strFile, 0, "", "cannot read the file");
  return true;
}

// Reads one stretch a row at a time.
class StretchReader {
 public:
  explicit StretchReader(const Stretch& stretch)
      : m_stretch(stretch),
        m_in(FsPath(stretch.strFile), std::ios::binary),
        m_nLine(stretch.nLine - 1) {
    m_in.seekg(stretch.nOffset);
  }
  // The next row of the stretch into m_strLine and m_nRun; false at its end.
  bool Next() {
    if (!std::getline(m_in, m_strLine)) return false;
    ++m_nLine;
    if (!m_strLine.empty() && m_strLine.back() == '\r') m_strLine.pop_back();
    const long long nRun = RunOf(m_strLine);
    if (nRun < 0 || nRun <= m_nRun) return false;  // a header, a blank line, or the next stretch
    m_nRun = nRun;
    return true;
  }
  std::string Where() const { return m_stretch.strFile + ":" + std::to_string(m_nLine); }

  const Stretch& m_stretch;
  std::ifstream m_in;
  std::string m_strLine;
  long long m_nRun = -1;
  int m_nLine;
};

// The rows of every stretch in run order to onRow (null: only checked); false when a run is
// missing or given twice, or a file cannot be opened (told on err).
bool Merge(const Shards& shards, const std::function<void(const std::string&)>& onRow,
           std::ostream& err) {
  std::vector<std::unique_ptr<StretchReader>> readers;
  auto later = [&](size_t a, size_t b) { return readers[a]->m_nRun > readers[b]->m_nRun; };
  std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heads(later);
  for (const Stretch& stretch : shards.stretches) {
    readers.push_back(std::make_unique<StretchReader>(stretch));
    if (!readers.back()->m_in) return Fail(err, stretch.strFile, 0, "", "cannot open the file");
    if (readers.back()->Next()) heads.push(readers.size() - 1);
  }
  long long nNext = 0;
  std::string strLast, strLastWhere;
  while (!heads.empty() && readers[heads.top()]->m_nRun <= nNext) {
    const size_t k = heads.top();
    heads.pop();
    StretchReader& reader = *readers[k];
    if (reader.m_nRun < nNext) {
      const std::string strRun = std::to_string(reader.m_nRun);
      return Fail(err, reader.m_stretch.strFile, reader.m_nLine, "run",
                  reader.m_strLine == strLast
                      ? "run " + strRun + " comes twice, also at " + strLastWhere +
                            " (a shard given twice?)"
                      : "run " + strRun + " differs from the one at " + strLastWhere);
    }
    if (onRow) onRow(reader.m_strLine);
    strLast = reader.m_strLine;
    strLastWhere = reader.Where();
    ++nNext;
    if (reader.Next()) heads.push(k);
  }
  if (nNext != shards.nRuns) {
    err << "ocohost sweep-merge: the files hold " << shards.nRows << " of the sweep's "
        << shards.nRuns << " runs; run " << nNext
        << " is missing (a shard not run, or not given?)\n";
    return false;
  }
  return true;
}

// A merge's command line.
struct MergeOptions {
  std::vector<std::string> inputs;
  std::string strOut, strSvg, strMeasure = "pnl", strTitle;
};

// False with *pEnd when the merge ends here: --help, or a command line refused (told on err).
// The heat map's title is --title, else the --session's, else "sweep".
bool ParseMergeOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       MergeOptions* pOptions, SweepEnd* pEnd) {
  MergeOptions& o = *pOptions;
  CLI::App app{
      "ocohost sweep-merge: joins the CSV files of a sweep's shards (ocohost sweep --shard K/N) "
      "into the file the whole sweep writes, and draws its heat map.",
      "ocohost sweep-merge"};
  std::string strSession;
  app.add_option("shards", o.inputs, "the shards' CSV files")->required();
  app.add_option("--out", o.strOut, "the merged CSV file (default: stdout)");
  app.add_option("--svg", o.strSvg, "also draw the heat map (SVG)");
  app.add_option("--measure", o.strMeasure, MeasureHelp());
  app.add_option("--title", o.strTitle,
                 "the heat map's title (default: the session's, else \"sweep\")");
  app.add_option("--session", strSession,
                 "the swept session, whose title the heat map takes as the sweep's own does");
  app.allow_windows_style_options(false);
  *pEnd = SweepEnd::kRefused;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (app.exit(e, out, err) == 0) *pEnd = SweepEnd::kDone;
    return false;
  }
  if (o.strTitle.empty() && !strSession.empty()) {
    Session session;
    InputError error;
    if (!LoadSession(strSession, &session, &error)) {
      err << error.Text() << "\n";
      return false;
    }
    o.strTitle = session.strTitle.empty() ? session.strFile : session.strTitle;
  }
  if (o.strTitle.empty()) o.strTitle = "sweep";
  if (!KnownMeasure(o.strMeasure)) {
    err << "ocohost sweep-merge: --measure: \"" << o.strMeasure << "\" is not " << MeasureHelp()
        << "\n";
    return false;
  }
  return true;
}

}  // namespace

SweepEnd RunSweepMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  MergeOptions o;
  SweepEnd eEnd = SweepEnd::kDone;
  if (!ParseMergeOptions(argc, argv, out, err, &o, &eEnd)) return eEnd;
  Shards shards;
  for (const std::string& strFile : o.inputs) {
    if (!Scan(strFile, &shards, err)) return SweepEnd::kRefused;
  }
  if (shards.nRuns < 0) {
    Fail(err, o.inputs.front(), 0, "", "no runs");
    return SweepEnd::kRefused;
  }
  if (!Merge(shards, nullptr, err)) return SweepEnd::kRefused;

  OutputStream csv(o.strOut, &out);
  if (!csv.Open(err)) return SweepEnd::kRefused;
  csv.Stream() << Header() << "\n";
  HeatMap heatMap(std::vector<std::string>(std::begin(kColumns), std::end(kColumns)), o.strMeasure);
  // Fails only where a file has changed since it was checked.
  if (!Merge(
          shards,
          [&](const std::string& strLine) {
            csv.Stream() << strLine << "\n";
            heatMap.Add(SplitCsv(strLine));
          },
          err)) {
    return SweepEnd::kRefused;
  }
  if (!csv.Commit(err)) return SweepEnd::kWriteFailed;
  TellBest(heatMap, o.strOut, out, err);
  if (o.strSvg.empty()) return SweepEnd::kDone;
  return WriteResultText(o.strSvg, out, err,
                         [&](std::ostream& file) { heatMap.Write(file, o.strTitle); })
             ? SweepEnd::kDone
             : SweepEnd::kWriteFailed;
}

}  // namespace ocohost
