#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "regex/exact_compiler.hpp"
#include "regex/exact_matcher.hpp"
#include "regex/parser.hpp"
#include "regex/pattern_impl.hpp"
#include "regex/re2_emitter.hpp"
#include "regex/regex.hpp"
#include "regex/rescan_risk.hpp"
#include "regex/utf8.hpp"

namespace quillet::core::regex {
namespace {

constexpr int64_t RE2_MAX_MEM = int64_t{64} << 20;

// Up to this length even a quadratic walk of the matches is quick, so the
// risk is not worked out.
constexpr std::size_t RESCAN_RISK_MIN_TEXT = 4096;

RE2::Options re2_options() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_log_errors(false);
  options.set_max_mem(RE2_MAX_MEM);
  options.set_longest_match(false);
  // Every flag is already spelled out in the emitted pattern.
  options.set_case_sensitive(true);
  return options;
}

// The syntax, and with `machines_now` the matchers too.
Result<std::unique_ptr<Pattern::Impl>> build(std::string_view source, bool machines_now) {
  Result<Syntax> syntax = parse(source);
  if (!syntax) return make_error("regex: " + syntax.error());
  Result<std::string> emitted = emit_re2(syntax->root);
  if (!emitted) return make_error("regex: " + emitted.error());
  auto impl = std::make_unique<Pattern::Impl>();
  impl->syntax = std::move(syntax.value());
  impl->re2_source = std::move(emitted.value());
  if (machines_now) {
    if (auto built = impl->build_machines(); !built) return make_error(built.error());
  }
  return impl;
}

// Walks matches with RE2. The text before `pos` stays in view as context, so
// ^, \A and \b see what precedes the resumed search.
void run_re2(const RE2& re2, std::string_view text, std::size_t groups,
             const std::function<void(const MatchGroups&)>& on_match, const MatchEnds* ends) {
  // An empty view may have no data pointer, which RE2 would report as a
  // group that did not take part.
  const char* base = text.data() != nullptr ? text.data() : "";
  const re2::StringPiece whole(base, text.size());
  std::vector<re2::StringPiece> found(groups);
  MatchGroups match(groups);
  std::size_t pos = 0;
  std::optional<std::size_t> previous_end;
  while (pos <= text.size()) {
    std::size_t from = pos;
    if (ends != nullptr) {
      const std::optional<std::size_t> skip = ends->search_from(pos);
      if (!skip) break;
      from = utf8_char_start(text, *skip, pos);
    }
    if (!re2.Match(whole, from, text.size(), RE2::UNANCHORED, found.data(),
                   static_cast<int>(groups))) {
      break;
    }
    for (std::size_t i = 0; i < groups; ++i) {
      if (found[i].data() == nullptr) {
        match[i].reset();
      } else {
        const auto start = static_cast<std::size_t>(found[i].data() - base);
        match[i] = Span{start, start + found[i].size()};
      }
    }
    pos = report_and_step(text, match, previous_end, on_match);
  }
}

}  // namespace

std::size_t report_and_step(std::string_view text, const MatchGroups& match, std::optional<std::size_t>& previous_end,
                            const std::function<void(const MatchGroups&)>& on_match) {
  const Span span = *match[0];
  if (span.start != span.end || span.start != previous_end) on_match(match);
  previous_end = span.end;
  if (span.start != span.end) return span.end;
  return span.end < text.size() ? span.end + utf8_length_at(text, span.end) : span.end + 1;
}

Result<std::monostate> Pattern::Impl::build_machines() const {
  std::call_once(machines_built_, [this] {
    auto re2 = std::make_unique<const RE2>(re2_source, re2_options());
    if (!re2->ok()) {
      machines_error_ = "regex: " + re2->error();
      return;
    }
    if (static_cast<std::size_t>(re2->NumberOfCapturingGroups()) != syntax.capture_count) {
      machines_error_ = "regex: internal error: RE2 counts the groups differently";
      return;
    }
    if (syntax.uses_word_boundary) {
      Result<ExactProgram> compiled = compile_exact(syntax);
      if (!compiled) {
        machines_error_ = "regex: " + compiled.error();
        return;
      }
      exact_ = std::move(compiled.value());
    }
    re2_ = std::move(re2);
  });
  if (machines_error_) return make_error(*machines_error_);
  return std::monostate{};
}

const ExactProgram* Pattern::Impl::exact_program_if_re2_rescans() const {
  std::call_once(rescan_checked_, [this] {
    const ExactProgram* program = exact_ ? &*exact_ : nullptr;
    if (program == nullptr) {
      // Too large for the exact matcher: RE2 it stays.
      Result<ExactProgram> compiled = compile_exact(syntax);
      if (!compiled) return;
      rescan_program_ = std::move(compiled.value());
      program = &*rescan_program_;
    }
    if (may_rescan_quadratically(*program)) rescan_fallback_ = program;
  });
  return rescan_fallback_;
}

Result<std::shared_ptr<const Pattern>> Pattern::compile(std::string_view source, Build when) {
  try {
    Result<std::unique_ptr<Impl>> impl = build(source, when == Build::Now);
    if (!impl) return make_error(impl.error());
    return std::shared_ptr<const Pattern>(new Pattern(std::move(impl.value())));
  } catch (const std::bad_alloc&) {
    return make_error("regex: out of memory while compiling the pattern");
  }
}

Pattern::Pattern(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Pattern::~Pattern() = default;

std::size_t Pattern::capture_count() const { return impl_->syntax.capture_count; }

const std::vector<std::string>& Pattern::group_names() const { return impl_->syntax.group_names; }

void Pattern::for_each_match(const Subject& subject, std::size_t groups,
                             const std::function<void(const MatchGroups&)>& on_match,
                             const MatchEnds* ends) const {
  // The whole match is always reported; groups beyond the pattern's are not.
  const std::size_t wanted = std::clamp<std::size_t>(groups, 1, capture_count() + 1);

  // A built-in pattern's machines are built on its first match; they were
  // built and checked once when the program was tested, so a failure here
  // is a defect of the program, not of the input.
  if (auto built = impl_->build_machines(); !built) {
    std::fprintf(stderr, "quillet: %s\n", built.error().c_str());
    std::abort();
  }
  // RE2's \b and \B know only ASCII word characters; where that could
  // matter for this text the exact matcher runs instead.
  const std::optional<ExactProgram>& exact = impl_->exact();
  if (exact && needs_exact_matcher(*exact, subject)) {
    for_each_exact_match(*exact, subject.text(), wanted, on_match, ends);
    return;
  }
  // RE2 forgets between searches what the last one found out about the text
  // ahead; for some patterns that makes a walk of a long text quadratic.
  if (subject.text().size() > RESCAN_RISK_MIN_TEXT) {
    if (const ExactProgram* program = impl_->exact_program_if_re2_rescans()) {
      for_each_exact_match(*program, subject.text(), wanted, on_match, ends);
      return;
    }
  }
  run_re2(impl_->re2(), subject.text(), wanted, on_match, ends);
}

}  // namespace quillet::core::regex
