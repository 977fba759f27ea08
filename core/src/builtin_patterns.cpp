// The sources of the built-in detectors' patterns.
#include <cstdio>
#include <cstdlib>

#include "builtin_pattern.hpp"
#include "regex/regex.hpp"

namespace quillet::core {

const regex::Pattern& BuiltinPattern::compiled() const {
  std::call_once(once_, [this] {
    auto result = regex::Pattern::compile(source_, regex::Pattern::Build::OnFirstMatch);
    if (!result.ok()) {
      std::fprintf(stderr, "quillet: built-in pattern failed to compile: %s\n",
                   result.error().c_str());
      std::abort();
    }
    compiled_ = std::move(result.value());
  });
  return *compiled_;
}

// Local parts and domains in any script ("müller@bücher.example"); an
// apostrophe inside a local part ("o'brien@"); the top-level domain is
// letters or its ASCII form ("xn--p1ai"); or an address literal in brackets.
const BuiltinPattern EMAIL_RE{
    R"([\w.%+-][\w.%+'-]*@(?:[\w.-]+\.(?:xn--[A-Za-z0-9-]*[A-Za-z0-9]|[^\W\d_]{2,}))"
    R"(|\[(?:[0-9]{1,3}\.){3}[0-9]{1,3}\]))"};

// Stripe-style keys are joined by underscores in the wild (sk_live_...,
// sk_prod_...); the hyphenated form is accepted as well. Every AWS key-id
// prefix; GitHub's fine-grained tokens; npm tokens (the catalogue names
// GitHub's and npm's only when their checksum holds); Slack app-level and
// rotating tokens.
const BuiltinPattern API_KEY_RE{
    R"(\b(?:(?:sk|pk|rk)[-_](?:live|test|prod)[-_][A-Za-z0-9]{6,})"
    R"(|gh[oprsu]_[A-Za-z0-9]{10,})"
    R"(|github_pat_[A-Za-z0-9_]{22,})"
    R"(|npm_[A-Za-z0-9]{36})"
    R"(|xox[baprs]-[A-Za-z0-9-]{10,})"
    R"(|xapp-[A-Za-z0-9-]{10,})"
    R"(|xoxe(?:\.xox[bp])?-[A-Za-z0-9-]{10,})"
    R"(|(?:AKIA|ASIA|ABIA|ACCA|AGPA|AIDA|AIPA|ANPA|ANVA|APKA|AROA|ASCA)[A-Z0-9]{16})\b)"};

// US formatting, with the country code when it is written ("+1 ", or "1-"
// before a toll-free or long-distance number); the area code in parentheses
// may touch the exchange ("(415)555-0132").
const BuiltinPattern PHONE_RE{
    R"((?:\+1[\s.-]?|\b1[\s.-])?\(?\b[0-9]{3}(?:\)[\s.-]?|[\s.-])[0-9]{3}[\s.-][0-9]{4}\b)"};

// Hyphens, full stops or spaces between the three parts, the same each time.
const BuiltinPattern SSN_RE{R"(\b[0-9]{3}(?:-[0-9]{2}-|\.[0-9]{2}\.| [0-9]{2} )[0-9]{4}\b)"};

// The signature may be empty or short (unsigned tokens); the validator then
// asks the header to be JSON.
const BuiltinPattern JWT_RE{
    R"(\beyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.(?:[A-Za-z0-9_-]{10,}\b|[A-Za-z0-9_-]*))"};

// Visa, Mastercard (51-55 and 2221-2720), Amex (also in its printed 4-6-5
// grouping), Discover (6011, 644-649, 65), JCB (3528-3589), UnionPay (62),
// Diners (14 digits); 16 digits, or 19 written in full. Then any 12 to 19
// digits in groups of four, 16 or 19 digits run together, Visa's 13, and
// UATP's printed 4-5-6: the issuer table and the Luhn check decide which are
// cards (Maestro, Mir, RuPay, Elo, Troy, Verve...). Other lengths run
// together are too often a constant in code. The first alternatives keep the
// spans they always had.
const BuiltinPattern CREDIT_CARD_RE{
    R"re(\b(?:(?:4[0-9]{3}|5[1-5][0-9]{2}|3[47][0-9]{2}|6011)[ -]?[0-9]{4}[ -]?[0-9]{4}[ -]?[0-9]{1,4})re"
    R"re(|3[47][0-9]{2}[ -]?[0-9]{6}[ -]?[0-9]{5})re"
    R"re(|3(?:0[0-5]|[689][0-9])[0-9][ -]?[0-9]{6}[ -]?[0-9]{4})re"
    R"re(|(?:4[0-9]{3}|5[1-5][0-9]{2}|2(?:2[2-9][0-9]|[3-6][0-9]{2}|7[01][0-9]|720))re"
    R"re(|6(?:011|4[4-9][0-9]|5[0-9]{2}|2[0-9]{2})|35(?:2[89]|[3-8][0-9])))re"
    R"re((?:[ -]?[0-9]{4}){3}(?:[ -]?[0-9]{3})?)\b)re"
    R"re(|\b[1-9][0-9]{3}(?: [0-9]{4}){2}(?: [0-9]{1,4}){0,2}\b)re"
    R"re(|\b[1-9][0-9]{3}(?:-[0-9]{4}){2}(?:-[0-9]{1,4}){0,2}\b)re"
    R"re(|\b(?:[1-9][0-9]{15}(?:[0-9]{3})?|4[0-9]{12})\b)re"
    R"re(|\b1[0-9]{3} [0-9]{5} [0-9]{6}\b)re"};

// Numbers without leading zeros: "01.23.45.67" is a French phone number.
// A network's prefix length belongs to it ("10.0.0.0/8").
const BuiltinPattern IP_ADDRESS_RE{
    R"(\b(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]))"
    R"((?:/(?:3[0-2]|[12][0-9]|[0-9]))?\b)"};

const BuiltinPattern PRIVATE_KEY_RE{
    R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]*?-----END [A-Z ]*PRIVATE KEY-----)"};

