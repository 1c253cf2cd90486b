// Flat memory under long work: many tasks made through the rule's MakeTaskFromParam on the host
// kit with its call records off, fed quotes and sending passes on the session clock. The heap in
// use and the resident size are measured after a warm-up and at the end; the program fails when the
// heap grew by more than the allowance.
//
//   flat_memory [TASKS [QUOTES [ALLOWANCE_KB]]]   (defaults 10000, 10000000, 1024)
//
// Not a test: scripts/flat_memory runs it in a build without sanitizers.
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "host/hostlib/quote_proxy.h"
#include "host/kit/quote_record_builder.h"
#include "host/hostlib/registry.h"
#include "host/hostlib/static_key.h"
#include "platform/afx/afx.h"
#include "sdk/trade_task.h"
#include "src/module/exports.h"

namespace {

// 2024-01-02 09:00:00 in Taipei.
const __time64_t kStart = 1704157200;
const int kSymbols = 100;
const int kQuotesPerSecond = 10000;

struct Memory {
  size_t nHeap;
  size_t nResident;
};

Memory Measure() {
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  long nPages = 0;
  long nResident = 0;
  if (FILE* pFile = fopen("/proc/self/statm", "r")) {
    if (fscanf(pFile, "%ld %ld", &nPages, &nResident) != 2) nResident = 0;
    fclose(pFile);
  }
  return Memory{info.uordblks + info.hblkhd,
                static_cast<size_t>(nResident) * static_cast<size_t>(sysconf(_SC_PAGESIZE))};
}

std::string Id(int nSymbol) { return "S" + std::to_string(nSymbol) + ".TW"; }

// The log lines a workstation writes out and the orders it has passed on; the call records are
// off.
void DropRecords(hostkit::KitRuleHost& host) {
  host.Log().Clear();
  host.Orders().ClearSent();
}

}  // namespace

