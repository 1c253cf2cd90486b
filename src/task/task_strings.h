// String-table ids of the task's texts (src/resources/strings.tsv holds the texts).
#ifndef SRC_TASK_TASK_STRINGS_H_
#define SRC_TASK_TASK_STRINGS_H_

enum TaskStringId : unsigned {
  IDS_RULE_NAME = 5001,       // OCO
  IDS_CONFIRM_PROMPT = 5002,  // 下單規則「%s」已經觸發條件「%s」，是否確認送出？
  IDS_CONFIRM_LINE = 5003,       // 商品：%s 類別：%s 數值：%s %s %s %s
  IDS_CURRENT_PRICE = 5004,      // 現價
  IDS_AT_OR_ABOVE = 5005,        // ≧
  IDS_AT_OR_BELOW = 5006,        // ≦
  IDS_CONDITION = 5007,          // %s %s %s\r\n或\r\n%s %s %s
  IDS_VOLUME_INTERVAL = 5008,    // 間隔 %d 秒送出 %s
  IDS_SPREAD_TRIGGER = 5027,     // 觸價商品不支援選擇權價差商品
  IDS_PRICE1 = 5056,             // 價格一
  IDS_PRICE2 = 5057,             // 價格二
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
};

#endif  // SRC_TASK_TASK_STRINGS_H_
