/*
 * Checks which URIs count as the interface's own page, which URLs may be opened, and which file
 * paths resolve inside a home folder. The first two are string predicates run over lists of
 * accepted and refused inputs. The path tests share a fixture that builds a real folder tree with
 * links before each test and removes it afterwards, since the result depends on what is on disk.
 */
#include "app/shell/open_rules.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace std::string_literals;

namespace quillet {
namespace {

namespace fs = std::filesystem;

TEST(InterfacePage, OnlyOurSchemeAndHost) {
  for (const char* uri : {"quillet://localhost/", "quillet://localhost/settings",
                          "quillet://localhost/assets/index-1a2b.js?x=1#top"}) {
    EXPECT_TRUE(is_interface_page(uri)) << uri;
  }
  for (const char* uri : {"", "quillet://localhost", "quillet://localhost.evil/", "quillet://localhost@evil/",
                          "quillet://user@localhost/", "quillet://localhost:8080/", "quillet://evil/",
                          "quillet:///localhost/", "http://localhost/", "https://quillet.localhost/",
                          "file:///quillet://localhost/", "about:blank", "about:srcdoc",
                          "data:text/html,quillet://localhost/", "blob:quillet://localhost/0f1e"}) {
    EXPECT_FALSE(is_interface_page(uri)) << uri;
  }
}

TEST(OpenRules, OnlyWebMailAndPhoneAddresses) {
  // Schemes match in any letter case. An "@" is accepted once the path has begun, as in
  // "/a@b?c=d@e#f@g"; the refused list below has it before the first slash.
  for (const char* url : {"https://example.com/x", "http://localhost:8080", "HTTPS://EXAMPLE.COM", "hTtP://a.b/",
                          "mailto:a@b.co", "tel:+15551234567", "https://example.com/a@b?c=d@e#f@g",
                          "mailto:a@b.co?subject=Hi&body=attached%20file", "mailto:a@b.co?cc=c@d.co"}) {
    EXPECT_TRUE(is_openable_url(url)) << url;
  }
  for (const std::string& url :
       {"file:///etc/passwd"s, "FILE:///etc/passwd"s, "javascript:alert(1)"s, "JavaScript:alert(1)"s,
        "data:text/html,<script>x</script>"s, "quillet://localhost/"s, "ftp://example.com"s, ""s, "http:/x"s,
        "httpx://y"s, " https://example.com"s, "https://example.com/a b"s, "https://example.com/\n--x"s,
        "https://example.com\t"s, "https://example.com\x7f"s, "https://example.com\0@evil"s,
        "mailto:a@b.co\r\nBcc: c@d.co"s,
        // A login in the address, or one that disguises where it leads.
        "https://user:pw@example.com/%20x"s, "https://bank.example@evil.example/"s, "HTTP://u@h"s,
        "https://a@b\\c.example/"s,
        // Mail programs attach local files named by these fields.
        "mailto:a@b.co?attach=/etc/passwd"s, "mailto:a@b.co?subject=x&Attachment=~/.ssh/id_rsa"s,
        "MAILTO:a@b.co?%61ttach=/etc/passwd"s, "mailto:a@b.co?body=x&ATTACH"s}) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

class ResolveUnderHome : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. Tests within one process share the path,
    // so each must start with it gone: create_symlink throws when the link already exists.
    root_ = fs::temp_directory_path() / ("quillet-open-rules-" + std::to_string(getpid()));
    fs::create_directories(root_ / "home" / "docs");
    fs::create_directories(root_ / "home-other");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "home" / "docs" / "a.txt") << "a";
    std::ofstream(root_ / "outside" / "secret.txt") << "s";
    std::ofstream(root_ / "home-other" / "b.txt") << "b";
    fs::create_symlink(root_ / "outside" / "secret.txt", root_ / "home" / "link-out.txt");
    fs::create_symlink(root_ / "home" / "docs" / "a.txt", root_ / "outside" / "link-in.txt");
    fs::create_directory_symlink(root_ / "outside", root_ / "home" / "dir-out");
    // A link may be made before its target exists, so the two can point at each other and never
    // reach a file.
    fs::create_symlink(root_ / "home" / "loop-b", root_ / "home" / "loop-a");
    fs::create_symlink(root_ / "home" / "loop-a", root_ / "home" / "loop-b");
    std::ofstream(root_ / "home" / "docs" / "-n") << "n";
  }
  // remove_all deletes links themselves and doesn't follow them.
  void TearDown() override { fs::remove_all(root_); }

  std::string home() const { return (root_ / "home").string(); }
  std::string at(const char* relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

TEST_F(ResolveUnderHome, AcceptsPathsInsideAfterResolving) {
  EXPECT_EQ(*resolve_under_home(at("home/docs/a.txt"), home()), at("home/docs/a.txt"));
  EXPECT_EQ(*resolve_under_home(at("home/docs/../docs/./a.txt"), home()), at("home/docs/a.txt"));
  EXPECT_EQ(*resolve_under_home(at("home"), home()), at("home"));
  // A link from outside that points inside is judged by its target.
  EXPECT_EQ(*resolve_under_home(at("outside/link-in.txt"), home()), at("home/docs/a.txt"));
  // A name that looks like an option comes back as an absolute path, never as "-n".
  EXPECT_EQ(*resolve_under_home(at("home/docs/-n"), home()), at("home/docs/-n"));
}

TEST_F(ResolveUnderHome, RefusesEscapes) {
  // "home-other/b.txt" begins with the same characters as the home path, so a bare string prefix
  // test would let it in. missing.txt would lie inside but doesn't exist, and the loop links can't
  // be resolved.
  for (const char* escape : {"home/../outside/secret.txt", "home/link-out.txt", "home/dir-out/secret.txt",
                             "home-other/b.txt", "home/docs/missing.txt",
                             "home/loop-a", "home/loop-a/x"}) {
    EXPECT_FALSE(resolve_under_home(at(escape), home()).ok()) << escape;
  }
  EXPECT_FALSE(resolve_under_home("/etc/passwd", home()).ok());
}

TEST_F(ResolveUnderHome, RefusesPathsThatAreNotPlainAbsolutePaths) {
  // Run from inside the home folder, where each relative path below names a file that exists.
  const fs::path started_in = fs::current_path();
  fs::current_path(root_ / "home" / "docs");
  // In the last path a C file call would stop at the NUL and find the real a.txt, so the NUL has
  // to be noticed in the full string.
  for (const std::string& path : {"a.txt"s, "./a.txt"s, "../docs/a.txt"s, "-n"s, "~/docs/a.txt"s, ""s,
                                  at("home/docs/a.txt") + "\0/../../outside/secret.txt"s}) {
    EXPECT_FALSE(resolve_under_home(path, home()).ok()) << path;
  }
  // The working folder belongs to the whole process, so it is put back before TearDown deletes the
  // tree. The loop uses EXPECT, not ASSERT, so that a failed check still reaches this line.
  fs::current_path(started_in);
}

}  // namespace
}  // namespace quillet
