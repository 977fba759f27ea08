#include "pii_validators.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ascii_chars.hpp"
#include "phone.hpp"

namespace quillet::core {
namespace {

using namespace ascii;

std::string_view span_of(std::string_view text, std::size_t start, std::size_t end) {
  return text.substr(start, end - start);
}

std::string digits_of(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (is_digit(c)) digits += c;
  }
  return digits;
}

// Registered IBAN lengths by country code.
struct IbanLength {
  char country[3];
  std::uint8_t length;
};
constexpr IbanLength IBAN_LENGTHS[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27},
    {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
    {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24}, {"PL", 28},
    {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31},
    {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28},
    {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
};

// A run of digits written without separators that continues a number is a
// part of it, not a card: the fraction of a decimal ("2.6557914649950505414")
// or the whole part of one ("4111111111111111.5").
bool part_of_a_longer_number(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  if (!std::all_of(number.begin(), number.end(), is_digit)) return false;
  // "no.4111..." after a word is an abbreviation, not a decimal point.
  if (start >= 1 && text[start - 1] == '.' && (start < 2 || !is_letter(text[start - 2]))) return true;
  return end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1]);
}

// Whether the digits at `start` continue an IBAN-shaped run: groups of
// capitals and digits, one space or hyphen apart, the first of which opens
// with a country and check digits ("RS35 2600 0560 ..."). Such a run with a
// wrong checksum is a mistyped account, not a card.
bool inside_iban_shape(std::string_view text, std::size_t start) {
  std::size_t group_start = start;
  while (group_start >= 2 && (text[group_start - 1] == ' ' || text[group_start - 1] == '-')) {
    std::size_t i = group_start - 1;
    while (i > 0 && (is_upper(text[i - 1]) || is_digit(text[i - 1]))) --i;
    if (i == group_start - 1) break;
    group_start = i;
  }
  if (group_start == start || group_start + 4 > text.size()) return false;
  if (group_start > 0 && is_alnum(text[group_start - 1])) return false;
  return is_upper(text[group_start]) && is_upper(text[group_start + 1]) && is_digit(text[group_start + 2]) &&
         is_digit(text[group_start + 3]);
}

// The first number of a dotted address.
unsigned first_octet(std::string_view ip) {
  unsigned value = 0;
  for (std::size_t i = 0; i < ip.size() && is_digit(ip[i]); ++i) value = value * 10 + static_cast<unsigned>(ip[i] - '0');
  return value;
}

// Addresses that point at no one: "this network" 0.0.0.0/8 (0.0.0.0 binds
// every interface), loopback 127.0.0.0/8, and from 224 up the multicast
// groups, the reserved block, the broadcast address and the netmasks
// (255.255.255.0).
bool ipv4_identifies_no_one(std::string_view ip) {
  const unsigned first = first_octet(ip);
  return first == 0 || first == 127 || first >= 224;
}

