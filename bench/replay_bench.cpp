// How fast ocohost's replay loop plays a long session, and what it allocates per tick: with a
// stand-in task that only watches (the host's own share: clock, QuoteRecord, the subscription
// test, the call, the status check), and with the built plug-in loaded as ocohost loads it, its
// condition never firing, without a log file and with one (--log).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/alloc_count.h"
#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/play/session_log.h"
#include "host/ocohost/play/workstation.h"
#include "sdk/quote_proxy.h"

namespace ocohost {
namespace {

// Subscribes to 8888.TW when constructed and unsubscribes in Release. In between it takes each
// notification without comparing prices or asking for an order, so the time measured is the
// replay's rather than a condition's.
class WatchingTask final : public ITradeTask {
 public:
  WatchingTask() {
    m_hSymbol = LxGetSymbol("8888.TW");
    LxSymbolAddTick(m_hSymbol, 1, 0, 2);
  }
  // The same value throughout, so the status check after a tick finds no change.
  int GetStatus() override { return 1; }
  int CheckTask(QuoteRecord* pQuote, int*, int*, CString*) override {
    // Reads the record and keeps a running sum, so that the call does a little real work with the
    // price.
    m_nSum += pQuote->nPrice;
    return 1;
  }
  void SetStatusStartStop(int) override {}
  // Sets the progress text alone; the other fields of the summary stay as the caller left them.
  int GetTaskSummary(TaskSummary* pSummary) override {
    pSummary->m_strProgress = "p";
    return 1;
  }
  // Undoes the constructor in reverse: the tick subscription goes while the handle is still held,
  // then the handle, then the object. The task must therefore come from new, and nothing may use
  // it after this call.
  void Release() override {
    LxSymbolRemoveTick(m_hSymbol, 1, 2);
    LxReleaseSymbol(m_hSymbol);
    delete this;
  }
  CString GetTaskGUID() override { return CString(); }
  int CheckSendOrder(int, int, int*, int*) override { return 1; }
  void GetStatusRecord(TaskStatusRecord*) override {}
  int CancelOrder(CString*) override { return 0; }
  int ScheduleOrders(CString*) override { return 0; }

