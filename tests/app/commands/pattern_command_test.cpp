/*
 * Exercises the command that tries a pattern on a sample text and answers with matches, groups and
 * group names. Every test goes through the dispatcher, giving its arguments either as JSON text or
 * as a ready-made object. A pattern the engine refuses is a successful reply with an "error" key,
 * while bad arguments and oversized text are failed replies, shown here with the prefix "ERROR ".
 */
#include <gtest/gtest.h>

#include <string>

#include "app/commands/commands.hpp"
#include "app/commands/dispatcher.hpp"

namespace quillet {
namespace {

class TestPattern : public testing::Test {
 protected:
  TestPattern() { install_commands(dispatcher_, services_); }

  // The answer's JSON text, or "ERROR " and the error text.
  std::string answer_to(const Json& args) {
    std::string out;
    int replies = 0;
    // The callback fills locals by reference, so the reply must arrive before dispatch returns.
    dispatcher_.dispatch("test_pattern", args, [&](CommandReply reply) {
      out = reply.ok ? to_json_text(reply.value) : "ERROR " + reply.value.get<std::string>();
      ++replies;
    });
    EXPECT_EQ(replies, 1);
    return out;
  }

  std::string answer(std::string_view args_json) {
    auto args = parse_json(args_json);
    EXPECT_TRUE(args.ok()) << args_json;
    return answer_to(*args);
  }

  LastSettings settings_;
  ValueVault vault_;
  CommandServices services_{settings_, vault_};
  Dispatcher dispatcher_;
};

// In UTF-16 units "é" is 0, the emoji 1 to 2 and the space 3, so "AB-" spans 4 to 7 and "CD-12" 8
// to 13. The optional digits take no part in the first match and give null, which keeps the groups
// aligned with groupNames; an unnamed group has an empty name there.
TEST_F(TestPattern, AnswersMatchesInUtf16OffsetsWithGroups) {
  // "é" is one UTF-16 unit and two bytes; "😀" two units and four bytes.
  EXPECT_EQ(answer(R"j({"pattern":"(?<id>[A-Z]+)-(\\d+)?","text":"é😀 AB- CD-12"})j"),
            R"({"matches":[{"start":4,"end":7,"groups":[{"start":4,"end":6},null]},)"
            R"({"start":8,"end":13,"groups":[{"start":8,"end":10},{"start":11,"end":13}]}],)"
            R"("groupNames":["id",""],"truncated":false})");
}

// The "m" flag has no effect: "^b" does not match after the line break.
TEST_F(TestPattern, FlagsAreOptionalAndOnlyIgnoreCaseCounts) {
  const std::string none = R"({"matches":[],"groupNames":[],"truncated":false})";
  const std::string one = R"({"matches":[{"start":0,"end":1,"groups":[]}],"groupNames":[],"truncated":false})";
  EXPECT_EQ(answer(R"({"pattern":"a","text":"A"})"), none);
  EXPECT_EQ(answer(R"({"pattern":"a","flags":null,"text":"A"})"), none);
  EXPECT_EQ(answer(R"({"pattern":"a","flags":"gi","text":"A"})"), one);
  EXPECT_EQ(answer(R"({"pattern":"^b","flags":"gm","text":"a\nb"})"), none);
}

// Both offsets are 3 because "foo" and "(a)" each take three bytes before the refused construct.
// The raw strings need the delimiter j, since a parenthesis followed by a quote would otherwise
// end them.
TEST_F(TestPattern, RefusedPatternsAnswerTheScannersMessage) {
  EXPECT_EQ(answer(R"j({"pattern":"foo(?=bar)","flags":"g","text":"foobar"})j"),
            R"j({"error":"regex: look-ahead is not supported (at byte 3)"})j");
  EXPECT_EQ(answer(R"j({"pattern":"(a)\\1","text":"aa"})j"),
            R"j({"error":"regex: back-references are not supported: \\1 (at byte 3)"})j");
}

TEST_F(TestPattern, LimitsTheTextAndTheMatches) {
  Json args = Json::object();
  args["pattern"] = "a";
  // The longest text allowed, 1048576 bytes, with a match at each one.
  args["text"] = std::string(MAX_PATTERN_TEST_BYTES, 'a');
  const std::string capped = answer_to(args);
  ASSERT_EQ(capped.rfind(R"({"matches":[{"start":0,"end":1,"groups":[]})", 0), 0u) << capped.substr(0, 80);
  // Matches stop at 1000, the last being 999 to 1000, and truncated tells the caller that there
  // were more.
  EXPECT_NE(capped.find(R"({"start":999,"end":1000,"groups":[]}],"groupNames":[],"truncated":true})"),
            std::string::npos);

  args["text"] = std::string(MAX_PATTERN_TEST_BYTES + 1, 'a');
  EXPECT_EQ(answer_to(args), "ERROR pattern test error: the text is 1048577 bytes long; "
                          "the live test takes at most 1048576");
}

// Pattern, flags and text are checked in that order, and the first fault is the one reported.
TEST_F(TestPattern, ArgumentsAreReadInOrder) {
  EXPECT_EQ(answer(R"({"text":"a"})"),
            "ERROR invalid args `pattern` for command `test_pattern`: command test_pattern missing "
            "required key pattern");
  EXPECT_EQ(answer(R"({"pattern":"a","flags":1,"text":"a"})"),
            "ERROR invalid args `flags` for command `test_pattern`: invalid type: integer `1`, "
            "expected a string");
  EXPECT_EQ(answer(R"({"pattern":"a","flags":"i"})"),
            "ERROR invalid args `text` for command `test_pattern`: command test_pattern missing "
            "required key text");
}

}  // namespace
}  // namespace quillet
