// Throughput of the exact matcher against RE2 for each built-in pattern, on
// ~1 MB of the benchmark corpus (prose with planted secrets and non-ASCII
// words). Both sides walk every match with the groups the detector reads.
//
// walk/...: Pattern::for_each_match on patterns whose searches run on past
// their match (a higher branch fails only at the end of the run) over one
// long run of text, at growing lengths. Time per byte stays flat when walking
// the matches is linear; a quadratic walk multiplies it by 4 per step.
#include <benchmark/benchmark.h>
#include <re2/re2.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corpus.hpp"
#include "builtin_pattern.hpp"
#include "quillet/core/detect.hpp"
#include "regex/exact_compiler.hpp"
#include "regex/exact_matcher.hpp"
#include "regex/parser.hpp"
#include "regex/re2_emitter.hpp"
#include "regex/regex.hpp"
#include "regex/utf8.hpp"

namespace {

namespace rx = quillet::core::regex;

const std::string& corpus() {
  static const std::string text = quillet::bench::make_corpus(1 << 20);
  return text;
}

struct Compiled {
  rx::Syntax syntax;
  rx::ExactProgram exact;
  std::unique_ptr<RE2> re2;
  std::size_t groups = 1;
};

Compiled compile(const quillet::core::Detector& detector) {
  Compiled compiled;
  compiled.syntax = std::move(rx::parse(detector.regex.source()).value());
  compiled.exact = std::move(rx::compile_exact(compiled.syntax).value());
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_log_errors(false);
  compiled.re2 = std::make_unique<RE2>(rx::emit_re2(compiled.syntax.root).value(), options);
  compiled.groups = detector.group + 1;
  return compiled;
}

// The same find-all walk Pattern runs on RE2.
std::size_t count_re2(const RE2& re2, std::string_view text, std::size_t groups) {
  const re2::StringPiece whole(text.data(), text.size());
  std::vector<re2::StringPiece> found(groups);
  std::size_t count = 0;
  std::size_t pos = 0;
  std::size_t previous_end = std::string_view::npos;
  while (pos <= text.size() && re2.Match(whole, pos, text.size(), RE2::UNANCHORED, found.data(),
                                         static_cast<int>(groups))) {
    const auto start = static_cast<std::size_t>(found[0].data() - text.data());
    const std::size_t end = start + found[0].size();
    if (start != end || start != previous_end) ++count;
    pos = start != end ? end : end < text.size() ? end + rx::utf8_length_at(text, end) : end + 1;
    previous_end = end;
  }
  return count;
}

void run_exact(benchmark::State& state, const Compiled* compiled) {
  const std::string& text = corpus();
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    rx::for_each_exact_match(compiled->exact, text, compiled->groups,
                             [&](const rx::MatchGroups&) { ++matches; });
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

void run_re2(benchmark::State& state, const Compiled* compiled) {
  const std::string& text = corpus();
  std::size_t matches = 0;
  for (auto _ : state) matches = count_re2(*compiled->re2, text, compiled->groups);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

std::string walk_text(const std::string& unit, std::size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  text.resize(length);
  return text;
}

void run_walk(benchmark::State& state, const char* pattern, const char* unit) {
  const std::shared_ptr<const rx::Pattern> compiled = rx::Pattern::compile(pattern).value();
  const std::string text = walk_text(unit, static_cast<std::size_t>(state.range(0)));
  const rx::Subject subject(text);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    compiled->for_each_match(subject, 1, [&](const rx::MatchGroups&) { ++matches; });
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<Compiled> compiled;
  compiled.reserve(quillet::core::DETECTOR_COUNT);
  for (const quillet::core::Detector& detector : quillet::core::DETECTORS) {
    compiled.push_back(compile(detector));
    const std::string name(detector.label);
    benchmark::RegisterBenchmark(("exact/" + name).c_str(), run_exact, &compiled.back())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("re2/" + name).c_str(), run_re2, &compiled.back())
        ->Unit(benchmark::kMillisecond);
  }
  const std::pair<const char*, const char*> walks[] = {
      {".*y|x", "x"}, {"a+b|a", "a"}, {"[A-Za-z0-9]+@corp\\.com|[A-Za-z0-9]{8}", "Zm9vYmFy"}};
  for (const auto& [pattern, unit] : walks) {
    benchmark::RegisterBenchmark((std::string("walk/") + pattern).c_str(), run_walk, pattern, unit)
        ->RangeMultiplier(4)
        ->Range(1 << 14, 1 << 20)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
