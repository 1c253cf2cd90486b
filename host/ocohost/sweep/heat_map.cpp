// The heat map of a sweep: one measure over the Price 1 x Price 2 grid as an SVG; its colours
// and legend run from the real minimum to the real maximum, diverging around zero when the values
// have both signs, and the values are written in the cells when they are large enough to read.
// The best cell is framed and named with its spread over the days.
#include "host/ocohost/sweep/sweep.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/ocohost/reports/markup.h"

namespace ocohost {

namespace {

// About how wide a line of text is drawn at nSize pixels: a Latin letter some 0.6 of the size, a
// character past ASCII (Chinese, in the titles here) the whole size.
int TextWidth(const std::string& strUtf8, int nSize) {
  int nAscii = 0, nWide = 0;
  for (unsigned char c : strUtf8) {
    if (c < 0x80) {
      ++nAscii;
    } else if (c >= 0xC0) {
      ++nWide;  // the lead byte of one character
    }
  }
  return (nAscii * nSize * 6 + 9) / 10 + nWide * nSize;
}

}  // namespace

bool HeatMap::ByValue::operator()(const std::string& a, const std::string& b) const {
  const double fA = atof(a.c_str()), fB = atof(b.c_str());
  return fA < fB || (fA == fB && a < b);
}

HeatMap::HeatMap(const std::vector<std::string>& columns, const std::string& strMeasure)
    : m_columns(columns), m_strMeasure(strMeasure) {
  m_c1 = Column("price1"), m_c2 = Column("price2");
  m_cInterval = Column("interval"), m_cVolume = Column("volume_per_order");
  m_cResult = Column("result"), m_cFired = Column("fired"), m_cDay = Column("day");
  m_cMeasure = strMeasure == "fired" ? m_cFired : Column(strMeasure);
}

int HeatMap::Column(const std::string& strName) const {
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i] == strName) return static_cast<int>(i);
  }
  return -1;
}

void HeatMap::Add(const std::vector<std::string>& row) {
  m_xs.insert(row[m_c1]);
  m_ys.insert(row[m_c2]);
  m_days.insert(row[m_cDay]);
  if (row[m_cResult] != "ok") return;
  const double f =
      m_strMeasure == "fired" ? (row[m_cFired].empty() ? 0.0 : 1.0) : atof(row[m_cMeasure].c_str());
  m_cells[{row[m_c1], row[m_c2]}][{row[m_cInterval], row[m_cVolume]}] += f;
  std::pair<double, int>& day = m_dayCells[{row[m_c1], row[m_c2]}][row[m_cDay]];
  day.first += f;
  ++day.second;
}

