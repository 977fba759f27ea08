#include "regex/pattern_set.hpp"

#include <algorithm>
#include <string>

#include "regex/pattern_impl.hpp"
#include "regex/prefilter.hpp"

namespace quillet::core::regex {

std::optional<std::size_t> MatchEnds::search_from(std::size_t pos) const {
  // The set holds only patterns that cannot match the empty string, so a
  // match starting at or after `pos` ends after it.
  const std::size_t earliest_end = pos + 1;
  const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), earliest_end,
                                   [](const Range& range, std::size_t e) { return range.last < e; });
  if (it == ranges_.end()) return std::nullopt;
  if (!max_bytes_) return pos;
  // That match ends at the first possible end or later, and is at most
  // max_bytes_ long.
  const std::size_t first_end = std::max(earliest_end, it->first);
  return first_end > *max_bytes_ ? std::max(pos, first_end - *max_bytes_) : pos;
}

struct PatternSet::Database {
  hs_database_t* database = nullptr;
  std::vector<unsigned> ids;  // Vectorscan id -> pattern index
  ~Database() { hs_free_database(database); }
};

namespace {

struct ScratchDeleter {
  void operator()(hs_scratch_t* scratch) const { hs_free_scratch(scratch); }
};

// Each thread's scratch space, grown to fit every database it has scanned with.
hs_scratch_t* thread_scratch(const hs_database_t* database) {
  thread_local std::unique_ptr<hs_scratch_t, ScratchDeleter> scratch;
  hs_scratch_t* raw = scratch.release();
  if (hs_alloc_scratch(database, &raw) != HS_SUCCESS) raw = nullptr;
  scratch.reset(raw);
  return raw;
}

struct ScanState {
  std::vector<std::vector<MatchEnds::Range>>* ranges;
  std::vector<bool>* unsorted;
  const std::vector<unsigned>* ids;
};

int on_event(unsigned int id, unsigned long long /*from*/, unsigned long long to, unsigned int /*flags*/,
             void* context) {
  auto& state = *static_cast<ScanState*>(context);
  const unsigned index = (*state.ids)[id];
  auto& ranges = (*state.ranges)[index];
  const auto end = static_cast<std::size_t>(to);
  if (!ranges.empty()) {
    MatchEnds::Range& last = ranges.back();
    if (end >= last.first && end <= last.last + 1) {
      last.last = std::max(last.last, end);
      return 0;
    }
    if (end < last.first) (*state.unsorted)[index] = true;
  }
  ranges.push_back({end, end});
  return 0;
}

void sort_and_merge(std::vector<MatchEnds::Range>& ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const MatchEnds::Range& a, const MatchEnds::Range& b) { return a.first < b.first; });
  std::vector<MatchEnds::Range> merged;
  for (const MatchEnds::Range& range : ranges) {
    if (!merged.empty() && range.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, range.last);
    } else {
      merged.push_back(range);
    }
  }
  ranges = std::move(merged);
}

}  // namespace

PatternSet::PatternSet() = default;
PatternSet::~PatternSet() = default;
PatternSet::PatternSet(PatternSet&&) noexcept = default;
PatternSet& PatternSet::operator=(PatternSet&&) noexcept = default;

PatternSet PatternSet::build(const std::vector<const Pattern*>& patterns) {
  PatternSet set;
  set.prefiltered_.assign(patterns.size(), false);
  set.max_bytes_.assign(patterns.size(), std::nullopt);

  std::vector<std::string> sources;
  std::vector<unsigned> ids;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const Node& root = patterns[i]->impl_->syntax.root;
    if (may_match_empty(root)) continue;
    std::optional<std::string> source = emit_prefilter(root);
    if (!source) continue;
    sources.push_back(std::move(*source));
    ids.push_back(static_cast<unsigned>(i));
    set.max_bytes_[i] = max_match_bytes(root);
  }

  // A pattern the database refuses is left out and walked in full; the rest
  // are compiled again without it.
  while (!sources.empty()) {
    std::vector<const char*> expressions;
    std::vector<unsigned> flags(sources.size(), HS_FLAG_PREFILTER);
    std::vector<unsigned> vs_ids;
    for (std::size_t k = 0; k < sources.size(); ++k) {
      expressions.push_back(sources[k].c_str());
      vs_ids.push_back(static_cast<unsigned>(k));
    }
    hs_database_t* database = nullptr;
    hs_compile_error_t* error = nullptr;
    const hs_error_t status =
        hs_compile_multi(expressions.data(), flags.data(), vs_ids.data(), static_cast<unsigned>(sources.size()),
                         HS_MODE_BLOCK, nullptr, &database, &error);
    if (status == HS_SUCCESS) {
      set.database_ = std::make_unique<Database>();
      set.database_->database = database;
      set.database_->ids = ids;
      for (unsigned index : ids) set.prefiltered_[index] = true;
      break;
    }
    const int bad = error != nullptr ? error->expression : -1;
    hs_free_compile_error(error);
    if (bad < 0) break;  // not one pattern's fault: walk everything in full
    sources.erase(sources.begin() + bad);
    ids.erase(ids.begin() + bad);
  }
  return set;
}

std::size_t PatternSet::prefiltered_count() const {
  return static_cast<std::size_t>(std::count(prefiltered_.begin(), prefiltered_.end(), true));
}

Candidates PatternSet::scan(std::string_view text) const {
  Candidates candidates;
  const std::size_t n = prefiltered_.size();
  candidates.walk_all_.assign(n, true);
  candidates.ends_.resize(n);
  if (!database_) return candidates;
  hs_scratch_t* scratch = thread_scratch(database_->database);
  if (scratch == nullptr) return candidates;

  std::vector<std::vector<MatchEnds::Range>> ranges(n);
  std::vector<bool> unsorted(n, false);
  ScanState state{&ranges, &unsorted, &database_->ids};
  // Vectorscan takes a 32-bit length; longer texts are walked in full.
  if (text.size() > 0xFFFFFFFFu) return candidates;
  const char* data = text.data() != nullptr ? text.data() : "";
  if (hs_scan(database_->database, data, static_cast<unsigned>(text.size()), 0, scratch, on_event, &state) !=
      HS_SUCCESS) {
    return candidates;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!prefiltered_[i]) continue;
    if (unsorted[i]) sort_and_merge(ranges[i]);
    candidates.walk_all_[i] = false;
    candidates.ends_[i] = MatchEnds(std::move(ranges[i]), max_bytes_[i]);
  }
  return candidates;
}

}  // namespace quillet::core::regex
