// The sweep command: its options, each run played in a fresh plug-in here or in worker
// processes, the rows written in run order as they come under a progress bar. Runs are numbered
// and decoded as they are played and rows leave as soon as the ones before them have, so that
// memory does not grow with the number of runs.
#include "host/ocohost/sweep/sweep.h"

#include <stdio.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <thread>

#include "host/kit/host_objects.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/os/output_stream.h"
#include "host/ocohost/play/play_condition.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/reports/summary_text.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/exit/exit_code.h"
#include "host/ocohost/sweep/day_cache.h"
#include "host/ocohost/sweep/sweep_dispatch.h"
#include "host/ocohost/sweep/sweep_grid.h"
#include "host/ocohost/sweep/sweep_table.h"
#include "host/ocohost/sweep/workers.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

namespace {

const long long kDefaultMaxRuns = 100000;
// Sweeps that end within this many seconds show no bar.
const int kProgressAfterSeconds = 2;
// The ticks a player keeps of the days it has played (beside the day it plays): a sweep of a
// few days reads each once, one of many days holds no more than this.
const size_t kDayCacheBytes = 16 << 20;

// Plays one run in a fresh plug-in and gives its CSV row (without the line end).
class RunPlayer {
 public:
  RunPlayer(const Session& session, const Grid& grid, const std::string& strPlugin,
            const std::string& strSweepId, DayCache& days)
      : m_session(session),
        m_grid(grid),
        m_strPlugin(strPlugin),
        m_strSweepId(strSweepId),
        m_days(days) {}

  // False with *pError when the day's ticks cannot be read or the plug-in cannot be loaded.
  bool Play(const Unit& u, std::string* pRow, std::string* pError) {
    InputError readError;
    const std::vector<Tick>* pTicks = m_days.Day(static_cast<size_t>(u.nDay), &readError);
    if (pTicks == nullptr) {
      *pError = readError.Text();
      return false;
    }
    Session session = m_session;
    session.panel.strPrice1 = m_grid.price1[u.nPrice1];
    session.panel.strPrice2 = m_grid.price2[u.nPrice2];
    if (!m_grid.interval[u.nInterval].empty()) {
      session.order.m_nInterval = atoi(m_grid.interval[u.nInterval].c_str());
    }
    if (!m_grid.volume[u.nVolume].empty()) {
      session.order.m_nVolDivide = atoi(m_grid.volume[u.nVolume].c_str());
    }
    const std::vector<Tick>& ticks = *pTicks;
    FillRegistry(session);
    hostkit::KitRuleHost host;
    Timeline timeline(session);
    PlayRequest request;
    request.strModulePath = m_strPlugin;
    const PlayResult played = PlayCondition(session, ticks, request, host, timeline);
    if (!played.bStarted) {
      *pError = played.strError;
      return false;
    }
    TakeMessageBoxTexts();
    *pRow = Row(u, session, timeline, played.eEnd);
    return true;
  }

