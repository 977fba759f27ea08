/*
 * Checks what is decided from a manifest's text when the running version is 0.1.1. The helpers
 * build a manifest body and flatten the outcome, result or error, into one string, so each case is
 * a string comparison that also pins key order and error wording. The expected downloads hold only
 * where the platform looked up is linux on x86_64.
 */
#include "app/update/evaluate.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

const std::string LINUX = R"({"os":"linux","arch":"x86_64","url":"https://dl/linux"})";
const std::string WINDOWS = R"({"os":"windows","arch":"x86_64","url":"https://dl/windows"})";

// Both arguments are pasted in unescaped. `platforms` is a comma-separated run of entries and may
// be empty: manifest("1.0.0", "") gives {"version":"1.0.0","platforms":[]}.
std::string manifest(const std::string& version, const std::string& platforms) {
  return R"({"version":")" + version + R"(","platforms":[)" + platforms + "]}";
}

// The JSON text of the result, or "ERROR " and the message.
std::string evaluate(const std::string& body) {
  // Every expected updateAvailable flag depends on this running version, so changing it means
  // going through all the cases again.
  const auto result = evaluate_manifest_text(body, "0.1.1");
  return result.ok() ? to_json_text(to_json(*result)) : "ERROR " + result.error();
}

TEST(UpdateDecision, ComparesWithTheRunningVersion) {
  struct Case {
    std::string body;
    std::string expected;
  };
  // The first case lists Windows ahead of Linux, so getting the Linux URL shows that the entry is
  // chosen by platform and not by position. A missing download is an error only for a newer
  // version: with Windows alone, 0.1.0 gives a null downloadUrl while 0.2.0 gives the error.
  const Case cases[] = {
      {manifest("0.2.0-beta.1", WINDOWS + "," + LINUX),
       R"({"updateAvailable":true,"currentVersion":"0.1.1","latestVersion":"0.2.0-beta.1",)"
       R"("downloadUrl":"https://dl/linux","notes":null,"history":[]})"},
      // A pre-release of the running version is older than it.
      {manifest("0.1.1-rc.1", LINUX),
       R"({"updateAvailable":false,"currentVersion":"0.1.1","latestVersion":"0.1.1-rc.1",)"
       R"("downloadUrl":"https://dl/linux","notes":null,"history":[]})"},
      // The same version is not an update, but its download is still given.
      {manifest("0.1.1", LINUX),
       R"({"updateAvailable":false,"currentVersion":"0.1.1","latestVersion":"0.1.1",)"
       R"("downloadUrl":"https://dl/linux","notes":null,"history":[]})"},
      // Build metadata alone makes it newer.
      {manifest("0.1.1+build.7", LINUX),
       R"({"updateAvailable":true,"currentVersion":"0.1.1","latestVersion":"0.1.1+build.7",)"
       R"("downloadUrl":"https://dl/linux","notes":null,"history":[]})"},
      // Nothing to download, but nothing newer either.
      {manifest("0.1.0", WINDOWS),
       R"({"updateAvailable":false,"currentVersion":"0.1.1","latestVersion":"0.1.0",)"
       R"("downloadUrl":null,"notes":null,"history":[]})"},
      {manifest("0.2.0", WINDOWS), "ERROR no download is published for this platform yet"},
      {manifest("1.0.0", ""), "ERROR no download is published for this platform yet"},
      {manifest("v0.2.0", LINUX),
       "ERROR version.json was malformed: unexpected character 'v' while parsing major version number"},
      {manifest("0.2", LINUX),
       "ERROR version.json was malformed: unexpected end of input after minor version number, "
       "expected '.'"},
      {R"({"version":"0.2.0"})", "ERROR version.json was malformed: missing field `platforms`"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.body), c.expected) << c.body;
}

TEST(UpdateDecision, ResultKeepsDeclaredKeyOrderAndPassesHistoryOn) {
  // The keys are deliberately in another order than in the expected result, both at the top and
  // inside the history entries. The second entry has no changes and must come out with an empty
  // list.
  const std::string body =
      R"({"history":[{"changes":["x"],"pubDate":"2024-02-01","version":"0.2.0"},)"
      R"({"pubDate":"2024-01-01","version":"0.1.1"}],"notes":"Fixes.","platforms":[)" +
      LINUX + R"(],"version":"0.2.0"})";
  EXPECT_EQ(evaluate(body),
            R"({"updateAvailable":true,"currentVersion":"0.1.1","latestVersion":"0.2.0",)"
            R"("downloadUrl":"https://dl/linux","notes":"Fixes.","history":[)"
            R"({"version":"0.2.0","pubDate":"2024-02-01","changes":["x"]},)"
            R"({"version":"0.1.1","pubDate":"2024-01-01","changes":[]}]})");
}

TEST(UpdateDecision, BodyThatIsNotJsonIsMalformed) {
  const std::string answer = evaluate("<!DOCTYPE HTML><html><body>Not Found</body></html>");
  // Only the start is compared, because the rest is the JSON reader's own wording.
  EXPECT_EQ(answer.rfind("ERROR version.json was malformed: ", 0), 0u) << answer;
}

}  // namespace
}  // namespace quillet
