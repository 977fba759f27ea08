// clean_file as the interface reaches it: through the dispatcher and
// through quillet-invoke.
#include <gtest/gtest.h>

#include "app/file_clean/clean_file.hpp"
#include "tests/support/dispatch_and_wait.hpp"
#include "tests/support/test_files.hpp"

#include <array>
#include <cstdio>

#include "app/file_clean/clean_file_command.hpp"
#include "app/extract/extract.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

// The status stays -1 when the program couldn't be started through the pipe or didn't exit by
// itself, for example when a signal ended it, so neither looks like an exit code.
struct Invocation {
  int status = -1;
  std::string output;
};

// Runs the real program in a shell. The arguments travel through a file on standard input, so
// their JSON needs no shell quoting; only the file's path is quoted, and it must not contain a
// single quote.
Invocation invoke(const TempDir& dir, const Json& args) {
  write_bytes(dir / "args.json", to_json_text(args));
  const std::string command =
      std::string(QUILLET_INVOKE_PATH) + " clean_file - < '" + (dir / "args.json").string() + "'";
  Invocation out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer;
  // Reads until fread gives 0, before pclose, so that the program can write all its output. Only
  // standard output comes through the pipe.
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.output.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// A complete set of arguments that a test can change key by key before the call.
Json args_for(const std::filesystem::path& path) {
  return Json{{"path", path.string()}, {"sensitivity", 50}, {"mode", "mask"}, {"customPatterns", Json::array()}};
}

// The output is compared byte for byte, so the order of the keys and the newline at the end are
// part of what callers rely on. Success exits with 0 and prints an object; failure exits with 1
// and prints the error as a JSON string.
TEST(CleanFileCommand, ThroughQuilletInvoke) {
  TempDir dir;
  write_bytes(dir / "notes.txt", "ann@example.com\n");
  const Invocation cleaned = invoke(dir, args_for(dir / "notes.txt"));
  EXPECT_EQ(cleaned.status, 0);
  EXPECT_EQ(cleaned.output, R"({"outputPath":")" + (dir / "notes.clean.txt").string() +
                                R"(","findingsCount":1,"leakScore":88,"formatPreserved":true,"places":[{"place":"text","count":1}]})" + "\n");
  EXPECT_EQ(read_bytes(dir / "notes.clean.txt"), "[Masked_Email_1]\n");

  const Invocation missing = invoke(dir, args_for(dir / "gone.txt"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output,
            "\"file error: couldn't read this file as text (No such file or directory (os error 2)). quillet can "
            "clean plain text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets.\"\n");

  // The mode and the custom patterns reach the engine.
  write_bytes(dir / "names.txt", "ann and bob\n");
  Json custom = args_for(dir / "names.txt");
  // The pattern removes only "ann", so the space after it stays at the start of the copy. Null
  // flags are accepted.
  custom["customPatterns"] = Json::array({Json{{"id", "1"}, {"label", "Ann"}, {"pattern", "ann"}, {"flags", nullptr}}});
  custom["mode"] = "remove";
  const Invocation custom_run = invoke(dir, custom);
  EXPECT_EQ(custom_run.status, 0) << custom_run.output;
  EXPECT_EQ(read_bytes(dir / "names.clean.txt"), " and bob\n");
}

// The build's redactor rewrites a PDF in its own format; its copy, read
// back by the text extractor, no longer holds the address.
TEST(CleanFileCommand, PdfIsRedactedInPlace) {
  TempDir dir;
  std::filesystem::copy_file(testing_files::fixture("letter.pdf"), dir / "letter.pdf");
  const Invocation cleaned = invoke(dir, args_for(dir / "letter.pdf"));
  EXPECT_EQ(cleaned.status, 0);
  EXPECT_EQ(cleaned.output, R"({"outputPath":")" + (dir / "letter.clean.pdf").string() +
                                R"(","findingsCount":1,"leakScore":88,"formatPreserved":true,"places":[{"place":"body","count":1}]})" + "\n");
  auto text = read_file_text(dir / "letter.clean.pdf");
  ASSERT_TRUE(text.ok()) << text.error();
  // The greeting must survive, or a copy that had lost all its text would pass the check for the
  // address.
  EXPECT_NE(text->text.find("Dear Dana"), std::string::npos) << text->text;
  EXPECT_EQ(text->text.find("dana@example.com"), std::string::npos) << text->text;
}