// Whether the text just before `start`, less quotes, brackets, colons and
// white space, ends with one of `words` (lower case).
bool follows_word(std::string_view text, std::size_t start, std::initializer_list<std::string_view> words) {
  std::string_view before = text.substr(0, start);
  while (!before.empty() && (before.back() == ' ' || before.back() == ':' || before.back() == '"' ||
                             before.back() == '\'' || before.back() == '(' || before.back() == '=')) {
    before.remove_suffix(1);
  }
  for (std::string_view word : words) {
    if (before.size() < word.size()) continue;
    const std::string_view tail = before.substr(before.size() - word.size());
    if (equals_lowered(tail, word) && (before.size() == word.size() || !is_letter(before[before.size() - word.size() - 1]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool iban_valid(std::string_view text) {
  std::string iban;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    if (!is_alnum(c)) return false;
    iban += static_cast<char>(is_lower(c) ? c - 'a' + 'A' : c);
  }
  if (iban.size() < 15 || !is_upper(iban[0]) || !is_upper(iban[1])) return false;
  const auto known = std::find_if(std::begin(IBAN_LENGTHS), std::end(IBAN_LENGTHS),
                                  [&](const IbanLength& l) { return iban.compare(0, 2, l.country) == 0; });
  if (known == std::end(IBAN_LENGTHS) || known->length != iban.size()) return false;
  // The first four characters move to the end; letters count as 10 to 35.
  const std::string moved = iban.substr(4) + iban.substr(0, 4);
  unsigned remainder = 0;
  for (char c : moved) {
    const unsigned value = is_digit(c) ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
    remainder = value >= 10 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
  }
  return remainder == 1;
}

bool ssn_valid(std::string_view ssn) {
  const std::string digits = digits_of(ssn);
  if (digits.size() != 9) return false;
  const std::string_view d(digits);
  const std::string_view area = d.substr(0, 3);
  return area != "000" && area != "666" && area[0] != '9' && d.substr(3, 2) != "00" && d.substr(5) != "0000";
}

bool check_luhn(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  return luhn_valid(number) && card_brand_issues(digits_of(number)) &&
         !part_of_a_longer_number(text, start, end) && !inside_iban_shape(text, start);
}

bool check_labelled_card(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  return luhn_valid(number) && card_brand_issues(digits_of(number)) && !part_of_a_longer_number(text, start, end);
}

bool check_iban(std::string_view text, std::size_t start, std::size_t end) {
  return iban_valid(span_of(text, start, end));
}

bool check_ssn(std::string_view text, std::size_t start, std::size_t end) {
  return ssn_valid(span_of(text, start, end));
}

// The line around `at`, at most 256 bytes to either side: a minified file
// is one line of megabytes, and each candidate on it must not read it all.
static std::string_view line_around(std::string_view text, std::size_t at) {
  constexpr std::size_t REACH = 256;
  const std::size_t floor = at > REACH ? at - REACH : 0;
  std::size_t begin = at;
  while (begin > floor && text[begin - 1] != '\n') --begin;
  const std::size_t ceiling = std::min(text.size(), at + REACH);
  std::size_t stop = at;
  while (stop < ceiling && text[stop] != '\n') ++stop;
  return text.substr(begin, stop - begin);
}

// Whether `line` holds one of `words` as a word of its own, parts of names
// ("EXTENSION_OID_KEY", "kVersion") counted as words.
static bool line_has_word(std::string_view line, std::initializer_list<std::string_view> words) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (!is_letter(line[i])) {
      ++i;
      continue;
    }
    std::size_t stop = i + 1;
    while (stop < line.size() && is_letter(line[stop]) && !(is_upper(line[stop]) && is_lower(line[stop - 1]))) ++stop;
    const std::string_view word = line.substr(i, stop - i);
    for (std::string_view wanted : words) {
      if (equals_lowered(word, wanted)) return true;
    }
    i = stop;
  }
  return false;
}

// Whether `line` holds a version of three numbers ("2.46.0"), besides the
// span [skip_from, skip_to).
static bool line_has_version(std::string_view line, std::size_t skip_from, std::size_t skip_to) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (!is_digit(line[i]) || (i > 0 && (is_alnum(line[i - 1]) || line[i - 1] == '.'))) {
      ++i;
      continue;
    }
    std::size_t stop = i;
    std::size_t dots = 0;
    while (stop < line.size() && (is_digit(line[stop]) || (line[stop] == '.' && stop + 1 < line.size() &&
                                                            is_digit(line[stop + 1])))) {
      if (line[stop] == '.') ++dots;
      ++stop;
    }
    if (dots == 2 && (stop <= skip_from || i >= skip_to)) return true;
    i = stop;
  }
  return false;
}

// A dotted quad whose first number has one digit is more often a version,
// an object identifier or a section ("1.8.0.60", "2.5.29.14", "8.2.4.44")
// than an address: it is taken for one after a name and a hyphen
// ("libfpx-1.2.0.14"), before a packaging suffix ("1.0.99.2+dfsg"), on a
// line that speaks of versions or identifiers or that holds another version
// ("glib 2.46.0 breaks Sun Java JVM 1.8.0.60").
static bool reads_as_version(std::string_view text, std::size_t start, std::size_t end) {
  if (end - start < 2 || text[start + 1] != '.') return false;
  if (start >= 2 && text[start - 1] == '-' && is_alnum(text[start - 2])) return true;
  if (end < text.size() && (text[end] == '+' || text[end] == '~')) return true;
  const std::string_view line = line_around(text, start);
  const std::size_t offset = start - static_cast<std::size_t>(line.data() - text.data());
  return line_has_version(line, offset, offset + (end - start)) ||
         line_has_word(line, {"version", "versions", "release", "releases", "released", "new", "news", "changes",
                              "changelog", "upgrade", "upgraded", "update", "updated", "oid", "oids", "object",
                              "section", "sections", "spec", "specs", "rfc", "clause", "patch", "build"});
}

