// What the built-in detectors find beyond their first forms: credentials in
// identifiers and with punctuation, URLs and command lines, every AWS key-id
// prefix, more card ranges, unsigned JWTs, IPv6, IBANs, phone numbers of
// other countries and e-mail addresses in any script; and what they leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/core/clean.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

using T = FindingType;

struct Seen {
  FindingType type;
  std::string value;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* os) {
  *os << finding_type_name(seen.type) << "(\"" << seen.value << "\")";
}

std::vector<Seen> seen(std::string_view text, Sensitivity sensitivity) {
  std::vector<Seen> out;
  for (const Finding& f : scan_text(text, sensitivity, {})) {
    out.push_back({f.type, std::string(text.substr(f.start, f.end - f.start))});
  }
  return out;
}

struct MendCase {
  const char* name;
  std::string text;
  Sensitivity sensitivity;
  std::vector<Seen> expected;
};

class Mends : public ::testing::TestWithParam<MendCase> {};

TEST_P(Mends, FindExactlyTheExpectedSpans) {
  const MendCase& c = GetParam();
  EXPECT_EQ(seen(c.text, c.sensitivity), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, Mends,
    ::testing::Values(
        // Credentials
        MendCase{"env name", "DB_PASSWORD=Winter2024!Secure", 60, {{T::CREDENTIAL, "Winter2024!Secure"}}},
        MendCase{"yaml key", "  db_password: hunter2hunter2", 60, {{T::CREDENTIAL, "hunter2hunter2"}}},
        MendCase{"camel case", "dbPassword: \"s3cr3t-Pa55word\"", 60, {{T::CREDENTIAL, "s3cr3t-Pa55word"}}},
        MendCase{"client secret", "client_secret=Qm9vT2xkRnVzZQ1", 60, {{T::CREDENTIAL, "Qm9vT2xkRnVzZQ1"}}},
        MendCase{"secret key", "secret_key = abcdef123456789", 60, {{T::CREDENTIAL, "abcdef123456789"}}},
        MendCase{"access token", "access_token: mF_9.B5f-4.1JqM", 60, {{T::CREDENTIAL, "mF_9.B5f-4.1JqM"}}},
        MendCase{"passwd", "passwd: Tr0ub4dor&3xyz", 60, {{T::CREDENTIAL, "Tr0ub4dor&3xyz"}}},
        MendCase{"pwd", "pwd=CorrectHorse99", 60, {{T::CREDENTIAL, "CorrectHorse99"}}},
        MendCase{"pass", "pass: Sommer2025!!x", 60, {{T::CREDENTIAL, "Sommer2025!!x"}}},
        MendCase{"password is", "the password is Winter2026!Sunrise.", 60,
                 {{T::CREDENTIAL, "Winter2026!Sunrise"}}},
        MendCase{"german", "Kennwort: Sonnenblume2024", 60, {{T::CREDENTIAL, "Sonnenblume2024"}}},
        MendCase{"french", "mot de passe : Tournesol2024", 60, {{T::CREDENTIAL, "Tournesol2024"}}},
        MendCase{"value keeps punctuation", "password: Winter2026!Sunrise", 60,
                 {{T::CREDENTIAL, "Winter2026!Sunrise"}}},
        MendCase{"trailing punctuation stays out", "token=abcdefghij12;", 60, {{T::CREDENTIAL, "abcdefghij12"}}},
        MendCase{"curl user", "curl -u admin:P@ssw0rd https://api.example.com", 60,
                 {{T::CREDENTIAL, "P@ssw0rd"}}},
        MendCase{"url credential", "postgres://app:s3cretpass@db.internal:5432/app", 60,
                 {{T::CREDENTIAL, "s3cretpass"}}},
        MendCase{"code is no credential", "password = get_password(user)", 80, {}},
        MendCase{"member path is no credential", "token = self.token_cache", 80, {}},
        MendCase{"placeholder is no credential", "DB_PASSWORD=${DB_PASSWORD}", 80, {}},
        MendCase{"short keyword needs a colon", "pass the ballpoint pen along", 80, {}},
        MendCase{"bypass is no keyword", "bypass: abcdefghijklmn", 60, {}},
        // Keys
        MendCase{"aws temporary key id", "ASIAIOSFODNN7EXAMPL3", 20, {{T::API_KEY, "ASIAIOSFODNN7EXAMPL3"}}},
        MendCase{"slack app token", "xapp-1-A0123456789-1234567890123-abcdef", 20,
                 {{T::API_KEY, "xapp-1-A0123456789-1234567890123-abcdef"}}},
        MendCase{"github fine-grained", "github_pat_11ABCDEFG0abcdefghijKL_mnop", 20,
                 {{T::API_KEY, "github_pat_11ABCDEFG0abcdefghijKL_mnop"}}},
        MendCase{"pgp key at medium only", "-----BEGIN PGP PRIVATE KEY BLOCK-----\nx\n-----END PGP PRIVATE KEY BLOCK-----",
                 33, {}},
        // Cards
        MendCase{"amex printed", "3782 822463 10005", 60, {{T::CREDIT_CARD, "3782 822463 10005"}}},
        MendCase{"mastercard 2-series", "2221 0012 3412 3450", 60, {{T::CREDIT_CARD, "2221 0012 3412 3450"}}},
        MendCase{"discover 65", "6500000000000002", 60, {{T::CREDIT_CARD, "6500000000000002"}}},
        MendCase{"jcb", "3530111333300000", 60, {{T::CREDIT_CARD, "3530111333300000"}}},
        MendCase{"diners", "3056 930902 5904", 60, {{T::CREDIT_CARD, "3056 930902 5904"}}},
        MendCase{"unionpay 19 digits", "6212345678901234569 end", 60, {{T::CREDIT_CARD, "6212345678901234569"}}},
        MendCase{"luhn failure is no card", "4111 1111 1111 1112", 60, {}},
        MendCase{"visa 19 digits", "card 4111111111111111110", 60, {{T::CREDIT_CARD, "4111111111111111110"}}},
        MendCase{"discover 19 digits", "6530123456789012347", 60, {{T::CREDIT_CARD, "6530123456789012347"}}},
        MendCase{"jcb 19 digits", "3528123456789012344", 60, {{T::CREDIT_CARD, "3528123456789012344"}}},
        MendCase{"mastercard issues no 19 digits", "5123456789012345676", 60, {}},
        MendCase{"fraction of a decimal is no card", "ae(v.imag, -2.6557914649950505414, tol=PTOL)", 60, {}},
        MendCase{"fraction without a whole part is no card", "x = .6530123456789012347", 60, {}},
        MendCase{"whole part of a decimal is no card", "4111111111111111.5", 60, {}},
        MendCase{"card after an abbreviation", "card no.4111111111111111", 60, {{T::CREDIT_CARD, "4111111111111111"}}},
        MendCase{"card ending a sentence", "Pay with 4111111111111111.", 60, {{T::CREDIT_CARD, "4111111111111111"}}},
        MendCase{"cards in a csv row", "4111111111111111,5500000000000004", 60,
                 {{T::CREDIT_CARD, "4111111111111111"}, {T::CREDIT_CARD, "5500000000000004"}}},
        // JWT
        MendCase{"unsigned jwt", "t=eyJhbGciOiJub25lIn0.eyJzdWIiOiIxMjM0NTY3ODkwIn0.", 60,
                 {{T::JWT, "eyJhbGciOiJub25lIn0.eyJzdWIiOiIxMjM0NTY3ODkwIn0."}}},
        // IP addresses
        MendCase{"ipv6", "host 2001:db8:85a3::8a2e:370:7334 up", 60,
                 {{T::IP_ADDRESS, "2001:db8:85a3::8a2e:370:7334"}}},
        MendCase{"ipv6 full", "fe80:0:0:0:202:b3ff:fe1e:8329", 60, {{T::IP_ADDRESS, "fe80:0:0:0:202:b3ff:fe1e:8329"}}},
        MendCase{"c++ scope is no ipv6", "std::vector a::b add::dec", 80, {}},
        MendCase{"clock time is no ipv6", "at 12:30:45 today", 80, {}},
        MendCase{"version is no ip", "version 1.2.3.4 and v10.0.0.1", 60, {}},
        MendCase{"longer dotted run is no ip", "release 2.10.3.4.5", 60, {}},
        MendCase{"french phone is no ip", "01.23.45.67.89", 60, {{T::PHONE, "01.23.45.67.89"}}},
        MendCase{"loopback is no ip", "curl http://127.0.0.1:8080/ or 127.1.2.3", 60, {}},
        MendCase{"unspecified is no ip", "bind 0.0.0.0 port 80", 60, {}},
        MendCase{"this network is no ip", "matplotlib 0.98.5.3 or higher", 60, {}},
        MendCase{"broadcast, netmask and multicast are no ip", "255.255.255.255 255.255.255.0 224.0.0.251", 60, {}},
        MendCase{"ipv6 loopback and unspecified", "[::1] 0:0:0:0:0:0:0:1 :: ::ffff:127.0.0.1 ff02::1:2", 60, {}},
        MendCase{"private address is an ip", "host 192.168.1.20 up", 60, {{T::IP_ADDRESS, "192.168.1.20"}}},
        MendCase{"after server is an ip", "server 10.2.3.4", 60, {{T::IP_ADDRESS, "10.2.3.4"}}},
        MendCase{"object identifier is no ip",
                 "KEY_USAGE = ObjectIdentifier(\"2.5.29.15\")\nprim: OBJECT   :1.3.101.110\noid 1.3.6.1", 60, {}},
        MendCase{"section number is no ip", "see \u00a717.3.2.36 or RFC 2068, section 19.6.1.2", 60, {}},
        MendCase{"sphinx version is no ip", ".. versionadded:: 2.7.10.1", 60, {}},
        // IBAN
        MendCase{"iban printed", "IBAN DE89 3704 0044 0532 0130 00.", 60,
                 {{T::IBAN, "DE89 3704 0044 0532 0130 00"}}},
        MendCase{"iban run together", "GB82WEST12345698765432", 60, {{T::IBAN, "GB82WEST12345698765432"}}},
        MendCase{"iban with wrong check digits", "DE89 3704 0044 0532 0130 01", 60, {}},
        // Phones
        MendCase{"us with country code", "+1 415-555-2671", 60, {{T::PHONE, "+1 415-555-2671"}}},
        MendCase{"e164", "call +14155552671 now", 60, {{T::PHONE, "+14155552671"}}},
        MendCase{"uk", "ring +44 20 7946 0958.", 60, {{T::PHONE, "+44 20 7946 0958"}}},
        MendCase{"france", "tél. +33 1 42 68 53 00", 60, {{T::PHONE, "+33 1 42 68 53 00"}}},
        MendCase{"japan", "+81 3-3224-9999", 60, {{T::PHONE, "+81 3-3224-9999"}}},
        MendCase{"invalid international", "+99 123 4567 89", 60, {}},
        // E-mail
        MendCase{"unicode local part", "müller@example.de", 0, {{T::EMAIL, "müller@example.de"}}},
        MendCase{"internationalised domain", "info@bücher.example", 0, {{T::EMAIL, "info@bücher.example"}}},
        MendCase{"cyrillic", "почта@пример.рф", 0, {{T::EMAIL, "почта@пример.рф"}}}),
    [](const ::testing::TestParamInfo<MendCase>& test) {
      std::string name = test.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(Mends, LabelledPasswordCostsScoreAtTheDefaultSensitivity) {
  const CleanResult result = clean_text("password: Winter2024!Secure", 60, RedactionMode::Mask, {}, TokenKey{}).value();
  EXPECT_EQ(result.sanitized, "password: [HIDDEN_CREDENTIAL_1]");
  EXPECT_LT(result.leak_score, 100);
}

TEST(Mends, IbanHasItsOwnPlaceholderAndWeight) {
  const CleanResult result = clean_text("pay to NL91ABNA0417164300", 60, RedactionMode::Mask, {}, TokenKey{}).value();
  EXPECT_EQ(result.sanitized, "pay to [Masked_IBAN_1]");
  EXPECT_EQ(result.leak_score, 60);
  EXPECT_EQ(finding_type_name(FindingType::IBAN), "IBAN");
}

}  // namespace
}  // namespace quillet::core
