#include "corpus.hpp"

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace quillet::bench {
namespace {

constexpr std::array<std::string_view, 40> WORDS = {
    "the",     "report",  "server",   "customer", "please",  "review",  "attached", "before",
    "meeting", "deploy",  "config",   "account",  "billing", "support", "issue",    "with",
    "our",     "release", "pipeline", "failed",   "because", "token",   "expired",  "and",
    "we",      "need",    "to",       "rotate",   "it",      "today",   "thanks",   "team",
    "latency", "graph",   "shows",    "a",        "spike",   "after",   "midnight", "again"};

constexpr std::array<std::string_view, 8> NON_ASCII = {
    "café",   "naïve",  "Grüße aus München", "日本語のテキスト",
    "Ωμέγα", "привет", "façade",            "zoë's résumé"};

class Planter {
 public:
  explicit Planter(std::mt19937_64& rng) : rng_(rng) {}

  std::string pick() {
    switch (rng_() % 10) {
      case 0: return "jane.doe" + number(4) + "@example.com";
      case 1: return "(" + digits(3) + ") " + digits(3) + "-" + digits(4);
      case 2: return "sk_live_" + alnum(24);
      case 3: return "eyJ" + alnum(20) + "." + alnum(30) + "." + alnum(28);
      case 4: return "-----BEGIN RSA PRIVATE KEY-----\n" + alnum(64) + "\n" + alnum(64) +
                     "\n-----END RSA PRIVATE KEY-----";
      case 5: return "4" + digits(3) + " " + digits(4) + " " + digits(4) + " " + digits(4);
      case 6: return "10." + number(2) + "." + number(2) + "." + number(2);
      case 7: return "password: " + alnum(16);
      case 8: return hex(40);
      default: return "ghp_" + alnum(30);
    }
  }

 private:
  std::string from(std::string_view alphabet, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += alphabet[rng_() % alphabet.size()];
    return out;
  }
  std::string digits(int n) { return from("0123456789", n); }
  std::string number(int n) { return "1" + digits(n - 1); }
  std::string hex(int n) { return from("0123456789abcdef", n); }
  std::string alnum(int n) {
    return from("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", n);
  }

  std::mt19937_64& rng_;
};

}  // namespace

std::string make_corpus(std::size_t target_bytes) {
  std::mt19937_64 rng(20261215);
  Planter planter(rng);
  std::string text;
  text.reserve(target_bytes + 256);
  std::size_t words_in_line = 0;
  while (text.size() < target_bytes) {
    const std::uint64_t roll = rng() % 100;
    if (roll < 2) {
      text += planter.pick();
    } else if (roll < 5) {
      text += NON_ASCII[rng() % NON_ASCII.size()];
    } else {
      text += WORDS[rng() % WORDS.size()];
    }
    if (++words_in_line >= 12 + rng() % 6) {
      text += ".\n";
      words_in_line = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

}  // namespace quillet::bench
