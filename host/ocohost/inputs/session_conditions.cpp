// [[condition]] entries: several conditions in one session, each read over the session's
// own [order], [panel] and [confirm].
#include "host/ocohost/inputs/session_reader.h"

#include <utility>

namespace ocohost {

// [[condition]] entries: each its own order, panel and confirmation, every field it leaves out
// taken from the session's [order], [panel] and [confirm] when those are given.
void SessionReader::ReadConditions(TableReader& top, const toml::node* p) {
  const toml::array& list = Array(top, "condition", p);
  if (list.empty()) top.Throw(p, "condition", "names no condition");
  auto base = [&](const char* pszKey) -> const toml::table* {
    const toml::node* pBase = top.Get(pszKey);
    if (pBase != nullptr && !pBase->is_table()) top.Throw(pBase, pszKey, "must be a table");
    return pBase != nullptr ? pBase->as_table() : nullptr;
  };
  const toml::table* pOrder = base("order");
  const toml::table* pPanel = base("panel");
  const toml::table* pConfirm = base("confirm");
  const toml::table kEmpty;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string strKey = "condition[" + std::to_string(i + 1) + "]";
    if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
    TableReader table(m_strFile, *list[i].as_table(), strKey);
    SessionCondition condition;
    condition.nLine = LineOf(&list[i]);
    condition.strName = table.Str("name").value_or("");
    if (condition.strName.empty()) condition.strName = "condition " + std::to_string(i + 1);
    auto part = [&](const char* pszKey, const toml::table* pBase) {
      const toml::node* pOwn = table.Get(pszKey);
      if (pOwn != nullptr && !pOwn->is_table()) table.Throw(pOwn, pszKey, "must be a table");
      TableReader reader(m_strFile, pOwn != nullptr ? *pOwn->as_table() : kEmpty,
                         table.Field(pszKey));
      reader.SetBase(pBase, pszKey);
      return reader;
    };
    ReadOrder(part("order", pOrder), &condition.order);
    TableReader panel = part("panel", pPanel);
    ReadPanel(panel, condition.order, &condition.panel);
    if (table.Find("confirm") != nullptr || pConfirm != nullptr) {
      condition.confirm = ReadConfirm(part("confirm", pConfirm));
    }
    if (!condition.panel.bSendDirectly && !condition.confirm) {
      panel.Throw(panel.Find("send_directly"), "send_directly",
                  "a condition that asks first needs a confirm table saying how the user "
                  "answers");
    }
    table.Finish();
    m_session.conditions.push_back(std::move(condition));
  }
  // The first condition stands for the session where one is asked for.
  m_session.order = m_session.conditions.front().order;
  m_session.panel = m_session.conditions.front().panel;
  m_session.confirm = m_session.conditions.front().confirm;
}

}  // namespace ocohost
