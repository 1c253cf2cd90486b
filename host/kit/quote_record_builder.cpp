/*
 * Fills a header and two separate part buffers, then joins them into one contiguous record. Writes
 * to a builder's part and patches to a finished record both go through Find, which turns a field
 * code into an address and kind, and Store, which converts the value. The buffers keep their
 * layout sizes, while the header holds the declared sizes that decide where each part lies in the
 * record.
 */
#include "host/kit/quote_record_builder.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>

namespace hostkit {

namespace {

// Copies bytes because a field's offset in the part need not be aligned for its type.
template <typename T>
void Put(BYTE* p, T value) {
  memcpy(p, &value, sizeof(T));
}

}  // namespace

QuoteRecordBuilder::QuoteRecordBuilder(int nExchange, const std::string& strCode, int nQuoteType,
                                       int nTickType)
    : m_quote(QuotePartSize(QuotePart::QUOTE, nQuoteType)),
      m_tick(QuotePartSize(QuotePart::TICK, nTickType)) {
  // Zeroing first leaves unset fields at 0 and ends a code shorter than the field with a null.
  memset(&m_header, 0, sizeof(m_header));
  m_header.nExchange = static_cast<SHORT>(nExchange);
  std::copy_n(strCode.begin(), std::min<size_t>(strCode.size(), QUOTE_CODE_LENGTH),
              m_header.szCode);
  m_header.nQuoteType = nQuoteType;
  m_header.nQuoteSize = static_cast<int>(m_quote.size());
  m_header.nTickType = nTickType;
  m_header.nTickSize = static_cast<int>(m_tick.size());
}

QuoteRecordBuilder& QuoteRecordBuilder::SetFlags(WORD wFlags) {
  m_header.wFlags = wFlags;
  return *this;
}

QuoteRecordBuilder& QuoteRecordBuilder::SetTime(int nTime) {
  m_header.nTime = nTime;
  return *this;
}

QuoteRecordBuilder& QuoteRecordBuilder::SetPrice(int nPrice) {
  m_header.nPrice = nPrice;
  return *this;
}

// Changes the declared size only. Quote can still fill a field beyond it, which Build then cuts
// off.
QuoteRecordBuilder& QuoteRecordBuilder::SetQuoteSize(int nSize) {
  m_header.nQuoteSize = nSize;
  return *this;
}

QuoteRecordBuilder& QuoteRecordBuilder::SetTickSize(int nSize) {
  m_header.nTickSize = nSize;
  return *this;
}

bool QuoteRecordBuilder::Quote(int nCode, double fValue) {
  return Write(m_quote.data(), m_quote.size(), QuotePart::QUOTE, m_header.nQuoteType, nCode,
               fValue);
}

bool QuoteRecordBuilder::Tick(int nCode, double fValue) {
  return Write(m_tick.data(), m_tick.size(), QuotePart::TICK, m_header.nTickType, nCode, fValue);
}

QuoteRecordBuilder::Place QuoteRecordBuilder::Locate(QuoteRecord* pRecord, QuotePart ePart,
                                                     int nCode) {
  BYTE* pPart = reinterpret_cast<BYTE*>(pRecord) + sizeof(QuoteRecord);
  // A negative size counts as 0; converted directly to size_t it would become huge and defeat the
  // bounds check in Find.
  const size_t nQuote = pRecord->nQuoteSize > 0 ? pRecord->nQuoteSize : 0;
  if (ePart == QuotePart::QUOTE) return Find(pPart, nQuote, ePart, pRecord->nQuoteType, nCode);
  const size_t nTick = pRecord->nTickSize > 0 ? pRecord->nTickSize : 0;
  // The tick part starts after the declared quote size, not the layout's, matching BuildInto.
  return Find(pPart + nQuote, nTick, ePart, pRecord->nTickType, nCode);
}

bool QuoteRecordBuilder::PatchQuote(QuoteRecord* pRecord, int nCode, double fValue) {
  return Store(Locate(pRecord, QuotePart::QUOTE, nCode), fValue);
}

bool QuoteRecordBuilder::PatchTick(QuoteRecord* pRecord, int nCode, double fValue) {
  return Store(Locate(pRecord, QuotePart::TICK, nCode), fValue);
}

bool QuoteRecordBuilder::Write(BYTE* pPart, size_t nPartSize, QuotePart ePart, int nType, int nCode,
                               double fValue) {
  return Store(Find(pPart, nPartSize, ePart, nType, nCode), fValue);
}

QuoteRecordBuilder::Place QuoteRecordBuilder::Find(BYTE* pPart, size_t nPartSize, QuotePart ePart,
                                                   int nType, int nCode) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr || pRow->eKind == QuoteFieldKind::MEMBER) return Place();
  // The whole field must fit: a 4-byte field at offset 10 needs a part of at least 14 bytes.
  if (pRow->nOffset + static_cast<size_t>(QuoteFieldWidth(pRow->eKind)) > nPartSize) return Place();
  return Place{pPart + pRow->nOffset, pRow->eKind};
}

bool QuoteRecordBuilder::Store(const Place& place, double fValue) {
  BYTE* p = place.p;
  if (p == nullptr) return false;
  if (place.eKind == QuoteFieldKind::F64) {
    Put(p, fValue);
    return true;
  }
  // Written as a negated range so that NaN is refused too. The bounds lie just inside the int64_t
  // range, which keeps the cast below defined.
  if (!(fValue > -9.2e18 && fValue < 9.2e18)) return false;  // no integer stands for it
  // Going through 64 bits makes large values wrap when narrowed: 70000 in an I16 field becomes
  // 70000 - 65536 = 4464.
  const int64_t nValue = static_cast<int64_t>(fValue);
  switch (place.eKind) {
    case QuoteFieldKind::I32:
    case QuoteFieldKind::SETTLED_I32:
      Put(p, static_cast<int32_t>(nValue));
      break;
    case QuoteFieldKind::U32:
      Put(p, static_cast<uint32_t>(nValue));
      break;
    case QuoteFieldKind::I16:
      Put(p, static_cast<int16_t>(nValue));
      break;
    case QuoteFieldKind::I8:
    case QuoteFieldKind::CHAR_DEFAULT:
      Put(p, static_cast<int8_t>(nValue));
      break;
    case QuoteFieldKind::F64:
    case QuoteFieldKind::MEMBER:
      return false;
  }
  return true;
}

std::vector<BYTE> QuoteRecordBuilder::Build() const {
  std::vector<BYTE> bytes;
  BuildInto(bytes);
  return bytes;
}

void QuoteRecordBuilder::BuildInto(std::vector<BYTE>& bytes) const {
  const size_t nQuote = m_header.nQuoteSize > 0 ? m_header.nQuoteSize : 0;
  const size_t nTick = m_header.nTickSize > 0 ? m_header.nTickSize : 0;
  // Zeroes the whole record while keeping the vector's capacity, so nothing from an earlier build
  // remains.
  bytes.assign(sizeof(QuoteRecord) + nQuote + nTick, 0);
  memcpy(bytes.data(), &m_header, sizeof(QuoteRecord));
  BYTE* pQuotePart = bytes.data() + sizeof(QuoteRecord);
  // Copies the smaller of the two sizes: a layout of 100 bytes declared as 120 ends in 20 zeros,
  // and declared as 80 it loses its last 20.
  std::copy_n(m_quote.begin(), std::min(nQuote, m_quote.size()), pQuotePart);
  std::copy_n(m_tick.begin(), std::min(nTick, m_tick.size()), pQuotePart + nQuote);
}

}  // namespace hostkit
