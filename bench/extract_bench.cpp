// Extraction throughput: a 50,000-cell workbook read into text the way
// clean_file reads it (read_file_text), as legacy XLS and as ODS. Prints
// cells/s (items_per_second) and MB/s of input (bytes_per_second).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/extract/extract.hpp"
#include "extract_inputs.hpp"

namespace {

constexpr std::size_t ROWS = 5000, COLUMNS = 10;

// The input written once to a scratch file.
std::filesystem::path input(const std::string& name, const std::string& bytes) {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-extract-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  const auto path = dir / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void extract(benchmark::State& state, const std::filesystem::path& path) {
  std::size_t text_size = 0;
  for (auto _ : state) {
    auto text = quillet::read_file_text(path);
    if (!text.ok()) {
      state.SkipWithError(text.error().c_str());
      break;
    }
    text_size = text->text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ROWS * COLUMNS));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["input_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["text_bytes"] = static_cast<double>(text_size);
}

void BM_ExtractXls(benchmark::State& state) {
  static const auto path = input("cells.xls", quillet::bench::make_xls(ROWS, COLUMNS));
  extract(state, path);
}

void BM_ExtractOds(benchmark::State& state) {
  static const auto path = input("cells.ods", quillet::bench::make_ods(ROWS, COLUMNS));
  extract(state, path);
}

BENCHMARK(BM_ExtractXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractOds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
