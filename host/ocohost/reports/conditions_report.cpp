// The reports of a session of several conditions: each condition's report under its name, then
// the session's totals.
#include "host/ocohost/reports/conditions_report.h"

#include <stdio.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/reports/report_svg.h"
#include "host/ocohost/reports/series.h"
#include "host/ocohost/reports/summary_text.h"
#include "host/ocohost/reports/timeline_text.h"

namespace ocohost {

namespace {

// The run of condition i, taken from the last SUMMARY event of its timeline. The result is null
// when the timeline has no such event, and also when that event's pRun is empty, so each caller
// here tests it before reading a field. The pointer is borrowed from the event and must not
// outlive the set.
const RunSummary* RunOf(const ConditionSet& set, size_t i) {
  const std::vector<const Event*> summaries = set.TimelineOf(i).Of(EventKind::SUMMARY);
  return summaries.empty() ? nullptr : summaries.back()->pRun.get();
}

bool SpansDays(const TickCalendar& calendar) {
  // Count is tested first, so that First and Last are not asked of an empty calendar.
  return calendar.Count() > 0 && calendar.First().nDate != calendar.Last().nDate;
}

// The equity of the conditions' summed position.
EquityStats SetEquity(const ConditionSet& set) {
  // The fills of all played conditions go into one list, since a drawdown cannot be added up: two
  // conditions that each fell by 100 at different times need not have fallen by 200 together.
  std::vector<LedgerFill> fills;
  std::vector<int> ordered;
  for (size_t i = 0; i < set.Count(); ++i) {
    const RunSummary* pRun = RunOf(set, i);
    if (pRun == nullptr) continue;
    AddLedgerFills(set.SessionOf(i), pRun->orders, &fills);
    // A negative nOrdered is no symbol's index and is left out. The search keeps each index once:
    // conditions that ordered symbols 0, 2 and 0 give {0, 2}.
    if (pRun->nOrdered >= 0 &&
        std::find(ordered.begin(), ordered.end(), pRun->nOrdered) == ordered.end()) {
      ordered.push_back(pRun->nOrdered);
    }
  }
  return ComputeEquity(set.GetSession(), set.Ticks(), std::move(fills), ordered);
}

}  // namespace

void WriteConditionsText(std::ostream& out, const ConditionSet& set) {
  for (size_t i = 0; i < set.Count(); ++i) {
    out << "== " << set.SessionOf(i).strTitle << "\n";
    // The choice to show dates comes from the calendar of the whole set, so every condition's
    // section writes its times in the same form.
    WriteTimelineText(out, set.TimelineOf(i), SpansDays(set.Calendar()));
  }
  const ConditionTotals t = set.Totals();
  char sz[64];
  // Formatted in a buffer of its own, so that the precision and flags of the caller's stream stay
  // as they were.
  snprintf(sz, sizeof sz, "%.2f", t.fPnL);
  out << "== totals: " << t.nConditions << " conditions, " << t.nFired << " fired ("
      << t.nFiredPrice1 << " on Price 1, " << t.nFiredPrice2 << " on Price 2)";
  if (t.nFailed > 0) out << ", " << t.nFailed << " failed";
  out << "; " << t.nOrders << (t.nOrders == 1 ? " order, " : " orders, ") << t.nLots
      << (t.nLots == 1 ? " lot" : " lots") << " sent, " << t.nFilledLots << " filled; P&L " << sz
      << "\n";
  WriteEquityLines(out, SetEquity(set), 2, t.nOrders, "   ");
  for (size_t i = 0; i < set.Count(); ++i) {
    const RunSummary* pRun = RunOf(set, i);
    if (pRun == nullptr) continue;
    const RunSummary& r = *pRun;
    char szLabel[16];
    // Padded on the right to ten characters, so that the results line up: "cond. 1" gets three
    // spaces and "cond. 10" two.
    snprintf(szLabel, sizeof szLabel, "%-10s", ("cond. " + std::to_string(i + 1)).c_str());
    out << "   " << szLabel
        << (!r.bFired      ? "not fired"
            : r.nSide == 1 ? "Price 1"
                           : "Price 2")
        << ", " << r.nOrders << (r.nOrders == 1 ? " order, " : " orders, ") << r.equity.nFills
        << (r.equity.nFills == 1 ? " fill" : " fills") << ", net P&L "
        << Money(r.equity.AfterCosts(), 2) << ", max drawdown "
        << PriceText(r.equity.fMaxDrawdown, 2) << ": " << set.SessionOf(i).strTitle << "\n";
  }
}

void WriteConditionsJson(std::ostream& out, const ConditionSet& set) {
  // Ordered as one condition's document is, so that a reader of either finds the keys alike.
  using Json = nlohmann::ordered_json;
  Json conditions = Json::array();
  // What the document carries when the set has no condition. Otherwise the loop replaces both
  // values with those of the conditions' own documents.
  Json version = 1;
  Json schema = nullptr;
  for (size_t i = 0; i < set.Count(); ++i) {
    // Each condition goes through WriteJson and is parsed back, so its values here are the ones
    // its own document would hold.
    std::ostringstream text;
    WriteJson(text, set.TimelineOf(i), set.Ticks());
    const Json doc = Json::parse(text.str());
    version = doc["schema_version"];
    schema = doc["schema"];
    Json one = {{"name", set.SessionOf(i).strTitle}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // These keys belong to the session and are written once, at the top of the document. The
      // condition's own title is kept as "name".
      if (it.key() != "schema_version" && it.key() != "schema" && it.key() != "session" &&
          it.key() != "title" && it.key() != "ticks" && it.key() != "time_zone") {
        one[it.key()] = it.value();
      }
    }
    conditions.push_back(std::move(one));
  }
  const ConditionTotals t = set.Totals();
  Json totals = {{"conditions", t.nConditions},
                 {"fired", t.nFired},
                 {"fired_price1", t.nFiredPrice1},
                 {"fired_price2", t.nFiredPrice2},
                 {"failed", t.nFailed},
                 {"orders", t.nOrders},
                 {"lots", t.nLots},
                 {"filled_lots", t.nFilledLots},
                 // Rounded as each condition's pnl is: a sum of doubles carries noise.
                 {"pnl", JsonRound(t.fPnL)}};
  const EquityStats setEquity = SetEquity(set);
  // Rounded once, after the subtraction, and not as the difference of two rounded numbers.
  totals["net_pnl"] = JsonRound(t.fPnL - setEquity.costs.Total());
  const nlohmann::ordered_json equity = EquityJson(setEquity);
  // The equity's figures go straight into totals, not into an object of their own. A key that
  // totals already has would take the equity's value.
  for (auto& item : equity.items()) totals[item.key()] = item.value();
  Json doc = {{"schema_version", version},
              {"schema", schema},
              {"session", set.GetSession().strFile},
              {"title", set.GetSession().strTitle},
              {"ticks", set.Calendar().Count()},
              {"time_zone", SessionTimeZone()},
              {"conditions", conditions},
              {"totals", totals}};
  // With the replace handler a byte that is not valid UTF-8 becomes the replacement character. The
  // default handler would throw and leave no document.
  out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

// Draws each condition with WriteSvg and nests the results as inner svg elements, each moved down
// by the heights before it. The outer element needs the total size first, so the charts are held
// until all are drawn.
void WriteConditionsSvg(std::ostream& out, const ConditionSet& set) {
  std::vector<std::string> charts;
  std::vector<int> tops;
  int nWidth = 0, nHeight = 0;
  for (size_t i = 0; i < set.Count(); ++i) {
    std::ostringstream text;
    WriteSvg(text, set.TimelineOf(i), set.Ticks());
    std::string str = text.str();
    // Whatever precedes the root element is cut, since an XML declaration may not stand inside
    // another document.
    const size_t nRoot = str.find("<svg");
    if (nRoot == std::string::npos) continue;
    str.erase(0, nRoot);
    const std::string strTag = str.substr(0, str.find('>'));
    // The leading space keeps "width" from matching the end of a longer name such as
    // "stroke-width". The 3 skips that space, the equals sign and the quote; a missing attribute
    // counts as 0.
    auto attribute = [&](const std::string& strName) {
      const size_t at = strTag.find(" " + strName + "=\"");
      return at == std::string::npos ? 0 : atoi(strTag.c_str() + at + strName.size() + 3);
    };
    // The top is noted before this chart's height is added: heights 400 and 300 give tops 0 and
    // 400 and a total of 700.
    tops.push_back(nHeight);
    nWidth = std::max(nWidth, attribute("width"));
    nHeight += attribute("height");
    charts.push_back(std::move(str));
  }
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << nWidth << "\" height=\"" << nHeight
      << "\">\n";
  for (size_t i = 0; i < charts.size(); ++i) {
    // The first four characters, "<svg", are replaced by a tag start with the y offset; the
    // chart's own attributes follow it unchanged.
    out << "<svg y=\"" << tops[i] << "\"" << charts[i].substr(4);
    if (charts[i].back() != '\n') out << "\n";
  }
  out << "</svg>\n";
}

namespace {

// One condition's CSV after a column of its number; the header line only once, with "condition".
void AppendConditionCsv(std::ostream& out, size_t i, const std::string& strCsv, bool* pbHeader) {
  std::istringstream lines(strCsv);
  std::string strLine;
  for (bool bFirst = true; std::getline(lines, strLine); bFirst = false) {
    if (!bFirst) {
      // Numbered from 1, as the "cond." lines of the text report are.
      out << i + 1 << "," << strLine << "\n";
    } else if (*pbHeader) {
      out << "condition," << strLine << "\n";
      *pbHeader = false;
    }
  }
}

}  // namespace

void WriteConditionsOrdersCsv(std::ostream& out, const ConditionSet& set) {
  // Stays true until a condition that was played supplies the header, which need not be the first
  // condition of the set.
  bool bHeader = true;
  for (size_t i = 0; i < set.Count(); ++i) {
    const RunSummary* pRun = RunOf(set, i);
    if (pRun == nullptr) continue;
    std::ostringstream text;
    WriteOrdersCsv(text, set.SessionOf(i), *pRun);
    AppendConditionCsv(out, i, text.str(), &bHeader);
  }
}

void WriteConditionsEquityCsv(std::ostream& out, const ConditionSet& set) {
  bool bHeader = true;
  for (size_t i = 0; i < set.Count(); ++i) {
    if (RunOf(set, i) == nullptr) continue;
    std::ostringstream text;
    WriteEquityCsv(text, set.TimelineOf(i), set.Ticks());
    AppendConditionCsv(out, i, text.str(), &bHeader);
  }
  // No played condition supplied a header line, so a fixed one keeps the file from being empty.
  if (bHeader) out << "condition,time,equity,drawdown\n";
}

}  // namespace ocohost
