#include "app/pdf_check/check_pdf_copy.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/extract/pdf_text.hpp"
#include "app/io/file_io.hpp"
#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/document_strings.hpp"
#include "app/pdf_clean/found_text.hpp"
#include "app/pdf_clean/pdf_places.hpp"
#include "app/pdf_clean/text_string.hpp"
#include "app/text/utf8.hpp"
#include "quillet/core/detect.hpp"

namespace quillet {
namespace {

using pdf::FoundText;

class Scanner {
 public:
  Scanner(core::Sensitivity sensitivity, std::span<const core::CustomPattern> custom_patterns)
      : sensitivity_(sensitivity), custom_patterns_(custom_patterns) {}

  std::vector<core::Finding> scan(const std::string& text) const {
    if (text.empty()) return {};
    return core::scan_text(is_valid_utf8(text) ? text : to_utf8_lossy(text), sensitivity_,
                           custom_patterns_);
  }

  // Every direct string below `object`, decoded as a text string; the
  // script streams its actions name are added to `scripts`.
  void strings(QPDFObjectHandle object, std::vector<core::Finding>& found, std::set<pdf::ObjectId>& scripts) const {
    if (object.isString()) {
      const auto more = scan(pdf::expand_ligatures(pdf::decode_text_string(object.getStringValue()).text));
      found.insert(found.end(), more.begin(), more.end());
    } else if (object.isArray()) {
      for (QPDFObjectHandle item : object.getArrayAsVector()) {
        if (!item.isIndirect()) strings(item, found, scripts);
      }
    } else if (object.isDictionary()) {
      // A signature's value is binary.
      if (object.hasKey("/ByteRange")) return;
      for (const std::string& key : object.getKeys()) {
        QPDFObjectHandle value = object.getKey(key);
        if (key == "/JS" && value.isStream() && value.isIndirect()) scripts.insert(pdf::object_id(value));
        if (!value.isIndirect()) strings(value, found, scripts);
      }
    }
  }

 private:
  core::Sensitivity sensitivity_;
  std::span<const core::CustomPattern> custom_patterns_;
};

std::string stream_text(QPDFObjectHandle stream) {
  return pdf::decoded_stream_data(stream);
}

bool is_embedded_file(QPDFObjectHandle stream) {
  QPDFObjectHandle type = stream.getDict().getKey("/Type");
  return type.isName() && type.getName() == "/EmbeddedFile";
}

}  // namespace

PdfTextLimits check_page_text_limits() {
  return PdfTextLimits{.workers = pdf_text_workers_per_processor(), .order = PdfTextOrder::Content};
}

std::unique_ptr<PdfTextReading> start_reading_source_pages(const std::filesystem::path& path) {
  constexpr std::uint64_t MAX_READ_AHEAD_BYTES = std::uint64_t{32} << 20;
  const unsigned free_processors = pdf_text_workers_per_processor() - 1;
  if (free_processors == 0) return nullptr;
  auto bytes = read_file_bytes(path, MAX_READ_AHEAD_BYTES);
  if (!bytes.ok()) return nullptr;  // the clean reports what is wrong with the file
  PdfTextLimits limits = check_page_text_limits();
  limits.workers = free_processors;
  return std::make_unique<PdfTextReading>(std::move(bytes).value(), limits);
}

core::Result<std::vector<PlaceCount>> check_pdf_copy(
    std::string_view bytes, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns, PdfTextReading* source_text) {
  const Scanner scanner(sensitivity, custom_patterns);
  FoundText found;

  // What a reader copies from the pages, annotation appearances included,
  // read by poppler's processes while this thread walks the object graph;
  // content order finds the same words as the page's layout at a lower
  // cost. A copy that is its source byte for byte (nothing was found to
  // take out) has had its pages read while it was being cleaned.
  const bool read_already = source_text != nullptr && source_text->bytes() == bytes;
  std::optional<core::Result<std::string>> page_text;
  // A jthread: an early return below still waits for the reader.
  std::jthread page_reader([&] {
    page_text = read_already ? source_text->text() : extract_pdf_text_from_bytes(bytes, check_page_text_limits());
  });

  try {
    QPDF doc;
    doc.setSuppressWarnings(true);
    doc.processMemoryFile("copy", bytes.data(), bytes.size());
    const auto places = pdf::place_objects(doc);
    const std::set<pdf::ObjectId> xfa = pdf::xfa_streams(doc);
    // Every object's strings first, which also tells which streams are
    // scripts; then the streams' data.
    std::set<pdf::ObjectId> scripts;
    std::vector<QPDFObjectHandle> streams;
    for (QPDFObjectHandle object : doc.getAllObjects()) {
      std::vector<core::Finding> strings;
      scanner.strings(object.isStream() ? object.getDict() : object, strings, scripts);
      found.add(pdf::place_of(places, pdf::object_id(object)), strings);
      if (object.isStream()) streams.push_back(object);
    }
    for (QPDFObjectHandle object : streams) {
      const std::string& place = pdf::place_of(places, pdf::object_id(object));
      if (pdf::is_xml_metadata(object) || xfa.contains(pdf::object_id(object))) {
        found.add(place == pdf::PLACE_BODY ? pdf::PLACE_METADATA : place, scanner.scan(stream_text(object)));
      } else if (scripts.contains(pdf::object_id(object))) {
        found.add(place == pdf::PLACE_BODY ? pdf::PLACE_SCRIPTS : place, scanner.scan(stream_text(object)));
      } else if (is_embedded_file(object)) {
        const std::string data = stream_text(object);
        if (data.find('\0') == std::string::npos && is_valid_utf8(data)) {
          found.add(pdf::PLACE_ATTACHMENTS, scanner.scan(data));
        }
      }
    }
  } catch (const std::exception& e) {
    return core::make_error(std::string("couldn't read back the PDF copy: ") + e.what());
  }
  page_reader.join();
  if (!page_text->ok()) return core::make_error("couldn't read back the PDF copy: " + page_text->error());
  found.add(pdf::PLACE_BODY, scanner.scan(pdf::expand_ligatures(std::move(**page_text))));
  return found.places();
}

}  // namespace quillet
