// The timeline as ocohost prints it: a line or a few per event, the plug-in's texts converted from
// CP950 to UTF-8 by the play, the summary block after the summary line.
#include "host/ocohost/reports/timeline_text.h"

#include <stdio.h>

#include "host/kit/host_objects.h"
#include "host/ocohost/reports/summary_text.h"
#include "src/rule/oco_ids.h"

namespace ocohost {

namespace {

// Under the text after the time and the kind; wider by the date's width when times carry one.
const char* Indent(bool bDates) {
  // 19 columns are the eight of the time, two spaces, the kind padded to eight and one space, as
  // WriteEventText builds its head; a date and its space add 11.
  return bDates ? "                              " : "                   ";
}

// The plug-in's multi-line texts on one line.
std::string Flatten(const std::string& str, const char* pszSep) {
  std::string out;
  for (size_t i = 0; i < str.size(); ++i) {
    // A CR LF pair counts as one break, so the LF is skipped and pszSep goes in once. A CR on its
    // own is copied as it is.
    if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n') {
      out += pszSep;
      ++i;
    } else if (str[i] == '\n') {
      out += pszSep;
    } else {
      out += str[i];
    }
  }
  return out;
}

// Always the given decimals, without the extra ones that PriceText may add.
std::string Price(double f, int nDecimals) {
  char sz[64];
  snprintf(sz, sizeof sz, "%.*f", nDecimals, f);
  return sz;
}

// The first eight characters stand for the batch in the timeline; the orders CSV has it in full.
std::string Batch(const std::string& str) { return str.size() > 8 ? str.substr(0, 8) : str; }

void WriteFired(std::ostream& out, const Session& session, const Event& e) {
  // Any side other than 1 is told as Price 2, and a send mode other than 1 or 2 adds no text.
  out << (e.nSide == 1 ? "Price 1 " : "Price 2 ")
      << (e.nSide == 1 ? session.panel.strPrice1 : session.panel.strPrice2) << " reached at "
      << Price(e.fPrice, SymbolDecimals(session, session.TriggerSymbol())) << ", batch "
      << Batch(e.strBatch)
      << (e.nSendMode == 1   ? ", sending at once"
          : e.nSendMode == 2 ? ", asking the user"
                             : "")
      << "\n";
}

void WriteSend(std::ostream& out, const Session& session, const Event& e, bool bDates) {
  // The decimals come from the session's order symbol and are used for every order of the event.
  const int nOrderDP =
      SymbolDecimals(session, session.FindSymbol(hostkit::Bytes(session.order.m_strProdID)));
  out << e.orders.size() << (e.orders.size() == 1 ? " order" : " orders");
  for (size_t i = 0; i < e.orders.size(); ++i) {
    const SentOrder& o = e.orders[i];
    // The first order follows a colon and the others a comma, so an event without orders prints
    // just "0 orders".
    out << (i == 0 ? ": " : ", ") << SessionTime(o.tSend, bDates) << " " << o.cSide << " "
        << o.nLots << (o.nLots == 1 ? " lot @ " : " lots @ ") << Price(o.fPrice, nOrderDP);
    if (o.DueElsewhen()) out << " (due " << SessionTime(o.tDue, bDates) << ")";
  }
  out << "\n";
}

void WriteRow(std::ostream& out, const RowTexts& r, const char* pszIndent) {
  // Continues the line that already holds the time and the kind, so only the lines after it need
  // the indent.
  out << r.strStatus << " | " << r.strRule << " | " << r.strSendMode << "\n";
  out << pszIndent << "trigger   " << Flatten(r.strTrigger, " / ") << "\n";
  out << pszIndent << "condition " << Flatten(r.strCondition, " ") << "\n";
  out << pszIndent << "order     " << Flatten(r.strOrderName, " / ") << "  "
      << Flatten(r.strOrderDesc, "  ") << "\n";
  out << pszIndent << "volume    " << r.strVolume << "  ticks " << r.strSpread << "  sent "
      << r.nSentVolume << "\n";
}

void WriteFailure(std::ostream& out, const Event& e) {
  // No HRESULT: the host's own fault (a write of its --state folder), told as it is.
  if (e.nHResult == 0) {
    out << e.strText << "\n";
    return;
  }
  char sz[16];
  snprintf(sz, sizeof sz, "0x%08X", e.nHResult);
  // Only these two codes get a name; any other shows its eight hex digits alone.
  const char* pszName = e.nHResult == 0x80004005u   ? " (E_FAIL)"
                        : e.nHResult == 0x80070057u ? " (E_INVALIDARG)"
                                                    : "";
  out << e.strText << " failed with " << sz << pszName << "\n";
}

void WriteSummary(std::ostream& out, const Session& session, const Event& e, bool bDates) {
  out << e.nOrders << (e.nOrders == 1 ? " order, " : " orders, ") << e.nLots
      << (e.nLots == 1 ? " lot" : " lots");
  // The first and last send times mean something only when there was an order.
  if (e.nOrders > 0) {
    out << "; first send " << SessionTime(e.tFirst, bDates) << ", last send "
        << SessionTime(e.tLast, bDates);
  }
  out << "\n";
  // The event may come without a run, and then its one line is all there is.
  if (e.pRun) WriteSummaryText(out, session, *e.pRun, Indent(bDates), bDates);
}

}  // namespace

