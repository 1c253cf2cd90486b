/*
 * Turns a finished run into text: a block of labelled lines, the equity figures, a CSV with a row
 * per order, and the number and duration formats they share. WriteSummaryText builds a
 * SummaryLines for a single Write call, which chooses the topics and ends early when no order went
 * out. Prices, and P&L without costs, go through PriceText, which adds decimals when rounding
 * would change the value; figures that costs enter go through Amount, which rounds. The trigger's
 * and the ordered symbol's prices are each written in their own decimals, looked up by
 * SymbolDecimals.
 */
#include "host/ocohost/reports/summary_text.h"

#include <stdio.h>
#include <stdlib.h>

#include <cmath>

#include "host/kit/host_objects.h"

namespace ocohost {

namespace {

// Orders listed one per line in the timeline; the CSV has them all.
const size_t kOrderLines = 20;

// Puts a plus before anything not negative, so zero reads +0.00 with two decimals. Values within
// 1e-12 of zero are set to 0 first, or a tiny negative remainder of a subtraction would print as
// -0.00.
std::string Signed(double f, int nDecimals) {
  const std::string str = PriceText(std::fabs(f) < 1e-12 ? 0.0 : f, nDecimals);
  return str[0] == '-' ? str : "+" + str;
}

// Only exactly 1 takes the singular: 0 and -1 both read as the plural.
std::string Plural(int n, const char* pszOne, const char* pszMany) {
  return std::to_string(n) + " " + (n == 1 ? pszOne : pszMany);
}

// The session's word for a code, or the code itself where it has none.
std::string WordOr(const char* pszWord, int nCode) {
  // The code arrives as an int, so a character code without a word prints as its number: 'A' would
  // give 65.
  return *pszWord != '\0' ? pszWord : std::to_string(nCode);
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a"b,c becomes "a""b,c".
std::string CsvField(const std::string& str) {
  if (str.find_first_of(",\"\r\n") == std::string::npos) return str;
  std::string out = "\"";
  for (char c : str) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Pads the label to ten columns so that the texts behind it line up. A longer one is not padded,
// and the buffer cuts it at 15 characters.
std::string Label(const char* pszIndent, const char* pszLabel) {
  char sz[16];
  snprintf(sz, sizeof sz, "%-10s", pszLabel);
  return std::string(pszIndent) + sz;
}

}  // namespace

std::string Money(double f, int nDecimals) { return Signed(f, nDecimals); }

namespace {

// An amount that costs enter, which lie off the price grid (a rate of a traded value): in the
// symbol's decimals, as money is paid.
std::string Amount(double f, int nDecimals) {
  char sz[64];
  // An amount that would round to zero is printed as plain 0, so -0.004 in two decimals gives 0.00
  // and not -0.00.
  snprintf(sz, sizeof sz, "%.*f", nDecimals,
           std::fabs(f) < 0.5 * std::pow(10.0, -nDecimals) ? 0.0 : f);
  return sz;
}

// Works on the finished text, so an amount that rounds to zero gets a plus.
std::string SignedAmount(double f, int nDecimals) {
  const std::string str = Amount(f, nDecimals);
  return str[0] == '-' ? str : "+" + str;
}

}  // namespace

int SymbolDecimals(const Session& session, int nSymbol) {
  // The test for a negative index comes first because it must not reach the symbols array.
  return nSymbol < 0 ? 2 : session.symbols[nSymbol].kit.nDP;
}

void WriteEquityLines(std::ostream& out, const EquityStats& e, int nDecimals, int nOrders,
                      const char* pszIndent) {
  const TradingCosts& c = e.costs;
  // Without costs all figures lie on the price grid and one line is enough; with costs the net is
  // given after them, the gross beside it, and a second line splits them up.
  if (c.Total() == 0.0) {
    out << Label(pszIndent, "net P&L") << Money(e.Net(), nDecimals) << ": realized "
        << Money(e.fRealized, nDecimals) << ", unrealized " << Money(e.fUnrealized, nDecimals)
        << "\n";
  } else {
    out << Label(pszIndent, "net P&L") << SignedAmount(e.AfterCosts(), nDecimals)
        << " after costs; gross " << Money(e.Net(), nDecimals) << ": realized "
        << Money(e.fRealized, nDecimals) << ", unrealized " << Money(e.fUnrealized, nDecimals)
        << "\n"
        << Label(pszIndent, "costs") << Amount(c.Total(), nDecimals) << ": commission "
        << Amount(c.fCommission, nDecimals) << ", tax " << Amount(c.fTax, nDecimals) << ", fees "
        << Amount(c.fFees, nDecimals) << "\n";
  }
  // With several days a time alone would be ambiguous, so the drawdown's times then carry their
  // dates.
  const bool bDates = e.days.size() > 1;
  // Once costs enter the equity, its drawdown leaves the price grid too and is rounded as an
  // amount.
  out << Label(pszIndent, "drawdown") << "max "
      << (c.Total() == 0.0 ? PriceText(e.fMaxDrawdown, nDecimals)
                           : Amount(e.fMaxDrawdown, nDecimals));
  // The peak and the low are told only if the equity ever fell. The duration runs from the peak to
  // tDrawdownEnd, not just to the low.
  if (e.fMaxDrawdown > 0) {
    out << ", from " << SessionTime(e.tDrawdownPeak, bDates) << " to its low at "
        << SessionTime(e.tDrawdownLow, bDates) << ", " << Duration(e.tDrawdownEnd - e.tDrawdownPeak)
        << " below the peak";
  }
  out << "\n";
  char sz[32];
  snprintf(sz, sizeof sz, "%.1f%%", 100.0 * e.Exposure());
  out << Label(pszIndent, "exposure") << sz << " of the trading time with a position ("
      << Duration(e.nExposedSeconds) << " of " << Duration(e.nTradingSeconds) << "); "
      << Plural(nOrders, "order", "orders") << ", " << Plural(e.nFills, "fill", "fills") << "\n";
  if (!bDates) return;
  for (const DayRow& d : e.days) {
    // Only the plus needs adding, as a negative position brings its own sign.
    out << Label(pszIndent, "day") << DateText(d.nDate) << " P&L " << Money(d.fPnL, nDecimals)
        << ", position " << (d.nPosition > 0 ? "+" : "") << Plural(d.nPosition, "lot", "lots")
        << " at the close\n";
  }
}

// Each range drops what is too small for it by integer division: 3661 gives "1 h 01 min 01 s", and
// 90061 gives "1 d 01 h 01 min" without its last second. A negative n falls into the first branch
// and prints as plain seconds.
std::string Duration(long long n) {
  char sz[64];
  if (n < 60) {
    snprintf(sz, sizeof sz, "%lld s", n);
  } else if (n < 3600) {
    snprintf(sz, sizeof sz, "%lld min %02lld s", n / 60, n % 60);
  } else if (n < 86400) {
    snprintf(sz, sizeof sz, "%lld h %02lld min %02lld s", n / 3600, n / 60 % 60, n % 60);
  } else {
    snprintf(sz, sizeof sz, "%lld d %02lld h %02lld min", n / 86400, n / 3600 % 24, n / 60 % 60);
  }
  return sz;
}

std::string PriceText(double f, int nDecimals) {
  char sz[64];
  snprintf(sz, sizeof sz, "%.*f", nDecimals, f);
  // Reads the text back to see whether the decimals were enough. The tolerance grows with the
  // price, so binary rounding of a large price does not count as a lost digit.
  if (std::fabs(atof(sz) - f) <= 1e-9 * std::max(1.0, std::fabs(f))) return sz;
  // 100.125 with two decimals is off by 0.005, so it is printed again as 100.1250 and loses its
  // trailing zero, giving 100.125. An average such as 100.33333 stops at two extra decimals,
  // 100.3333.
  snprintf(sz, sizeof sz, "%.*f", nDecimals + 2, f);
  std::string str = sz;
  while (str.back() == '0') str.pop_back();
  return str;
}

namespace {

// The timeline's summary block of one run, a line or a few per topic, in the order it prints them.
class SummaryLines {
 public:
  SummaryLines(std::ostream& out, const Session& session, const RunSummary& s,
               const char* pszIndent, bool bDates)
      : m_out(out),
        m_session(session),
        m_s(s),
        m_pszIndent(pszIndent),
        m_bDates(bDates),
        m_nTriggerDP(SymbolDecimals(session, s.nTrigger)),
        m_nOrderDP(SymbolDecimals(session, s.nOrdered)),
        m_strTrigger(s.nTrigger < 0 ? "?" : session.symbols[s.nTrigger].kit.strID),
        m_strOrdered(s.nOrdered < 0 ? "?" : session.symbols[s.nOrdered].kit.strID) {}

  void Write();

 private:
  // Returns the stream, so that a caller goes on writing behind the label and ends the line
  // itself.
  std::ostream& Line(const char* pszLabel) { return m_out << Label(m_pszIndent, pszLabel); }
  std::string Time(__time64_t t) const { return SessionTime(t, m_bDates); }
  // Why no task was made, when the plug-in refused the prices.
  void WriteRefusal();
  // When and where the condition fired, and the user's answer when it asked for one.
  void WriteFired();
  // How far the trigger's prices stayed from both levels.
  void WriteNotFired();
  // The trigger's ticks left out of the evaluation and why; nothing when none were.
  void WriteTickCounts();
  // The orders' outcomes counted, and the lots filled.
  void WriteFills();
  // Requires fSlipSend to hold a value, which Write checks before the call.
  void WriteSlippage();
  void WritePosition();
  // The first orders one a line, then how many more the CSV holds.
  void WriteOrders();

  // The stream, the session and the run are borrowed and must outlive the object.
  std::ostream& m_out;
  const Session& m_session;
  const RunSummary& m_s;
  const char* m_pszIndent;
  const bool m_bDates;
  // Worked out once in the constructor, as is the symbol text below; a missing symbol gives 2
  // decimals and "?".
  const int m_nTriggerDP, m_nOrderDP;
  const std::string m_strTrigger, m_strOrdered;
};

void SummaryLines::Write() {
  // Needs both a run that never started and prices in the wrong order, equal ones included. The
  // lines about the firing still follow.
  if (m_s.tStart == 0 && !(m_s.fPrice1 > m_s.fPrice2)) WriteRefusal();
  if (m_s.bFired) {
    WriteFired();
  } else {
    WriteNotFired();
  }
  WriteTickCounts();
  // Everything below describes orders, so without any the block ends here.
  if (m_s.nOrders == 0) return;
  WriteFills();
  if (m_s.fSlipSend) WriteSlippage();
  WritePosition();
  WriteEquityLines(m_out, m_s.equity, m_nOrderDP, m_s.nOrders, m_pszIndent);
  WriteOrders();
}

void SummaryLines::WriteRefusal() {
  // The plug-in says it in its own language only.
  Line("no task") << "Price 1 " << m_session.panel.strPrice1 << " must lie above Price 2 "
                  << m_session.panel.strPrice2 << ": the plug-in refuses the condition\n";
}

void SummaryLines::WriteFired() {
  const RunSummary& s = m_s;
  // The level is shown as the panel's own text, the price that reached it in the trigger's
  // decimals.
  Line("fired") << (s.nSide == 1 ? "Price 1 " : "Price 2 ")
                << (s.nSide == 1 ? m_session.panel.strPrice1 : m_session.panel.strPrice2)
                << " reached at " << PriceText(s.fFiredAt, m_nTriggerDP) << " at " << Time(s.tFired)
                << ", " << Duration(s.tFired - s.tStart) << " after the start";
  // The condition asked again after a restart: its first question went unanswered.
  if (s.nFirings > 1) m_out << " (fired first at " << Time(s.tFirstFired) << ", never answered)";
  m_out << "\n";
  // Only send mode 2 asks the user, so only there is an answer to report.
  if (s.nSendMode != 2) return;
  Line("confirm");
  // The answer is timed from tFired, not from tFirstFired, which differs when the condition fired
  // more than once.
  if (s.bAnswered) {
    m_out << (s.bAccepted ? "confirmed " : "refused ") << Duration(s.tAnswer - s.tFired)
          << " after the firing\n";
  } else {
    m_out << "never answered\n";
  }
}

void SummaryLines::WriteNotFired() {
  const RunSummary& s = m_s;
  Line("not fired");
  // Without a range there is no low or high to measure from, so the line ends early.
  if (!s.bRange) {
    m_out << m_strTrigger << " never traded\n";
    return;
  }
  // Both distances are taken so that they come out positive while a level is unreached: with Price
  // 1 at 101.5 and a high of 100 the text says 1.50 above the high.
  m_out << m_strTrigger << " traded from " << PriceText(s.fLow, m_nTriggerDP) << " ("
        << Time(s.tLow) << ") to " << PriceText(s.fHigh, m_nTriggerDP) << " (" << Time(s.tHigh)
        << "); Price 1 " << m_session.panel.strPrice1 << " is "
        << PriceText(s.fPrice1 - s.fHigh, m_nTriggerDP) << " above the high, Price 2 "
        << m_session.panel.strPrice2 << " is " << PriceText(s.fLow - s.fPrice2, m_nTriggerDP)
        << " below the low\n";
}

void SummaryLines::WriteTickCounts() {
  const RunSummary& s = m_s;
  // The evaluated count is the total less this sum, so a tick must be counted under one reason
  // only.
  const int nRefused = s.nOutsideWindows + s.nSettlement + s.nZeroPrice;
  if (nRefused == 0) return;
  Line("ticks") << s.nTriggerTicks - nRefused << " of " << s.nTriggerTicks << " ticks of "
                << m_strTrigger << " evaluated; not:";
  // The first reason follows the colon after a space, later ones after a comma; the lambda holds
  // this by reference and switches it once it has written. A result could read "95 of 100 ticks of
  // 8888.TW evaluated; not: 3 outside the trading windows, 2 at a price of 0".
  const char* pszSep = " ";
  auto reason = [&](int n, const char* pszWhy) {
    if (n == 0) return;
    m_out << pszSep << n << " " << pszWhy;
    pszSep = ", ";
  };
  reason(s.nOutsideWindows, "outside the trading windows");
  reason(s.nSettlement, "with a settlement code that stops trading");
  reason(s.nZeroPrice, "at a price of 0");
  m_out << "\n";
}

void SummaryLines::WriteFills() {
  const RunSummary& s = m_s;
  int nPartly = 0, nCancelled = 0, nResting = 0, nExpired = 0, nRejected = 0;
  // Each comparison adds 0 or 1. Fully filled orders are not counted here, since the run brings
  // that number along.
  for (const OrderFill& o : s.orders) {
    nPartly += o.eOutcome == FillOutcome::PARTLY_FILLED;
    nCancelled += o.eOutcome == FillOutcome::CANCELLED;
    nResting += o.eOutcome == FillOutcome::RESTING;
    nExpired += o.eOutcome == FillOutcome::EXPIRED;
    nRejected += o.eOutcome == FillOutcome::REJECTED;
  }
  Line("fills") << s.nFilledOrders << " of " << Plural(s.nOrders, "order", "orders") << " filled";
  if (nPartly > 0) m_out << ", " << nPartly << " partly";
  if (nCancelled > 0) m_out << ", " << nCancelled << " cancelled";
  if (nResting > 0) m_out << ", " << nResting << " resting";
  if (nExpired > 0) m_out << ", " << nExpired << " expired";
  if (nRejected > 0) m_out << ", " << nRejected << " rejected (outside the trading windows)";
  m_out << "; " << s.nFilledLots << " of " << Plural(s.nLots, "lot", "lots");
  // An average may lie between two price steps, where PriceText gives it its extra decimals.
  if (s.fAverageFill) m_out << " at " << PriceText(*s.fAverageFill, m_nOrderDP) << " on average";
  m_out << "\n";
}

void SummaryLines::WriteSlippage() {
  Line("slippage");
  // The slippage against the level is optional; the one against the send price is present whenever
  // this runs.
  if (m_s.fSlipLevel) {
    m_out << Signed(*m_s.fSlipLevel, m_nOrderDP) << " against Price " << m_s.nSide << ", ";
  }
  m_out << Signed(*m_s.fSlipSend, m_nOrderDP) << " against the price at the send (+: a cost)\n";
}

void SummaryLines::WritePosition() {
  const RunSummary& s = m_s;
  Line("position") << (s.nPosition > 0 ? "+" : "") << Plural(s.nPosition, "lot", "lots") << " of "
                   << m_strOrdered;
  // Without a last price there is nothing to value the position at, so the line then gives only
  // the lots.
  if (s.fMark) {
    m_out << "; at its last price " << PriceText(*s.fMark, m_nOrderDP) << " (" << Time(s.tMark)
          << ") P&L " << Signed(s.fPnL, m_nOrderDP) << " (price x " << s.nLotSize
          << (s.nLotSize == 1 ? " unit a lot)" : " units a lot)");
  }
  m_out << "\n";
}

void SummaryLines::WriteOrders() {
  const std::vector<OrderFill>& orders = m_s.orders;
  for (size_t i = 0; i < orders.size() && i < kOrderLines; ++i) {
    const OrderFill& o = orders[i];
    const std::string strLabel = "order " + std::to_string(o.nSequence);
    Line(strLabel.c_str()) << Time(o.tArrive) << " " << o.order.cSide << " "
                           << Plural(o.order.nLots, "lot", "lots") << " "
                           << (o.bMarket ? "at market"
                                         : "@ " + PriceText(o.order.fPrice, m_nOrderDP))
                           << " " << TimeInForceWord(o.order.cTimeInForce);
    if (o.order.DueElsewhen()) m_out << " (due " << Time(o.order.tDue) << ")";
    m_out << ": " << FillOutcomeName(o.eOutcome);
    // Without a filled lot there is no fill time or price to show. The number of lots is added
    // only where the order was not filled whole, as otherwise it repeats the order's size.
    if (o.nFilledLots > 0) {
      if (o.eOutcome != FillOutcome::FILLED) m_out << " " << o.nFilledLots;
      m_out << " " << Time(o.tFill) << " @ " << PriceText(o.fFillPrice, m_nOrderDP);
    }
    m_out << "\n";
  }
  // With 25 orders, 20 are listed and this line tells of 5 more.
  if (orders.size() > kOrderLines) {
    m_out << m_pszIndent << "... " << orders.size() - kOrderLines
          << " more orders (--orders-csv lists them all)\n";
  }
}

}  // namespace

void WriteSummaryText(std::ostream& out, const Session& session, const RunSummary& s,
                      const char* pszIndent, bool bDates) {
  SummaryLines(out, session, s, pszIndent, bDates).Write();
}

void WriteOrdersCsv(std::ostream& out, const Session& session, const RunSummary& s) {
  out << "batch,sequence,send_time,symbol,side,lots,price_type,price,time_in_force,send_price,"
         "outcome,filled_lots,fill_time,fill_price\n";
  for (const OrderFill& o : s.orders) {
    // Decimals are looked up for each order, because each names its own symbol.
    const int nSymbol = session.FindSymbol(o.order.strSymbol);
    const int nDP = SymbolDecimals(session, nSymbol);
    // Times always carry their date here, unlike in the summary. A missing send price or fill
    // leaves its column empty rather than 0, so every row keeps the header's 14 columns.
    out << CsvField(o.order.strBatch) << "," << o.nSequence << "," << SessionTime(o.tArrive, true)
        << "," << CsvField(o.order.strSymbol) << "," << o.order.cSide << "," << o.order.nLots << ","
        << WordOr(PriceTypeWord(o.order.nPriceType), o.order.nPriceType) << ","
        << PriceText(o.order.fPrice, nDP) << ","
        << WordOr(TimeInForceWord(o.order.cTimeInForce), o.order.cTimeInForce) << ","
        << (o.bHasSendPrice ? PriceText(o.fSendPrice, nDP) : "") << ","
        << FillOutcomeName(o.eOutcome) << "," << o.nFilledLots << ","
        << (o.nFilledLots > 0 ? SessionTime(o.tFill, true) : "") << ","
        << (o.nFilledLots > 0 ? PriceText(o.fFillPrice, nDP) : "") << "\n";
  }
}

}  // namespace ocohost
