// A task rebuilt from any stored string through the rule's own MakeTaskFromParam, then driven as a
// host may drive it: quotes of its symbols at any price, sending passes on an advancing clock,
// summaries, confirmations, cancels, stops and starts; then released. Every summary's progress
// string is rebuilt into a task of its own, which must write the same string. Afterwards no
// quote-proxy handle or subscription may be left, and sanitizers watch every step (the send
// counters of a stored string with huge counts or volumes included).
//
// Input: the stored string up to the first NUL byte, then the order settings (type, side, volume,
// split, interval, chase ticks), then one step per byte pair.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "host/hostlib/quote_proxy.h"
#include "host/kit/quote_record_builder.h"
#include "host/hostlib/registry.h"
#include "host/hostlib/static_key.h"
#include "platform/afx/afx.h"
#include "sdk/trade_task.h"
#include "src/module/exports.h"
#include "src/task/check_price.h"
#include "winlite/testing.h"

namespace {

// 2024-01-02 09:00:00 in Taipei.
const __time64_t kStart = 1704157200;
const size_t kMaxSteps = 512;
const int kMaxOrders = 2000;

struct FuzzSymbol {
  const char* pszID;
  const char* pszCode;
  const char* pszExchange;
  int nExchange;
  int nDP;
};
const FuzzSymbol kSymbols[] = {{"2330.TW", "2330", "TW", 1, 2}, {"TXF.TF", "TXF", "TF", 2, 0}};

void Check(bool bOk) {
  if (!bOk) abort();
}

struct World {
  hostkit::KitRuleHost host;
  HWND hHost = nullptr;
  ITradeRule* pRule = nullptr;

