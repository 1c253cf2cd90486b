// A condition that the host stores and rebuilds, at any point of its life, goes on as if it had
// never stopped: the same orders (count, lots, prices as stored), the same state, the same
// progress string. Generated order settings, each stored and rebuilt after every step the host
// takes with it. Seeded: OCO_RESTART_SEED chooses another seed, and the seed is printed.
#include <stdio.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kit/quote_record_builder.h"
#include "src/task/check_price.h"
#include "src/task/testing/task_fixture.h"

namespace tasktest {
namespace {

const int kCases = 1000;

struct Case {
  bool bStock;  // 2330.TW in lots of 1000, else TXF.TF in lots of 1
  int nVol;
  int nDivide;
  int nInterval;
  int nPassStep;  // seconds between two sending passes
  int eBS;
  int eWPT;
  double fPrice;
  int nSpread;
  bool bAsk;
  bool bAnswerYes;
  bool bOwnTrigger;
  int nFiringPrice;  // raw, two decimals: above Price 1 or below Price 2
};

std::string Describe(const Case& c) {
  char szPrice[48];
  if (c.eWPT == 0) {
    snprintf(szPrice, sizeof szPrice, "fixed %.4f", c.fPrice);
  } else {
    snprintf(szPrice, sizeof szPrice, "chased %+d ticks", c.nSpread);
  }
  char sz[256];
  snprintf(sz, sizeof sz, "%s vol %d divide %d interval %d pass %d side %c %s, %s, %s fires at %d",
           c.bStock ? "stock" : "futures", c.nVol, c.nDivide, c.nInterval, c.nPassStep, c.eBS,
           szPrice,
           !c.bAsk        ? "sends at once"
           : c.bAnswerYes ? "asks, yes"
                          : "asks, no",
           c.bOwnTrigger ? "own trigger" : "ordered symbol", c.nFiringPrice);
  return sz;
}

Case Generate(std::mt19937& rng) {
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Case c;
  c.bStock = pick(2) == 0;
  const int nLot = c.bStock ? 1000 : 1;
  // Below, at and above a lot, multiples of it or not, now and then none or less.
  c.nVol = pick(10) * nLot + (pick(2) == 0 ? pick(nLot) : 0);
  if (pick(12) == 0) c.nVol = -1 - pick(2 * nLot);
  switch (pick(5)) {
    case 0:
      c.nDivide = 0;
      break;
    case 1:
      c.nDivide = -1 - pick(2 * nLot);
      break;
    case 2:
      c.nDivide = pick(nLot);
      break;  // below a lot
    case 3:
      c.nDivide = (1 + pick(4)) * nLot;
      break;
    default:
      c.nDivide = (1 + pick(4)) * nLot + pick(nLot);
      break;
  }
  const int kIntervals[] = {0, 1, 2, 5};
  c.nInterval = kIntervals[pick(4)];
  c.nPassStep = 1 + pick(c.nInterval > 1 ? c.nInterval : 1);
  c.eBS = pick(2) == 0 ? 'B' : 'S';
  c.eWPT = pick(2);
  // At most four decimals, the precision the progress string keeps; of either sign.
  c.fPrice = (pick(2) == 0 ? -1 : 1) * pick(2000000) / 10000.0;
  c.nSpread = pick(7) - 3;
  c.bAsk = pick(2) == 0;
  c.bAnswerYes = pick(3) != 0;
  c.bOwnTrigger = pick(2) == 0;
  c.nFiringPrice = pick(2) == 0 ? 10150 + 50 * pick(3) : 9800 - 50 * pick(3);
  return c;
}

unsigned Seed() {
  const char* psz = getenv("OCO_RESTART_SEED");
  return psz != nullptr && *psz != '\0' ? static_cast<unsigned>(strtoul(psz, nullptr, 10))
                                        : 20240102u;
}

// What a restart is compared on: the held orders, state, counters and the progress string.
struct Snapshot {
  int nStatus = 0;
  int nSentCount = 0;
  int nSentVolume = 0;
  std::vector<std::string> held;  // "lots@price" as the progress string keeps them
  std::string strProgress;
};

std::string OrderText(const CZedodoOrder& order) {
  char sz[64];
  snprintf(sz, sizeof sz, "%d@%.4f", order.m_nOrderVol, order.m_fOrderPrice);
  return sz;
}

class RestartPropertyTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    AddQuoteExchanges();
    for (const char* pszID : {"2330.TW", "TXF.TF"}) host.Service().SetSymbolPrice(pszID, 100.0);
    // Thousands of passes: the record of calls and lines is not what is looked at here.
    host.SetRecording(false);
    host.Service().SetLog(nullptr);
  }

