// A pattern set loaded from saved bytes finds what a compiled one finds,
// and bytes that do not fit its patterns (other patterns, damaged, cut
// short) are refused in favour of compiling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "regex/pattern_set.hpp"
#include "regex/regex.hpp"
#include "scan_plan.hpp"

namespace quillet::core::regex {
namespace {

// Checks that a PatternSet built from saved bytes behaves like one built by compiling. compile_all
// makes the patterns, PatternSet::build turns their raw pointers into a set, serialize yields the
// bytes, and a second build gets them back; from_saved_database tells which way a set came about.
// hints boils a scan down to strings, so that two sets compare with one EXPECT_EQ. The pointers in
// patterns are borrowed from owned, so a Compiled must outlive their use.
struct Compiled {
  std::vector<std::shared_ptr<const Pattern>> owned;
  std::vector<const Pattern*> patterns;
};

Compiled compile_all(const std::vector<std::string>& sources) {
  Compiled out;
  for (const std::string& source : sources) {
    auto compiled = Pattern::compile(source);
    EXPECT_TRUE(compiled.ok()) << source;
    out.owned.push_back(std::move(compiled.value()));
    // get() gives the address of the pattern itself, so the pointer stays good when owned grows or
    // out is returned.
    out.patterns.push_back(out.owned.back().get());
  }
  return out;
}

// Where each pattern can match, as the set says: "none", "all" or its matches
// when walked with the set's hints.
std::vector<std::string> hints(const PatternSet& set, const std::vector<const Pattern*>& patterns,
                               const std::string& text) {
  const Candidates candidates = set.scan(text);
  const Subject subject(text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    // i indexes both candidates and patterns, so the set must have been built from this same list
    // in this same order.
    if (candidates.none(i)) {
      out.push_back("none");
      continue;
    }
    // The prefix keeps the kind of hint in the result: two sets with equal matches still compare
    // unequal if only one of them supplies ends.
    std::string found = candidates.ends(i) == nullptr ? "all:" : "ends:";
    // One group is asked for, the whole match. In TEXT the second of SOURCES adds "30-41 ".
    patterns[i]->for_each_match(
        subject, 1,
        [&](const MatchGroups& groups) {
          found += std::to_string(groups[0]->start) + "-" + std::to_string(groups[0]->end) + " ";
        },
        candidates.ends(i));
    out.push_back(found);
  }
  return out;
}

// A pattern follows a*, so matches land on the wrong pattern if places in the database are taken
// for places in this list.
const std::vector<std::string> SOURCES = {
    R"(\bsk-[A-Za-z0-9]{20,}\b)", R"([0-9]{3}-[0-9]{2}-[0-9]{4})", R"((?i)password\s*[:=]\s*(\S+))",
    R"(a*)",  // matches the empty string: never in the database
    R"(-----BEGIN [A-Z ]*KEY-----[\s\S]*?-----END)"};

const std::string TEXT =
    "x sk-abcdefghijklmnopqrstu9 y 123-45-6789 Password: hunter22 "
    "-----BEGIN RSA KEY-----\nabc\n-----END";

TEST(SavedPrefilter, LoadedSetFindsWhatTheCompiledSetFinds) {
  const Compiled compiled = compile_all(SOURCES);
  const PatternSet fresh = PatternSet::build(compiled.patterns);
  const std::string saved = fresh.serialize();
  ASSERT_FALSE(saved.empty());
  EXPECT_FALSE(fresh.from_saved_database());

  const PatternSet loaded = PatternSet::build(compiled.patterns, saved);
  EXPECT_TRUE(loaded.from_saved_database());
  EXPECT_EQ(loaded.prefiltered_count(), fresh.prefiltered_count());
  EXPECT_EQ(hints(loaded, compiled.patterns, TEXT), hints(fresh, compiled.patterns, TEXT));
  EXPECT_EQ(hints(loaded, compiled.patterns, ""), hints(fresh, compiled.patterns, ""));
}

TEST(SavedPrefilter, BytesThatDoNotFitAreRefusedAndTheSetCompiled) {
  const Compiled compiled = compile_all(SOURCES);
  const PatternSet fresh = PatternSet::build(compiled.patterns);
  const std::string saved = fresh.serialize();

  std::vector<std::string> other_sources = SOURCES;
  other_sources[1] = R"([0-9]{3}-[0-9]{3}-[0-9]{4})";
  const Compiled other = compile_all(other_sources);
  std::string damaged = saved;
  // XOR with a non-zero value is sure to change the byte, whatever it was.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  std::string wrong_magic = saved;
  wrong_magic[0] = 'X';

  struct Case {
    const char* what;
    // Null stands for the list fewer, which is only built after the table.
    const std::vector<const Pattern*>* patterns;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"other patterns", &other.patterns, saved},
      {"fewer patterns", nullptr, saved},
      {"cut short", &compiled.patterns, saved.substr(0, saved.size() - 100)},
      {"header only", &compiled.patterns, saved.substr(0, 20)},
      {"wrong magic", &compiled.patterns, wrong_magic},
      {"damaged database", &compiled.patterns, damaged},
  };
  const std::vector<const Pattern*> fewer(compiled.patterns.begin(), compiled.patterns.end() - 1);
  for (const Case& c : cases) {
    const std::vector<const Pattern*>& patterns = c.patterns != nullptr ? *c.patterns : fewer;
    const PatternSet set = PatternSet::build(patterns, c.bytes);
    // Compiled anew for each case, because the pattern lists differ between cases.
    const PatternSet reference = PatternSet::build(patterns);
    EXPECT_FALSE(set.from_saved_database()) << c.what;
    EXPECT_EQ(set.prefiltered_count(), reference.prefiltered_count()) << c.what;
    EXPECT_EQ(hints(set, patterns, TEXT), hints(reference, patterns, TEXT)) << c.what;
  }
}

// Matches alone would not reveal a stale database, since build refuses bytes that do not fit and
// compiles instead.
TEST(SavedPrefilter, TheBuiltInPlanLoadsTheDatabaseSavedAtBuildTime) {
  EXPECT_TRUE(scan_plan().set.from_saved_database());
}

}  // namespace
}  // namespace quillet::core::regex
