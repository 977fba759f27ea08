#include "regex/pattern_set.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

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
  // Fingerprint of the expressions offered to Vectorscan (see fingerprint()).
  std::uint64_t offered = 0;
  bool loaded = false;  // deserialized from saved bytes rather than compiled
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

namespace {

// One expression handed to Vectorscan: a pattern's superset form, or the
// superset form of its bounded head.
struct Expression {
  std::string source;
  unsigned pattern;
  bool head;
};

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325u;

// FNV-1a, continued from `hash`.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

// A hash of the expressions, their order and what each stands for: a
// saved database is only used for the very expressions it was compiled from.
std::uint64_t fingerprint(const std::vector<Expression>& expressions) {
  std::uint64_t hash = kFnvStart;
  auto mix = [&hash](std::string_view bytes) { hash = fnv1a(hash, bytes); };
  for (const Expression& expression : expressions) {
    mix(expression.source);
    mix(std::string_view("\0", 1));
    mix(std::to_string(expression.pattern));
    mix(expression.head ? "h" : "p");
  }
  return hash;
}

// The saved form: magic, the fingerprint of the expressions offered, the
// FNV-1a hash of the database bytes (damaged bytes are never handed to
// Vectorscan), the expressions the database holds (pattern index and head
// flag, in Vectorscan id order), then Vectorscan's own serialized bytes.
constexpr std::string_view kSavedMagic = "QPFSET01";

void put_u64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool get_u64(std::span<const char>& in, std::uint64_t& value) {
  if (in.size() < 8) return false;
  value = 0;
  for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
  in = in.subspan(8);
  return true;
}

// The first word of a "5.4.9 2023-03-01" style version.
std::string_view version_number(std::string_view text) { return text.substr(0, text.find(' ')); }

// Whether Vectorscan's description of a serialized database ("Version: V
// Features: F Mode: M") names this library's version and block mode.
bool made_by_this_library(const char* database, std::size_t bytes) {
  char* info = nullptr;
  if (hs_serialized_database_info(database, bytes, &info) != HS_SUCCESS || info == nullptr) return false;
  const std::string description(info);
  std::free(info);
  const std::string expected = "Version: " + std::string(version_number(hs_version())) + " ";
  return description.starts_with(expected) && description.ends_with("Mode: BLOCK");
}

// The expressions of every pattern that the prefilter can take, with each
// pattern's longest match and its head's.
std::vector<Expression> offered_expressions(const std::vector<const Node*>& roots,
                                            std::vector<std::optional<std::size_t>>& max_bytes,
                                            std::vector<std::optional<std::size_t>>& max_head_bytes) {
  std::vector<Expression> expressions;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const Node& root = *roots[i];
    if (may_match_empty(root)) continue;
    std::optional<std::string> source = emit_prefilter(root);
    if (!source) continue;
    expressions.push_back({std::move(*source), static_cast<unsigned>(i), false});
    max_bytes[i] = max_match_bytes(root);
    if (max_bytes[i]) continue;
    if (std::optional<Node> head = bounded_head(root)) {
      if (std::optional<std::string> head_source = emit_prefilter(*head)) {
        expressions.push_back({std::move(*head_source), static_cast<unsigned>(i), true});
        max_head_bytes[i] = max_match_bytes(*head);
      }
    }
  }
  return expressions;
}

}  // namespace

PatternSet PatternSet::build(const std::vector<const Pattern*>& patterns) {
  return build(patterns, std::span<const char>());
}

void PatternSet::adopt(hs_database_t* database, const std::vector<std::pair<unsigned, bool>>& kept,
                       std::uint64_t offered) {
  database_ = std::make_unique<Database>();
  database_->database = database;
  database_->offered = offered;
  static std::atomic<std::uint64_t> next_serial{1};
  database_->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
  for (const auto& [pattern, head] : kept) {
    database_->ids.push_back(pattern);
    database_->heads.push_back(head);
    if (!head) prefiltered_[pattern] = true;
  }
  // A head whose pattern was refused is of no use; one whose own
  // expression was refused leaves its pattern without a head.
  std::vector<bool> has_head(prefiltered_.size(), false);
  for (const auto& [pattern, head] : kept) {
    if (head) has_head[pattern] = true;
  }
  for (std::size_t i = 0; i < prefiltered_.size(); ++i) {
    if (!has_head[i]) max_head_bytes_[i].reset();
  }
}

