// Semantic Versioning 2.0.0 versions: the strict text form and their order.
//
// The order is the usual precedence, made total by the build metadata: with
// everything else equal, a version with build metadata ranks above one
// without, identifiers compare one by one (numbers by value, and on equal
// value the one written with more leading zeros ranks higher), so two
// versions compare equal only when they are written identically.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // empty: a release
  std::vector<std::string> build;        // empty: no build metadata

  friend std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
  friend bool operator==(const SemVer& a, const SemVer& b) = default;
};

// Exactly MAJOR.MINOR.PATCH[-PRE][+BUILD]; nothing before or after.
core::Result<SemVer> parse_semver(std::string_view text);

}  // namespace quillet
