/*
 * Keeps the table of output formats and answers questions about it for the rest of the program.
 * Small adapters give the writers of one condition a common signature, so that a row can hold any
 * of them as a plain function pointer. The table is built on the first call of OutputFormats and
 * shared afterwards. A row's index is also the index of its path in OutputPaths, so the order of
 * the rows ties the two together.
 */
#include "host/ocohost/reports/outputs.h"

#include "host/ocohost/reports/conditions_report.h"
#include "host/ocohost/reports/report_html.h"
#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/reports/report_svg.h"
#include "host/ocohost/reports/series.h"
#include "host/ocohost/reports/summary_text.h"

namespace ocohost {

namespace {

void OneJson(std::ostream& out, const PlayedCondition& p) { WriteJson(out, p.timeline, p.ticks); }
void OneSvg(std::ostream& out, const PlayedCondition& p) { WriteSvg(out, p.timeline, p.ticks); }
void OneHtml(std::ostream& out, const PlayedCondition& p) { WriteHtml(out, p.timeline, p.ticks); }
void OneEquityCsv(std::ostream& out, const PlayedCondition& p) {
  WriteEquityCsv(out, p.timeline, p.ticks);
}
void OneOrdersCsv(std::ostream& out, const PlayedCondition& p) {
  // Takes the last summary without asking whether there is one; the row of --orders-csv sets
  // bNeedsSummary for this reason.
  WriteOrdersCsv(out, p.session, *p.timeline.Of(EventKind::SUMMARY).back()->pRun);
}

}  // namespace

const std::vector<OutputFormat>& OutputFormats() {
  static const std::vector<OutputFormat> formats = {
      {"--json", "also write the events as JSON to this file", &OneJson, false, true,
       &WriteConditionsJson, nullptr},
      {"--svg", "also draw the trigger symbol's prices and the sends (SVG)", &OneSvg, false, true,
       &WriteConditionsSvg, nullptr},
      {"--html",
       "also write one self-contained page: the result, an interactive chart, the orders with "
       "their fills and the timeline (HTML)",
       &OneHtml, false, true, nullptr, "writes the page of one condition"},
      {"--orders-csv", "also write one row per order sent, with its fill, to this file (CSV)",
       &OneOrdersCsv, true, false, &WriteConditionsOrdersCsv, nullptr},
      {"--equity-csv",
       "also write the equity and its drawdown, at most once a second, to this file (CSV)",
       &OneEquityCsv, false, true, &WriteConditionsEquityCsv, nullptr},
  };
  return formats;
}

std::string ManyConditionOptions() {
  std::vector<const char*> options;
  for (const OutputFormat& format : OutputFormats()) {
    if (format.pWriteMany != nullptr) options.push_back(format.pszOption);
  }
  std::string str;
  for (size_t i = 0; i < options.size(); ++i) {
    // Nothing before the first, " or " before the last, a comma before the others: three options
    // read "a, b or c".
    str += i == 0 ? "" : i + 1 == options.size() ? " or " : ", ";
    str += options[i];
  }
  return str;
}

bool OutputsNeedTicks(const OutputPaths& outputs) {
  for (size_t i = 0; i < OutputFormats().size(); ++i) {
    // Reads a path for every row until one decides, so outputs needs an entry for each format,
    // empty where it was not asked for.
    if (!outputs[i].empty() && OutputFormats()[i].bNeedsTicks) return true;
  }
  return false;
}

}  // namespace ocohost
