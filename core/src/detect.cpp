#include "quillet/core/detect.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "builtin_pattern.hpp"
#include "regex/regex.hpp"

namespace quillet::core {

const regex::Pattern& BuiltinPattern::compiled() const {
  std::call_once(once_, [this] {
    auto result = regex::Pattern::compile(source_);
    if (!result.ok()) {
      std::fprintf(stderr, "quillet: built-in pattern failed to compile: %s\n",
                   result.error().c_str());
      std::abort();
    }
    compiled_ = std::move(result.value());
  });
  return *compiled_;
}

const BuiltinPattern EMAIL_RE{R"([a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,})"};
// Stripe-style keys are joined by underscores in the wild (sk_live_...); the
// hyphenated form is accepted as well.
const BuiltinPattern API_KEY_RE{
    R"(\b(?:(?:sk|pk|rk)[-_](?:live|test)[-_][A-Za-z0-9]{6,})"
    R"(|gh[oprsu]_[A-Za-z0-9]{10,})"
    R"(|xox[baprs]-[A-Za-z0-9-]{10,})"
    R"(|AKIA[A-Z0-9]{16})\b)"};
const BuiltinPattern PHONE_RE{R"(\(?\b[0-9]{3}\)?[\s.-][0-9]{3}[\s.-][0-9]{4}\b)"};
const BuiltinPattern SSN_RE{R"(\b[0-9]{3}-[0-9]{2}-[0-9]{4}\b)"};
const BuiltinPattern JWT_RE{
    R"(\beyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\b)"};
const BuiltinPattern CREDIT_CARD_RE{
    R"(\b(?:4[0-9]{3}|5[1-5][0-9]{2}|3[47][0-9]{2}|6011)[ -]?[0-9]{4}[ -]?[0-9]{4}[ -]?[0-9]{1,4}\b)"};
const BuiltinPattern IP_ADDRESS_RE{
    R"(\b(?:(?:25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\.){3}(?:25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\b)"};
const BuiltinPattern PRIVATE_KEY_RE{
    R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]*?-----END [A-Z ]*PRIVATE KEY-----)"};
const BuiltinPattern CREDENTIAL_CONTEXT_RE{
    R"((?i)\b(?:token|secret|credential|password|api[_ -]?key)s?\b[\s:=\x22']{0,4}([A-Za-z0-9_-]{10,}))"};
const BuiltinPattern GENERIC_SECRET_RE{R"(\b[A-Za-z0-9+/_-]{24,}\b)"};

bool has_digit_and_letter(std::string_view text) {
  bool digit = false;
  bool letter = false;
  for (unsigned char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = true;
    if (digit && letter) return true;
  }
  return false;
}

using L = SensitivityLevel;
using C = Confidence;
using T = FindingType;

const Detector DETECTORS[DETECTOR_COUNT] = {
    {"Email Address", "Standard email format, very low false-positive rate.", 12, 0, nullptr,
     EMAIL_RE, T::EMAIL, L::Low, C::High},
    {"API Key / Token", "Matches a known provider key prefix (Stripe, GitHub, Slack, AWS).", 55, 0,
     nullptr, API_KEY_RE, T::API_KEY, L::Low, C::High},
    {"Phone Number",
     "Matches common US phone formatting, but can collide with other digit groups.", 12, 0,
     nullptr, PHONE_RE, T::PHONE, L::Medium, C::Medium},
    {"SSN", "Matches SSN formatting, but any XXX-XX-XXXX number would match.", 45, 0, nullptr,
     SSN_RE, T::SSN, L::Medium, C::Medium},
    {"JWT", "Three base64url segments separated by dots \u2014 near-zero false-positive rate.", 40,
     0, nullptr, JWT_RE, T::JWT, L::Medium, C::High},
    {"Credit Card", "Matches card-number formatting, but doesn't verify with a Luhn checksum.", 40,
     0, nullptr, CREDIT_CARD_RE, T::CREDIT_CARD, L::Medium, C::Medium},
    {"IP Address", "Valid IPv4 shape, but not every IP is sensitive.", 10, 0, nullptr,
     IP_ADDRESS_RE, T::IP_ADDRESS, L::Medium, C::Medium},
    {"Private Key Block", "PEM begin/end markers are unambiguous.", 90, 0, nullptr,
     PRIVATE_KEY_RE, T::PRIVATE_KEY, L::Medium, C::High},
    {"Labeled Credential",
     "Relies on a nearby keyword like \"password\" or \"token\" \u2014 context-dependent.", 55, 1,
     nullptr, CREDENTIAL_CONTEXT_RE, T::CREDENTIAL, L::High, C::Medium},
    {"High-Entropy Secret",
     "Pure entropy heuristic \u2014 random-looking strings can trigger this without being "
     "secrets.",
     30, 0, has_digit_and_letter, GENERIC_SECRET_RE, T::SECRET, L::High, C::Low},
};

