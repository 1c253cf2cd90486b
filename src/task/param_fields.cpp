// The task's parameter fields as pieces of one shared text.
#include "src/task/param_fields.h"

#include <assert.h>
#include <string.h>

#include <string>

// Keeps the parameter fields as start and length pairs into one string. Split takes the pairs from
// the reader and leaves the string as it came, while SetAt and SetSize go through Join, which
// builds a new string from the field values. Both ways end in Place, which replaces text, pairs
// and count together so that they agree.
CParamFields::~CParamFields() {
  if (m_bWide) delete[] Wide();
}

int* CParamFields::Wide() const {
  int* pWide = nullptr;
  // Copied bytewise, since the 16-bit array need not be aligned for a pointer. The result means
  // something only while m_bWide is set.
  memcpy(&pWide, m_arrNarrow, sizeof pWide);
  return pWide;
}

void CParamFields::SetWide(int* pWide) {
  static_assert(sizeof pWide <= sizeof m_arrNarrow, "the pointer fits the room");
  memcpy(m_arrNarrow, &pWide, sizeof pWide);
}

const CString CParamFields::GetAt(INT_PTR nIndex) const {
  const std::string_view view = View(nIndex);
  if (view.empty()) return CString();
  return CString(view.data(), static_cast<int>(view.size()));
}

std::string_view CParamFields::View(INT_PTR nIndex) const {
  assert(nIndex >= 0 && nIndex < m_nCount);
  const int k = static_cast<int>(nIndex);
  return std::string_view(m_strText.GetString() + Start(k), static_cast<size_t>(Length(k)));
}

void CParamFields::Split(const CString& strParam, const CParamReader& reader) {
  int arrStart[kParamFieldCount];
  int arrLength[kParamFieldCount];
  reader.FieldPieces(strParam, arrStart, arrLength);
  Place(strParam, arrStart, arrLength, kParamFieldCount);
}

void CParamFields::SetAt(INT_PTR nIndex, const CString& strValue) {
  assert(nIndex >= 0 && nIndex < m_nCount);
  Join(m_nCount, nIndex,
       std::string_view(strValue.GetString(), static_cast<size_t>(strValue.GetLength())));
}

void CParamFields::SetSize(INT_PTR nNewSize) {
  assert(nNewSize >= 0 && nNewSize <= kParamFieldCount);
  // Where assert is compiled out, this clamp keeps Join within its fixed arrays.
  if (nNewSize < 0) nNewSize = 0;
  if (nNewSize > kParamFieldCount) nNewSize = kParamFieldCount;
  // Index -1 matches no field, so every kept value is carried over.
  Join(static_cast<int>(nNewSize), -1, std::string_view());
}

void CParamFields::RemoveAll() {
  const int arrNone[1] = {0};
  Place(CString(), arrNone, arrNone, 0);
}

void CParamFields::Join(int nCount, INT_PTR nReplaced, std::string_view replacement) {
  std::string strJoined;
  int arrStart[kParamFieldCount];
  int arrLength[kParamFieldCount];
  for (int k = 0; k < nCount; ++k) {
    const std::string_view value =
        k == nReplaced ? replacement : (k < m_nCount ? View(k) : std::string_view());
    // No separators: "a","bc" with field 0 set to "xyz" becomes "xyzbc", starts 0 and 3, lengths 3
    // and 2.
    arrStart[k] = static_cast<int>(strJoined.size());
    arrLength[k] = static_cast<int>(value.size());
    strJoined.append(value);
  }
  // Always a buffer of its own, even for "": readers of Text() tell the change by it.
  CString strText(strJoined.data(), static_cast<int>(strJoined.size()));
  strText.GetBuffer(0);
  strText.ReleaseBuffer(static_cast<int>(strJoined.size()));
  Place(strText, arrStart, arrLength, nCount);
}

void CParamFields::Place(const CString& strText, const int* pStart, const int* pLength,
                         int nCount) {
  // No start or length exceeds the text's length, so 65535 still fits the narrow form and 65536
  // goes wide.
  const bool bWide = strText.GetLength() > UINT16_MAX;
  int* pWide = bWide ? new int[2 * kParamFieldCount]() : nullptr;  // nothing changed if it throws
  // Must precede the clearing below, which wipes the old pointer.
  if (m_bWide) delete[] Wide();
  for (uint16_t& n : m_arrNarrow) n = 0;
  if (bWide) SetWide(pWide);
  m_bWide = bWide;
  for (int k = 0; k < nCount; ++k) {
    if (bWide) {
      pWide[2 * k] = pStart[k];
      pWide[2 * k + 1] = pLength[k];
    } else {
      m_arrNarrow[2 * k] = static_cast<uint16_t>(pStart[k]);
      m_arrNarrow[2 * k + 1] = static_cast<uint16_t>(pLength[k]);
    }
  }
  m_nCount = static_cast<uint8_t>(nCount);
  m_strText = strText;
}
