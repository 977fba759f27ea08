/*
 * Decides whether a piece of text is a phone number by parsing it with libphonenumber. The check
 * against one region costs a single parse, and a leading "+" overrides the region given. The
 * searches over a list of regions stop at the first that accepts, but a rejected candidate can
 * cost a parse per region, so their verdicts are kept in per-thread maps. The grouping checks run
 * the same search with one more condition, that the runs of digits match the library's national
 * format.
 */
#include "phone.hpp"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <clocale>
#include <set>
#include <unordered_map>
#include <vector>

namespace quillet::core {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

std::string region_of_locale_name(std::string_view name) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::size_t underscore = name.find('_');
  // Two characters must follow the underscore: "en_U" has size 4, and 2 + 3 exceeds it, so the
  // result is "ZZ".
  if (underscore == std::string_view::npos || underscore + 3 > name.size()) return "ZZ";
  std::string region(name.substr(underscore + 1, 2));
  for (char& c : region) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Tested after the change to upper case, so a numeric area such as "es_419" ends as "ZZ" and
    // not as "41".
    if (c < 'A' || c > 'Z') return "ZZ";
  }
  return region;
}

std::size_t digit_count(std::string_view text) {
  std::size_t digits = 0;
  for (char c : text) digits += (c >= '0' && c <= '9') ? 1 : 0;
  return digits;
}

// The lengths of the runs of digits: "020 7946 0958" gives 3 4 4.
std::vector<std::size_t> digit_groups(std::string_view text) {
  std::vector<std::size_t> groups;
  std::size_t run = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++run;
    } else if (run > 0) {
      groups.push_back(run);
      run = 0;
    }
  }
  // A run that reaches the end of the text has no separator after it to close it.
  if (run > 0) groups.push_back(run);
  return groups;
}

// The regions whose numbers are most often met.
const std::vector<std::string>& common_regions() {
  static const std::vector<std::string> regions = {
      "GB", "DE", "FR", "IT", "ES", "NL", "BE", "CH", "AT", "SE", "NO", "DK", "FI", "PL", "PT", "IE", "CZ", "TR",
      "RU", "UA", "JP", "KR", "CN", "HK", "TW", "SG", "IN", "AU", "NZ", "BR", "AR", "MX", "ZA", "US", "CA", "IL"};
  return regions;
}

// Every region the library knows, the common ones first: a valid number is
// then judged after a few parses, not hundreds.
const std::vector<std::string>& all_regions() {
  static const std::vector<std::string> regions = [] {
    std::vector<std::string> ordered = common_regions();
    std::set<std::string> set;
    PhoneNumberUtil::GetInstance()->GetSupportedRegions(&set);
    // Without this the common regions would stand in the list twice and be parsed twice for each
    // rejected number.
    for (const std::string& region : ordered) set.erase(region);
    ordered.insert(ordered.end(), set.begin(), set.end());
    return ordered;
  }();
  return regions;
}

// The regions of `regions` where `candidate` (no "+") is a valid number,
// passed to `accept` until it says yes.
template <typename Accept>
bool valid_in_a_region(std::string_view candidate, const std::vector<std::string>& regions, Accept accept) {
  const std::size_t digits = digit_count(candidate);
  // Cheap bounds that spare a parse in each region of the list.
  if (digits < 7 || digits > 15) return false;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  const std::string text(candidate);
  for (const std::string& region : regions) {
    PhoneNumber number;
    // Text that cannot be parsed for one region may still be a number in the next.
    if (util.Parse(text, region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) continue;
    // Regions can share a calling code, as the US and Canada share +1, so the number must belong
    // to this very region. When accept refuses, the search goes on with the next region.
    if (util.IsValidNumberForRegion(number, region) && accept(util, number)) return true;
  }
  return false;
}

// Verdicts on candidates already judged: the same numbers recur in a text.
// Bounded; cleared when full.
template <typename Judge>
bool remembered(std::unordered_map<std::string, bool>& verdicts, std::string_view candidate, Judge judge) {
  // The key is the exact text, separators included, because the grouping checks judge "020 7946
  // 0958" and "02079460958" differently. It holds no region list, so a map must serve one question
  // only.
  const std::string key(candidate);
  const auto it = verdicts.find(key);
  if (it != verdicts.end()) return it->second;
  // Clearing before the insertion keeps the map at 4096 entries or fewer.
  if (verdicts.size() >= 4096) verdicts.clear();
  const bool verdict = judge();
  verdicts.emplace(key, verdict);
  return verdict;
}

}  // namespace

const std::string& locale_phone_region() {
  static const std::string region = [] {
    // A null argument only queries the locale. A program starts in "C" until it calls setlocale
    // itself, so that call must come before the first use of this function; the region is then
    // fixed for the rest of the process.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return region_of_locale_name(name != nullptr ? name : "C");
  }();
  return region;
}

bool is_phone_number(std::string_view candidate, std::string_view region) {
  const std::size_t digits = digit_count(candidate);
  if (digits < 7 || digits > 15) return false;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  PhoneNumber number;
  // A number with "+" carries its own country code, so it is parsed with no default region.
  const std::string parse_region = !candidate.empty() && candidate.front() == '+' ? "ZZ" : std::string(region);
  // With neither a "+" nor a region, as in the C locale, national digits cannot be placed, so the
  // answer is no.
  if (parse_region == "ZZ" && (candidate.empty() || candidate.front() != '+')) return false;
  if (util.Parse(std::string(candidate), parse_region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) {
    return false;
  }
  // Valid in whichever region the number resolves to, which need not be the one passed in: a
  // Canadian number passes for "US".
  return util.IsValidNumber(number);
}

bool is_phone_number(std::string_view candidate) {
  return is_phone_number(candidate, locale_phone_region());
}

bool is_phone_number_in_some_region(std::string_view candidate) {
  if (!candidate.empty() && candidate.front() == '+') return is_phone_number(candidate, "ZZ");
  // One map per thread, so lookups need no lock.
  thread_local std::unordered_map<std::string, bool> verdicts;
  return remembered(verdicts, candidate, [&] {
    return valid_in_a_region(candidate, all_regions(),
                             [](const PhoneNumberUtil&, const PhoneNumber&) { return true; });
  });
}

// Whether `candidate` is valid in one of `regions` and grouped the way that
// region prints its national numbers. Verdicts are remembered per list.
static bool written_as_in(std::string_view candidate, const std::vector<std::string>& regions,
                          std::unordered_map<std::string, bool>& verdicts) {
  return remembered(verdicts, candidate, [&] {
    const std::vector<std::size_t> written = digit_groups(candidate);
    // A single run of digits has no grouping to compare, so it is refused before any parse.
    if (written.size() < 2) return false;
    return valid_in_a_region(candidate, regions, [&](const PhoneNumberUtil& util, const PhoneNumber& number) {
      std::string national;
      util.Format(number, PhoneNumberUtil::NATIONAL, &national);
      // Only the lengths of the runs count, not the separators: "020-7946-0958" gives 3 4 4 just
      // as "020 7946 0958" does.
      return digit_groups(national) == written;
    });
  });
}

bool is_written_as_in_some_region(std::string_view candidate) {
  thread_local std::unordered_map<std::string, bool> verdicts;
  return written_as_in(candidate, all_regions(), verdicts);
}

bool is_written_as_in_a_common_region(std::string_view candidate) {
  // A map apart from the one for all regions: a number refused here may be accepted there, and a
  // shared entry would give one list's verdict for the other.
  thread_local std::unordered_map<std::string, bool> verdicts;
  return written_as_in(candidate, common_regions(), verdicts);
}

}  // namespace quillet::core
