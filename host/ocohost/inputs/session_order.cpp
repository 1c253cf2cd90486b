// [order]: the order-settings object field by field, and the words its codes go by.
#include "host/ocohost/inputs/session_reader.h"

#include "host/kit/host_objects.h"
#include "host/ocohost/os/os.h"
#include "sdk/order_codes.h"

namespace ocohost {

namespace {

using namespace order_code;

// Names five of the product types; the others can be given in a session only by number.
const Word kTypes[] = {{"stock", kStock},
                       {"future", kFuture},
                       {"option", kOption},
                       {"option_spread", kOptionSpread},
                       {"two_leg", kTwoLeg}};
const Word kSides[] = {{"B", kBuy}, {"S", kSell}};
// A leg may have no side, which the order's own side may not, hence a second table.
const Word kLegSides[] = {{"B", kBuy}, {"S", kSell}, {"N", kNoSide}};
const Word kTradeKinds[] = {
    {"cash", kCash}, {"margin", kMargin}, {"short", kShort}, {"day_trade", kDayTrade}};
// Used both ways: ReadOrder turns the word into the code, and PriceTypeWord turns the code back
// into the word.
const Word kPriceTypes[] = {
    {"limit", kLimit},   {"limit_up", kLimitUp}, {"limit_down", kLimitDown},    {"flat", kFlat},
    {"market", kMarket}, {"ioc", kIOCPrice},     {"range_market", kRangeMarket}};
const Word kPositions[] = {{"open", kOpen},
                           {"close", kClose},
                           {"auto", kAutoPosition},
                           {"day_trade", kDayTradePosition},
                           {"none", kNoPosition}};
const Word kTimesInForce[] = {
    {"ROD", kROD}, {"IOC", kIOC}, {"FOK", kFOK}, {"none", kNoTimeInForce}};

// The array's length is deduced from the argument, so a table can grow without a count to keep. If
// two words shared a code, the earlier would be returned.
template <size_t N>
const char* WordFor(const Word (&words)[N], int nCode) {
  for (const Word& word : words) {
    if (word.nCode == nCode) return word.pszWord;
  }
  return "";
}

}  // namespace

const char* PriceTypeWord(int nCode) { return WordFor(kPriceTypes, nCode); }
// "none" is a word of its own here, distinct from the empty text for an unknown code.
const char* TimeInForceWord(int nCode) { return WordFor(kTimesInForce, nCode); }

// The key serves only to place the error at the right line and field; the text to convert is
// passed separately, because it may be a default the file does not contain.
std::string SessionReader::Cp950(TableReader& table, const std::string& strKey,
                                 const std::string& strUtf8) {
  std::string out;
  if (!Utf8ToCp950(strUtf8, &out)) {
    table.Throw(table.Find(strKey), strKey, "has a character that code page 950 cannot write");
  }
  return out;
}

// The plug-in orders whole lots, the volume divided by the lot size and the rest dropped: a load
// warning says what it will send.
void SessionReader::WarnOfPartLots(TableReader& table, const std::string& strKey, int nVolume,
                                   const SessionSymbol& symbol) {
  const long nLot = symbol.kit.nLotSize;
  // A volume of 0 is left alone because volume_per_order uses it for "all at once". Testing the
  // lot size before the remainder also keeps a lot of 0 from being divided by.
  if (nVolume <= 0 || nLot <= 1 || nVolume % nLot == 0) return;
  const long nLots = nVolume / nLot;
  // With a lot of 1000, a volume of 5500 gives "is not whole lots", 5 lots and "(5000)"; a volume
  // of 400 gives "is below one lot" and 0 lots, without the bracketed amount.
  std::string str =
      std::to_string(nVolume) + (nLots == 0 ? " is below one lot" : " is not whole lots") + " of " +
      symbol.kit.strID + " (" + std::to_string(nLot) + " units a lot): the plug-in orders " +
      std::to_string(nLots) + (nLots == 1 ? " lot" : " lots");
  if (nLots > 0) str += " (" + std::to_string(nLots * nLot) + ")";
  // Only a warning: the order keeps the volume as written.
  m_session.warnings.push_back(
      InputError{m_strFile, LineOf(table.Find(strKey)), table.Field(strKey), str});
}

// The steps depend on each other: the symbol has to be known before its lot size can be settled,
// the product type before a default lot can be chosen, and the lot before the volumes are checked
// against it. With several conditions this runs once for each.
void SessionReader::ReadOrder(TableReader table, hostkit::KitOrderSettings* pOrder) {
  hostkit::KitOrderSettings& order = *pOrder;
  const std::string strProdID = SymbolID(table, "symbol", true);
  // The place is used without a test for -1, so SymbolID must let through only ids the session
  // has. It is a reference because the lot size set below has to reach the session's own symbol.
  SessionSymbol& symbol = m_session.symbols[m_session.FindSymbol(strProdID)];
  order.m_strProdID = hostkit::ToCString(strProdID);
  order.m_strProdName = hostkit::ToCString(
      table.Str("symbol_name") ? Cp950(table, "symbol_name", *table.Str("symbol_name"))
                               : symbol.kit.strName);
  const std::string strProdID2 = SymbolID(table, "symbol2", false);
  order.m_strProdID2 = hostkit::ToCString(strProdID2);
  // An empty id means no second symbol; looking it up would give -1 as an index.
  std::string strName2 =
      strProdID2.empty() ? "" : m_session.symbols[m_session.FindSymbol(strProdID2)].kit.strName;
  if (auto str = table.Str("symbol2_name")) strName2 = Cp950(table, "symbol2_name", *str);
  order.m_strProdName2 = hostkit::ToCString(strName2);
  order.m_eType = table.Code("type", kTypes, true, kStock, kLastProductType).value_or(kStock);
  // The plug-in asks the unit service; without a lot of its own the symbol takes what that
  // answers for the type it is first ordered as, so that warnings and P&L count the same lots.
  if (!symbol.bLotGiven && m_lotsByType.insert(strProdID).second) {
    symbol.kit.nLotSize = hostkit::KitUnitService::DefaultLotSize(order.m_eType);
  }
  // The bounds are exactly those of a 32-bit int, so the cast loses nothing.
  order.m_eTT =
      static_cast<int>(table.Int("trade_type", -(1LL << 31), (1LL << 31) - 1).value_or(0));
  // Checked separately because the next line dereferences the result, and a side has no default.
  if (table.Find("side") == nullptr) table.Throw(nullptr, "side", "missing");
  order.m_eBS = *table.Code("side", kSides);
  order.m_eBS1 = table.Code("side1", kLegSides).value_or(kNoSide);
  order.m_eBS2 = table.Code("side2", kLegSides).value_or(kNoSide);
  order.m_eOT = table.Code("trade_kind", kTradeKinds, true, kCash, kLastTradeKind).value_or(kCash);
  order.m_ePT = table.Code("price_type", kPriceTypes).value_or(kLimit);
  order.m_eOffset = table.Code("position", kPositions).value_or(kNoPosition);
  order.m_eCond = table.Code("time_in_force", kTimesInForce).value_or(kROD);
  const std::optional<double> fPrice = table.Number("price");
  const std::optional<long long> nChase = table.Int("chase_ticks", -100, 100);
  // Both tests ask whether the key was given, not whether it is zero: chase_ticks = 0 follows the
  // market price with no offset and still excludes a fixed price.
  if (fPrice && nChase) {
    table.Throw(table.Find("chase_ticks"), "chase_ticks",
                "an order has a fixed price or follows the market by ticks, not both");
  }
  order.m_fPrice = fPrice.value_or(0.0);
  // With neither key given, the order has a fixed price of 0.
  order.m_eWPT = nChase ? kMarketTicks : kFixedPrice;
  order.m_nSpread = static_cast<int>(nChase.value_or(0));
  order.m_strAccUI = hostkit::ToCString(Cp950(table, "account", table.Str("account").value_or("")));
  order.m_strAccSSID = hostkit::ToCString(table.Str("account_ssid").value_or(""));
  order.m_strTradeID = hostkit::ToCString(table.Str("trade_id").value_or(""));
  order.m_strTradeKEY = hostkit::ToCString(table.Str("trade_key").value_or(""));
  // The limit of 1 << 30 fits an int, so the casts here and below are exact.
  order.m_nVol = static_cast<int>(*table.Int("volume", 1, 1 << 30, true));
  order.m_nVolDivide = static_cast<int>(table.Int("volume_per_order", 0, 1 << 30).value_or(0));
  order.m_nInterval = static_cast<int>(table.Int("interval", 0, 86400).value_or(0));
  // Must follow the choice of the default lot above, or the warning would count with a lot size
  // that is about to change.
  WarnOfPartLots(table, "volume", order.m_nVol, symbol);
  WarnOfPartLots(table, "volume_per_order", order.m_nVolDivide, symbol);
  order.SetOrderText(Cp950(table, "text", table.Str("text").value_or("")));
  table.Finish();
}

}  // namespace ocohost
