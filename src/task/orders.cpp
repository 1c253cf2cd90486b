// The task's orders: dividing a fired condition into orders, their prices, the sending cycle,
// cancelling and restoring.
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <time.h>

#include "sdk/order_codes.h"
#include "src/task/check_price.h"
#include "src/support/host_shared.h"

namespace {

// atoi's reading (leading blanks, a sign, the leading digits, 0 for none), clamped to the int
// range instead of undefined beyond it.
int ReadInt(const CString& str) {
  const long long n = strtoll(str.GetString(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

// a + b held to the int range: counters of a long life, or read from a stored string, stop at
// the bound instead of wrapping.
int SaturatingAdd(int a, int b) {
  const long long n = static_cast<long long>(a) + b;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

// atof's reading, without its undefined behaviour for values out of range.
double ReadDouble(const CString& str) { return strtod(str.GetString(), nullptr); }

// The local date yyyymmdd and time HHMMSS of t; false when t cannot be converted.
bool LocalMoment(__time64_t t, int* pnDate, int* pnTime) {
  struct tm tmLocal;
  if (_localtime64_s(&tmLocal, &t) != 0) return false;
  *pnDate = (tmLocal.tm_year + 1900) * 10000 + (tmLocal.tm_mon + 1) * 100 + tmLocal.tm_mday;
  *pnTime = tmLocal.tm_hour * 10000 + tmLocal.tm_min * 100 + tmLocal.tm_sec;
  return true;
}

}  // namespace

const char kProgressEndedItem[] = "ended";

int CkaTradeRule_Tarsel_OCOCheckPrice::TradeVolDivide(CString strBatch, double fBasePrice) {
  if (m_pTradeData == nullptr) return 0;
  // Left watching, a condition that can make no order would fire again on every quote: it is
  // shown in error once, and stops.
  auto noOrder = [this]() {
    if (m_pStatus != nullptr) {
      m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
      m_pStatus->m_nStatus = TASK_ERROR;
    }
    return 0;
  };
  const int nLot = LotSize();
  if (nLot < 1) {
    // Falling back to a lot of 1 would send base units as lots.
    LogTask(1, "TradeVolDivide lot size %d, no order made", nLot);
    return noOrder();
  }
  const int nVol = m_pTradeData->m_nVol / nLot;
  if (nVol < 1) {
    // An order of no lots trades nothing, yet the host would take it and the task report it sent.
    LogTask(1, "TradeVolDivide volume %d below a lot of %d, no order made", m_pTradeData->m_nVol,
            nLot);
    return noOrder();
  }
  const int nPer = (m_pTradeData->m_nVolDivide < 0 ? 0 : m_pTradeData->m_nVolDivide) / nLot;

  int nCount = 1;
  int nRest = 0;
  if (nPer >= 1) {
    nCount = nVol / nPer;
    nRest = nVol % nPer;
    if (nRest > 0) ++nCount;
  }

  const INT_PTR nFirst = m_arrOrders.GetSize();
  for (int i = 0; i < nCount; ++i) m_arrOrders.Add(new CZedodoOrder);

  const __time64_t step = static_cast<__time64_t>(m_pTradeData->m_nInterval);
  __time64_t t = CurrentTime64();
  for (INT_PTR i = nFirst; i < m_arrOrders.GetSize(); ++i) {
    CZedodoOrder* pOrder = m_arrOrders[i];
    if (pOrder == nullptr) continue;
    pOrder->m_tSendTime = t;
    t += step;
    pOrder->m_nOrderVol = nPer >= 1 ? nPer : nVol;
    pOrder->m_strBatch = strBatch;
    if (FillOrder(pOrder, fBasePrice) == 0) return 0;
  }
  if (nRest > 0 && !m_arrOrders.IsEmpty()) {
    CZedodoOrder* pLast = m_arrOrders[m_arrOrders.GetUpperBound()];
    if (pLast != nullptr) pLast->m_nOrderVol = nRest;
  }
  return 1;
}

double CkaTradeRule_Tarsel_OCOCheckPrice::GetOrderPrice(double fBasePrice) {
  if (m_pTradeData == nullptr) return 0.0;
  const TradeData& data = *m_pTradeData;
  if (data.m_eWPT == order_code::kFixedPrice) return data.m_fPrice;
  if (m_pHostService == nullptr) return 0.0;

  int bUp = 1;
  if (data.m_eBS == order_code::kBuy) {
    bUp = data.m_nSpread >= 0 ? 1 : 0;
  } else if (data.m_eBS == order_code::kSell) {
    bUp = data.m_nSpread < 0 ? 1 : 0;
  }
  if (m_pStatus != nullptr && m_pStatus->m_nStatus == TASK_ERROR) return 0.0;

  // The magnitude in 64 bits: -2147483648 has none in 32.
  const long long nSteps = llabs(static_cast<long long>(data.m_nSpread));
  double p = fBasePrice;
  double fResult = fBasePrice;
  for (long long i = 0; i < nSteps; ++i) {
    const double q = m_pHostService->GetNextTickPrice(data.m_strProdID, data.m_strProdID2, bUp, p);
    if (!isfinite(q)) break;
    fResult = q;
    if (m_pHostService->PriceEqual(p, q)) break;
    p = q;
  }
  return fResult;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::DueOrders(int nDate, int nTime,
                                                  CArray<INT_PTR, INT_PTR>* pDue) const {
  for (INT_PTR i = 0; i < m_arrOrders.GetSize(); ++i) {
    const CZedodoOrder* pOrder = m_arrOrders[i];
    if (pOrder == nullptr) continue;
    int nSendDate = 0;
    int nSendTime = 0;
    // The date and time together: an order of yesterday evening is due this morning.
    const bool bDue = !LocalMoment(pOrder->m_tSendTime, &nSendDate, &nSendTime) ||
                      nSendDate < nDate || (nSendDate == nDate && nSendTime <= nTime);
    if (bDue) pDue->Add(i);
  }
}

void CkaTradeRule_Tarsel_OCOCheckPrice::SendDueOrders(const CArray<INT_PTR, INT_PTR>& arrDue) {
  // Out of the list before the host sees them, so a host that calls back into the task
  // during SendOrders cannot send or free them a second time.
  // The host gets its own list: whatever it does to that list, the orders are freed from
  // this one, each once.
  CArray<CZedodoOrder*, CZedodoOrder*> arrOwned;
  for (INT_PTR i = 0; i < arrDue.GetSize(); ++i) arrOwned.Add(m_arrOrders[arrDue[i]]);
  for (INT_PTR i = arrDue.GetUpperBound(); i >= 0; --i) m_arrOrders.RemoveAt(arrDue[i]);
  for (INT_PTR i = 0; i < arrOwned.GetSize(); ++i) {
    m_pStatus->m_nSentCount = SaturatingAdd(m_pStatus->m_nSentCount, 1);
    m_pStatus->m_nSentVolume = SaturatingAdd(m_pStatus->m_nSentVolume, arrOwned[i]->m_nOrderVol);
  }
  LogTask(1, "CheckSendOrder Send order count %d", static_cast<int>(arrOwned.GetSize()));
  CArray<CZedodoOrder*, CZedodoOrder*> arrSend;
  arrSend.Copy(arrOwned);
  m_pOrderHost->SendOrders(&arrSend);
  arrSend.RemoveAll();
  arrSend.FreeExtra();
  for (INT_PTR i = 0; i < arrOwned.GetSize(); ++i) delete arrOwned[i];
}

int CkaTradeRule_Tarsel_OCOCheckPrice::CheckSendOrder(int nDate, int nTime, int* pbSent,
                                                      int* pbDone) {
  LogTask(1, "CheckSendOrder Start check sned order");
  if (m_pStatus == nullptr) return 0;
  // A watching task has no batch yet and a confirming one waits for the user: neither sends.
  // Holding nothing is done in any state, so a host waiting for it can drop a cancelled batch.
  if ((m_pStatus->m_nStatus & TASK_SENDING) == 0) {
    if (pbSent != nullptr) *pbSent = 0;
    if (pbDone != nullptr) *pbDone = m_arrOrders.IsEmpty() ? 1 : 0;
    return 1;
  }

  CArray<INT_PTR, INT_PTR> arrDue;
  DueOrders(nDate, nTime, &arrDue);
  int bSent = 0;
  if (!arrDue.IsEmpty() && m_pOrderHost == nullptr) {
    // Kept and not counted: a resumed condition would otherwise skip orders that never left.
    LogTask(1, "CheckSendOrder no order host, %d due orders kept",
            static_cast<int>(arrDue.GetSize()));
  } else if (!arrDue.IsEmpty()) {
    SendDueOrders(arrDue);
    bSent = 1;
  }
  if (pbSent != nullptr) *pbSent = bSent;

  const bool bDone = m_arrOrders.IsEmpty() != FALSE;
  if (pbDone != nullptr) *pbDone = bDone ? 1 : 0;
  if (bDone && m_pStatus != nullptr) {
    m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
    m_pStatus->m_nStatus = TASK_FINISHED;
  }
  return 1;
}

int CkaTradeRule_Tarsel_OCOCheckPrice::CancelOrder(CString* pstrBatch) {
  LogTask(1, "CancelOrder");
  if (pstrBatch == nullptr || m_arrOrders.IsEmpty() || m_pStatus == nullptr) return 0;
  for (INT_PTR i = m_arrOrders.GetUpperBound(); i >= 0; --i) {
    CZedodoOrder* pOrder = m_arrOrders[i];
    if (pOrder == nullptr) continue;
    if (pstrBatch->IsEmpty() || pOrder->m_strBatch.CompareNoCase(*pstrBatch) == 0) {
      m_arrOrders.RemoveAt(i);
      delete pOrder;
    }
  }
  if (m_arrOrders.IsEmpty() && m_pStatus->m_nStatus != TASK_ERROR) {
    m_pStatus->m_nPrevStatus = m_pStatus->m_nStatus;
    m_pStatus->m_nStatus = TASK_FINISHED;
  }
  return 1;
}

// What the settings allow a restored firing: its orders in lots, and their count.
struct CkaTradeRule_Tarsel_OCOCheckPrice::RestoreBounds {
  // The stored pairs are in lots already; only the volume sent needs the lot size, and a lot
  // below 1 gives none.
  bool bLotKnown = false;
  int nVol = 0;
  int nPer = 0;
  int nMaxOrders = INT_MAX;  // the sends of one firing, as TradeVolDivide makes its orders
};

CkaTradeRule_Tarsel_OCOCheckPrice::RestoreBounds
CkaTradeRule_Tarsel_OCOCheckPrice::RestoreBoundsOf() {
  const TradeData& data = *m_pTradeData;
  RestoreBounds bounds;
  const int nLot = LotSize();
  bounds.bLotKnown = nLot >= 1;
  if (!bounds.bLotKnown) {
    LogTask(1, "RestoreOrders lot size %d, volume sent not reckoned", nLot);
    return bounds;
  }
  bounds.nVol = data.m_nVol / nLot;
  bounds.nPer = (data.m_nVolDivide < 0 ? 0 : data.m_nVolDivide) / nLot;
  const int nPer = bounds.nPer;
  bounds.nMaxOrders = nPer >= 1 ? bounds.nVol / nPer + (bounds.nVol % nPer > 0 ? 1 : 0) : 1;
  // A volume below zero makes no order, and no send: never a bound below none.
  if (bounds.nMaxOrders < 0) bounds.nMaxOrders = 0;
  return bounds;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::RestoreSends(int nSends, const RestoreBounds& bounds) {
  TaskStatusRecord& status = *m_pStatus;
  // A damaged count is held to what the volume allows: read as more sends than were made, it
  // could only let orders go twice.
  if (nSends < 0 || nSends > bounds.nMaxOrders) {
    const int nKept = nSends < 0 ? 0 : bounds.nMaxOrders;
    LogTask(1, "RestoreOrders send count %d out of range, read as %d", nSends, nKept);
    nSends = nKept;
  }
  status.m_nSentCount = nSends;
  if (!bounds.bLotKnown) return;
  // A volume below zero was never sent: nothing was.
  const int nWhole = bounds.nVol > 0 ? bounds.nVol : 0;
  if (bounds.nPer >= 1) {
    const long long nSent = static_cast<long long>(bounds.nPer) * nSends;
    status.m_nSentVolume = static_cast<int>(nSent < nWhole ? nSent : nWhole);
  } else {
    // One order of the whole volume per firing: once it was sent, all of it was.
    status.m_nSentVolume = nSends >= 1 ? nWhole : 0;
  }
}

int CkaTradeRule_Tarsel_OCOCheckPrice::RestoreHeldOrders(const CStringArray& items,
                                                         const RestoreBounds& bounds) {
  // The orders of the firing not sent yet: more would send beyond its volume.
  const int nMaxHeld = bounds.nMaxOrders - m_pStatus->m_nSentCount;
  const __time64_t step = static_cast<__time64_t>(m_pTradeData->m_nInterval);
  __time64_t t = CurrentTime64();
  for (INT_PTR i = 2; i < items.GetSize() - 1; i += 2) {
    const int nOrderVol = ReadInt(items[i]);
    const double fPrice = ReadDouble(items[i + 1]);
    // Whole lots within the volume, as the writer writes them; its prices are the settings' own,
    // of either sign.
    const bool bVolume = nOrderVol >= 1 && (!bounds.bLotKnown || nOrderVol <= bounds.nVol);
    if (!bVolume || !isfinite(fPrice) || m_arrOrders.GetSize() >= nMaxHeld) {
      LogTask(1, "RestoreOrders order [%s,%s] dropped", items[i].GetString(),
              items[i + 1].GetString());
      continue;
    }
    CZedodoOrder* pOrder = new CZedodoOrder;
    pOrder->m_tSendTime = t;
    t += step;
    pOrder->m_nOrderVol = nOrderVol;
    if (FillOrder(pOrder, 0.0) == 0) {
      delete pOrder;
      return 0;
    }
    pOrder->m_fOrderPrice = fPrice;
    m_arrOrders.Add(pOrder);
  }
  return 1;
}

int CkaTradeRule_Tarsel_OCOCheckPrice::RestoreOrders(CStringArray* pItems) {
  if (pItems == nullptr || m_pStatus == nullptr || m_pTradeData == nullptr) return 0;
  if (pItems->GetSize() < 2) return 0;
  RemoveAllOrders();

  TaskStatusRecord& status = *m_pStatus;
  const int nSends = ReadInt((*pItems)[0]);
  const RestoreBounds bounds = RestoreBoundsOf();
  RestoreSends(nSends, bounds);
  if (!RestoreHeldOrders(*pItems, bounds)) return 0;

  // An unpaired last item is no order; the writer puts the ended mark there. Pairs say the
  // condition fired: when none of them came back and nothing was sent, it ended without a send.
  const bool bEnded =
      (pItems->GetSize() % 2 == 1 && (*pItems)[pItems->GetUpperBound()] == kProgressEndedItem) ||
      pItems->GetSize() >= 4;

  status.m_nPrevStatus = status.m_nStatus;
  if (!m_arrOrders.IsEmpty()) {
    status.m_strVolumeText.Format("%d", m_arrOrders[0]->m_nOrderVol);
    status.m_nStatus = TASK_SENDING;
  } else if (status.m_nSentCount >= 1) {
    // Everything it held was sent: watching again would fire a second time.
    status.m_nStatus = TASK_FINISHED;
  } else if (bEnded) {
    // Settings that make no order ended it in error at its firing, and would again.
    status.m_nStatus = bounds.bLotKnown && bounds.nVol >= 1 ? TASK_FINISHED : TASK_ERROR;
  } else {
    // Stored before it fired: whatever its order, the firing decides.
    status.m_nStatus = TASK_WATCHING;
  }
  return 1;
}

void CkaTradeRule_Tarsel_OCOCheckPrice::RemoveAllOrders() {
  for (INT_PTR i = 0; i < m_arrOrders.GetSize(); ++i) delete m_arrOrders[i];
  m_arrOrders.RemoveAll();
}
