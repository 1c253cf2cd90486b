// The numbers the plug-in shares with whatever drives it: the panel's control ids, the string
// table's ids (src/resources/strings.tsv holds the texts) and the fields of the parameter string
// with their keys. Each is named here once; the plug-in, its tests and a host read them here.
//
// No includes, and nothing but names and constants: this is the one header of src/ a host may
// include.
#ifndef SRC_RULE_OCO_IDS_H_
#define SRC_RULE_OCO_IDS_H_

// The settings panel and its controls.
enum OcoControlId : unsigned {
  kPanelID = 5000,  // the panel window, a child of the host's order window
  kSearchButtonID = 4000,
  kOwnSymbolCheckID = 4001,  // "委託不同商品": the trigger is a symbol of its own
  kSendAtOnceCheckID = 4002,
  kTriggerEditID = 4003,
  kPrice1EditID = 4004,
  kPrice2EditID = 4005,
  kFirstLabelID = 4006,  // labels 4006 ... 4012
  kTriggerLabelID = 4006,
  kPricesLabelID = 4007,
  kPrice1LabelID = 4008,
  kPrice2LabelID = 4009,
  kNoteLabelID = 4010,
  kAtOrAboveLabelID = 4011,
  kAtOrBelowLabelID = 4012,
  kLastLabelID = 4012,
};

// The string table, and the search button's bitmap.
enum OcoStringId : unsigned {
  IDS_RULE_NAME = 5001,       // OCO
  IDS_CONFIRM_PROMPT = 5002,  // 下單規則「%s」已經觸發條件「%s」，是否確認送出？
  IDS_CONFIRM_LINE = 5003,     // 商品：%s 類別：%s 數值：%s %s %s %s
  IDS_CURRENT_PRICE = 5004,    // 現價
  IDS_AT_OR_ABOVE = 5005,      // ≧
  IDS_AT_OR_BELOW = 5006,      // ≦
  IDS_CONDITION = 5007,        // %s %s %s\r\n或\r\n%s %s %s
  IDS_VOLUME_INTERVAL = 5008,  // 間隔 %d 秒送出 %s
  IDS_TRIGGER_EMPTY = 5021,    // 觸發商品不得為空值
  IDS_PRICE1_EMPTY = 5022,     // 價格一不得為空值
  IDS_PRICE2_EMPTY = 5023,     // 價格二不得為空值
  IDS_PRICES_REVERSED = 5024,  // 價格一需大於價格二
  IDS_NOT_A_NUMBER = 5025,     // 「%s」欄位值 %s 輸入有誤
  IDS_BAD_SYMBOL_KEY = 5026,   // 觸發商品股票代碼錯誤
  IDS_SPREAD_TRIGGER = 5027,   // 觸價商品不支援選擇權價差商品
  IDS_SPREAD_NEEDS_OWN_TRIGGER = 5028,  // 不支援選擇權價差商品洗價，請於下方選擇「委託不同商品」
  IDS_OWN_SYMBOL = 5051,     // 委託不同商品
  IDS_SEND_AT_ONCE = 5052,   // 條件觸發直接下單
  IDS_TRIGGER_LABEL = 5053,  // 觸發商品設定：
  IDS_EDIT_CLASS = 5054,     // edit
  IDS_PRICES_LABEL = 5055,   // OCO 二擇一觸發價格設定：
  IDS_PRICE1 = 5056,         // 價格一
  IDS_PRICE2 = 5057,         // 價格二
  IDS_NOTE = 5058,  // 註：其中一個價格被觸發後，本觸發條件即執行完畢…
  IDS_SAME_SYMBOL = 5059,        // 同交易商品
  IDS_MESSAGE_CAPTION = 5060,    // 訊息
  IDS_STATUS_STOPPED = 5081,     // 未啟動
  IDS_STATUS_WATCHING = 5082,    // 洗價中
  IDS_STATUS_SENDING = 5083,     // 送單中
  IDS_STATUS_FINISHED = 5084,    // 已完成
  IDS_SEND_DIRECT = 5085,        // 直接下單
  IDS_SEND_ASK = 5086,           // 提示
  IDS_DESCRIPTION = 5087,        // 類別：%s\r\n價格：%s\r\n委託：%s
  IDS_OT_CASH = 5088,            // 現
  IDS_OT_MARGIN = 5089,          // 資
  IDS_OT_SHORT = 5090,           // 券
  IDS_OT_DAY_TRADE = 5091,       // 沖
  IDS_SIDE_BUY = 5092,           // 買
  IDS_SIDE_SELL = 5093,          // 賣
  IDS_COND_ROD = 5094,           // ROD
  IDS_COND_FOK = 5095,           // FOK
  IDS_COND_IOC = 5096,           // IOC
  IDS_PT_LIMIT = 5097,           // 限價
  IDS_PT_LIMIT_UP = 5098,        // 漲停
  IDS_PT_LIMIT_DOWN = 5099,      // 跌停
  IDS_PT_FLAT = 5100,            // 平盤
  IDS_PT_CHASE = 5101,           // 追價
  IDS_PT_MARKET = 5102,          // 市價
  IDS_GOOD_TILL_CANCEL = 5103,   // 長效單 (not shown by the plug-in)
  IDS_UNIT_LOT = 5104,           // 口 (not shown by the plug-in)
  IDS_UNIT_BOARD_LOT = 5105,     // 張 (not shown by the plug-in)
  IDS_UNIT_SHARE = 5106,         // 股 (not shown by the plug-in)
  IDS_TICKS = 5107,              // 檔
  IDS_STATUS_CONFIRMING = 5108,  // 下單確認中
  IDS_POSITION_LINE = 5109,      // \r\n倉別：%s\r\n委託條件：%s
  IDS_POS_AUTO = 5110,           // 自動
  IDS_POS_OPEN = 5111,           // 新倉
  IDS_POS_CLOSE = 5112,          // 平倉
  IDS_POS_DAY_TRADE = 5113,      // 當沖
  IDS_LEG_BUY = 5114,            // "B "
  IDS_LEG_SELL = 5115,           // "S "
  IDS_STATUS_ERROR = 5116,       // 錯誤單
  IDS_PT_RANGE_MARKET = 5118,    // 範圍市價
  IDB_SEARCH = 5131,             // the search button's bitmap
};

