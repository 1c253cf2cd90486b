// The chart (--svg): the trigger symbol's price path against Price 1 and Price 2, with the
// firing, every order sent and every fill, the user's answer and the restarts; the ordered
// symbol gets a panel of its own when it is not the trigger. Readable for an hour and for a
// week: the time axis keeps trading time only (each day a stretch, the nights between shown as
// narrow gaps) and picks round steps for its labels, the price axes round ticks, and a path of
// millions of ticks keeps one column per pixel. Every marker stands at its own moment and price,
// however close to another: its tooltip tells it apart.
#include "host/ocohost/reports/report_svg.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cmath>

#include "host/kit/host_objects.h"
#include "host/ocohost/reports/markup.h"
#include "host/ocohost/reports/equity_svg.h"
#include "host/ocohost/reports/summary_text.h"
#include "sdk/order_codes.h"

namespace ocohost {

namespace {

const int kWidth = 960;
// The left margin holds the price labels, the right one the labels of the two levels. The plot
// therefore runs from x = 66 to 840, 774 pixels wide.
const int kLeft = 66, kRight = 120;
// Leaves room for the title at y = 22, the subtitle at 39, the legend at 56 and the first panel's
// title 7 pixels above its frame.
const int kTop = 84;
const int kMainHeight = 280, kSecondHeight = 170, kPanelGap = 34;
// Room under m_yAxis for the time labels at 16 pixels and the dates at 32.
const int kBottom = 62;
const double kMinLabelGap = 58;  // pixels between two time labels

const char* const kPathColour = "#1f5fbf";
const char* const kPrice1Colour = "#c0392b";
const char* const kPrice2Colour = "#1e8449";
const char* const kFiredColour = "#e67e22";
const char* const kBuyColour = "#c0392b";
const char* const kSellColour = "#1e8449";
const char* const kFillColour = "#6c3483";
const char* const kMarkColour = "#7f8c8d";

// A tenth of a pixel is fine enough for drawing and keeps long point lists short.
std::string Num(double f) {
  char sz[32];
  snprintf(sz, sizeof sz, "%.1f", f);
  return sz;
}

// Text over lines and paths stays legible on a white halo.
const char* const kHalo = " stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"";

// Trading time on the x axis: one stretch per day, from its first to its last moment.
class TimeAxis {
 public:
  // t0 and t1 widen as moments are added and keep t0 <= t1; x0 and x1 hold nothing useful until
  // TimeAxis::Lay has run.
  struct Day {
    int nDate;
    __time64_t t0, t1;
    double x0 = 0, x1 = 0;
  };

  void Add(__time64_t t) {
    // Ticks come in time order: most fall on the day of the one before.
    if (m_nLast >= 0 && t >= m_tLastMidnight && t < m_tLastMidnight + 86400) {
      Day& day = m_days[m_nLast];
      day.t0 = std::min(day.t0, t);
      day.t1 = std::max(day.t1, t);
      return;
    }
    int nDate = 0, nTime = 0;
    if (!SessionDateTime(t, &nDate, &nTime)) return;
    m_tLastMidnight = t - (nTime / 10000 * 3600 + nTime / 100 % 100 * 60 + nTime % 100);
    for (size_t i = 0; i < m_days.size(); ++i) {
      if (m_days[i].nDate != nDate) continue;
      m_nLast = static_cast<int>(i);
      m_days[i].t0 = std::min(m_days[i].t0, t);
      m_days[i].t1 = std::max(m_days[i].t1, t);
      return;
    }
    m_nLast = static_cast<int>(m_days.size());
    m_days.push_back(Day{nDate, t, t});
  }

