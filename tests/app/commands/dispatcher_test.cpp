/*
 * Runs the installed commands through the dispatcher with JSON arguments and compares the exact
 * text of the answers, errors included. A fixture wires fresh settings, a fresh vault and a
 * dispatcher together for each test, and its helpers insist on exactly one reply per call.
 * Separate tests use bare objects for the out-of-memory path and the starting settings. The last
 * test walks one remembered prompt from storing through restoring to forgetting, so its steps
 * depend on their order.
 */
#include "app/commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <new>
#include <tuple>
#include <vector>

#include "app/commands/commands.hpp"
#include "app/io/token_key.hpp"

namespace quillet {
namespace {

// GoogleTest builds a new fixture for each test, so settings and remembered prompts never carry
// over from one test to another.
class Commands : public testing::Test {
 protected:
  Commands() { install_commands(dispatcher_, services_); }

  // The callback writes to local variables by reference, so the command has to answer before
  // dispatch returns. Counting the replies catches both a command that stays silent and one that
  // answers twice.
  CommandReply call(std::string_view name, std::string_view args_json) {
    auto args = parse_json(args_json);
    EXPECT_TRUE(args.ok()) << args_json;
    CommandReply out;
    int replies = 0;
    dispatcher_.dispatch(name, *args, [&](CommandReply reply) {
      out = std::move(reply);
      ++replies;
    });
    EXPECT_EQ(replies, 1);
    return out;
  }

  // The answer's JSON text, or the error text.
  std::string answer(std::string_view name, std::string_view args_json) {
    const CommandReply reply = call(name, args_json);
    // An error reply carries its message as a JSON string, which is unwrapped here so that
    // expected errors need no quotes or escapes.
    return reply.ok ? to_json_text(reply.value) : "ERROR " + reply.value.get<std::string>();
  }