  void Configure(const Case& c) {
    m_case = c;
    settings.m_eType = c.bStock ? 0 : 1;
    settings.m_strProdID = c.bStock ? "2330.TW" : "TXF.TF";
    settings.m_eBS = c.eBS;
    settings.m_nVol = c.nVol;
    settings.m_nVolDivide = c.nDivide;
    settings.m_nInterval = c.nInterval;
    settings.m_eWPT = c.eWPT;
    settings.m_fPrice = c.fPrice;
    settings.m_nSpread = c.nSpread;
    const std::string strTrigger = !c.bOwnTrigger ? "" : c.bStock ? "TXF.TF" : "2330.TW";
    m_strParam = std::string("_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=") +
                 (c.bOwnTrigger ? "1" : "0") + "_#F03=" + (c.bAsk ? "0" : "1") +
                 "_#F04=" + strTrigger + "_#F05=101.5_#F06=98_#F07=" + kGuid;
  }

  // A task as task creation makes it, from the settings and a stored string.
  Task* Make(const std::string& strParam) {
    Task* pTask = new Task;
    pTask->SetHostService(&host.Service());
    pTask->SetOrderHost(&host.Orders());
    pTask->SetIdentity("rule-guid", kGuid);
    pTask->SetTradeData(strParam.c_str(), &settings, AfxGetCurrentTime64());
    return pTask;
  }

  Snapshot Take(Task* pTask) {
    Snapshot s;
    s.nStatus = pTask->GetStatus();
    s.nSentCount = pTask->m_pStatus->m_nSentCount;
    s.nSentVolume = pTask->m_pStatus->m_nSentVolume;
    for (INT_PTR i = 0; i < pTask->m_arrOrders.GetSize(); ++i) {
      s.held.push_back(OrderText(*pTask->m_arrOrders[i]));
    }
    TaskSummary summary;
    EXPECT_EQ(pTask->GetTaskSummary(&summary), 1);
    s.strProgress = Bytes(summary.m_strProgress);
    return s;
  }

