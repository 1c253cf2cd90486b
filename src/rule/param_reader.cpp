#include "src/rule/param_reader.h"

#include "sdk/host_services.h"
#include "src/support/text.h"

namespace {

constexpr ParamKeyText kProgressKey = ParamKey(kParamProgress);

// The piece [nStart, nEnd); empty when the end lies before the start, as it does for a field
// whose value would end at an earlier key.
CString Piece(const CString& str, int nStart, int nEnd) {
  if (nEnd <= nStart) return CString();
  return str.Mid(nStart, nEnd - nStart);
}

}  // namespace

void CParamReader::FieldPieces(const CString& strParam, int* pStart, int* pLength) const {
  const int nLength = strParam.GetLength();
  int nFrom = 0;
  for (int k = 0; k < kParamFieldCount; ++k) {
    pStart[k] = 0;
    pLength[k] = 0;
    const int a = strParam.Find(ParamKey(k).szKey, nFrom);
    // Both keys are searched from the same place, so a field written after its successor
    // reads as "" instead of swallowing the fields between them.
    int b = strParam.Find(ParamKey(k + 1).szKey, nFrom);
    if (b < 0) b = nLength;
    if (a < 0) continue;
    const int nStart = a + kParamKeyLength;
    if (b > nStart) {
      pStart[k] = nStart;
      pLength[k] = b - nStart;
    }
    nFrom = nStart;
  }
}

void CParamReader::SplitFields(CString strParam, CStringArray* pFields) {
  if (pFields == nullptr) return;
  pFields->RemoveAll();
  int arrStart[kParamFieldCount];
  int arrLength[kParamFieldCount];
  FieldPieces(strParam, arrStart, arrLength);
  for (int k = 0; k < kParamFieldCount; ++k) {
    pFields->Add(arrLength[k] == 0 ? CString() : strParam.Mid(arrStart[k], arrLength[k]));
  }
}

void CParamReader::SplitProgress(CString strParam, CStringArray* pItems) {
  if (pItems == nullptr) return;
  pItems->RemoveAll();
  const int p = strParam.Find(kProgressKey.szKey);
  if (p < 0) return;
  // One walk from the key on, character by character: a Find from each comma would scan the
  // string from its start again to know where characters begin. Text after the last comma is
  // not an item.
  const char* s = strParam.GetString();
  const int n = strParam.GetLength();
  int nStart = p + kParamKeyLength;
  for (int i = nStart; i < n;) {
    if (s[i] == ',') {
      pItems->Add(Piece(strParam, nStart, i));
      nStart = ++i;
    } else {
      i += IsLeadByte950(static_cast<unsigned char>(s[i])) && i + 1 < n ? 2 : 1;
    }
  }
}

CString CParamReader::SymbolPart(CString strText, int nPart, IHostService* pService) {
  if (strText.IsEmpty()) return CString();
  const int p = strText.Find('@');
  if (p < 0) return strText;
  switch (nPart) {
    case 1:
      return strText.Left(p);
    case 0:
      return strText.Mid(p + 1);
    case 2: {
      if (pService == nullptr) return CString();
      CString strKey;
      if (!pService->MakeKeyFromParts(strText.Left(p), strText.Mid(p + 1), strKey))
        return CString();
      return strKey;
    }
    default:
      return strText;
  }
}

int StripProgress(const CString& strParam, CString* pOut) {
  if (pOut == nullptr) return 0;
  CStringArray items;
  CParamReader().SplitProgress(strParam, &items);
  if (items.GetSize() == 0) return 0;
  *pOut = strParam.Left(strParam.Find(kProgressKey.szKey));
  return 1;
}

bool ParamFlagSet(const CString& strValue) {
  for (int i = 0; i < strValue.GetLength() && strValue[i] >= '0' && strValue[i] <= '9'; ++i) {
    if (strValue[i] != '0') return true;
  }
  return false;
}