  World() {
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    hostkit::Registry& reg = hostkit::Registry::Instance();
    reg.Clear();
    reg.AddLadder(hostkit::KitLadder{7, 2, 0, {{0, 1000, 1}, {1000, 0x7FFFFFFF, 5}}});
    for (const FuzzSymbol& s : kSymbols) {
      reg.AddExchange(hostkit::KitExchange{s.nExchange, s.pszExchange});
      hostkit::KitSymbol symbol;
      symbol.strID = s.pszID;
      symbol.strCode = s.pszCode;
      symbol.strExchange = s.pszExchange;
      symbol.strName = s.pszCode;
      symbol.nDP = s.nDP;
      symbol.nSpreadType = 7;
      symbol.nType = s.nExchange == 1 ? 1 : 2;
      symbol.nLotSize = s.nExchange == 1 ? 1000 : 1;
      symbol.arrWindows[0] = 9001330;
      reg.AddSymbol(symbol);
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FuzzHost";
    RegisterClassA(&wc);
    hHost = CreateWindowExA(0, "FuzzHost", "host", WS_POPUP, 0, 0, 640, 360, nullptr, nullptr,
                            nullptr, nullptr);
    pRule = GetTradeRule(hHost, &host, nullptr, hHost);
    Check(pRule != nullptr);
    pRule->SetTradeSymbol(0, "TXF", "TF");
  }
};

void Pass(ITradeTask* pTask, __time64_t t) {
  AfxSetClockOverride(t);
  struct tm tm;
  if (!AfxLocalTime64(t, &tm)) return;
  int bSent = 0;
  int bDone = 0;
  pTask->CheckSendOrder((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
                        tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec, &bSent, &bDone);
}

// A task rebuilt from the progress string a task wrote writes that string again, and comes back
// in the task's state: a stopped one as it was before the stop, a confirming one watching (its
// orders were never confirmed and are not kept).
void CheckRebuilt(ITradeTask* pTask, const CString& strProgress, World& world,
                  COrderSettings* pSettings) {
  ITradeTask* pRebuilt = nullptr;
  int bSending = 0;
  if (world.pRule->MakeTaskFromParam(strProgress, pSettings, &pRebuilt, &bSending) == 0) {
    // Refused only as the task itself could have been: watching, nothing held to send.
    Check(pRebuilt == nullptr && (pTask->GetStatus() & TASK_SENDING) == 0);
    return;
  }
  TaskSummary summary;
  pRebuilt->GetTaskSummary(&summary);
  Check(summary.m_strProgress == strProgress);
  TaskStatusRecord record;
  pTask->GetStatusRecord(&record);
  int nStatus = record.m_nStatus == TASK_STOPPED ? record.m_nPrevStatus : record.m_nStatus;
  if (nStatus == TASK_CONFIRMING) nStatus = TASK_WATCHING;
  Check(pRebuilt->GetStatus() == nStatus);
  pRebuilt->Release();
}

void Drive(ITradeTask* pTask, World& world, COrderSettings* pSettings, FuzzInput& in) {
  __time64_t t = kStart;
  CString strBatch;
  std::vector<BYTE> bytes;
  for (size_t nStep = 0; nStep < kMaxSteps && !in.Empty(); ++nStep) {
    const uint8_t nOp = in.Byte();
    const uint8_t nArg = in.Byte();
    switch (nOp % 7) {
      case 0:
      case 1: {  // a quote; its raw price moves by the argument from a level near the prices
        const FuzzSymbol& s = kSymbols[nOp / 7 % 2];
        const int nRaw = (nOp & 0x80) != 0 ? static_cast<int>(in.Word())
                                           : 10000 + (static_cast<int>(nArg) - 128) * 10;
        world.host.Service().SetSymbolPrice(s.pszID, nRaw / (s.nDP == 2 ? 100.0 : 1.0));
        hostkit::QuoteRecordBuilder builder(s.nExchange, s.pszCode, 2, 1);
        struct tm tm;
        const int nTime =
            AfxLocalTime64(t, &tm) ? tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec : 0;
        builder.SetFlags(nStep == 0 ? 0 : 1).SetTime(nTime).SetPrice(nRaw);
        builder.Tick(48, nRaw);
        builder.Tick(49, nRaw);
        builder.Quote(5, (nArg & 1) != 0 ? 'S' : ' ');
        builder.BuildInto(bytes);
        int bFired = 0;
        int nSendMode = 0;
        CString strFired;
        pTask->CheckTask(hostkit::AsQuoteRecord(bytes), &bFired, &nSendMode, &strFired);
        if (bFired != 0) strBatch = strFired;
        break;
      }
      case 2:  // sending passes, one per second
        for (int i = 0; i <= nArg % 16; ++i) Pass(pTask, ++t);
        break;
      case 3:  // the clock jumps
        t += static_cast<__time64_t>(nArg) * ((nOp & 0x80) != 0 ? 3600 : 60);
        Pass(pTask, t);
        break;
      case 4: {
        TaskSummary summary;
        pTask->GetTaskSummary(&summary);
        CheckRebuilt(pTask, summary.m_strProgress, world, pSettings);
        TaskStatusRecord record;
        pTask->GetStatusRecord(&record);
        pTask->GetStatus();
        pTask->GetTaskGUID();
        break;
      }
      case 5: {
        CString strWhich = (nArg & 1) != 0 ? strBatch : CString();
        if ((nArg & 2) != 0) {
          pTask->ScheduleOrders(&strWhich);
        } else {
          pTask->CancelOrder(&strWhich);
        }
        break;
      }
      case 6:
        pTask->SetStatusStartStop(nArg & 1);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static World* s_pWorld = new World;
  World& world = *s_pWorld;
  if (nSize > 1 << 14) return 0;
  FuzzInput in(pData, nSize);
  const std::string strStored = in.Until('\0');
  hostkit::KitOrderSettings settings;
  settings.m_eType = (in.Byte() & 1) != 0 ? 1 : 0;
  settings.m_eTT = 0;
  settings.m_eBS = (in.Byte() & 1) != 0 ? 'B' : 'S';
  settings.m_strProdID = settings.m_eType == 1 ? "TXF.TF" : "2330.TW";
  // Any volume, but a split into at most kMaxOrders orders per firing: past that the run measures
  // memory, not the task.
  settings.m_nVol = static_cast<int>(in.Word());
  settings.m_nVolDivide = static_cast<int>(in.Word());
  if (settings.m_nVolDivide > 0 && settings.m_nVol / settings.m_nVolDivide > kMaxOrders) {
    settings.m_nVolDivide = settings.m_nVol / kMaxOrders + 1;
  }
  settings.m_nInterval = static_cast<int>(in.Word());
  settings.m_nSpread = static_cast<signed char>(in.Byte());

  AfxSetClockOverride(kStart);
  hostkit::QuoteProxy& proxy = hostkit::QuoteProxy::Instance();
  proxy.Reset();
  ITradeTask* pTask = nullptr;
  int bSending = 0;
  try {
    world.pRule->MakeTaskFromParam(CString(strStored.data(), static_cast<int>(strStored.size())),
                                   &settings, &pTask, &bSending);
  } catch (const CHResultException&) {
    Check(pTask == nullptr);
  }
  if (pTask != nullptr) {
    try {
      Drive(pTask, world, &settings, in);
    } catch (const CHResultException&) {
    }
    pTask->Release();
  }
  Check(proxy.Outstanding() == 0);
  Check(proxy.BadCalls() == 0);
  for (const FuzzSymbol& s : kSymbols) {
    Check(proxy.QuoteSubscriptions(s.pszID) == 0 && proxy.TickSubscriptions(s.pszID) == 0);
  }
  world.host.Service().ClearCalls();
  world.host.Log().Clear();
  world.host.Orders().ClearSent();
  hostkit::StaticKeyCalls().ClearCalls();
  winlite::testing::ClearMessageBoxCalls();
  AfxClearClockOverride();
  return 0;
}
