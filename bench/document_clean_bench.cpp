// Times clean_docx or clean_xlsx on one file, then find_package_leaks (the
// check of the copy before it is written) on the cleaned bytes: the best of
// a few runs each, in seconds, for document_clean.sh. Prints
// "CLEAN_S CHECK_S FINDINGS LEFT".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/document_clean/clean_docx.hpp"
#include "app/document_clean/clean_xlsx.hpp"
#include "app/document_clean/package_check.hpp"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: document_clean_bench FILE [RUNS]\n");
    return 2;
  }
  const std::filesystem::path path = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool docx = path.extension() == ".docx";
  double best_clean = 0;
  double best_check = 0;
  std::uint64_t findings = 0;
  std::uint64_t left = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    auto cleaned = docx ? quillet::clean_docx(path, 50, quillet::core::RedactionMode::Mask, {})
                        : quillet::clean_xlsx(path, 50, quillet::core::RedactionMode::Mask, {});
    const double clean = seconds_since(start);
    if (!cleaned.ok()) {
      std::fprintf(stderr, "%s\n", cleaned.error().c_str());
      return 1;
    }
    start = std::chrono::steady_clock::now();
    auto leaks = quillet::find_package_leaks(cleaned->bytes, 50, {});
    const double check = seconds_since(start);
    if (!leaks.ok()) {
      std::fprintf(stderr, "%s\n", leaks.error().c_str());
      return 1;
    }
    findings = cleaned->findings_count;
    left = 0;
    for (const auto& place : *leaks) left += place.count;
    if (run == 0 || clean < best_clean) best_clean = clean;
    if (run == 0 || check < best_check) best_check = check;
  }
  std::printf("%.4f %.4f %llu %llu\n", best_clean, best_check, static_cast<unsigned long long>(findings),
              static_cast<unsigned long long>(left));
  return 0;
}