// The second call has a number for the path and 500 for the sensitivity, and the error must name
// the path. The last call's arguments are accepted, so its error comes from opening the file.
TEST(CleanFileCommand, ArgumentsAreReadInOrder) {
  Dispatcher dispatcher;
  ValueVault vault;
  install_file_commands(dispatcher, vault);
  // Turns a reply into one string to compare. A failed reply must hold a JSON string, or get
  // throws.
  const auto call = [&](const char* json) {
    const CommandReply reply = testing_commands::dispatch_and_wait(dispatcher, "clean_file", *parse_json(json));
    return reply.ok ? std::string("ok") : reply.value.get<std::string>();
  };
  EXPECT_EQ(call(R"({"sensitivity":50,"mode":"mask","customPatterns":[]})"),
            "invalid args `path` for command `clean_file`: command clean_file missing required key path");
  EXPECT_EQ(call(R"({"path":7,"sensitivity":500,"mode":"mask","customPatterns":[]})"),
            "invalid args `path` for command `clean_file`: invalid type: integer `7`, expected a string");
  EXPECT_EQ(call(R"({"path":"/nonexistent/x.xls","sensitivity":50,"mode":"mask","customPatterns":[]})"),
            "file error: couldn't open spreadsheet: No such file or directory (os error 2)");
}

// The clean runs beside the caller: progress can be read and the work
// cancelled while it runs, and a cancelled clean writes nothing.
TEST(CleanFileCommand, ProgressAndCancel) {
  Dispatcher dispatcher;
  ValueVault vault;
  install_file_commands(dispatcher, vault);
  testing_files::TempDir dir;
  testing_files::write_bytes(dir / "notes.txt", "ann@example.com\n");
  const Json args{{"path", (dir / "notes.txt").string()}, {"sensitivity", 50u}, {"mode", "mask"},
                  {"customPatterns", Json::array()}};

  // A cancel that arrives while the clean runs stops it before it writes.
  {
    // This is the record that the clean_file command uses too, so the test can play the part of a
    // running clean.
    WorkProgress& progress = file_clean_progress();
    ASSERT_TRUE(progress.start());
    // clean_file takes no progress argument; the scope is what ties this record to the call below.
    ProgressScope scope(progress);
    // Cancelling before the call makes the outcome independent of timing.
    progress.cancel();
    auto result = clean_file(dir / "notes.txt", 50, core::RedactionMode::Mask, {}, available_cleaners());
    // Comes before the assertions because a failing ASSERT leaves the test at once, and the record
    // would stay marked as running for later cleans.
    progress.finish();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "cancelled; nothing was written");
    EXPECT_FALSE(std::filesystem::exists(dir / "notes.clean.txt"));
  }

  // While one clean runs, another is refused and the first one's record is left alone.
  {
    WorkProgress& progress = file_clean_progress();
    ASSERT_TRUE(progress.start());
    // A recognisable value: if the refused clean had restarted the record, done would no longer be
    // 3.
    progress.report(3, 10);
    const CommandReply second = testing_commands::dispatch_and_wait(dispatcher, "clean_file", args);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.value, Json(std::string(ANOTHER_CLEAN_RUNNING)));
    EXPECT_EQ(progress.snapshot().done, 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "notes.clean.txt"));
    progress.finish();
  }

  // A new clean starts afresh, and progress says when it is over.
  const CommandReply done = testing_commands::dispatch_and_wait(dispatcher, "clean_file", args);
  // The cancel from the first block must not carry over, or this clean would be stopped as well.
  ASSERT_TRUE(done.ok) << done.value.dump();
  const CommandReply progress = testing_commands::dispatch_and_wait(dispatcher, "file_clean_progress", Json::object());
  ASSERT_TRUE(progress.ok);
  EXPECT_EQ(progress.value["running"], false);
  // Cancelling when nothing runs is no error, so a caller that cancels just too late still gets an
  // ok.
  EXPECT_TRUE(testing_commands::dispatch_and_wait(dispatcher, "cancel_file_clean", Json::object()).ok);
}

}  // namespace
}  // namespace quillet
