// The built-in detector table.
#include "builtin_pattern.hpp"
#include "quillet/core/detect.hpp"
#include "pii_validators.hpp"
#include "validators.hpp"

namespace quillet::core {

// One pass with two flags, so the order of the characters does not matter: "a1" and "1a" both
// pass, while "abc", "123" and an empty text do not. Other characters neither help nor hurt, so
// "a-1" passes too.
bool has_digit_and_letter(std::string_view text) {
  bool digit = false;
  bool letter = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    // The ranges are spelled out for ASCII, so the answer does not depend on the locale, and the
    // bytes of an accented letter in UTF-8 count as neither digit nor letter.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = true;
    // Tested inside the loop so that a long text is left as soon as both kinds have been seen.
    if (digit && letter) return true;
  }
  return false;
}

// Has the parameters the table expects of a validator: the whole text plus the offsets of the
// candidate, not the candidate alone. The High-Entropy Secret row uses it, and the decision is
// left entirely to check_random_secret.
bool looks_random(std::string_view text, std::size_t start, std::size_t end) {
  return check_random_secret(text, start, end);
}

using L = SensitivityLevel;
using C = Confidence;
using T = FindingType;

// The 0 or 1 before the validator is the capture group reported as the finding: 0 takes the whole
// match, 1 only the value after a label or user name, which keeps "password" itself out of the
// finding. A nullptr validator accepts what the regex matched. The level is the lowest sensitivity
// at which a row runs, so L::Low rows run at each setting and L::High ones only at the highest.
// Order matters: when two rows report the same span, scan_text keeps the earlier one. Names are
// not unique, as "Phone Number" appears twice, and more rows than DETECTOR_COUNT do not compile.
const Detector DETECTORS[DETECTOR_COUNT] = {
    {"Email Address", "Standard email format, very low false-positive rate.", 12, 0, check_email,
     EMAIL_RE, T::EMAIL, L::Low, C::High},
    {"API Key / Token", "Matches a known provider key prefix (Stripe, GitHub, Slack, AWS).", 55, 0,
     check_not_placeholder, API_KEY_RE, T::API_KEY, L::Low, C::High},
    {"Phone Number",
     "Matches common US phone formatting, but can collide with other digit groups.", 12, 0,
     check_north_american_phone, PHONE_RE, T::PHONE, L::Medium, C::Medium},
    {"SSN", "Matches SSN formatting (hyphens, full stops or spaces) with a valid area, group and serial.", 45, 0,
     check_ssn, SSN_RE, T::SSN, L::Medium, C::Medium},
    {"JWT", "Three base64url segments separated by dots \u2014 near-zero false-positive rate.", 40,
     0, check_jwt, JWT_RE, T::JWT, L::Medium, C::High},
    {"Credit Card", "Matches card-number formatting and verifies the Luhn checksum.", 40, 0,
     check_luhn, CREDIT_CARD_RE, T::CREDIT_CARD, L::Medium, C::High},
    {"IP Address", "Valid IPv4 shape, but not every IP is sensitive.", 10, 0, check_ipv4,
     IP_ADDRESS_RE, T::IP_ADDRESS, L::Medium, C::Medium},
    {"Private Key Block", "PEM begin/end markers are unambiguous.", 90, 0, nullptr,
     PRIVATE_KEY_RE, T::PRIVATE_KEY, L::Medium, C::High},
    {"Labeled Credential",
     "Relies on a nearby keyword like \"password\" or \"token\" \u2014 context-dependent.", 55, 1,
     check_credential_value, CREDENTIAL_CONTEXT_RE, T::CREDENTIAL, L::Medium, C::Medium},
    {"High-Entropy Secret",
     "Pure entropy heuristic \u2014 random-looking strings can trigger this without being "
     "secrets.",
     30, 0, looks_random, GENERIC_SECRET_RE, T::SECRET, L::High, C::Low},
    {"IPv6 Address", "A valid IPv6 address of three groups or more.", 10, 0, check_ipv6, IPV6_RE,
     T::IP_ADDRESS, L::Medium, C::Medium},
    {"IBAN", "An international bank account number whose mod-97 check digits are right.", 40, 0,
     check_iban, IBAN_RE, T::IBAN, L::Medium, C::High},
    {"Phone Number",
     "A number written with + (any country) or in the national form of the user's region, "
     "checked by libphonenumber.",
     12, 0, check_phone, INTL_PHONE_RE, T::PHONE, L::Medium, C::High},
    {"Credential in URL", "The password of a user:password@ part of a URL.", 55, 1,
     check_command_credential, URL_CREDENTIAL_RE, T::CREDENTIAL, L::Low, C::High},
    {"Command-line Credential", "The password in -u user:password or --user user:password (curl and the like).", 55, 1,
     check_command_credential, COMMAND_CREDENTIAL_RE, T::CREDENTIAL, L::Medium, C::High},
    {"PGP Private Key Block", "An armored PGP private key.", 90, 0, nullptr, PGP_PRIVATE_KEY_RE,
     T::PRIVATE_KEY, L::Medium, C::High},
    {"PuTTY Private Key", "A PuTTY private key file, up to its MAC line.", 90, 0, nullptr,
     PUTTY_PRIVATE_KEY_RE, T::PRIVATE_KEY, L::Medium, C::High},
    {"Keyed Secret",
     "A value that reads like a key, assigned to a name ending in key, auth or license.", 55, 1,
     check_keyed_secret, KEYED_SECRET_RE, T::CREDENTIAL, L::Medium, C::Medium},
    {"Command-line Key", "A key given as the user name of -u KEY: (curl and the like).", 55, 1,
     check_command_key, COMMAND_KEY_RE, T::CREDENTIAL, L::Medium, C::High},
    {"Encoded JWT", "A JSON Web Token encoded once more in base64.", 40, 0, check_base64_jwt, BASE64_JWT_RE,
     T::JWT, L::Medium, C::High},
    {"Kubernetes Secret Value", "A base64 value under data: of a Kubernetes Secret manifest.", 55, 1,
     check_secret_manifest_value, MANIFEST_DATA_RE, T::CREDENTIAL, L::Medium, C::High},
    {"Encrypted CI Secret", "A secret of a CI server's credentials file, {AQAAAB...}.", 55, 0, nullptr,
     CI_ENCRYPTED_SECRET_RE, T::CREDENTIAL, L::Medium, C::High},
    {"Package Server Credential", "user:password of a gem server in a BUNDLE_HOST__NAME variable.", 55, 1,
     check_command_credential, BUNDLER_CREDENTIAL_RE, T::CREDENTIAL, L::Medium, C::High},
    {"Labelled Phone Number",
     "A number after a word such as tel, mobile, Handy or \u260e, valid in some region (libphonenumber).", 12, 1,
     check_labelled_phone, LABELLED_PHONE_RE, T::PHONE, L::Medium, C::High},
    {"Labelled SSN", "Nine digits after SSN or social security, with a valid area, group and serial.", 45, 1,
     check_ssn, LABELLED_SSN_RE, T::SSN, L::Medium, C::Medium},
    {"Labelled Card Number", "Twelve to nineteen digits after card, CC or Kreditkarte, of a brand's range and length, Luhn checked.",
     40, 1, check_labelled_card, LABELLED_CARD_RE, T::CREDIT_CARD, L::Medium, C::High},
};

}  // namespace quillet::core
