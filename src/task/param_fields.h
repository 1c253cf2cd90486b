// CParamFields: the task's parameter fields (ParamField, src/rule/oco_ids.h), field k at index
// k, as pieces of one text. A host keeps thousands of idle tasks: the text is the stored parameter
// string itself (its buffer shared), so no field holds a buffer of its own.
#ifndef SRC_TASK_PARAM_FIELDS_H_
#define SRC_TASK_PARAM_FIELDS_H_

#include <stdint.h>

#include <string_view>

#include "platform/afx/afx.h"
#include "src/rule/param_reader.h"

class CParamFields {
 public:
  CParamFields() = default;
  ~CParamFields();
  CParamFields(const CParamFields&) = delete;
  CParamFields& operator=(const CParamFields&) = delete;

  INT_PTR GetSize() const { return m_nCount; }
  // Field k as a string of its own; nIndex within GetSize(). Const: a field is written with
  // SetAt, never through what this returns.
  const CString GetAt(INT_PTR nIndex) const;
  const CString operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  // Field k without a copy; valid until the fields change.
  std::string_view View(INT_PTR nIndex) const;

  // The text the pieces are cut from. Every change of a field gives it a new buffer, so a
  // reader holding a copy of it knows whether the fields are still those it read.
  const CString& Text() const { return m_strText; }

  // The kParamFieldCount fields of strParam as the reader splits it, strParam's buffer shared.
  void Split(const CString& strParam, const CParamReader& reader);
  // Writing a field, or the count, joins the fields into a text of their own.
  void SetAt(INT_PTR nIndex, const CString& strValue);
  // At most kParamFieldCount; new fields read "".
  void SetSize(INT_PTR nNewSize);
  void RemoveAll();

 private:
  int Start(int k) const { return m_bWide ? Wide()[2 * k] : m_arrNarrow[2 * k]; }
  int Length(int k) const { return m_bWide ? Wide()[2 * k + 1] : m_arrNarrow[2 * k + 1]; }
  int* Wide() const;
  void SetWide(int* pWide);
  // Takes strText and the places of nCount fields in it.
  void Place(const CString& strText, const int* pStart, const int* pLength, int nCount);
  // The fields joined into one new text, nCount of them (those past GetSize() read "").
  void Join(int nCount, INT_PTR nReplaced, std::string_view replacement);

  CString m_strText;
  // Start and length of each field. A text too long for 16 bits keeps them on the heap, the
  // pointer in the first bytes here: a union would align the room to the pointer and widen it.
  uint16_t m_arrNarrow[2 * kParamFieldCount] = {};
  uint8_t m_nCount = 0;
  bool m_bWide = false;
};

#endif  // SRC_TASK_PARAM_FIELDS_H_
