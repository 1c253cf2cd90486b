// --html: one page that reads offline, with nothing fetched: the chart inline, the figures, the
// orders with their fills, the per-day rows and the timeline. The page's script fills the figures
// and the tables from the --json document it carries, so that they are the JSON's own values.
#include "host/ocohost/reports/report_html.h"

#include <sstream>
#include <string>

#include "host/ocohost/reports/markup.h"
#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/reports/report_svg.h"
#include "host/ocohost/reports/timeline_text.h"

namespace ocohost {

namespace {

// A JSON text inside <script>: "</" would end the element; "<\/" is the same JSON string.
std::string ScriptSafe(std::string str) {
  // The search resumes at at + 3 because two characters become three: in "</script>" the "</" at 0
  // turns into "<\/", and the next look starts at the "s". Text already rewritten is not scanned
  // again.
  for (size_t at = str.find("</"); at != std::string::npos; at = str.find("</", at + 3)) {
    str.replace(at, 2, "<\\/");
  }
  // The result is still valid JSON with the same values, since "\/" in a JSON string reads back as
  // "/". Outside strings JSON has no "</", so only string contents change.
  return str;
}

// Goes into the page unescaped, so it must not contain the closing tag of the style element. Cells
// are right-aligned for numbers; the script gives the class "key" to text cells, which turns them
// left.
const char kStyle[] = R"(body{font-family:sans-serif;margin:24px;color:#17202a}
h2{margin-top:28px;font-size:16px}
table{border-collapse:collapse;font-size:13px}
td,th{border:1px solid #d5d8dc;padding:3px 8px;text-align:right}
th{background:#f2f3f4}
td.key,th.key{text-align:left}
pre{font-size:12px;background:#f8f9f9;padding:8px;overflow-x:auto}
)";

// Fills #figures, #days and #orders from the document in #report.
const char kScript[] = R"(
(function () {
  var doc = JSON.parse(document.getElementById('report').textContent);
  var s = doc.summary;
  var figures = [
    ['pnl', 'net P&L', 'money'], ['realized_pnl', 'realized P&L', 'money'],
    ['unrealized_pnl', 'unrealized P&L', 'money'], ['max_drawdown', 'max drawdown', 'money'],
    ['max_drawdown_seconds', 'max drawdown duration (s)', 'count'],
    ['exposure', 'exposure (share of the trading time with a position)', 'share'],
    ['orders', 'orders', 'count'], ['fills', 'fills', 'count'],
    ['filled_lots', 'lots filled', 'count'], ['position_lots', 'position (lots)', 'count'],
    ['average_fill_price', 'average fill price', 'price'], ['mark_price', 'last price', 'price']
  ];
  function cell(row, text, cls) {
    var td = document.createElement('td');
    td.textContent = text;
    if (cls) td.className = cls;
    row.appendChild(td);
    return td;
  }
  function shown(value, kind) {
    if (value === null || value === undefined) return '-';
    if (kind === 'money') return value.toFixed(2);
    if (kind === 'share') return (100 * value).toFixed(1) + '%';
    return String(value);
  }
  var body = document.querySelector('#figures tbody');
  figures.forEach(function (f) {
    var row = document.createElement('tr');
    cell(row, f[1], 'key');
    var td = cell(row, shown(s[f[0]], f[2]), 'figure');
    td.setAttribute('data-key', f[0]);
    td.setAttribute('data-value', s[f[0]] === null ? 'null' : String(s[f[0]]));
    body.appendChild(row);
  });
  var days = document.querySelector('#days tbody');
  s.days.forEach(function (d) {
    var row = document.createElement('tr');
    cell(row, d.date, 'key');
    cell(row, d.pnl.toFixed(2));
    cell(row, String(d.position_lots));
    days.appendChild(row);
  });
  var orders = document.querySelector('#orders tbody');
  doc.orders.forEach(function (o) {
    var fills = o.fills.map(function (f) {
      return f.time.substring(11) + ' ' + f.lots + ' @ ' + f.price;
    }).join(', ');
    var row = document.createElement('tr');
    [o.sequence, o.send_time.replace('T', ' '), o.symbol, o.side, o.lots, o.price_type_name,
     o.price, o.time_in_force_name, o.send_price === null ? '' : o.send_price, o.outcome,
     o.filled_lots, fills].forEach(function (v, i) { cell(row, String(v), i === 11 ? 'key' : ''); });
    orders.appendChild(row);
  });
  document.body.setAttribute('data-ready', 'yes');
})();
)";

}  // namespace

// The three parts are rendered to strings first and the page is then written top to bottom in one
// statement. The script element stands last because it runs as soon as it is parsed and looks up
// the tables and the JSON by id; placed higher, it would find none of them.
void WriteHtml(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks) {
  const Session& session = timeline.GetSession();
  // A session without a title is shown under its file name, so the heading does not come out
  // empty.
  const std::string strTitle = session.strTitle.empty() ? session.strFile : session.strTitle;
  std::ostringstream svg, json, text;
  // The chart is markup already and escapes its own texts, so it goes into the page as it is;
  // escaping it again would show its source instead of a picture.
  WriteSvg(svg, timeline, ticks);
  // The page's script reads this text by key (summary, days, orders, fills), so a key renamed in
  // the JSON must be renamed in kScript too. The text passes through ScriptSafe and not
  // MarkupEscape: a script element's content is raw, entities in it are not decoded, and
  // JSON.parse would see them literally.
  WriteJson(json, timeline, ticks);
  // Plain text that lands in a pre element, hence the MarkupEscape around it below.
  WriteTimelineText(text, timeline);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << MarkupEscape(strTitle) << "</title>\n<style>\n"
      << kStyle << "</style>\n</head>\n<body>\n<h1>" << MarkupEscape(strTitle) << "</h1>\n"
      << "<p>" << MarkupEscape(session.strFile) << ", " << ticks.size() << " ticks</p>\n"
      << svg.str() << "<h2>Figures</h2>\n"
      << "<table id=\"figures\"><tbody></tbody></table>\n"
      << "<h2>Days</h2>\n<table id=\"days\"><thead><tr><th class=\"key\">date</th><th>P&amp;L</th>"
      << "<th>position at the close</th></tr></thead><tbody></tbody></table>\n"
      << "<h2>Orders and their fills</h2>\n<table id=\"orders\"><thead><tr><th>#</th>"
      << "<th>sent</th><th>symbol</th><th>side</th><th>lots</th><th>price type</th><th>price</th>"
      << "<th>time in force</th><th>price at the send</th><th>outcome</th><th>filled</th>"
      << "<th class=\"key\">fills</th></tr></thead><tbody></tbody></table>\n"
      << "<h2>Timeline</h2>\n<pre id=\"timeline\">" << MarkupEscape(text.str()) << "</pre>\n"
      << "<script type=\"application/json\" id=\"report\">" << ScriptSafe(json.str())
      << "</script>\n<script>" << kScript << "</script>\n</body>\n</html>\n";
}

}  // namespace ocohost
