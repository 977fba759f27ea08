// Telling date and time formats from number formats (XLS, XLSX, XLSB all
// store a date as a number whose cell format shows it as a date).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quillet {

// Days between the 1900 and 1904 date systems' day zero.
inline constexpr double DAYS_1904_TO_1900 = 1462;

// Whether a format code shows a date or time: it uses d, m, y, h or s
// outside quoted text, escapes and [colour]/[condition] brackets, or an
// elapsed-time bracket such as [h].
bool is_date_format_code(std::string_view code);
// Whether a format code shows elapsed time ([h]:mm, [mm]:ss): a duration,
// which counts from zero in both date systems.
bool is_duration_format_code(std::string_view code);

// The formats of one workbook: built-in identifiers plus its own codes.
class NumberFormats {
 public:
  void add(std::uint32_t id, std::string code) { custom_[id] = std::move(code); }
  bool is_date(std::uint32_t id) const;
  bool is_duration(std::uint32_t id) const;

 private:
  std::map<std::uint32_t, std::string> custom_;
};

}  // namespace quillet
