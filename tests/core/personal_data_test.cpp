// Personal data found whole, with its type, at the default sensitivity, and
// look-alikes that are not reported: phone numbers of other countries,
// card brands beyond the big four, SSN forms, IBAN forms, IP addresses with
// prefixes and zones, unusual e-mail addresses, values percent-encoded in
// links.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "card_brands.hpp"
#include "pii_validators.hpp"
#include "quillet/core/detect.hpp"
#include "url_decoding.hpp"

namespace quillet::core {
namespace {

using T = FindingType;

struct Case {
  const char* name;
  std::string text;
  FindingType type;
  std::string value;  // what the finding must cover, exactly
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string safe_name(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class FoundWhole : public ::testing::TestWithParam<Case> {};

TEST_P(FoundWhole, AtTheDefaultSensitivity) {
  const Case& c = GetParam();
  std::vector<std::string> seen;
  bool found = false;
  for (const Finding& f : scan_text(c.text, 60, {})) {
    const std::string value = c.text.substr(f.start, f.end - f.start);
    seen.push_back(std::string(finding_type_name(f.type)) + " \"" + value + "\"");
    found = found || (f.type == c.type && value == c.value);
  }
  EXPECT_TRUE(found) << c.text << "\nfound: " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(
    PersonalData, FoundWhole,
    ::testing::Values(
        // Phones of other countries, in their own grouping, whatever the locale
        Case{"uk london", "Office: 020 7946 0958, ask for Sam", T::PHONE, "020 7946 0958"},
        Case{"uk mobile", "or 07700 900123 after six", T::PHONE, "07700 900123"},
        Case{"germany berlin", "Zentrale 030 12345678 anrufen", T::PHONE, "030 12345678"},
        Case{"france pairs", "appelez le 01 23 45 67 89 svp", T::PHONE, "01 23 45 67 89"},
        Case{"japan mobile", "call 090-1234-5678 today", T::PHONE, "090-1234-5678"},
        Case{"korea mobile", "call 010-1234-5678 today", T::PHONE, "010-1234-5678"},
        Case{"brazil mobile", "ligue (11) 91234-5678 hoje", T::PHONE, "(11) 91234-5678"},
        Case{"australia mobile", "ring 0412 345 678 now", T::PHONE, "0412 345 678"},
        Case{"sweden", "ring 08-123 456 78", T::PHONE, "08-123 456 78"},
        Case{"turkey", "arayın 0532 123 45 67", T::PHONE, "0532 123 45 67"},
        // US forms
        Case{"us no space after area code", "call (415)555-0132 now", T::PHONE, "(415)555-0132"},
        Case{"us toll free with the 1", "call 1-800-555-0199 now", T::PHONE, "1-800-555-0199"},
        // Numbers a word calls phones, valid in some region
        Case{"labelled singapore", "Tel: 6123 4567", T::PHONE, "6123 4567"},
        Case{"labelled italian mobile", "cell. 333 123 4567", T::PHONE, "333 123 4567"},
        Case{"labelled spanish", "m\xC3\xB3vil 612 345 678", T::PHONE, "612 345 678"},
        Case{"labelled russian", "\xD1\x82\xD0\xB5\xD0\xBB\xD0\xB5\xD1\x84\xD0\xBE\xD0\xBD: 8 (495) 123-45-67",
             T::PHONE, "8 (495) 123-45-67"},
        Case{"labelled chinese mobile", "\xE6\x89\x8B\xE6\x9C\xBA\xEF\xBC\x9A" "138 0013 8000", T::PHONE,
             "138 0013 8000"},
        Case{"telephone sign", "\xE2\x98\x8E 212 345 678", T::PHONE, "212 345 678"},
        Case{"german handy", "Handy: 0151 23456789", T::PHONE, "0151 23456789"},
        // National numbers without a trunk prefix, known by their region's grouping
        Case{"spain bare", "Contact: Jane, 612 91 34 37", T::PHONE, "612 91 34 37"},
        Case{"norway bare", "Reach us at 412 15 321 after nine.", T::PHONE, "412 15 321"},
        Case{"czech bare", "601 421 918 (office)", T::PHONE, "601 421 918"},
        Case{"poland bare", "biuro 22 960 27 35", T::PHONE, "22 960 27 35"},
        Case{"russia trunk 8", "8 (912) 479-56-17", T::PHONE, "8 (912) 479-56-17"},
        Case{"china mobile in one run", "Contact: Jane, 13597932588", T::PHONE, "13597932588"},
        Case{"austria two groups", "Zentrale 01 7204164 anrufen", T::PHONE, "01 7204164"},
        Case{"israel two groups", "call 09-7419985 now", T::PHONE, "09-7419985"},
        // Cards of every brand
        Case{"visa 13 digits", "card 4716093862511", T::CREDIT_CARD, "4716093862511"},
        Case{"maestro 12 digits", "card 6759 4111 0008", T::CREDIT_CARD, "6759 4111 0008"},
        Case{"maestro 19 digits", "card 6759 6498 2643 8453 219", T::CREDIT_CARD, "6759 6498 2643 8453 219"},
        Case{"uatp printed", "card 1100 74529 381644", T::CREDIT_CARD, "1100 74529 381644"},
        Case{"dankort", "kort 5019 3826 4410 5728", T::CREDIT_CARD, "5019 3826 4410 5728"},
        Case{"mir", "karta 2200 1234 5678 9019", T::CREDIT_CARD, "2200 1234 5678 9019"},
        Case{"rupay", "card 6070 8245 1234 5674", T::CREDIT_CARD, "6070 8245 1234 5674"},
        Case{"elo", "cart\xC3\xA3o 6363 6812 3456 7894", T::CREDIT_CARD, "6363 6812 3456 7894"},
        Case{"troy", "kart 9792 0312 3456 7897", T::CREDIT_CARD, "9792 0312 3456 7897"},
        Case{"verve", "card 5061 0412 3456 7890 127", T::CREDIT_CARD, "5061 0412 3456 7890 127"},
        // Card numbers a word names, in any grouping
        Case{"labelled uatp run together", "CC# 162390397773986", T::CREDIT_CARD, "162390397773986"},
        Case{"labelled maestro run together", "tarjeta 5020655347865 caduca 11/27", T::CREDIT_CARD,
             "5020655347865"},
        Case{"labelled visa of nineteen", "Kreditkarte 4173 8736 2814 7335 197 g\xC3\xBCltig", T::CREDIT_CARD,
             "4173 8736 2814 7335 197"},
        Case{"labelled card before its code", "card 4111 1111 1111 1111 123", T::CREDIT_CARD, "4111 1111 1111 1111"},
        // SSNs
        Case{"ssn with dots", "SSN 078.05.1123 on file", T::SSN, "078.05.1123"},
        Case{"ssn with spaces", "SSN 078 05 1123 on file", T::SSN, "078 05 1123"},
        Case{"ssn bare after ssn", "SSN: 536225174", T::SSN, "536225174"},
        Case{"ssn bare after social security", "social security number 432769815.", T::SSN, "432769815"},
        // IBANs
        Case{"iban before capital words", "AL47212110090000000235698741 ALL CAPS", T::IBAN,
             "AL47212110090000000235698741"},
        Case{"iban with dashes", "pay GB82-WEST-1234-5698-7654-32 now", T::IBAN, "GB82-WEST-1234-5698-7654-32"},
        Case{"iban with letters in the account", "VG96 VPVG 0000 0123 4567 8901", T::IBAN,
             "VG96 VPVG 0000 0123 4567 8901"},
        // IP addresses
        Case{"ipv6 ending a sentence", "Connect to 2001:db8:85a3::8a2e:370:7334.", T::IP_ADDRESS,
             "2001:db8:85a3::8a2e:370:7334"},
        Case{"ipv6 prefix", "route 2001:db8::/32 here", T::IP_ADDRESS, "2001:db8::/32"},
        Case{"ipv4 prefix", "route 10.0.0.0/8 here", T::IP_ADDRESS, "10.0.0.0/8"},
        Case{"ipv4 range", "pool 10.0.0.1-10.0.0.20 here", T::IP_ADDRESS, "10.0.0.1"},
        Case{"ipv4 mapped", "peer ::ffff:192.0.2.128 up", T::IP_ADDRESS, "::ffff:192.0.2.128"},
        Case{"zone id", "ping fe80::1%eth0 now", T::IP_ADDRESS, "fe80::1%eth0"},
        // E-mail
        Case{"apostrophe", "mail o'brien@example.ie today", T::EMAIL, "o'brien@example.ie"},
        Case{"address literal", "mail admin@[192.168.1.1] today", T::EMAIL, "admin@[192.168.1.1]"},
        Case{"punycode top-level domain", "mail a@xn--d1acufc.xn--p1ai today", T::EMAIL, "a@xn--d1acufc.xn--p1ai"},
        // Values percent-encoded in links
        Case{"encoded card", "https://shop.example/pay?card=4111%201111%201111%201111&x=1", T::CREDIT_CARD,
             "4111%201111%201111%201111"},
        Case{"plus for spaces", "https://shop.example/pay?card=4111+1111+1111+1111", T::CREDIT_CARD,
             "4111+1111+1111+1111"},
        Case{"encoded equals sign", "https://forms.example/s?q=ssn%3D078-05-1120&x=1", T::SSN, "078-05-1120"},
        Case{"encoded at sign", "https://example.com/u?to=jane%40example.org", T::EMAIL, "jane%40example.org"}),
    [](const ::testing::TestParamInfo<Case>& found) { return safe_name(found.param.name); });

struct Miss {
  const char* name;
  std::string text;
};

void PrintTo(const Miss& m, std::ostream* os) { *os << m.name; }

class NotReported : public ::testing::TestWithParam<Miss> {};

TEST_P(NotReported, AtTheDefaultSensitivity) {
  const Miss& m = GetParam();
  std::vector<std::string> seen;
  for (const Finding& f : scan_text(m.text, 60, {})) {
    seen.push_back(std::string(finding_type_name(f.type)) + " \"" + m.text.substr(f.start, f.end - f.start) + "\"");
  }
  EXPECT_TRUE(seen.empty()) << m.text << "\nfound: " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(
    PersonalData, NotReported,
    ::testing::Values(Miss{"ssn serial 0000", "SSN: 078-05-0000"}, Miss{"ssn area 000", "id 000-12-3456"},
                      Miss{"ssn area 666", "id 666-12-3456"}, Miss{"ssn area 9xx", "id 912-34-5678"},
                      Miss{"ssn group 00", "id 123-00-4567"},
                      Miss{"nine digits without a label", "order 536225174 shipped"},
                      Miss{"iban with a bad checksum is no card", "RS35 2600 0560 1001 6113 70"},
                      Miss{"five dotted numbers", "192.168.1.1.1"},
                      Miss{"debian version", "adwaita-icon-theme (3.16.2.1-2) unstable"},
                      Miss{"debian changelog heading", "dpkg (1.16.4.3) unstable; urgency=low"},
                      Miss{"version after since", "symlinks (since 1.14.16.6) for"},
                      Miss{"card failing luhn", "card 6759 4111 0001"},
                      Miss{"card of no brand", "id 7123 4567 8901 2342"},
                      Miss{"date and time", "at 2024-01-15 10:30:00"},
                      Miss{"german date", "am 05.01.2024 um 10:30"},
                      Miss{"version", "libfoo 10.2.3-1 and 2.14.0"},
                      Miss{"hex constant", "mask 0x7fff5fbff8c8"},
                      Miss{"size in bytes", "size 1048576 bytes, 4096 blocks"},
                      Miss{"labelled but too short", "Tel: 12345"},
                      Miss{"uatp run together", "id = 110074529381644"},
                      Miss{"two short groups", "codes 0621 0650 and 03.0123456"},
                      Miss{"us date with hyphens", "dated 02-16-2006 by"},
                      Miss{"bytes of a hex dump", "0010: 1a 03 04 23 42 ff 00"},
                      Miss{"year range", "Copyright 2003-2012 the authors"},
                      Miss{"numbers in a list", "sizes 500 600 700 800 900 1000 1095 1200"},
                      Miss{"clause number", "in Clause 252.227-7013 (c) (1)"},
                      Miss{"operand", "- 13280000000*p**2*q + 5"},
                      Miss{"warning numbers", "#pragma warning(disable : 4511 4512)"},
                      Miss{"colour in a style sheet", "--bg-color:rgb(251 251 254 / 0.14);"},
                      Miss{"input mask", "ok ? \"(999) 999-9999\" : \"999-9999\""},
                      Miss{"version after a name", "Upgrade to libfpx-1.2.0.14 now"},
                      Miss{"version with a packaging suffix", "libevdev (1.0.99.2+dfsg-3) unstable"},
                      Miss{"version beside another", "glib 2.46.0 breaks Sun Java JVM 1.8.0.60"},
                      Miss{"object identifier", "const EXTENSION_OID_KEY_USAGE = '2.5.29.15';"},
                      Miss{"release heading", "Git 1.7.12.4 Release Notes"},
                      Miss{"percent in a format string", "printf(\"%20s %d\", name, 4111)"},
                      Miss{"encoded link without values", "https://example.com/a%20b/c?q=hello+world"}),
    [](const ::testing::TestParamInfo<Miss>& miss) { return safe_name(miss.param.name); });

TEST(CardBrands, LengthsFollowTheIssuerRanges) {
  EXPECT_TRUE(card_brand_issues("4716093862511"));       // Visa, 13
  EXPECT_FALSE(card_brand_issues("47160938625112"));     // Visa never 14
  EXPECT_TRUE(card_brand_issues("371449635398431"));     // Amex, 15
  EXPECT_FALSE(card_brand_issues("3714496353984311"));   // Amex never 16
  EXPECT_TRUE(card_brand_issues("110074529381644"));     // UATP, 15
  EXPECT_FALSE(card_brand_issues("1100745293816440"));   // UATP never 16
  EXPECT_TRUE(card_brand_issues("675941110008"));        // Maestro, 12
  EXPECT_FALSE(card_brand_issues("75941110000123"));     // 7: no brand
  EXPECT_TRUE(card_brand_issues("9792031234567897"));    // Troy
}

TEST(SsnValidity, AreaGroupAndSerial) {
  EXPECT_TRUE(ssn_valid("078-05-1120"));
  EXPECT_TRUE(ssn_valid("665 01 0001"));
  EXPECT_FALSE(ssn_valid("666-01-0001"));
  EXPECT_FALSE(ssn_valid("900-01-0001"));
  EXPECT_FALSE(ssn_valid("001-00-0001"));
  EXPECT_FALSE(ssn_valid("001-01-0000"));
  EXPECT_FALSE(ssn_valid("12345678"));
}

TEST(EncodedLinks, DecodedBytesMapBackToTheirEscapes) {
  const std::string text = "see https://a.example/?v=%41b+c%2 end";
  const auto links = decode_encoded_links(text);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].text, "https://a.example/?v=Ab c%2");
  const std::size_t escape = text.find("%41");
  const std::size_t decoded_a = links[0].text.find('A');
  EXPECT_EQ(links[0].origin[decoded_a], escape);
  EXPECT_EQ(links[0].origin[decoded_a + 1], escape + 3);
  EXPECT_EQ(links[0].origin[links[0].text.size()], text.find(" end"));
}

}  // namespace
}  // namespace quillet::core
