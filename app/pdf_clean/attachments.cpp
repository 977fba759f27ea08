/*
 * Goes through the document's objects and settles each embedded file in one of three ways: left
 * alone when it is empty or is text without matches, rewritten with its matches masked, or emptied
 * and counted as removed. The streams are changed in place in the qpdf document, so the caller has
 * to serialize it afterwards for the changes to reach a file.
 */
#include "app/pdf_clean/attachments.hpp"

#include <string>

#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/pdf_places.hpp"
#include "app/text/utf8.hpp"
#include "quillet/core/clean.hpp"

namespace quillet::pdf {
namespace {

bool is_embedded_file(QPDFObjectHandle object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle type = object.getDict().getKey("/Type");
  return type.isName() && type.getName() == "/EmbeddedFile";
}

bool is_text(const std::string& bytes) {
  // NUL is valid UTF-8, so it is looked for separately; UTF-16 text with ASCII letters contains it
  // and therefore counts as not text.
  return bytes.find('\0') == std::string::npos && is_valid_utf8(bytes);
}

void replace_content(QPDFObjectHandle stream, const std::string& bytes) {
  // The new bytes are not encoded, so the old filter and its parameters are replaced with null;
  // otherwise readers would try to decode plain text.
  stream.replaceStreamData(bytes, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  // The size and checksum described the old content.
  QPDFObjectHandle dict = stream.getDict();
  dict.removeKey("/Params");
}

}  // namespace

void clean_attachments(QPDF& doc, core::Sensitivity sensitivity,
                       std::span<const core::CustomPattern> custom_patterns, FoundText& found) {
  for (QPDFObjectHandle object : doc.getAllObjects()) {
    if (!is_embedded_file(object)) continue;
    std::string bytes;
    bool readable = true;
    try {
      bytes = decoded_stream_data(object);
    } catch (const std::exception&) {
      readable = false;  // an attachment that cannot be read cannot be shown clean
    }
    // There is nothing to clean or remove, and going on would count an empty file as a match or a
    // removal.
    if (readable && bytes.empty()) continue;
    if (readable && is_text(bytes)) {
      auto cleaned =
          core::clean_text(bytes, sensitivity, core::RedactionMode::Mask, custom_patterns, core::TokenKey{});
      if (cleaned.ok() && cleaned->findings.empty()) continue;
      if (cleaned.ok()) {
        replace_content(object, cleaned->sanitized);
        found.add(PLACE_ATTACHMENTS, cleaned->findings);
        continue;
      }
    }
    // Unreadable, not text, or too large once cleaned: emptied.
    replace_content(object, "");
    found.add_removed(PLACE_ATTACHMENTS);
  }
}

}  // namespace quillet::pdf
