// Reading XML as a stream of events: the one place that talks to expat.
//
// Each event carries its raw bytes in the input, so a writer can pass
// markup through unchanged and re-encode only the text it changes. Every
// entity or character reference ("&amp;", "&#233;") arrives as a text event
// of its own, decoded; the text between references arrives separately.
// expat does not report a leading UTF-8 byte-order mark: a pass-through
// writer copies input bytes before the first event itself.
//
// Parse failures read like "mismatched tag at line 3, column 4"; callers
// put their prefix in front. Nothing here is shared between threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

// With namespace processing on, an element or attribute name is the
// namespace URI, this separator and the local name ("urn:x:table:1.0 table").
inline constexpr char XML_NAMESPACE_SEPARATOR = ' ';

// The attributes of one start tag, as expat hands them over.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute with exactly this name.
  std::optional<std::string_view> find(std::string_view name) const;
  // The value of the first attribute whose local name is `local`, whatever its namespace.
  std::optional<std::string_view> find_local(std::string_view local) const;
  // Calls `visit(name, value)` for every attribute, in document order.
  template <typename Visit>
  void each(Visit&& visit) const {
    for (const char** pair = pairs_; pair != nullptr && pair[0] != nullptr; pair += 2) {
      visit(std::string_view(pair[0]), std::string_view(pair[1]));
    }
  }

 private:
  const char** pairs_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;

  // `raw` holds the whole tag ("<a x='1'/>" for an empty element, whose
  // end event then has an empty `raw`).
  virtual void start_element(std::string_view /*name*/, const XmlAttributes& /*attributes*/,
                             std::string_view /*raw*/) {}
  virtual void end_element(std::string_view /*name*/, std::string_view /*raw*/) {}
  // Character data: `text` decoded to UTF-8, `raw` as written ("&amp;" for "&").
  virtual void text(std::string_view /*text*/, std::string_view /*raw*/) {}
  // Everything else, raw: the XML declaration, comments, processing
  // instructions, the document type declaration, CDATA section markers.
  virtual void markup(std::string_view /*raw*/) {}

  const std::optional<std::string>& failure() const { return failure_; }

 protected:
  // Stops the read; read_xml answers with `message`.
  void fail(std::string message) {
    if (!failure_) failure_ = std::move(message);
  }

 private:
  std::optional<std::string> failure_;
};

struct XmlOptions {
  bool namespaces = false;  // report names as URI + separator + local name
  // Fail on a document type declaration. Entities it declares are never
  // expanded here, so a copy that keeps the declaration would keep any text
  // hidden in it; package formats forbid DTDs anyway.
  bool refuse_doctype = false;
};

// Reads the whole document, calling `handler` for each event in order.
core::Result<std::monostate> read_xml(std::string_view bytes, XmlHandler& handler, XmlOptions options = {});

// The values of attribute `attribute` of every element named `element`
// (both by local name), in document order; document types refused.
core::Result<std::vector<std::string>> xml_attribute_values(std::string_view bytes, std::string_view element,
                                                            std::string_view attribute);

// The local part of a name: after the namespace separator when namespaces
// are processed, else after the first ":" (the whole name when there is none).
std::string_view xml_local_name(std::string_view name);

}  // namespace quillet