bool check_ipv4(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view span = span_of(text, start, end);
  const std::string_view ip = span.substr(0, span.find('/'));
  if (ipv4_identifies_no_one(ip)) return false;
  // Part of a longer dotted run ("1.2.3.4.5", "2.10.3.4-beta"): a version.
  if (end < text.size()) {
    const char next = text[end];
    if (next == '.' && end + 1 < text.size() && is_alnum(text[end + 1])) return false;
    if (next == '-' && end + 1 < text.size() && is_letter(text[end + 1])) return false;
    // A Debian revision ("3.16.2.1-2"); a range of addresses
    // ("10.0.0.1-10.0.0.20") goes on with another address.
    if (next == '-' && end + 1 < text.size() && is_digit(text[end + 1])) {
      std::size_t dots = 0;
      std::size_t i = end + 1;
      for (; i < text.size() && (is_digit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') ++dots;
      }
      if (dots < 3) return false;
    }
  }
  if (start >= 2 && text[start - 1] == '.' && is_digit(text[start - 2])) return false;
  if (start >= 1 && (text[start - 1] == 'v' || text[start - 1] == 'V')) return false;
  // A Debian changelog's heading: "dpkg (1.16.4.3) unstable; urgency=low".
  if (start >= 1 && text[start - 1] == '(' && end < text.size() && text[end] == ')') {
    const std::string_view line = text.substr(end, text.find('\n', end) - end);
    if (line.find("urgency=") != std::string_view::npos) return false;
  }
  // Four one-digit numbers read as a version (1.2.3.4) far more often than as
  // an address; the few such public addresses are well-known resolvers.
  if (ip.size() == 7 || reads_as_version(text, start, start + ip.size())) return false;
  // "version 10.2.0.1", "release 4.10.1.2", ".. versionadded:: 2.7.10.1";
  // an object identifier, ObjectIdentifier("2.5.29.14") or "OBJECT :1.3.101.110";
  // a section, "section 19.6.1.2", "§17.3.2.36".
  if (follows_word(text, start, {"version", "release", "ver", "build", "versionadded", "versionchanged",
                                 "deprecated", "objectidentifier", "object", "oid", "section", "clause", "since"})) {
    return false;
  }
  std::string_view before = text.substr(0, start);
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  const std::string_view section = "\xC2\xA7";
  return !(before.size() >= section.size() && before.substr(before.size() - section.size()) == section);
}

bool check_ipv6(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view span = span_of(text, start, end);
  const auto is_word_or_colon = [](char c) {
    return is_alnum(c) || c == ':' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  };
  if (start > 0 && is_word_or_colon(text[start - 1])) return false;
  // A full stop may end a sentence; before a digit or letter it continues a
  // dotted run the address is only a piece of.
  if (end < text.size() && is_word_or_colon(text[end])) return false;
  if (end + 1 < text.size() && text[end] == '.' && is_alnum(text[end + 1])) return false;
  const std::size_t suffix = std::min(span.find('%'), span.find('/'));
  const bool zone_or_prefix = suffix != std::string_view::npos;
  const std::string address(span.substr(0, suffix));
  if (suffix != std::string_view::npos && span[suffix] == '/') {
    const std::string_view length = span.substr(suffix + 1);
    if (length.empty() || length.size() > 3 || !std::all_of(length.begin(), length.end(), is_digit) ||
        std::stoi(std::string(length)) > 128) {
      return false;
    }
  }
  in6_addr parsed{};
  if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
  // Loopback (::1 however written), the unspecified ::, multicast groups,
  // and the IPv4 addresses that identify no one written in IPv6 (::ffff:127.0.0.1).
  if (IN6_IS_ADDR_LOOPBACK(&parsed) || IN6_IS_ADDR_UNSPECIFIED(&parsed) || IN6_IS_ADDR_MULTICAST(&parsed)) {
    return false;
  }
  if (IN6_IS_ADDR_V4MAPPED(&parsed) || IN6_IS_ADDR_V4COMPAT(&parsed)) {
    const unsigned first = parsed.s6_addr[12];
    if (first == 0 || first == 127 || first >= 224) return false;
  }
  // Code such as "a::b" or "add::dec" parses too: ask for three groups or
  // more, or for a zone or prefix length after a group of three hex digits
  // or more ("fe80::1%eth0", "2001:db8::/32").
  int groups = 0;
  std::size_t longest = 0;
  std::size_t i = 0;
  while (i < address.size()) {
    if (address[i] == ':') {
      ++i;
      continue;
    }
    ++groups;
    const std::size_t from = i;
    while (i < address.size() && address[i] != ':') ++i;
    longest = std::max(longest, i - from);
  }
  // An IPv4 address as the last 32 bits stands for two groups.
  if (address.find('.') != std::string::npos) ++groups;
  return groups >= 3 || (zone_or_prefix && longest >= 3);
}

bool check_email(std::string_view text, std::size_t start, std::size_t /*end*/) {
  // user:password@host inside a URL is a credential, not an address, even
  // when the match begins inside the password (":Tr0ub4dor&3@db"): the
  // token holds scheme://user: before the match, with no / or @ between.
  std::size_t from = start;
  while (from > 0 && start - from < 512) {
    const char c = text[from - 1];
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '"' || c == '\'' || c == '<') break;
    --from;
  }
  const std::string_view before = text.substr(from, start - from);
  const std::size_t scheme = before.rfind("://");
  if (scheme == std::string_view::npos) return true;
  const std::string_view userinfo = before.substr(scheme + 3);
  return userinfo.find(':') == std::string_view::npos || userinfo.find_first_of("/@") != std::string_view::npos;
}