namespace {

// The findings of one pattern over the whole text, in match order, without
// custom_label. A match whose group took no part, or whose text the
// validator rejects, is skipped.
void collect(const regex::Pattern& pattern, FindingType type, const regex::Subject& subject,
             std::size_t group, Validator validator, std::vector<Finding>& out) {
  const std::string_view text = subject.text();
  pattern.for_each_match(subject, group + 1, [&](const regex::MatchGroups& groups) {
    const auto& span = groups[group];
    if (!span) return;
    if (validator != nullptr && !validator(text.substr(span->start, span->end - span->start))) {
      return;
    }
    out.push_back(Finding{type, span->start, span->end, std::nullopt});
  });
}

// Custom patterns arrive with every call. Compiling a Unicode-aware pattern
// costs far more than scanning a short text, so each thread keeps the
// patterns it compiled, keyed by source. A pattern compiles to the same
// thing every time, so a cached result equals a fresh compile.
class CustomPatternCache {
 public:
  const regex::Pattern* get(const std::string& source) {
    auto it = entries_.find(source);
    if (it == entries_.end()) {
      if (entries_.size() >= MAX_ENTRIES) entries_.clear();
      auto compiled = regex::Pattern::compile(source);
      std::shared_ptr<const regex::Pattern> pattern;
      if (compiled.ok()) pattern = std::move(compiled.value());
      it = entries_.emplace(source, std::move(pattern)).first;
    }
    return it->second.get();
  }

 private:
  static constexpr std::size_t MAX_ENTRIES = 256;
  std::unordered_map<std::string, std::shared_ptr<const regex::Pattern>> entries_;
};

bool wants_ignore_case(const CustomPattern& custom) {
  return custom.flags && custom.flags->find('i') != std::string::npos;
}

}  // namespace

std::vector<Finding> scan_text(std::string_view text, Sensitivity sensitivity,
                               std::span<const CustomPattern> custom_patterns) {
  const SensitivityLevel level = sensitivity_level(sensitivity);
  const regex::Subject subject(text);
  std::vector<Finding> findings;

  for (const Detector& detector : DETECTORS) {
    if (detector.min_level > level) continue;
    collect(detector.regex.compiled(), detector.type, subject, detector.group, detector.validator,
            findings);
  }

  thread_local CustomPatternCache cache;
  for (const CustomPattern& custom : custom_patterns) {
    const std::string source =
        wants_ignore_case(custom) ? "(?i)" + custom.pattern : custom.pattern;
    const regex::Pattern* pattern = cache.get(source);
    if (pattern == nullptr) continue;  // does not compile: skipped without a word
    const std::size_t first = findings.size();
    collect(*pattern, FindingType::CUSTOM, subject, 0, nullptr, findings);
    for (std::size_t i = first; i < findings.size(); ++i) findings[i].custom_label = custom.label;
  }

  // Earlier start first; on equal starts the longer span first. Stable, so
  // identical spans keep table order, built-ins before custom patterns.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.start != b.start) return a.start < b.start;
    return a.end > b.end;
  });

  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (Finding& finding : findings) {
    if (kept.empty() || finding.start >= kept.back().end) kept.push_back(std::move(finding));
  }
  return kept;
}

}  // namespace quillet::core
