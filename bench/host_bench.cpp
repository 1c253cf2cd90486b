// ocohost's paths against their limits, each beside its reference in one run: K conditions on
// each of S symbols (never firing) against a session's single condition, per evaluation, with
// and without --state; the tick loader against reading the same file in 1 MiB pieces and
// counting its lines, with and without the content hash that --state takes.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/hostlib/quote_proxy.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/play/workstation.h"
#include "host/ocohost/state/state_store.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;

const int kTicks = 108000;

// S symbols, and K conditions on each of them (none: the session's own single condition on the
// first), their prices never reached.
std::string SessionText(int nSymbols, int nPerSymbol) {
  std::string s = "ticks = \"t.csv\"\n[exchanges]\nTW = 1\n";
  for (int i = 0; i < nSymbols; ++i) {
    s += "[[symbols]]\nid = \"" + std::to_string(8800 + i) +
         ".TW\"\nname = \"s\"\ntype = 2\ndecimals = 2\nwindows = [\"09:00-13:30\"]\n";
  }
  s += "[order]\nsymbol = \"8800.TW\"\nside = \"B\"\nvolume = 1000\n"
       "[panel]\nprice1 = \"999\"\nprice2 = \"1\"\nsend_directly = true\n";
  for (int i = 0; i < nSymbols; ++i) {
    for (int k = 0; k < nPerSymbol; ++k) {
      s += "[[condition]]\nname = \"c\"\norder = { symbol = \"" + std::to_string(8800 + i) +
           ".TW\" }\npanel = { price1 = \"" + std::to_string(900 + k) + "\", price2 = \"" +
           std::to_string(1 + k % 10) + "\" }\n";
    }
  }
  return s;
}

// kTicks ticks over the symbols in turn, a few a second, between 97 and 103.
std::string TicksText(int nSymbols) {
  std::string s;
  s.reserve(kTicks * 36);
  char line[64];
  for (int i = 0; i < kTicks; ++i) {
    const int t = 9 * 3600 + 60 + i / 8;
    snprintf(line, sizeof line, "2024-01-02,%02d:%02d:%02d,%d.TW,%d.%02d\n", t / 3600, t / 60 % 60,
             t % 60, 8800 + i % nSymbols, 97 + i / nSymbols % 6, i * 7 % 100);
    s += line;
  }
  return s;
}

struct Inputs {
  Session session;
  std::vector<Tick> ticks;
};

bool MakeInputs(int nSymbols, int nPerSymbol, Inputs* pInputs) {
  InputError error;
  return ParseSession(SessionText(nSymbols, nPerSymbol), "s.toml", &pInputs->session, &error) &&
         ParseTicks(pInputs->session, TicksText(nSymbols), "t.csv", &pInputs->ticks, &error);
}

