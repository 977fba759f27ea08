#include "phone.hpp"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <clocale>

namespace quillet::core {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

std::string region_of_locale_name(std::string_view name) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos || underscore + 3 > name.size()) return "ZZ";
  std::string region(name.substr(underscore + 1, 2));
  for (char& c : region) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return "ZZ";
  }
  return region;
}

}  // namespace

const std::string& locale_phone_region() {
  static const std::string region = [] {
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return region_of_locale_name(name != nullptr ? name : "C");
  }();
  return region;
}

bool is_phone_number(std::string_view candidate, std::string_view region) {
  std::size_t digits = 0;
  for (char c : candidate) digits += (c >= '0' && c <= '9') ? 1 : 0;
  if (digits < 7 || digits > 15) return false;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  PhoneNumber number;
  const std::string parse_region = !candidate.empty() && candidate.front() == '+' ? "ZZ" : std::string(region);
  if (parse_region == "ZZ" && (candidate.empty() || candidate.front() != '+')) return false;
  if (util.Parse(std::string(candidate), parse_region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) {
    return false;
  }
  return util.IsValidNumber(number);
}

bool is_phone_number(std::string_view candidate) {
  return is_phone_number(candidate, locale_phone_region());
}

}  // namespace quillet::core
