// ocohost's entry: the command line with the process's own streams.
#include <iostream>

#include "host/ocohost/command_line.h"
#include "host/ocohost/os/os.h"

int main(int argc, char** argv) {
  ocohost::PrepareStdout();
  return ocohost::RunOcohost(argc, argv, std::cout, std::cerr);
}
