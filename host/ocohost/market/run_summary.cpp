// The results of a finished replay, worked out from the session, its ticks and the events.
#include "host/ocohost/market/run_summary.h"

#include <stdlib.h>

#include <optional>
#include <utility>

#include "host/kit/host_objects.h"
#include "sdk/order_codes.h"

namespace ocohost {

namespace {

int SideSign(char cSide) { return cSide == order_code::kSell ? -1 : 1; }

// A symbol's trading windows asked of tick after tick: ticks come many a second, and the answer
// is worked out once for each time.
class HoursAt {
 public:
  explicit HoursAt(const std::optional<TradingHours>& hours)
      : m_pHours(hours ? &*hours : nullptr) {}
  bool Inside(int nTime) {
    if (nTime != m_nTime) {
      m_nTime = nTime;
      m_bInside = m_pHours->Inside(nTime);
    }
    return m_bInside;
  }

 private:
  const TradingHours* m_pHours;
  int m_nTime = -1;
  bool m_bInside = false;
};

// The first task's moment, the firing and the user's answer to it.
void TakeFiring(const std::vector<Event>& events, RunSummary* pS) {
  RunSummary& s = *pS;
  bool bStarted = false;
  bool bSent = false;  // since the firing
  for (const Event& e : events) {
    if (e.eKind == EventKind::TASK && !bStarted) {
      bStarted = true;
      s.tStart = e.t;
    } else if (e.eKind == EventKind::FIRED && !(s.bFired && (s.bAnswered || bSent))) {
      // A firing nobody answered and nothing came of (the host stopped while it asked) gives way
      // to the one the condition fires again with.
      if (s.nFirings++ == 0) s.tFirstFired = e.t;
      s.bFired = true;
      s.nSide = e.nSide;
      s.tFired = e.t;
      s.fFiredAt = e.fPrice;
      s.fLevel = e.nSide == 1 ? s.fPrice1 : s.fPrice2;
      s.nSendMode = e.nSendMode;
    } else if (e.eKind == EventKind::CONFIRM && s.bFired && !s.bAnswered) {
      s.bAnswered = true;
      s.bAccepted = e.bAccepted;
      s.tAnswer = e.t;
    } else if (e.eKind == EventKind::SEND && s.bFired) {
      bSent = true;
    }
  }
}

// The orders' counts, the average fill, the slippage and the position they leave (s.orders
// filled already).
void SumFills(RunSummary* pS) {
  RunSummary& s = *pS;
  double fValue = 0.0, fSlipSend = 0.0, fSlipLevel = 0.0;
  for (const OrderFill& o : s.orders) {
    ++s.nOrders;
    s.nLots += o.order.nLots;
    if (o.eOutcome == FillOutcome::FILLED) ++s.nFilledOrders;
    if (o.nFilledLots == 0) continue;
    const int nSign = SideSign(o.order.cSide);
    s.nFilledLots += o.nFilledLots;
    s.nPosition += nSign * o.nFilledLots;
    fValue += o.fFillPrice * o.nFilledLots;
    fSlipSend += nSign * (o.fFillPrice - o.fSendPrice) * o.nFilledLots;
    fSlipLevel += nSign * (o.fFillPrice - s.fLevel) * o.nFilledLots;
  }
  if (s.nFilledLots > 0) {
    s.fAverageFill = fValue / s.nFilledLots;
    s.fSlipSend = fSlipSend / s.nFilledLots;
    if (s.bFired && s.nTrigger >= 0 && s.nTrigger == s.nOrdered) {
      s.fSlipLevel = fSlipLevel / s.nFilledLots;
    }
  }
}

std::optional<TradingHours> HoursOf(const Session& session, int nSymbol) {
  return nSymbol < 0 ? std::nullopt : std::optional<TradingHours>(session.symbols[nSymbol]);
}

// The ordered symbol's last tick inside its windows (the mark), and the trigger's ticks: counted
// by the first reason the plug-in's test refuses them, the range of the others.
void ScanTicks(const Session& session, const std::vector<Tick>& ticks, RunSummary* pS) {
  RunSummary& s = *pS;
  const std::optional<TradingHours> orderedHours = HoursOf(session, s.nOrdered);
  const std::optional<TradingHours> triggerHours = HoursOf(session, s.nTrigger);
  // A symbol's prices rise with its raw units: the ticks compare by those, and only the mark,
  // the high and the low become prices.
  HoursAt ordered(orderedHours), trigger(triggerHours);
  const Tick* pMark = nullptr;
  const Tick* pHigh = nullptr;
  const Tick* pLow = nullptr;
  for (const Tick& tick : ticks) {
    if (tick.nSymbol == s.nOrdered && ordered.Inside(tick.nTime)) pMark = &tick;
    if (tick.nSymbol != s.nTrigger) continue;
    ++s.nTriggerTicks;
    // The plug-in's settlement test refuses the codes '4' to '9' (and none: 0).
    if (!trigger.Inside(tick.nTime)) {
      ++s.nOutsideWindows;
      continue;
    }
    if (tick.cSettlement == 0 || (tick.cSettlement >= '4' && tick.cSettlement <= '9')) {
      ++s.nSettlement;
      continue;
    }
    if (tick.nRaw == 0) {
      ++s.nZeroPrice;
      continue;
    }
    if (pHigh == nullptr || tick.nRaw > pHigh->nRaw) pHigh = &tick;
    if (pLow == nullptr || tick.nRaw < pLow->nRaw) pLow = &tick;
  }
  if (pMark != nullptr) {
    s.fMark = TickPrice(session, *pMark);
    s.tMark = pMark->t;
  }
  if (pHigh != nullptr) {
    s.bRange = true;
    s.fHigh = TickPrice(session, *pHigh);
    s.tHigh = pHigh->t;
    s.fLow = TickPrice(session, *pLow);
    s.tLow = pLow->t;
  }
}

}  // namespace

RunSummary Summarize(const Session& session, const std::vector<Tick>& ticks,
                     const std::vector<Event>& events) {
  RunSummary s;
  s.nTrigger = session.TriggerSymbol();
  s.nOrdered = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  s.fPrice1 = atof(session.panel.strPrice1.c_str());
  s.fPrice2 = atof(session.panel.strPrice2.c_str());
  if (s.nOrdered >= 0) s.nLotSize = session.symbols[s.nOrdered].kit.nLotSize;
  TakeFiring(events, &s);
  s.orders = MatchOrders(session, ticks, events);
  SumFills(&s);
  ScanTicks(session, ticks, &s);
  if (s.fMark) {
    for (const OrderFill& o : s.orders) {
      s.fPnL += SideSign(o.order.cSide) * o.nFilledLots * static_cast<double>(s.nLotSize) *
                (*s.fMark - o.fFillPrice);
    }
  }
  std::vector<LedgerFill> fills;
  AddLedgerFills(session, s.orders, &fills);
  s.equity = ComputeEquity(session, ticks, std::move(fills),
                           s.nOrdered < 0 ? std::vector<int>() : std::vector<int>{s.nOrdered});
  return s;
}

RunSummary Results(const Timeline& timeline, const std::vector<Tick>& ticks) {
  const std::vector<Event>& events = timeline.Events();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->eKind == EventKind::SUMMARY && it->pRun) return *it->pRun;
  }
  return Summarize(timeline.GetSession(), ticks, events);
}

}  // namespace ocohost
