// make-corpus CORPUS_PATH [PATTERNS_PATH]
//
// Writes the benchmark corpus and, optionally, the sources of the ten
// built-in patterns one per line, so other tools can be run on the same
// input with the same patterns.
#include <fstream>
#include <iostream>

#include "corpus.hpp"
#include "builtin_pattern.hpp"
#include "quillet/core/detect.hpp"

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
    for (const auto& detector : quillet::core::DETECTORS) patterns << detector.regex.source() << '\n';
    if (!patterns.good()) return 1;
  }
  return 0;
}
