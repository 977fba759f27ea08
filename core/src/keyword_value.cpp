// Whether the value written after a keyword is a secret: the checks of the
// rows that find a value by the name it is assigned to.
#include <algorithm>
#include <array>
#include <string>

#include "ascii_chars.hpp"
#include "validators.hpp"

namespace quillet::core {
namespace {

using namespace ascii;

// The value folded to lower case without separators: "Change-Me" -> "changeme".
std::string folded_letters(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (is_alnum(c)) out += lower(c);
  }
  return out;
}

// Words that stand for a value in examples and templates.
bool names_a_stand_in(std::string_view value) {
  const std::string folded = folded_letters(value);
  for (std::string_view word : {"changeme", "example", "dummy", "sample", "placeholder", "insecure", "notasecret",
                                "secretkey", "apikey", "yourkey", "mykey", "foobar", "testtest", "anonymous"}) {
    if (folded.find(word) != std::string::npos) return true;
  }
  return false;
}

// Digits or letters counting up or down, or one pattern over and over:
// "1234567890", "abcdef0123456789", "abcabcabc".
bool is_sequence(std::string_view value) {
  // Letters alone in order ("abcdefghij") may be a real if poor password.
  if (value.size() < 6 || std::none_of(value.begin(), value.end(), is_digit)) return false;
  std::size_t steps = 0;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const int d = lower(value[i]) - lower(value[i - 1]);
    if (d == 1 || d == -1 || (value[i - 1] == '9' && value[i] == 'a') || (value[i - 1] == '9' && value[i] == '0')) {
      ++steps;
    }
  }
  if (steps * 10 >= (value.size() - 1) * 7) return true;
  for (std::size_t period = 1; period <= value.size() / 3; ++period) {
    bool repeats = true;
    for (std::size_t i = period; i < value.size() && repeats; ++i) repeats = value[i] == value[i - period];
    if (repeats) return true;
  }
  return false;
}

// How many different characters the value uses.
std::size_t distinct_chars(std::string_view value) {
  std::array<bool, 256> seen{};
  std::size_t n = 0;
  for (char c : value) {
    auto& s = seen[static_cast<unsigned char>(c)];
    if (!s) ++n;
    s = true;
  }
  return n;
}

// How often the kind of character (upper case, lower case, digit) changes
// from one character to the next, among letters and digits. Random base62
// changes at about six characters in ten; names made of words
// (getHttpResponse2) once a word.
double kind_changes(std::string_view value) {
  const auto kind = [](char c) { return is_upper(c) ? 1 : is_lower(c) ? 2 : is_digit(c) ? 3 : 0; };
  std::size_t pairs = 0, changes = 0;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const int a = kind(value[i - 1]), b = kind(value[i]);
    if (a == 0 || b == 0) continue;
    ++pairs;
    if (a != b) ++changes;
  }
  return pairs == 0 ? 0 : static_cast<double>(changes) / static_cast<double>(pairs);
}

}  // namespace

bool english_inflection(std::string_view word) {
  // The last word of a compound: "S-expression".
  const std::size_t dash = word.find_last_of("-_");
  if (dash != std::string_view::npos) word = word.substr(dash + 1);
  if (word.size() < 5 || !std::all_of(word.begin(), word.end(), is_letter)) return false;
  std::string w;
  for (char c : word) w += lower(c);
  for (std::string_view suffix : {"ed", "ing", "tion", "sion", "ment", "ness", "able", "ible", "ally", "ies", "ful",
                                  "less", "ity", "ous", "ive", "ize", "ise", "ions", "ers", "ents", "ly"}) {
    if (w.size() > suffix.size() + 2 && w.compare(w.size() - suffix.size(), suffix.size(), suffix) == 0) return true;
  }
  return false;
}

bool is_stand_in_value(std::string_view value) {
  const bool digits_only = !value.empty() && std::all_of(value.begin(), value.end(), is_digit);
  return is_placeholder(value) || names_a_stand_in(value) || (digits_only && is_sequence(value));
}

