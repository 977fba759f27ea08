#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/support/param_names.hpp"
#include "app/assets/assets.hpp"

namespace quillet {
namespace {

// Names chosen so each lookup step has a file only it can reach, and
// "guide" has both a page and a directory so the order between them shows.
constexpr std::array<Asset, 7> SITE = {{
    {"assets/app-3f2a1b.js", "text/javascript", {}},
    {"docs/index.html", "text/html", {}},
    {"guide.html", "text/html", {}},
    {"guide/index.html", "text/html", {}},
    {"index.html", "text/html", {}},
    {"privacy.html", "text/html", {}},
    {"settings.json", "application/json", {}},
}};

struct Lookup {
  std::string_view request;
  std::string_view served;
};

void PrintTo(const Lookup& lookup, std::ostream* os) { *os << '"' << lookup.request << "\" -> " << lookup.served; }

class FindAssetTest : public testing::TestWithParam<Lookup> {};

TEST_P(FindAssetTest, ServesTheFileTheRequestNames) {
  const Asset* asset = find_asset(SITE, GetParam().request);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->path, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(LookupOrder, FindAssetTest,
                         testing::Values(
                             // The root, with or without its slash.
                             Lookup{"", "index.html"}, Lookup{"/", "index.html"},
                             Lookup{"index.html", "index.html"}, Lookup{"/index.html", "index.html"},
                             // As is, with or without the leading slash.
                             Lookup{"/assets/app-3f2a1b.js", "assets/app-3f2a1b.js"},
                             Lookup{"assets/app-3f2a1b.js", "assets/app-3f2a1b.js"},
                             Lookup{"/settings.json", "settings.json"},
                             // Then with ".html".
                             Lookup{"/privacy", "privacy.html"}, Lookup{"/index", "index.html"},
                             // ".html" before the directory's index.
                             Lookup{"/guide", "guide.html"},
                             // Then the directory's index.
                             Lookup{"/docs", "docs/index.html"}, Lookup{"/docs/", "docs/index.html"},
                             Lookup{"/guide/", "guide/index.html"},
                             // Anything else is the single-page interface.
                             Lookup{"/settings", "index.html"}, Lookup{"/scan/results/3", "index.html"},
                             Lookup{"/assets/app-000000.js", "index.html"}, Lookup{"/privacy/", "index.html"},
                             Lookup{"/Index.html", "index.html"}),
    [](const testing::TestParamInfo<Lookup>& test) { return quillet::testing_names::readable(test.index, test.param.request); });

TEST(FindAssetWithoutIndex, FindsExistingFilesAndNothingElse) {
  constexpr std::array<Asset, 2> NO_INDEX = {{
      {"about.html", "text/html", {}},
      {"assets/app.css", "text/css", {}},
  }};
  ASSERT_NE(find_asset(NO_INDEX, "/about"), nullptr);
  EXPECT_EQ(find_asset(NO_INDEX, "/about")->path, "about.html");
  EXPECT_EQ(find_asset(NO_INDEX, "/assets/app.css")->path, "assets/app.css");
  EXPECT_EQ(find_asset(NO_INDEX, "/"), nullptr);
  EXPECT_EQ(find_asset(NO_INDEX, "/settings"), nullptr);
  EXPECT_EQ(find_asset(std::span<const Asset>{}, "/"), nullptr);
}

}  // namespace
}  // namespace quillet