// The keyword may stand inside an identifier (DB_PASSWORD, client_secret,
// spring.datasource.password, dbPassword, algoliaToken): it begins a word or
// follows an underscore or a lower-case letter. The character before it is
// matched rather than asserted with \b, which keeps the pattern on RE2; only
// the value (group 1) becomes the finding. The value runs to the next white
// space or quote, punctuation included, less trailing punctuation. The short
// keywords pass, pwd and auth need a colon or an equals sign.
//
// Between the name and the value stands what a language or format writes
// there: = := ::= :::= ?= += .= => : -> <-, a closing quote or bracket
// first ("KEY" => , ['KEY'] =), a type (var t string =, val t: String =), the
// quotes of a call's arguments (setProperty("KEY", "v"), key 'v'), an XML
// element's end (<token>v), an attribute pair (key="Password" value="v"),
// a subscript (os.environ["TOKEN"] = "v"), a Markdown table's cell (| key | `v`),
// and Bearer/Basic before a token. (<entry key="token">v, triple quotes.)
#define QUILLET_ASSIGNMENT                                                                             \
  R"re((?:(?:[\x22']\]?|\])?[ \t]{0,3}(?:[:?+.!]?=|::=|:::=|=>|:|->|<-)[ \t]{0,3}(?:\x22\x22\x22|'''|[\x22'\x60]|@\x22)?)re" \
  R"re(|[ \t]{0,3}\|[ \t]{0,3}\x60)re"                                                                  \
  R"re(|[\x22'][ \t]{0,3},[ \t]{0,3}[\x22'])re"                                                           \
  R"re(|[\x22'][ \t]{1,3}value[ \t]{0,3}=[ \t]{0,3}[\x22'])re"                                             \
  R"re(|[\x22']?>\s{0,16})re"                                                                                   \
  R"re(|[ \t]{1,3}-?[ \t]{0,3}[\x22'\x60]))re"                                                            \
  R"re((?:(?:Bearer|bearer|Basic|basic|Token|token)[ \t]{1,3})?)re"

