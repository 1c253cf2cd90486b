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

// What the ledger needs of an order's fills.
struct Booking {
  int nSymbol = -1;
  bool bSell = false;
  PartCoster coster;
};

}  // namespace

struct RunCollector::Busy {
  explicit Busy(const Session& session) : market(session), equity(session, OrderedOf(session)) {}
  OrderMarket market;
  std::vector<Booking> bookings;  // one an order, as its parts come
  EquityFold equity;
  size_t nEvent = 0;  // the first event not looked at
};

RunCollector::RunCollector(const Session& session, TickCalendar& calendar)
    : m_session(session), m_calendar(calendar) {
  m_wanted[0] = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  m_wanted[1] = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID2));
  m_wanted[2] = session.TriggerSymbol();
  // A symbol the session does not have matches no tick.
  for (int& n : m_wanted) {
    if (n >= 0) calendar.Watch(n, session.symbols[n]);
    n = n < 0 ? std::numeric_limits<int>::min() : n;
  }
}

RunCollector::~RunCollector() = default;

void RunCollector::Wake(bool bBeforeLast) {
  m_p = std::make_unique<Busy>(m_session);
  // The ticks pushed would have left each symbol's last tick to the market, and the ledger
  // played up to the moment of the last of them with the marks of that moment still to come.
  bool bAny = false;
  __time64_t tPlayed = 0;
  for (int nSymbol : m_wanted) {
    const Tick* pLast = m_calendar.LastOf(nSymbol, bBeforeLast);
    if (pLast == nullptr) continue;
    m_p->market.Offer(*pLast);
    tPlayed = bAny ? std::max(tPlayed, pLast->t) : pLast->t;
    bAny = true;
  }
  if (!bAny) return;
  const MarkSecond marks = m_calendar.MarksOf(m_wanted[0], bBeforeLast);
  Tick mark = marks.before;
  if (marks.nRaw > 0 && marks.tSecond < tPlayed) {
    mark.t = marks.tSecond;
    mark.nSymbol = m_wanted[0];
    mark.nRaw = marks.pRaw[marks.nRaw - 1];
  }
  if (mark.nSymbol >= 0) m_p->equity.SetPlayedMark(mark);
  m_p->equity.PlayBefore(tPlayed, m_calendar);
  if (marks.nRaw == 0 || marks.tSecond != tPlayed) return;
  mark.t = tPlayed;
  mark.nSymbol = m_wanted[0];
  for (size_t i = 0; i < marks.nRaw; ++i) {
    mark.nRaw = marks.pRaw[i];
    m_p->equity.AddMark(mark);
  }
}

void RunCollector::PushBusy(const Tick& tick, const std::vector<Event>& events) {
  // Orders sent before the tick meet the ticks up to it first; the ledger then has every fill
  // before the tick's moment.
  TakeOrders(events, tick.t);
  m_p->equity.PlayBefore(tick.t, m_calendar);
  m_p->market.Offer(tick);
  if (m_p->market.HasNewParts()) BookNewParts();
  // The ordered symbol's windows make the equity's marks.
  if (tick.nSymbol == m_wanted[0] && m_calendar.LastInside()) m_p->equity.AddMark(tick);
}

void RunCollector::TakeOrders(const std::vector<Event>& events, __time64_t tBefore) {
  if (m_p->nEvent < events.size()) TakeNewOrders(events, tBefore);
}

void RunCollector::TakeNewOrders(const std::vector<Event>& events, __time64_t tBefore) {
  bool bTaken = false;
  for (; m_p->nEvent < events.size(); ++m_p->nEvent) {
    const Event& event = events[m_p->nEvent];
    if (event.eKind != EventKind::SEND) continue;
    if (event.t >= tBefore) break;
    for (const SentOrder& order : event.orders) m_p->market.Take(order, event.t);
    bTaken = true;
  }
  if (bTaken) BookNewParts();
}

void RunCollector::BookNewParts() {
  if (!m_p->market.HasNewParts()) return;
  const std::vector<OrderFill>& orders = m_p->market.Orders();
  for (const auto& [nOrder, nPart] : m_p->market.TakeNewParts()) {
    const OrderFill& o = orders[nOrder];
    if (m_p->bookings.size() <= nOrder) m_p->bookings.resize(nOrder + 1);
    Booking& b = m_p->bookings[nOrder];
    if (nPart == 0) {
      b.nSymbol = m_session.FindSymbol(o.order.strSymbol);
      b.bSell = o.order.cSide == order_code::kSell;
    }
    const FillPart& part = o.parts[nPart];
    const TradingCosts costs =
        b.coster.Next(m_session.costs, m_session.symbols[b.nSymbol].kit.nLotSize, b.bSell, part);
    // The fills of one moment in the order of their orders, then of their parts.
    m_p->equity.AddFill({part.t, b.nSymbol, (b.bSell ? -1 : 1) * part.nLots, part.fPrice, costs},
                        static_cast<long long>(nOrder) << 32 | static_cast<long long>(nPart));
  }
}

RunSummary RunCollector::Finish(const std::vector<Event>& events) {
  if (!m_p) Wake(false);
  TakeOrders(events, std::numeric_limits<__time64_t>::max());
  RunSummary s;
  s.nTrigger = m_session.TriggerSymbol();
  s.nOrdered = m_session.FindSymbol(hostkit::Bytes(m_session.order.m_strProdID));
  s.fPrice1 = atof(m_session.panel.strPrice1.c_str());
  s.fPrice2 = atof(m_session.panel.strPrice2.c_str());
  if (s.nOrdered >= 0) s.nLotSize = m_session.symbols[s.nOrdered].kit.nLotSize;
  TakeFiring(events, &s);
  s.orders = m_p->market.Finish(m_calendar.Count() > 0 ? &m_calendar.Last() : nullptr);
  SumFills(&s);
  if (const SymbolScan* pOrdered = m_calendar.ScanOf(s.nOrdered);
      pOrdered && pOrdered->mark.nSymbol >= 0) {
    s.fMark = TickPrice(m_session, pOrdered->mark);
    s.tMark = pOrdered->mark.t;
  }
  if (const SymbolScan* pTrigger = m_calendar.ScanOf(s.nTrigger)) {
    s.nTriggerTicks = pTrigger->nTicks;
    s.nOutsideWindows = pTrigger->nOutsideWindows;
    s.nSettlement = pTrigger->nSettlement;
    s.nZeroPrice = pTrigger->nZeroPrice;
    if (pTrigger->high.nSymbol >= 0) {
      s.bRange = true;
      s.fHigh = TickPrice(m_session, pTrigger->high);
      s.tHigh = pTrigger->high.t;
      s.fLow = TickPrice(m_session, pTrigger->low);
      s.tLow = pTrigger->low.t;
    }
  }
  if (s.fMark) {
    for (const OrderFill& o : s.orders) {
      s.fPnL += SideSign(o.order.cSide) * o.nFilledLots * static_cast<double>(s.nLotSize) *
                (*s.fMark - o.fFillPrice);
    }
  }
  s.equity = m_p->equity.Finish(m_calendar);
  m_p.reset();
  return s;
}

}  // namespace ocohost
