#include "quillet/core/detect.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "regex/regex.hpp"
#include "scan_plan.hpp"
#include "url_decoding.hpp"
#include "validators.hpp"

namespace quillet::core {
namespace {

// The findings of one pattern over the whole text, in match order, without
// custom_label. A match whose group took no part, or that the validator
// rejects, is skipped. A provider's token never counts when it is a placeholder.
void collect(const PlannedPattern& row, const regex::Subject& subject,
             const regex::MatchEnds* ends, std::vector<Finding>& out) {
  const std::string_view text = subject.text();
  const std::size_t group = row.group;
  row.pattern->for_each_match(
      subject, group + 1,
      [&](const regex::MatchGroups& groups) {
        const auto& span = groups[group];
        if (!span) return;
        if (row.validator != nullptr && !row.validator(text, span->start, span->end)) return;
        if (!row.provider.empty() && is_placeholder(span_text(text, span->start, span->end))) return;
        Finding finding{row.type, span->start, span->end, std::nullopt};
        finding.provider = row.provider;
        out.push_back(std::move(finding));
      },
      ends);
}

// Custom patterns arrive with every call. Compiling a Unicode-aware pattern
// costs far more than scanning a short text, so each thread keeps the
// patterns it compiled, keyed by source. A pattern compiles to the same
// thing every time, so a cached result equals a fresh compile.
class CustomPatternCache {
 public:
  const regex::Pattern* get(const std::string& source) {
    auto it = entries_.find(source);
    if (it == entries_.end()) {
      if (entries_.size() >= MAX_ENTRIES) entries_.clear();
      auto compiled = regex::Pattern::compile(source);
      std::shared_ptr<const regex::Pattern> pattern;
      if (compiled.ok()) pattern = std::move(compiled.value());
      it = entries_.emplace(source, std::move(pattern)).first;
    }
    return it->second.get();
  }

 private:
  static constexpr std::size_t MAX_ENTRIES = 256;
  std::unordered_map<std::string, std::shared_ptr<const regex::Pattern>> entries_;
};

bool wants_ignore_case(const CustomPattern& custom) {
  return custom.flags && custom.flags->find('i') != std::string::npos;
}

// The findings of the scan plan's patterns over `subject`: one pass over the
// text tells which patterns may match, and where.
void collect_planned(const regex::Subject& subject, SensitivityLevel level, std::vector<Finding>& findings) {
  const ScanPlan& plan = scan_plan();
  const regex::Candidates candidates = plan.set.scan(subject.text());
  for (std::size_t i = 0; i < plan.rows.size(); ++i) {
    const PlannedPattern& row = plan.rows[i];
    if (row.min_level > level || candidates.none(i)) continue;
    collect(row, subject, candidates.ends(i), findings);
  }
}

// What the links holding percent-encoded values hide: each such link is
// scanned decoded, and its findings cover the encoded bytes they came from.
void collect_in_encoded_links(std::string_view text, SensitivityLevel level, std::vector<Finding>& findings) {
  for (const DecodedLink& link : decode_encoded_links(text)) {
    std::vector<Finding> decoded;
    collect_planned(regex::Subject(link.text), level, decoded);
    for (Finding& finding : decoded) {
      finding.start = link.origin[finding.start];
      finding.end = link.origin[finding.end];
      findings.push_back(std::move(finding));
    }
  }
}

}  // namespace

std::vector<Finding> scan_text(std::string_view text, Sensitivity sensitivity,
                               std::span<const CustomPattern> custom_patterns) {
  const SensitivityLevel level = sensitivity_level(sensitivity);
  const regex::Subject subject(text);
  std::vector<Finding> findings;
  collect_planned(subject, level, findings);
  collect_in_encoded_links(text, level, findings);

  thread_local CustomPatternCache cache;
  for (const CustomPattern& custom : custom_patterns) {
    const std::string source =
        wants_ignore_case(custom) ? "(?i)" + custom.pattern : custom.pattern;
    const regex::Pattern* pattern = cache.get(source);
    if (pattern == nullptr) continue;  // does not compile: skipped without a word
    const std::size_t first = findings.size();
    const PlannedPattern row{pattern, FindingType::CUSTOM, 0, nullptr, SensitivityLevel::Low, {}};
    collect(row, subject, nullptr, findings);
    const CustomLabel label(std::make_shared<const std::string>(custom.label));
    for (std::size_t i = first; i < findings.size(); ++i) findings[i].custom_label = label;
  }

  // Earlier start first; on equal starts the longer span first. Stable, so
  // identical spans keep the order of appending: a provider's token format
  // first (it names the provider), then the table rows, then custom patterns.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.start != b.start) return a.start < b.start;
    return a.end > b.end;
  });

  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (Finding& finding : findings) {
    if (kept.empty() || finding.start >= kept.back().end) kept.push_back(std::move(finding));
  }
  return kept;
}

}  // namespace quillet::core
