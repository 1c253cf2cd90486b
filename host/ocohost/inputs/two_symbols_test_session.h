// The tests' session of two symbols, 8888.TW and IXF.TF, for the tick readers' tests.
#ifndef HOST_OCOHOST_INPUTS_TWO_SYMBOLS_TEST_SESSION_H_
#define HOST_OCOHOST_INPUTS_TWO_SYMBOLS_TEST_SESSION_H_

#include <gtest/gtest.h>

#include <string>

#include "host/ocohost/inputs/session.h"

namespace ocohost {

// The order's type decides whether 8888.TW may trade below zero (a spread may).
inline Session TwoSymbols(const char* pszOrderType = "stock") {
  Session session;
  InputError error;
  std::string strText = R"(ticks = "t.csv"
[exchanges]
TW = 1
TF = 2
[[symbols]]
id = "8888.TW"
name = "x"
type = 2
decimals = 2
[[symbols]]
id = "IXF.TF"
name = "y"
type = 1
decimals = 0
exchange = "TF"
code = "IXF"
[order]
symbol = "8888.TW"
side = "B"
volume = 1
type = "@"
[panel]
price1 = "2"
price2 = "1"
)";
  strText.replace(strText.find('@'), 1, pszOrderType);
  EXPECT_TRUE(ParseSession(strText, "s.toml", &session, &error)) << error.Text();
  return session;
}

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TWO_SYMBOLS_TEST_SESSION_H_