 private:
  std::string Row(const Unit& u, const Session& session, const Timeline& timeline,
                  PlayEnd eEnd) const {
    std::vector<std::string> f = {std::to_string(u.nRun),
                                  std::to_string(m_grid.Runs()),
                                  DateText(m_grid.days[u.nDay]),
                                  m_grid.price1[u.nPrice1],
                                  m_grid.price2[u.nPrice2],
                                  std::to_string(session.order.m_nInterval),
                                  std::to_string(session.order.m_nVolDivide)};
    const std::vector<const Event*> summaries = timeline.Of(EventKind::SUMMARY);
    const RunSummary* pRun =
        summaries.empty() || !summaries.back()->pRun ? nullptr : summaries.back()->pRun.get();
    f.push_back(eEnd == PlayEnd::kPlayed                   ? "ok"
                : !timeline.Of(EventKind::NO_TASK).empty() ? "no_task"
                                                           : "error");
    if (pRun == nullptr) {
      f.resize(kColumnCount - 1);
    } else {
      const RunSummary& r = *pRun;
      const int nTriggerDP = SymbolDecimals(session, r.nTrigger);
      const int nOrderDP = SymbolDecimals(session, r.nOrdered);
      f.push_back(!r.bFired ? "" : r.nSide == 1 ? "price1" : "price2");
      f.push_back(r.bFired ? SessionTime(r.tFired) : "");
      f.push_back(r.bFired ? PriceText(r.fFiredAt, nTriggerDP) : "");
      f.push_back(std::to_string(r.nOrders));
      f.push_back(std::to_string(r.nLots));
      f.push_back(std::to_string(r.nFilledLots));
      f.push_back(r.fAverageFill ? PriceText(*r.fAverageFill, nOrderDP) : "");
      f.push_back(PriceText(std::fabs(r.fPnL) < 1e-9 ? 0.0 : r.fPnL, nOrderDP));
      f.push_back(std::to_string(r.nPosition));
      f.push_back(PriceText(r.equity.fMaxDrawdown, nOrderDP));
      const double fNet = r.NetPnL();
      f.push_back(PriceText(std::fabs(fNet) < 1e-9 ? 0.0 : fNet, nOrderDP));
    }
    f.push_back(m_strSweepId);
    std::string str;
    for (size_t i = 0; i < f.size(); ++i) str += (i == 0 ? "" : ",") + f[i];
    return str;
  }

  const Session& m_session;
  const Grid& m_grid;
  std::string m_strPlugin;
  std::string m_strSweepId;
  DayCache& m_days;
};

// A bar with the time left, on a terminal.
class Progress {
 public:
  // With a null stream the runs are still counted but nothing is drawn. The clock for the time
  // left starts here, so the object should be made just before the runs begin.
  Progress(std::ostream* pOut, long long nTotal)
      : m_pOut(pOut), m_nTotal(nTotal), m_tStart(std::chrono::steady_clock::now()) {}

  void Step() {
    ++m_nDone;
    if (m_pOut == nullptr) return;
    const double fElapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tStart).count();
    // The last run is drawn whatever the time elapsed; Done wipes the bar afterwards.
    if (fElapsed < kProgressAfterSeconds && m_nDone < m_nTotal) return;
    char bar[41];
    // 30 of 120 runs fill 30 * 40 / 120 = 10 of the 40 places. The max keeps a total of 0 from
    // dividing by zero.
    const int nFull = static_cast<int>(m_nDone * 40 / std::max(m_nTotal, 1LL));
    for (int i = 0; i < 40; ++i) bar[i] = i < nFull ? '#' : '.';
    bar[40] = 0;
    // The mean time per run so far, times the runs left: 10 of 40 done in 5 s gives 0.5 s each and
    // 15 s left. m_nDone is at least 1 here, having just been raised.
    const double fLeft =
        fElapsed / static_cast<double>(m_nDone) * static_cast<double>(m_nTotal - m_nDone);
    *m_pOut << "\r[" << bar << "] " << m_nDone << "/" << m_nTotal << " runs, about "
            << Duration(static_cast<long long>(fLeft + 0.5)) << " left   ";
    m_pOut->flush();
  }
  // Blanks the line and returns to its start. The callers do this before they write an error,
  // which would otherwise land on the bar.
  void Done() {
    if (m_pOut != nullptr && m_nDone > 0) *m_pOut << "\r" << std::string(78, ' ') << "\r";
  }

 private:
  std::ostream* m_pOut;
  long long m_nTotal;
  long long m_nDone = 0;
  std::chrono::steady_clock::time_point m_tStart;
};