// A declaration with its type between the name and the value: var t string =,
// val t: String =, let t: &str =.
#define QUILLET_TYPED_ASSIGNMENT                                                          \
  R"re((?:[ \t]{0,3}:[ \t]{0,3}&?[A-Za-z][\w<>\[\]]{0,24}[ \t]{0,3}=[ \t]{0,3}[\x22'\x60]?)re"     \
  R"re(|[ \t]{1,3}[A-Za-z]\w{0,24}[ \t]{0,3}:?=[ \t]{0,3}[\x22'\x60]?))re"

const BuiltinPattern CREDENTIAL_CONTEXT_RE{
    R"re((?:(?:(?i:(?:^|\W|_)(?:token|secret|credential|password|passwd|passphrase)re"
    R"re(|api[_ -]?key|access[_ -]?key|auth[_ -]?key|private[_ -]?key)re"
    R"re(|kennwort|passwort|mot de passe|contraseña|senha|wachtwoord|lösenord|hasło)s?))re"
    R"re((?i:[_.-]?(?:key|token|secret|value|id))?)re"
    R"re(|[a-z0-9](?:Password|Passwd|Passphrase|Secret|Token|Credential)re"
    R"re(|ApiKey|AccessKey|AuthKey|PrivateKey)s?(?:Key|Token|Secret|Value|Id)?))re"
    R"re((?:)re" QUILLET_ASSIGNMENT R"re(|[\s:=\x22'>]{1,4}|\s(?i:is|ist|est|es)\s))re"
    R"re(|(?i:(?:^|\W|_)(?:pass|pwd|auth)s?)\s?[:=]\s?[\x22']?))re"
    // the value: ten characters or more that are not punctuation, which may
    // stand between them but not at the end
    R"re(([^\s\x22'`,;:.)\]}>…](?:[,;:.)\]}>…]*[^\s\x22'`,;:.)\]}>…]){9,}))re"};

// A name that ends in key, auth, license or the like (bitfinexKey,
// customerio_key, Key=, X-Api-Key:), whose value the validator asks to
// read like a key: these names also hold ordinary settings. Typed
// declarations of any credential's name are found here too, their value
// being a key's letters alone.
const BuiltinPattern KEYED_SECRET_RE{
    R"re((?:(?i:(?:^|[^A-Za-z0-9])(?:key|auth|authorization|license|licence|signature|salt)re"
    R"re(|token|secret|credential|password|passwd|passphrase)s?))re"
    R"re(|[a-z0-9](?:Key|KEY|Auth|License|Licence|Signature|Salt|Token|Secret|Password|Credential)s?)re"
    R"re(|[A-Z0-9]_?(?:KEY|TOKEN|SECRET)))re"
    R"re((?:)re" QUILLET_ASSIGNMENT R"re(|)re" QUILLET_TYPED_ASSIGNMENT R"re())re"
    R"re(([A-Za-z0-9+/_~-]{15,}={0,2}))re"};

#undef QUILLET_ASSIGNMENT
#undef QUILLET_TYPED_ASSIGNMENT

// Long base64/base64url runs, with their padding.
const BuiltinPattern GENERIC_SECRET_RE{R"(\b[A-Za-z0-9+/_-]{24,}\b={0,2})"};

// Groups of hex digits; an IPv4 address as the last 32 bits
// ("::ffff:192.0.2.128"); a zone ("fe80::1%eth0"); a prefix length
// ("2001:db8::/32").
const BuiltinPattern IPV6_RE{
    R"((?:[0-9A-Fa-f]{1,4})?(?:(?::[0-9A-Fa-f]{0,4}){1,6}:(?:[0-9]{1,3}\.){3}[0-9]{1,3}|(?::[0-9A-Fa-f]{0,4}){2,7}))"
    R"((?:%[0-9A-Za-z]{1,15})?(?:/[0-9]{1,3})?)"};

