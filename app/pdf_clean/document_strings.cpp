#include "app/pdf_clean/document_strings.hpp"

#include <vector>

#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/pdf_places.hpp"
#include "app/pdf_clean/text_string.hpp"
#include "app/text/utf8.hpp"
#include "app/text/xml_entities.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::pdf {
namespace {

class StringCleaner {
 public:
  StringCleaner(core::Sensitivity sensitivity, std::span<const core::CustomPattern> custom_patterns)
      : sensitivity_(sensitivity), custom_patterns_(custom_patterns) {}

  // Cleans the direct strings below `object`; indirect ones are objects of
  // their own and cleaned as such.
  std::vector<core::Finding> clean(QPDFObjectHandle object) {
    std::vector<core::Finding> found;
    visit(object, found);
    return found;
  }

 private:
  void visit(QPDFObjectHandle object, std::vector<core::Finding>& found) {
    if (object.isArray()) {
      const int n = object.getArrayNItems();
      for (int i = 0; i < n; ++i) {
        QPDFObjectHandle item = object.getArrayItem(i);
        if (item.isIndirect()) continue;
        if (item.isString()) {
          if (auto cleaned = clean_string(item.getStringValue(), found)) {
            object.setArrayItem(i, QPDFObjectHandle::newString(*cleaned));
          }
        } else {
          visit(item, found);
        }
      }
    } else if (object.isDictionary()) {
      if (object.hasKey("/ByteRange") || is_signature(object)) return;
      for (const std::string& key : object.getKeys()) {
        QPDFObjectHandle value = object.getKey(key);
        if (value.isIndirect()) continue;
        if (value.isString()) {
          if (auto cleaned = clean_string(value.getStringValue(), found)) {
            object.replaceKey(key, QPDFObjectHandle::newString(*cleaned));
          }
        } else {
          visit(value, found);
        }
      }
    }
  }

  static bool is_signature(QPDFObjectHandle dict) {
    QPDFObjectHandle type = dict.getKey("/Type");
    return type.isName() && (type.getName() == "/Sig" || type.getName() == "/DocTimeStamp");
  }

  // The string without the bytes of its matches, or nothing when it has none.
  std::optional<std::string> clean_string(const std::string& bytes,
                                          std::vector<core::Finding>& found) {
    const DecodedText decoded = decode_text_string(bytes);
    if (decoded.text.empty()) return std::nullopt;
    const auto matches = core::scan_text(decoded.text, sensitivity_, custom_patterns_);
    if (matches.empty()) return std::nullopt;
    std::vector<bool> drop(bytes.size(), false);
    for (const core::Finding& match : matches) {
      for (const TextPiece& piece : decoded.pieces) {
        if (piece.text_start < match.end && piece.text_start + piece.text_len > match.start) {
          for (std::size_t i = piece.raw_start; i < piece.raw_start + piece.raw_len; ++i) {
            drop[i] = true;
          }
        }
      }
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!drop[i]) out += bytes[i];
    }
    found.insert(found.end(), matches.begin(), matches.end());
    return out;
  }

  core::Sensitivity sensitivity_;
  std::span<const core::CustomPattern> custom_patterns_;
};

// Scans `text`, whose byte i stands for the stream's bytes from origin(i),
// and blanks the bytes of each match in `bytes`, the stream's data, which
// is then written back. Text that is not UTF-8 (a script in PDFDocEncoding)
// is scanned with its other bytes as '?', so that the offsets stay the
// bytes' and those bytes stay as they were.
template <typename Origin>
std::vector<core::Finding> blank_matches(QPDFObjectHandle stream, std::string& bytes, std::string text,
                                         Origin origin, core::Sensitivity sensitivity,
                                         std::span<const core::CustomPattern> custom_patterns) {
  if (!is_valid_utf8(text)) {
    for (char& c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
  }
  auto matches = core::scan_text(text, sensitivity, custom_patterns);
  if (matches.empty()) return matches;
  for (const core::Finding& match : matches) {
    for (std::size_t i = origin(match.start); i < origin(match.end); ++i) bytes[i] = ' ';
  }
  stream.replaceStreamData(bytes, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  return matches;
}

// Scripts keep their structure when each matched byte becomes a space.
std::vector<core::Finding> blank_in_stream(QPDFObjectHandle stream, core::Sensitivity sensitivity,
                                           std::span<const core::CustomPattern> custom_patterns) {
  std::string bytes = decoded_stream_data(stream);
  std::string text = bytes;
  return blank_matches(stream, bytes, std::move(text), [](std::uint64_t at) { return static_cast<std::size_t>(at); },
                       sensitivity, custom_patterns);
}

// XML metadata and forms are scanned as they read: references decoded (a
// value written "Tr0ub4dor&amp;3" is found whole) and each tag's "<" a line
// break, so that no match reaches into markup; the bytes of each match as
// written become spaces.
std::vector<core::Finding> blank_in_xml_stream(QPDFObjectHandle stream, core::Sensitivity sensitivity,
                                               std::span<const core::CustomPattern> custom_patterns) {
  std::string bytes = decoded_stream_data(stream);
  DecodedXmlText decoded = decode_xml_entities(bytes);
  for (char& c : decoded.text) {
    if (c == '<') c = '\n';
  }
  const std::vector<std::size_t>& origin = decoded.origin;
  return blank_matches(stream, bytes, std::move(decoded.text),
                       [&origin](std::uint64_t at) { return origin[static_cast<std::size_t>(at)]; }, sensitivity,
                       custom_patterns);
}

}  // namespace

bool is_xml_metadata(QPDFObjectHandle stream) {
  if (!stream.isStream()) return false;
  QPDFObjectHandle dict = stream.getDict();
  QPDFObjectHandle type = dict.getKey("/Type");
  QPDFObjectHandle subtype = dict.getKey("/Subtype");
  return (type.isName() && type.getName() == "/Metadata") ||
         (subtype.isName() && subtype.getName() == "/XML");
}

void clean_object_strings(QPDF& doc, const std::map<ObjectId, std::string>& places,
                          core::Sensitivity sensitivity,
                          std::span<const core::CustomPattern> custom_patterns, FoundText& found) {
  StringCleaner cleaner(sensitivity, custom_patterns);
  const std::set<ObjectId> xfa = xfa_streams(doc);
  const std::set<ObjectId> scripts = script_streams(doc);
  for (QPDFObjectHandle object : doc.getAllObjects()) {
    const std::string& place = place_of(places, object_id(object));
    if (object.isStream()) {
      if (is_xml_metadata(object) || xfa.contains(object_id(object))) {
        found.add(place == PLACE_BODY ? PLACE_METADATA : place,
                  blank_in_xml_stream(object, sensitivity, custom_patterns));
      } else if (scripts.contains(object_id(object))) {
        found.add(place == PLACE_BODY ? PLACE_SCRIPTS : place, blank_in_stream(object, sensitivity, custom_patterns));
      }
      found.add(place, cleaner.clean(object.getDict()));
    } else if (object.isString()) {
      // An indirect string stands alone; it is replaced as an object.
      QPDFObjectHandle holder = QPDFObjectHandle::newArray();
      holder.appendItem(QPDFObjectHandle::newString(object.getStringValue()));
      const auto findings = cleaner.clean(holder);
      if (!findings.empty()) doc.replaceObject(object.getObjGen(), holder.getArrayItem(0));
      found.add(place, findings);
    } else {
      found.add(place, cleaner.clean(object));
    }
  }
}

}  // namespace quillet::pdf
