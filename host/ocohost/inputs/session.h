// A session: the symbols a replay knows, the order the user prepared, how the user fills the
// plug-in's panel, how the user answers a confirmation, where the workstation restarts, and the
// tick file to play. Read from a TOML file (SessionHelp() describes every field) and checked
// before anything runs: an error names the file, the line and the field.
#ifndef HOST_OCOHOST_INPUTS_SESSION_H_
#define HOST_OCOHOST_INPUTS_SESSION_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/kit/order_settings.h"
#include "host/hostlib/registry.h"
#include "host/ocohost/inputs/shared_value.h"

namespace ocohost {

// One bad input: "file:line: field: message". Line 0 when no line applies.
struct InputError {
  std::string strFile;
  int nLine = 0;
  std::string strField;
  std::string strMessage;

  std::string Text() const;
};

struct SessionSymbol {
  hostkit::KitSymbol kit;   // as the registry keeps it (name in CP950)
  std::string strNameUtf8;  // the name as written
  int nExchangeCode = 0;    // the numeric code its QuoteRecords carry
  // The file gave `lot`: the unit service answers it for this symbol. Without it the lot is the
  // unit service's default for the product type the symbol is first ordered as.
  bool bLotGiven = false;
};

struct SessionPanel {
  int nDPI = 96;
  std::string strTradeFirst;  // SetTradeSymbol's two texts
  std::string strTradeSecond;
  bool bOwnTrigger = false;
  std::string strTriggerTyped;   // typed into the trigger edit, then Enter
  std::string strTriggerSearch;  // or: the symbol id the search button chooses
  std::string strPrice1;         // as typed
  std::string strPrice2;
  bool bSendDirectly = true;
};

struct SessionConfirm {
  bool bAccept = true;
  int nAfter = 1;  // seconds after the prompt
  int nLine = 0;
};

// A restart of the workstation: after the n-th SendOrders call, or at a moment of the session.
struct SessionRestart {
  int nAfterSends = 0;         // 0: use tAt
  std::optional<int> nAtDate;  // yyyymmdd; absent: the first tick's date
  int nAtTime = 0;             // HHMMSS
  int nLine = 0;
};

// One of several conditions of a session ([[condition]]): what the user prepared and filled
// for it.
struct SessionCondition {
  std::string strName;
  int nLine = 0;
  hostkit::KitOrderSettings order;
  SessionPanel panel;
  std::optional<SessionConfirm> confirm;
};

// The simulated market that fills the orders sent.
struct SessionMarket {
  int nLotsPerTick = 0;  // what one tick can fill of one order; 0: all of it
};

// What trading costs, charged per fill; all zero when the session has no [costs].
struct SessionCosts {
  double fCommissionRate = 0.0;  // of the traded value, both sides
  double fMinCommission = 0.0;   // per order that fills
  double fSellTaxRate = 0.0;     // of a sell's traded value
  double fFeePerLot = 0.0;

  bool Any() const {
    return fCommissionRate != 0.0 || fMinCommission != 0.0 || fSellTaxRate != 0.0 ||
           fFeePerLot != 0.0;
  }
};

struct Session {
  std::string strFile;
  std::string strTitle;
  std::string strTickFile;             // as resolved against the session's folder
  std::vector<std::string> tickFiles;  // all of them (files or folders), when ticks is a list
  std::vector<hostkit::KitExchange> exchanges;
  std::vector<hostkit::KitLadder> ladders;
  SharedVector<SessionSymbol> symbols;
  // id -> place in symbols, as the reader adds
  SharedValue<std::unordered_map<std::string, int>> symbolIndex;
  // The order the user prepared: the order-settings object the workstation hands to MakeTask.
  hostkit::KitOrderSettings order;
  SessionPanel panel;
  std::optional<SessionConfirm> confirm;
  std::vector<SessionRestart> restarts;
  // Empty for a session of one condition (order, panel and confirm above).
  std::vector<SessionCondition> conditions;
  SessionMarket market;
  SessionCosts costs;
  // What the session may not mean as written (a volume that is not whole lots), for the user.
  std::vector<InputError> warnings;

  // The symbol with this id, or -1.
  int FindSymbol(const std::string& strID) const;
  // The symbol whose quotes decide: the trigger symbol of its own, else the ordered symbol.
  int TriggerSymbol() const;
  // The symbol that a typed trigger text names (id or code, letter case ignored), or -1.
  int SymbolForText(const std::string& strText) const;
};

// A text from a session or tick file as a message shows it: at most 40 characters, bytes that
// are no printable UTF-8 written as \xNN, so that a bad file cannot flood or garble the terminal.
std::string Echo(std::string_view str);

// Reads and checks a session file. On failure returns false with *pError filled.
bool LoadSession(const std::string& strPath, Session* pSession, InputError* pError);
// The same from a text, strFile naming it in messages and resolving the tick file.
bool ParseSession(const std::string& strText, const std::string& strFile, Session* pSession,
                  InputError* pError);

// The session's word for an order's price type (m_ePT) or time in force (m_eCond); "" for a
// code it has no word for.
const char* PriceTypeWord(int nCode);
const char* TimeInForceWord(int nCode);

// What a session file holds, for --help.
const char* SessionHelp();

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_SESSION_H_
