// The task's per-quote path against a hand-written minimal check on the same record, the two
// log lines of an evaluation formatted alone, idle memory per task. scripts/bench turns the
// figures into ratios; allocations_per_quote shows what each path takes from the heap.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>

#include <memory>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_host.h"
#include "host/kit/quote_record_builder.h"
#include "host/kit/static_key.h"
#include "platform/afx/afx.h"
#include "sdk/quote_proxy.h"

namespace bench {
namespace {

typedef CkaTradeRule_Tarsel_OCOCheckPrice Task;

// A record of the ordered symbol between the prices, one of another symbol.
std::vector<BYTE>& TriggerRecord() {
  static std::vector<BYTE> bytes = MakeRecord(kTF, "TXF", 10000);
  return bytes;
}
std::vector<BYTE>& StockRecord() {
  static std::vector<BYTE> bytes = MakeRecord(kTW, "2330", 60000);
  return bytes;
}

void SetUp() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  FillRegistry();
  AfxSetClockOverride(1704157200);
  // The kit's record of stock-key questions is the host's memory, not the tasks'.
  hostkit::StaticKeyCalls().SetRecording(false);
}

// Runs CheckTask on one record for the whole benchmark; counts the allocations per quote.
void RunCheck(benchmark::State& state, Task* pTask, std::vector<BYTE>& bytes,
              hostkit::KitHostService* pKit = nullptr) {
  QuoteRecord* pQuote = hostkit::AsQuoteRecord(bytes);
  int bFired = 0, nSendMode = 0;
  CString strBatch;
  pTask->CheckTask(pQuote, &bFired, &nSendMode, &strBatch);  // the caches, as after a first quote
  const long long nBefore = Allocations();
  long long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pTask->CheckTask(pQuote, &bFired, &nSendMode, &strBatch));
    // The kit's record grows with every call; a host that records keeps it bounded.
    if (pKit != nullptr && (++n & 4095) == 0) pKit->ClearCalls();
  }
  if (bFired != 0) state.SkipWithError("fired");
  state.counters["allocations_per_quote"] =
      static_cast<double>(Allocations() - nBefore) / static_cast<double>(state.iterations());
  pTask->Release();
}

void BM_MinimalCheck(benchmark::State& state) {
  SetUp();
  const MinimalCheck check;
  const QuoteRecord* pQuote = hostkit::AsQuoteRecord(TriggerRecord());
  for (auto _ : state) {
    benchmark::DoNotOptimize(pQuote);
    benchmark::DoNotOptimize(check(pQuote));
  }
}
BENCHMARK(BM_MinimalCheck);

// The two lines an evaluation must log, made with snprintf and nothing else.
void BM_TwoLinesSnprintf(benchmark::State& state) {
  char szLine[256];
  double fPrice1 = kPrice1, fPrice2 = kPrice2, fCurrent = 100.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fCurrent);
    snprintf(szLine, sizeof szLine,
             "%s CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check Price1: %.4f <= Price: %.4f",
             kGuid, fPrice1, fCurrent);
    benchmark::DoNotOptimize(szLine);
    snprintf(szLine, sizeof szLine,
             "%s CkaTradeRule_Tarsel_OCOCheckPrice::CheckTask - Check Price2: %.4f >= Price: %.4f",
             kGuid, fPrice2, fCurrent);
    benchmark::DoNotOptimize(szLine);
  }
}
BENCHMARK(BM_TwoLinesSnprintf);

// A quote of another symbol: the ordered symbol triggers, or a trigger of its own.
void BM_RejectOrderedTrigger(benchmark::State& state) {
  SetUp();
  DropLog log;
  LeanService service(&log);
  RunCheck(state, MakeTask(&service, false), StockRecord());
}
BENCHMARK(BM_RejectOrderedTrigger);

void BM_RejectOwnTrigger(benchmark::State& state) {
  SetUp();
  DropLog log;
  LeanService service(&log);
  RunCheck(state, MakeTask(&service, true), TriggerRecord());
}
BENCHMARK(BM_RejectOwnTrigger);

// A quote of the trigger between the prices: evaluated, not fired.
void BM_NoFireLogDropped(benchmark::State& state) {
  SetUp();
  DropLog log;
  LeanService service(&log);
  RunCheck(state, MakeTask(&service, false), TriggerRecord());
}
BENCHMARK(BM_NoFireLogDropped);

void BM_NoFireLogKept(benchmark::State& state) {
  SetUp();
  KeepLog log;
  LeanService service(&log);
  RunCheck(state, MakeTask(&service, false), TriggerRecord());
}
BENCHMARK(BM_NoFireLogKept);

