// Times clean_docx or clean_xlsx on one file: the best of a few runs, in
// seconds, for document_clean.sh.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/document_clean/clean_docx.hpp"
#include "app/document_clean/clean_xlsx.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: document_clean_bench FILE [RUNS]\n");
    return 2;
  }
  const std::filesystem::path path = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool docx = path.extension() == ".docx";
  double best = 0;
  std::uint64_t findings = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    auto cleaned = docx ? quillet::clean_docx(path, 50, quillet::core::RedactionMode::Mask, {})
                        : quillet::clean_xlsx(path, 50, quillet::core::RedactionMode::Mask, {});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!cleaned.ok()) {
      std::fprintf(stderr, "%s\n", cleaned.error().c_str());
      return 1;
    }
    findings = cleaned->findings_count;
    if (run == 0 || seconds < best) best = seconds;
  }
  std::printf("%.4f %llu\n", best, static_cast<unsigned long long>(findings));
  return 0;
}
