// personal_data_recall [-v | -t TEXT]
//
// The share of personal data found whole, with its type, at sensitivity 60:
// phone numbers of many countries written the way people write them (with
// and without a word saying they are phones), card numbers of every brand in
// the published IIN ranges, SSNs, IBANs, IP addresses, e-mail addresses and
// values percent-encoded inside links. Also the share of near-misses
// (dates, versions, bad checksums...) that are reported. Run it under
// several locales: national phone numbers must not depend on the locale.
// Prints figures; never passes or fails.
#include <clocale>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "quillet/core/detect.hpp"

namespace {

using quillet::core::FindingType;

// One test text in three parts. found_whole joins them and works out the span of `value` from
// their lengths, so the parts hold the exact bytes to scan, spaces and punctuation included.
// `kind` names the row of the report the sample counts in, and `type` is the finding type a hit
// must have.
struct Sample {
  const char* kind;
  FindingType type;
  std::string before;
  std::string value;
  std::string after;
};

// Phone numbers of 30 countries as they are printed in their country, with
// and without a word that says they are phones.
const std::vector<Sample>& phone_samples() {
  // Built on the first call and kept until the program ends. main stores pointers to the elements,
  // so the vector must not change once it is built.
  static const std::vector<Sample> samples = [] {
    struct Row {
      const char* label;  // "" when the number stands alone
      const char* number;
    };
    const Row rows[] = {
        // United Kingdom
        {"", "020 7946 0958"}, {"", "07700 900123"}, {"Tel: ", "0161 496 0754"}, {"", "+44 20 7946 0321"},
        {"mobile ", "07700 900456"},
        // Germany
        {"", "030 12345678"}, {"Telefon: ", "089 1234567"}, {"Handy: ", "0151 23456789"}, {"", "+49 30 901820"},
        {"", "0170 1234567"},
        // France
        {"", "01 23 45 67 89"}, {"portable : ", "06 12 34 56 78"}, {"", "+33 1 42 68 53 00"},
        {"t\xC3\xA9l\xC3\xA9phone : ", "04 78 12 34 56"},
        // Japan
        {"", "090-1234-5678"}, {"\xE9\x9B\xBB\xE8\xA9\xB1 ", "03-3123-4567"}, {"", "+81 3-3123-4567"},
        {"", "06-6123-4567"},
        // South Korea
        {"", "010-1234-5678"}, {"phone ", "02-312-3456"}, {"", "+82 10-2345-6789"},
        // Brazil
        {"", "(11) 91234-5678"}, {"Tel.: ", "(21) 2345-6789"}, {"", "+55 11 91234-5678"},
        // Australia
        {"", "0412 345 678"}, {"", "(02) 9374 4000"}, {"", "+61 2 9374 4123"},
        // United States
        {"", "(415) 555-0132"}, {"", "(415)555-0132"}, {"", "1-800-555-0199"}, {"cell: ", "415.555.0176"},
        {"", "+1 212 555 0187"},
        // Italy
        {"", "06 6982 1234"}, {"cell. ", "333 123 4567"}, {"", "+39 02 1234 5678"},
        // Spain
        {"tel\xC3\xA9" "fono: ", "912 345 678"}, {"m\xC3\xB3vil ", "612 345 678"}, {"", "+34 612 34 56 78"},
        // Netherlands
        {"", "020-123 4567"}, {"", "06-12345678"}, {"", "+31 20 123 4567"},
        // Belgium
        {"", "02 234 56 78"}, {"GSM / mobile: ", "0470 12 34 56"},
        // Switzerland
        {"", "044 668 18 00"}, {"", "+41 79 123 45 67"},
        // Austria
        {"", "0664 1234567"}, {"Fax: ", "01 58800 123"},
        // Sweden
        {"", "08-123 456 78"}, {"", "070-123 45 67"},
        // Norway
        {"tlf./phone: ", "22 12 34 56"}, {"", "+47 412 34 567"},
        // Denmark
        {"Tel. ", "32 12 34 56"},
        // Poland
        {"", "+48 22 123 45 67"}, {"tel. ", "512 345 678"},
        // India
        {"", "+91 98765 43210"}, {"Mobile: ", "98765 43210"},
        // China
        {"", "010 6552 9988"}, {"\xE6\x89\x8B\xE6\x9C\xBA\xEF\xBC\x9A", "138 0013 8000"}, {"", "+86 10 6552 9988"},
        // Russia
        {"\xD1\x82\xD0\xB5\xD0\xBB\xD0\xB5\xD1\x84\xD0\xBE\xD0\xBD: ", "8 (495) 123-45-67"}, {"", "+7 495 123-45-67"},
        // Mexico
        {"tel ", "55 1234 5678"}, {"", "+52 55 1234 5678"},
        // Ireland
        {"", "01 234 5678"}, {"", "087 123 4567"},
        // Singapore
        {"Tel: ", "6123 4567"}, {"", "+65 9123 4567"},
        // New Zealand
        {"", "09 123 4567"}, {"", "021 123 4567"},
        // South Africa
        {"", "011 123 4567"}, {"", "082 123 4567"},
        // Portugal
        {"\xE2\x98\x8E ", "212 345 678"},
        // Czech Republic
        {"", "+420 601 123 456"}, {"\xF0\x9F\x93\x9E ", "601 123 456"},
        // Turkey
        {"", "0212 345 67 89"}, {"", "0532 123 45 67"},
        // Argentina
        {"", "011 4321-5678"},
        // Hong Kong
        {"phone: ", "2123 4567"},
    };
    std::vector<Sample> out;
    for (const Row& row : rows) {
      const std::string label = row.label;
      // The kind gives labelled and bare numbers a report row each, so the help a label brings can
      // be read off. Both get the same neutral lead-in: the row with "Tel: " and 0161 496 0754
      // becomes "Reach the desk: Tel: 0161 496 0754 before noon."
      out.push_back({label.empty() ? "phone" : "phone (labelled)", FindingType::PHONE,
                     "Reach the desk: " + label, row.number, " before noon."});
    }
    return out;
  }();
  return samples;
}

// A card number of `length` digits starting with `prefix` whose last digit
// makes the Luhn sum right.
std::string card_number(const std::string& prefix, std::size_t length, std::mt19937_64& rng) {
  // The prefix must be shorter than `length`: the loop fills up to one digit short of it, and the
  // check digit is then appended whatever the size. For prefix 4 and length 16 that is 14 random
  // digits and one check digit.
  std::string digits = prefix;
  while (digits.size() + 1 < length) digits += static_cast<char>('0' + rng() % 10);
  int sum = 0;
  // The check digit is not there yet and will take the rightmost place, so the digit that is last
  // now is the first to be doubled. Starting with false would double the wrong half of the digits.
  bool twice = true;
  for (std::size_t i = digits.size(); i-- > 0;) {
    int d = digits[i] - '0';
    // A doubled digit above 9 counts as the sum of its two digits, which is the same as taking off
    // 9: 8 gives 16, then 7.
    if (twice) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    twice = !twice;
  }
  // Brings the sum up to the next multiple of ten. For 411111111111111 the doubled digits give 8 +
  // 14 and the others 7, so the sum is 29 and the check digit 1. The outer % 10 matters when the
  // sum already ends in 0: without it the result would be 10, which is no digit.
  digits += static_cast<char>('0' + (10 - sum % 10) % 10);
  return digits;
}

// Written in groups of four, as cards are printed (Amex and Diners 4-6-5 and 4-6-4).
std::string grouped(const std::string& digits) {
  std::string out;
  // The leading 3 is tested because the table also has a 15-digit number starting with 1; that one
  // goes on to the groups of four and comes out as 4-4-4-3.
  if (digits.size() == 15 && digits[0] == '3') {
    return digits.substr(0, 4) + " " + digits.substr(4, 6) + " " + digits.substr(10);
  }
  if (digits.size() == 14) return digits.substr(0, 4) + " " + digits.substr(4, 6) + " " + digits.substr(10);
  // The last group takes what is left, as substr stops at the end of the string: 13 digits give
  // 4-4-4-1 and 19 give 4-4-4-4-3.
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    if (i > 0) out += ' ';
    out += digits.substr(i, 4);
  }
  return out;
}

