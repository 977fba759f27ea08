#include "regex/pattern_set.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "regex/pattern_impl.hpp"
#include "regex/prefilter.hpp"

namespace quillet::core::regex {

namespace {

// The first range holding a position at or after `at`.
std::vector<MatchEnds::Range>::const_iterator first_reaching(const std::vector<MatchEnds::Range>& ranges,
                                                             std::size_t at) {
  return std::lower_bound(ranges.begin(), ranges.end(), at,
                          [](const MatchEnds::Range& range, std::size_t e) { return range.last < e; });
}

// Matches of at most `max_bytes` that end in `range` or later, and after
// `pos`, start in [first, ...]: no earlier; and every start up to the
// range's first end less one has that end within reach.
MatchEnds::Starts starts_before(std::size_t pos, std::size_t earliest_end, const MatchEnds::Range& range,
                                std::size_t max_bytes) {
  const std::size_t first_end = std::max(earliest_end, range.first);
  const std::size_t first = first_end > max_bytes ? std::max(pos, first_end - max_bytes) : pos;
  return {first, first_end - 1};
}

}  // namespace

std::optional<MatchEnds::Starts> MatchEnds::next_starts(std::size_t pos) const {
  // The set holds only patterns that cannot match the empty string, so a
  // match starting at or after `pos` ends after it; so does its head.
  const std::size_t earliest_end = pos + 1;
  const auto it = first_reaching(ranges_, earliest_end);
  if (it == ranges_.end()) return std::nullopt;
  if (max_bytes_) return starts_before(pos, earliest_end, *it, *max_bytes_);
  if (head_ranges_) {
    const auto head = first_reaching(*head_ranges_, earliest_end);
    if (head == head_ranges_->end()) return std::nullopt;
    return starts_before(pos, earliest_end, *head, max_head_bytes_);
  }
  return Starts{pos, SIZE_MAX};
}

struct PatternSet::Database {
  hs_database_t* database = nullptr;
  // Unique for the life of the process, unlike the address, which a later
  // database may reuse.
  std::uint64_t serial = 0;
  // Vectorscan id -> pattern index, and whether the expression is its head.
  std::vector<unsigned> ids;
  std::vector<bool> heads;
  ~Database() { hs_free_database(database); }
};

namespace {

struct ScratchDeleter {
  void operator()(hs_scratch_t* scratch) const { hs_free_scratch(scratch); }
};

// Each thread's scratch space, grown to fit every database it has scanned
// with. Fitting it to a database costs far more than a short scan (callers
// scan one cell or one paragraph at a time), so each thread remembers which
// databases its scratch already fits: a scratch only ever grows, so it stays
// fit for them.
hs_scratch_t* thread_scratch(std::uint64_t serial, const hs_database_t* database) {
  thread_local std::unique_ptr<hs_scratch_t, ScratchDeleter> scratch;
  thread_local std::vector<std::uint64_t> fitted;
  if (scratch && std::find(fitted.begin(), fitted.end(), serial) != fitted.end()) return scratch.get();
  hs_scratch_t* raw = scratch.release();
  if (hs_alloc_scratch(database, &raw) != HS_SUCCESS) {
    // A failed call leaves the old scratch as it was; drop it rather than guess.
    if (raw != nullptr) hs_free_scratch(raw);
    fitted.clear();
    return nullptr;
  }
  scratch.reset(raw);
  constexpr std::size_t kRemembered = 32;
  if (fitted.size() >= kRemembered) fitted.clear();
  fitted.push_back(serial);
  return raw;
}

// Reused by each thread from scan to scan, so that a short text costs no
// allocation per pattern: only the entries listed in `touched` hold anything.
struct ScanBuffers {
  // Per pattern, then per head: [i] and [n + i].
  std::vector<std::vector<MatchEnds::Range>> ranges;
  std::vector<bool> unsorted;
  std::vector<std::size_t> touched;
};

struct ScanState {
  ScanBuffers* buffers;
  const std::vector<unsigned>* ids;
  const std::vector<bool>* heads;
  std::size_t n;
};

int on_event(unsigned int id, unsigned long long /*from*/, unsigned long long to, unsigned int /*flags*/,
             void* context) {
  auto& state = *static_cast<ScanState*>(context);
  const std::size_t index = (*state.ids)[id] + ((*state.heads)[id] ? state.n : 0);
  auto& ranges = state.buffers->ranges[index];
  const auto end = static_cast<std::size_t>(to);
  if (ranges.empty()) {
    state.buffers->touched.push_back(index);
  } else {
    MatchEnds::Range& last = ranges.back();
    if (end >= last.first && end <= last.last + 1) {
      last.last = std::max(last.last, end);
      return 0;
    }
    if (end < last.first) state.buffers->unsorted[index] = true;
  }
  ranges.push_back({end, end});
  return 0;
}

// Hands over the ranges of entry `index` and leaves it empty for the next scan.
std::vector<MatchEnds::Range> take_ranges(ScanBuffers& buffers, std::size_t index);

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

std::vector<MatchEnds::Range> take_ranges(ScanBuffers& buffers, std::size_t index) {
  std::vector<MatchEnds::Range> ranges = std::move(buffers.ranges[index]);
  buffers.ranges[index].clear();
  if (buffers.unsorted[index]) sort_and_merge(ranges);
  buffers.unsorted[index] = false;
  return ranges;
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
  set.max_head_bytes_.assign(patterns.size(), std::nullopt);

  struct Expression {
    std::string source;
    unsigned pattern;
    bool head;
  };
  std::vector<Expression> expressions;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const Node& root = patterns[i]->impl_->syntax.root;
    if (may_match_empty(root)) continue;
    std::optional<std::string> source = emit_prefilter(root);
    if (!source) continue;
    expressions.push_back({std::move(*source), static_cast<unsigned>(i), false});
    set.max_bytes_[i] = max_match_bytes(root);
    if (set.max_bytes_[i]) continue;
    if (std::optional<Node> head = bounded_head(root)) {
      if (std::optional<std::string> head_source = emit_prefilter(*head)) {
        expressions.push_back({std::move(*head_source), static_cast<unsigned>(i), true});
        set.max_head_bytes_[i] = max_match_bytes(*head);
      }
    }
  }

