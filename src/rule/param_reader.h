// Readers of the rule's parameter string, the 8-bit CP950 text in which the host stores a
// condition: the fields of ParamField (src/rule/oco_ids.h), each opening with its key ParamKey
// and running up to the next key, and in kParamProgress the progress of a fired condition as
// comma-terminated items. The writer is CkaTradeRule_Tarsel_OCO::BuildParam.
//
// The strings come back from the host holding whatever bytes it stored, so every reader stays
// within the string whatever it holds (a lone lead byte at the end, key texts inside values,
// any number of commas). Searches go through CString::Find, which never matches on the trail
// byte of a double-byte character.
//
// CParamReader has no data; any instance serves any caller.
#ifndef SRC_RULE_PARAM_READER_H_
#define SRC_RULE_PARAM_READER_H_

#include <windows.h>

#include "platform/afx/afx.h"
#include "src/rule/oco_ids.h"

class IHostService;

class CParamReader {
 public:
  // Empties *pFields and fills it with exactly kParamFieldCount values, field k at index k. An
  // absent field, or one that stands out of order, reads as "". Null: no-op.
  void SplitFields(CString strParam, CStringArray* pFields);
  // Where SplitFields finds the values: pStart[k] and pLength[k] for field k, both 0 for a value
  // that reads as "".
  void FieldPieces(const CString& strParam, int* pStart, int* pLength) const;

  // Empties *pItems and fills it with the comma-terminated items of kParamProgress, in order;
  // text after the last comma is dropped. No progress key gives no items. Null: no-op.
  void SplitProgress(CString strParam, CStringArray* pItems);

  // One part of a symbol text "first@second": nPart 1 gives first, 0 gives second, 2 gives the
  // host's symbol key for the two parts ("" without a service or when the host refuses), any
  // other nPart the whole text. A text without "@" comes back whole for every nPart.
  CString SymbolPart(CString strText, int nPart, IHostService* pService);

  // The plug-in's modal error box owned by hOwner (caption "訊息", error icon).
  void ShowErrorMessage(HWND hOwner, CString strText);
};

// When the progress of strParam holds at least one item, sets *pOut to the part of strParam
// before the first progress key and returns 1; otherwise returns 0 and leaves *pOut as it was. Null
// pOut returns 0.
int StripProgress(const CString& strParam, CString* pOut);

// A mode field (kParamOwnTrigger, kParamSendAtOnce) as the panel and task creation read it: whether
// the value of its leading decimal digits is non-zero. "", "0", " 1" and "-1" have none that are,
// so all read as 0; both readers must agree, or a stored condition shows one mode and runs the
// other.
bool ParamFlagSet(const CString& strValue);

#endif  // SRC_RULE_PARAM_READER_H_
