// The update check against a real HTTPS server on the loopback interface.
#include <gtest/gtest.h>

#include <string>

#include "app/update/update_check.hpp"
#include "loopback_https_server.hpp"

namespace quillet {
namespace {

const std::string MANIFEST =
    R"({"version":"9.0.0","notes":"Big.","platforms":[)"
    R"({"os":"linux","arch":"x86_64","url":"https://dl.example/quillet-9.0.0.deb"}]})";
// check() passes no running version, so the 0.1.1 here has to match the version the checker itself
// reports.
const std::string EXPECTED =
    R"({"updateAvailable":true,"currentVersion":"0.1.1","latestVersion":"9.0.0",)"
    R"("downloadUrl":"https://dl.example/quillet-9.0.0.deb","notes":"Big.","history":[]})";

class UpdateCheckOverHttps : public ::testing::Test {
 protected:
  // Runs before each test, so every test has its own server with an empty site and no routes. If
  // the ASSERT fails, GoogleTest skips the test body, and server_ is never used while null.
  void SetUp() override {
    auto started = update_test::LoopbackHttpsServer::start();
    ASSERT_TRUE(started.ok()) << started.error();
    server_ = std::move(started).value();
  }

  // The result's JSON text, or "ERROR " and the message.
  std::string check(const std::string& path, const std::string& ca_pem) {
    // The host is passed separately from the URL because it is the name shown in "couldn't reach"
    // messages.
    const auto result = check_for_update(server_->url(path), ca_pem, server_->host());
    return result.ok() ? to_json_text(to_json(*result)) : "ERROR " + result.error();
  }
  std::string check(const std::string& path) { return check(path, server_->ca_pem()); }

  std::unique_ptr<update_test::LoopbackHttpsServer> server_;
};

TEST_F(UpdateCheckOverHttps, ReadsTheManifest) {
  server_->serve("/version.json", MANIFEST);
  EXPECT_EQ(check("/version.json"), EXPECTED);
}

TEST_F(UpdateCheckOverHttps, FollowsRedirects) {
  server_->serve("/version.json", MANIFEST);
  server_->redirect("/moved", "/version.json");
  // Two hops lead from here to the manifest: /moved-twice to /moved to /version.json.
  server_->redirect("/moved-twice", "/moved");
  EXPECT_EQ(check("/moved"), EXPECTED);
  EXPECT_EQ(check("/moved-twice"), EXPECTED);
}

TEST_F(UpdateCheckOverHttps, StatusIsNotLookedAt) {
  // The body is a valid manifest, so the 404 is the only difference from the plain case, and the
  // result must be identical.
  server_->serve_with_status("/version.json", 404, MANIFEST);
  EXPECT_EQ(check("/version.json"), EXPECTED);
}

TEST_F(UpdateCheckOverHttps, BadBodiesAreMalformedNotUnreachable) {
  server_->serve("/broken.json", R"({"version":"9.0.0"})");
  // All of MANIFEST is sent, so its JSON is complete. The answer counts as malformed only because
  // fewer bytes arrive than the server announced.
  server_->serve_truncated("/short.json", MANIFEST);
  // 2u << 20 is 2097152 bytes, twice the 1024 KiB limit named in the expected error.
  server_->serve("/endless.json", std::string(2u << 20, ' '));
  struct Case {
    const char* path;
    const char* prefix;
  };
  const Case cases[] = {
      // http.server's own HTML page for a missing file.
      {"/version.json", "ERROR version.json was malformed: "},
      {"/broken.json", "ERROR version.json was malformed: missing field `platforms`"},
      // Headers arrived, the body did not all come.
      {"/short.json", "ERROR version.json was malformed: "},
      // More than a manifest could ever be.
      {"/endless.json", "ERROR version.json was malformed: the answer was larger than 1024 KiB"},
  };
  for (const Case& c : cases) {
    const std::string answer = check(c.path);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Some cases fix just the general part of the message and leave the reason open.
    EXPECT_EQ(answer.rfind(c.prefix, 0), 0u) << c.path << ": " << answer;
  }
}

TEST_F(UpdateCheckOverHttps, UnreachableSiteNamesTheHostGiven) {
  server_->serve("/version.json", MANIFEST);
  // The target is the same path, so following it can never reach a body.
  server_->redirect("/loop", "/loop");
  const std::string unreachable = "ERROR couldn't reach " + server_->host() + ": ";
  // A certificate that does not chain to the given roots.
  const std::string untrusted = check("/version.json", server_->other_ca_pem());
  EXPECT_EQ(untrusted.rfind(unreachable, 0), 0u) << untrusted;
  // The prefix alone would also fit a refused connection. Looking for "certificate" shows that the
  // failure came from checking the server's identity.
  EXPECT_NE(untrusted.find("certificate"), std::string::npos) << untrusted;
  // No roots at all.
  const std::string no_roots = check("/version.json", "");
  EXPECT_EQ(no_roots.rfind(unreachable, 0), 0u) << no_roots;
  // Redirects that never end.
  const std::string loop = check("/loop");
  EXPECT_EQ(loop.rfind(unreachable, 0), 0u) << loop;
}

TEST(UpdateCheckUnreachable, NothingListening) {
  // The port was free a moment ago and nothing has listened on it since this test released it, so
  // the connection should be refused. No server is needed, hence a plain TEST without the fixture.
  const auto port = update_test::unused_loopback_port();
  ASSERT_TRUE(port.ok()) << port.error();
  const std::string host = "localhost:" + std::to_string(*port);
  const auto result = check_for_update("https://" + host + "/version.json", "", host);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("couldn't reach " + host + ": ", 0), 0u) << result.error();
}

}  // namespace
}  // namespace quillet
