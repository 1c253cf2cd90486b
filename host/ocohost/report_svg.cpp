// The trigger symbol's price path as a small SVG: Price 1 and Price 2 as lines, the firing as a
// ring, every order sent as a triangle at its send time and price.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "host/kit/host_objects.h"
#include "host/ocohost/timeline.h"

namespace ocohost {

namespace {

// Draws one chart of fixed size in two passes over the ticks. The first finds the trigger symbol's
// time and price range, widened by Price 1, Price 2 and the send times; the second folds the
// prices into pixel columns. X and Y map into that range, so t0, t1, fLow and fHigh must be final
// before either is called. Shapes written later lie over earlier ones, which puts the firing and
// the orders on top of the path.
const int kWidth = 760;
const int kHeight = 340;
// The margins leave a plot of 760 - 70 - 20 = 670 by 340 - 40 - 40 = 260. The left one is widest
// because the price labels end there, 4 pixels short of the plot.
const int kLeft = 70, kRight = 20, kTop = 40, kBottom = 40;

std::string Escape(const std::string& str) {
  std::string out;
  for (char c : str) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// For coordinates only: a tenth of a pixel is fine enough and keeps the point list short. Price
// labels are printed with nDP decimals instead.
std::string Num(double f) {
  char sz[32];
  snprintf(sz, sizeof sz, "%.1f", f);
  return sz;
}

}  // namespace

void Timeline::WriteSvg(std::ostream& out, const std::vector<Tick>& ticks) const {
  const int nTrigger = m_session.TriggerSymbol();
  // A negative index means there is no trigger symbol and must not reach symbols[]; the labels
  // then get two decimals.
  const int nDP = nTrigger < 0 ? 2 : m_session.symbols[nTrigger].kit.nDP;
  const double fP1 = atof(m_session.panel.strPrice1.c_str());
  const double fP2 = atof(m_session.panel.strPrice2.c_str());
  __time64_t t0 = 0, t1 = 0;
  // Starting from both levels keeps their lines inside the plot even when the market never came
  // near them.
  double fLow = std::min(fP1, fP2), fHigh = std::max(fP1, fP2);
  bool bAny = false;
  for (const Tick& tick : ticks) {
    if (tick.nSymbol != nTrigger) continue;
    const double f = TickPrice(m_session, tick);
    // The first matching tick is taken as the start and the latest as the end, so ticks must come
    // in time order; the column index further down stays in bounds only because of that.
    if (!bAny) t0 = tick.t;
    t1 = tick.t;
    bAny = true;
    fLow = std::min(fLow, f);
    fHigh = std::max(fHigh, f);
  }
  std::vector<const Event*> sends = Of(EventKind::SEND);
  for (const Event* e : sends) {
    for (const SentOrder& o : e->orders) {
      // When the trigger symbol has no tick, the first order sets both ends. Left at 0, t0 would
      // win the min below and stretch the axis back to 1970.
      if (!bAny) t0 = t1 = o.tSend;
      bAny = true;
      t0 = std::min(t0, o.tSend);
      t1 = std::max(t1, o.tSend);
    }
  }
  // A single instant, or nothing at all, would make X divide by zero; one second of width prevents
  // it.
  if (t1 <= t0) t1 = t0 + 1;
  // Adds 8 % of the range at each end: 96 to 101.5 gives 0.44, so the scale runs from 95.56 to
  // 101.94. The floor of 1e-6 keeps the ends apart when all prices are equal, as Y divides by
  // their distance.
  const double fPad = std::max((fHigh - fLow) * 0.08, 1e-6);
  fLow -= fPad;
  fHigh += fPad;
  const double fPlotW = kWidth - kLeft - kRight, fPlotH = kHeight - kTop - kBottom;
  auto X = [&](__time64_t t) { return kLeft + fPlotW * double(t - t0) / double(t1 - t0); };
  // SVG counts y downwards, hence fHigh - f: fHigh lands on the plot's top edge and fLow on its
  // bottom edge.
  auto Y = [&](double f) { return kTop + fPlotH * (fHigh - f) / (fHigh - fLow); };
  char szPrice[32];

  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  std::string strTitle = m_session.strTitle.empty() ? m_session.strFile : m_session.strTitle;
  if (nTrigger >= 0) strTitle += "  (" + m_session.symbols[nTrigger].kit.strID + ")";
  out << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"14\">" << Escape(strTitle)
      << "</text>\n";
  out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << fPlotW << "\" height=\""
      << fPlotH << "\" fill=\"none\" stroke=\"#999\"/>\n";

  // One column per pixel keeps its lowest and highest price, so a million ticks stay small.
  const int nColumns = static_cast<int>(fPlotW);
  // A tick at t1 maps to column 670 itself, which is why there is one slot more than nColumns. NAN
  // marks a column that no tick fell into.
  std::vector<double> lo(nColumns + 1, NAN), hi(nColumns + 1, NAN), last(nColumns + 1, NAN);
  for (const Tick& tick : ticks) {
    if (tick.nSymbol != nTrigger) continue;
    const double f = TickPrice(m_session, tick);
    const int c = static_cast<int>(std::lround(X(tick.t) - kLeft));
    if (std::isnan(lo[c])) lo[c] = hi[c] = f;
    lo[c] = std::min(lo[c], f);
    hi[c] = std::max(hi[c], f);
    last[c] = f;
  }
  out << "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.2\" points=\"";
  for (int c = 0; c <= nColumns; ++c) {
    if (std::isnan(lo[c])) continue;
    // Low, high, last: the pen covers the column's whole span and leaves it at the closing price.
    // Empty columns are skipped, so a straight line bridges them.
    out << Num(kLeft + c) << "," << Num(Y(lo[c])) << " " << Num(kLeft + c) << "," << Num(Y(hi[c]))
        << " " << Num(kLeft + c) << "," << Num(Y(last[c])) << " ";
  }
  out << "\"/>\n";

  const struct {
    double f;
    const char* pszLabel;
    const char* pszColour;
  } lines[] = {{fP1, "Price 1 ", "#c0392b"}, {fP2, "Price 2 ", "#27864a"}};
  for (const auto& line : lines) {
    snprintf(szPrice, sizeof szPrice, "%.*f", nDP, line.f);
    out << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + fPlotW << "\" y1=\"" << Num(Y(line.f))
        << "\" y2=\"" << Num(Y(line.f)) << "\" stroke=\"" << line.pszColour
        << "\" stroke-dasharray=\"6 4\"/>\n"
        << "<text x=\"" << kLeft - 4 << "\" y=\"" << Num(Y(line.f) + 4)
        << "\" text-anchor=\"end\" fill=\"" << line.pszColour << "\">" << szPrice << "</text>\n"
        << "<text x=\"" << kLeft + 4 << "\" y=\"" << Num(Y(line.f) - 4) << "\" fill=\""
        << line.pszColour << "\">" << line.pszLabel << "</text>\n";
  }
  for (const Event* e : Of(EventKind::FIRED)) {
    out << "<circle cx=\"" << Num(X(e->t)) << "\" cy=\"" << Num(Y(e->fPrice))
        << "\" r=\"6\" fill=\"none\" stroke=\"#e67e22\" stroke-width=\"2\"/>\n"
        << "<text x=\"" << Num(X(e->t) + 9) << "\" y=\"" << Num(Y(e->fPrice) - 8)
        << "\" fill=\"#e67e22\">fired</text>\n";
  }
  // Orders of another symbol than the trigger's have prices off this chart: they sit on the
  // time axis instead.
  const bool bSameSymbol =
      nTrigger >= 0 &&
      nTrigger == m_session.FindSymbol(hostkit::Bytes(m_session.order.m_strProdID));
  int nSent = 0;
  for (const Event* e : sends) {
    for (const SentOrder& o : e->orders) {
      // The fixed height for another symbol is 5 pixels above the axis; the triangle reaches 3
      // below y and so stays inside the frame.
      const double x = X(o.tSend), y = bSameSymbol ? Y(o.fPrice) : kTop + fPlotH - 5;
      const char* pszFill = o.cSide == 'S' ? "#27864a" : "#c0392b";
      out << "<path d=\"M" << Num(x) << "," << Num(y - 5) << " L" << Num(x - 4) << "," << Num(y + 3)
          << " L" << Num(x + 4) << "," << Num(y + 3) << " Z\" fill=\"" << pszFill << "\"><title>"
          << SessionTime(o.tSend) << " " << o.cSide << " " << o.nLots << " @ " << o.fPrice
          << "</title></path>\n";
      ++nSent;
    }
  }
  out << "<text x=\"" << kLeft << "\" y=\"" << kHeight - 12 << "\">" << SessionTime(t0)
      << "</text>\n"
      << "<text x=\"" << kLeft + fPlotW << "\" y=\"" << kHeight - 12 << "\" text-anchor=\"end\">"
      << SessionTime(t1) << "</text>\n"
      << "<text x=\"" << kLeft + fPlotW / 2 << "\" y=\"" << kHeight - 12
      << "\" text-anchor=\"middle\" fill=\"#555\">" << nSent
      << (nSent == 1 ? " order sent (triangles)" : " orders sent (triangles)") << "</text>\n"
      << "</svg>\n";
}

}  // namespace ocohost
