// The results of one finished replay as plain records: what became of each order, the
// equity's figures and the run's summary, the answers a trader looks for first. The SUMMARY
// event carries them (event.h); the market works them out (market/run_summary.h, fills.h,
// equity.h) and the reports print them.
//
// A summary gives which side fired, when and at what price; how long the condition watched and
// the user took to confirm; what the orders filled at, against the level that fired and the
// price at each send; the position they leave and its value at the session's last tick, and the
// equity's figures. When nothing fired: how close the trigger came, over the ticks the plug-in
// could act on.
#ifndef HOST_OCOHOST_EVENTS_RUN_RESULTS_H_
#define HOST_OCOHOST_EVENTS_RUN_RESULTS_H_

#include <optional>
#include <vector>

#include "host/ocohost/events/event.h"

namespace ocohost {

enum class FillOutcome {
  FILLED,
  PARTLY_FILLED,  // IOC: the rest cancelled; ROD: the rest still resting at the end
  CANCELLED,
  RESTING,
  EXPIRED,   // a ROD at the end of its trading day, with or without fills before
  REJECTED,  // handed over outside the trading windows
};

// One tick's fill of an order.
struct FillPart {
  __time64_t t = 0;
  int nLots = 0;
  double fPrice = 0.0;
};

struct OrderFill {
  int nSequence = 0;       // 1 up, in the order the orders reached the market
  __time64_t tArrive = 0;  // the SendOrders call
  SentOrder order;
  bool bMarket = false;        // filled as a market order
  bool bHasSendPrice = false;  // false: the symbol never traded
  double fSendPrice = 0.0;     // the market's price at the send
  FillOutcome eOutcome = FillOutcome::RESTING;
  int nFilledLots = 0;
  __time64_t tFill = 0;     // the last fill; 0 without one
  double fFillPrice = 0.0;  // lot-weighted average of the fills; 0 without one
  std::vector<FillPart> parts;
};

struct DayRow {
  int nDate = 0;      // yyyymmdd
  double fPnL = 0.0;  // the equity's change over the day
  int nPosition = 0;  // lots at the day's last tick, summed over the symbols
};

// What the fills cost, in currency units.
struct TradingCosts {
  double fCommission = 0.0;
  double fTax = 0.0;
  double fFees = 0.0;

  double Total() const { return fCommission + fTax + fFees; }
  TradingCosts& operator+=(const TradingCosts& o) {
    fCommission += o.fCommission;
    fTax += o.fTax;
    fFees += o.fFees;
    return *this;
  }
};

struct EquityStats {
  double fRealized = 0.0;    // of the lots closed, against the position's average cost
  double fUnrealized = 0.0;  // of the lots still open, at their symbol's last price
  double fMaxDrawdown = 0.0;
  __time64_t tDrawdownPeak = 0;   // the peak the largest drawdown fell from
  __time64_t tDrawdownLow = 0;    // its lowest point
  __time64_t tDrawdownEnd = 0;    // back at the peak, or the last tick when it never was
  long long nTradingSeconds = 0;  // inside the ordered symbols' windows, first to last tick
  long long nExposedSeconds = 0;  // of those, with a position
  int nFills = 0;
  TradingCosts costs;        // of every fill; the curve, drawdown and days are after them
  std::vector<DayRow> days;  // every day of the ticks

  // Gross of costs.
  double Net() const { return fRealized + fUnrealized; }
  double AfterCosts() const { return Net() - costs.Total(); }
  // The share of the trading time with a position, 0 to 1.
  double Exposure() const {
    return nTradingSeconds > 0 ? static_cast<double>(nExposedSeconds) / nTradingSeconds : 0.0;
  }
};

struct RunSummary {
  int nTrigger = -1;  // index into Session::symbols; -1: unknown
  int nOrdered = -1;
  double fPrice1 = 0.0;
  double fPrice2 = 0.0;

  __time64_t tStart = 0;  // the first task made
  bool bFired = false;
  int nSide = 0;          // 1: Price 1, 2: Price 2
  __time64_t tFired = 0;  // of the firing the orders came from: the last one, or the answered one
  int nFirings = 0;       // more than one when a restart lost the question of an earlier one
  __time64_t tFirstFired = 0;
  double fFiredAt = 0.0;  // the trigger's price that fired
  double fLevel = 0.0;    // the price that was reached
  int nSendMode = 0;      // 1 at once, 2 asking the user
  bool bAnswered = false;
  bool bAccepted = false;
  __time64_t tAnswer = 0;

  int nOrders = 0;
  int nLots = 0;
  int nFilledOrders = 0;  // filled whole
  int nFilledLots = 0;
  std::optional<double> fAverageFill;
  // Per volume unit, positive when it cost the trader (a buy above, a sell below the reference).
  // Against the level only when the trigger is the ordered symbol.
  std::optional<double> fSlipLevel;
  std::optional<double> fSlipSend;
  int nPosition = 0;            // lots left by the fills, + long, - short
  long nLotSize = 1;            // volume units per lot of the ordered symbol
  std::optional<double> fMark;  // the ordered symbol's last price
  __time64_t tMark = 0;
  double fPnL = 0.0;  // of the position at fMark, in price x volume units, gross of costs

  EquityStats equity;

  // The trigger symbol's range over the ticks the plug-in's own test accepts (inside its
  // windows, a settlement code that allows trading, a price other than 0); bRange false when
  // there were none. The others are counted by the first reason that test finds.
  int nTriggerTicks = 0;
  int nOutsideWindows = 0;
  int nSettlement = 0;
  int nZeroPrice = 0;
  bool bRange = false;
  double fHigh = 0.0;
  double fLow = 0.0;
  __time64_t tHigh = 0;
  __time64_t tLow = 0;

  std::vector<OrderFill> orders;

  double NetPnL() const { return fPnL - equity.costs.Total(); }
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_EVENTS_RUN_RESULTS_H_