// The same on the host kit's service, its call record off (as ocohost runs) or on.
void KitCheck(benchmark::State& state, bool bOwnTrigger, std::vector<BYTE>& bytes) {
  SetUp();
  DropLog log;
  hostkit::KitHostService kit;
  kit.SetLog(&log);
  kit.SetRecording(state.range(0) != 0);
  RunCheck(state, MakeTask(&kit, bOwnTrigger), bytes, &kit);
}
void BM_KitRejectOwnTrigger(benchmark::State& state) { KitCheck(state, true, TriggerRecord()); }
BENCHMARK(BM_KitRejectOwnTrigger)->ArgName("record")->Arg(0)->Arg(1);
void BM_KitNoFireLogDropped(benchmark::State& state) { KitCheck(state, false, TriggerRecord()); }
BENCHMARK(BM_KitNoFireLogDropped)->ArgName("record")->Arg(0)->Arg(1);

// One quote of the trigger to N watching tasks; the time is per task.
void BM_NoFireTasks(benchmark::State& state) {
  SetUp();
  DropLog log;
  LeanService service(&log);
  const int nTasks = static_cast<int>(state.range(0));
  std::vector<Task*> tasks;
  for (int i = 0; i < nTasks; ++i) tasks.push_back(MakeTask(&service, false));
  QuoteRecord* pQuote = hostkit::AsQuoteRecord(TriggerRecord());
  int bFired = 0, nSendMode = 0;
  CString strBatch;
  for (auto _ : state) {
    for (Task* pTask : tasks) {
      benchmark::DoNotOptimize(pTask->CheckTask(pQuote, &bFired, &nSendMode, &strBatch));
    }
  }
  state.SetItemsProcessed(state.iterations() * nTasks);
  state.counters["ns_per_task"] =
      benchmark::Counter(static_cast<double>(state.iterations() * nTasks),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (Task* pTask : tasks) pTask->Release();
}
BENCHMARK(BM_NoFireTasks)->RangeMultiplier(10)->Range(1, 1000);

// Heap held per task made from a stored string and not yet asked for its summary. The host's own
// part (its symbol handles and subscriptions, the same for any plug-in) is counted apart.
void BM_IdleTaskHeap(benchmark::State& state) {
  SetUp();
  DropLog log;
  LeanService service(&log);
  const int nTasks = 10000;
  double fTask = 0, fHost = 0, fWatching = 0;
  for (auto _ : state) {
    std::vector<HSYMBOL> handles;
    handles.reserve(nTasks);
    malloc_trim(0);
    size_t nBefore = mallinfo2().uordblks;
    for (int i = 0; i < nTasks; ++i) {
      HSYMBOL h = LxGetSymbol("TXF.TF");
      LxSymbolAddQuote(h, 2);
      LxSymbolAddTick(h, 1, 0, 2);
      handles.push_back(h);
    }
    fHost = static_cast<double>(mallinfo2().uordblks - nBefore) / nTasks;
    for (HSYMBOL h : handles) {
      LxSymbolRemoveQuote(h, 2);
      LxSymbolRemoveTick(h, 1, 2);
      LxReleaseSymbol(h);
    }

    std::vector<Task*> tasks;
    tasks.reserve(nTasks);
    malloc_trim(0);
    nBefore = mallinfo2().uordblks;
    char szGuid[40];
    for (int i = 0; i < nTasks; ++i) {
      snprintf(szGuid, sizeof szGuid, "8c1d0e5a-2b7f-4e1c-9a3d-%012d", i);
      tasks.push_back(MakeTask(&service, false, szGuid));
    }
    fTask = static_cast<double>(mallinfo2().uordblks - nBefore) / nTasks - fHost;
    // What evaluating a first quote adds: the plan of the trigger and its trading windows.
    nBefore = mallinfo2().uordblks;
    QuoteRecord* pQuote = hostkit::AsQuoteRecord(TriggerRecord());
    int bFired = 0, nSendMode = 0;
    CString strBatch;
    for (Task* pTask : tasks) pTask->CheckTask(pQuote, &bFired, &nSendMode, &strBatch);
    fWatching = static_cast<double>(mallinfo2().uordblks - nBefore) / nTasks;
    for (Task* pTask : tasks) pTask->Release();
  }
  state.counters["bytes_per_task"] = fTask;
  state.counters["host_bytes_per_task"] = fHost;
  state.counters["first_quote_bytes_per_task"] = fWatching;
}
BENCHMARK(BM_IdleTaskHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