  // An expression the database refuses is left out (its pattern then walks
  // in full, or without its head); the rest are compiled again without it.
  while (!expressions.empty()) {
    std::vector<const char*> sources;
    std::vector<unsigned> flags(expressions.size(), HS_FLAG_PREFILTER);
    std::vector<unsigned> vs_ids;
    for (std::size_t k = 0; k < expressions.size(); ++k) {
      sources.push_back(expressions[k].source.c_str());
      vs_ids.push_back(static_cast<unsigned>(k));
    }
    hs_database_t* database = nullptr;
    hs_compile_error_t* error = nullptr;
    const hs_error_t status =
        hs_compile_multi(sources.data(), flags.data(), vs_ids.data(), static_cast<unsigned>(sources.size()),
                         HS_MODE_BLOCK, nullptr, &database, &error);
    if (status == HS_SUCCESS) {
      set.database_ = std::make_unique<Database>();
      set.database_->database = database;
      static std::atomic<std::uint64_t> next_serial{1};
      set.database_->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
      for (const Expression& expression : expressions) {
        set.database_->ids.push_back(expression.pattern);
        set.database_->heads.push_back(expression.head);
        if (!expression.head) set.prefiltered_[expression.pattern] = true;
      }
      // A head whose pattern was refused is of no use; one whose own
      // expression was refused leaves its pattern without a head.
      std::vector<bool> has_head(patterns.size(), false);
      for (const Expression& expression : expressions) {
        if (expression.head) has_head[expression.pattern] = true;
      }
      for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (!has_head[i]) set.max_head_bytes_[i].reset();
      }
      break;
    }
    const int bad = error != nullptr ? error->expression : -1;
    hs_free_compile_error(error);
    if (bad < 0) break;  // not one expression's fault: walk everything in full
    const Expression refused = expressions[static_cast<std::size_t>(bad)];
    expressions.erase(expressions.begin() + bad);
    if (!refused.head) {
      // Its head alone would tell nothing.
      std::erase_if(expressions, [&](const Expression& e) { return e.pattern == refused.pattern; });
    }
  }
  return set;
}

std::size_t PatternSet::prefiltered_count() const {
  return static_cast<std::size_t>(std::count(prefiltered_.begin(), prefiltered_.end(), true));
}

const MatchEnds Candidates::nowhere_;

const MatchEnds* Candidates::found(std::size_t i) const {
  const auto it = std::lower_bound(found_.begin(), found_.end(), i,
                                   [](const auto& entry, std::size_t index) { return entry.first < index; });
  return it != found_.end() && it->first == i ? &it->second : nullptr;
}

Candidates PatternSet::scan(std::string_view text) const {
  Candidates candidates;
  const std::size_t n = prefiltered_.size();
  // Vectorscan takes a 32-bit length; longer texts are walked in full.
  if (!database_ || text.size() > 0xFFFFFFFFu) return candidates;
  hs_scratch_t* scratch = thread_scratch(database_->serial, database_->database);
  if (scratch == nullptr) return candidates;

  thread_local ScanBuffers buffers;
  if (buffers.ranges.size() < 2 * n) {
    buffers.ranges.resize(2 * n);
    buffers.unsorted.resize(2 * n, false);
  }
  // Left over only when the last scan on this thread threw (out of memory).
  for (std::size_t index : buffers.touched) (void)take_ranges(buffers, index);
  buffers.touched.clear();
  ScanState state{&buffers, &database_->ids, &database_->heads, n};
  const char* data = text.data() != nullptr ? text.data() : "";
  const bool scanned = hs_scan(database_->database, data, static_cast<unsigned>(text.size()), 0, scratch,
                               on_event, &state) == HS_SUCCESS;
  std::vector<std::size_t>& touched = buffers.touched;
  std::sort(touched.begin(), touched.end());
  if (scanned) candidates.prefiltered_ = &prefiltered_;
  for (std::size_t index : touched) {
    if (!scanned || index >= n || !prefiltered_[index]) continue;
    MatchEnds ends(take_ranges(buffers, index), max_bytes_[index]);
    if (max_head_bytes_[index]) ends.set_head(take_ranges(buffers, n + index), *max_head_bytes_[index]);
    candidates.found_.emplace_back(index, std::move(ends));
  }
  // Whatever was not handed over is cleared for the next scan.
  for (std::size_t index : touched) {
    if (!buffers.ranges[index].empty() || buffers.unsorted[index]) (void)take_ranges(buffers, index);
  }
  touched.clear();
  return candidates;
}

}  // namespace quillet::core::regex