 private:
  HSYMBOL m_hSymbol = nullptr;
  long long m_nSum = 0;
};

class Maker : public TaskMaker {
 public:
  // Hands over a heap object that is freed through its own Release; the maker keeps no pointer to
  // it.
  ITradeTask* MakeTask() override { return new WatchingTask; }
  ITradeTask* RemakeTask(const CString&, int*) override { return nullptr; }
};

void BM_ReplayOfAMillionTicks(benchmark::State& state) {
  PinSessionTimeZone();
  const char kSession[] = R"(ticks = "t.csv"
[exchanges]
TW = 1
[[symbols]]
id = "8888.TW"
name = "s"
type = 2
decimals = 2
windows = ["09:00-13:30"]
[order]
symbol = "8888.TW"
side = "B"
volume = 1000
[panel]
price1 = "999"
price2 = "1"
)";
  Session session;
  InputError error;
  if (!ParseSession(kSession, "s.toml", &session, &error)) state.SkipWithError("session");
  const int nTicks = static_cast<int>(state.range(0));
  std::string strCsv;
  // A row here is 35 characters with its newline, so 36 a tick holds the whole text without
  // regrowth.
  strCsv.reserve(static_cast<size_t>(nTicks) * 36);
  char line[64];
  for (int i = 0; i < nTicks; ++i) {
    // A million ticks run from 09:00:00 to 11:46:39, inside the symbol's window; a count above
    // 1,620,000 would run to 13:30:00 and beyond.
    const int s = 9 * 3600 + i / 100;  // a hundred ticks a second
    // Tick 123, for example, is 09:00:01 at 104.23: 100 + 123 % 7, and 123 % 100 as the
    // hundredths.
    snprintf(line, sizeof line, "2024-01-02,%02d:%02d:%02d,8888.TW,%d.%02d\n", s / 3600,
             s / 60 % 60, s % 60, 100 + i % 7, i % 100);
    strCsv += line;
  }
  std::vector<Tick> ticks;
  if (!ParseTicks(session, strCsv, "t.csv", &ticks, &error)) state.SkipWithError("ticks");
  hostkit::Registry::Instance().Clear();
  hostkit::Registry::Instance().AddExchange(session.exchanges[0]);
  hostkit::Registry::Instance().AddSymbol(session.symbols[0].kit);
  long long nAllocations = 0;
  for (auto _ : state) {
    hostkit::QuoteProxy::Instance().Reset();
    hostkit::KitRuleHost host;
    Timeline timeline(session);
    Maker maker;
    Replay replay(session, maker, host, timeline);
    // Read after the host, timeline and replay are built, so the count covers Run alone. The timer
    // is not paused here, so the time does include building and destroying them.
    const long long nBefore = bench::Allocations();
    replay.Run(ticks, ReplayOptions());
    // Overwritten in each iteration: the counter reports the last run, not a sum. Calls to malloc,
    // calloc and realloc count, those to free do not.
    nAllocations = bench::Allocations() - nBefore;
  }
  state.SetItemsProcessed(state.iterations() * nTicks);
  state.counters["allocations_per_tick"] = static_cast<double>(nAllocations) / nTicks;
}
BENCHMARK(BM_ReplayOfAMillionTicks)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A million ticks of the default session's stock, a hundred a second, between its two prices.
void BM_ReplayWithThePlugin(benchmark::State& state) {
  PinSessionTimeZone();
  const std::filesystem::path examples = std::filesystem::path(OCO_SOURCE_DIR) / "examples";
  Session session;
  InputError error;
  if (!LoadSession((examples / "default.toml").string(), &session, &error)) {
    state.SkipWithError("session");
    return;
  }
  const int nTicks = static_cast<int>(state.range(0));
  std::string strCsv;
  strCsv.reserve(static_cast<size_t>(nTicks) * 36);
  char line[64];
  for (int i = 0; i < nTicks; ++i) {
    // Starts at 09:01:00, and the prices repeat every four ticks: 97.00, 98.50, 99.00, 100.50.
    const int s = 9 * 3600 + 60 + i / 100;
    snprintf(line, sizeof line, "2024-01-02,%02d:%02d:%02d,8888.TW,%d.%d0\n", s / 3600, s / 60 % 60,
             s % 60, 97 + i % 4, i % 2 * 5);
    strCsv += line;
  }
  std::vector<Tick> ticks;
  if (!ParseTicks(session, strCsv, "t.csv", &ticks, &error)) {
    state.SkipWithError("ticks");
    return;
  }
  const bool bLogFile = state.range(1) != 0;
  const std::string strLogPath =
      (std::filesystem::temp_directory_path() / "replay_bench.log").string();
  long long nLines = 0;
  for (auto _ : state) {
    // Set-up and closing are kept out of the time; the timer runs again just before Run.
    state.PauseTiming();
    hostkit::Registry& registry = hostkit::Registry::Instance();
    registry.Clear();
    for (const hostkit::KitExchange& exchange : session.exchanges) registry.AddExchange(exchange);
    for (const hostkit::KitLadder& ladder : session.ladders) registry.AddLadder(ladder);
    for (const SessionSymbol& symbol : session.symbols) registry.AddSymbol(symbol.kit);
    hostkit::QuoteProxy::Instance().Reset();
    // Declared before the log that gets its address, so it is destroyed after the log.
    std::ofstream file;
    if (bLogFile) file.open(strLogPath, std::ios::binary);
    SessionLog log(bLogFile ? &file : nullptr);
    hostkit::KitRuleHost host;
    host.SetRecording(false);
    host.Service().SetLog(&log);
    Timeline timeline(session);
    // Set before the workstation opens, so that the plug-in starts at the first tick's time and
    // not at the wall clock's.
    AfxSetClockOverride(ticks.front().t);
    {
      // The inner block destroys the replay and the workstation before the clock override is
      // cleared and the log detached.
      Workstation workstation(session, host, timeline);
      std::string strError;
      if (!workstation.Open(DefaultModulePath(), &strError)) {
        state.SkipWithError(strError.c_str());
        break;
      }
      Replay replay(session, workstation, host, timeline);
      state.ResumeTiming();
      replay.Run(ticks, ReplayOptions());
      state.PauseTiming();
      workstation.Close();
    }
    AfxClearClockOverride();
    host.Service().SetLog(nullptr);
    nLines = log.Lines();
    // The next iteration's PauseTiming needs a running timer. The objects of this iteration are
    // destroyed after this line, so closing the log file is timed.
    state.ResumeTiming();
  }
  // The stream closed with the last iteration, so the size is complete; each open truncates the
  // file, so it is one run's bytes.
  if (bLogFile) {
    state.counters["log_bytes_per_tick"] =
        static_cast<double>(std::filesystem::file_size(strLogPath)) / nTicks;
  }
  // Without a log file there is nothing to remove, which is not an error.
  std::filesystem::remove(strLogPath);
  state.SetItemsProcessed(state.iterations() * nTicks);
  state.counters["log_lines_per_tick"] = static_cast<double>(nLines) / nTicks;
}
BENCHMARK(BM_ReplayWithThePlugin)
    ->ArgNames({"ticks", "log_file"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// What --log costs whatever the host does: BM_ReplayWithThePlugin's log lines alone (two a
// tick, as long), written in the session log's pieces to a file opened and closed as there.
void BM_LogBytesAlone(benchmark::State& state) {
  const std::string strTwo =
      "09:01:00 1 44d3defa-6947-4889-a8ac-0b990503cfb1 CkaTradeRule_Tarsel_OCOCheckPrice::"
      "CheckTask - Check Price1: 101.5000 <= Price: 97.0000\n"
      "09:01:00 1 44d3defa-6947-4889-a8ac-0b990503cfb1 CkaTradeRule_Tarsel_OCOCheckPrice::"
      "CheckTask - Check Price2: 96.0000 >= Price: 97.0000\n";
  const size_t nPiece = SessionLog::kPiece;
  std::string strPiece;
  while (strPiece.size() < nPiece) strPiece += strTwo;
  // Cut to exactly one piece, perhaps in the middle of a line: only the number of bytes matters
  // here.
  strPiece.resize(nPiece);
  const long long nTicks = state.range(0);
  // The two lines are 271 bytes together, so a million ticks write 271,000,000 bytes.
  const size_t nBytes = static_cast<size_t>(nTicks) * strTwo.size();
  const std::string strLogPath =
      (std::filesystem::temp_directory_path() / "replay_bench_alone.log").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream file(strLogPath, std::ios::binary);
    state.ResumeTiming();
    size_t nDone = 0;
    // Whole pieces while they fit, then the remainder, which is shorter than a piece: two and a
    // half pieces' worth gives two full writes and a half one.
    for (; nDone + nPiece <= nBytes; nDone += nPiece) file.write(strPiece.data(), nPiece);
    file.write(strPiece.data(), static_cast<std::streamsize>(nBytes - nDone));
    // Closed while the timer runs, so that flushing the stream's last bytes is part of the cost.
    file.close();
  }
  std::filesystem::remove(strLogPath);
  state.SetItemsProcessed(state.iterations() * nTicks);
  // Named as in BM_ReplayWithThePlugin, to show whether these lines are still as long as the real
  // ones.
  state.counters["log_bytes_per_tick"] = static_cast<double>(strTwo.size());
}
BENCHMARK(BM_LogBytesAlone)->ArgName("ticks")->Arg(1000000)->Unit(benchmark::kMillisecond);

// Times the parsing of tick rows already in memory, with no file read. The 100,000 rows are
// identical, so the figure does not show what changing times or symbols would cost.
void BM_ReadTicks(benchmark::State& state) {
  PinSessionTimeZone();
  Session session;
  InputError error;
  ParseSession(
      "ticks = \"t.csv\"\n[exchanges]\nTW = 1\n[[symbols]]\nid = \"8888.TW\"\nname = "
      "\"s\"\ntype = 2\ndecimals = 2\n[order]\nsymbol = \"8888.TW\"\nside = \"B\"\n"
      "volume = 1\n[panel]\nprice1 = \"2\"\nprice2 = \"1\"\n",
      "s.toml", &session, &error);
  std::string strCsv;
  for (int i = 0; i < 100000; ++i) strCsv += "2024-01-02,09:00:00,8888.TW,101.50\n";
  std::vector<Tick> ticks;
  for (auto _ : state) ParseTicks(session, strCsv, "t.csv", &ticks, &error);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadTicks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ocohost

BENCHMARK_MAIN();