  // Shares the width out: first the gaps, then a fixed width for each day of a single moment, and
  // the rest in proportion to the trading seconds. X, Days, Scale and Gap are meaningful only
  // afterwards.
  void Lay(double xLeft, double xRight) {
    // A placeholder day keeps the list from being empty, which X relies on when it takes the
    // front.
    if (m_days.empty()) m_days.push_back(Day{0, 0, 1});
    // X searches by t0 and so needs the days in order. The sort also makes m_nLast stale, so
    // nothing may be added from here on.
    std::sort(m_days.begin(), m_days.end(), [](const Day& a, const Day& b) { return a.t0 < b.t0; });
    // A day of one moment still gets a few pixels.
    const double kMinDay = 4;
    // The nights: narrow, but wide enough to see at every number of days.
    m_fGap =
        m_days.size() < 2
            ? 0
            : std::max(3.0, std::min(12.0, 0.15 * (xRight - xLeft) / double(m_days.size() - 1)));
    double fSeconds = 0;
    int nShort = 0;
    for (const Day& day : m_days) {
      fSeconds += double(day.t1 - day.t0);
      nShort += day.t1 == day.t0;
    }
    // On 774 pixels, 5 days have gaps of 12 (0.15 * 774 / 4 is 29, capped), which leaves 726 for
    // trading time, or 722 if one day is a single moment. With 40 days the gap falls to its floor
    // of 3.
    const double fWidth = xRight - xLeft - m_fGap * double(m_days.size() - 1) - kMinDay * nShort;
    // Pixels per second, the same for all days, so equal times have equal widths. It is 0 when no
    // day has any length, which avoids a division by zero.
    m_fScale = fSeconds > 0 ? fWidth / fSeconds : 0;
    double x = xLeft;
    for (Day& day : m_days) {
      day.x0 = x;
      day.x1 = day.t1 == day.t0 ? x + (fSeconds > 0 ? kMinDay : xRight - xLeft)
                                : x + double(day.t1 - day.t0) * m_fScale;
      x = day.x1 + m_fGap;
    }
  }

  // Maps a moment to its pixel; a moment outside trading time is moved to the edge of a day
  // instead of failing.
  double X(__time64_t t) const {
    // Finds the first day that starts after t and steps back one. A moment before the first day
    // has no day to step back to and takes the first.
    auto it = std::upper_bound(m_days.begin(), m_days.end(), t,
                               [](__time64_t tValue, const Day& day) { return tValue < day.t0; });
    const Day* pDay = it == m_days.begin() ? &m_days.front() : &*(it - 1);
    if (pDay->t1 == pDay->t0) return (pDay->x0 + pDay->x1) / 2;
    // With one day ending at 1000 and the next starting at 5000, t = 3000 belongs to the first and
    // is drawn at its right edge.
    const __time64_t tIn = std::min(std::max(t, pDay->t0), pDay->t1);
    return pDay->x0 + double(tIn - pDay->t0) * m_fScale;
  }

  const std::vector<Day>& Days() const { return m_days; }
  double Scale() const { return m_fScale; }
  double Gap() const { return m_fGap; }

 private:
  std::vector<Day> m_days;
  double m_fScale = 0;
  double m_fGap = 0;
  // -1 until a day exists, which keeps Add from using the shortcut on an empty list.
  int m_nLast = -1;
  __time64_t m_tLastMidnight = 0;
};

// A price axis with round ticks: 1, 2 or 5 times a power of ten.
struct PriceAxis {
  // The defaults already differ, so Y does not divide by zero before Fit is called.
  double fLow = 0, fHigh = 1, fStep = 1;
  int nDecimals = 0;
  double y0 = 0, y1 = 0;  // top and bottom of the panel

  // Picks a step for about five ticks, then widens both ends to whole steps. For 98.2 to 103.4 the
  // raw step 1.04 becomes 2, and with the padding of 0.208 the axis runs from 96 to 104.
  void Fit(double fMin, double fMax, int nSymbolDP) {
    double fRange = fMax - fMin;
    // A flat price would give a range of 0 and a logarithm of 0 below. Instead it gets 1% of the
    // price, or one unit of the last decimal if that is more: 50 with two decimals gives 0.5.
    if (fRange <= 0) fRange = std::max(std::fabs(fMax) * 0.01, std::pow(10.0, -nSymbolDP));
    const double fRaw = fRange / 5;
    const double fPower = std::pow(10.0, std::floor(std::log10(fRaw)));
    const double n = fRaw / fPower;
    // n lies between 1 and 10 by the choice of fPower and is rounded up, so the ticks come out
    // fewer and not denser.
    fStep = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * fPower;
    const double fPad = fRange * 0.04;
    fLow = std::floor((fMin - fPad) / fStep) * fStep;
    fHigh = std::ceil((fMax + fPad) / fStep) * fStep;
    if (fMin >= 0 && fLow < 0) fLow = 0;  // no negative prices where there are none
    // A step of 0.05 gives 1.3, hence 2 decimals, and a step of 2 gives 0. The 1e-9 keeps a step
    // of 0.1 at 1 decimal when its logarithm lands a hair above 1.
    nDecimals = std::max(0, static_cast<int>(std::ceil(-std::log10(fStep) - 1e-9)));
  }