// A sweep's command line, with the shard and the worker it names.
struct SweepOptions {
  std::string strSession, strPrice1, strPrice2, strInterval, strVolume, strOut, strSvg;
  std::string strShard, strWorker, strPlugin, strSeparator, strMeasure = "pnl";
  std::vector<std::string> tickPaths;
  // hardware_concurrency() may return 0 when the number is not known; one worker is the least.
  int nWorkers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  long long nMaxRuns = kDefaultMaxRuns;
  bool bNoProgress = false;
  // Shard 1 of 1 is the whole sweep, which is what remains when --shard is not given.
  long long nShard = 1, nShards = 1;
  long long nWorker = 0, nWorkerCount = 0;  // 0 of 0: not a worker
};

// Where rows go, in run order: the CSV, the heat map's sums and the bar.
class RowSink {
 public:
  // pHeatMap is null when no heat map is wanted. The sink owns nothing, so the stream, the map and
  // the bar must outlive it.
  RowSink(std::ostream& csv, HeatMap* pHeatMap, Progress& progress)
      : m_csv(csv), m_pHeatMap(pHeatMap), m_progress(progress) {}
  // Rows must come in run order already: they are written as they arrive, and nothing here sorts
  // them.
  void Add(const std::string& strRow) {
    m_csv << strRow << "\n";
    if (m_pHeatMap != nullptr) m_pHeatMap->Add(SplitCsv(strRow));
    m_progress.Step();
  }

 private:
  std::ostream& m_csv;
  HeatMap* m_pHeatMap;
  Progress& m_progress;
};

// Tells err why the sweep is refused; false, for the caller to return.
bool Refuse(std::ostream& err, const std::string& strWhat) {
  err << "ocohost sweep: " << strWhat << "\n";
  return false;
}

// False with *pEnd when the sweep ends here: --help, or a command line CLI11 refuses.
bool ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  SweepOptions* pOptions, SweepEnd* pEnd) {
  SweepOptions& o = *pOptions;
  CLI::App app{
      "ocohost sweep: plays the session for every combination of the settings given, on each "
      "day of its ticks apart, and writes one CSV row per combination and day (the run's "
      "summary); --svg draws a heat map over the Price 1 x Price 2 grid.",
      "ocohost sweep"};
  app.add_option("session", o.strSession, "the session file (TOML)")->required();
  // Given twice, the last one counts: a script can add to a command line it was handed.
  app.add_option("--price1", o.strPrice1, "Price 1 as A:B:STEP, e.g. 100:110:0.5")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--price2", o.strPrice2, "Price 2 as A:B:STEP")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--interval", o.strInterval, "seconds between sends, A:B:STEP (whole numbers)");
  app.add_option("--volume-per-order", o.strVolume, "volume per send, A:B:STEP (whole numbers)");
  app.add_option("--workers", o.nWorkers, "worker processes (default: the cores)")
      ->check(CLI::Range(1, 1024));
  app.add_option("--out", o.strOut, "the CSV file (default: stdout)");
  app.add_option("--svg", o.strSvg, "also draw the heat map (SVG)");
  app.add_option("--measure", o.strMeasure, MeasureHelp());
  app.add_option("--shard", o.strShard, "run only the K-th of N shares of the runs, as K/N");
  app.add_option("--max-runs", o.nMaxRuns, "refuse sweeps of more runs (default 100000)")
      ->check(CLI::Range(1LL, 1LL << 40));
  app.add_option("--ticks", o.tickPaths,
                 "play these tick files or folders instead of the session's");
  app.add_option("--separator", o.strSeparator, "the tick files' separator (see ocohost --help)");
  app.add_option("--plugin", o.strPlugin, "the plug-in module to load (default: the built one)");
  app.add_flag("--no-progress", o.bNoProgress, "no progress bar on stderr");
  app.add_option("--as-worker", o.strWorker, "(for the sweep's own worker processes)")->group("");
  app.footer(
      "Runs are numbered price1, price2, interval, volume per order, day (the last changes "
      "fastest); the rows come in that order whatever the number of workers. --shard K/N takes "
      "the runs whose number is K-1 modulo N, so that N machines share a sweep; ocohost "
      "sweep-merge joins their CSV files.");
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    *pEnd = app.exit(e, out, err) == 0 ? SweepEnd::kDone : SweepEnd::kRefused;
    return false;
  }
  return true;
}

