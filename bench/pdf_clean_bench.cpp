// Times clean_pdf on one file: loading, walking every page, rewriting and
// serialising; then check_pdf_copy on the copy alone, and the two together
// as the file cleaning flow runs them, which gives what the check adds to
// the clean. Prints figures only.
//
// usage: pdf_clean_bench IN.pdf [OUT.pdf] [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/extract/pdf_text.hpp"
#include "app/pdf_check/check_pdf_copy.hpp"
#include "app/pdf_clean/clean_pdf.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s IN.pdf [OUT.pdf] [REPETITIONS]\n", argv[0]);
    return 2;
  }
  const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  // The program cleans with other threads running (the window's, the
  // check's reader), and glibc's malloc takes its locks from the first
  // thread on: every figure here is taken in that mode, not the clean alone
  // in a process that never had a second thread.
  std::thread([] {}).join();
  double best_ms = 0;
  quillet::CleanedPdf cleaned;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto result = quillet::clean_pdf(argv[1], 50, {});
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok() || !result->has_value()) {
      std::fprintf(stderr, "clean_pdf: %s\n", result.ok() ? "encrypted" : result.error().c_str());
      return 1;
    }
    cleaned = std::move(**result);
    if (i == 0 || ms < best_ms) best_ms = ms;
  }
  double check_ms = 0;
  std::size_t remaining = 0;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto left = quillet::check_pdf_copy(cleaned.bytes, 50, {});
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!left.ok()) {
      std::fprintf(stderr, "check_pdf_copy: %s\n", left.error().c_str());
      return 1;
    }
    remaining = 0;
    for (const auto& place : *left) remaining += place.count;
    if (i == 0 || ms < check_ms) check_ms = ms;
  }
  // The clean and the check as the file cleaning flow runs them: the
  // source's pages are read beside the clean, and the check takes that text
  // when the copy is the source unchanged.
  double flow_ms = 0;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto source_text = quillet::start_reading_source_pages(argv[1]);
    auto result = quillet::clean_pdf(argv[1], 50, {});
    if (!result.ok() || !result->has_value()) return 1;
    if (source_text != nullptr && source_text->bytes() != (*result)->bytes) source_text.reset();
    const auto left = quillet::check_pdf_copy((*result)->bytes, 50, {}, source_text.get());
    if (!left.ok()) {
      std::fprintf(stderr, "check_pdf_copy: %s\n", left.error().c_str());
      return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (i == 0 || ms < flow_ms) flow_ms = ms;
  }
  // The check's largest share, poppler's page text, in one child and shared
  // between children as the check runs it.
  auto page_text_ms = [&](unsigned workers) {
    double best = 0;
    for (int i = 0; i < repetitions; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const auto text = quillet::extract_pdf_text_from_bytes(cleaned.bytes, quillet::PdfTextLimits{.workers = workers, .order = quillet::PdfTextOrder::Content});
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (!text.ok()) std::fprintf(stderr, "page text: %s\n", text.error().c_str());
      if (i == 0 || ms < best) best = ms;
    }
    return best;
  };
  const double one_child_ms = page_text_ms(1);
  const double shared_ms = page_text_ms(0);
  if (argc > 2) std::ofstream(argv[2], std::ios::binary) << cleaned.bytes;
  std::printf("findings %zu\nleak_score %u\nbest_ms %.1f\n", cleaned.findings_count,
              static_cast<unsigned>(cleaned.leak_score), best_ms);
  for (const auto& place : cleaned.places) {
    std::printf("place %s %llu\n", place.place.c_str(), static_cast<unsigned long long>(place.count));
  }
  const double added_ms = std::max(0.0, flow_ms - best_ms);
  std::printf("check_alone_ms %.1f\nclean_and_check_ms %.1f\ncheck_added_ms %.1f\ncheck_added_percent %.0f\n"
              "remaining_after_check %zu\n",
              check_ms, flow_ms, added_ms, best_ms > 0 ? 100 * added_ms / best_ms : 0, remaining);
  std::printf("page_text_one_child_ms %.1f\npage_text_shared_ms %.1f\nprocessors %u\n", one_child_ms, shared_ms,
              std::thread::hardware_concurrency());
  return 0;
}
