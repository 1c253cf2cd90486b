// Test code: ocohost's command line run inside the test process, a file read whole, and the
// stand-in modules built for the tests.
#ifndef HOST_OCOHOST_TESTING_RUN_OCOHOST_H_
#define HOST_OCOHOST_TESTING_RUN_OCOHOST_H_

#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/ocohost/command_line.h"
#include "host/ocohost/os/os.h"

namespace ocohost {
namespace test_support {

struct RunResult {
  int nCode = -1;
  std::string strOut;
  std::string strErr;
};

// Sets (or, with "", clears) an environment variable of this process.
inline void SetEnvironment(const std::string& strName, const std::string& strValue) {
#ifdef _WIN32
  _putenv_s(strName.c_str(), strValue.c_str());
#else
  if (strValue.empty()) {
    unsetenv(strName.c_str());
  } else {
    setenv(strName.c_str(), strValue.c_str(), 1);
  }
#endif
}

inline int TestProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

// Gives this test process a market's ledger of its own (never the user's, and not one another
// test process shares) unless OCOHOST_LEDGER names one already.
inline void UseOwnLedger() {
  const char* pszLedger = getenv("OCOHOST_LEDGER");
  if (pszLedger != nullptr && pszLedger[0] != 0) return;
  // Removed when the process ends: one test process each, hundreds a suite.
  struct Owned {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ocohost_test_ledger_" + std::to_string(TestProcessId()));
    ~Owned() {
      std::error_code error;
      std::filesystem::remove_all(dir, error);
    }
  };
  static Owned s_owned;
  SetEnvironment("OCOHOST_LEDGER", s_owned.dir.string());
}

// Runs `ocohost ARGS...` as the program's main would, capturing both streams.
inline RunResult RunWith(std::vector<std::string> args) {
  UseOwnLedger();
  args.insert(args.begin(), "ocohost");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  RunResult run;
  run.nCode = RunOcohost(static_cast<int>(argv.size()), argv.data(), out, err);
  run.strOut = out.str();
  run.strErr = err.str();
  return run;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A plug-in module that loads, exports both functions and whose GetTradeRule returns null
// (play/no_rule_module.cpp), beside the test program.
inline std::string NoRuleModule() {
#ifdef _WIN32
  return ExecutableDir() + "\\ocohost_no_rule_module.dll";
#else
  return ExecutableDir() + "/ocohost_no_rule_module.so";
#endif
}

}  // namespace test_support
}  // namespace ocohost

#endif  // HOST_OCOHOST_TESTING_RUN_OCOHOST_H_
