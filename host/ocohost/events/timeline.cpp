#include "host/ocohost/events/timeline.h"

#include <stdio.h>
#include <time.h>

#include <utility>

#include "host/kit/host_objects.h"
#include "host/ocohost/reports/summary.h"

namespace ocohost {

namespace {

const char* const kIndent = "                   ";

// The plug-in's multi-line texts on one line.
std::string Flatten(const std::string& str, const char* pszSep) {
  std::string out;
  for (size_t i = 0; i < str.size(); ++i) {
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

std::string Price(double f, int nDecimals) {
  char sz[64];
  snprintf(sz, sizeof sz, "%.*f", nDecimals, f);
  return sz;
}

std::string Batch(const std::string& str) { return str.size() > 8 ? str.substr(0, 8) : str; }

}  // namespace

const char* EventKindName(EventKind eKind) {
  switch (eKind) {
    case EventKind::PLUGIN:
      return "plugin";
    case EventKind::PANEL:
      return "panel";
    case EventKind::MESSAGE:
      return "message";
    case EventKind::TASK:
      return "task";
    case EventKind::NO_TASK:
      return "no_task";
    case EventKind::STATUS:
      return "status";
    case EventKind::FIRED:
      return "fired";
    case EventKind::CONFIRM:
      return "confirm";
    case EventKind::SEND:
      return "send";
    case EventKind::PROGRESS:
      return "progress";
    case EventKind::ROW:
      return "row";
    case EventKind::RESTART:
      return "restart";
    case EventKind::FAILURE:
      return "error";
    case EventKind::SUMMARY:
      return "summary";
    case EventKind::WARNING:
      return "warning";
  }
  return "?";
}

std::string SessionTime(__time64_t t, bool bDate) {
  struct tm tm;
  if (!AfxLocalTime64(t, &tm)) return "?";
  char sz[32];
  AfxFormatTime(sz, sizeof sz, bDate ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &tm);
  return sz;
}

void Timeline::Add(Event event) {
  m_events.push_back(std::move(event));
  if (m_pLive != nullptr) {
    Print(*m_pLive, m_events.back());
    m_pLive->flush();
  }
}

std::vector<const Event*> Timeline::Of(EventKind eKind) const {
  std::vector<const Event*> out;
  for (const Event& event : m_events) {
    if (event.eKind == eKind) out.push_back(&event);
  }
  return out;
}

void Timeline::WriteText(std::ostream& out) const {
  for (const Event& event : m_events) Print(out, event);
}

void Timeline::Print(std::ostream& out, const Event& e) const {
  const int nTrigger = m_session.TriggerSymbol();
  const int nTriggerDP = nTrigger < 0 ? 2 : m_session.symbols[nTrigger].kit.nDP;
  const int nOrdered = m_session.FindSymbol(hostkit::Bytes(m_session.order.m_strProdID));
  const int nOrderDP = nOrdered < 0 ? 2 : m_session.symbols[nOrdered].kit.nDP;
  char szHead[64];
  snprintf(szHead, sizeof szHead, "%s  %-8s ", SessionTime(e.t).c_str(), EventKindName(e.eKind));
  out << szHead;
  switch (e.eKind) {
    case EventKind::PLUGIN:
    case EventKind::PANEL:
    case EventKind::WARNING:
      out << e.strText << "\n";
      break;
    case EventKind::MESSAGE:
      out << "the plug-in says: " << Flatten(e.strText, " ") << "\n";
      break;
    case EventKind::TASK:
      out << "made, status " << e.nStatus << (e.bSending ? ", sending" : "") << "\n"
          << kIndent << e.strText << "\n";
      break;
    case EventKind::NO_TASK:
      out << "the plug-in made no task\n";
      break;
    case EventKind::STATUS:
      out << e.strText << " (" << e.nPrevStatus << " -> " << e.nStatus << ")\n";
      break;
    case EventKind::FIRED:
      out << (e.nSide == 1 ? "Price 1 " : "Price 2 ")
          << (e.nSide == 1 ? m_session.panel.strPrice1 : m_session.panel.strPrice2)
          << " reached at " << Price(e.fPrice, nTriggerDP) << ", batch " << Batch(e.strBatch)
          << (e.nSendMode == 1   ? ", sending at once"
              : e.nSendMode == 2 ? ", asking the user"
                                 : "")
          << "\n";
      break;
    case EventKind::CONFIRM:
      out << "the user " << (e.bAccepted ? "confirms" : "refuses") << " batch " << Batch(e.strBatch)
          << "\n";
      break;
    case EventKind::SEND: {
      out << e.orders.size() << (e.orders.size() == 1 ? " order" : " orders");
      for (size_t i = 0; i < e.orders.size(); ++i) {
        const SentOrder& o = e.orders[i];
        out << (i == 0 ? ": " : ", ") << SessionTime(o.tSend) << " " << o.cSide << " " << o.nLots
            << (o.nLots == 1 ? " lot @ " : " lots @ ") << Price(o.fPrice, nOrderDP);
      }
      out << "\n";
      break;
    }
    case EventKind::PROGRESS: {
      const size_t at = e.strText.find("_#F08=");
      out << "stored " << (at == std::string::npos ? e.strText : e.strText.substr(at)) << "\n";
      break;
    }
    case EventKind::ROW: {
      const RowTexts& r = e.row;
      out << r.strStatus << " | " << r.strRule << " | " << r.strSendMode << "\n";
      out << kIndent << "trigger   " << Flatten(r.strTrigger, " / ") << "\n";
      out << kIndent << "condition " << Flatten(r.strCondition, " ") << "\n";
      out << kIndent << "order     " << Flatten(r.strOrderName, " / ") << "  "
          << Flatten(r.strOrderDesc, "  ") << "\n";
      out << kIndent << "volume    " << r.strVolume << "  ticks " << r.strSpread << "  sent "
          << r.nSentVolume << "\n";
      break;
    }
    case EventKind::RESTART:
      out << "the workstation restarts: task and rule released, rule opened again, task rebuilt"
          << (e.bSending ? " (sending)" : "") << "\n"
          << kIndent << "from " << e.strText << "\n";
      break;
    case EventKind::FAILURE: {
      char sz[16];
      snprintf(sz, sizeof sz, "0x%08X", e.nHResult);
      const char* pszName = e.nHResult == 0x80004005u   ? " (E_FAIL)"
                            : e.nHResult == 0x80070057u ? " (E_INVALIDARG)"
                                                        : "";
      out << e.strText << " failed with " << sz << pszName << "\n";
      break;
    }
    case EventKind::SUMMARY:
      out << e.nOrders << (e.nOrders == 1 ? " order, " : " orders, ") << e.nLots
          << (e.nLots == 1 ? " lot" : " lots");
      if (e.nOrders > 0) {
        out << "; first send " << SessionTime(e.tFirst) << ", last send " << SessionTime(e.tLast);
      }
      out << "\n";
      if (e.pRun) WriteSummaryText(out, m_session, *e.pRun, kIndent);
      break;
  }
}

}  // namespace ocohost
