// A stand-in worker for the worker-process tests: writes each of its arguments on a line of its
// own (UTF-8; on Windows read as UTF-16), then, given "--lines N --exit K" as its first four,
// closes its stdin, writes N long numbered lines and ends with code K; otherwise it writes back
// each line of its stdin until it ends.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

int Probe(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) printf("%s\n", args[i].c_str());
  if (args.size() < 5 || args[1] != "--lines" || args[3] != "--exit") {
    fflush(stdout);
    char line[4096];
    while (fgets(line, sizeof line, stdin) != nullptr) {
      fputs(line, stdout);
      fflush(stdout);
    }
    return 0;
  }
  fclose(stdin);
  const std::string strFill(100, 'x');
  for (long i = 0, n = atol(args[2].c_str()); i < n; ++i) printf("%ld %s\n", i, strFill.c_str());
  fflush(stdout);
  return atoi(args[4].c_str());
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string str(n > 0 ? n : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &str[0], n, nullptr, nullptr);
    str.resize(strlen(str.c_str()));
    args.push_back(str);
  }
  return Probe(args);
}
#else
int main(int argc, char** argv) { return Probe(std::vector<std::string>(argv, argv + argc)); }
#endif