int main(int argc, char** argv) {
  const int nTasks = argc > 1 ? atoi(argv[1]) : 10000;
  const long long nQuotes = argc > 2 ? atoll(argv[2]) : 10000000LL;
  const long long nAllowanceKB = argc > 3 ? atoll(argv[3]) : 1024;
  setenv("TZ", "Asia/Taipei", 1);
  tzset();
  AfxSetClockOverride(kStart);

  hostkit::Registry& reg = hostkit::Registry::Instance();
  reg.AddLadder(hostkit::KitLadder{7, 2, 0, {{0, 1000, 1}, {1000, 0x7FFFFFFF, 5}}});
  reg.AddExchange(hostkit::KitExchange{1, "TW"});
  std::vector<hostkit::QuoteRecordBuilder> builders;
  for (int i = 0; i < kSymbols; ++i) {
    hostkit::KitSymbol symbol;
    symbol.strID = Id(i);
    symbol.strCode = "S" + std::to_string(i);
    symbol.strExchange = "TW";
    symbol.strName = symbol.strCode;
    symbol.nType = 2;
    symbol.nDP = 2;
    symbol.nSpreadType = 7;
    symbol.nLotSize = 1000;
    symbol.arrWindows[0] = 9001330;
    reg.AddSymbol(symbol);
    builders.emplace_back(1, symbol.strCode, 2, 1);
  }

  hostkit::KitRuleHost host;
  host.SetRecording(false);
  hostkit::StaticKeyCalls().SetRecording(false);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "FlatMemoryHost";
  RegisterClassA(&wc);
  HWND hHost = CreateWindowExA(0, "FlatMemoryHost", "host", WS_POPUP, 0, 0, 640, 360, nullptr,
                               nullptr, nullptr, nullptr);
  ITradeRule* pRule = GetTradeRule(hHost, &host, nullptr, hHost);
  if (pRule == nullptr) {
    fprintf(stderr, "flat_memory: no rule\n");
    return 2;
  }

  // Every task watches its own symbol between two prices the quotes never reach.
  std::vector<ITradeTask*> tasks;
  tasks.reserve(static_cast<size_t>(nTasks));
  for (int i = 0; i < nTasks; ++i) {
    hostkit::KitOrderSettings settings;
    settings.m_eType = 0;
    settings.m_eTT = 0;
    settings.m_eBS = 'B';
    settings.m_strProdID = hostkit::ToCString(Id(i % kSymbols));
    settings.m_nVol = 5000;
    settings.m_nVolDivide = 1000;
    settings.m_nInterval = 10;
    char szGuid[40];
    snprintf(szGuid, sizeof szGuid, "00000000-0000-4000-8000-%012d", i);
    const std::string strParam = "_#F00=1.00_#F01=2024-01-02 08:30:00_#F02=0_#F03=1_#F04=S" +
                                 std::to_string(i % kSymbols) +
                                 "@TW_#F05=200_#F06=50_#F07=" + szGuid;
    ITradeTask* pTask = nullptr;
    int bSending = 0;
    if (pRule->MakeTaskFromParam(strParam.c_str(), &settings, &pTask, &bSending) == 0 ||
        pTask == nullptr) {
      fprintf(stderr, "flat_memory: task %d not made\n", i);
      return 2;
    }
    tasks.push_back(pTask);
  }
  DropRecords(host);

  std::vector<BYTE> bytes;
  Memory before{};
  const long long nWarmUp = nQuotes / 10;
  __time64_t t = kStart;
  for (long long q = 0; q < nQuotes; ++q) {
    if (q == nWarmUp) before = Measure();
    const size_t nTask = static_cast<size_t>(q % nTasks);
    const int nSymbol = static_cast<int>(nTask % kSymbols);
    const int nRaw = 10000 + static_cast<int>((q * 7) % 200) - 100;  // 99.00 to 100.99
    host.Service().SetSymbolPrice(Id(nSymbol), nRaw / 100.0);
    hostkit::QuoteRecordBuilder& builder = builders[static_cast<size_t>(nSymbol)];
    const int nSeconds = static_cast<int>(t - kStart);
    const int nTime = 90000 + nSeconds / 60 % 60 * 100 + nSeconds % 60 + nSeconds / 3600 * 10000;
    builder.SetFlags(1).SetTime(nTime).SetPrice(nRaw);
    builder.Tick(48, nRaw);
    builder.Tick(49, nRaw);
    builder.BuildInto(bytes);
    int bFired = 0;
    int nSendMode = 0;
    CString strBatch;
    tasks[nTask]->CheckTask(hostkit::AsQuoteRecord(bytes), &bFired, &nSendMode, &strBatch);
    if ((q + 1) % kQuotesPerSecond == 0) {
      // A second of the session: the sending cycle over every task, a summary of one in a
      // hundred, and the log lines written out.
      AfxSetClockOverride(++t);
      struct tm tm;
      AfxLocalTime64(t, &tm);
      const int nDate = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
      const int nNow = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
      for (size_t i = 0; i < tasks.size(); ++i) {
        int bSent = 0;
        int bDone = 0;
        tasks[i]->CheckSendOrder(nDate, nNow, &bSent, &bDone);
        if (i % 100 == static_cast<size_t>(t % 100)) {
          TaskSummary summary;
          tasks[i]->GetTaskSummary(&summary);
        }
      }
      DropRecords(host);
    }
  }
  DropRecords(host);
  const Memory after = Measure();
  for (ITradeTask* pTask : tasks) pTask->Release();
  pRule->Release();
  const int nLeft = hostkit::QuoteProxy::Instance().Outstanding();

  const long long nGrowth =
      static_cast<long long>(after.nHeap) - static_cast<long long>(before.nHeap);
  printf("flat_memory: %d tasks, %lld quotes, %lld simulated seconds of sending passes\n", nTasks,
         nQuotes, static_cast<long long>(t - kStart));
  printf("  heap in use  after warm-up %8zu KB, at the end %8zu KB, growth %lld KB\n",
         before.nHeap / 1024, after.nHeap / 1024, nGrowth / 1024);
  printf("  resident     after warm-up %8zu KB, at the end %8zu KB\n", before.nResident / 1024,
         after.nResident / 1024);
  printf("  quote-proxy handles left after release: %d\n", nLeft);
  const bool bFlat = nGrowth <= nAllowanceKB * 1024 && nLeft == 0;
  printf("  %s (allowance %lld KB)\n", bFlat ? "flat" : "NOT FLAT", nAllowanceKB);
  return bFlat ? 0 : 1;
}