// A session's single condition on the single path, every tick its symbol's: per evaluation.
void BM_OneCondition(benchmark::State& state) {
  PinSessionTimeZone();
  Inputs in;
  if (!MakeInputs(1, 0, &in)) return state.SkipWithError("inputs");
  for (auto _ : state) {
    state.PauseTiming();
    FillRegistry(in.session);
    hostkit::QuoteProxy::Instance().Reset();
    hostkit::KitRuleHost host;
    host.SetRecording(false);
    Timeline timeline(in.session);
    AfxSetClockOverride(in.ticks.front().t);
    Workstation workstation(in.session, host, timeline);
    std::string strError;
    if (!workstation.Open(DefaultModulePath(), &strError)) return state.SkipWithError("open");
    Replay replay(in.session, workstation, host, timeline);
    state.ResumeTiming();
    replay.Run(in.ticks, ReplayOptions());
    state.PauseTiming();
    workstation.Close();
    AfxClearClockOverride();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTicks);
}
BENCHMARK(BM_OneCondition)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// K conditions on each of S symbols; the time is the ticks' play (counted per evaluation); the
// set-up, the finish (drain and summaries) and the teardown are counters of their own.
// state.range(2): with a --state folder.
void BM_Conditions(benchmark::State& state) {
  PinSessionTimeZone();
  const int nPerSymbol = static_cast<int>(state.range(0));
  const int nSymbols = static_cast<int>(state.range(1));
  const bool bState = state.range(2) != 0;
  Inputs in;
  if (!MakeInputs(nSymbols, nPerSymbol, &in)) return state.SkipWithError("inputs");
  const fs::path dir = fs::temp_directory_path() / "host_bench_state";
  double fSetUp = 0;
  double fTeardown = 0;
  double fFinish = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::remove_all(fs::temp_directory_path() / "host_bench_ledger");
    FillRegistry(in.session);
    hostkit::QuoteProxy::Instance().Reset();
    DurableState durable;
    durable.SetLedger((fs::temp_directory_path() / "host_bench_ledger").string());
    PlayedAgainst played;
    played.nConditions = in.session.conditions.size();
    played.nTicks = in.ticks.size();
    played.tFirstTick = in.ticks.front().t;
    played.tLastTick = in.ticks.back().t;
    std::string strError;
    if (bState && !durable.Open(dir.string(), played, &strError)) {
      return state.SkipWithError(strError.c_str());
    }
    AfxSetClockOverride(in.ticks.front().t);
    const auto t0 = std::chrono::steady_clock::now();
    auto set = std::make_unique<ConditionSet>(in.session, nullptr);
    if (!set->Open(DefaultModulePath(), in.ticks.front(), &strError, bState ? &durable : nullptr)) {
      return state.SkipWithError(strError.c_str());
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.ResumeTiming();
    set->Take(in.ticks.data(), in.ticks.size());
    state.PauseTiming();
    const auto t2 = std::chrono::steady_clock::now();
    set->Finish();
    const auto t3 = std::chrono::steady_clock::now();
    set.reset();
    const auto t4 = std::chrono::steady_clock::now();
    AfxClearClockOverride();
    fSetUp = Seconds(t0, t1);
    fFinish = Seconds(t2, t3);
    fTeardown = Seconds(t3, t4);
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  // Every tick goes to the K conditions of its symbol.
  state.SetItemsProcessed(state.iterations() * kTicks * nPerSymbol);
  state.counters["setup_s"] = fSetUp;
  state.counters["teardown_s"] = fTeardown;
  state.counters["finish_s"] = fFinish;  // the drain and every condition's summary
}
BENCHMARK(BM_Conditions)
    ->ArgNames({"per_symbol", "symbols", "state"})
    ->Args({1, 1, 0})
    ->Args({50, 20, 0})
    ->Args({50, 20, 1})
    // Ten thousand conditions, on 20 symbols and on 200: a tick reaches its symbol's only.
    ->Args({500, 20, 0})
    ->Args({50, 200, 0})
    ->Unit(benchmark::kMillisecond);

// A tick file of a million rows on disk, written once.
const std::string& MillionRowFile() {
  static const std::string strPath = [] {
    const std::string strFile = (fs::temp_directory_path() / "host_bench_ticks.csv").string();
    std::ofstream out(strFile, std::ios::binary);
    out << "date,time,symbol,price,settlement\n";
    char line[64];
    for (int i = 0; i < 1000000; ++i) {
      const int t = 9 * 3600 + i / 70;
      snprintf(line, sizeof line, "2024-01-02,%02d:%02d:%02d.%03d,8800.TW,%d.%02d,0\n", t / 3600,
               t / 60 % 60, t % 60, i % 70 * 14, 97 + i / 7 % 6, i * 7 % 100);
      out << line;
    }
    return strFile;
  }();
  return strPath;
}

void BM_ReadAndCount(benchmark::State& state) {
  const std::string& strFile = MillionRowFile();
  std::vector<char> buffer(1 << 20);
  size_t nLines = 0;
  for (auto _ : state) {
    FILE* pFile = fopen(strFile.c_str(), "rb");
    nLines = 0;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pFile)) > 0) {
      for (const char* p = buffer.data();
           (p = static_cast<const char*>(memchr(p, '\n', buffer.data() + n - p))) != nullptr; ++p) {
        ++nLines;
      }
    }
    fclose(pFile);
    benchmark::DoNotOptimize(nLines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strFile)));
}
BENCHMARK(BM_ReadAndCount)->Unit(benchmark::kMillisecond);

// state.range(0): with the content hash taken in the same pass, as --state does.
void BM_LoadTicks(benchmark::State& state) {
  PinSessionTimeZone();
  const std::string& strFile = MillionRowFile();
  Inputs in;
  if (!MakeInputs(1, 0, &in)) return state.SkipWithError("inputs");
  std::vector<TickFileHash> hashes;
  TickOptions options;
  if (state.range(0) != 0) options.pHashes = &hashes;
  InputError error;
  for (auto _ : state) {
    std::vector<Tick> ticks;
    if (!LoadTicks(in.session, {strFile}, options, &ticks, &error)) {
      return state.SkipWithError(error.Text().c_str());
    }
    benchmark::DoNotOptimize(ticks.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(strFile)));
}
BENCHMARK(BM_LoadTicks)->ArgName("hash")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ocohost

BENCHMARK_MAIN();