const std::vector<Sample>& card_samples() {
  static const std::vector<Sample> samples = [] {
    struct Brand {
      const char* prefix;
      std::size_t length;
    };
    const Brand brands[] = {
        {"4", 13},     {"4", 16},      {"4", 19},      {"51", 16},     {"55", 16},     {"2221", 16},
        {"2720", 16},  {"34", 15},     {"37", 15},     {"300", 14},    {"36", 14},     {"6011", 16},
        {"65", 16},    {"644", 19},    {"3528", 16},   {"3589", 19},   {"62", 16},     {"62", 19},
        {"6759", 12},  {"6759", 19},   {"50", 16},     {"56", 16},     {"58", 13},     {"63", 18},
        {"67", 19},    {"1", 15},      {"5019", 16},   {"2200", 16},   {"2204", 16},   {"60", 16},
        {"81", 16},    {"82", 16},     {"508", 16},    {"636368", 16}, {"504175", 16}, {"650031", 16},
        {"9792", 16},  {"506099", 16}, {"506198", 19}, {"650002", 16}, {"650027", 19}, {"401178", 16},
    };
    // A fixed seed, and plain `rng() % 10` instead of a library distribution, give the same
    // numbers on every run and platform, so figures can be compared. All brands draw from this one
    // generator in table order: a row added in the middle changes the random digits of the rows
    // after it.
    std::mt19937_64 rng(29);
    std::vector<Sample> out;
    for (const Brand& brand : brands) {
      const std::string number = card_number(brand.prefix, brand.length, rng);
      // Each number is tried in two forms: grouped inside a sentence, and as bare digits in a
      // key=value string with another field right behind it. Both count in the "card" row, so a
      // brand missed in one form only costs half its share.
      out.push_back({"card", FindingType::CREDIT_CARD, "Card on file: ", grouped(number), ", expires 09/29."});
      out.push_back({"card", FindingType::CREDIT_CARD, "card=", number, "&cvv=123"});
    }
    return out;
  }();
  return samples;
}