  // SVG's y grows downwards, so fLow sits at y1. On an axis from 96 to 104 in a panel from 84 to
  // 364, a price of 100 falls at 224.
  double Y(double f) const { return y1 - (y1 - y0) * (f - fLow) / (fHigh - fLow); }
};

// nSymbol is an index into the session's symbols; a negative one means there is no symbol, and its
// users check for that before indexing.
struct Panel {
  int nSymbol;
  PriceAxis axis;
};

// The lowest and highest price a panel must show.
struct PriceRange {
  double fMin = INFINITY, fMax = -INFINITY;
  void Add(double f) { fMin = std::min(fMin, f), fMax = std::max(fMax, f); }
};

class Chart {
 public:
  Chart(const Session& session, const std::vector<Tick>& ticks, const std::vector<Event>& events,
        const RunSummary& run)
      : m_session(session),
        m_ticks(ticks),
        m_events(events),
        m_run(run),
        m_bDates(SpansSeveralDays(ticks)) {}

  void Write(std::ostream& out);

 private:
  double PlotRight() const { return kWidth - kRight; }
  double PlotTop() const { return m_panels.front().axis.y0; }
  bool SameSymbol() const { return m_run.nOrdered < 0 || m_run.nOrdered == m_run.nTrigger; }
  Panel& OrderPanel() { return m_panels.back(); }
  std::string SymbolTitle(int nSymbol) const;
  double SendPrice(const OrderFill& o) const { return o.bMarket ? o.fSendPrice : o.order.fPrice; }

  void Lay();
  // Every moment the chart shows onto the time axis; returns each panel's prices to show.
  std::vector<PriceRange> Gather();
  // The panels' price axes fitted to their ranges and stacked from the top.
  void StackPanels(std::vector<PriceRange> ranges);
  void DrawAxes(std::ostream& out);
  // The nights between the days, shaded over every panel.
  void DrawDayGaps(std::ostream& out);
  // A panel's price grid with its labels, its frames and its title.
  void DrawPanelFrame(std::ostream& out, const Panel& panel);
  // Clock labels under the last panel at one round step, each day's date below.
  void DrawTimeLabels(std::ostream& out);
  void DrawPath(std::ostream& out, const Panel& panel);
  void DrawLevels(std::ostream& out);
  void DrawMarks(std::ostream& out);
  // A line for every answer of the user and every restart; returns where their labels went.
  std::vector<std::pair<double, double>> DrawAnswersAndRestarts(std::ostream& out);
  // The ring where it fired and its label, clear of the path and of the labels given.
  void DrawFired(std::ostream& out, const std::vector<std::pair<double, double>>& labels);
  void DrawOrders(std::ostream& out);
  void DrawLegend(std::ostream& out);
  // A time as the chart's labels give it: with its date when the ticks span several days.
  std::string Time(__time64_t t) const { return SessionTime(t, m_bDates); }

