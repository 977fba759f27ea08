// quillet-automation: the same application, drivable by WebDriver and not
// single-instance, for the end-to-end tests. Never shipped.
#include "app/shell/run.hpp"

int main() { return quillet::run(quillet::RunOptions{.allow_automation = true}); }
