/*
 * Maps a finding type to its name and a numeric sensitivity to one of three levels.
 */
#include "quillet/core/types.hpp"

namespace quillet::core {

std::string_view finding_type_name(FindingType type) {
  // Indexed by the enum's value, so the names must keep its order.
  static constexpr std::array<std::string_view, FINDING_TYPE_COUNT> NAMES = {
      "EMAIL", "API_KEY",     "PHONE",      "CREDENTIAL",  "SSN",    "JWT",
      "CREDIT_CARD", "IP_ADDRESS", "PRIVATE_KEY", "SECRET", "CUSTOM", "IBAN",
  };
  return NAMES[static_cast<std::size_t>(type)];
}

SensitivityLevel sensitivity_level(Sensitivity sensitivity) {
  // 33 is Low, 34 and 66 are Medium, 67 is High.
  if (sensitivity < 34) return SensitivityLevel::Low;
  if (sensitivity <= 66) return SensitivityLevel::Medium;
  return SensitivityLevel::High;
}

}  // namespace quillet::core
