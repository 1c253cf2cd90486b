// The records of an order that --state keeps: the journal's, one per order handed over, and the
// execution log's, the same order and the moment it was executed. One list of fields is walked
// by both the writer and the reader (order_record.cpp), so the two cannot disagree:
//
//   order     = condition TAB id TAB send TAB side TAB lots TAB price TAB at
//               TAB symbol TAB price-type TAB time-in-force TAB batch
//   execution = order TAB executed
//
// condition, lots, price type, time in force and the moments in decimal, side one byte, price
// with four decimals, id ("GUID#place", journal.h) any bytes but a tab; symbol and batch any
// bytes, with a tab written as a backslash and "t", a backslash as two. Folders of layout 3 wrote
// orders without the four fields after "at"; they are read with them empty.
#ifndef HOST_OCOHOST_STATE_ORDER_RECORD_H_
#define HOST_OCOHOST_STATE_ORDER_RECORD_H_

#include <stddef.h>

#include <string>

#include "platform/afx/clock.h"

namespace ocohost {

struct JournalEntry {
  size_t nCondition = 0;  // which of the session's conditions sent it (0 without [[condition]])
  std::string strID;      // GUID#place
  __time64_t tSend = 0;
  char cSide = 0;
  int nLots = 0;
  double fPrice = 0;
  __time64_t tAt = 0;  // the session's moment when it was handed over
  // What rebuilds the order as it was sent; strSymbol "" for a record of layout 3, which held
  // none of them.
  std::string strSymbol;
  int nPriceType = 0;
  int nTimeInForce = 0;
  std::string strBatch;

  // The identity's GUID and place; false, both untouched, when it has no place.
  bool Place(std::string* pGuid, long long* pnPlace) const;
  // What the journal and the execution log know an order by: its condition and identity (a
  // session played with --seed gives a condition made after a restart a GUID another had).
  std::string Key() const { return std::to_string(nCondition) + "\t" + strID; }
  // The same order: identity, condition and what was ordered (not when it was handed over, nor
  // its batch; the symbol, price type and time in force where both records hold them).
  bool SameOrder(const JournalEntry& other) const;
};

struct Execution {
  JournalEntry order;
  __time64_t tExecuted = 0;
};

// The journal record's payload of entry.
std::string EncodeOrder(const JournalEntry& entry);
// True with *pEntry filled when strPayload is an order's record; false, *pEntry in an unspecified
// state, for anything else.
bool DecodeOrder(const std::string& strPayload, JournalEntry* pEntry);

// The execution log record's payload of execution: its order's record, then the moment.
std::string EncodeExecution(const Execution& execution);
// As DecodeOrder, for an execution's record.
bool DecodeExecution(const std::string& strPayload, Execution* pExecution);

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_ORDER_RECORD_H_
