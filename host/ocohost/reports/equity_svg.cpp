// The equity and drawdown panels of the chart.
#include "host/ocohost/reports/equity_svg.h"

#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ocohost {

namespace {

// Draws the equity and drawdown panels through one shared routine, Panel, which gets a different
// value function for each. Panel finds the value range, lets Step round it, draws the grid, sorts
// the points into pixel columns and writes one shape per stretch of the frame. Horizontal
// placement is the caller's: frame.x must return the chart's own coordinates for the panels to
// line up with it.
const int kEquityHeight = 110, kDrawdownHeight = 60, kTitleGap = 30;
const char* const kEquityColour = "#2e4053";
const char* const kDrawdownColour = "#c0392b";

std::string Num(double f) {
  char sz[32];
  snprintf(sz, sizeof sz, "%.1f", f);
  return sz;
}

// Round steps of 1, 2 or 5 times a power of ten over [fLow, fHigh], which it widens to them.
double Step(double* pfLow, double* pfHigh) {
  // The floor keeps a zero range away from log10.
  const double fRange = std::max(*pfHigh - *pfLow, 1e-9);
  // Aims at about three steps. For 0 to 700 the raw step is 233.3, the power 100 and n 2.33, which
  // gives a step of 500 and widens the range to 0 to 1000.
  const double fRaw = fRange / 3;
  const double fPower = std::pow(10.0, std::floor(std::log10(fRaw)));
  const double n = fRaw / fPower;
  // The 1e-9 in the two roundings below lets an end that is a multiple of the step, but for
  // floating-point noise, stay where it is rather than move a full step out.
  const double fStep = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * fPower;
  *pfLow = std::floor(*pfLow / fStep + 1e-9) * fStep;
  *pfHigh = std::ceil(*pfHigh / fStep - 1e-9) * fStep;
  return fStep;
}

// One panel: a value per column (lowest, highest and last of the points in it), drawn as a line
// or as an area hanging from zero.
void Panel(std::ostream& out, const std::vector<EquityPoint>& curve, const EquityFrame& frame,
           double y0, double y1, const char* pszTitle, const char* pszClass,
           double (*value)(const EquityPoint&), bool bArea) {
  // Starting from 0 keeps zero on the scale whatever the curve's sign; the area needs it as its
  // base.
  double fLow = 0, fHigh = 0;
  for (const EquityPoint& p : curve) {
    fLow = std::min(fLow, value(p));
    fHigh = std::max(fHigh, value(p));
  }
  // An empty curve, or one of zeros, gets the scale 0 to 1, as y would otherwise divide by zero.
  if (fHigh - fLow < 1e-9) fHigh = fLow + 1;
  const double fStep = Step(&fLow, &fHigh);
  // y1 is the lower edge, where fLow lands; fHigh lands on y0.
  auto y = [&](double f) { return y1 - (y1 - y0) * (f - fLow) / (fHigh - fLow); };
  out << "<text class=\"equity-title\" x=\"" << Num(frame.xLeft + 4) << "\" y=\"" << Num(y0 - 7)
      << "\" font-weight=\"bold\" fill=\"#34495e\">" << pszTitle << "</text>\n";
  // Repeated adding drifts, so the end has a millionth of a step to spare; without it the topmost
  // line could go missing.
  for (double f = fLow; f <= fHigh + fStep * 1e-6; f += fStep) {
    char sz[48];
    // Counting up from a negative fLow can miss zero by a hair and print "-0". The same test picks
    // the darker colour for the zero line.
    snprintf(sz, sizeof sz, "%.0f", std::fabs(f) < fStep * 1e-6 ? 0.0 : f);
    out << "<line x1=\"" << Num(frame.xLeft) << "\" x2=\"" << Num(frame.xRight) << "\" y1=\""
        << Num(y(f)) << "\" y2=\"" << Num(y(f)) << "\" stroke=\""
        << (std::fabs(f) < fStep * 1e-6 ? "#aab7b8" : "#e5e8e8") << "\"/>\n"
        << "<text class=\"equity-label\" x=\"" << Num(frame.xLeft - 6) << "\" y=\"" << Num(y(f) + 4)
        << "\" text-anchor=\"end\" fill=\"#555\">" << sz << "</text>\n";
  }
  out << "<rect x=\"" << Num(frame.xLeft) << "\" y=\"" << Num(y0) << "\" width=\""
      << Num(frame.xRight - frame.xLeft) << "\" height=\"" << Num(y1 - y0)
      << "\" fill=\"none\" stroke=\"#aab7b8\"/>\n";
  const int nColumns = static_cast<int>(frame.xRight - frame.xLeft) + 1;
  std::vector<double> lo(nColumns, NAN), hi(nColumns, NAN), last(nColumns, NAN);
  for (const EquityPoint& p : curve) {
    // Points outside the frame are counted in its edge columns, so the index stays within the
    // vectors.
    const int c = std::min(std::max(static_cast<int>(std::lround(frame.x(p.t) - frame.xLeft)), 0),
                           nColumns - 1);
    const double f = value(p);
    if (std::isnan(lo[c])) lo[c] = hi[c] = f;
    lo[c] = std::min(lo[c], f);
    hi[c] = std::max(hi[c], f);
    last[c] = f;
  }
  for (const auto& stretch : frame.stretches) {
    // Each stretch is drawn from its own columns alone, so no line or area joins two days across a
    // gap.
    const int c0 = std::max(static_cast<int>(std::lround(stretch.first - frame.xLeft)), 0);
    const int c1 =
        std::min(static_cast<int>(std::lround(stretch.second - frame.xLeft)), nColumns - 1);
    std::string strPoints;
    int cFirst = -1, cLast = -1;
    for (int c = c0; c <= c1; ++c) {
      if (std::isnan(lo[c])) continue;
      if (cFirst < 0) cFirst = c;
      cLast = c;
      const std::string x = Num(frame.xLeft + c);
      // The area needs only the lowest value, the column's deepest drawdown, as those values come
      // in negated. The line visits low, high and last, so that a spike within one pixel still
      // shows.
      strPoints += bArea ? x + "," + Num(y(lo[c])) + " "
                         : x + "," + Num(y(lo[c])) + " " + x + "," + Num(y(hi[c])) + " " + x + "," +
                               Num(y(last[c])) + " ";
    }
    if (strPoints.empty()) continue;
    // The polygon starts and ends on the zero line, at the first and last columns that hold
    // points, so its closing edge runs along zero.
    if (bArea) {
      out << "<polygon class=\"" << pszClass << "\" fill=\"" << kDrawdownColour
          << "\" fill-opacity=\"0.35\" stroke=\"" << kDrawdownColour << "\" points=\""
          << Num(frame.xLeft + cFirst) << "," << Num(y(0)) << " " << strPoints
          << Num(frame.xLeft + cLast) << "," << Num(y(0)) << "\"/>\n";
    } else {
      out << "<polyline class=\"" << pszClass << "\" fill=\"none\" stroke=\"" << kEquityColour
          << "\" stroke-width=\"1.3\" points=\"" << strPoints << "\"/>\n";
    }
  }
}

}  // namespace

// Comes to 30 + 110 + 30 + 60 = 230 and must match the offsets WriteEquityPanels adds up.
int EquityPanelsHeight() { return kTitleGap + kEquityHeight + kTitleGap + kDrawdownHeight; }

void WriteEquityPanels(std::ostream& out, const std::vector<EquityPoint>& curve,
                       const EquityFrame& frame) {
  // The gap above each panel holds its title, whose baseline is 7 pixels over the frame. Panel
  // writes titles as they are, hence the ready-made entity in the first one.
  const double yEquity = frame.yTop + kTitleGap;
  Panel(
      out, curve, frame, yEquity, yEquity + kEquityHeight,
      "equity: mark-to-market P&amp;L (price x units)", "equity",
      [](const EquityPoint& p) { return p.fEquity; }, false);
  const double yDrawdown = yEquity + kEquityHeight + kTitleGap;
  Panel(
      out, curve, frame, yDrawdown, yDrawdown + kDrawdownHeight,
      "drawdown below the highest equity so far", "drawdown",
      [](const EquityPoint& p) { return -p.fDrawdown; }, true);
}

}  // namespace ocohost