namespace {

// The averaged cells and the range of their values, which the colours span.
struct Scale {
  std::map<std::pair<std::string, std::string>, double> values;  // (price1, price2) -> value
  double fMin = 0.0, fMax = 0.0;
  bool bDiverging = false;  // values of both signs: the colours diverge around zero
  double fScale = 0.0;      // the largest distance from zero
};

// Where the grid goes: the cell's size, the margins and the picture's size.
struct Layout {
  int nCell = 0;
  int nLeft = 80, nTop = 56;
  int nWidth = 0, nHeight = 0;  // the grid with its axes and legend
  int nSvgWidth = 0;            // wide enough for the title too
};

// Each cell's value averaged over the other settings, and their range.
template <typename Cells>
Scale ScaleOf(const Cells& cells) {
  Scale scale;
  bool bAny = false;
  for (const auto& cell : cells) {
    double f = 0.0;
    for (const auto& one : cell.second) f += one.second;
    f /= static_cast<double>(cell.second.size());
    scale.values[cell.first] = f;
    scale.fMin = bAny ? std::min(scale.fMin, f) : f;
    scale.fMax = bAny ? std::max(scale.fMax, f) : f;
    bAny = true;
  }
  scale.bDiverging = scale.fMin < 0.0 && scale.fMax > 0.0;
  scale.fScale = std::max(std::fabs(scale.fMin), std::fabs(scale.fMax));
  return scale;
}

Layout LayoutOf(size_t nXs, size_t nYs, const std::string& strTitle, const std::string& strSubtitle,
                const std::string& strBest) {
  Layout l;
  l.nCell =
      std::max(14, std::min(48, 640 / std::max<int>(1, static_cast<int>(std::max(nXs, nYs)))));
  l.nWidth = l.nLeft + l.nCell * static_cast<int>(nXs) + 150;
  l.nHeight = l.nTop + l.nCell * static_cast<int>(nYs) + 70;
  // The title and the line below it are not cut off by a narrow grid.
  l.nSvgWidth = std::max(
      l.nWidth,
      l.nLeft +
          std::max({TextWidth(strTitle, 14), TextWidth(strSubtitle, 11), TextWidth(strBest, 11)}) +
          20);
  return l;
}

// Darker further from zero when the signs differ, else further from the mildest value, which
// keeps a tint of its own: white would read as a cell without data.
std::string Colour(const Scale& s, double f) {
  const double kMildest = 0.15;
  char sz[16];
  double k;
  bool bRed;
  if (s.bDiverging) {
    k = s.fScale > 0 ? std::fabs(f) / s.fScale : 0.0;
    bRed = f < 0;
  } else if (s.fMax <= 0.0 && s.fMin < 0.0) {
    k = s.fMax > s.fMin ? (s.fMax - f) / (s.fMax - s.fMin) : 1.0;
    bRed = true;
  } else {
    k = s.fMax > s.fMin ? (f - s.fMin) / (s.fMax - s.fMin) : 1.0;
    bRed = false;
  }
  if (!s.bDiverging) k = kMildest + (1.0 - kMildest) * k;
  int r, g, b;
  if (bRed) {
    r = 255, g = static_cast<int>(255 - 190 * k), b = static_cast<int>(255 - 190 * k);
  } else if (s.bDiverging) {
    r = static_cast<int>(255 - 190 * k), g = static_cast<int>(255 - 80 * k),
    b = static_cast<int>(255 - 190 * k);
  } else {
    r = static_cast<int>(255 - 200 * k), g = static_cast<int>(255 - 140 * k), b = 255;
  }
  snprintf(sz, sizeof sz, "#%02x%02x%02x", r, g, b);
  return std::string(sz);
}

std::string ValueText(double f) {
  char sz[32];
  snprintf(sz, sizeof sz, std::fabs(f - std::round(f)) < 1e-9 ? "%.0f" : "%.2f", f);
  return std::string(sz);
}

// The cells row by row (x: Price 1 left to right, y: Price 2 top down), each with its value
// when the cells are large enough to read it.
void WriteGrid(std::ostream& out, const Layout& l, const std::vector<std::string>& x,
               const std::vector<std::string>& y, const Scale& scale) {
  // A value fits in a cell of 40 pixels and more.
  const bool bValues = l.nCell >= 40;
  for (size_t j = 0; j < y.size(); ++j) {
    const int yy = l.nTop + static_cast<int>(j) * l.nCell;
    out << "<text x=\"" << l.nLeft - 6 << "\" y=\"" << yy + l.nCell / 2 + 4
        << "\" text-anchor=\"end\">" << y[j] << "</text>\n";
    for (size_t i = 0; i < x.size(); ++i) {
      const int xx = l.nLeft + static_cast<int>(i) * l.nCell;
      const auto it = scale.values.find({x[i], y[j]});
      out << "<rect x=\"" << xx << "\" y=\"" << yy << "\" width=\"" << l.nCell << "\" height=\""
          << l.nCell << "\" fill=\""
          << (it == scale.values.end() ? "#cccccc" : Colour(scale, it->second))
          << "\" stroke=\"white\"><title>Price 1 " << x[i] << ", Price 2 " << y[j] << ": "
          << (it == scale.values.end() ? "no task" : ValueText(it->second)) << "</title></rect>\n";
      if (it != scale.values.end() && bValues) {
        out << "<text class=\"cell-value\" x=\"" << xx + l.nCell / 2 << "\" y=\""
            << yy + l.nCell / 2 + 4
            << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#17202a\">"
            << ValueText(it->second) << "</text>\n";
      }
    }
  }
}

// The Price 1 labels below the grid, every n-th so that the widest never meets the next, the
// axes' names, and the legend: the highest, the middle (zero when diverging) and the lowest
// value, or the one value of a constant measure.
void WriteAxesAndLegend(std::ostream& out, const Layout& l, const std::vector<std::string>& x,
                        size_t nYs, const Scale& scale) {
  const int yAxis = l.nTop + l.nCell * static_cast<int>(nYs);
  int nWidest = 0;
  for (const std::string& str : x) nWidest = std::max(nWidest, TextWidth(str, 11));
  const int kGap = 6;
  const size_t nEvery = static_cast<size_t>(std::max(1, (nWidest + kGap + l.nCell - 1) / l.nCell));
  for (size_t i = 0; i < x.size(); i += nEvery) {
    const int xx = l.nLeft + static_cast<int>(i) * l.nCell + l.nCell / 2;
    out << "<text x=\"" << xx << "\" y=\"" << yAxis + 14 << "\" text-anchor=\"middle\">" << x[i]
        << "</text>\n";
  }
  out << "<text x=\"" << l.nLeft << "\" y=\"" << yAxis + 34 << "\">Price 1 \u2192</text>\n"
      << "<text x=\"12\" y=\"" << l.nTop - 6 << "\">Price 2</text>\n";
  const int xLegend = l.nLeft + l.nCell * static_cast<int>(x.size()) + 20;
  if (scale.values.empty()) return;
  if (scale.fMin == scale.fMax) {
    out << "<rect x=\"" << xLegend << "\" y=\"" << l.nTop << "\" width=\"16\" height=\"16\" fill=\""
        << Colour(scale, scale.fMax) << "\" stroke=\"#999999\"/><text x=\"" << xLegend + 22
        << "\" y=\"" << l.nTop + 12 << "\">" << ValueText(scale.fMax) << " everywhere</text>\n";
    return;
  }
  const double legend[] = {scale.fMax, scale.bDiverging ? 0.0 : (scale.fMin + scale.fMax) / 2,
                           scale.fMin};
  for (int k = 0; k < 3; ++k) {
    const int yy = l.nTop + k * 22;
    out << "<rect x=\"" << xLegend << "\" y=\"" << yy << "\" width=\"16\" height=\"16\" fill=\""
        << Colour(scale, legend[k]) << "\" stroke=\"#999999\"/><text x=\"" << xLegend + 22
        << "\" y=\"" << yy + 12 << "\">" << ValueText(legend[k]) << "</text>\n";
  }
}

// A frame around the best cell, and its name below the axis.
void WriteBest(std::ostream& out, const Layout& l, const std::vector<std::string>& x,
               const std::vector<std::string>& y, const HeatMap::Best& best,
               const std::string& strText) {
  if (!best.bFound) return;
  const auto i = std::find(x.begin(), x.end(), best.strPrice1) - x.begin();
  const auto j = std::find(y.begin(), y.end(), best.strPrice2) - y.begin();
  out << "<rect class=\"best\" x=\"" << l.nLeft + static_cast<int>(i) * l.nCell + 1 << "\" y=\""
      << l.nTop + static_cast<int>(j) * l.nCell + 1 << "\" width=\"" << l.nCell - 2
      << "\" height=\"" << l.nCell - 2
      << "\" fill=\"none\" stroke=\"#17202a\" stroke-width=\"2\"/>\n"
      << "<text class=\"best\" x=\"" << l.nLeft << "\" y=\""
      << l.nTop + l.nCell * static_cast<int>(y.size()) + 54 << "\">" << MarkupEscape(strText)
      << "</text>\n";
}

}  // namespace

