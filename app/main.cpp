// quillet: the desktop application. It reads no option or variable except
// --help and --version, which print and exit without starting; any other
// argument is refused.
#include <cstdio>

#include "app/shell/command_line.hpp"
#include "app/shell/run.hpp"

int main(int argc, char** argv) {
  if (auto status = quillet::answer_command_line(argc, argv, stdout, stderr)) return *status;
  return quillet::run();
}
