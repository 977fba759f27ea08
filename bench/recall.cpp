// recall
//
// Recall per provider family at sensitivity 20, 60 and 80 on our own table
// of fake but well-formed tokens (tests/support/fake_tokens): the share of
// tokens found whole, each pasted into a sentence. Also the share of their
// placeholders that are (wrongly) reported. Prints figures; never passes or fails.
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "fake_tokens.hpp"
#include "quillet/core/detect.hpp"

namespace {

constexpr int TOKENS_PER_FORMAT = 20;
constexpr quillet::core::Sensitivity LEVELS[] = {20, 60, 80};

bool found_whole(const std::string& text, const quillet::testing::FakeToken& token, std::size_t offset,
                 quillet::core::Sensitivity sensitivity) {
  for (const auto& f : quillet::core::scan_text(text, sensitivity, {})) {
    if (f.start <= offset + token.secret_start && f.end >= offset + token.secret_end) return true;
  }
  return false;
}

}  // namespace

int main() {
  struct Tally {
    int tokens = 0;
    int found[3] = {0, 0, 0};
  };
  std::map<std::string, Tally> families;
  Tally all;
  int placeholders = 0;
  int placeholders_reported = 0;
  std::mt19937_64 rng(20261215);
  const std::string before = "my key is ";
  for (const auto& t : quillet::testing::token_templates()) {
    Tally& family = families[std::string(t.family)];
    for (int k = 0; k < TOKENS_PER_FORMAT; ++k) {
      const auto token = quillet::testing::make_token(t, rng);
      const std::string text = before + token.text + " so keep it safe.";
      ++family.tokens;
      ++all.tokens;
      for (int level = 0; level < 3; ++level) {
        if (found_whole(text, token, before.size(), LEVELS[level])) {
          ++family.found[level];
          ++all.found[level];
        }
      }
    }
    const auto placeholder = quillet::testing::make_placeholder(t);
    ++placeholders;
    if (found_whole(before + placeholder.text + " here", placeholder, before.size(), 80)) ++placeholders_reported;
  }
  std::printf("%-22s %7s %7s %7s %7s\n", "family", "tokens", "at 20", "at 60", "at 80");
  for (const auto& [name, tally] : families) {
    std::printf("%-22s %7d", name.c_str(), tally.tokens);
    for (int level = 0; level < 3; ++level) std::printf(" %6.1f%%", 100.0 * tally.found[level] / tally.tokens);
    std::printf("\n");
  }
  std::printf("%-22s %7d", "all", all.tokens);
  for (int level = 0; level < 3; ++level) std::printf(" %6.1f%%", 100.0 * all.found[level] / all.tokens);
  std::printf("\n%zu token formats in the catalogue; %zu templates; placeholders reported at 80: %d of %d\n",
              quillet::core::token_formats().size(), quillet::testing::token_templates().size(),
              placeholders_reported, placeholders);
  return 0;
}
