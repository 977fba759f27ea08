// A DOCX and an XLSX with a distinct address planted in every place such a
// file holds text (scripts/make-places-fixtures.py), also as LibreOffice
// saves them, cleaned through the clean-file flow and read back by
// independent tools: the raw parts unzipped, python-docx or openpyxl, and
// LibreOffice's PDF of the copy through pdftotext (read_places.py).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/file_clean/clean_file.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

// What read_places.py reports for each path, keyed by the path.
Json read_places(const std::vector<std::filesystem::path>& paths, bool with_pdf) {
  const auto script = std::filesystem::path(__FILE__).parent_path() / "read_places.py";
  std::string command = "/usr/bin/python3 '" + script.string() + "'" + (with_pdf ? "" : " --no-pdf");
  for (const auto& path : paths) command += " '" + path.string() + "'";
  // Warnings on stderr (openpyxl's about a header it can't parse) show in the test's log.
  const std::string out = testing_files::command_output(command);
  auto json = parse_json(out);
  return json.ok() ? *json : Json(out);
}

std::string planted(const std::string& place) { return place + "@places.example.com"; }

struct PlacesCase {
  std::string fixture;
  std::vector<std::string> places;  // each planted as planted(place), or the card number itself
};

const std::vector<PlacesCase>& places_cases() {
  static const std::vector<PlacesCase> cases = {
      {"places/places.docx",
       {"body.text", "split.runs", "header", "footer", "footnote", "endnote", "comment", "text.box", "vml.text.box",
        "tracked.insertion", "tracked.deletion", "field.code", "content.control", "core.author", "core.title",
        "core.subject", "core.keywords", "core.modified.by", "core.description", "custom.property", "app.company",
        "image.alt", "image.title", "hyperlink.target", "change.author", "person.user.id", "document.variable", "chart.title",
        "chart.series", "chart.category", "embedded.cell", "permission.user", "form.help", "form.status",
        "form.default", "form.list.entry", "control.list.item", "control.list.value", "watermark", "list.numbering",
        "mail.merge.user", "mail.merge.query", "attached.file", "picture.text", "image.name", "table.caption",
        "table.description", "style.name", "equation", "html.chunk"}},
      {"places/places-libreoffice.docx",
       {"body.text", "split.runs", "header", "footer", "footnote", "endnote", "comment", "text.box",
        "tracked.insertion", "tracked.deletion", "field.code", "content.control", "core.author", "core.title",
        "core.subject", "core.keywords", "core.modified.by", "core.description", "custom.property", "app.company",
        "image.alt", "hyperlink.target", "change.author", "chart.title", "chart.series", "chart.category",
        "embedded.cell", "permission.user", "form.help", "form.status", "form.default", "form.list.entry",
        "control.list.item", "control.list.value", "watermark", "list.numbering", "attached.file", "picture.text",
        "image.name", "style.name"}},
      {"places/places.xlsx",
       {"cell", "4111111111111111", "formula.text", "formula.result", "comment", "header", "footer", "sheet.name",
        "defined.name", "validation.prompt", "validation.error", "hyperlink.target", "chart.title", "core.creator",
        "core.title", "core.subject", "core.keywords", "core.modified.by", "core.description", "comment.author",
        "person.name", "person.user.id", "connection.user", "sharing.user", "validation.list", "filter.value",
        "custom.filter", "text.box", "vml.text"}},
      {"places/places-libreoffice.xlsx",
       {"cell", "formula.text", "formula.result", "comment", "header", "footer", "sheet.name", "defined.name",
        "validation.prompt", "validation.error", "hyperlink.target", "chart.title", "core.creator", "core.title",
        "core.subject", "core.keywords", "core.modified.by", "core.description", "validation.list", "filter.value",
        "custom.filter", "text.box"}},
  };
  return cases;
}

// The readers see every planted value in the sources, so their silence
// about the copies means something.
TEST(CleanPlaces, TheReadersFindEveryPlantedValueInTheSources) {
  std::vector<std::filesystem::path> sources;
  for (const auto& c : places_cases()) sources.push_back(fixture(c.fixture));
  const Json report = read_places(sources, true);
  ASSERT_TRUE(report.is_object()) << report;
  for (const auto& c : places_cases()) {
    SCOPED_TRACE(c.fixture);
    const Json& read = report[fixture(c.fixture).string()];
    for (const auto& place : c.places) {
      const std::string value = place.front() == '4' ? place : planted(place);
      // A header's section code runs into its text ("&Cheader@...").
      const auto has = [&](const Json& found) {
        return found.is_array() && std::any_of(found.begin(), found.end(), [&](const Json& text) {
                 return text.get<std::string>().ends_with(value);
               });
      };
      // Text a picture draws character by character only its rendering shows.
      EXPECT_TRUE(has(read["parts"]) || has(read["pdf"])) << value;
    }
  }
}

TEST(CleanPlaces, NoPlantedValueSurvivesAnywhereAndTheCopyOpens) {
  TempDir dir;
  std::vector<std::filesystem::path> copies;
  for (const auto& c : places_cases()) {
    SCOPED_TRACE(c.fixture);
    const auto source = dir / std::filesystem::path(c.fixture).filename();
    write_bytes(source, read_bytes(fixture(c.fixture)));
    auto result = clean_file(source, 80, core::RedactionMode::Mask, {}, available_cleaners());
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result->format_preserved);
    EXPECT_GE(result->findings_count, c.places.size());
    copies.push_back(result->output_path);
  }
  const Json report = read_places(copies, true);
  ASSERT_TRUE(report.is_object()) << report;
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.filename().string());
    const Json& read = report[copy.string()];
    EXPECT_TRUE(read["opened"].get<bool>()) << read;
    EXPECT_EQ(read["parts"], Json::array());
    EXPECT_EQ(read["reader"], Json::array());
    // null only where LibreOffice or pdftotext is missing.
    if (!read["pdf"].is_null()) {
      EXPECT_EQ(read["pdf"], Json::array());
    }
  }
}

}  // namespace
}  // namespace quillet
