// The parameter-string readers on any bytes a host may hand back: nine fields always, every value
// and item a piece of the input, nothing read past it.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "src/rule/param_reader.h"

namespace {

void Check(bool bOk) {
  if (!bOk) abort();
}

// The explicit length keeps NUL bytes inside the piece part of the search. An empty piece is found
// in any string, so an absent field or item passes.
bool PieceOf(const CString& strPiece, const std::string& strWhole) {
  return strWhole.find(std::string(strPiece.GetString(), strPiece.GetLength())) !=
         std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize > 1 << 12) return 0;
  const std::string strBytes(reinterpret_cast<const char*>(pData), nSize);
  const CString strParam(strBytes.data(), static_cast<int>(strBytes.size()));
  CParamReader reader;

  CStringArray fields;
  // SplitFields has to replace what the array held: were this entry kept beside the nine fields,
  // the count below would be ten.
  fields.Add("left over");
  reader.SplitFields(strParam, &fields);
  Check(fields.GetSize() == 9);
  for (INT_PTR i = 0; i < fields.GetSize(); ++i) Check(PieceOf(fields[i], strBytes));

  CStringArray items;
  items.Add("left over");
  reader.SplitProgress(strParam, &items);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    Check(items[i].Find(',') < 0);
    Check(PieceOf(items[i], strBytes));
  }

  CString strStripped = "untouched";
  const int nStripped = StripProgress(strParam, &strStripped);
  // The two readers must agree: StripProgress returns 1 exactly when SplitProgress finds at least
  // one item. On 0 the output keeps its old text; on 1 it is shorter than the input.
  Check(nStripped == (items.GetSize() > 0 ? 1 : 0));
  if (nStripped == 0) Check(strStripped == "untouched");
  if (nStripped != 0) Check(strStripped.GetLength() < strParam.GetLength());

  // Part 2 is held to its own rule below, so 3 is asked in its place and the loop runs -1, 0, 1,
  // 3, 3.
  for (int nPart = -1; nPart <= 3; ++nPart) {
    Check(PieceOf(reader.SymbolPart(strParam, nPart == 2 ? 3 : nPart, nullptr), strBytes));
  }
  Check(reader.SymbolPart(strParam, 2, nullptr).IsEmpty() || strParam.Find('@') < 0);
  ParamFlagSet(fields[2]);
  return 0;
}