// One case per kind of event, as a table: the kinds told in a line stay here, the longer ones
// have a writer of their own above.
void WriteEventText(std::ostream& out, const Session& session, const Event& e, bool bDates) {
  const char* const pszIndent = Indent(bDates);
  char szHead[64];
  // The head ends without a line break: each case below goes on behind it and must end the line
  // itself.
  snprintf(szHead, sizeof szHead, "%s  %-8s ", SessionTime(e.t, bDates).c_str(),
           EventKindName(e.eKind));
  out << szHead;
  switch (e.eKind) {
    case EventKind::PLUGIN:
    case EventKind::PANEL:
    case EventKind::WARNING:
      out << e.strText << "\n";
      break;
    case EventKind::MESSAGE:
      // A message may span several lines, which would break the layout of one event a line.
      out << "the plug-in says: " << Flatten(e.strText, " ") << "\n";
      break;
    case EventKind::TASK:
      out << "made, status " << e.nStatus << (e.bSending ? ", sending" : "") << "\n"
          << pszIndent << e.strText << "\n";
      break;
    case EventKind::NO_TASK:
      out << "the plug-in made no task\n";
      break;
    case EventKind::STATUS:
      out << e.strText << " (" << e.nPrevStatus << " -> " << e.nStatus << ")\n";
      break;
    case EventKind::FIRED:
      WriteFired(out, session, e);
      break;
    case EventKind::CONFIRM:
      out << "the user " << (e.bAccepted ? "confirms" : "refuses") << " batch " << Batch(e.strBatch)
          << "\n";
      break;
    case EventKind::SEND:
      WriteSend(out, session, e, bDates);
      break;
    case EventKind::PROGRESS: {
      // Prints from the progress key to the end of the text, leaving out what stands before it. If
      // the key is not found, the whole text is shown.
      const size_t at = e.strText.find(ParamKey(kParamProgress).szKey);
      out << "stored " << (at == std::string::npos ? e.strText : e.strText.substr(at)) << "\n";
      break;
    }
    case EventKind::ROW:
      // A ROW event must carry its row, as it is dereferenced without a check.
      WriteRow(out, *e.row, pszIndent);
      break;
    case EventKind::RESTART:
      out << "the workstation restarts: task and rule released, rule opened again, task rebuilt"
          << (e.bSending ? " (sending)" : "") << "\n"
          << pszIndent << "from " << e.strText << "\n";
      break;
    case EventKind::FAILURE:
      WriteFailure(out, e);
      break;
    case EventKind::SUMMARY:
      WriteSummary(out, session, e, bDates);
      break;
  }
}

void WriteTimelineText(std::ostream& out, const Timeline& timeline, bool bDates) {
  // Goes through the same writer as TextSink, so a timeline printed afterwards reads like one
  // printed as it runs.
  for (const Event& event : timeline.Events()) {
    WriteEventText(out, timeline.GetSession(), event, bDates);
  }
}

Timeline::Sink TextSink(std::ostream& out, bool bDates) {
  // The stream is captured by reference and must outlive the sink; bDates is copied.
  return [&out, bDates](const Session& session, const Event& event) {
    WriteEventText(out, session, event, bDates);
    // Pushes each event out at once, so that a reader of the stream sees it while the run goes on.
    out.flush();
  };
}

}  // namespace ocohost
