// Test helper: texts are written in test sources as UTF-8, so a reader sees the Chinese, and
// compared with what the plug-in produces as CP950 bytes.
#ifndef TESTS_SUPPORT_CP950_H_
#define TESTS_SUPPORT_CP950_H_

#include <string>

// The CP950 bytes of a UTF-8 text. Aborts the test program when a character has no CP950 form:
// a test that compared against "?" would prove nothing.
std::string Cp950(const std::string& utf8);

#endif  // TESTS_SUPPORT_CP950_H_