bool PatternSet::adopt_saved(std::span<const char> saved, std::uint64_t offered,
                             const std::vector<std::pair<unsigned, bool>>& offered_list) {
  if (saved.size() < kSavedMagic.size() ||
      std::string_view(saved.data(), kSavedMagic.size()) != kSavedMagic) {
    return false;
  }
  saved = saved.subspan(kSavedMagic.size());
  std::uint64_t saved_offered = 0;
  std::uint64_t checksum = 0;
  std::uint64_t count = 0;
  if (!get_u64(saved, saved_offered) || saved_offered != offered || !get_u64(saved, checksum) ||
      !get_u64(saved, count)) {
    return false;
  }
  if (count > offered_list.size() || saved.size() < count * 5) return false;
  std::vector<std::pair<unsigned, bool>> kept;
  for (std::size_t k = 0; k < count; ++k) {
    unsigned pattern = 0;
    for (std::size_t b = 0; b < 4; ++b) pattern |= unsigned{static_cast<unsigned char>(saved[b])} << (8 * b);
    const bool head = saved[4] != 0;
    saved = saved.subspan(5);
    // What the database holds must be among what was offered.
    if (std::find(offered_list.begin(), offered_list.end(), std::pair{pattern, head}) == offered_list.end()) {
      return false;
    }
    kept.emplace_back(pattern, head);
  }
  if (fnv1a(kFnvStart, std::string_view(saved.data(), saved.size())) != checksum) return false;
  if (!made_by_this_library(saved.data(), saved.size())) return false;
  hs_database_t* database = nullptr;
  if (hs_deserialize_database(saved.data(), saved.size(), &database) != HS_SUCCESS) return false;
  adopt(database, kept, offered);
  database_->loaded = true;
  // Vectorscan checks the database against this CPU when fitting scratch
  // space to it; one built for other CPU features is refused there.
  if (thread_scratch(database_->serial, database_->database) == nullptr) {
    database_.reset();
    std::fill(prefiltered_.begin(), prefiltered_.end(), false);
    return false;
  }
  return true;
}

PatternSet PatternSet::build(const std::vector<const Pattern*>& patterns, std::span<const char> saved) {
  PatternSet set;
  set.prefiltered_.assign(patterns.size(), false);
  set.max_bytes_.assign(patterns.size(), std::nullopt);
  set.max_head_bytes_.assign(patterns.size(), std::nullopt);

  std::vector<const Node*> roots;
  for (const Pattern* pattern : patterns) roots.push_back(&pattern->impl_->syntax.root);
  std::vector<Expression> expressions = offered_expressions(roots, set.max_bytes_, set.max_head_bytes_);
  const std::uint64_t offered = fingerprint(expressions);
  if (!saved.empty()) {
    std::vector<std::pair<unsigned, bool>> offered_list;
    for (const Expression& expression : expressions) offered_list.emplace_back(expression.pattern, expression.head);
    const auto head_bytes = set.max_head_bytes_;
    if (set.adopt_saved(saved, offered, offered_list)) return set;
    set.max_head_bytes_ = head_bytes;  // adopting may have dropped some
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
      std::vector<std::pair<unsigned, bool>> kept;
      for (const Expression& expression : expressions) kept.emplace_back(expression.pattern, expression.head);
      set.adopt(database, kept, offered);
      return set;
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
  set.max_head_bytes_.assign(patterns.size(), std::nullopt);
  return set;
}

std::string PatternSet::serialize() const {
  if (!database_) return {};
  char* bytes = nullptr;
  std::size_t length = 0;
  if (hs_serialize_database(database_->database, &bytes, &length) != HS_SUCCESS) return {};
  std::string out(kSavedMagic);
  put_u64(out, database_->offered);
  put_u64(out, fnv1a(kFnvStart, std::string_view(bytes, length)));
  put_u64(out, database_->ids.size());
  for (std::size_t k = 0; k < database_->ids.size(); ++k) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((database_->ids[k] >> (8 * b)) & 0xFF));
    out.push_back(database_->heads[k] ? '\1' : '\0');
  }
  out.append(bytes, length);
  std::free(bytes);
  return out;
}

bool PatternSet::from_saved_database() const { return database_ && database_->loaded; }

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
