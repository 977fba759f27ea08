// quillet-invoke run as a separate process, as scripts and benchmarks use it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// `status` is the exit code, or -1 when the command could not be started or did not exit normally.
struct Invocation {
  int status;
  std::string out;
};

// A single quote can't be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The shell parses `arguments` as they stand, so callers quote their own JSON. `prefix` lands
// right before the program, after any pipe, so variables and wrappers set there apply to the
// program and not to printf.
Invocation invoke(const std::string& arguments, const std::string& stdin_text = "", const std::string& prefix = "") {
  std::string command = prefix + std::string(QUILLET_INVOKE_PATH) + " " + arguments;
  // The %s format passes the text on without reading escapes in it or adding a newline.
  if (!stdin_text.empty()) command = "printf %s " + shell_quote(stdin_text) + " | " + command;
  FILE* pipe = popen(command.c_str(), "r");
  Invocation run{-1, ""};
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // Waits for the shell, so it comes after the output was read to its end; a child blocked on a
  // full pipe would never exit.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(QuilletInvoke, PrintsTheAnswerAndExitsZero) {
  // "mail " is 5 bytes and the address 6, hence the finding from 5 to 11.
  const Invocation run = invoke(
      "sanitize_text "
      "'{\"text\":\"mail a@b.co\",\"sensitivity\":60,\"mode\":\"mask\",\"customPatterns\":[]}'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"sanitized\":\"mail [Masked_Email_1]\",\"findings\":[{\"type\":\"EMAIL\",\"start\":5,"
            "\"end\":11}],\"leakScore\":88}\n");
}

TEST(QuilletInvoke, ReadsArgumentsFromStandardInput) {
  // Offsets count UTF-8 bytes: "é" takes two and the space one, so the address starts at 3, not 2.
  const Invocation run = invoke("scan_text -", R"({"text":"é 10.0.0.1","sensitivity":34,"customPatterns":[]})");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "{\"findings\":[{\"type\":\"IP_ADDRESS\",\"start\":3,\"end\":11}],\"leakScore\":90}\n");
}

TEST(QuilletInvoke, FailuresAreJsonStringsWithExitOne) {
  struct Case {
    std::string arguments;
    std::string out;
  };
  // The second row is the one success among the failures; its "null" output is also what tells the
  // loop below to expect exit 0.
  const Case cases[] = {
      {"remember_settings", "\"invalid args `sensitivity` for command `remember_settings`: command "
                            "remember_settings missing required key sensitivity\"\n"},
      {"remember_settings '{\"sensitivity\":80,\"mode\":\"mask\"}'", "null\n"},
      {"no_such_command", "\"Command no_such_command not found\"\n"},
  };
  for (const Case& c : cases) {
    const Invocation run = invoke(c.arguments);
    EXPECT_EQ(run.out, c.out) << c.arguments;
    EXPECT_EQ(run.status, c.out == "null\n" ? 0 : 1) << c.arguments;
  }
  const Invocation broken = invoke("scan_text '{\"text\":'");
  EXPECT_EQ(broken.status, 1);
  // Only the start is compared, since the rest is the parser's own wording.
  EXPECT_EQ(broken.out.rfind("\"invalid args JSON: ", 0), 0u) << broken.out;
}

// A FIFO where the token key should be: the clean neither hangs in open()
// nor goes on silently with a key of this run; the answer says why tokens
// will differ after a restart (tokenize mode only).
TEST(QuilletInvoke, AnUnusableTokenKeyIsToldNotHungOn) {
  // A writable array, because mkdtemp replaces the X's in place.
  char folder[] = "/tmp/quillet-key-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string data = std::string(folder) + "/data";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((data + "/quillet").c_str(), 0700), 0);
  // With no writer, a plain blocking open for reading would wait here forever.
  ASSERT_EQ(mkfifo((data + "/quillet/token.key").c_str(), 0600), 0);
  const std::string args = "'{\"text\":\"mail a@b.co\",\"sensitivity\":60,\"mode\":\"%s\",\"customPatterns\":[]}'";
  // `args` serves as the format, with the mode as its one %s. The timeout turns a hang into a
  // nonzero status after 20 seconds, so the test fails instead of stalling.
  const auto run_in = [&](const char* mode) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, args.c_str(), mode);
    return invoke("sanitize_text " + std::string(buffer), "", "XDG_DATA_HOME=" + data + " timeout 20 ");
  };
  const Invocation tokenized = run_in("tokenize");
  EXPECT_EQ(tokenized.status, 0);
  EXPECT_NE(tokenized.out.find("\"tokenKeyProblem\":\"Tokens will differ after a restart: couldn't read token key "),
            std::string::npos)
      << tokenized.out;
  const Invocation masked = run_in("mask");
  EXPECT_EQ(masked.status, 0);
  EXPECT_EQ(masked.out.find("tokenKeyProblem"), std::string::npos) << masked.out;
  std::system(("rm -rf " + std::string(folder)).c_str());
}

}  // namespace