const std::vector<Sample>& other_samples() {
  // In the "url" rows `value` is the encoded spelling, because findings are compared by their
  // offsets in the text as scanned. For 4111%201111%201111%201111 a hit must span the %20
  // sequences too, not just the sixteen digits.
  static const std::vector<Sample> samples = {
      {"ssn", FindingType::SSN, "SSN: ", "219-09-9999", "."},
      {"ssn", FindingType::SSN, "Her number is ", "078.05.1123", " on the form."},
      {"ssn", FindingType::SSN, "Her number is ", "078 05 1123", " on the form."},
      {"ssn", FindingType::SSN, "SSN ", "536225174", " (employee)"},
      {"ssn", FindingType::SSN, "social security number: ", "432769815", "."},
      {"ssn", FindingType::SSN, "ssn=", "623-45-6789", "&x=1"},
      {"iban", FindingType::IBAN, "Pay to ", "DE89 3704 0044 0532 0130 00", " today."},
      {"iban", FindingType::IBAN, "Pay to ", "AL47212110090000000235698741", " ALL CAPS"},
      {"iban", FindingType::IBAN, "Pay to ", "GB82-WEST-1234-5698-7654-32", " now."},
      {"iban", FindingType::IBAN, "Pay to ", "VG96 VPVG 0000 0123 4567 8901", "."},
      {"iban", FindingType::IBAN, "IBAN: ", "FR1420041010050500013M02606", "."},
      {"iban", FindingType::IBAN, "IBAN: ", "NL91ABNA0417164300", " THANKS"},
      {"iban", FindingType::IBAN, "IBAN ", "BE68 5390 0754 7034", "."},
      {"ip", FindingType::IP_ADDRESS, "Connect to ", "2001:db8:85a3::8a2e:370:7334", "."},
      {"ip", FindingType::IP_ADDRESS, "Route ", "2001:db8::/32", " here."},
      {"ip", FindingType::IP_ADDRESS, "Route ", "10.0.0.0/8", " here."},
      {"ip", FindingType::IP_ADDRESS, "Mapped ", "::ffff:192.0.2.128", " here."},
      {"ip", FindingType::IP_ADDRESS, "Link ", "fe80::1%eth0", " up."},
      {"ip", FindingType::IP_ADDRESS, "Host ", "203.0.113.77", "."},
      {"ip", FindingType::IP_ADDRESS, "Host ", "fe80::d4a8:6435:4e5c:9a1f", "."},
      {"email", FindingType::EMAIL, "Write to ", "o'brien@example.ie", "."},
      {"email", FindingType::EMAIL, "Write to ", "admin@[192.168.1.1]", "."},
      {"email", FindingType::EMAIL, "Write to ", "a@xn--d1acufc.xn--p1ai", "."},
      {"email", FindingType::EMAIL, "Write to ", "jane.doe+news@mail.example.co.uk", "."},
      {"url", FindingType::CREDIT_CARD, "https://shop.example/pay?card=", "4111%201111%201111%201111", "&x=1"},
      {"url", FindingType::CREDIT_CARD, "https://shop.example/pay?card=", "4111+1111+1111+1111", "&x=1"},
      {"url", FindingType::SSN, "https://forms.example/submit?q=ssn%3D", "078-05-1120", "&x=1"},
      {"url", FindingType::EMAIL, "https://example.com/u?to=", "jane%40example.org", "&x=1"},
      {"url", FindingType::PHONE, "https://example.com/c?tel=", "%2B44%2020%207946%200958", "&x=1"},
  };
  return samples;
}