// Country, check digits, then up to 30 letters or digits: run together, in
// groups of four parted by spaces or by hyphens, or with the spaces left out
// here and there.
const BuiltinPattern IBAN_RE{
    R"(\b[A-Z]{2}[0-9]{2}(?:[A-Z0-9]{11,30})"
    R"(|(?: [A-Z0-9]{4}){2,7}(?: [A-Z0-9]{1,3})?)"
    R"(|(?:-[A-Z0-9]{4}){2,7}(?:-[A-Z0-9]{1,3})?)"
    R"(|(?: ?[A-Z0-9]{4}){2,7}(?: ?[A-Z0-9]{1,3})?)\b)"};

// International numbers with "+", national numbers with a trunk 0 or 8
// ("8 (912) 479-56-17"), an area code in parentheses without one
// ("(11) 91234-5678"), national numbers of regions that write none
// ("612 91 34 37", "601 421 918", "9374 9558") and mobile numbers written
// in one run ("13996375766"); the validator decides which region's form
// each one is.
const BuiltinPattern INTL_PHONE_RE{
    R"(\+[1-9][0-9]{0,2}(?:[ .-]?\(?[0-9]{1,5}\)?){1,6}\b)"
    R"(|\(?\b0[0-9]{1,4}\)?(?:[ .-]?[0-9]{2,4}){2,5}\b)"
    R"(|\(\b[1-9][0-9]{1,2}\) ?[0-9]{4,5}[ -]?[0-9]{4}\b)"
    R"(|\b8 ?\([0-9]{3,5}\) ?[0-9]{1,3}(?:-[0-9]{2}){2}\b)"
    R"(|\b[1-9][0-9]{1,3}(?:[ -][0-9]{2,4}){1,4}\b)"
    R"(|\b1[3-9][0-9]{9}\b)"};

// scheme://user:password@host: the password.
const BuiltinPattern URL_CREDENTIAL_RE{
    R"(\b[A-Za-z][A-Za-z0-9+.-]*://[^\s:/?#@\x22'<>]+:([^\s:/?#@\x22'<>]+)@)"};

// -u user:password, --user user:password (curl and the like): the password.
const BuiltinPattern COMMAND_CREDENTIAL_RE{
    R"re((?:^|\s)(?:-u|--user)[ =][\x22']?[^\s:\x22'-][^\s:\x22']*:([^\s\x22']+))re"};

// -u KEY: with no password, as services that take their key as the user
// name are called: the key.
const BuiltinPattern COMMAND_KEY_RE{
    R"re((?:^|\s)(?:-u|--user)[ =][\x22']?([A-Za-z0-9_-]{16,}):(?:[\x22'\s]|$))re"};

// A base64 run that begins as base64 of "eyJ": a JSON Web Token encoded again.
const BuiltinPattern BASE64_JWT_RE{R"(\bZXlK[A-Za-z0-9+/]{40,}={0,2})"};

// A value of a YAML mapping written as base64; the validator keeps those
// under data: of a Kubernetes Secret.
const BuiltinPattern MANIFEST_DATA_RE{
    R"re((?m)^[ \t]+[\w.-]+:[ \t]+[\x22']?([A-Za-z0-9+/]{4,}={0,2})[\x22']?[ \t]*\r?$)re"};

// A secret of a CI server's credentials file, encrypted with its master key.
const BuiltinPattern CI_ENCRYPTED_SECRET_RE{R"(\{AQAAAB[A-Za-z0-9+/]{20,}={0,2}\})"};

// A gem server's credentials in the package manager's environment:
// BUNDLE_GEMS__EXAMPLE__COM=user:password.
const BuiltinPattern BUNDLER_CREDENTIAL_RE{
    R"re(\bBUNDLE_[A-Z0-9_]*__[A-Z0-9_]+=[\x22']?([^\s:\x22'$]+:[^\s\x22']+))re"};

const BuiltinPattern PGP_PRIVATE_KEY_RE{
    R"(-----BEGIN PGP PRIVATE KEY BLOCK-----[\s\S]*?-----END PGP PRIVATE KEY BLOCK-----)"};

const BuiltinPattern PUTTY_PRIVATE_KEY_RE{
    R"(PuTTY-User-Key-File-[0-9]+: [\s\S]*?Private-MAC: [0-9a-fA-F]+)"};

}  // namespace quillet::core
