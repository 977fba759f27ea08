// Restoring an answer with many distinct placeholders: the time of one
// restore as the placeholders grow tenfold, which shows whether it stays
// linear (a table lookup per placeholder) or turns quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "app/vault/restore.hpp"
#include "app/vault/value_vault.hpp"

namespace {

void BM_RestoreDistinctPlaceholders(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  quillet::Placeholders placeholders;
  std::string answer;
  for (int i = 1; i <= count; ++i) {
    const std::string name = "[Ticket_" + std::to_string(i) + "]";
    const std::string value = "T-" + std::to_string(i);
    placeholders.push_back({quillet::SecretString(name.begin(), name.end()),
                            quillet::SecretString(value.begin(), value.end())});
    answer += "see " + name + ", ";
  }
  quillet::ValueVault vault;
  vault.remember("prompt", std::move(placeholders));
  for (auto _ : state) {
    vault.with_prompts([&](std::span<const quillet::RememberedPrompt> prompts) {
      benchmark::DoNotOptimize(quillet::restore_answer(answer, prompts, std::nullopt));
    });
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_RestoreDistinctPlaceholders)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
