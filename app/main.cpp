// quillet: the desktop application. Reads no argument, option or variable.
#include "app/shell/run.hpp"

int main() { return quillet::run(); }