// Text that is not personal data and must not be reported.
const std::vector<std::string>& near_misses() {
  // These have no marked span and no expected type: main counts a text as flagged when the scan
  // returns anything at all for it. So a text added here must hold nothing, from first byte to
  // last, that may rightly be reported. Some are one step from valid: 4111 1111 1111 1112 would
  // pass the Luhn check if it ended in 1.
  static const std::vector<std::string> texts = {
      "SSN: 078-05-0000",          "id 000-12-3456",         "id 666-12-3456",      "id 912-34-5678",
      "id 123-00-4567",            "RS35 2600 0560 1001 6113 70", "192.168.1.1.1",  "version 1.2.3.4",
      "released 2024-01-15 10:30", "at 12:30:45.123",        "0x7fff5fbff8c8",      "port 8080/tcp",
      "size 1048576 bytes",        "v2.14.0-rc1",            "copyright 2001-2019", "ISBN 978-3-16-148410-0",
      "in 2019 12 31 23 59",       "pid 4242 uid 1000",      "4111 1111 1111 1112", "0.0.0.0",
      "127.0.0.1",                 "::1",                    "ff02::1",             "255.255.255.255",
  };
  return texts;
}

// A single finding has to cover the value; two that only cover it together do not count, nor does
// one of another type. A finding wider than the value is accepted. For "SSN: " and 219-09-9999 the
// span is 5 to 16, so an SSN finding must start at 5 or before and end at 16 or after.
bool found_whole(const Sample& sample) {
  const std::string text = sample.before + sample.value + sample.after;
  const std::size_t start = sample.before.size();
  const std::size_t end = start + sample.value.size();
  for (const auto& f : quillet::core::scan_text(text, 60, {})) {
    if (f.type == sample.type && f.start <= start && f.end >= end) return true;
  }
  return false;
}

}  // namespace

// Setting the locale comes before the first scan, since a C++ program starts in the "C" locale
// whatever the environment says. LC_ALL also covers number formatting, so the percentages below
// may be printed with a decimal comma in some locales.
int main(int argc, char** argv) {
  // The locale decides the user's region, as in the program.
  std::setlocale(LC_ALL, "");
  // -t TEXT: the findings in one text, to see why a sample is missed.
  if (argc > 2 && std::string(argv[1]) == "-t") {
    const std::string text = argv[2];
    for (const auto& f : quillet::core::scan_text(text, 60, {})) {
      // The temporary strings live until printf returns, which keeps the pointers from c_str()
      // valid for the call.
      std::printf("%s \"%s\"\n", std::string(quillet::core::finding_type_name(f.type)).c_str(),
                  text.substr(f.start, f.end - f.start).c_str());
    }
    return 0;
  }
  const bool verbose = argc > 1 && std::string(argv[1]) == "-v";
  struct Tally {
    int total = 0;
    int found = 0;
  };
  // Keyed by the text of the kind, so samples from separate tables with the same kind share a row.
  // The map also fixes the order of the report: alphabetical, with "phone" just before "phone
  // (labelled)".
  std::map<std::string, Tally> kinds;
  // Pointers are enough here, because the three sample sets are function statics that outlive this
  // vector.
  std::vector<const Sample*> all;
  for (const auto* set : {&phone_samples(), &card_samples(), &other_samples()}) {
    for (const Sample& s : *set) all.push_back(&s);
  }
  for (const Sample* s : all) {
    Tally& t = kinds[s->kind];
    ++t.total;
    if (found_whole(*s)) {
      ++t.found;
    } else if (verbose) {
      std::printf("  missed %-17s %s%s%s\n", s->kind, s->before.c_str(), s->value.c_str(), s->after.c_str());
    }
  }
  int flagged = 0;
  for (const std::string& text : near_misses()) {
    // Counts texts, not findings: a text with two findings in it is still one flagged near-miss,
    // so the figure cannot exceed the number of texts.
    const auto findings = quillet::core::scan_text(text, 60, {});
    if (!findings.empty()) {
      ++flagged;
      if (verbose) std::printf("  flagged near-miss %s\n", text.c_str());
    }
  }
  // A null second argument only asks for the current setting. When the locale named by the
  // environment is not installed, the call at the top of main changes nothing and this shows "C",
  // which tells the reader that the run did not test the region intended.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  std::printf("personal data found whole at 60 (locale %s)\n", locale != nullptr ? locale : "?");
  Tally sum;
  // No division by zero here: an entry in `kinds` is created in the same step that raises its
  // total to at least 1.
  for (const auto& [kind, t] : kinds) {
    std::printf("  %-17s %3d / %3d  %5.1f%%\n", kind.c_str(), t.found, t.total, 100.0 * t.found / t.total);
    sum.total += t.total;
    sum.found += t.found;
  }
  // Taken over all samples, not as the mean of the rows above, so a kind with many samples weighs
  // more than one with few.
  std::printf("  %-17s %3d / %3d  %5.1f%%\n", "all", sum.found, sum.total, 100.0 * sum.found / sum.total);
  std::printf("near-misses flagged: %d / %zu\n", flagged, near_misses().size());
  return 0;
}
