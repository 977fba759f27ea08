// The records that the detection engine and all of its callers pass around.
//
// Every offset is a byte offset into the UTF-8 text that was scanned, on a
// character boundary; spans are half-open [start, end). All records are plain
// values that own their strings and lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::core {

// What a finding is. The numeric code is the declaration order.
enum class FindingType : std::uint8_t {
  EMAIL,
  API_KEY,
  PHONE,
  CREDENTIAL,
  SSN,
  JWT,
  CREDIT_CARD,
  IP_ADDRESS,
  PRIVATE_KEY,
  SECRET,
  CUSTOM,
  IBAN,  // an international bank account number; after CUSTOM so earlier codes stay
};

inline constexpr std::size_t FINDING_TYPE_COUNT = 12;

// The name a type is written with wherever a finding is serialized: "EMAIL", "CREDIT_CARD", ...
std::string_view finding_type_name(FindingType type);

// The label of the custom pattern a finding came from. Every finding of one
// pattern shares a single copy of the label: a pattern that matches at every
// character of a long text must not copy a long label that many times.
// Compares by the label's text. Immutable, so safe to share across threads.
class CustomLabel {
 public:
  CustomLabel() = default;
  CustomLabel(std::nullopt_t) {}
  CustomLabel(std::optional<std::string> text)
      : text_(text ? std::make_shared<const std::string>(std::move(*text)) : nullptr) {}
  explicit CustomLabel(std::shared_ptr<const std::string> shared) : text_(std::move(shared)) {}

  bool has_value() const { return text_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const std::string& operator*() const { return *text_; }
  const std::string* operator->() const { return text_.get(); }

  friend bool operator==(const CustomLabel& a, const CustomLabel& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || *a.text_ == *b.text_);
  }
  friend bool operator==(const CustomLabel& a, std::string_view b) { return a.has_value() && *a.text_ == b; }

 private:
  std::shared_ptr<const std::string> text_;
};

// One detection. The matched value is not stored: it is text[start, end).
struct Finding {
  FindingType type = FindingType::EMAIL;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  // Present exactly when type is CUSTOM: the label of the pattern that matched, verbatim.
  CustomLabel custom_label;
  // The provider whose token format matched ("GitHub", "OpenAI"...), empty
  // when the finding is not a known provider's token. Views a static string.
  std::string_view provider = {};

  friend bool operator==(const Finding&, const Finding&) = default;
};

// One user-defined pattern, as the interface stores it.
struct CustomPattern {
  std::string id;       // the interface's identifier; the engine never reads it
  std::string label;    // becomes custom_label of every finding of the pattern
  std::string pattern;  // the regular expression
  // Only whether it contains "i" (case-insensitive) has an effect.
  std::optional<std::string> flags;
};

enum class RedactionMode : std::uint8_t { Mask, Remove, Tokenize };

// The interface sends 0 to 100; any 8-bit value is accepted.
using Sensitivity = std::uint8_t;

enum class SensitivityLevel : std::uint8_t { Low, Medium, High };

// Below 34 Low, 34 to 66 Medium, 67 and above High.
SensitivityLevel sensitivity_level(Sensitivity sensitivity);

// One piece of cleaned output: an unchanged slice of the input, or the
// replacement of one finding (then `redacted` is true and `type` is set).
struct Segment {
  std::string text;
  bool redacted = false;
  std::optional<FindingType> type;

  friend bool operator==(const Segment&, const Segment&) = default;
};

struct CleanResult {
  std::string sanitized;
  std::vector<Finding> findings;  // sorted by start, free of overlaps
  std::uint8_t leak_score = 100;  // 0 to 100, higher is safer
};

}  // namespace quillet::core