// Price 1 and Price 2's values into *pGrid; false when they are refused (told on err).
bool ReadPrices(const SweepOptions& o, Grid* pGrid, std::ostream& err) {
  Grid& grid = *pGrid;
  std::string strError;
  if (!ParseRange(o.strPrice1, false, &grid.price1, &strError)) {
    return Refuse(err, "--price1: " + strError);
  }
  if (!ParseRange(o.strPrice2, false, &grid.price2, &strError)) {
    return Refuse(err, "--price2: " + strError);
  }
  for (const auto& values : {grid.price1, grid.price2}) {
    for (const std::string& str : values) {
      if (str.size() > 9) return Refuse(err, str + ": the price edit takes at most 9 characters");
    }
  }
  return true;
}

// The intervals and volumes per send into *pGrid, {""} when not swept; false when they are
// refused (told on err).
bool ReadIntervalsAndVolumes(const SweepOptions& o, Grid* pGrid, std::ostream& err) {
  Grid& grid = *pGrid;
  std::string strError;
  grid.interval = {""};
  grid.volume = {""};
  if (!o.strInterval.empty() && !ParseRange(o.strInterval, true, &grid.interval, &strError)) {
    return Refuse(err, "--interval: " + strError);
  }
  if (!o.strVolume.empty() && !ParseRange(o.strVolume, true, &grid.volume, &strError)) {
    return Refuse(err, "--volume-per-order: " + strError);
  }
  for (const std::string& str : grid.interval) {
    if (!str.empty() && (atoll(str.c_str()) < 0 || atoll(str.c_str()) > 86400)) {
      return Refuse(err, "--interval: " + str + " is not from 0 to 86400 seconds");
    }
  }
  for (const std::string& str : grid.volume) {
    if (!str.empty() && (atoll(str.c_str()) < 0 || atoll(str.c_str()) > (1 << 30))) {
      return Refuse(err, "--volume-per-order: " + str + " is out of range");
    }
  }
  return true;
}

// The swept values into *pGrid (its days come with the ticks), the shard and the worker into
// *pOptions; false when they are refused (told on err).
bool ReadSettings(SweepOptions* pOptions, Grid* pGrid, std::ostream& err) {
  SweepOptions& o = *pOptions;
  if (!ReadPrices(o, pGrid, err) || !ReadIntervalsAndVolumes(o, pGrid, err)) return false;
  if (!o.strShard.empty() && !ParseShard(o.strShard, &o.nShard, &o.nShards)) {
    return Refuse(err, "--shard: \"" + o.strShard + "\" is no K/N with 1 <= K <= N, like 2/8");
  }
  if (!o.strWorker.empty() && !ParseShard(o.strWorker, &o.nWorker, &o.nWorkerCount)) {
    return Refuse(err, "--as-worker: \"" + o.strWorker + "\" is no K/N");
  }
  if (!KnownMeasure(o.strMeasure))
    return Refuse(err, "--measure: \"" + o.strMeasure + "\" is not " + MeasureHelp());
  return true;
}

// Where a sweep's days are read from: the tick paths, how, and where each day lies.
struct SweepDays {
  std::vector<std::string> paths;
  TickOptions options;
  std::vector<DaySpan> spans;
};

