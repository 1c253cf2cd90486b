// The session's root table: what it holds and in which order its tables are read, and the
// tables too small for a file of their own (ticks, market, costs).
#include "host/ocohost/inputs/session_reader.h"

#include <filesystem>
#include <vector>

#include "host/ocohost/os/paths.h"

namespace ocohost {

// The order of reading matters: symbols name exchanges and ladders, the order names symbols, and
// the panel takes its defaults from the order. The first bad input ends the reading by an
// exception that ParseSession catches.
void SessionReader::Read(const toml::table& root) {
  TableReader top(m_strFile, root, "");
  m_session.strTitle = top.Str("title").value_or("");
  ReadTicks(top, top.Need("ticks"));

  ReadExchanges(top, top.Need("exchanges"));
  if (const toml::node* p = top.Get("ladders")) ReadLadders(top, p);
  ReadSymbols(top, top.Need("symbols"));
  // With conditions present, the root's order, panel and confirm tables are optional and serve as
  // defaults, so the path for a single condition below is skipped.
  if (const toml::node* p = top.Get("condition")) {
    ReadConditions(top, p);
    if (const toml::node* pRestart = top.Get("restart")) ReadRestarts(top, pRestart);
    if (const toml::node* pMarket = top.Get("market")) ReadMarket(Sub(top, "market", pMarket));
    if (const toml::node* pCosts = top.Get("costs")) ReadCosts(Sub(top, "costs", pCosts));
    top.Finish();
    return;
  }
  ReadOrder(Sub(top, "order", top.Need("order")), &m_session.order);
  ReadPanel(Sub(top, "panel", top.Need("panel")), m_session.order, &m_session.panel);
  if (const toml::node* p = top.Get("confirm")) {
    m_session.confirm = ReadConfirm(Sub(top, "confirm", p));
  }
  if (const toml::node* p = top.Get("restart")) ReadRestarts(top, p);
  if (const toml::node* p = top.Get("market")) ReadMarket(Sub(top, "market", p));
  if (const toml::node* p = top.Get("costs")) ReadCosts(Sub(top, "costs", p));
  // Can be judged only after both tables are read. Sending directly is the default, so a false
  // value means the key is in the file and the error has a line to point at.
  if (!m_session.panel.bSendDirectly && !m_session.confirm) {
    // The earlier reader was handed over to ReadPanel; a new one is made so that the message names
    // the panel's field.
    TableReader panel(m_strFile, *root.get("panel")->as_table(), "panel");
    panel.Throw(root.get("panel")->as_table()->get("send_directly"), "send_directly",
                "a condition that asks first needs a [confirm] table saying how the user "
                "answers");
  }
  top.Finish();
}

// The new reader carries the full field name, so errors inside it read like "order.side".
TableReader SessionReader::Sub(TableReader& parent, const std::string& strKey,
                               const toml::node* p) {
  if (!p->is_table()) parent.Throw(p, strKey, "must be a table");
  return TableReader(m_strFile, *p->as_table(), parent.Field(strKey));
}

// The list still belongs to the parsed document and is valid only as long as that is.
const toml::array& SessionReader::Array(TableReader& parent, const std::string& strKey,
                                        const toml::node* p) {
  if (!p->is_array()) parent.Throw(p, strKey, "must be a list");
  return *p->as_array();
}

// One tick file or folder, or a list of them, resolved against the session's folder.
void SessionReader::ReadTicks(TableReader& top, const toml::node* p) {
  // A single name and a list go through the same loop, and keeping the nodes lets an error point
  // at the very item that is wrong.
  std::vector<const toml::node*> items;
  if (const toml::array* pList = p->as_array()) {
    for (const toml::node& item : *pList) items.push_back(&item);
    if (items.empty()) top.Throw(p, "ticks", "names no file");
  } else {
    items.push_back(p);
  }
  for (const toml::node* pItem : items) {
    if (!pItem->is_string()) {
      top.Throw(pItem, "ticks", "must be a file or folder in quotes, or a list of them");
    }
    const std::string strTicks(pItem->as_string()->get());
    if (strTicks.empty()) top.Throw(pItem, "ticks", "names no file");
    std::filesystem::path path = FsPath(strTicks);
    // Relative to the session file, not the working directory: "../t/day1.csv" in "runs/a.toml"
    // becomes "runs/../t/day1.csv", which the next line shortens to "t/day1.csv". This is done on
    // the text alone, without looking at the disk.
    if (path.is_relative()) path = FsPath(m_strFile).parent_path() / path;
    m_session.tickFiles.push_back(Utf8Path(path.lexically_normal()));
  }
  // There is at least one entry, since an empty list was refused above.
  m_session.strTickFile = m_session.tickFiles.front();
}

void SessionReader::ReadMarket(TableReader table) {
  m_session.market.nLotsPerTick =
      static_cast<int>(table.Int("lots_per_tick", 0, 1 << 30).value_or(0));
  table.Finish();
}

// A rate is a fraction of the traded value: 1 would be the whole of it, so anything above is a
// mistake of per cent for fraction.
void SessionReader::ReadCosts(TableReader table) {
  SessionCosts& costs = m_session.costs;
  // A key left out returns early, so the cost keeps the zero it starts with.
  auto read = [&](const char* pszKey, double fMax, double* pValue) {
    const std::optional<double> f = table.Number(pszKey);
    if (!f) return;
    if (*f < 0.0 || *f > fMax) {
      table.Throw(table.Find(pszKey), pszKey,
                  fMax == 1.0 ? "must be a fraction from 0 to 1 (0.001425 for 0.1425 %)"
                              : "must be 0 or more");
    }
    *pValue = *f;
  };
  // Amounts of money have no natural top as rates do; this very high one lets them share the same
  // range check.
  const double kNoLimit = 1e15;
  read("commission_rate", 1.0, &costs.fCommissionRate);
  read("min_commission", kNoLimit, &costs.fMinCommission);
  read("sell_tax_rate", 1.0, &costs.fSellTaxRate);
  read("fee_per_lot", kNoLimit, &costs.fFeePerLot);
  table.Finish();
}

}  // namespace ocohost