  // One step of the host with the task, as its state asks; false once the task has ended.
  bool Step(Task* pTask) {
    switch (pTask->GetStatus()) {
      case TASK_WATCHING: {
        const bool bTriggerIsStock = m_case.bStock != m_case.bOwnTrigger;
        hostkit::QuoteRecordBuilder b(bTriggerIsStock ? kTW : kTF, bTriggerIsStock ? "2330" : "TXF",
                                      1, 1);
        b.SetFlags(1).SetTime(93000).SetPrice(m_case.nFiringPrice);
        b.Quote(5, '1');
        b.Tick(48, m_case.nFiringPrice);
        std::vector<BYTE> bytes = b.Build();
        int bFired = 0;
        int nSendMode = 0;
        CString strBatch;
        pTask->CheckTask(hostkit::AsQuoteRecord(bytes), &bFired, &nSendMode, &strBatch);
        // Every generated condition fires on its quote.
        EXPECT_EQ(bFired, 1);
        return bFired == 1;
      }
      case TASK_CONFIRMING: {
        CString strBatch = pTask->m_arrOrders[0]->m_strBatch;
        if (m_case.bAnswerYes) {
          pTask->ScheduleOrders(&strBatch);
        } else {
          pTask->CancelOrder(&strBatch);
        }
        return true;
      }
      case TASK_SENDING: {
        struct tm tm;
        const __time64_t t = AfxGetCurrentTime64();
        EXPECT_TRUE(AfxLocalTime64(t, &tm));
        int bSent = 0;
        int bDone = 0;
        pTask->CheckSendOrder((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
                              tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec, &bSent, &bDone);
        AfxSetClockOverride(t + m_case.nPassStep);
        return true;
      }
      default:
        return false;
    }
  }

  // Steps the task until it has ended; the orders it handed over go to *pSent.
  void Finish(Task* pTask, std::vector<std::string>* pSent) {
    const size_t nFirst = host.Orders().Sent().size();
    for (int i = 0; i < 10000 && Step(pTask); ++i) {
    }
    const std::vector<hostkit::KitSentBatch>& sent = host.Orders().Sent();
    for (size_t i = nFirst; i < sent.size(); ++i) {
      for (const CZedodoOrder& order : sent[i].orders) pSent->push_back(OrderText(order));
    }
  }

  Case m_case = {};
  std::string m_strParam;
};

TEST_F(RestartPropertyTest, ARebuiltConditionGoesOnAsTheUninterruptedOne) {
  const unsigned nSeed = Seed();
  std::mt19937 rng(nSeed);
  int nPoints = 0;
  int nCase = 0;
  for (; nCase < kCases && !HasFailure(); ++nCase) {
    const Case c = Generate(rng);
    SCOPED_TRACE(testing::Message()
                 << "seed " << nSeed << " case " << nCase << ": " << Describe(c));
    Configure(c);

    // Uninterrupted.
    AfxSetClockOverride(kNow);
    host.Orders().ClearSent();
    Task* pWhole = Make(m_strParam);
    std::vector<std::string> expectedSent;
    Finish(pWhole, &expectedSent);
    const Snapshot end = Take(pWhole);
    pWhole->Release();

    // The same life, stored and rebuilt after every step.
    AfxSetClockOverride(kNow);
    host.Orders().ClearSent();
    Task* pTask = Make(m_strParam);
    std::vector<std::string> sentBefore;
    for (int nStep = 0;; ++nStep) {
      SCOPED_TRACE(testing::Message() << "restart after step " << nStep);
      ++nPoints;
      const Snapshot here = Take(pTask);
      const __time64_t tHere = AfxGetCurrentTime64();
      Task* pRebuilt = Make(here.strProgress);
      const Snapshot back = Take(pRebuilt);
      // Orders never confirmed are not kept: it watches, and fires and asks again.
      EXPECT_EQ(back.nStatus, here.nStatus == TASK_CONFIRMING ? TASK_WATCHING : here.nStatus);
      EXPECT_EQ(back.held,
                here.nStatus == TASK_CONFIRMING ? std::vector<std::string>() : here.held);
      EXPECT_EQ(back.nSentCount, here.nSentCount);
      EXPECT_EQ(back.nSentVolume, here.nSentVolume);
      EXPECT_EQ(back.strProgress, here.strProgress);
      // The first held order goes at once, the others at the interval.
      for (INT_PTR i = 0; i < pRebuilt->m_arrOrders.GetSize(); ++i) {
        EXPECT_EQ(pRebuilt->m_arrOrders[i]->m_tSendTime, tHere + i * c.nInterval);
      }

      std::vector<std::string> sent = sentBefore;
      Finish(pRebuilt, &sent);
      EXPECT_EQ(sent, expectedSent);
      const Snapshot rebuiltEnd = Take(pRebuilt);
      EXPECT_EQ(rebuiltEnd.nStatus, end.nStatus);
      EXPECT_EQ(rebuiltEnd.strProgress, end.strProgress);
      pRebuilt->Release();
      if (HasFailure()) break;

      AfxSetClockOverride(tHere);
      const size_t nFirst = host.Orders().Sent().size();
      if (!Step(pTask)) break;
      for (size_t i = nFirst; i < host.Orders().Sent().size(); ++i) {
        for (const CZedodoOrder& order : host.Orders().Sent()[i].orders) {
          sentBefore.push_back(OrderText(order));
        }
      }
    }
    pTask->Release();
  }
  printf("restart property: seed %u, %d order settings, %d restart points\n", nSeed, nCase,
         nPoints);
}

}  // namespace
}  // namespace tasktest
