// The run's equity as a backtest report gives it: the mark-to-market P&L of the position the
// fills build, in currency units (price x volume units), at every tick of an ordered symbol
// inside its trading windows and at every fill; and the figures read from it: realized and
// unrealized P&L (against the position's average cost), the largest drawdown from a peak and
// how long it lasted, the share of the trading time spent with a position, and one row per day.
// A session names no capital, so there are no returns in per cent.
#ifndef HOST_OCOHOST_MARKET_EQUITY_H_
#define HOST_OCOHOST_MARKET_EQUITY_H_

#include <memory>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/run_results.h"
#include "host/ocohost/market/fills.h"
#include "host/ocohost/market/tick_calendar.h"

namespace ocohost {

// One fill as the position sees it.
struct LedgerFill {
  __time64_t t = 0;
  int nSymbol = -1;  // index into Session::symbols
  int nLots = 0;     // + bought, - sold
  double fPrice = 0.0;
  TradingCosts costs;
};

struct EquityPoint {
  __time64_t t = 0;
  double fEquity = 0.0;
  double fDrawdown = 0.0;  // below the highest equity so far (0 before any), >= 0
};

// An order's fill parts costed one after another: the commission grows with the order's traded
// value and reaches its minimum at the first part.
class PartCoster {
 public:
  TradingCosts Next(const SessionCosts& rates, long nLotSize, bool bSell, const FillPart& part);

 private:
  double m_fValue = 0.0;
  double m_fCharged = 0.0;
};

// What each of an order's fill parts costs under the session's rates, one entry per part: the
// commission grows with the order's traded value and reaches its minimum at the first part.
std::vector<TradingCosts> PartCosts(const SessionCosts& rates, long nLotSize, bool bSell,
                                    const std::vector<FillPart>& parts);

// Appends the fills of one run's orders to *pFills, a signed one per part with its costs; the
// orders of a symbol the session does not have are left out.
void AddLedgerFills(const Session& session, const std::vector<OrderFill>& orders,
                    std::vector<LedgerFill>* pFills);

// The figures of the position the fills build over the ticks; the curve too when pCurve is
// given. windowsOf: the symbols whose windows make the trading time (the ordered ones).
EquityStats ComputeEquity(const Session& session, const std::vector<Tick>& ticks,
                          std::vector<LedgerFill> fills, const std::vector<int>& windowsOf,
                          std::vector<EquityPoint>* pCurve = nullptr);

// ComputeEquity worked out as the ticks pass: the ledger plays the marks and the days' ends before
// a moment once every fill before it is known, so it holds the fills to come and at most the
// current second's marks.
class EquityFold {
 public:
  EquityFold(const Session& session, const std::vector<int>& windowsOf,
             std::vector<EquityPoint>* pCurve = nullptr);
  ~EquityFold();
  EquityFold(const EquityFold&) = delete;
  EquityFold& operator=(const EquityFold&) = delete;
  // A fill; nRank orders the fills of one moment as ComputeEquity's stable sort would.
  void AddFill(const LedgerFill& fill, long long nRank);
  // Plays what comes before moment t: the calendar holds every tick before t, AddTick had those
  // of the windowsOf symbols and AddFill every fill before t.
  void PlayBefore(__time64_t t, const TickCalendar& calendar) {
    // The ticks of one second add nothing before it.
    if (!m_bPlayed || t != m_tPlayed) PlayNew(t, calendar);
  }
  // The run's next tick (those of symbols not in windowsOf are left out), after PlayBefore(its t).
  void AddTick(const Tick& tick);
  // AddTick of a tick known to be of a windowsOf symbol, inside its windows.
  void AddMark(const Tick& tick) {
    // Field by field: a whole record built apart and copied costs a stall, a tick at a time.
    Mark& mark = m_marks.emplace_back();
    mark.t = tick.t;
    mark.nSymbol = tick.nSymbol;
    mark.nRaw = tick.nRaw;
  }
  // Before any fill or PlayBefore: a windowsOf symbol's last mark, as if played, for a fold that
  // starts late (the marks before a fill change nothing but the symbol's price).
  void SetPlayedMark(const Tick& tick);
  // The figures once the run's ticks have all passed and every fill is added.
  EquityStats Finish(const TickCalendar& calendar);

 private:
  struct Mark {
    __time64_t t;
    int nSymbol;
    int nRaw;
  };
  struct State;

  void PlayNew(__time64_t t, const TickCalendar& calendar);

  std::vector<Mark> m_marks;  // of the current second, and those before not played yet
  __time64_t m_tPlayed = 0;
  bool m_bPlayed = false;
  std::unique_ptr<State> m_p;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_EQUITY_H_
