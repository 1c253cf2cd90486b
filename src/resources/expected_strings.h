// Test code: every id of the string table with the CP950 bytes its text must load to, as the
// build generated them from the UTF-8 source.
#ifndef SRC_RESOURCES_EXPECTED_STRINGS_H_
#define SRC_RESOURCES_EXPECTED_STRINGS_H_

#include <string>
#include <vector>

struct ExpectedString {
  unsigned int nID;
  std::string bytes;
};

inline const std::vector<ExpectedString>& AllStrings() {
  static const std::vector<ExpectedString> table = {
#define OCO_EXPECTED_STRING(id, text) {id, std::string(text, sizeof(text) - 1)},
#include "expected_strings.inc"
#undef OCO_EXPECTED_STRING
  };
  return table;
}

#endif  // SRC_RESOURCES_EXPECTED_STRINGS_H_
