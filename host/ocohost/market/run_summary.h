// The results of one finished replay, the answers a trader looks for first: which side fired,
// when and at what price; how long the condition watched and the user took to confirm; what the
// orders filled at, against the level that fired and the price at each send; the position they
// leave and its value at the session's last tick, and the equity's figures. When nothing fired:
// how close the trigger came, over the ticks the plug-in could act on.
//
// Summarize() reads only the session, its ticks and the timeline's events, so any caller can
// compute it for a finished replay; the reports print it.
#ifndef HOST_OCOHOST_MARKET_RUN_SUMMARY_H_
#define HOST_OCOHOST_MARKET_RUN_SUMMARY_H_

#include <optional>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/equity.h"
#include "host/ocohost/market/fills.h"

namespace ocohost {

struct RunSummary {
  int nTrigger = -1;  // index into Session::symbols; -1: unknown
  int nOrdered = -1;
  double fPrice1 = 0.0;
  double fPrice2 = 0.0;

  __time64_t tStart = 0;  // the first task made
  bool bFired = false;
  int nSide = 0;  // 1: Price 1, 2: Price 2
  __time64_t tFired = 0;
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
  double fPnL = 0.0;  // of the position at fMark, in price x volume units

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
};

RunSummary Summarize(const Session& session, const std::vector<Tick>& ticks,
                     const std::vector<Event>& events);

// The run's results: those the replay stored with its summary event, else worked out now.
RunSummary Results(const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_RUN_SUMMARY_H_