// Three, two and four digits parted by hyphens: the shape of an SSN, which
// some regions' lax numbering would also take for a phone.
static bool shaped_as_ssn(std::string_view number) {
  return number.size() == 11 && number[3] == '-' && number[6] == '-' && digits_of(number).size() == 9;
}

// Two groups of digits read as a phone only with ten digits or more and a
// space or hyphen between them ("030 12345678"), or after a trunk 0 with
// the subscriber's number in one piece ("01 7204164", "09-7419985");
// shorter pairs and dotted ones are as often codes, versions and clause
// numbers ("0621 0650", "03.0123456").
static bool grouped_as_a_phone(std::string_view number) {
  std::vector<std::size_t> groups;
  bool dot = false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (is_digit(number[i]) && (i == 0 || !is_digit(number[i - 1]))) groups.push_back(0);
    if (is_digit(number[i])) ++groups.back();
    dot = dot || number[i] == '.';
  }
  if (groups.size() >= 3) return true;
  if (dot) return false;
  const std::size_t digits = digits_of(number).size();
  const bool trunk = number.front() == '0' || (number.front() == '(' && number.size() > 1 && number[1] == '0');
  return digits >= 10 || (trunk && groups.size() == 2 && digits >= 9 && groups[1] >= 6);
}

// A date written with separators: "02-16-2006", "2006-02-16", "16.02.06".
static bool shaped_as_date(std::string_view number) {
  std::vector<unsigned> values;
  std::vector<std::size_t> widths;
  for (std::size_t i = 0; i < number.size();) {
    if (!is_digit(number[i])) {
      ++i;
      continue;
    }
    unsigned value = 0;
    const std::size_t from = i;
    while (i < number.size() && is_digit(number[i])) value = value * 10 + static_cast<unsigned>(number[i++] - '0');
    values.push_back(value);
    widths.push_back(i - from);
  }
  if (values.size() != 3) return false;
  const auto day_or_month = [](unsigned v) { return v >= 1 && v <= 31; };
  const auto year = [](unsigned v, std::size_t width) { return width == 2 || (width == 4 && v >= 1900 && v <= 2099); };
  if (widths[0] == 4) return year(values[0], 4) && day_or_month(values[1]) && day_or_month(values[2]);
  return widths[0] <= 2 && widths[1] <= 2 && day_or_month(values[0]) && day_or_month(values[1]) &&
         year(values[2], widths[2]);
}