// The session and where its days lie, found by a first pass over its ticks, with the days into
// pGrid->days, and the sweep's identity; false when they are refused (told on err).
bool LoadDays(const SweepOptions& o, Session* pSession, Grid* pGrid, SweepDays* pDays,
              std::string* pSweepId, std::ostream& err) {
  Session& session = *pSession;
  Grid& grid = *pGrid;
  PinSessionTimeZone();
  InputError error;
  if (!LoadSession(o.strSession, &session, &error)) {
    err << error.Text() << "\n";
    return false;
  }
  if (!session.conditions.empty()) {
    return Refuse(err, session.strFile + ": a sweep varies one condition; this session has " +
                           std::to_string(session.conditions.size()));
  }
  TickOptions& tickOptions = pDays->options;
  if (!o.strSeparator.empty() && !SeparatorFromText(o.strSeparator, &tickOptions.cSeparator)) {
    return Refuse(err, "--separator: \"" + o.strSeparator +
                           "\" is none of comma, semicolon, tab or one character");
  }
  // The workers' readers would repeat the parent's warnings.
  if (o.strWorker.empty()) tickOptions.pWarnings = &err;
  pDays->paths = o.tickPaths.empty() ? session.tickFiles : o.tickPaths;
  const std::vector<std::string>& paths = pDays->paths;
  for (const std::string& strPath : paths) {
    if (IsStreamedInput(strPath)) {
      return Refuse(err, TickPathName(strPath) +
                             " is read once as it comes; a sweep reads its ticks again for "
                             "every run: give it tick files");
    }
  }
  if (!FindDays(session, paths, tickOptions, &pDays->spans, &error)) {
    err << error.Text() << "\n";
    return false;
  }
  std::vector<std::string> files;
  for (const std::string& strPath : paths) TickFiles(strPath, &files, &error);
  std::string strError;
  if (!SweepIdentity(session.strFile, files, tickOptions.cSeparator, grid, o.strMeasure, pSweepId,
                     &strError)) {
    return Refuse(err, strError);
  }
  tickOptions.pWarnings = nullptr;
  for (const DaySpan& span : pDays->spans) grid.days.push_back(span.nDate);
  return true;
}

// As a worker: plays the runs of the shard whose indexes it is told, one a line, each row
// written back as soon as it is played. kPlayFailed when the plug-in fails or the parent has gone.
SweepEnd PlayAsWorker(const Grid& grid, const Share& share, RunPlayer& player, WorkerEnd& end,
                      std::ostream& err) {
  std::string strError;
  for (std::string strIndex; end.read(&strIndex);) {
    const long long nIndex = atoll(strIndex.c_str());
    if (nIndex < 0 || nIndex >= share.nCount) continue;
    std::string strRow;
    if (!player.Play(grid.At(share.Run(nIndex)), &strRow, &strError)) {
      // In one piece: the workers that fail together would mingle their messages.
      err << "ocohost: " + strError + "\n";
      return SweepEnd::kPlayFailed;
    }
    if (!end.write(strRow)) return SweepEnd::kPlayFailed;
  }
  return SweepEnd::kDone;
}

// A worker process started with --as-worker: told on stdin, rows on out.
SweepEnd PlayAsWorkerProcess(const Grid& grid, const Share& share, RunPlayer& player,
                             std::ostream& out, std::ostream& err) {
  WorkerEnd end;
  end.read = [](std::string* pLine) { return static_cast<bool>(std::getline(std::cin, *pLine)); };
  end.write = [&out](const std::string& strLine) {
    out << strLine << "\n";
    out.flush();
    return static_cast<bool>(out);
  };
  return PlayAsWorker(grid, share, player, end, err);
}

// What the workers play, and where their rows go.
struct WorkerJob {
  // References only: everything named here must live until the workers have ended.
  const Grid& grid;
  const Share& share;
  RunPlayer& player;
  RowSink& sink;
};

