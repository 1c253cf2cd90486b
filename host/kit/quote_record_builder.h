// Makes QuoteRecords as the host's quote proxy hands them over, from the same layout table the
// plug-in reads them with (sdk/quote_layout.h).
//
//   hostkit::QuoteRecordBuilder b(1, "2330", 2, 1);   // exchange, code, quote type, tick type
//   b.SetTime(93000).SetPrice(60500);
//   b.Quote(5, '4');
//   b.Tick(48, 60500);
//   std::vector<BYTE> bytes = b.Build();
//   QuoteRecord* pQuote = hostkit::AsQuoteRecord(bytes);
//
// Each part is as large as its type's layout unless a size is set; the bytes that follow the
// header are exactly the declared sizes (zero-filled past the layout), so a reader that strays
// past a part runs off the record. Not thread-safe; one builder per record.
#ifndef HOST_KIT_QUOTE_RECORD_BUILDER_H_
#define HOST_KIT_QUOTE_RECORD_BUILDER_H_

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "sdk/quote_layout.h"
#include "sdk/quote_record.h"

namespace hostkit {

class QuoteRecordBuilder {
 public:
  // A part type outside its table gets no part (size 0) unless a size is set for it. The code
  // text keeps at most 21 bytes; a code of 21 bytes has no terminator.
  QuoteRecordBuilder(int nExchange, const std::string& strCode, int nQuoteType, int nTickType);

  // The header's fields as given, unchecked; each returns the builder.
  QuoteRecordBuilder& SetFlags(WORD wFlags);
  QuoteRecordBuilder& SetTime(int nTime);  // HHMMSS
  QuoteRecordBuilder& SetPrice(int nPrice);
  // The declared part sizes (0 or less: no bytes follow for the part). Build cuts what Quote
  // (Tick) wrote to a smaller size and pads it with zeros to a larger one.
  QuoteRecordBuilder& SetQuoteSize(int nSize);
  QuoteRecordBuilder& SetTickSize(int nSize);

  // Writes fValue into the field that carries nCode in the quote (tick) part, in the field's own
  // kind: integers are truncated toward zero and wrap to their width. Returns false, writing
  // nothing, when the part type does not carry nCode or carries it as a member, or when no
  // 64-bit integer stands for fValue (NaN, say) and the field is an integer.
  bool Quote(int nCode, double fValue);
  bool Tick(int nCode, double fValue);

  // Writes into a record that Build made, in place, as Quote (Tick) writes into the builder's
  // part: a replay patches the fields that change from tick to tick. False, writing nothing,
  // where Quote (Tick) would refuse or when the field lies past the part's declared size.
  static bool PatchQuote(QuoteRecord* pRecord, int nCode, double fValue);
  static bool PatchTick(QuoteRecord* pRecord, int nCode, double fValue);
  // The same in two steps, for a field written on every tick: where it lies in a record that
  // Build made (p null where a patch would refuse), then writing it there.
  struct Place {
    BYTE* p = nullptr;
    QuoteFieldKind eKind = QuoteFieldKind::I32;
  };
  static Place Locate(QuoteRecord* pRecord, QuotePart ePart, int nCode);
  // As a patch writes; false, writing nothing, for a null place.
  static bool Store(const Place& place, double fValue);
  // Store of an integer, inline: the same bytes as Store(place, nValue).
  static void StoreInt(const Place& place, int32_t nValue) {
    if (place.p == nullptr) return;
    switch (place.eKind) {
      case QuoteFieldKind::I32:
      case QuoteFieldKind::SETTLED_I32:
      case QuoteFieldKind::U32:
        memcpy(place.p, &nValue, 4);
        break;
      case QuoteFieldKind::I16: {
        const int16_t n16 = static_cast<int16_t>(nValue);
        memcpy(place.p, &n16, 2);
        break;
      }
      case QuoteFieldKind::I8:
      case QuoteFieldKind::CHAR_DEFAULT:
        *place.p = static_cast<BYTE>(nValue);
        break;
      case QuoteFieldKind::F64:
      case QuoteFieldKind::MEMBER:
        Store(place, nValue);
        break;
    }
  }

  // The record: header, quote part, tick part.
  std::vector<BYTE> Build() const;
  // The same into bytes, reusing its storage: a replay rebuilds one record per tick without
  // allocating.
  void BuildInto(std::vector<BYTE>& bytes) const;

 private:
  static bool Write(BYTE* pPart, size_t nPartSize, QuotePart ePart, int nType, int nCode,
                    double fValue);
  static Place Find(BYTE* pPart, size_t nPartSize, QuotePart ePart, int nType, int nCode);

  QuoteRecord m_header;
  std::vector<BYTE> m_quote;
  std::vector<BYTE> m_tick;
};

// The record at the start of bytes that Build made.
inline QuoteRecord* AsQuoteRecord(std::vector<BYTE>& bytes) {
  return reinterpret_cast<QuoteRecord*>(bytes.data());
}

}  // namespace hostkit

#endif  // HOST_KIT_QUOTE_RECORD_BUILDER_H_
