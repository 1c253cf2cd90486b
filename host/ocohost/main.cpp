// ocohost's entry: the command line with the process's own streams. On Windows the command line
// is read in UTF-16 (wmain) and handed on in UTF-8, as every path inside ocohost is.
#include <iostream>
#include <string>
#include <vector>

#include "host/ocohost/command_line.h"
#include "host/ocohost/os/os.h"
#ifdef _WIN32
#include "host/ocohost/os/paths.h"
#endif

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(ocohost::Narrow(argv[i]));
  std::vector<const char*> utf8;
  for (const std::string& arg : args) utf8.push_back(arg.c_str());
  utf8.push_back(nullptr);
  ocohost::PrepareStdout();
  return ocohost::RunOcohost(argc, utf8.data(), std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  ocohost::PrepareStdout();
  return ocohost::RunOcohost(argc, argv, std::cout, std::cerr);
}
#endif
