/*
 * Reads version strings into SemVer values and puts those in order. parse_semver runs a Parser
 * over the text: three numbers joined by dots, then an optional pre-release list and an optional
 * build list, with at_ marking the next unread character throughout. The parsing steps return an
 * error or nullopt, and parse stops at the first error. Identifiers are stored as text, so
 * comparing them decides afresh whether they are numeric. The order goes through the three
 * numbers, the pre-release and the build list, and stops at the first difference.
 */
#include "app/update/semver.hpp"

#include <algorithm>
#include <optional>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

bool is_identifier_char(char c) {
  return ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// True for an empty view as well; identifiers() refuses empty segments before it asks.
bool is_numeric(std::string_view identifier) {
  return std::all_of(identifier.begin(), identifier.end(), ascii_digit);
}

std::string describe(char c) {
  // Control characters are written as hex so that the message stays readable: a line feed becomes
  // '\x0a'.
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
    static const char HEX[] = "0123456789abcdef";
    return std::string("'\\x") + HEX[(c >> 4) & 0xF] + HEX[c & 0xF] + "'";
  }
  return std::string("'") + c + "'";
}

// Walks the text once, left to right; every failure names where it stopped.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  core::Result<SemVer> parse() {
    if (text_.empty()) return core::make_error("empty string, expected a version number");
    SemVer version;
    if (auto error = number(version.major, "major")) return *error;
    if (auto error = dot("major")) return *error;
    if (auto error = number(version.minor, "minor")) return *error;
    if (auto error = dot("minor")) return *error;
    if (auto error = number(version.patch, "patch")) return *error;
    // The pre-release has to be tried before the build metadata. In "1.2.3+a-b" the '-' comes
    // after the '+' and is read as part of the build identifier "a-b".
    if (peek('-')) {
      ++at_;
      if (auto error = identifiers(version.pre_release, "pre-release", false)) return *error;
    }
    if (peek('+')) {
      ++at_;
      if (auto error = identifiers(version.build, "build metadata", true)) return *error;
    }
    if (at_ < text_.size()) {
      return core::make_error("unexpected character " + describe(text_[at_]) + " after " +
                              last_part_);
    }
    return version;
  }

 private:
  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

  std::optional<core::Error> number(std::uint64_t& out, const char* which) {
    const std::string what = std::string(which) + " version number";
    const std::size_t start = at_;
    while (at_ < text_.size() && ascii_digit(text_[at_])) ++at_;
    if (at_ == start) {
      if (at_ == text_.size()) return core::make_error("unexpected end of input while parsing " + what);
      return core::make_error("unexpected character " + describe(text_[at_]) + " while parsing " +
                              what);
    }
    // A lone "0" is valid, while "01" and "00" are not.
    if (at_ - start > 1 && text_[start] == '0') {
      return core::make_error("invalid leading zero in " + what);
    }
    out = 0;
    for (std::size_t i = start; i < at_; ++i) {
      const std::uint64_t digit = static_cast<std::uint64_t>(text_[i] - '0');
      // Tested before multiplying, since unsigned arithmetic would wrap unnoticed. At
      // 1844674407370955161 a further 5 gives exactly UINT64_MAX and passes; for a 6 the bound
      // drops to 1844674407370955160 and the number is refused.
      if (out > (UINT64_MAX - digit) / 10) return core::make_error("value of " + what + " is too large");
      out = out * 10 + digit;
    }
    last_part_ = what;
    return std::nullopt;
  }

  std::optional<core::Error> dot(const char* after) {
    const std::string what = std::string("after ") + after + " version number";
    if (at_ == text_.size()) return core::make_error("unexpected end of input " + what + ", expected '.'");
    if (text_[at_] != '.') {
      return core::make_error("unexpected character " + describe(text_[at_]) + " " + what +
                              ", expected '.'");
    }
    ++at_;
    return std::nullopt;
  }

  std::optional<core::Error> identifiers(std::vector<std::string>& out, const char* which,
                                         bool leading_zeros_allowed) {
    const std::string what = std::string(which) + " identifier";
    for (;;) {
      const std::size_t start = at_;
      while (at_ < text_.size() && is_identifier_char(text_[at_])) ++at_;
      const std::string_view identifier = text_.substr(start, at_ - start);
      if (identifier.empty()) {
        // Covers "1.0.0-", "1.0.0-a..b" and "1.0.0-+x", where a segment ends before it began. A
        // character that can't start an identifier, as in "1.0.0-_", gets the other message.
        if (at_ == text_.size() || text_[at_] == '.' || text_[at_] == '+') {
          return core::make_error("empty identifier segment in " + what);
        }
        return core::make_error("unexpected character " + describe(text_[at_]) + " in " + what);
      }
      // Applies to purely numeric identifiers: "01" is refused in a pre-release, but "0", "01a"
      // and, in build metadata, "01" are accepted.
      if (!leading_zeros_allowed && identifier.size() > 1 && identifier[0] == '0' &&
          is_numeric(identifier)) {
        return core::make_error("invalid leading zero in " + what);
      }
      // Copies the segment, so the SemVer doesn't depend on the parsed text staying alive.
      out.emplace_back(identifier);
      if (!peek('.')) break;
      ++at_;
    }
    last_part_ = what;
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string last_part_;
};

// Numbers by value, below every alphanumeric identifier; alphanumeric ones
// in ASCII order. Equal values: more leading zeros rank higher.
std::strong_ordering compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_numeric = is_numeric(a);
  const bool b_numeric = is_numeric(b);
  if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  if (!a_numeric) return a.compare(b) <=> 0;
  // Strips leading zeros; an identifier of zeros alone leaves an empty view, because npos is
  // capped to the size.
  const std::string_view a_digits = a.substr(std::min(a.find_first_not_of('0'), a.size()));
  const std::string_view b_digits = b.substr(std::min(b.find_first_not_of('0'), b.size()));
  // Without leading zeros the longer number is the larger, so "10" beats "9" without conversion,
  // and numbers too long for 64 bits still compare correctly.
  if (auto by_length = a_digits.size() <=> b_digits.size(); by_length != 0) return by_length;
  if (auto by_digits = a_digits.compare(b_digits) <=> 0; by_digits != 0) return by_digits;
  // Same value, so the length difference is the zeros: "007" ranks above "7".
  return a.size() <=> b.size();
}

// Identifier by identifier; with equal leading identifiers the longer list is greater.
std::strong_ordering compare_lists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto order = compare_identifiers(a[i], b[i]); order != 0) return order;
  }
  // Reached when the shorter list is a prefix of the other: "alpha" ranks below "alpha.1", and an
  // empty build list below a filled one.
  return a.size() <=> b.size();
}

}  // namespace

std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) {
  if (auto order = a.major <=> b.major; order != 0) return order;
  if (auto order = a.minor <=> b.minor; order != 0) return order;
  if (auto order = a.patch <=> b.patch; order != 0) return order;
  // A release ranks above any of its pre-releases.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  // Here both lists are empty or both are filled, so an empty pre-release can't be ranked lowest
  // by its length.
  if (auto order = compare_lists(a.pre_release, b.pre_release); order != 0) return order;
  return compare_lists(a.build, b.build);
}

core::Result<SemVer> parse_semver(std::string_view text) { return Parser(text).parse(); }

}  // namespace quillet