// The fields of the parameter string, in the order they stand in it: field k opens with the key
// ParamKey(k).
enum ParamField : int {
  kParamVersion = 0,     // "1.00"
  kParamCreated = 1,     // local creation time, "YYYY-MM-DD hh:mm:ss"
  kParamOwnTrigger = 2,  // "1": the trigger is a symbol of its own; "0": the ordered symbol
  kParamSendAtOnce = 3,  // "1": send without asking
  kParamTrigger = 4,     // the trigger symbol as searched: a key, or first@second
  kParamPrice1 = 5,      // fires at or above it
  kParamPrice2 = 6,      // fires at or below it
  kParamGuid = 7,        // the condition's identity
  kParamProgress = 8,    // a fired condition's progress: comma-terminated items
  kParamFieldCount = 9,
};

// A key's text: "_#Fnn=" and its NUL.
struct ParamKeyText {
  char szKey[7];
};
constexpr int kParamKeyLength = 6;

// The key that opens field nField, 0 <= nField <= 99: "_#F00=" for kParamVersion. The readers
// also end the last field's value at ParamKey(kParamFieldCount), "_#F09=".
constexpr ParamKeyText ParamKey(int nField) {
  return ParamKeyText{{'_', '#', 'F', static_cast<char>('0' + nField / 10),
                       static_cast<char>('0' + nField % 10), '=', '\0'}};
}

#endif  // SRC_RULE_OCO_IDS_H_