// Copies of this process made now, where they can be; elsewhere copies of this command line,
// each marked with --as-worker. False with *pError when they could not be started.
bool StartWorkers(int argc, const char* const* argv, size_t nWorkers, const WorkerJob& job,
                  WorkerTalk& talk, std::vector<int>* pCodes, std::string* pError) {
  if (WorkersFork()) {
    auto workerMain = [&job](WorkerEnd& end) {
      // Nothing this process holds for its stdout may be flushed from a copy.
      std::cerr.tie(nullptr);
      return ExitCodeOf(PlayAsWorker(job.grid, job.share, job.player, end, std::cerr));
    };
    return ForkWorkers(nWorkers, workerMain, talk, pCodes, pError);
  }
  std::vector<std::vector<std::string>> args;
  for (size_t k = 1; k <= nWorkers; ++k) {
    std::vector<std::string> one(argv, argv + argc);
    one.push_back("--as-worker");
    one.push_back(std::to_string(k) + "/" + std::to_string(nWorkers));
    args.push_back(std::move(one));
  }
  return RunWorkers(OcohostProgram(), args, talk, pCodes, pError);
}

// A worker's end read back from its exit code, which ExitCodeOf gave: a refusal of its command
// line, or any other code (a signal's too) a failed play.
SweepEnd EndOfWorker(int nExitCode) {
  if (nExitCode == kExitPlayed) return SweepEnd::kDone;
  return nExitCode == kExitRefused ? SweepEnd::kRefused : SweepEnd::kPlayFailed;
}

// The shard's runs in nWorkers worker processes, their rows to the job's sink in run order.
SweepEnd PlayInWorkers(int argc, const char* const* argv, size_t nWorkers, const WorkerJob& job,
                       Progress& progress, std::ostream& err) {
  const Share& share = job.share;
  Dispatch dispatch(share, nWorkers, [&job](const std::string& strRow) { job.sink.Add(strRow); });
  std::vector<int> codes;
  std::string strError;
  const bool bStarted = StartWorkers(argc, argv, nWorkers, job, dispatch, &codes, &strError);
  progress.Done();
  if (!bStarted) {
    err << "ocohost sweep: " << strError << "\n";
    return SweepEnd::kPlayFailed;
  }
  for (size_t k = 0; k < codes.size(); ++k) {
    const SweepEnd eWorker = EndOfWorker(codes[k]);
    if (eWorker != SweepEnd::kDone) {
      err << "ocohost sweep: worker " << k + 1 << " of " << codes.size() << " ended with "
          << codes[k] << "\n";
      return eWorker;
    }
  }
  if (dispatch.Written() != share.nCount) {
    err << "ocohost sweep: the workers gave " << dispatch.Written() + dispatch.Held() << " of "
        << share.nCount << " runs\n";
    return SweepEnd::kPlayFailed;
  }
  return SweepEnd::kDone;
}

// The shard's runs one after another in this process.
SweepEnd PlayHere(const Grid& grid, const Share& share, RunPlayer& player, Progress& progress,
                  RowSink& sink, std::ostream& err) {
  std::string strError;
  for (long long i = 0; i < share.nCount; ++i) {
    std::string strRow;
    if (!player.Play(grid.At(share.Run(i)), &strRow, &strError)) {
      progress.Done();
      err << "ocohost: " << strError << "\n";
      return SweepEnd::kPlayFailed;
    }
    sink.Add(strRow);
  }
  progress.Done();
  return SweepEnd::kDone;
}

// The refusal of a sweep of more runs than --max-runs, with the --max-runs that would run it.
std::string TooManyRuns(const Grid& grid, long long nRuns, long long nMaxRuns) {
  return "the sweep has " + std::to_string(nRuns) + " runs (" + std::to_string(grid.price1.size()) +
         " x " + std::to_string(grid.price2.size()) + " prices, " +
         std::to_string(grid.interval.size() * grid.volume.size()) + " other settings, " +
         std::to_string(grid.days.size()) + " days), more than --max-runs " +
         std::to_string(nMaxRuns) + ": give --max-runs " + std::to_string(nRuns) + " to run it";
}

// The runs of nRuns that the shard K/N of the options takes.
Share ShareOf(const SweepOptions& o, long long nRuns) {
  Share share;
  share.nFirst = o.nShard - 1;
  share.nEvery = o.nShards;
  share.nCount = nRuns > share.nFirst ? (nRuns - share.nFirst + o.nShards - 1) / o.nShards : 0;
  return share;
}

