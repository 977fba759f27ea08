#include "quillet/core/types.hpp"

namespace quillet::core {

std::string_view finding_type_name(FindingType type) {
  static constexpr std::array<std::string_view, FINDING_TYPE_COUNT> NAMES = {
      "EMAIL", "API_KEY",     "PHONE",      "CREDENTIAL",  "SSN",    "JWT",
      "CREDIT_CARD", "IP_ADDRESS", "PRIVATE_KEY", "SECRET", "CUSTOM",
  };
  return NAMES[static_cast<std::size_t>(type)];
}

std::string_view redaction_mode_name(RedactionMode mode) {
  switch (mode) {
    case RedactionMode::Mask:
      return "mask";
    case RedactionMode::Remove:
      return "remove";
    case RedactionMode::Tokenize:
      return "tokenize";
  }
  return "mask";
}

SensitivityLevel sensitivity_level(Sensitivity sensitivity) {
  if (sensitivity < 34) return SensitivityLevel::Low;
  if (sensitivity <= 66) return SensitivityLevel::Medium;
  return SensitivityLevel::High;
}

}  // namespace quillet::core