  LastSettings settings_;
  ValueVault vault_;
  // Refers to the two members above, so it must stay declared after them. No clipboard or notifier
  // is given, as the commands called here do without them.
  CommandServices services_{settings_, vault_};
  Dispatcher dispatcher_;
};

TEST_F(Commands, SanitizeTextAnswersInDeclaredKeyOrder) {
  EXPECT_EQ(answer("sanitize_text",
                   R"({"text":"mail a@b.co","sensitivity":60,"mode":"mask","customPatterns":[]})"),
            R"({"sanitized":"mail [Masked_Email_1]","findings":[{"type":"EMAIL","start":5,"end":11}],"leakScore":88})");
  EXPECT_EQ(answer("sanitize_text", R"({"text":"","sensitivity":60,"mode":"mask","customPatterns":[]})"),
            R"({"sanitized":"","findings":[],"leakScore":100})");
}

// An empty label is still written out, so customLabel appears for each custom finding. The null
// flags count as absent, and the unknown key "color" is ignored.
TEST_F(Commands, CustomFindingsCarryTheirLabel) {
  EXPECT_EQ(answer("scan_text",
                   R"({"text":"T-1","sensitivity":0,"customPatterns":[{"id":"1","label":"","pattern":"T-\\d","flags":null,"color":"red"}]})"),
            R"({"findings":[{"type":"CUSTOM","start":0,"end":3,"customLabel":""}],"leakScore":65})");
}

// An argument the command does not know, here "extra", is ignored too. The address takes 8
// characters from offset 3, hence the end at 11.
TEST_F(Commands, ScanTextReportsFindingsAndScore) {
  EXPECT_EQ(answer("scan_text", R"({"text":"ip 10.0.0.1","sensitivity":50,"customPatterns":[],"extra":1})"),
            R"({"findings":[{"type":"IP_ADDRESS","start":3,"end":11}],"leakScore":90})");
}

// Sensitivity must be an integer from 0 to 255. Some rows hold two faults to pin down which is
// reported: with -1 and "Mask" the answer names sensitivity, and only once that is valid does it
// name the mode. Command names and modes are case-sensitive.
TEST_F(Commands, ArgumentErrors) {
  struct Case {
    const char* command;
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"sanitize_text", R"({"text":"x","sensitivity":60,"mode":"mask"})",
       "invalid args `customPatterns` for command `sanitize_text`: command sanitize_text missing "
       "required key customPatterns"},
      {"sanitize_text", R"({"text":"x","sensitivity":300,"mode":"mask","customPatterns":[]})",
       "invalid args `sensitivity` for command `sanitize_text`: invalid value: integer `300`, "
       "expected u8"},
      {"sanitize_text", R"({"text":"x","sensitivity":60.5,"mode":"mask","customPatterns":[]})",
       "invalid args `sensitivity` for command `sanitize_text`: invalid type: floating point "
       "`60.5`, expected u8"},
      {"sanitize_text", R"({"text":"x","sensitivity":"60","mode":"mask","customPatterns":[]})",
       "invalid args `sensitivity` for command `sanitize_text`: invalid type: string \"60\", "
       "expected u8"},
      {"sanitize_text", R"({"text":"x","sensitivity":-1,"mode":"Mask","customPatterns":[]})",
       "invalid args `sensitivity` for command `sanitize_text`: invalid value: integer `-1`, "
       "expected u8"},
      {"sanitize_text", R"({"text":"x","sensitivity":60,"mode":"Mask","customPatterns":[]})",
       "invalid args `mode` for command `sanitize_text`: unknown variant `Mask`, expected one of "
       "`mask`, `remove`, `tokenize`"},
      {"sanitize_text", R"({"text":5,"sensitivity":60,"mode":"mask","customPatterns":[]})",
       "invalid args `text` for command `sanitize_text`: invalid type: integer `5`, expected a "
       "string"},
      {"sanitize_text",
       R"({"text":"x","sensitivity":60,"mode":"mask","customPatterns":[{"id":"1","pattern":"x"}]})",
       "invalid args `customPatterns` for command `sanitize_text`: missing field `label`"},
      {"scan_text", R"({"text":"x","sensitivity":60,"customPatterns":[{"label":"a","pattern":"x"}]})",
       "invalid args `customPatterns` for command `scan_text`: missing field `id`"},
      {"scan_text",
       R"({"text":"x","sensitivity":60,"customPatterns":[{"id":"1","id":"2","label":"a","pattern":"x"}]})",
       "invalid args `customPatterns` for command `scan_text`: duplicate field `id`"},
      {"scan_text",
       R"({"text":"x","sensitivity":60,"customPatterns":[{"id":"1","label":"a","pattern":"x","flags":3}]})",
       "invalid args `customPatterns` for command `scan_text`: invalid type: integer `3`, expected "
       "a string"},
      {"scan_text", R"({"text":"x","sensitivity":null,"customPatterns":{}})",
       "invalid args `sensitivity` for command `scan_text`: invalid type: null, expected u8"},
      {"remember_settings", R"({"sensitivity":80})",
       "invalid args `mode` for command `remember_settings`: command remember_settings missing "
       "required key mode"},
      {"clean_everything", "{}", "Command clean_everything not found"},
      {"Sanitize_text", "{}", "Command Sanitize_text not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(c.command, c.args), std::string("ERROR ") + c.error) << c.args;
  }
}

// A mode may be a plain string or an object with the mode as its key and null as its value; both
// must give the same answer.
TEST_F(Commands, ModeForms) {
  const char* accepted[] = {R"("remove")", R"({"remove":null})"};
  for (const char* mode : accepted) {
    EXPECT_EQ(answer("sanitize_text", std::string(R"({"text":"a@b.co","sensitivity":0,"mode":)") + mode +
                                          R"(,"customPatterns":[]})"),
              R"({"sanitized":"","findings":[{"type":"EMAIL","start":0,"end":6}],"leakScore":88})");
  }
  // The expected token is computed with the user's key, since its text differs from key to key.
  EXPECT_EQ(answer("sanitize_text",
                   R"({"text":"abc","sensitivity":0,"mode":"tokenize","customPatterns":[{"id":"1","label":"x","pattern":"abc"}]})"),
            R"({"sanitized":")" + core::tokenize_value("abc", user_token_key()) + R"(","findings":[{"type":"CUSTOM","start":0,"end":3,"customLabel":"x"}],"leakScore":65})");
}

TEST_F(Commands, RememberSettingsStoresBothValues) {
  EXPECT_EQ(answer("remember_settings", R"({"sensitivity":80,"mode":"tokenize"})"), "null");
  EXPECT_EQ(settings_.get().sensitivity, 80);
  EXPECT_EQ(settings_.get().mode, core::RedactionMode::Tokenize);
  // 200 is stored as given: the command accepts the whole range of the type.
  EXPECT_EQ(answer("remember_settings", R"({"sensitivity":200,"mode":"remove"})"), "null");
  EXPECT_EQ(settings_.get().sensitivity, 200);
  EXPECT_EQ(settings_.get().mode, core::RedactionMode::Remove);
  // A failed call changes nothing.
  answer("remember_settings", R"({"sensitivity":20,"mode":"erase"})");
  // The sensitivity of 20 was valid, yet the unknown mode stops the call before either value is
  // stored.
  EXPECT_EQ(settings_.get().sensitivity, 200);
}

// The dispatcher must turn std::bad_alloc into an error reply, but only if the command has not
// replied yet. The second command answers 1 and then throws; its success stands and no error
// follows.
TEST(DispatcherMemory, RunningOutOfMemoryAnswersAnErrorOnce) {
  Dispatcher dispatcher;
  dispatcher.add("hungry", [](const CommandArgs&, ReplyFn) { throw std::bad_alloc(); });
  dispatcher.add("answered_first", [](const CommandArgs&, ReplyFn reply) {
    reply(CommandReply::success(Json(1)));
    throw std::bad_alloc();
  });
  for (const auto& [name, ok, value] : {std::tuple{"hungry", false, Json("not enough memory to run hungry")},
                                        std::tuple{"answered_first", true, Json(1)}}) {
    // A vector rather than a single variable, so that a second reply would be seen and not just
    // overwrite the first.
    std::vector<CommandReply> replies;
    dispatcher.dispatch(name, Json::object(), [&](CommandReply reply) { replies.push_back(std::move(reply)); });
    ASSERT_EQ(replies.size(), 1u) << name;
    EXPECT_EQ(replies[0].ok, ok) << name;
    EXPECT_EQ(replies[0].value, value) << name;
  }
}

TEST(LastSettingsState, StartsAtFiftyAndMask) {
  LastSettings settings;
  EXPECT_EQ(settings.get().sensitivity, 50);
  EXPECT_EQ(settings.get().mode, core::RedactionMode::Mask);
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

// The answer to remember_prompt has the same form as that of sanitize_text; what differs is that
// the vault now maps the placeholder back to the address. Each later step relies on that one
// prompt.
TEST_F(Commands, RememberedPromptsRestoreAnswersUntilForgotten) {
  const std::string prompt = R"({"text":"mail ann@example.com","sensitivity":60,"mode":"mask","customPatterns":[]})";
  EXPECT_EQ(answer("remember_prompt", prompt),
            R"({"sanitized":"mail [Masked_Email_1]","findings":[{"type":"EMAIL","start":5,"end":20}],"leakScore":88})");
  const Json listed = parse_json(answer("list_remembered_prompts", "{}")).value();
  ASSERT_EQ(listed["prompts"].size(), 1u);
  // The list shows the start of the masked text, so the address itself does not appear in it.
  EXPECT_EQ(listed["prompts"][0]["firstWords"], "mail [Masked_Email_1]");
  EXPECT_EQ(listed["forgetAfterMinutes"], 30);
  // A null promptId leaves the choice to the vault, and the answer names the prompt it used. [X_1]
  // has the shape of a placeholder but was never handed out, so it stays in the text and is listed
  // as unknown. The id is copied from the list because its value is not fixed.
  EXPECT_EQ(answer("restore_text", R"({"text":"Hi [Masked_Email_1], [X_1]","promptId":null})"),
            R"({"restored":"Hi ann@example.com, [X_1]","restoredCount":1,"unknown":["[X_1]"],"ambiguous":[],"altered":[],"promptId":)" +
                listed["prompts"][0]["id"].dump() + "}");
  EXPECT_EQ(answer("forget_values", "{}"), "null");
  // The prompt chosen by id is gone: said, not replaced by another.
  EXPECT_EQ(answer("restore_text", R"({"text":"Hi [Masked_Email_1]","promptId":)" + listed["prompts"][0]["id"].dump() + "}"),
            "ERROR the chosen prompt isn't remembered any more (forgotten, or its time ran out): pick another");
  // Without a chosen prompt an empty vault is no error: the text comes back unchanged, with the
  // placeholder listed as unknown.
  EXPECT_EQ(answer("restore_text", R"({"text":"Hi [Masked_Email_1]","promptId":null})"),
            R"({"restored":"Hi [Masked_Email_1]","restoredCount":0,"unknown":["[Masked_Email_1]"],"ambiguous":[],"altered":[],"promptId":null})");

  EXPECT_EQ(answer("set_forget_after", R"({"minutes":5})"), "null");
  EXPECT_EQ(vault_.idle_limit(), std::chrono::minutes(5));
  // Zero is refused, as is 1441, one minute more than a day, and so is a number written as a
  // string.
  for (const char* wrong : {R"({"minutes":0})", R"({"minutes":1441})", R"({"minutes":"5"})"}) {
    // Calling rfind with position 0 can only match at the start, so a result of 0 means the answer
    // has this prefix.
    EXPECT_EQ(answer("set_forget_after", wrong).rfind("ERROR invalid args `minutes` for command `set_forget_after`: ", 0), 0u)
        << wrong;
  }
  EXPECT_EQ(answer("restore_text", R"({"text":"x","promptId":-1})").rfind("ERROR invalid args `promptId`", 0), 0u);
}

}  // namespace
}  // namespace quillet
