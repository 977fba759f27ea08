// A cursor over the pattern text for the parser, and the first error it hit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "regex/utf8.hpp"

namespace quillet::core::regex {

class PatternReader {
 public:
  explicit PatternReader(std::string_view pattern) : pattern_(pattern) {}

  bool at_end() const { return pos_ >= pattern_.size(); }
  std::size_t offset() const { return pos_; }
  // The byte `ahead` places on, or '\0' past the end (check at_end() for a real NUL).
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < pattern_.size() ? pattern_[pos_ + ahead] : '\0';
  }
  std::string_view rest() const { return pattern_.substr(pos_); }
  bool looking_at(std::string_view prefix) const { return rest().starts_with(prefix); }
  void skip(std::size_t bytes) { pos_ += bytes; }
  bool consume(char c) {
    if (at_end() || pattern_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool consume(std::string_view prefix) {
    if (!looking_at(prefix)) return false;
    pos_ += prefix.size();
    return true;
  }
  // The next code point; the pattern has been checked to be valid UTF-8.
  char32_t next_code_point() { return decode_utf8(pattern_, pos_); }

  // Records the first error, naming the byte where the faulty construct starts.
  // Returns false so that callers can `return fail(...)`.
  bool fail_at(std::size_t offset, const std::string& message) {
    if (error_.empty()) error_ = message + " (at byte " + std::to_string(offset) + ")";
    return false;
  }
  bool fail(const std::string& message) { return fail_at(pos_, message); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string_view pattern_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace quillet::core::regex
