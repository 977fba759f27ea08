// Building code-point sets from range lists in the set and case-fold tests.
#pragma once

#include <vector>

#include "regex/code_point_set.hpp"

namespace quillet::core::regex::test_support {

using Ranges = std::vector<CodePointRange>;

inline CodePointSet set_of(const Ranges& ranges) {
  CodePointSet set;
  for (const CodePointRange& r : ranges) set.add_range(r.first, r.last);
  return set;
}

}  // namespace quillet::core::regex::test_support
