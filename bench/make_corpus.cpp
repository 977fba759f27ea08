// make-corpus CORPUS_PATH [PATTERNS_PATH]
//
// Writes the benchmark corpus and, optionally, the ten patterns the scanner
// began with, one per line, so a reference tool can be run on the same input
// with the same work the scanner once did. (The scanner itself now runs the
// mended detectors and the whole token catalogue.)
#include <fstream>
#include <iostream>

#include <array>
#include <string_view>

#include "corpus.hpp"

namespace {

constexpr std::array<std::string_view, 10> FIRST_TEN_PATTERNS = {
    R"([a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,})",
    R"(\b(?:(?:sk|pk|rk)[-_](?:live|test)[-_][A-Za-z0-9]{6,}|gh[oprsu]_[A-Za-z0-9]{10,}|xox[baprs]-[A-Za-z0-9-]{10,}|AKIA[A-Z0-9]{16})\b)",
    R"(\(?\b[0-9]{3}\)?[\s.-][0-9]{3}[\s.-][0-9]{4}\b)",
    R"(\b[0-9]{3}-[0-9]{2}-[0-9]{4}\b)",
    R"(\beyJ[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\b)",
    R"(\b(?:4[0-9]{3}|5[1-5][0-9]{2}|3[47][0-9]{2}|6011)[ -]?[0-9]{4}[ -]?[0-9]{4}[ -]?[0-9]{1,4}\b)",
    R"(\b(?:(?:25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\.){3}(?:25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\b)",
    R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]*?-----END [A-Z ]*PRIVATE KEY-----)",
    R"((?i)\b(?:token|secret|credential|password|api[_ -]?key)s?\b[\s:=\x22']{0,4}([A-Za-z0-9_-]{10,}))",
    R"(\b[A-Za-z0-9+/_-]{24,}\b)",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: make-corpus CORPUS_PATH [PATTERNS_PATH]\n";
    return 2;
  }
  std::ofstream corpus(argv[1], std::ios::binary);
  corpus << quillet::bench::make_corpus(8 << 20);
  if (!corpus.good()) return 1;
  if (argc == 3) {
    std::ofstream patterns(argv[2], std::ios::binary);
    for (std::string_view pattern : FIRST_TEN_PATTERNS) patterns << pattern << '\n';
    if (!patterns.good()) return 1;
  }
  return 0;
}