HeatMap::Best HeatMap::BestCell() const {
  Best best;
  best.nDays = m_days.size();
  const bool bLowest = m_strMeasure == "max_drawdown";
  const Scale scale = ScaleOf(m_cells);
  // In grid order, so that equals give the same answer however the rows came.
  for (const std::string& x : m_xs) {
    for (const std::string& y : m_ys) {
      const auto it = scale.values.find({x, y});
      if (it == scale.values.end()) continue;
      if (best.bFound && !(bLowest ? it->second < best.fValue : it->second > best.fValue)) continue;
      best.bFound = true;
      best.strPrice1 = x, best.strPrice2 = y;
      best.fValue = it->second;
    }
  }
  if (!best.bFound) return best;
  bool bFirst = true;
  for (const auto& day : m_dayCells.at({best.strPrice1, best.strPrice2})) {
    const double f = day.second.first / day.second.second;
    best.fDayLow = bFirst ? f : std::min(best.fDayLow, f);
    best.fDayHigh = bFirst ? f : std::max(best.fDayHigh, f);
    bFirst = false;
  }
  return best;
}

std::string HeatMap::BestText() const { return TextOf(BestCell()); }

std::string HeatMap::TextOf(const Best& best) const {
  if (!best.bFound) return "best " + m_strMeasure + ": none, no run made a task";
  std::string str = "best " + m_strMeasure + ": Price 1 " + best.strPrice1 + ", Price 2 " +
                    best.strPrice2 + ": " + ValueText(best.fValue) + " over " +
                    std::to_string(best.nDays) + (best.nDays == 1 ? " day" : " days");
  if (best.nDays > 1) {
    str += " (per day " + ValueText(best.fDayLow) + " to " + ValueText(best.fDayHigh) + ")";
  }
  return str;
}

void HeatMap::Write(std::ostream& out, const std::string& strTitle) const {
  const Scale scale = ScaleOf(m_cells);
  const std::vector<std::string> x(m_xs.begin(), m_xs.end());
  const std::vector<std::string> y(m_ys.rbegin(), m_ys.rend());  // the highest Price 2 on top
  const std::string strSubtitle = m_strMeasure + " summed over " + std::to_string(m_days.size()) +
                                  (m_days.size() == 1 ? " day" : " days") +
                                  ", averaged over the other settings; grey: no task";
  const Best best = BestCell();
  const std::string strBest = TextOf(best);
  const Layout l = LayoutOf(x.size(), y.size(), strTitle, strSubtitle, strBest);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << l.nSvgWidth << "\" height=\""
      << l.nHeight << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << l.nLeft << "\" y=\"20\" font-size=\"14\">" << MarkupEscape(strTitle)
      << "</text>\n"
      << "<text x=\"" << l.nLeft << "\" y=\"38\">" << strSubtitle << "</text>\n";
  WriteGrid(out, l, x, y, scale);
  WriteAxesAndLegend(out, l, x, y.size(), scale);
  WriteBest(out, l, x, y, best, strBest);
  out << "</svg>\n";
}

}  // namespace ocohost