  const Session& m_session;
  const std::vector<Tick>& m_ticks;
  const std::vector<Event>& m_events;
  const RunSummary& m_run;
  const bool m_bDates;
  TimeAxis m_time;
  std::vector<Panel> m_panels;
  int m_nHeight = 0;
  double m_yAxis = 0;  // the bottom of the last panel, where the time labels go
  std::vector<EquityPoint> m_curve;
};

std::string Chart::SymbolTitle(int nSymbol) const {
  if (nSymbol < 0) return "?";
  const SessionSymbol& symbol = m_session.symbols[nSymbol];
  return symbol.kit.strID + " " + symbol.strNameUtf8;
}

void Chart::Lay() {
  m_panels.push_back(Panel{m_run.nTrigger, {}});
  if (!SameSymbol()) m_panels.push_back(Panel{m_run.nOrdered, {}});
  std::vector<PriceRange> ranges = Gather();
  m_time.Lay(kLeft, PlotRight());
  StackPanels(std::move(ranges));
  m_yAxis = m_panels.back().axis.y1;
  if (m_run.equity.nFills > 0 && m_run.nOrdered >= 0) {
    std::vector<LedgerFill> fills;
    AddLedgerFills(m_session, m_run.orders, &fills);
    ComputeEquity(m_session, m_ticks, std::move(fills), {m_run.nOrdered}, &m_curve);
    m_yAxis += EquityPanelsHeight();
  }
  m_nHeight = static_cast<int>(m_yAxis) + kBottom;
}

std::vector<PriceRange> Chart::Gather() {
  std::vector<PriceRange> ranges(m_panels.size());
  ranges[0].Add(m_run.fPrice1);
  ranges[0].Add(m_run.fPrice2);
  for (const Tick& tick : m_ticks) {
    for (size_t i = 0; i < m_panels.size(); ++i) {
      if (tick.nSymbol != m_panels[i].nSymbol) continue;
      m_time.Add(tick.t);
      ranges[i].Add(TickPrice(m_session, tick));
    }
  }
  for (const Event& e : m_events) {
    if (e.eKind != EventKind::PLUGIN && e.eKind != EventKind::PANEL && e.eKind != EventKind::ROW &&
        e.eKind != EventKind::SUMMARY) {
      m_time.Add(e.t);
    }
  }
  PriceRange& orders = ranges.back();
  for (const OrderFill& o : m_run.orders) {
    if (o.bHasSendPrice || !o.bMarket) orders.Add(SendPrice(o));
    for (const FillPart& part : o.parts) {
      orders.Add(part.fPrice);
      m_time.Add(part.t);
    }
  }
  return ranges;
}

void Chart::StackPanels(std::vector<PriceRange> ranges) {
  double y = kTop;
  for (size_t i = 0; i < m_panels.size(); ++i) {
    Panel& panel = m_panels[i];
    const int nDP = SymbolDecimals(m_session, panel.nSymbol);
    if (ranges[i].fMin > ranges[i].fMax) ranges[i].Add(0);
    panel.axis.Fit(ranges[i].fMin, ranges[i].fMax, nDP);
    panel.axis.y0 = y;
    panel.axis.y1 = y + (i == 0 ? kMainHeight : kSecondHeight);
    y = panel.axis.y1 + kPanelGap;
  }
}

void Chart::DrawAxes(std::ostream& out) {
  DrawDayGaps(out);
  for (const Panel& panel : m_panels) DrawPanelFrame(out, panel);
  DrawTimeLabels(out);
}

void Chart::DrawDayGaps(std::ostream& out) {
  const double yTop = PlotTop(), yBottom = m_yAxis;
  const std::vector<TimeAxis::Day>& days = m_time.Days();
  for (size_t i = 0; i + 1 < days.size(); ++i) {
    out << "<rect class=\"day-gap\" x=\"" << Num(days[i].x1) << "\" y=\"" << yTop << "\" width=\""
        << Num(days[i + 1].x0 - days[i].x1) << "\" height=\"" << Num(yBottom - yTop)
        << "\" fill=\"#eceff1\"/>\n";
  }
}

void Chart::DrawPanelFrame(std::ostream& out, const Panel& panel) {
  const PriceAxis& a = panel.axis;
  for (int k = 0;; ++k) {
    const double f = a.fLow + k * a.fStep;
    if (f > a.fHigh + a.fStep * 1e-6) break;
    char sz[48];
    snprintf(sz, sizeof sz, "%.*f", a.nDecimals, std::fabs(f) < a.fStep * 1e-6 ? 0.0 : f);
    out << "<line class=\"grid\" x1=\"" << kLeft << "\" x2=\"" << Num(PlotRight()) << "\" y1=\""
        << Num(a.Y(f)) << "\" y2=\"" << Num(a.Y(f)) << "\" stroke=\"#e5e8e8\"/>\n"
        << "<text class=\"price-label\" x=\"" << kLeft - 6 << "\" y=\"" << Num(a.Y(f) + 4)
        << "\" text-anchor=\"end\" fill=\"#555\">" << sz << "</text>\n";
  }
  // A frame for each day while the gaps are wide enough to tell them apart, else one.
  const std::vector<TimeAxis::Day>& days = m_time.Days();
  const bool bFrames = m_time.Gap() >= 4;
  for (size_t i = 0; i < (bFrames ? days.size() : 1); ++i) {
    const double x0 = bFrames ? days[i].x0 : kLeft, x1 = bFrames ? days[i].x1 : PlotRight();
    out << "<rect x=\"" << Num(x0) << "\" y=\"" << Num(a.y0) << "\" width=\"" << Num(x1 - x0)
        << "\" height=\"" << Num(a.y1 - a.y0) << "\" fill=\"none\" stroke=\"#aab7b8\"/>\n";
  }
  // Above the panel, where it covers nothing.
  std::string strTitle = SymbolTitle(panel.nSymbol);
  if (m_panels.size() > 1) strTitle += &panel == &m_panels.front() ? "  (trigger)" : "  (ordered)";
  out << "<text class=\"panel-title\" x=\"" << kLeft + 4 << "\" y=\"" << Num(a.y0 - 7)
      << "\" font-weight=\"bold\" fill=\"#34495e\">" << MarkupEscape(strTitle) << "</text>\n";
}

// The shortest round step of the clock whose labels lie kMinLabelGap apart; 0 when none does.
int LabelStep(double fScale) {
  static const int kSteps[] = {1,   2,   5,    10,   15,   30,    60,    120,   300,
                               600, 900, 1800, 3600, 7200, 10800, 14400, 21600, 43200};
  for (int n : kSteps) {
    if (n * fScale >= kMinLabelGap) return n;
  }
  return 0;
}

void Chart::DrawTimeLabels(std::ostream& out) {
  const double yTop = PlotTop(), yBottom = m_yAxis;
  const int nStep = LabelStep(m_time.Scale());
  const double yLabel = yBottom + 16, yDate = yBottom + 32;
  double xLastLabel = -1e9, xLastDate = -1e9;
  for (const TimeAxis::Day& day : m_time.Days()) {
    struct tm tm;
    if (!AfxLocalTime64(day.t0, &tm)) continue;
    char sz[32];
    if (day.x0 - xLastDate >= 104) {
      AfxFormatTime(sz, sizeof sz, "%Y-%m-%d %a", &tm);
      out << "<text class=\"date-label\" x=\"" << Num(day.x0) << "\" y=\"" << Num(yDate)
          << "\" fill=\"#34495e\">" << sz << "</text>\n";
      xLastDate = day.x0;
    }
    if (nStep == 0) continue;
    const long long nSecond = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    const long long nFirst = (nSecond + nStep - 1) / nStep * nStep;
    for (__time64_t t = day.t0 + (nFirst - nSecond); t <= day.t1; t += nStep) {
      const double x = m_time.X(t);
      if (x - xLastLabel < kMinLabelGap) continue;
      struct tm at;
      if (!AfxLocalTime64(t, &at)) continue;
      AfxFormatTime(sz, sizeof sz, nStep < 60 ? "%H:%M:%S" : "%H:%M", &at);
      out << "<line x1=\"" << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << Num(yTop)
          << "\" y2=\"" << Num(yBottom + 4) << "\" stroke=\"#f0f3f4\"/>\n"
          << "<text class=\"time-label\" x=\"" << Num(x) << "\" y=\"" << Num(yLabel)
          << "\" text-anchor=\"middle\" fill=\"#555\">" << sz << "</text>\n";
      xLastLabel = x;
    }
  }
}

// Two passes: the first sorts the symbol's ticks into pixel columns, the second joins the filled
// columns of each day into one line. The size of the output depends on the width, not on the
// number of ticks.
void Chart::DrawPath(std::ostream& out, const Panel& panel) {
  // One column per pixel keeps its lowest, highest and last price, so a million ticks stay small.
  const int nColumns = static_cast<int>(PlotRight() - kLeft) + 1;
  // NAN marks a column without ticks, since any number could be a real price.
  std::vector<double> lo(nColumns, NAN), hi(nColumns, NAN), last(nColumns, NAN);
  for (const Tick& tick : m_ticks) {
    if (tick.nSymbol != panel.nSymbol) continue;
    const double f = TickPrice(m_session, tick);
    const int c = std::min(std::max(static_cast<int>(std::lround(m_time.X(tick.t) - kLeft)), 0),
                           nColumns - 1);
    // The first price has to set both ends, because std::min and std::max with NAN as first
    // argument return NAN.
    if (std::isnan(lo[c])) lo[c] = hi[c] = f;
    lo[c] = std::min(lo[c], f);
    hi[c] = std::max(hi[c], f);
    // Ticks come in time order, so what remains is the latest price of the column.
    last[c] = f;
  }
  // Each day's path stands alone: nothing is drawn across the gap of a night.
  for (const TimeAxis::Day& day : m_time.Days()) {
    const int c0 = static_cast<int>(std::lround(day.x0 - kLeft));
    const int c1 = std::min(static_cast<int>(std::lround(day.x1 - kLeft)), nColumns - 1);
    std::string strPoints;
    for (int c = std::max(c0, 0); c <= c1; ++c) {
      // An empty column is left out, and the line runs straight on to the next one that has a
      // price.
      if (std::isnan(lo[c])) continue;
      const std::string x = Num(kLeft + c);
      // Low, high, last: the line covers the column's whole range and then leaves for the next
      // column from the price it really ended at.
      strPoints += x + "," + Num(panel.axis.Y(lo[c])) + " " + x + "," + Num(panel.axis.Y(hi[c])) +
                   " " + x + "," + Num(panel.axis.Y(last[c])) + " ";
    }
    // A day may be on the axis through an event or another symbol alone; then this panel has no
    // line for it.
    if (strPoints.empty()) continue;
    out << "<polyline class=\"path\" fill=\"none\" stroke=\"" << kPathColour
        << "\" stroke-width=\"1.3\" stroke-linejoin=\"round\" points=\"" << strPoints << "\"/>\n";
  }
}

void Chart::DrawLevels(std::ostream& out) {
  const PriceAxis& a = m_panels.front().axis;
  double y1 = a.Y(m_run.fPrice1), y2 = a.Y(m_run.fPrice2);
  // Labels in the margin, pushed apart when the two levels lie close.
  double yLabel1 = y1, yLabel2 = y2;
  const double kApart = 15;
  // Levels at y = 200 and 206 have their middle at 203, so the labels go to 195.5 and 210.5. Only
  // the labels move; the lines stay at their prices.
  if (std::fabs(yLabel2 - yLabel1) < kApart) {
    const double yMid = (yLabel1 + yLabel2) / 2;
    const bool bOneAbove = yLabel1 <= yLabel2;
    yLabel1 = yMid + (bOneAbove ? -kApart / 2 : kApart / 2);
    yLabel2 = yMid + (bOneAbove ? kApart / 2 : -kApart / 2);
  }
  // strText refers to the session's own strings, so the labels show the levels as the panel holds
  // them, without reformatting.
  const struct {
    double y, yLabel;
    const char* pszName;
    const std::string& strText;
    const char* pszColour;
  } levels[] = {{y1, yLabel1, "Price 1", m_session.panel.strPrice1, kPrice1Colour},
                {y2, yLabel2, "Price 2", m_session.panel.strPrice2, kPrice2Colour}};
  for (const auto& level : levels) {
    out << "<line class=\"level\" x1=\"" << kLeft << "\" x2=\"" << Num(PlotRight()) << "\" y1=\""
        << Num(level.y) << "\" y2=\"" << Num(level.y) << "\" stroke=\"" << level.pszColour
        << "\" stroke-width=\"1.2\" stroke-dasharray=\"7 4\"/>\n"
        << "<text class=\"level-label\" x=\"" << Num(PlotRight() + 6) << "\" y=\""
        << Num(level.yLabel + 4) << "\" fill=\"" << level.pszColour << "\" font-weight=\"bold\">"
        << level.pszName << " " << MarkupEscape(level.strText) << "</text>\n";
  }
}

void Chart::DrawMarks(std::ostream& out) {
  const std::vector<std::pair<double, double>> labels = DrawAnswersAndRestarts(out);
  if (m_run.bFired) DrawFired(out, labels);
}

std::vector<std::pair<double, double>> Chart::DrawAnswersAndRestarts(std::ostream& out) {
  const double yTop = PlotTop(), yBottom = m_yAxis;
  std::vector<std::pair<double, double>> labels;
  for (const Event& e : m_events) {
    std::string strLabel;
    if (e.eKind == EventKind::CONFIRM) {
      strLabel = e.bAccepted ? "confirmed" : "refused";
    } else if (e.eKind == EventKind::RESTART) {
      strLabel = "restart";
    } else {
      continue;
    }
    const double x = m_time.X(e.t);
    // Labels of marks close together go one under the other.
    double y = yTop + 30;
    for (const auto& label : labels) {
      if (std::fabs(label.first - x) < 70 && std::fabs(label.second - y) < 1) y += 14;
    }
    labels.emplace_back(x, y);
    out << "<line class=\"" << (e.eKind == EventKind::CONFIRM ? "confirm" : "restart") << "\" x1=\""
        << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << Num(yTop) << "\" y2=\"" << Num(yBottom)
        << "\" stroke=\"" << kMarkColour << "\" stroke-width=\"1.2\" stroke-dasharray=\""
        << (e.eKind == EventKind::CONFIRM ? "2 3" : "8 3 2 3") << "\"/>\n"
        << "<text x=\"" << Num(x + 4) << "\" y=\"" << Num(y) << "\" fill=\"#566573\"" << kHalo
        << ">" << strLabel << " " << Time(e.t) << "</text>\n";
  }
  return labels;
}

void Chart::DrawFired(std::ostream& out, const std::vector<std::pair<double, double>>& labels) {
  const PriceAxis& a = m_panels.front().axis;
  const double x = m_time.X(m_run.tFired), y = a.Y(m_run.fFiredAt);
  const int nDP = SymbolDecimals(m_session, m_run.nTrigger);
  out << "<circle class=\"fired\" cx=\"" << Num(x) << "\" cy=\"" << Num(y)
      << "\" r=\"7\" fill=\"none\" stroke=\"" << kFiredColour << "\" stroke-width=\"2.5\"/>\n";
  // Above the ring when it fired on Price 1 (the path came from below), under it on Price 2,
  // clear of the path and of the other labels over the label's width; the other way round when
  // it does not fit in the panel there.
  const std::string strText =
      "fired " + Time(m_run.tFired) + " at " + PriceText(m_run.fFiredAt, nDP);
  const bool bLeft = x > (kLeft + PlotRight()) / 2;
  const double fWidth = 7.5 * static_cast<double>(strText.size());
  const double x0 = bLeft ? x - 10 - fWidth : x + 10, x1 = x0 + fWidth;
  double yHigh = y - 8, yLow = y + 8;  // the ring's own extent
  for (const Tick& tick : m_ticks) {
    if (tick.nSymbol != m_panels.front().nSymbol) continue;
    const double xt = m_time.X(tick.t);
    if (xt < x0 - 2 || xt > x1 + 2) continue;
    const double yt = a.Y(TickPrice(m_session, tick));
    yHigh = std::min(yHigh, yt);
    yLow = std::max(yLow, yt);
  }
  for (const auto& label : labels) {
    if (label.first + 120 < x0 || label.first > x1) continue;
    yHigh = std::min(yHigh, label.second - 12);
    yLow = std::max(yLow, label.second + 2);
  }
  const double yAbove = yHigh - 6, yBelow = yLow + 16;
  const bool bAboveFits = yAbove - 12 >= a.y0, bBelowFits = yBelow <= a.y1 - 2;
  const bool bAbove = m_run.nSide == 1 ? bAboveFits || !bBelowFits : !bBelowFits && bAboveFits;
  const double yText = bAbove ? std::max(yAbove, a.y0 + 12) : std::min(yBelow, a.y1 - 2);
  out << "<text class=\"fired-label\" x=\"" << Num(bLeft ? x - 10 : x + 10) << "\" y=\""
      << Num(yText) << "\" text-anchor=\"" << (bLeft ? "end" : "start") << "\" fill=\""
      << kFiredColour << "\" font-weight=\"bold\"" << kHalo << ">" << strText << "</text>\n";
}

void Chart::DrawOrders(std::ostream& out) {
  const PriceAxis& a = OrderPanel().axis;
  const int nDP = SymbolDecimals(m_session, m_run.nOrdered);
  // Each send at its moment, then a dot for each of its fills at the fill's own moment and price.
  for (const OrderFill& o : m_run.orders) {
    if (o.bHasSendPrice || !o.bMarket) {
      const double x = m_time.X(o.tArrive), y = a.Y(SendPrice(o));
      const bool bSell = o.order.cSide == order_code::kSell;
      const double d = bSell ? -1 : 1;  // a buy points up, a sell down
      out << "<path class=\"send\" d=\"M" << Num(x) << "," << Num(y - 6 * d) << " L" << Num(x - 5)
          << "," << Num(y + 4 * d) << " L" << Num(x + 5) << "," << Num(y + 4 * d) << " Z\" fill=\""
          << (bSell ? kSellColour : kBuyColour)
          << "\" stroke=\"white\" stroke-width=\"0.8\"><title>order " << o.nSequence << " sent "
          << Time(o.tArrive) << " " << o.order.cSide << " " << o.order.nLots << " @ "
          << PriceText(SendPrice(o), nDP) << " " << FillOutcomeName(o.eOutcome)
          << "</title></path>\n";
    }
    for (const FillPart& part : o.parts) {
      out << "<circle class=\"fill\" cx=\"" << Num(m_time.X(part.t)) << "\" cy=\""
          << Num(a.Y(part.fPrice)) << "\" r=\"4.5\" fill=\"" << kFillColour
          << "\" fill-opacity=\"0.85\" stroke=\"white\" stroke-width=\"1\"><title>order "
          << o.nSequence << " filled " << Time(part.t) << " " << part.nLots << " @ "
          << PriceText(part.fPrice, nDP) << "</title></circle>\n";
    }
  }
}

void Chart::DrawLegend(std::ostream& out) {
  bool bConfirm = false, bRestart = false;
  for (const Event& e : m_events) {
    bConfirm = bConfirm || e.eKind == EventKind::CONFIRM;
    bRestart = bRestart || e.eKind == EventKind::RESTART;
  }
  const bool bSell = m_session.order.m_eBS == order_code::kSell;
  double x = kLeft;
  const double y = 56;
  auto item = [&](const std::string& strSample, const char* pszText) {
    out << "<g class=\"legend\" transform=\"translate(" << Num(x) << "," << Num(y) << ")\">"
        << strSample << "<text x=\"22\" y=\"4\" fill=\"#34495e\">" << pszText << "</text></g>\n";
    x += 30 + 6.6 * static_cast<double>(strlen(pszText));
  };
  auto line = [](const char* pszColour, const char* pszDash) {
    return std::string("<line x1=\"0\" x2=\"16\" y1=\"0\" y2=\"0\" stroke=\"") + pszColour +
           "\" stroke-width=\"1.6\"" +
           (*pszDash ? std::string(" stroke-dasharray=\"") + pszDash + "\"" : "") + "/>";
  };
  item(line(kPathColour, ""), "price");
  item(line(kPrice1Colour, "7 4"), "Price 1");
  item(line(kPrice2Colour, "7 4"), "Price 2");
  item(std::string("<circle cx=\"8\" cy=\"0\" r=\"5\" fill=\"none\" stroke=\"") + kFiredColour +
           "\" stroke-width=\"2\"/>",
       "fired");
  item(bSell ? std::string("<path d=\"M8,5 L3,-3 L13,-3 Z\" fill=\"") + kSellColour + "\"/>"
             : std::string("<path d=\"M8,-5 L3,3 L13,3 Z\" fill=\"") + kBuyColour + "\"/>",
       bSell ? "sell sent" : "buy sent");
  item(std::string("<circle cx=\"8\" cy=\"0\" r=\"4\" fill=\"") + kFillColour + "\"/>", "filled");
  if (bConfirm) item(line(kMarkColour, "2 3"), "user's answer");
  if (bRestart) item(line(kMarkColour, "8 3 2 3"), "restart");
}

void Chart::Write(std::ostream& out) {
  Lay();
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
      << m_nHeight << "\" viewBox=\"0 0 " << kWidth << " " << m_nHeight
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  const std::string strTitle = m_session.strTitle.empty() ? m_session.strFile : m_session.strTitle;
  out << "<text x=\"" << kLeft
      << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\" fill=\"#17202a\">"
      << MarkupEscape(strTitle) << "</text>\n";
  std::string strSub;
  if (!m_ticks.empty()) {
    strSub = std::to_string(m_ticks.size()) + " ticks, " + SessionTime(m_ticks.front().t, true) +
             " to " + SessionTime(m_ticks.back().t, true) + " " + SessionTimeZone();
  }
  if (m_run.bFired) {
    strSub += std::string("; fired on Price ") + (m_run.nSide == 1 ? "1" : "2") + " at " +
              Time(m_run.tFired);
  } else {
    strSub += "; not fired";
  }
  if (m_run.nOrders > 0) {
    strSub += "; " + std::to_string(m_run.nFilledLots) + " of " + std::to_string(m_run.nLots) +
              " lots filled";
  }
  out << "<text x=\"" << kLeft << "\" y=\"39\" fill=\"#566573\">" << MarkupEscape(strSub)
      << "</text>\n";
  DrawLegend(out);
  DrawAxes(out);
  for (const Panel& panel : m_panels) DrawPath(out, panel);
  DrawLevels(out);
  DrawMarks(out);
  DrawOrders(out);
  if (!m_curve.empty()) {
    EquityFrame frame;
    frame.xLeft = kLeft;
    frame.xRight = PlotRight();
    frame.yTop = m_panels.back().axis.y1;
    frame.x = [this](__time64_t t) { return m_time.X(t); };
    for (const TimeAxis::Day& day : m_time.Days()) frame.stretches.push_back({day.x0, day.x1});
    WriteEquityPanels(out, m_curve, frame);
  }
  out << "</svg>\n";
}

}  // namespace

void WriteSvg(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks) {
  // The chart keeps a reference to run, so run needs a name and a life of its own until Write
  // returns.
  const RunSummary run = Results(timeline, ticks);
  Chart(timeline.GetSession(), ticks, timeline.Events(), run).Write(out);
}

}  // namespace ocohost
