// One condition's results as the ticks pass.
#include "host/ocohost/market/run_collector.h"

#include <stdlib.h>

#include <limits>
#include <utility>

#include "host/kit/host_objects.h"
#include "sdk/order_codes.h"

namespace ocohost {

namespace {

int SideSign(char cSide) { return cSide == order_code::kSell ? -1 : 1; }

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

// The symbols whose windows make the trading time: the ordered one.
std::vector<int> OrderedOf(const Session& session) {
  const int nOrdered = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  return nOrdered < 0 ? std::vector<int>() : std::vector<int>{nOrdered};
}

}  // namespace

RunCollector::RunCollector(const Session& session, const TickCalendar& calendar)
    : m_session(session),
      m_calendar(calendar),
      m_market(session),
      m_equity(session, OrderedOf(session)) {
  m_s.nTrigger = session.TriggerSymbol();
  m_s.nOrdered = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  m_s.fPrice1 = atof(session.panel.strPrice1.c_str());
  m_s.fPrice2 = atof(session.panel.strPrice2.c_str());
  if (m_s.nOrdered >= 0) {
    m_s.nLotSize = session.symbols[m_s.nOrdered].kit.nLotSize;
    m_orderedHours.emplace(session.symbols[m_s.nOrdered]);
  }
  if (m_s.nTrigger >= 0) m_triggerHours.emplace(session.symbols[m_s.nTrigger]);
  m_wanted[0] = m_s.nOrdered;
  m_wanted[1] = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID2));
  m_wanted[2] = m_s.nTrigger;
  // A symbol the session does not have matches no tick.
  for (int& n : m_wanted) n = n < 0 ? std::numeric_limits<int>::min() : n;
}

void RunCollector::Push(const Tick& tick, const std::vector<Event>& events) {
  // Orders sent before the tick meet the ticks up to it first; the ledger then has every fill
  // before the tick's moment.
  TakeOrders(events, tick.t);
  m_equity.PlayBefore(tick.t, m_calendar);
  m_market.Offer(tick);
  BookNewParts();
  Scan(tick);
}

void RunCollector::TakeNewOrders(const std::vector<Event>& events, __time64_t tBefore) {
  bool bTaken = false;
  for (; m_nEvent < events.size(); ++m_nEvent) {
    const Event& event = events[m_nEvent];
    if (event.eKind != EventKind::SEND) continue;
    if (event.t >= tBefore) break;
    for (const SentOrder& order : event.orders) m_market.Take(order, event.t);
    bTaken = true;
  }
  if (bTaken) BookNewParts();
}

void RunCollector::BookNewParts() {
  if (!m_market.HasNewParts()) return;
  const std::vector<OrderFill>& orders = m_market.Orders();
  for (const auto& [nOrder, nPart] : m_market.TakeNewParts()) {
    const OrderFill& o = orders[nOrder];
    if (m_bookings.size() <= nOrder) m_bookings.resize(nOrder + 1);
    Booking& b = m_bookings[nOrder];
    if (nPart == 0) {
      b.nSymbol = m_session.FindSymbol(o.order.strSymbol);
      b.bSell = o.order.cSide == order_code::kSell;
    }
    const FillPart& part = o.parts[nPart];
    const TradingCosts costs =
        b.coster.Next(m_session.costs, m_session.symbols[b.nSymbol].kit.nLotSize, b.bSell, part);
    // The fills of one moment in the order of their orders, then of their parts.
    m_equity.AddFill({part.t, b.nSymbol, (b.bSell ? -1 : 1) * part.nLots, part.fPrice, costs},
                     static_cast<long long>(nOrder) << 32 | static_cast<long long>(nPart));
  }
}

void RunCollector::Scan(const Tick& tick) {
  RunSummary& s = m_s;
  // The ordered symbol's windows make both the mark and the equity's marks.
  if (tick.nSymbol == s.nOrdered && m_orderedHours->Inside(tick.nTime)) {
    m_mark = tick;
    m_equity.AddMark(tick);
  }
  if (tick.nSymbol != s.nTrigger) return;
  ++s.nTriggerTicks;
  // The plug-in's settlement test refuses the codes '4' to '9' (and none: 0).
  if (!m_triggerHours->Inside(tick.nTime)) {
    ++s.nOutsideWindows;
    return;
  }
  if (tick.cSettlement == 0 || (tick.cSettlement >= '4' && tick.cSettlement <= '9')) {
    ++s.nSettlement;
    return;
  }
  if (tick.nRaw == 0) {
    ++s.nZeroPrice;
    return;
  }
  // A symbol's prices rise with its raw units: the ticks compare by those, and only the mark,
  // the high and the low become prices.
  if (m_high.nSymbol < 0 || tick.nRaw > m_high.nRaw) m_high = tick;
  if (m_low.nSymbol < 0 || tick.nRaw < m_low.nRaw) m_low = tick;
}

RunSummary RunCollector::Finish(const std::vector<Event>& events) {
  TakeOrders(events, std::numeric_limits<__time64_t>::max());
  RunSummary s = m_s;
  TakeFiring(events, &s);
  s.orders = m_market.Finish(m_calendar.Count() > 0 ? &m_calendar.Last() : nullptr);
  SumFills(&s);
  if (m_mark.nSymbol >= 0) {
    s.fMark = TickPrice(m_session, m_mark);
    s.tMark = m_mark.t;
  }
  if (m_high.nSymbol >= 0) {
    s.bRange = true;
    s.fHigh = TickPrice(m_session, m_high);
    s.tHigh = m_high.t;
    s.fLow = TickPrice(m_session, m_low);
    s.tLow = m_low.t;
  }
  if (s.fMark) {
    for (const OrderFill& o : s.orders) {
      s.fPnL += SideSign(o.order.cSide) * o.nFilledLots * static_cast<double>(s.nLotSize) *
                (*s.fMark - o.fFillPrice);
    }
  }
  s.equity = m_equity.Finish(m_calendar);
  return s;
}

}  // namespace ocohost
