// SessionReader: a session file's tables read into a Session, one source file for each table it
// reads (symbols, order, panel, confirmations and restarts, conditions) beside session_reader.cpp.
#ifndef HOST_OCOHOST_INPUTS_SESSION_READER_H_
#define HOST_OCOHOST_INPUTS_SESSION_READER_H_

#include <map>
#include <set>
#include <string>

#include "host/kit/order_settings.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/table_reader.h"

namespace ocohost {

// The text without the blanks at either end, as the trigger edit takes it.
std::string Trim(const std::string& str);

// Throws Fail at the first mistake in the file.
class SessionReader {
 public:
  SessionReader(const std::string& strFile, Session* pSession)
      : m_strFile(strFile), m_session(*pSession) {}

  void Read(const toml::table& root);

 private:
  // session_reader.cpp
  TableReader Sub(TableReader& parent, const std::string& strKey, const toml::node* p);
  const toml::array& Array(TableReader& parent, const std::string& strKey, const toml::node* p);
  void ReadTicks(TableReader& top, const toml::node* p);
  void ReadMarket(TableReader table);
  void ReadCosts(TableReader table);

  // session_symbols.cpp
  void ReadExchanges(TableReader& top, const toml::node* p);
  void ReadLadders(TableReader& top, const toml::node* p);
  void ReadSymbols(TableReader& top, const toml::node* p);
  std::string SymbolID(TableReader& table, const std::string& strKey, bool bRequired);

  // session_order.cpp
  std::string Cp950(TableReader& table, const std::string& strKey, const std::string& strUtf8);
  void ReadOrder(TableReader table, hostkit::KitOrderSettings* pOrder);
  void WarnOfPartLots(TableReader& table, const std::string& strKey, int nVolume,
                      const SessionSymbol& symbol);

  // session_panel.cpp
  void ReadPanel(TableReader table, const hostkit::KitOrderSettings& order, SessionPanel* pPanel);
  std::string PriceText(TableReader& table, const std::string& strKey);

  // session_restarts.cpp
  SessionConfirm ReadConfirm(TableReader table);
  void ReadRestarts(TableReader& top, const toml::node* p);
  void ReadMoment(TableReader& table, const toml::node* pAt, SessionRestart* pRestart);

  // session_conditions.cpp
  void ReadConditions(TableReader& top, const toml::node* p);

  const std::string& m_strFile;
  Session& m_session;
  std::map<std::string, short> m_ladderNames;
  std::set<std::string> m_lotsByType;  // symbols whose lot came from their first order's type
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_SESSION_READER_H_