// The files the sweep reads, which no output may be.
std::vector<NamedPath> InputsOf(const SweepOptions& o, const Session& session) {
  std::vector<NamedPath> inputs = {{"the session file", session.strFile}};
  for (const std::string& strPath : o.tickPaths.empty() ? session.tickFiles : o.tickPaths) {
    std::vector<std::string> files;
    InputError error;
    if (TickFiles(strPath, &files, &error)) {
      for (const std::string& strFile : files) inputs.push_back({"a tick file", strFile});
    }
  }
  return inputs;
}

// The shard's runs played (in workers when there are several to play) and their rows written to
// the CSV and the heat map.
SweepEnd PlayRows(int argc, const char* const* argv, const SweepOptions& o, const Grid& grid,
                  const Share& share, RunPlayer& player, OutputStream& csv, HeatMap* pHeatMap,
                  std::ostream& err) {
  csv.Stream() << Header() << "\n";
  Progress progress(!o.bNoProgress && StderrIsTerminal() ? &err : nullptr, share.nCount);
  RowSink sink(csv.Stream(), pHeatMap, progress);
  const long long nWorkerProcesses = std::min<long long>(o.nWorkers, share.nCount);
  return WorkersAvailable() && nWorkerProcesses > 1
             ? PlayInWorkers(argc, argv, static_cast<size_t>(nWorkerProcesses),
                             WorkerJob{grid, share, player, sink}, progress, err)
             : PlayHere(grid, share, player, progress, sink, err);
}

}  // namespace

SweepEnd RunSweep(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  SweepOptions o;
  SweepEnd eEnd = SweepEnd::kDone;
  if (!ParseOptions(argc, argv, out, err, &o, &eEnd)) return eEnd;
  Grid grid;
  Session session;
  SweepDays days;
  std::string strSweepId;
  if (!ReadSettings(&o, &grid, err) || !LoadDays(o, &session, &grid, &days, &strSweepId, err)) {
    return SweepEnd::kRefused;
  }
  const long long nRuns = grid.Runs();
  if (nRuns > o.nMaxRuns) {
    Refuse(err, TooManyRuns(grid, nRuns, o.nMaxRuns));
    return SweepEnd::kRefused;
  }
  const Share share = ShareOf(o, nRuns);
  const std::string strModule = o.strPlugin.empty() ? DefaultModulePath() : o.strPlugin;

  DayCache dayCache(session, days.paths, days.options, days.spans, kDayCacheBytes);
  RunPlayer player(session, grid, strModule, strSweepId, dayCache);
  if (!o.strWorker.empty()) return PlayAsWorkerProcess(grid, share, player, out, err);

  if (!OutputsWritable({{"--out", o.strOut}, {"--svg", o.strSvg}}, InputsOf(o, session), err)) {
    return SweepEnd::kRefused;
  }
  OutputStream csv(o.strOut, &out);
  if (!csv.Open(err)) return SweepEnd::kRefused;
  const std::vector<std::string> columns(std::begin(kColumns), std::end(kColumns));
  HeatMap heatMap(columns, o.strMeasure);
  eEnd = PlayRows(argc, argv, o, grid, share, player, csv, &heatMap, err);
  if (eEnd != SweepEnd::kDone) return eEnd;
  if (!csv.Commit(err)) return SweepEnd::kWriteFailed;
  TellBest(heatMap, o.strOut, out, err);
  const std::string strTitle = (session.strTitle.empty() ? session.strFile : session.strTitle) +
                               (o.nShards > 1 ? " (shard " + o.strShard + ")" : "");
  if (o.strSvg.empty()) return SweepEnd::kDone;
  return WriteResultText(o.strSvg, out, err,
                         [&](std::ostream& file) { heatMap.Write(file, strTitle); })
             ? SweepEnd::kDone
             : SweepEnd::kWriteFailed;
}

}  // namespace ocohost