bool looks_like_key_value(std::string_view value) {
  while (!value.empty() && value.back() == '=') value.remove_suffix(1);
  if (value.size() < 16 || is_stand_in_value(value) || is_sequence(value)) return false;
  if (is_uuid(value)) return distinct_chars(value) >= 10;
  const bool digit = std::any_of(value.begin(), value.end(), is_digit);
  const bool letter = std::any_of(value.begin(), value.end(), is_letter);
  if (!digit || !letter) return false;
  // A key in hexadecimal, of one letter case.
  if (std::all_of(value.begin(), value.end(), is_hex) &&
      (std::none_of(value.begin(), value.end(), is_upper) || std::none_of(value.begin(), value.end(), is_lower))) {
    return entropy_bits_per_char(value) >= 3.0;
  }
  // Upper case and digits alone ("H1MVPXIXAGOMKPR3B3I2"): not a constant's
  // name with its underscores, and enough of each.
  if (std::none_of(value.begin(), value.end(), is_lower)) {
    const auto digits = static_cast<std::size_t>(std::count_if(value.begin(), value.end(), is_digit));
    return value.find('_') == std::string_view::npos && value.find('.') == std::string_view::npos &&
           digits >= 3 && entropy_bits_per_char(value) >= 3.3;
  }
  // Letters and digits mixed the way random text mixes them.
  if (kind_changes(value) >= 0.3 && entropy_bits_per_char(value) >= 3.5 &&
      std::count_if(value.begin(), value.end(), is_digit) >= 2) {
    return true;
  }
  // Dots between words are a path or a member: settings.SECRET_KEY.
  if (value.find('.') != std::string_view::npos &&
      !std::any_of(value.begin(), value.end(), [](char c) { return c == '+' || c == '/' || c == '='; })) {
    std::size_t run = 0, longest = 0;
    for (char c : value) {
      run = is_letter(c) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 6 && !looks_random(value)) return false;
  }
  return looks_random(value);
}

bool check_keyed_secret(std::string_view text, std::size_t start, std::size_t end) {
  if (keyword_value_is_code_or_prose(text, start, end)) return false;
  // Part of a longer expression: a call or a member, "key = some.name(...)".
  if (end < text.size()) {
    const char next = text[end];
    if (next == '(' || next == '[' || next == '{' || is_alnum(next) || next == '$' || next == '@') return false;
  }
  return looks_like_key_value(span_text(text, start, end));
}

bool check_command_credential(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view password = span_text(text, start, end);
  if (is_placeholder(password) || password.find('$') != std::string_view::npos || password.front() == ':') return false;
  const std::string folded = folded_letters(password);
  for (std::string_view word : {"password", "passwd", "pass", "pwd", "secret", "token", "apikey", "key", "x"}) {
    if (folded == word) return false;
  }
  return !names_a_stand_in(password);
}

bool check_command_key(std::string_view text, std::size_t start, std::size_t end) {
  return looks_like_key_value(span_text(text, start, end));
}

namespace {

// The name just before a value, past the quotes and signs between them:
// "publicKeyToken" in publicKeyToken="1fc8...".
std::string_view name_before(std::string_view text, std::size_t start) {
  std::size_t end = start;
  for (std::size_t steps = 0; end > 0 && steps < 8; ++steps) {
    const char c = text[end - 1];
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '=' || c == ':' || c == '>' || c == '`') --end;
    else break;
  }
  std::size_t from = end;
  while (from > 0 && end - from < 64 && (is_alnum(text[from - 1]) || text[from - 1] == '_' || text[from - 1] == '-')) --from;
  return text.substr(from, end - from);
}

}  // namespace

