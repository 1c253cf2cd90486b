#include <iostream>

#include "host/ocohost/app.h"
#include "host/ocohost/os.h"

int main(int argc, char** argv) {
  ocohost::PrepareStdout();
  return ocohost::RunOcohost(argc, argv, std::cout, std::cerr);
}
