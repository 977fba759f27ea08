// Throughput of clean_text on a generated ~8 MB corpus, at each
// sensitivity level, with no custom patterns and with three.
#include <benchmark/benchmark.h>

#include <vector>

#include "corpus.hpp"
#include "quillet/core/clean.hpp"

namespace {

const std::string& corpus() {
  static const std::string text = quillet::bench::make_corpus(8 << 20);
  return text;
}

const std::vector<quillet::core::CustomPattern> THREE_PATTERNS = {
    {"1", "Ticket", R"(\bTICKET-\d{4,}\b)", std::nullopt},
    {"2", "Employee id", R"(\bEMP[0-9]{6}\b)", "gi"},
    {"3", "Internal host", R"([a-z0-9-]+\.corp\.example\.net)", std::nullopt},
};

void BM_CleanText(benchmark::State& state) {
  const auto sensitivity = static_cast<quillet::core::Sensitivity>(state.range(0));
  const bool with_custom = state.range(1) != 0;
  const std::vector<quillet::core::CustomPattern> none;
  const auto& patterns = with_custom ? THREE_PATTERNS : none;
  const std::string& text = corpus();
  // The patterns and the prefilter are built on the first scan of the
  // process; that is start-up, not throughput.
  benchmark::DoNotOptimize(quillet::core::clean_text("", sensitivity, quillet::core::RedactionMode::Mask, {},
                                                      quillet::core::TokenKey{}));
  std::size_t findings = 0;
  for (auto _ : state) {
    auto result = quillet::core::clean_text(text, sensitivity, quillet::core::RedactionMode::Mask, patterns, quillet::core::TokenKey{});
    findings = result->findings.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["findings"] = static_cast<double>(findings);
}

// Sensitivity 20 = Low, 50 = Medium, 80 = High; second argument: custom patterns.
BENCHMARK(BM_CleanText)
    ->ArgNames({"sensitivity", "custom"})
    ->ArgsProduct({{20, 50, 80}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
