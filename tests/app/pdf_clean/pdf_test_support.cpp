/*
 * Runs outside readers on a finished PDF and also opens its bytes with qpdf, so that tests can
 * search what is left in it. The path-based readers start a command and parse or return its
 * output, so a test first stores its bytes with write_temp. The byte-based ones load the PDF from
 * memory and return decoded data as plain strings, which count can then search.
 */
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>

// After the shim, which decides how qpdf's JSON header is seen.
#include "app/pdf_clean/qpdf.hpp"
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/test_files.hpp"

namespace quillet::pdf::testing {
namespace {

// The Python scripts are found beside this source file, through the path the compiler recorded.
const std::filesystem::path HERE = std::filesystem::path(__FILE__).parent_path();

std::string run(const std::string& command) { return quillet::testing_files::command_output(command); }

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Gathers the strings held directly in one object. Indirect children are skipped because
// all_object_data visits every object itself; following them here would repeat strings and could
// run round reference cycles.
void collect(QPDFObjectHandle object, std::string& out, int depth) {
  if (depth > 64) return;
  if (object.isString()) {
    out += object.getStringValue();
    out += '\n';
  } else if (object.isArray()) {
    for (auto& item : object.getArrayAsVector()) {
      if (!item.isIndirect()) collect(item, out, depth + 1);
    }
  } else if (object.isDictionary() || object.isStream()) {
    QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
    for (auto& [key, value] : dict.getDictAsMap()) {
      if (!value.isIndirect()) collect(value, out, depth + 1);
    }
  }
}

}  // namespace

// The directory carries the suite and test name, so tests using the same file name don't overwrite
// each other. Must be called while a test runs, since current_test_info is null otherwise.
std::filesystem::path write_temp(const std::string& name, const std::string& bytes) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::temp_directory_path() / "quillet-pdf-tests" /
                   (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // another process opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

MuPdfView read_with_mupdf(const std::filesystem::path& path) {
  const std::string json =
      run("/usr/bin/python3 " + quoted(HERE / "verify_pdf.py") + " " + quoted(path));
  MuPdfView view;
  // With exceptions off, output that is not JSON gives a discarded value, and the caller sees a
  // view with zero pages.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return view;
  view.page_count = parsed["page_count"].get<std::size_t>();
  for (const auto& page : parsed["pages"]) {
    view.page_text.push_back(page["text"].get<std::string>());
    view.page_boxes.push_back(page["boxes"].get<std::size_t>());
  }
  return view;
}

std::map<std::string, std::string> read_every_place(const std::filesystem::path& path) {
  std::string json =
      run("/usr/bin/python3 " + quoted(HERE / "read_every_place.py") + " " + quoted(path));
  // Only the first line is parsed; without a newline, find returns npos and substr keeps the whole
  // text.
  json = json.substr(0, json.find('\n'));
  std::map<std::string, std::string> tools;
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return tools;
  for (const auto& [tool, read] : parsed.items()) {
    tools[tool] = read.is_string() ? read.get<std::string>() : read.dump();
  }
  return tools;
}

std::string read_with_poppler(const std::filesystem::path& path) {
  return run("pdftotext -q -enc UTF-8 " + quoted(path) + " -");
}

std::string all_object_data(const std::string& pdf_bytes) {
  QPDF doc;
  doc.setSuppressWarnings(true);
  // qpdf reads from this buffer without copying it, so pdf_bytes must outlive doc.
  doc.processMemoryFile("output", pdf_bytes.data(), pdf_bytes.size());
  std::string out;
  for (QPDFObjectHandle object : doc.getAllObjects()) {
    collect(object, out, 0);
    if (object.isStream()) {
      // qpdf_dl_all undoes lossy filters such as DCT as well; a stream that can't be decoded
      // throws instead of being passed over.
      const auto data = object.getStreamData(qpdf_dl_all);
      out.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      out += '\n';
    }
  }
  return out;
}

std::vector<std::string> page_contents(const std::string& pdf_bytes) {
  QPDF doc;
  doc.setSuppressWarnings(true);
  doc.processMemoryFile("output", pdf_bytes.data(), pdf_bytes.size());
  std::vector<std::string> contents;
  for (auto& page : QPDFPageDocumentHelper(doc).getAllPages()) {
    Pl_Buffer buffer("page");
    // Joins a page's content streams when Contents is an array, giving one string per page.
    page.pipeContents(&buffer);
    const auto data = buffer.getBufferSharedPointer();
    contents.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  return contents;
}

std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  // Matches don't overlap: "aa" is found once in "aaa". The needle must not be empty, or the
  // search would never advance.
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

}  // namespace quillet::pdf::testing
