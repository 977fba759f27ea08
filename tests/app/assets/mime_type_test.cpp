/*
 * Checks the MIME type chosen for a path, one table row per test. Each row pairs a path with its
 * expected type, and application/octet-stream is the answer whenever no known extension is found.
 * The path also feeds the test's name and its printed form in failures.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "tests/support/param_names.hpp"
#include "app/assets/mime_type.hpp"

namespace quillet {
namespace {

struct MimeCase {
  std::string_view path;
  std::string_view mime_type;
};

// Prints only the path, quoted so that the empty one is still visible in a failure message.
void PrintTo(const MimeCase& mime_case, std::ostream* os) { *os << '"' << mime_case.path << '"'; }

class MimeTypeTest : public testing::TestWithParam<MimeCase> {};

// The lookup works on the text of the path alone; no file with these names has to exist.
TEST_P(MimeTypeTest, FollowsTheExtension) { EXPECT_EQ(mime_type_for(GetParam().path), GetParam().mime_type); }

// GoogleTest wants unique test names without dots or slashes, so paths cannot serve as they are;
// the name is built from the row's index and path.
INSTANTIATE_TEST_SUITE_P(
    Extensions, MimeTypeTest,
    testing::Values(MimeCase{"index.html", "text/html"}, MimeCase{"docs/guide.htm", "text/html"},
                    MimeCase{"assets/index-3f2a1b.js", "text/javascript"},
                    MimeCase{"assets/worker.mjs", "text/javascript"}, MimeCase{"assets/index-3f2a1b.css", "text/css"},
                    MimeCase{"favicon.png", "image/png"}, MimeCase{"logo.svg", "image/svg+xml"},
                    MimeCase{"favicon.ico", "image/x-icon"}, MimeCase{"manifest.json", "application/json"},
                    MimeCase{"assets/engine.wasm", "application/wasm"}, MimeCase{"fonts/inter.woff2", "font/woff2"},
                    MimeCase{"robots.txt", "text/plain"}, MimeCase{"photo.JPG", "image/jpeg"},
                    // Case does not matter; only the last extension counts.
                    MimeCase{"INDEX.HTML", "text/html"}, MimeCase{"bundle.min.Js", "text/javascript"},
                    MimeCase{"archive.html.gz", "application/octet-stream"},
                    // No extension: a dot in a directory name is not one.
                    MimeCase{"LICENSE", "application/octet-stream"},
                    MimeCase{"assets.v2/readme", "application/octet-stream"},
                    MimeCase{"", "application/octet-stream"}, MimeCase{"trailing.", "application/octet-stream"},
                    MimeCase{"x.htmlx", "application/octet-stream"}),
    [](const testing::TestParamInfo<MimeCase>& test) { return quillet::testing_names::readable(test.index, test.param.path); });

}  // namespace
}  // namespace quillet