bool keyword_value_is_code_or_prose(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view value = span_text(text, start, end);
  // A test log: "PASS: name-of-test".
  std::size_t before = start;
  while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == ':')) --before;
  if (before >= 4 && text.substr(before - 4, 4) == "PASS") return true;
  // A constant's name (ARC_ARGUMENT_TYPES), a variable ($FROM_EMAIL,
  // @members), a URL.
  if (value.find('_') != std::string_view::npos &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_upper(c) || is_digit(c) || c == '_'; })) {
    return true;
  }
  if (value.front() == '@' || value.front() == '%' || value.front() == ':') return true;
  for (std::size_t i = value.find('$'); i != std::string_view::npos; i = value.find('$', i + 1)) {
    std::size_t j = i + 1;
    while (j < value.size() && (is_upper(value[j]) || value[j] == '_')) ++j;
    if (j - i > 3 || (i + 1 < value.size() && value[i + 1] == '(')) return true;
  }
  if (value.find("://") != std::string_view::npos) return true;
  // A regular expression literal (/^Unexpected), a negation (!er.headers),
  // a version or an object identifier (1.3.6.1.4.1.11591).
  if (value.size() > 1 && ((value[0] == '/' && value[1] == '^') || (value[0] == '!' && is_lower(value[1])))) {
    return true;
  }
  if (std::count(value.begin(), value.end(), '.') >= 2 &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_digit(c) || c == '.'; })) {
    return true;
  }
  // Minified code running on past the value: a statement's end before more
  // code ("null;this.onProgress=null}get", "data.password;\n"), another
  // member of an object ("1,INCORRECT_PASSWORD:2};let").
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != ';' && value[i] != ',' && value[i] != '}') continue;
    std::size_t j = i + 1;
    while (j < value.size() && (value[j] == '}' || value[j] == ')' || value[j] == ';')) ++j;
    if (value[i] == ';' && (j == value.size() || value[j] == '\\')) return true;
    std::size_t name = j;
    const auto in_name = [](char c) { return is_alnum(c) || c == '_' || c == '$' || c == '.'; };
    while (name < value.size() && in_name(value[name])) ++name;
    if (name > j && !is_digit(value[j]) && (name == value.size() || value[name] == ':' || value[name] == '=')) {
      return true;
    }
  }
  // A comparison, not an assignment: token == Punctuation, secret != ''.
  std::size_t sign = start;
  while (sign > 0 && start - sign < 8 &&
         (text[sign - 1] == ' ' || text[sign - 1] == '"' || text[sign - 1] == '\'')) {
    --sign;
  }
  if (sign >= 2 && text[sign - 1] == '=' && (text[sign - 2] == '=' || text[sign - 2] == '!')) return true;
  // A PEM armour line: a whole block is the private-key rows' to find, and
  // a broken one ("-----BEGIN?RSA?PRIVATE?KEY-----") is an example.
  if (value.substr(0, 5) == "-----") return true;
  // A qualified name of a type or member: ed25519.Ed25519PrivateKey.
  if (value.find('.') != std::string_view::npos &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_alnum(c) || c == '_' || c == '.'; })) {
    for (std::string_view word : {"key", "token", "secret", "pass", "credential"}) {
      if (contains_lowered(value, word)) return true;
    }
  }
  // A public key's token, a public key.
  if (contains_lowered(name_before(text, start), "public")) return true;
  // A word or a path passed after a quoted keyword: Consumer("key",
  // "secret", "application"), "kadmin/passwd", "kadmin/server".
  const bool word = std::all_of(value.begin(), value.end(), is_letter);
  const bool path_or_word = std::all_of(value.begin(), value.end(), [](char c) {
    return is_letter(c) || c == '/' || c == '-' || c == '_';
  });
  std::size_t k = start;
  while (k > 0 && (text[k - 1] == '"' || text[k - 1] == '\'' || text[k - 1] == ' ')) --k;
  if (path_or_word && k > 0 && text[k - 1] == ',') return true;
  // A name in an expression: PseudoToken = Whitespace + group(...).
  std::size_t after = end;
  while (after < text.size() && after - end < 8 && text[after] == ' ') ++after;
  if (word && after > end && after < text.size() && (text[after] == '+' || text[after] == '|' || text[after] == '&')) {
    return true;
  }
  // The text of an element after a keyword in its markup: a heading
  // <h4 id="generating-tokens">Generating tokens</h4>, C<git credential> sub-command.
  if (start > 0 && (text[start - 1] == '>' || (start > 1 && text[start - 1] == ' ' && text[start - 2] == '>')) &&
      (english_inflection(value) ||
       std::all_of(value.begin(), value.end(), [](char c) { return is_lower(c) || c == '-'; }))) {
    return true;
  }
  // A word on the line after a keyword: prose running on.
  if (word) {
    std::size_t w = start;
    while (w > 0 && (text[w - 1] == ' ' || text[w - 1] == '\t')) --w;
    if (w > 0 && (text[w - 1] == '\n' || text[w - 1] == '\r')) return true;
  }
  return false;
}

}  // namespace quillet::core
