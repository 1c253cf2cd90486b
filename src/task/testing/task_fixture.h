// Test fixture of the task suite: a task built by hand on the host kit, as task creation would
// build it. Test code only.
#ifndef SRC_TASK_TESTING_TASK_FIXTURE_H_
#define SRC_TASK_TESTING_TASK_FIXTURE_H_

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "host/hostlib/static_key.h"
#include "platform/afx/afx.h"
#include "src/task/check_price.h"
#include "tests/support/cp950.h"

namespace tasktest {

using hostkit::Bytes;

typedef CkaTradeRule_Tarsel_OCOCheckPrice Task;

// Exchange numbers of the two symbols' quote records (AddQuoteExchanges).
const int kTW = 1;
const int kTF = 2;
// 2024-01-02 09:00:00 in Taipei.
const __time64_t kNow = 1704157200;
const char kGuid[] = "8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";
// What BuildParam writes for a condition on 2330.TW created at kNow.
const char kParam[] =
    "_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=1_#F03=1_#F04=2330.TW_#F05=101.5_#F06=98"
    "_#F07=8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostkit::Registry& reg = hostkit::Registry::Instance();
    reg.Clear();
    hostkit::QuoteProxy::Instance().Reset();
    hostkit::StaticKeyCalls().ClearCalls();
    reg.AddLadder(hostkit::KitLadder{7, 1, 5, {}});  // half a point everywhere
    hostkit::KitSymbol tsmc;
    tsmc.strID = "2330.TW";
    tsmc.strCode = "2330";
    tsmc.strExchange = "TW";
    tsmc.strName = Cp950("台積電");
    tsmc.nDP = 2;
    tsmc.nSpreadType = 7;
    tsmc.arrWindows[0] = 9001330;
    reg.AddSymbol(tsmc);
    hostkit::KitSymbol fut = tsmc;
    fut.strID = "TXF.TF";
    fut.strCode = "TXF";
    fut.strExchange = "TF";
    fut.strName = "TXF";
    reg.AddSymbol(fut);
    AfxSetClockOverride(kNow);

    // Futures: one lot is one unit, so volumes read the same in both.
    settings.m_eType = 1;
    settings.m_eTT = 0;
    settings.m_eBS = 'B';
    settings.m_strProdID = "TXF.TF";
    settings.m_nVol = 10;
    settings.m_nVolDivide = 3;
    settings.m_nInterval = 5;

    task = new Task;
    task->SetHostService(&host.Service());
    task->SetOrderHost(&host.Orders());
    task->SetIdentity("rule-guid", kGuid);
    task->CopySettingData(&settings);
    Log().Clear();
  }

  void TearDown() override {
    if (task != nullptr) task->Release();
    AfxClearClockOverride();
  }

  // What quote records of 2330.TW and TXF.TF need to name them: their exchanges, and a directory
  // type that shows prices with their tick's decimals (10150 reads 101.5).
  static void AddQuoteExchanges() {
    hostkit::Registry& reg = hostkit::Registry::Instance();
    reg.AddExchange({kTW, "TW"});
    reg.AddExchange({kTF, "TF"});
    for (const char* pszID : {"2330.TW", "TXF.TF"}) {
      hostkit::KitSymbol symbol = *reg.FindSymbol(pszID);
      symbol.nType = 1;
      reg.AddSymbol(symbol);
    }
  }

  TradeData& Data() { return *task->m_pTradeData; }
  TaskStatusRecord& Status() { return *task->m_pStatus; }
  hostkit::KitHostLog& Log() { return host.Log(); }

  void SetStatus(int nStatus, int nPrevStatus) {
    Status().m_nStatus = nStatus;
    Status().m_nPrevStatus = nPrevStatus;
  }

  // Appends an order of batch strBatch due at t.
  CZedodoOrder* HoldOrder(const char* pszBatch, __time64_t t, int nVol = 1) {
    CZedodoOrder* pOrder = new CZedodoOrder;
    pOrder->m_strBatch = pszBatch;
    pOrder->m_tSendTime = t;
    pOrder->m_nOrderVol = nVol;
    task->m_arrOrders.Add(pOrder);
    return pOrder;
  }

  std::vector<int> Volumes() const {
    std::vector<int> v;
    for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
      v.push_back(task->m_arrOrders[i]->m_nOrderVol);
    }
    return v;
  }

  std::vector<__time64_t> SendTimes() const {
    std::vector<__time64_t> v;
    for (INT_PTR i = 0; i < task->m_arrOrders.GetSize(); ++i) {
      v.push_back(task->m_arrOrders[i]->m_tSendTime);
    }
    return v;
  }

  // The task's log line for a detail: GUID, class prefix, detail.
  static std::string TaskLine(const std::string& strDetail) {
    return std::string(kGuid) + " CkaTradeRule_Tarsel_OCOCheckPrice::" + strDetail;
  }

  hostkit::KitRuleHost host;
  hostkit::KitOrderSettings settings;
  Task* task = nullptr;
};

}  // namespace tasktest

#endif  // SRC_TASK_TESTING_TASK_FIXTURE_H_
