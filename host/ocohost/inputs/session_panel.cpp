// [panel]: what the user does in the plug-in's panel, and the price texts typed into it.
#include "host/ocohost/inputs/session_reader.h"

#include "host/kit/host_objects.h"

namespace ocohost {

namespace {

// Takes an optional minus, digits and at most one point. "-5", ".5" and "5." pass; "+5", "1.2.3"
// and a text with blanks do not.
bool IsPriceText(const std::string& str) {
  size_t i = 0;
  if (i < str.size() && str[i] == '-') ++i;
  int nDigits = 0;
  int nPoints = 0;
  for (; i < str.size(); ++i) {
    if (str[i] >= '0' && str[i] <= '9') {
      ++nDigits;
    } else if (str[i] == '.' && nPoints == 0) {
      ++nPoints;
    } else {
      return false;
    }
  }
  // Turns away the empty text, "-" and ".", which contain no wrong character but no digit either.
  return nDigits > 0;
}

// trade_symbol, when given: its two texts into the panel's edits.
void ReadTradeSymbol(TableReader& table, SessionPanel* pPanel) {
  const toml::node* p = table.Get("trade_symbol");
  if (p == nullptr) return;
  const toml::array* pTexts = p->as_array();
  // The size is tested before the elements are touched, so a shorter list cannot be read past its
  // end.
  if (pTexts == nullptr || pTexts->size() != 2 || !(*pTexts)[0].is_string() ||
      !(*pTexts)[1].is_string()) {
    table.Throw(p, "trade_symbol", "must be its two texts, like [\"2330\", \"TW\"]");
  }
  pPanel->strTradeFirst = std::string((*pTexts)[0].as_string()->get());
  pPanel->strTradeSecond = std::string((*pTexts)[1].as_string()->get());
}

// A trigger symbol typed into the panel: keys a keyboard has, naming a symbol of the session.
void CheckTypedTrigger(TableReader& table, const toml::node* pTyped, const Session& session,
                       const std::string& strTyped) {
  // Goes byte by byte, so a character outside ASCII fails at its first byte, and Echo shows that
  // byte as \x and two hex digits.
  for (char c : strTyped) {
    const bool bKey = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      c == '.' || c == '-' || c == ' ';
    if (!bKey) {
      table.Throw(pTyped, "trigger",
                  "no key types \"" + Echo(std::string(1, c)) +
                      "\": use letters, digits, \".\", \"-\" "
                      "and blanks");
    }
  }
  if (session.SymbolForText(Trim(strTyped)) < 0) {
    table.Throw(pTyped, "trigger",
                "unknown symbol \"" + Echo(strTyped) + "\": no symbol has this id or code");
  }
}

}  // namespace

// The order has to be read before this, since its symbol supplies the default texts for the
// ordered symbol.
void SessionReader::ReadPanel(TableReader table, const hostkit::KitOrderSettings& order,
                              SessionPanel* pPanel) {
  SessionPanel& panel = *pPanel;
  panel.nDPI = static_cast<int>(table.Int("dpi", 48, 480).value_or(96));
  const std::string strID = hostkit::Bytes(order.m_strProdID);
  // Splits at the last point: "2330.TW" has it at 4, giving "2330" and "TW". An id without a point
  // gives npos; adding 1 wraps to 0, so both texts become the whole id.
  const size_t dot = strID.rfind('.');
  panel.strTradeFirst = strID.substr(0, dot);
  panel.strTradeSecond = strID.substr(dot + 1);
  // Comes after the defaults so that the session's own texts replace both of them together.
  ReadTradeSymbol(table, &panel);
  panel.bOwnTrigger = table.Bool("own_trigger").value_or(false);
  const toml::node* pTyped = table.Get("trigger");
  const toml::node* pSearch = table.Get("trigger_search");
  if (!panel.bOwnTrigger && (pTyped != nullptr || pSearch != nullptr)) {
    table.Throw(pTyped != nullptr ? pTyped : pSearch,
                pTyped != nullptr ? "trigger" : "trigger_search",
                "a trigger symbol of its own needs own_trigger = true");
  }
  if (panel.bOwnTrigger) {
    // The two null tests are equal when both keys are given or neither is, and both cases are
    // refused. TriggerSymbol relies on this, as it looks at the typed text only when the searched
    // one is empty.
    if ((pTyped == nullptr) == (pSearch == nullptr)) {
      table.Throw(pTyped != nullptr ? pTyped : table.Find("own_trigger"),
                  pTyped != nullptr ? "trigger" : "own_trigger",
                  "give the trigger symbol either as typed (trigger) or as the search's "
                  "choice (trigger_search)");
    }
    if (pTyped != nullptr) {
      panel.strTriggerTyped = *table.Str("trigger");
      CheckTypedTrigger(table, pTyped, m_session, panel.strTriggerTyped);
    } else {
      panel.strTriggerSearch = SymbolID(table, "trigger_search", true);
    }
  }
  panel.strPrice1 = PriceText(table, "price1");
  panel.strPrice2 = PriceText(table, "price2");
  panel.bSendDirectly = table.Bool("send_directly").value_or(true);
  table.Finish();
}

std::string SessionReader::PriceText(TableReader& table, const std::string& strKey) {
  const toml::node* p = table.Need(strKey);
  // A bare number would lose how it was typed: 101.50 and 101.5 are the same value but different
  // texts in the edit.
  if (!p->is_string()) table.Throw(p, strKey, "write the price as typed, in quotes: \"101.5\"");
  const std::string str(p->as_string()->get());
  if (!IsPriceText(str)) table.Throw(p, strKey, "\"" + Echo(str) + "\" is no number");
  // By now the text is plain ASCII, so bytes and characters are the same count; "-12345.67" just
  // fits.
  if (str.size() > 9) table.Throw(p, strKey, "the price edit takes at most 9 characters");
  return str;
}

}  // namespace ocohost
