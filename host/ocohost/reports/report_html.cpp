// --html: one page that reads offline, with nothing fetched: the result first, the interactive
// chart (the chart library inline), the orders with their fills, the per-day rows and the
// timeline. The page's script fills the figures and the tables from the --json document it
// carries, so that they are the JSON's own values; the chart's series come beside it.
#include "host/ocohost/reports/report_html.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/reports/chart_library.h"
#include "host/ocohost/reports/markup.h"
#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/reports/series.h"
#include "host/ocohost/reports/summary_text.h"
#include "host/ocohost/reports/timeline_text.h"

namespace ocohost {

namespace {

using Json = nlohmann::ordered_json;

// A JSON text inside <script>: "</" would end the element; "<\/" is the same JSON string.
std::string ScriptSafe(std::string str) {
  // The search goes on three characters later, behind the "<\/" just written. The HTML parser
  // looks for the end tag without regard to JSON quotes, so a title that contains "</script>"
  // would otherwise cut the data short.
  for (size_t at = str.find("</"); at != std::string::npos; at = str.find("</", at + 3)) {
    str.replace(at, 2, "<\\/");
  }
  return str;
}

std::string SymbolTitle(const Session& session, int nSymbol) {
  // A negative index means no symbol; it comes here from PageData when the run ordered nothing.
  if (nSymbol < 0) return "?";
  const SessionSymbol& symbol = session.symbols[nSymbol];
  return symbol.kit.strID + " " + symbol.strNameUtf8;
}

// One marker as the page's script reads it. The kind picks the shape: a square for "fired", a
// circle for "fill", an arrow for a send. The side 'B' makes the arrow point up and the colour
// green, while another side gives a downward arrow and red; a firing has its own colour whatever
// its side.
Json Marker(const char* pszKind, __time64_t t, double fPrice, const std::string& strText,
            char cSide) {
  return {{"kind", pszKind},
          {"time", IsoTime(t)},
          {"price", fPrice},
          {"text", strText},
          {"side", std::string(1, cSide)}};
}

// A panel of one symbol's prices; the events drawn on it at their own seconds.
Json PricePanel(const Session& session, const std::vector<Tick>& ticks, int nSymbol,
                const std::vector<__time64_t>& times) {
  // The times are those of the events to be drawn on this panel, and they are handed over together
  // with the ticks.
  const PriceSeries series = PriceSeriesOf(session, ticks, nSymbol, times);
  Json points = Json::array();
  for (const PricePoint& p : series.points) {
    // Each point is a bare array to keep the page small, so its places have fixed meanings: time,
    // last, high, low. The script draws places 0 and 1, and ChartPanels takes the first price from
    // place 1; a change of order has to be made in all of them.
    points.push_back({IsoTime(p.t), p.fLast, p.fHigh, p.fLow});
  }
  // Lines and markers start as empty arrays, which ChartPanels fills where there is something to
  // show; the script loops over both on every panel, so neither key may be absent. When "reduced"
  // is true, the script adds the bound to the panel's title.
  return {{"title", SymbolTitle(session, nSymbol)},
          {"decimals", SymbolDecimals(session, nSymbol)},
          {"bound", series.nBound},
          {"reduced", series.bReduced},
          {"points", points},
          {"lines", Json::array()},
          {"markers", Json::array()}};
}

// The firings on the trigger's panel; each order's send and each part of its fill on the
// ordered symbol's, every one at its own time and price.
Json ChartPanels(const Timeline& timeline, const std::vector<Tick>& ticks, const RunSummary& run) {
  const Session& session = timeline.GetSession();
  // One panel is enough when nothing was ordered or when the ordered symbol is the trigger itself.
  // Otherwise there are two, the trigger's first and the ordered symbol's last. The code below and
  // the script's orders table rely on this: the first panel is the trigger's and the last is the
  // one of the orders.
  const bool bOne = run.nOrdered < 0 || run.nOrdered == run.nTrigger;
  std::vector<__time64_t> fired, orders;
  for (const Event* e : timeline.Of(EventKind::FIRED)) fired.push_back(e->t);
  for (const OrderFill& o : run.orders) {
    // The time of arrival, as the send's marker is drawn at tArrive too.
    orders.push_back(o.tArrive);
    for (const FillPart& p : o.parts) orders.push_back(p.t);
  }
  // With a single panel the orders are drawn on the trigger's prices, so their moments have to be
  // among those given for it.
  if (bOne) fired.insert(fired.end(), orders.begin(), orders.end());
  Json panels = Json::array();
  panels.push_back(PricePanel(session, ticks, run.nTrigger, fired));
  // Only the first panel gets the two levels, as they are prices of the trigger symbol. The script
  // widens the panel's price range to take in both, which would flatten the chart of a symbol that
  // trades at quite another price.
  panels[0]["lines"] = {{{"title", "Price 1"}, {"price", run.fPrice1}},
                        {{"title", "Price 2"}, {"price", run.fPrice2}}};
  if (!bOne) panels.push_back(PricePanel(session, ticks, run.nOrdered, orders));
  for (const Event* e : timeline.Of(EventKind::FIRED)) {
    // The blank side says that a firing is neither a buy nor a sell.
    panels[0]["markers"].push_back(
        Marker("fired", e->t, e->fPrice, e->nSide == 1 ? "fired: Price 1" : "fired: Price 2", ' '));
  }
  // Taken only now that every panel has been added: another push_back on panels could move its
  // elements and leave this reference, and the one to the points, dangling.
  Json& marks = panels.back()["markers"];
  // An order without a price at its send met a symbol that had not traded yet: it is drawn at
  // the symbol's first price, which every reduction of the panel keeps.
  const Json& points = panels.back()["points"];
  // Place 1 of a point is its last price. A symbol without points has no first price, and 0 is
  // used.
  const double fFirst = points.empty() ? 0.0 : points.front()[1].get<double>();
  for (const OrderFill& o : run.orders) {
    // The price at the send comes first, then the order's own price, then the first price of the
    // panel. So an order at 102 for a symbol that has not traded yet is drawn at 102, and the
    // first price serves only an order whose own price is not above zero.
    const double fSend = o.bHasSendPrice      ? o.fSendPrice
                         : o.order.fPrice > 0 ? o.order.fPrice
                                              : fFirst;
    // The text, "#1" for the first order, is the number in the first column of the orders table,
    // so a marker can be traced to its row.
    marks.push_back(
        Marker("send", o.tArrive, fSend, "#" + std::to_string(o.nSequence), o.order.cSide));
    // An order filled in three parts gets three circles beside its one arrow, each labelled with
    // its own lots. Several markers may share a second; the script spreads those over separate
    // series.
    for (const FillPart& p : o.parts) {
      marks.push_back(Marker("fill", p.t, p.fPrice, std::to_string(p.nLots), o.order.cSide));
    }
  }
  return panels;
}

Json PageData(const Timeline& timeline, const std::vector<Tick>& ticks, const RunSummary& run,
              bool bDates) {
  const Session& session = timeline.GetSession();
  const EquityStats& e = run.equity;
  // Decimals for the amounts of money, from the symbol that was ordered. A run without orders has
  // no such symbol, and the trigger's decimals are used, so that the zeros of the headline still
  // have a format.
  const int nMoney = SymbolDecimals(session, run.nOrdered >= 0 ? run.nOrdered : run.nTrigger);
  // What the script needs beyond the --json document: formats, titles and the chart's panels. The
  // drawdown's duration is null when there was no drawdown. Both arms of that choice are wrapped
  // in Json, because a conditional expression needs one common type.
  return {{"dates", bDates},
          {"money_decimals", nMoney},
          {"trigger_decimals", SymbolDecimals(session, run.nTrigger)},
          {"ordered_title", SymbolTitle(session, run.nOrdered)},
          {"drawdown_duration",
           e.fMaxDrawdown > 0 ? Json(Duration(e.tDrawdownEnd - e.tDrawdownPeak)) : Json(nullptr)},
          {"panels", ChartPanels(timeline, ticks, run)}};
}

// The plug-in's path as the page shows it: relative to the folder the run was in, so that a page
// handed on does not tell the machine's folders.
std::string ShownPath(const std::string& strPath) {
  std::error_code error;
  // The overload with an error code does not throw. If the current folder cannot be read, the path
  // is returned as it was given.
  const std::filesystem::path base = std::filesystem::current_path(error);
  const std::filesystem::path path(strPath);
  if (error || !path.is_absolute()) return strPath;
  // Compares the two paths as text and does not touch the disk. A plug-in at C:\run\bin\p.dll, run
  // from C:\run, is shown as "bin/p.dll". The result is empty when no relative path exists, as
  // between two drives, and then the file name alone is shown.
  const std::filesystem::path relative = path.lexically_relative(base);
  return (relative.empty() ? path.filename() : relative).generic_string();
}

// The timeline's text as entries, one an event; the progress strings folded away.
void WriteTimelineEntries(std::ostream& out, const Timeline& timeline, bool bDates) {
  std::ostringstream text;
  // The page takes the same text as the timeline report and cuts it up, so the wording of the
  // events is kept in one place. The cutting depends on the layout of that text: the indent of
  // continued lines and the "  progress " column.
  WriteTimelineText(text, timeline, bDates);
  std::string str = text.str();
  for (const Event* e : timeline.Of(EventKind::PLUGIN)) {
    // The last " from " is taken, so that the same word earlier in the text does not start the
    // path too soon. The 6 is the length of that separator, and an event without it names no path
    // to shorten.
    const size_t at = e->strText.rfind(" from ");
    if (at == std::string::npos) continue;
    const std::string strPath = e->strText.substr(at + 6);
    const std::string strShown = ShownPath(strPath);
    // Replaces the path wherever the timeline repeats it, not just in the line of this event. This
    // happens before the text is escaped, as an "&" in a path would no longer match afterwards.
    for (size_t p = str.find(strPath); p != std::string::npos; p = str.find(strPath, p)) {
      str.replace(p, strPath.size(), strShown);
      // Moves on behind the text just put in. When the shown path equals the original, as a
      // relative one does, searching from the same place would never end.
      p += strShown.size();
    }
  }
  std::istringstream lines(str);
  std::string strLine, strEntry;
  // Writes the entry collected so far and empties it. It is called at the start of each new entry,
  // so the first call finds nothing collected and writes nothing.
  auto flush = [&]() {
    if (strEntry.empty()) return;
    const size_t nHead = strEntry.find('\n');
    const std::string strHead = strEntry.substr(0, nHead);
    const bool bProgress = strHead.find("  progress ") != std::string::npos;
    // Where the entry is cut into a visible head and a folded rest. A progress entry is cut right
    // after the word, the 11 being the length of "  progress " with its spaces. Other entries are
    // cut before "_#F", which is looked for in all their lines and stays in the folded part.
    const size_t nFold = bProgress ? strHead.find("  progress ") + 11 : strEntry.find("_#F");
    if (nFold == std::string::npos) {
      // No cut was found, so the entry is shown whole.
      out << "<div class=\"entry\">" << MarkupEscape(strEntry) << "</div>\n";
    } else {
      // The two halves are escaped after the cut, so the cut cannot fall inside an entity such as
      // "&amp;".
      out << "<details class=\"entry\"><summary>" << MarkupEscape(strEntry.substr(0, nFold))
          << (bProgress ? "(progress string)" : "(parameter string)") << "</summary>"
          << MarkupEscape(strEntry.substr(nFold)) << "</details>\n";
    }
    strEntry.clear();
  };
  while (std::getline(lines, strLine)) {
    // A line that starts with anything but a space begins a new entry. Indented lines, and empty
    // ones, are added to the entry before them.
    if (!strLine.empty() && strLine[0] != ' ') flush();
    strEntry += (strEntry.empty() ? "" : "\n") + strLine;
  }
  // The last entry has no following line to close it.
  flush();
}

// The names here are shared with the markup written below and with the elements the script
// creates, so renaming one means changing every place. The rule white-space:pre on the entries is
// needed for the timeline: its columns are made with spaces and its continued lines with newlines,
// and a browser would otherwise fold both into single spaces.
const char kStyle[] = R"(*{box-sizing:border-box}
body{font-family:system-ui,sans-serif;margin:0 auto;padding:12px 16px;max-width:1200px;
color:#17202a;font-size:14px}
h1{font-size:20px;margin:4px 0}
h2{margin:22px 0 8px;font-size:16px}
.meta{color:#566573;margin:2px 0 10px}
h1,.meta,.chart-title{overflow-wrap:anywhere}
#headline{display:grid;grid-template-columns:repeat(auto-fill,minmax(170px,1fr));gap:8px;
margin:0;padding:0}
#headline div{border:1px solid #d5d8dc;border-radius:6px;padding:6px 10px;background:#fbfcfc}
#headline dt{font-size:12px;color:#566573}
#headline dd{margin:2px 0 0;font-size:18px;font-weight:600;font-variant-numeric:tabular-nums}
#headline dd small{display:block;font-size:12px;font-weight:400;color:#566573}
.chart{width:100%;position:relative}
.chart-title{font-size:12px;color:#34495e;margin:8px 0 2px}
.scroll{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-size:13px}
td,th{border:1px solid #d5d8dc;padding:3px 8px;text-align:left;white-space:nowrap}
th{background:#f2f3f4}
td.num,th.num{text-align:right;font-variant-numeric:tabular-nums}
#timeline{font-family:monospace;font-size:12px;background:#f8f9f9;padding:8px;overflow-x:auto}
#timeline .entry{white-space:pre}
#timeline summary{cursor:pointer;color:#566573}
footer{margin-top:24px;font-size:12px;color:#566573}
)";

// Fills the headline, the tables and the chart from #report (the --json document) and #page.
const char kScript[] = R"(
(function () {
  var doc = JSON.parse(document.getElementById('report').textContent);
  var page = JSON.parse(document.getElementById('page').textContent);
  var s = doc.summary;
  var money = page.money_decimals;
  function decimalsOf(v, d) {
    var text = String(v), dot = text.indexOf('.');
    return Math.min(Math.max(d, dot < 0 ? 0 : text.length - dot - 1), 8);
  }
  function num(v, d) {
    return v.toLocaleString('en-US', {minimumFractionDigits: d, maximumFractionDigits: d});
  }
  function price(v, d) { return v === null || v === undefined ? '-' : num(v, decimalsOf(v, d)); }
  function lots(n) { return num(n, 0) + (Math.abs(n) === 1 ? ' lot' : ' lots'); }
  function signed(v, d) { return (v > 0 ? '+' : '') + num(v, d); }
  function when(iso) {
    if (!iso) return '-';
    return page.dates ? iso.replace('T', ' ') : iso.substring(11);
  }
  var zone = doc.time_zone;
  document.getElementById('zone').textContent = 'times in ' + zone;
  // The headline, one figure a line: [key of the summary, label, text of the value, the line below].
  // Against the level where the order's symbol is the trigger, else against the send's price.
  function slippage() {
    var level = s.slippage_vs_level, send = s.slippage_vs_send;
    function text(v) { return signed(v, decimalsOf(v, money)); }
    if (level === null) {
      return ['slippage_vs_send', 'slippage', send === null ? '-' : text(send),
              'against the price at the send (+: a cost)'];
    }
    return ['slippage_vs_level', 'slippage', text(level), 'against the level' + (send === null ?
      '' : '; ' + text(send) + ' against the price at the send') + ' (+: a cost)'];
  }
  var fired = s.fired ? (s.fired_side === 1 ? 'Price 1' : 'Price 2') : null;
  var figures = [
    ['net_pnl', 'net P&L after costs', signed(s.net_pnl, money), 'costs ' +
       num(s.costs.total, money) + ': commission ' + num(s.costs.commission, money) + ', tax ' +
       num(s.costs.tax, money) + ', fees ' + num(s.costs.fees, money)],
    ['pnl', 'gross P&L', signed(s.pnl, money), 'realized ' + signed(s.realized_pnl, money) +
       ', unrealized ' + signed(s.unrealized_pnl, money)],
    ['max_drawdown', 'max drawdown', num(s.max_drawdown, money), s.max_drawdown_peak ?
       when(s.max_drawdown_peak) + ' to its low at ' + when(s.max_drawdown_low) + ', ' +
       page.drawdown_duration + ' below the peak' : 'no drawdown'],
    ['fired_price', 'fired', fired ? fired + ' at ' + price(s.fired_price, page.trigger_decimals)
       : 'did not fire', fired ? when(s.fired_time) + ', level ' +
       price(s.fired_level, page.trigger_decimals) : ''],
    slippage(),
    ['confirmation', 'confirmation delay', s.confirmation ? num(s.confirmation.delay_seconds, 0) +
       ' s' : '-', s.confirmation ? (s.confirmation.accepted ? 'accepted' : 'refused') + ' at ' +
       when(s.confirmation.time) : 'none asked'],
    ['position_lots', 'position', lots(s.position_lots), page.ordered_title +
       (s.mark_price === null ? '' : ', last ' + price(s.mark_price, money))],
    ['fills', 'orders and fills', num(s.orders, 0) + ' / ' + num(s.fills, 0),
       num(s.filled_lots, 0) + ' of ' + lots(s.lots) + ' filled']
  ];
  var headline = document.getElementById('headline');
  figures.forEach(function (f) {
    var box = document.createElement('div');
    var dt = document.createElement('dt'), dd = document.createElement('dd');
    dt.textContent = f[1];
    dd.textContent = f[2];
    var raw = f[0] === 'confirmation' ? (s.confirmation ? s.confirmation.delay_seconds : null)
      : s[f[0]];
    dd.setAttribute('data-key', f[0] === 'confirmation' ? 'confirmation_delay' : f[0]);
    dd.setAttribute('data-value', raw === null || raw === undefined ? 'null' : String(raw));
    if (f[3]) {
      var small = document.createElement('small');
      small.textContent = f[3];
      dd.appendChild(small);
    }
    box.appendChild(dt);
    box.appendChild(dd);
    headline.appendChild(box);
  });
  function cell(row, text, cls) {
    var td = document.createElement('td');
    td.textContent = text;
    if (cls) td.className = cls;
    row.appendChild(td);
  }
  var days = document.querySelector('#days tbody');
  s.days.forEach(function (d) {
    var row = document.createElement('tr');
    cell(row, d.date);
    cell(row, signed(d.pnl, money), 'num');
    cell(row, num(d.position_lots, 0), 'num');
    days.appendChild(row);
  });
  var orders = document.querySelector('#orders tbody');
  doc.orders.forEach(function (o) {
    var d = page.panels[page.panels.length - 1].decimals;
    var fills = o.fills.map(function (f) {
      return when(f.time) + ' ' + f.lots + ' @ ' + price(f.price, d);
    }).join(', ');
    var row = document.createElement('tr');
    cell(row, String(o.sequence), 'num');
    cell(row, when(o.send_time));
    cell(row, o.symbol);
    cell(row, o.side_name);
    cell(row, num(o.lots, 0), 'num');
    cell(row, o.price_type_name);
    cell(row, price(o.price, d), 'num');
    cell(row, o.time_in_force_name);
    cell(row, price(o.send_price, d), 'num');
    cell(row, o.outcome);
    cell(row, num(o.filled_lots, 0), 'num');
    cell(row, fills);
    orders.appendChild(row);
  });
  drawCharts(doc, page);
  document.body.setAttribute('data-ready', 'yes');

  // The session's moments as the library's UTC seconds, shifted so that its axis reads the
  // session's clock.
  function t(iso) { return Date.parse(iso + 'Z') / 1000; }
  function iso(seconds) { return new Date(seconds * 1000).toISOString().substring(0, 19); }
  function drawCharts(doc, page) {
    var charts = [], list = document.getElementById('markers');
    var options = {
      autoSize: true, height: 300,
      layout: {attributionLogo: true, fontSize: 11},
      rightPriceScale: {minimumWidth: 84},
      // The whole run fits any width; a resize keeps what is in view.
      timeScale: {timeVisible: true, secondsVisible: true, minBarSpacing: 0.001,
                  lockVisibleTimeRangeOnResize: true},
      crosshair: {mode: 0}
    };
    function chart(id, height, d) {
      var box = document.getElementById(id);
      box.style.height = height + 'px';
      var c = LightweightCharts.createChart(box, options);
      c.applyOptions({localization: {priceFormatter: function (v) { return num(v, d); }}});
      charts.push(c);
      return c;
    }
    function format(d) { return {type: 'price', precision: d, minMove: Math.pow(10, -d)}; }
    page.panels.forEach(function (p, i) {
      document.getElementById('chart-title-' + i).textContent = p.title +
        (p.reduced ? ' (reduced to ' + p.bound + ' points: each stretch keeps its high and low)' : '');
      var c = chart('chart-' + i, i === 0 ? 320 : 220, p.decimals);
      var line = c.addLineSeries({color: '#2e4053', lineWidth: 1, priceFormat: format(p.decimals),
                                  lastValueVisible: false});
      line.setData(p.points.map(function (q) { return {time: t(q[0]), value: q[1]}; }));
      // Price 1 and Price 2 stay in view, however far the prices kept from them.
      line.applyOptions({autoscaleInfoProvider: function (original) {
        var r = original();
        if (!r) return r;
        p.lines.forEach(function (l) {
          r.priceRange.minValue = Math.min(r.priceRange.minValue, l.price);
          r.priceRange.maxValue = Math.max(r.priceRange.maxValue, l.price);
        });
        return r;
      }});
      p.lines.forEach(function (l) {
        line.createPriceLine({price: l.price, color: '#8e44ad', lineWidth: 1, lineStyle: 2,
                              title: l.title});
      });
      // Markers sit on series of their own, one point each second, so that each is drawn at its
      // own price; markers of one second go to further series.
      var layers = [];
      p.markers.forEach(function (m) {
        var k = 0;
        while (layers[k] && layers[k].seconds[t(m.time)]) ++k;
        if (!layers[k]) layers[k] = {seconds: {}, items: []};
        layers[k].seconds[t(m.time)] = true;
        layers[k].items.push(m);
      });
      layers.forEach(function (layer) {
        var items = layer.items.slice().sort(function (a, b) { return t(a.time) - t(b.time); });
        var series = c.addLineSeries({lineVisible: false, pointMarkersVisible: false,
          priceFormat: format(p.decimals), lastValueVisible: false,
          priceLineVisible: false, crosshairMarkerVisible: false});
        series.setData(items.map(function (m) { return {time: t(m.time), value: m.price}; }));
        series.setMarkers(items.map(function (m) {
          var buy = m.side === 'B';
          return {time: t(m.time), position: 'inBar', text: m.text, size: 1,
                  shape: m.kind === 'fired' ? 'square' : m.kind === 'fill' ? 'circle' :
                    buy ? 'arrowUp' : 'arrowDown',
                  color: m.kind === 'fired' ? '#8e44ad' : buy ? '#1e8449' : '#c0392b'};
        }));
        var prices = {};
        items.forEach(function (m) { prices[t(m.time)] = m; });
        series.markers().forEach(function (m) {
          var li = document.createElement('li');
          li.setAttribute('data-kind', prices[m.time].kind);
          li.setAttribute('data-time', iso(m.time));
          li.setAttribute('data-price', String(prices[m.time].price));
          li.setAttribute('data-panel', String(i));
          list.appendChild(li);
        });
      });
    });
    var e = doc.equity_series;
    if (e.points.length === 0) {
      document.getElementById('equity-note').textContent =
        'Nothing filled: the equity stayed 0.';
    } else {
      if (e.reduced) {
        document.getElementById('equity-note').textContent = 'Equity reduced to ' + e.bound +
          ' points: each stretch keeps its high and low; the peak and the deepest drawdown are ' +
          'kept as they are.';
      }
      document.getElementById('equity-title').textContent = 'equity: mark-to-market P&L';
      document.getElementById('drawdown-title').textContent = 'drawdown below the highest equity so far';
      var eq = chart('equity', 180, money).addLineSeries({color: '#2e4053', lineWidth: 1,
        priceFormat: format(money)});
      eq.setData(e.points.map(function (q) { return {time: t(q.time), value: q.equity}; }));
      var dd = chart('drawdown', 130, money).addAreaSeries({lineColor: '#c0392b', topColor:
        'rgba(192,57,43,0.1)', bottomColor: 'rgba(192,57,43,0.45)', lineWidth: 1,
        priceFormat: format(money), invertFilledArea: true});
      dd.setData(e.points.map(function (q) { return {time: t(q.time), value: -q.drawdown}; }));
      if (s.max_drawdown_peak) {
        eq.setMarkers([
          {time: t(s.max_drawdown_peak), position: 'aboveBar', shape: 'arrowDown',
           color: '#1e8449', text: 'peak'},
          {time: t(s.max_drawdown_low), position: 'belowBar', shape: 'arrowUp', color: '#c0392b',
           text: 'max drawdown ' + num(s.max_drawdown, money)}]);
        dd.setMarkers([{time: t(s.max_drawdown_low), position: 'belowBar', shape: 'arrowUp',
          color: '#c0392b', text: 'max ' + num(s.max_drawdown, money)}]);
      }
    }
    // The library spaces its axis by points, not by time: every chart gets every chart's
    // moments (as empty points), so that one place on the axis is one moment in all of them.
    var all = {};
    page.panels.forEach(function (p) {
      p.points.forEach(function (q) { all[t(q[0])] = true; });
      p.markers.forEach(function (m) { all[t(m.time)] = true; });
    });
    e.points.forEach(function (q) { all[t(q.time)] = true; });
    var moments = Object.keys(all).map(Number).sort(function (a, b) { return a - b; });
    charts.forEach(function (c) {
      c.addLineSeries({visible: false}).setData(moments.map(function (m) { return {time: m}; }));
      c.timeScale().fitContent();
    });
    // One time axis for all: a zoom or pan in one moves the others.
    var moving = false;
    charts.forEach(function (c) {
      c.timeScale().subscribeVisibleLogicalRangeChange(function (range) {
        if (moving || !range) return;
        moving = true;
        charts.forEach(function (o) { if (o !== c) o.timeScale().setVisibleLogicalRange(range); });
        moving = false;
      });
    });
  }
})();
)";

void WriteHead(std::ostream& out, const std::string& strTitle) {
  // The character set is declared before the title, which may hold UTF-8 text beyond ASCII. The
  // title is escaped, but the style is written as it is, since entities are not decoded inside a
  // style element. The html element stays open; WriteHtml closes it.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
      << MarkupEscape(strTitle) << "</title>\n<style>\n"
      << kStyle << "</style>\n</head>\n";
}

void WriteTables(std::ostream& out) {
  // Only the heads of the tables are written; the script finds the empty bodies by the ids
  // "orders" and "days" and adds the rows. It adds cells by position, twelve for an order and
  // three for a day, so a column added or moved here needs the same change there.
  out << "<h2>Orders and their fills</h2>\n<div class=\"scroll\"><table id=\"orders\"><thead><tr>"
      << "<th class=\"num\">#</th><th>sent</th><th>symbol</th><th>side</th>"
      << "<th class=\"num\">lots</th><th>price type</th><th class=\"num\">price</th>"
      << "<th>time in force</th><th class=\"num\">price at the send</th><th>outcome</th>"
      << "<th class=\"num\">filled</th><th>fills</th></tr></thead><tbody></tbody></table></div>\n"
      << "<h2>Days</h2>\n<div class=\"scroll\"><table id=\"days\"><thead><tr><th>date</th>"
      << "<th class=\"num\">P&amp;L</th><th class=\"num\">position at the close</th></tr></thead>"
      << "<tbody></tbody></table></div>\n";
}

}  // namespace

// Writes the page from top to bottom: a frame of mostly empty elements with fixed ids, the
// timeline as finished markup, then the data and the scripts that fill the frame. The JSON and the
// page's data are computed before anything is written.
void WriteHtml(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks) {
  const Session& session = timeline.GetSession();
  // A session without a title goes by its file name, in the browser's tab and in the heading.
  const std::string strTitle = session.strTitle.empty() ? session.strFile : session.strTitle;
  const RunSummary run = Results(timeline, ticks);
  std::ostringstream json;
  // Held in memory, since it goes into the page only near the end. It is made from the same
  // timeline and ticks as the run above, so the figures and the chart's markers speak of one play.
  WriteJson(json, timeline, ticks);
  // Decided once and used for the line under the heading, for the timeline and, through the page's
  // data, for the times the script writes, so that all of them show dates or none does.
  const bool bDates = SpansSeveralDays(ticks);
  const Json page = PageData(timeline, ticks, run, bDates);
  WriteHead(out, strTitle);
  out << "<body>\n<h1>" << MarkupEscape(strTitle) << "</h1>\n<p class=\"meta\">"
      << MarkupEscape(session.strFile) << ", " << ticks.size() << " ticks";
  // An empty list has no first or last tick to name; the line then says only "0 ticks".
  if (!ticks.empty()) {
    // On a single day the date is written once, before the first time. Over several days each of
    // the two times carries its own.
    out << " from " << (bDates ? "" : DateText(ticks.front().nDate) + " ")
        << SessionTime(ticks.front().t, bDates) << " to " << SessionTime(ticks.back().t, bDates);
  }
  // The zone and the headline are left empty for the script to fill from the JSON document.
  out << "; <span id=\"zone\"></span></p>\n<dl id=\"headline\"></dl>\n<h2>Chart</h2>\n";
  // One title and one box a panel. The script looks them up as "chart-title-0", "chart-0" and so
  // on, counting over the same panels, so the numbers must start at 0 and leave none out.
  for (size_t i = 0; i < page["panels"].size(); ++i) {
    out << "<div class=\"chart-title\" id=\"chart-title-" << i << "\"></div><div class=\"chart\" "
        << "id=\"chart-" << i << "\"></div>\n";
  }
  // The equity and drawdown boxes remain empty when nothing was filled, and the note says so
  // instead. The hidden list receives one item for each marker the chart library reports back,
  // with its kind, time, price and panel, so that what was drawn can be read from the page.
  out << "<p class=\"meta\" id=\"equity-note\"></p>\n"
      << "<div class=\"chart-title\" id=\"equity-title\"></div><div class=\"chart\" "
      << "id=\"equity\"></div>\n<div class=\"chart-title\" id=\"drawdown-title\"></div>"
      << "<div class=\"chart\" id=\"drawdown\"></div>\n<ol id=\"markers\" hidden></ol>\n";
  WriteTables(out);
  out << "<h2>Timeline</h2>\n<div id=\"timeline\">\n";
  // Written as markup here and not by the script, so the timeline can be read even where scripts
  // do not run.
  WriteTimelineEntries(out, timeline, bDates);
  // The order of the script elements matters. The last one runs as soon as it is read: it parses
  // the two data blocks, calls the library and fills the elements above, so all of these must come
  // before it. The browser does not execute the blocks of type application/json. Both pass through
  // ScriptSafe, as session titles and event texts can contain any characters, and the replace
  // handler keeps invalid UTF-8 from throwing halfway through the page.
  out << "</div>\n<footer>Chart drawn with <a href=\"https://www.tradingview.com/\">TradingView "
      << "Lightweight Charts&trade;</a> " << ChartLibraryScriptVersion()
      << ", Copyright (c) 2025 TradingView, Inc., under the Apache License 2.0.</footer>\n"
      << "<script type=\"application/json\" id=\"report\">" << ScriptSafe(json.str())
      << "</script>\n<script type=\"application/json\" id=\"page\">"
      << ScriptSafe(page.dump(-1, ' ', false, Json::error_handler_t::replace))
      << "</script>\n<script>" << ChartLibraryScript() << "</script>\n<script>" << kScript
      << "</script>\n</body>\n</html>\n";
}

}  // namespace ocohost
