/*
 * Checks how a manifest's JSON is decoded and how a platform's entry is picked from it. The
 * decoding cases compare whole VersionManifest values or complete error messages, so a changed
 * default or a reworded message shows up here. The selection cases need no JSON: they pass lists
 * of entries straight to select_platform.
 */
#include "app/update/manifest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Must describe the same entry as linux_entry in the first test, which is what the cases using
// this text expect to get back.
const std::string LINUX = R"({"os":"linux","arch":"x86_64","url":"https://dl/l"})";

TEST(ManifestDecode, ReadsKnownKeysAndFillsDefaults) {
  struct Case {
    std::string json;
    VersionManifest expected;
  };
  const PlatformEntry linux_entry{"linux", "x86_64", "https://dl/l"};
  // The expected values are initialised in the order version, notes, history, platforms, so an
  // empty third brace is the history. The last case also repeats the unknown key `extra`:
  // duplicates are refused only for known keys.
  const Case cases[] = {
      // Only the required keys: no notes, no history.
      {R"({"version":"0.2.0","platforms":[]})", {"0.2.0", std::nullopt, {}, {}}},
      {R"({"version":"0.2.0","notes":null,"platforms":[)" + LINUX + "]}",
       {"0.2.0", std::nullopt, {}, {linux_entry}}},
      {R"({"platforms":[)" + LINUX + R"(],"notes":"Faster.","version":"x","history":[]})",
       {"x", "Faster.", {}, {linux_entry}}},
      // History entries are passed on untouched and in order; changes default to empty.
      {R"({"version":"0.2.0","platforms":[],"history":[)"
       R"({"version":"not a version","pubDate":"yesterday"},)"
       R"({"version":"0.1.0","pubDate":"2024-01-01","changes":["a","b"]}]})",
       {"0.2.0",
        std::nullopt,
        {{"not a version", "yesterday", {}}, {"0.1.0", "2024-01-01", {"a", "b"}}},
        {}}},
      // Unknown keys are ignored wherever they are, whatever their value.
      {R"({"version":"1.0.0","extra":{"a":[1,2]},"extra":5,"platforms":[)"
       R"({"os":"linux","arch":"x86_64","url":"https://dl/l","sha256":"ab","size":3}]})",
       {"1.0.0", std::nullopt, {}, {linux_entry}}},
  };
  for (const Case& c : cases) {
    const auto manifest = parse_manifest(c.json);
    // Ends the test before the next line dereferences a result that holds no manifest.
    ASSERT_TRUE(manifest.ok()) << c.json << ": " << manifest.error();
    EXPECT_EQ(*manifest, c.expected) << c.json;
  }
}

TEST(ManifestDecode, RejectsMalformedDocuments) {
  struct Case {
    std::string json;
    std::string error;
  };
  // A key counts as a duplicate whatever its second value is, so notes given as "a" and then null
  // is refused. Null is accepted for notes only; history and changes get their empty default by
  // being left out. Errors inside a list carry the path to the element, counted from 0: a 3 as the
  // second change of the first history entry gives "history[0]: changes[1]: " and then the type
  // error.
  const Case cases[] = {
      {R"({"platforms":[]})", "missing field `version`"},
      {R"({"version":"0.2.0"})", "missing field `platforms`"},
      {R"({"version":"0.2.0","version":"0.3.0","platforms":[]})", "duplicate field `version`"},
      {R"({"version":"0.2.0","platforms":[],"platforms":[]})", "duplicate field `platforms`"},
      {R"({"version":"0.2.0","notes":"a","notes":null,"platforms":[]})", "duplicate field `notes`"},
      {R"({"version":2,"platforms":[]})", "invalid type: integer `2`, expected a string"},
      {R"({"version":"0.2.0","notes":1.5,"platforms":[]})",
       "invalid type: floating point `1.5`, expected a string or null"},
      {R"({"version":"0.2.0","platforms":{}})", "invalid type: map, expected a sequence"},
      {R"({"version":"0.2.0","platforms":[],"history":null})",
       "invalid type: null, expected a sequence"},
      {R"({"version":"0.2.0","platforms":[{"os":"linux","arch":"x86_64"}]})",
       "platforms[0]: missing field `url`"},
      {R"({"version":"0.2.0","platforms":[)" + LINUX + R"(,{"os":"linux","os":"linux","arch":"a","url":"u"}]})",
       "platforms[1]: duplicate field `os`"},
      {R"({"version":"0.2.0","platforms":[)" + LINUX + R"(,{"os":"linux","arch":false,"url":"u"}]})",
       "platforms[1]: invalid type: boolean `false`, expected a string"},
      {R"({"version":"0.2.0","platforms":["linux"]})",
       "platforms[0]: invalid type: string \"linux\", expected a platform entry object"},
      {R"({"version":"0.2.0","platforms":[],"history":[{"version":"0.1.0"}]})",
       "history[0]: missing field `pubDate`"},
      {R"({"version":"0.2.0","platforms":[],"history":[{"version":"0.1.0","pubDate":"d","changes":["a",3]}]})",
       "history[0]: changes[1]: invalid type: integer `3`, expected a string"},
      {R"({"version":"0.2.0","platforms":[],"history":[{"version":"0.1.0","pubDate":"d","changes":null}]})",
       "history[0]: invalid type: null, expected a sequence"},
      {R"(["version","0.2.0"])", "invalid type: sequence, expected a version manifest object"},
  };
  for (const Case& c : cases) {
    const auto manifest = parse_manifest(c.json);
    ASSERT_FALSE(manifest.ok()) << c.json;
    // The whole message is compared, so the path prefix, the backquotes and the quoted value are
    // all part of what the decoder has to keep.
    EXPECT_EQ(manifest.error(), c.error) << c.json;
  }
  // Text that is not JSON at all fails in the reader, with its words.
  const auto html = parse_manifest("<html><body>404 Not Found</body></html>");
  ASSERT_FALSE(html.ok());
  // Only "parse error" is looked for, so the reader's wording around it may change without
  // breaking this test.
  EXPECT_NE(html.error().find("parse error"), std::string::npos) << html.error();
}

TEST(PlatformSelection, FirstExactMatchInPublishedOrder) {
  struct Case {
    const char* name;
    std::vector<PlatformEntry> platforms;
    const char* expected_url;  // nullptr: none matches
  };
  // Matching is exact: no case folding and no trimming, so "Linux", "X86_64" and "x86_64 " with a
  // trailing space all miss. With two entries for the same platform the earlier one wins, giving
  // "first" and not "second". An empty list is no error, just no match.
  const Case cases[] = {
      {"two matches", {{"windows", "x86_64", "w"}, {"linux", "x86_64", "first"}, {"linux", "x86_64", "second"}},
       "first"},
      {"case matters", {{"Linux", "x86_64", "a"}, {"linux", "X86_64", "b"}, {"linux", "x86_64 ", "c"}}, nullptr},
      {"other systems only", {{"darwin", "x86_64", "d"}, {"linux", "aarch64", "a"}}, nullptr},
      {"nothing published", {}, nullptr},
  };
  for (const Case& c : cases) {
    const PlatformEntry* selected = select_platform(c.platforms, "linux", "x86_64");
    // No match needs its own branch, because expected_url is then null and there is no entry whose
    // url could be read.
    if (c.expected_url == nullptr) {
      EXPECT_EQ(selected, nullptr) << c.name;
    } else {
      // Has to stop the test on null, since the next line reads through the pointer.
      ASSERT_NE(selected, nullptr) << c.name;
      EXPECT_EQ(selected->url, c.expected_url) << c.name;
    }
  }
}

}  // namespace
}  // namespace quillet