// Bytes of a hex dump: the pairs of digits run on before or after the match
// ("... 1a 03 04 23 42 ff ...").
static bool inside_byte_dump(std::string_view text, std::size_t start, std::size_t end) {
  const auto hex = [](char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  const bool pair_after = end + 3 <= text.size() && text[end] == ' ' && hex(text[end + 1]) && hex(text[end + 2]) &&
                          (end + 3 == text.size() || !is_alnum(text[end + 3]));
  const bool pair_before = start >= 3 && text[start - 1] == ' ' && hex(text[start - 2]) && hex(text[start - 3]) &&
                           (start == 3 || !is_alnum(text[start - 4]));
  return pair_after || pair_before;
}

// Digits that run on past the match through a full stop, comma, colon or
// hyphen: coordinates in a vector path ".02.28.02.42.62-.27", a version.
static bool inside_number_run(std::string_view text, std::size_t start, std::size_t end) {
  const auto joins = [](char c) { return c == '.' || c == ',' || c == ':' || c == '-' || c == '/'; };
  if (start >= 1 && text[start - 1] == '.') return true;
  if (start >= 2 && joins(text[start - 1]) && is_digit(text[start - 2])) return true;
  return end + 1 < text.size() && joins(text[end]) && (is_digit(text[end + 1]) || text[end + 1] == '.');
}

// A number beside other numbers parted by spaces ("sizes 500 600 700 800
// 900 1000 1095", "failed tests: 571 612 1056") or after a sign that makes it
// an amount or an id ("$1234 5678", "#20 12 33 64").
static bool among_numbers(std::string_view text, std::size_t start, std::size_t end) {
  if (start >= 2 && text[start - 1] == ' ' && is_digit(text[start - 2])) return true;
  if (end + 1 < text.size() && text[end] == ' ' && is_digit(text[end + 1])) return true;
  if (start >= 1 && (text[start - 1] == '$' || text[start - 1] == '#' || text[start - 1] == '\\')) return true;
  // Arguments of a call: rgb(255 255 255 / 0.5).
  if (start >= 2 && text[start - 1] == '(' && is_alnum(text[start - 2])) return true;
  if (end + 1 < text.size() && text[end] == ' ' && text[end + 1] == '/') return true;
  const bool decimals = end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1]);
  return decimals || (end < text.size() && text[end] == '%');
}

// Two years parted by a hyphen or a space: "2003-2012", "1999 2004".
static bool years_apart(std::string_view number) {
  if (number.size() != 9 || (number[4] != '-' && number[4] != ' ')) return false;
  const auto year = [&](std::size_t at) {
    const std::string_view y = number.substr(at, 4);
    return (y.substr(0, 2) == "19" || y.substr(0, 2) == "20") && digits_of(y).size() == 4;
  };
  return year(0) && year(5);
}

// A number that is an operand: an arithmetic sign next to it, spaces aside
// ("- 13280000000*p**2").
static bool in_arithmetic(std::string_view text, std::size_t start, std::size_t end) {
  const auto sign = [](char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '='; };
  std::size_t before = start;
  while (before > 0 && start - before < 8 && text[before - 1] == ' ') --before;
  std::size_t after = end;
  while (after < text.size() && after - end < 8 && text[after] == ' ') ++after;
  return (before > 0 && sign(text[before - 1])) || (after < text.size() && sign(text[after]));
}

// A national number without a trunk prefix ("612 91 34 37", "9374 9558")
// has no mark of a phone but its grouping: it must have eight digits or
// more and stand apart from other numbers. A mobile number in one run
// ("13996375766") must be one of the region that writes them so.
static bool check_national_without_trunk(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  const std::string digits = digits_of(number);
  if (digits.size() < 8 || among_numbers(text, start, end) || inside_number_run(text, start, end) ||
      inside_byte_dump(text, start, end) || shaped_as_date(number)) {
    return false;
  }
  if (digits.size() == number.size()) {
    return digits.size() == 11 && !in_arithmetic(text, start, end) && is_phone_number(number, "CN");
  }
  return !years_apart(number) && (is_phone_number(number) || is_written_as_in_a_common_region(number));
}

bool check_north_american_phone(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  const bool mixed = number.find('.') != std::string_view::npos && number.find('-') != std::string_view::npos;
  // One digit over and over is an input mask: "(999) 999-9999".
  const std::string digits = digits_of(number);
  const bool one_digit = digits.find_first_not_of(digits.back()) == std::string::npos;
  return !mixed && !one_digit && !among_numbers(text, start, end);
}

bool check_phone(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  if (shaped_as_ssn(number) || inside_iban_shape(text, start)) return false;
  if (number.front() == '+') return is_phone_number(number);
  if (number.front() != '0' && number.front() != '(') return check_national_without_trunk(text, start, end);
  if (is_phone_number(number)) return true;
  return grouped_as_a_phone(number) && !shaped_as_date(number) && !inside_byte_dump(text, start, end) &&
         !inside_number_run(text, start, end) && is_written_as_in_some_region(number);
}

bool check_labelled_phone(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_of(text, start, end);
  return is_phone_number(number) || is_phone_number_in_some_region(number);
}

}  // namespace quillet::core
