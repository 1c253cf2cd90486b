// The byte layout of every quote-part and tick-part type, as data.
//
// kQuoteLayout holds one row per field that a part type carries, expanded from quote_layout.def.
// The plug-in's readers and the host kit's record builder are both made from it, so the two
// cannot disagree on a byte. Look-ups go through a hash index built at compile time: a bounded
// number of probes, no allocation. Everything here is constant and safe from any thread.
#ifndef OCO_SDK_QUOTE_LAYOUT_H_
#define OCO_SDK_QUOTE_LAYOUT_H_

#include <stddef.h>
#include <stdint.h>

enum class QuotePart : uint8_t { QUOTE, TICK };

enum class QuoteFieldKind : uint8_t {
  I32,
  I16,
  I8,  // a character code
  U32,
  F64,
  MEMBER,        // a text or array member: only its address is answered
  CHAR_DEFAULT,  // a character code that answers '0' (48) when the byte is 0
  SETTLED_I32,   // answered only while the part's settlement byte is '4' or '5'
};

struct QuoteFieldRow {
  QuotePart ePart;
  uint8_t nType;
  uint16_t nCode;
  uint16_t nOffset;
  QuoteFieldKind eKind;
};

constexpr int kQuotePartTypes = 27;
constexpr int kTickPartTypes = 76;
constexpr int kQuoteMemberWidth = 16;
constexpr int kQuoteSettlementOffset = 4;  // code 5 in every quote-part type

// The rows' names are for people (INTEGRATION.md's table is made from them); readers need places.
inline constexpr QuoteFieldRow kQuoteLayout[] = {
#define QUOTE_FIELD(part, type, code, offset, kind, name) \
  {QuotePart::part, type, code, offset, QuoteFieldKind::kind},
#include "sdk/quote_layout.def"
};

constexpr int kQuoteLayoutRows = static_cast<int>(sizeof(kQuoteLayout) / sizeof(kQuoteLayout[0]));

// The bytes a field of eKind takes in its part.
constexpr int QuoteFieldWidth(QuoteFieldKind eKind) {
  switch (eKind) {
    case QuoteFieldKind::I32:
    case QuoteFieldKind::U32:
    case QuoteFieldKind::SETTLED_I32:
      return 4;
    case QuoteFieldKind::I16:
      return 2;
    case QuoteFieldKind::I8:
    case QuoteFieldKind::CHAR_DEFAULT:
      return 1;
    case QuoteFieldKind::F64:
      return 8;
    case QuoteFieldKind::MEMBER:
      return kQuoteMemberWidth;
  }
  return 0;
}

// How many types ePart has; they are numbered from 1.
constexpr int QuotePartTypes(QuotePart ePart) {
  return ePart == QuotePart::QUOTE ? kQuotePartTypes : kTickPartTypes;
}

namespace quote_layout_internal {

// A power of two, about a quarter full: 4096 slots would take up to 15 probes for this table.
constexpr int kSlotBits = 13;
constexpr uint32_t kSlots = 1u << kSlotBits;
constexpr int kCodeBits = 10;

constexpr uint32_t Key(QuotePart ePart, int nType, int nCode) {
  return (static_cast<uint32_t>(ePart) << 17) | (static_cast<uint32_t>(nType) << kCodeBits) |
         static_cast<uint32_t>(nCode);
}

constexpr uint32_t Home(uint32_t nKey) { return (nKey * 2654435761u) >> (32 - kSlotBits); }

struct Index {
  uint16_t arrRow[kSlots] = {};  // row + 1; 0 is a free slot
  int nMaxProbes = 0;
  int arrSize[2][kTickPartTypes + 1] = {};
};

constexpr Index BuildIndex() {
  Index index;
  for (int i = 0; i < kQuoteLayoutRows; ++i) {
    const QuoteFieldRow& row = kQuoteLayout[i];
    if (row.nType < 1 || row.nType > QuotePartTypes(row.ePart) || row.nCode >= (1 << kCodeBits))
      throw "quote_layout.def: type or code out of range";
    const uint32_t nKey = Key(row.ePart, row.nType, row.nCode);
    int nProbes = 1;
    uint32_t nSlot = Home(nKey);
    while (index.arrRow[nSlot] != 0) {
      const QuoteFieldRow& other = kQuoteLayout[index.arrRow[nSlot] - 1];
      if (Key(other.ePart, other.nType, other.nCode) == nKey)
        throw "quote_layout.def: a code appears twice in one part type";
      nSlot = (nSlot + 1) & (kSlots - 1);
      ++nProbes;
    }
    index.arrRow[nSlot] = static_cast<uint16_t>(i + 1);
    if (nProbes > index.nMaxProbes) index.nMaxProbes = nProbes;
    int& nSize = index.arrSize[static_cast<int>(row.ePart)][row.nType];
    const int nEnd = row.nOffset + QuoteFieldWidth(row.eKind);
    if (nEnd > nSize) nSize = nEnd;
  }
  return index;
}

inline constexpr Index kIndex = BuildIndex();
static_assert(kIndex.nMaxProbes <= 8, "quote layout index: too many collisions");

}  // namespace quote_layout_internal

// The row of nCode in part type nType, or null when that type does not carry the code (or the
// type is outside its table).
constexpr const QuoteFieldRow* FindQuoteField(QuotePart ePart, int nType, int nCode) {
  using namespace quote_layout_internal;
  if (nType < 1 || nType > QuotePartTypes(ePart) || nCode < 0 || nCode >= (1 << kCodeBits))
    return nullptr;
  const uint32_t nKey = Key(ePart, nType, nCode);
  uint32_t nSlot = Home(nKey);
  for (int i = 0; i < kIndex.nMaxProbes; ++i) {
    const uint16_t nRow = kIndex.arrRow[nSlot];
    if (nRow == 0) return nullptr;
    const QuoteFieldRow& row = kQuoteLayout[nRow - 1];
    if (row.ePart == ePart && row.nType == nType && row.nCode == nCode) return &row;
    nSlot = (nSlot + 1) & (kSlots - 1);
  }
  return nullptr;
}

// Bytes of a part of type nType: the end of its last field; 0 outside the table.
constexpr int QuotePartSize(QuotePart ePart, int nType) {
  if (nType < 1 || nType > QuotePartTypes(ePart)) return 0;
  return quote_layout_internal::kIndex.arrSize[static_cast<int>(ePart)][nType];
}

#endif  // OCO_SDK_QUOTE_LAYOUT_H_
