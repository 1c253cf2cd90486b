// The heat map of a sweep: one measure over the Price 1 x Price 2 grid as an SVG; its colours
// and legend run from the real minimum to the real maximum, diverging around zero when the values
// have both signs, and the values are written in the cells when they are large enough to read.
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
}

void HeatMap::Write(std::ostream& out, const std::string& strTitle) const {
  const std::string& strMeasure = m_strMeasure;
  const auto& cells = m_cells;
  const auto& xs = m_xs;
  const auto& ys = m_ys;
  const auto& days = m_days;
  std::map<std::pair<std::string, std::string>, double> values;
  double fMin = 0.0, fMax = 0.0;
  bool bAny = false;
  for (const auto& cell : cells) {
    double f = 0.0;
    for (const auto& one : cell.second) f += one.second;
    f /= static_cast<double>(cell.second.size());
    values[cell.first] = f;
    fMin = bAny ? std::min(fMin, f) : f;
    fMax = bAny ? std::max(fMax, f) : f;
    bAny = true;
  }
  const std::vector<std::string> x(xs.begin(), xs.end());
  const std::vector<std::string> y(ys.rbegin(), ys.rend());  // the highest Price 2 on top
  const int nCell = std::max(
      14, std::min(48, 640 / std::max<int>(1, static_cast<int>(std::max(x.size(), y.size())))));
  const int nLeft = 80, nTop = 56;
  const int nWidth = nLeft + nCell * static_cast<int>(x.size()) + 150;
  const int nHeight = nTop + nCell * static_cast<int>(y.size()) + 70;
  const std::string strSubtitle = strMeasure + " summed over " + std::to_string(days.size()) +
                                  (days.size() == 1 ? " day" : " days") +
                                  ", averaged over the other settings; grey: no task";
  // The title and the line below it are not cut off by a narrow grid.
  const int nSvgWidth =
      std::max(nWidth, nLeft + std::max(TextWidth(strTitle, 14), TextWidth(strSubtitle, 11)) + 20);
  const bool bDiverging = fMin < 0.0 && fMax > 0.0;
  const double fScale = std::max(std::fabs(fMin), std::fabs(fMax));
  // Darker further from zero when the signs differ, else further from the mildest value.
  auto colour = [&](double f) {
    char sz[16];
    double k;
    bool bRed;
    if (bDiverging) {
      k = fScale > 0 ? std::fabs(f) / fScale : 0.0;
      bRed = f < 0;
    } else if (fMax <= 0.0 && fMin < 0.0) {
      k = fMax > fMin ? (fMax - f) / (fMax - fMin) : 1.0;
      bRed = true;
    } else {
      k = fMax > fMin ? (f - fMin) / (fMax - fMin) : 1.0;
      bRed = false;
    }
    int r, g, b;
    if (bRed) {
      r = 255, g = static_cast<int>(255 - 190 * k), b = static_cast<int>(255 - 190 * k);
    } else if (bDiverging) {
      r = static_cast<int>(255 - 190 * k), g = static_cast<int>(255 - 80 * k),
      b = static_cast<int>(255 - 190 * k);
    } else {
      r = static_cast<int>(255 - 200 * k), g = static_cast<int>(255 - 140 * k), b = 255;
    }
    snprintf(sz, sizeof sz, "#%02x%02x%02x", r, g, b);
    return std::string(sz);
  };
  auto text = [](double f) {
    char sz[32];
    snprintf(sz, sizeof sz, std::fabs(f - std::round(f)) < 1e-9 ? "%.0f" : "%.2f", f);
    return std::string(sz);
  };
  // A value fits in a cell of 40 pixels and more.
  const bool bValues = nCell >= 40;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << nSvgWidth << "\" height=\""
      << nHeight << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << nLeft << "\" y=\"20\" font-size=\"14\">" << MarkupEscape(strTitle)
      << "</text>\n"
      << "<text x=\"" << nLeft << "\" y=\"38\">" << strSubtitle << "</text>\n";
  for (size_t j = 0; j < y.size(); ++j) {
    const int yy = nTop + static_cast<int>(j) * nCell;
    out << "<text x=\"" << nLeft - 6 << "\" y=\"" << yy + nCell / 2 + 4 << "\" text-anchor=\"end\">"
        << y[j] << "</text>\n";
    for (size_t i = 0; i < x.size(); ++i) {
      const int xx = nLeft + static_cast<int>(i) * nCell;
      const auto it = values.find({x[i], y[j]});
      out << "<rect x=\"" << xx << "\" y=\"" << yy << "\" width=\"" << nCell << "\" height=\""
          << nCell << "\" fill=\"" << (it == values.end() ? "#cccccc" : colour(it->second))
          << "\" stroke=\"white\"><title>Price 1 " << x[i] << ", Price 2 " << y[j] << ": "
          << (it == values.end() ? "no task" : text(it->second)) << "</title></rect>\n";
      if (it != values.end() && bValues) {
        out << "<text class=\"cell-value\" x=\"" << xx + nCell / 2 << "\" y=\""
            << yy + nCell / 2 + 4 << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#17202a\">"
            << text(it->second) << "</text>\n";
      }
    }
  }
  const int yAxis = nTop + nCell * static_cast<int>(y.size());
  const size_t nEvery = std::max<size_t>(1, x.size() * 40 / static_cast<size_t>(nWidth));
  for (size_t i = 0; i < x.size(); i += nEvery) {
    const int xx = nLeft + static_cast<int>(i) * nCell + nCell / 2;
    out << "<text x=\"" << xx << "\" y=\"" << yAxis + 14 << "\" text-anchor=\"middle\">" << x[i]
        << "</text>\n";
  }
  out << "<text x=\"" << nLeft << "\" y=\"" << yAxis + 34 << "\">Price 1 \u2192</text>\n"
      << "<text x=\"12\" y=\"" << nTop - 6 << "\">Price 2</text>\n";
  const int xLegend = nLeft + nCell * static_cast<int>(x.size()) + 20;
  const double legend[] = {fMax, bDiverging ? 0.0 : (fMin + fMax) / 2, fMin};
  for (int k = 0; k < 3; ++k) {
    const int yy = nTop + k * 22;
    out << "<rect x=\"" << xLegend << "\" y=\"" << yy << "\" width=\"16\" height=\"16\" fill=\""
        << colour(legend[k]) << "\" stroke=\"#999999\"/><text x=\"" << xLegend + 22 << "\" y=\""
        << yy + 12 << "\">" << text(legend[k]) << "</text>\n";
  }
  out << "</svg>\n";
}

}  // namespace ocohost
