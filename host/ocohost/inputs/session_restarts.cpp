// How the user answers a confirmation ([confirm]) and where the workstation restarts
// ([[restart]]).
#include "host/ocohost/inputs/session_reader.h"

#include <stdio.h>

#include <optional>

namespace ocohost {

// Reads the answer to a confirmation and the list of restarts. ReadConfirm returns its result for
// Read to store, while ReadRestarts appends to m_session.restarts in file order. Each restart is
// set off either by a count of sends or by a moment, and ReadMoment turns the moment into decimal
// date and time numbers.
SessionConfirm SessionReader::ReadConfirm(TableReader table) {
  SessionConfirm confirm;
  confirm.nLine = LineOf(table.Table().empty() ? table.Find("accept") : &table.Table());
  // The answer has no default, and the dereference below relies on this check.
  if (table.Find("accept") == nullptr) table.Throw(nullptr, "accept", "missing");
  confirm.bAccept = *table.Bool("accept");
  confirm.nAfter = static_cast<int>(table.Int("after", 0, 86400).value_or(1));
  table.Finish();
  return confirm;
}

void SessionReader::ReadRestarts(TableReader& top, const toml::node* p) {
  const toml::array& list = Array(top, "restart", p);
  for (size_t i = 0; i < list.size(); ++i) {
    // Counted from 1 in messages: the first entry is "restart[1]".
    const std::string strKey = "restart[" + std::to_string(i + 1) + "]";
    if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
    TableReader table(m_strFile, *list[i].as_table(), strKey);
    SessionRestart restart;
    restart.nLine = LineOf(&list[i]);
    const std::optional<long long> nSends = table.Int("after_sends", 1, 1 << 20);
    const toml::node* pAt = table.Get("at");
    // True when both keys or neither are given. With both, the error points at "at"; with neither,
    // there is no key to point at.
    if (nSends.has_value() == (pAt != nullptr)) {
      table.Throw(pAt, pAt != nullptr ? "at" : "", "a restart has either after_sends or at");
    }
    restart.nAfterSends = static_cast<int>(nSends.value_or(0));
    if (pAt != nullptr) ReadMoment(table, pAt, &restart);
    table.Finish();
    m_session.restarts.push_back(restart);
  }
}

// Accepts a TOML time, a TOML date-time or a text, and brings all three to the same numbers before
// one range check. Any other type leaves the hour at -1 and fails that check.
void SessionReader::ReadMoment(TableReader& table, const toml::node* pAt,
                               SessionRestart* pRestart) {
  int y = 0, mo = 0, d = 0, h = -1, mi = -1, s = -1;
  bool bDate = false;
  if (pAt->is_time()) {
    const toml::time t = pAt->as_time()->get();
    h = t.hour, mi = t.minute, s = t.second;
  } else if (pAt->is_date_time()) {
    const toml::date_time dt = pAt->as_date_time()->get();
    if (dt.offset) table.Throw(pAt, "at", "write the session's local time, without an offset");
    bDate = true;
    y = dt.date.year, mo = dt.date.month, d = dt.date.day;
    h = dt.time.hour, mi = dt.time.minute, s = dt.time.second;
  } else if (pAt->is_string()) {
    const std::string str(pAt->as_string()->get());
    char c = 0;
    // The trailing %c must stay unmatched: a count of 6 means the text ended after the seconds,
    // and 7 means something followed. If this attempt fails it may have written to y, which does
    // no harm because bDate stays false.
    if (sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &c) == 6) {
      bDate = true;
    } else if (sscanf(str.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &c) != 3) {
      h = -1;
    }
  }
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
      (bDate && (y < 1971 || mo < 1 || mo > 12 || d < 1 || d > 31))) {
    table.Throw(pAt, "at", "must be a time of the session: 09:30:00 or 2024-01-02 09:30:00");
  }
  if (bDate) pRestart->nAtDate = y * 10000 + mo * 100 + d;
  // 09:30:05 becomes 93005, and the date 2024-01-02 becomes 20240102. Without a date, nAtDate
  // keeps its initial value.
  pRestart->nAtTime = h * 10000 + mi * 100 + s;
}

}  // namespace ocohost
