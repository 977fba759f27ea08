#include "app/shell/open_rules.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quillet {
namespace {

namespace fs = std::filesystem;

TEST(OpenRules, OnlyWebMailAndPhoneAddresses) {
  for (const char* url : {"https://example.com/x", "http://localhost:8080", "HTTPS://EXAMPLE.COM",
                          "mailto:a@b.co", "tel:+15551234567"}) {
    EXPECT_TRUE(is_openable_url(url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "quillet://localhost/",
                          "ftp://example.com", "", "http:/x", "httpx://y", " https://example.com"}) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

class ResolveUnderHome : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillet-open-rules-" + std::to_string(getpid()));
    fs::create_directories(root_ / "home" / "docs");
    fs::create_directories(root_ / "home-other");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "home" / "docs" / "a.txt") << "a";
    std::ofstream(root_ / "outside" / "secret.txt") << "s";
    std::ofstream(root_ / "home-other" / "b.txt") << "b";
    fs::create_symlink(root_ / "outside" / "secret.txt", root_ / "home" / "link-out.txt");
    fs::create_symlink(root_ / "home" / "docs" / "a.txt", root_ / "outside" / "link-in.txt");
  }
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
}

TEST_F(ResolveUnderHome, RefusesEscapes) {
  for (const char* escape : {"home/../outside/secret.txt", "home/link-out.txt", "home-other/b.txt",
                             "home/docs/missing.txt"}) {
    EXPECT_FALSE(resolve_under_home(at(escape), home()).ok()) << escape;
  }
  EXPECT_FALSE(resolve_under_home("/etc/passwd", home()).ok());
}

}  // namespace
}  // namespace quillet
