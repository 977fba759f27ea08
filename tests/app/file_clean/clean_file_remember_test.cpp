// A cleaned file's placeholders are remembered, so that an answer quoting
// them can be given its values back; a clean that wrote nothing, or whose
// copy holds no placeholders, remembers nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands/commands.hpp"
#include "app/extract/extract.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/file_clean/clean_file_command.hpp"
#include "app/vault/restore.hpp"
#include "tests/support/dispatch_and_wait.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_commands::dispatch_and_wait;
using testing_files::TempDir;

struct Commands {
  Dispatcher dispatcher;
  ValueVault vault;
  Commands() {
    install_file_commands(dispatcher, vault);
    install_vault_commands(dispatcher, vault);
  }
  CommandReply clean(const std::filesystem::path& path, const std::string& mode) {
    return dispatch_and_wait(dispatcher, "clean_file",
                             Json{{"path", path.string()}, {"sensitivity", 50u}, {"mode", mode},
                                  {"customPatterns", Json::array()}});
  }
  Json prompts() { return dispatch_and_wait(dispatcher, "list_remembered_prompts", Json::object()).value["prompts"]; }
  Json restore(const std::string& answer) {
    return dispatch_and_wait(dispatcher, "restore_text", Json{{"text", answer}, {"promptId", nullptr}}).value;
  }
};

// A text file's text; a package's entries one after another, as unzip
// gives them, where each placeholder of the copy appears whole.
std::string text_of(const std::filesystem::path& path) {
  if (path.extension() == ".docx") {
    std::string out;
    FILE* pipe = ::popen(("unzip -p '" + path.string() + "'").c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), got);
    ::pclose(pipe);
    return out;
  }
  auto text = read_file_text(path);
  EXPECT_TRUE(text.ok()) << text.error();
  return text.ok() ? text->text : std::string();
}

struct RememberCase {
  std::string name;     // the file, written from `content` or copied from a fixture
  std::string content;  // empty: `fixture` is copied
  std::string fixture;
  std::string mode;
  std::string copy;             // the copy's name
  std::uint64_t placeholders;   // placeholders remembered (mask numbers each finding of a text)
  std::vector<std::string> values;  // values the copy hides
};

class CleanFileRemembers : public testing::TestWithParam<RememberCase> {};

// The copy's own text, given as an answer, is restored to the source's text.
TEST_P(CleanFileRemembers, AnswerGetsTheValuesBack) {
  const RememberCase& row = GetParam();
  TempDir dir;
  if (row.content.empty()) {
    std::filesystem::copy_file(testing_files::fixture(row.fixture), dir / row.name);
  } else {
    testing_files::write_bytes(dir / row.name, row.content);
  }
  Commands commands;
  const CommandReply cleaned = commands.clean(dir / row.name, row.mode);
  ASSERT_TRUE(cleaned.ok) << cleaned.value.dump();

  const Json prompts = commands.prompts();
  ASSERT_EQ(prompts.size(), 1u) << prompts.dump();
  EXPECT_EQ(prompts[0]["firstWords"], "file " + row.name);
  EXPECT_EQ(prompts[0]["placeholderCount"], row.placeholders);

  const std::string copy = text_of(dir / row.copy);
  for (const std::string& value : row.values) EXPECT_EQ(copy.find(value), std::string::npos) << copy;
  // The answer quotes every placeholder of the copy.
  std::string answer;
  for (const PlaceholderSpan& span : find_placeholders(copy)) answer += copy.substr(span.start, span.end - span.start) + " ";
  ASSERT_FALSE(answer.empty()) << copy;
  const Json restored = commands.restore(answer);
  const std::string values = restored["restored"].get<std::string>();
  for (const std::string& value : row.values) EXPECT_NE(values.find(value), std::string::npos) << values;
  EXPECT_TRUE(find_placeholders(values).empty()) << values;
  // A text copy given back whole is the source again.
  if (!row.content.empty()) {
    EXPECT_EQ(commands.restore(copy)["restored"], row.content);
  }
  EXPECT_EQ(restored["unknown"], Json::array());
  EXPECT_EQ(restored["ambiguous"], Json::array());
  EXPECT_EQ(restored["promptId"], prompts[0]["id"]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CleanFileRemembers,
    testing::Values(
        RememberCase{"notes.txt", "Mail ann@example.com or bob@example.org; ann@example.com again\n", "", "mask",
                     "notes.clean.txt", 3, {"ann@example.com", "bob@example.org"}},
        RememberCase{"notes.txt", "Mail ann@example.com or bob@example.org; ann@example.com again\n", "",
                     "tokenize", "notes.clean.txt", 2, {"ann@example.com", "bob@example.org"}},
        RememberCase{"parts.docx", "", "docx/parts.docx", "mask", "parts.clean.docx", 16,
                     {"ann@example.com", "dan@example.com", "eve@example.net"}},
        RememberCase{"parts.docx", "", "docx/parts.docx", "tokenize", "parts.clean.docx", 16,
                     {"ann@example.com", "dan@example.com", "eve@example.net"}}),
    [](const testing::TestParamInfo<RememberCase>& test) {
      return test.param.name.substr(test.param.name.find('.') + 1) + "_" + test.param.mode;
    });

// Nothing is remembered when no copy was written (a missing file, a
// cancelled clean), when the copy has no placeholders (remove mode, a PDF
// boxed and blanked), and a file's name never shows a value in the list.
TEST(CleanFileRemembers, OnlyWrittenCopiesWithPlaceholders) {
  TempDir dir;
  Commands commands;
  EXPECT_FALSE(commands.clean(dir / "gone.txt", "mask").ok);

  testing_files::write_bytes(dir / "notes.txt", "ann@example.com\n");
  {
    WorkProgress& progress = file_clean_progress();
    ASSERT_TRUE(progress.start());
    ProgressScope scope(progress);
    progress.cancel();
    Placeholders placeholders;
    auto result = clean_file(dir / "notes.txt", 50, core::RedactionMode::Mask, {}, available_cleaners(), &placeholders);
    progress.finish();
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(placeholders.empty());
  }

  EXPECT_TRUE(commands.clean(dir / "notes.txt", "remove").ok);
  std::filesystem::copy_file(testing_files::fixture("letter.pdf"), dir / "letter.pdf");
  const CommandReply pdf = commands.clean(dir / "letter.pdf", "mask");
  ASSERT_TRUE(pdf.ok) << pdf.value.dump();
  EXPECT_EQ(pdf.value["findingsCount"], 1u);
  EXPECT_EQ(commands.prompts(), Json::array());

  testing_files::write_bytes(dir / "ann@example.com.txt", "ann@example.com\n");
  ASSERT_TRUE(commands.clean(dir / "ann@example.com.txt", "mask").ok);
  const Json prompts = commands.prompts();
  ASSERT_EQ(prompts.size(), 1u);
  const std::string first_words = prompts[0]["firstWords"].get<std::string>();
  EXPECT_EQ(first_words.rfind("file ", 0), 0u) << first_words;
  EXPECT_EQ(first_words.find("ann@example.com"), std::string::npos) << first_words;
}

}  // namespace
}  // namespace quillet
