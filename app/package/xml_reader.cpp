/*
 * Drives expat over a buffer and turns its C callbacks into calls on an XmlHandler. read_xml puts
 * a Context on its stack and gives the parser its address; each callback gets the handler from it
 * and adds the event's raw bytes, cut from the input by current_raw. A handler stops the read by
 * recording a failure, which is checked after every event. xml_attribute_values is a small handler
 * built on the same path.
 */
#include "app/package/xml_reader.hpp"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace quillet {
namespace {

using core::make_error;

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<XML_ParserStruct, ParserFree>;

// What the callbacks need: the parser, the input and the handler.
struct Context {
  XML_Parser parser;
  std::string_view input;
  XmlHandler& handler;
  // Set only by on_doctype; kept apart from the handler's own failure.
  std::optional<std::string> refusal;
};

// expat counts its byte index from the start of everything fed so far, so it is an offset into the
// whole input even when that is fed in pieces. An event without bytes of its own gives an empty
// view.
std::string_view current_raw(const Context& context) {
  const XML_Index index = XML_GetCurrentByteIndex(context.parser);
  const int count = XML_GetCurrentByteCount(context.parser);
  if (index < 0 || count <= 0 || static_cast<std::size_t>(index) > context.input.size()) return {};
  return context.input.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

// XML_FALSE makes the stop final, not a pause. expat may still deliver an event after it, such as
// the end of an empty element, so a handler must cope with a call after it has failed.
void stop_if_failed(const Context& context) {
  if (context.handler.failure()) XML_StopParser(context.parser, XML_FALSE);
}

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& context = *static_cast<Context*>(data);
  context.handler.start_element(name, XmlAttributes(attributes), current_raw(context));
  stop_if_failed(context);
}

void on_end(void* data, const XML_Char* name) {
  auto& context = *static_cast<Context*>(data);
  context.handler.end_element(name, current_raw(context));
  stop_if_failed(context);
}

// expat's text has no terminating zero, so the length must be carried along.
void on_text(void* data, const XML_Char* text, int length) {
  auto& context = *static_cast<Context*>(data);
  context.handler.text(std::string_view(text, static_cast<std::size_t>(length)), current_raw(context));
  stop_if_failed(context);
}

void on_other(void* data, const XML_Char*, int) {
  auto& context = *static_cast<Context*>(data);
  context.handler.markup(current_raw(context));
  stop_if_failed(context);
}

void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& context = *static_cast<Context*>(data);
  // The line number is taken here, while the parser still stands at the declaration.
  context.refusal = "document type declarations are not allowed at line " +
                    std::to_string(XML_GetCurrentLineNumber(context.parser));
  XML_StopParser(context.parser, XML_FALSE);
}

// expat counts lines from 1 but columns from 0.
std::string parse_error(XML_Parser parser) {
  return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
         std::to_string(XML_GetCurrentColumnNumber(parser));
}

}  // namespace

std::optional<std::string_view> XmlAttributes::find(std::string_view name) const {
  // expat passes one array of alternating names and values that ends with a null name, hence the
  // step of 2. The views returned point into expat's memory and last only for the callback; a
  // handler that keeps a value must copy it.
  for (const char** pair = pairs_; pair != nullptr && pair[0] != nullptr; pair += 2) {
    if (name == pair[0]) return std::string_view(pair[1]);
  }
  return std::nullopt;
}

std::optional<std::string_view> XmlAttributes::find_local(std::string_view local) const {
  for (const char** pair = pairs_; pair != nullptr && pair[0] != nullptr; pair += 2) {
    if (xml_local_name(pair[0]) == local) return std::string_view(pair[1]);
  }
  return std::nullopt;
}

core::Result<std::monostate> read_xml(std::string_view bytes, XmlHandler& handler, XmlOptions options) {
  // Naming the encoding here overrides the one the document declares, so the input has to be UTF-8
  // already.
  ParserPtr parser(options.namespaces ? XML_ParserCreateNS("UTF-8", XML_NAMESPACE_SEPARATOR)
                                      : XML_ParserCreate("UTF-8"));
  if (!parser) return make_error("out of memory");

  Context context{parser.get(), bytes, handler, std::nullopt};
  XML_SetUserData(parser.get(), &context);
  XML_SetElementHandler(parser.get(), on_start, on_end);
  XML_SetCharacterDataHandler(parser.get(), on_text);
  // The default handler sees every remaining piece of markup. Setting it
  // also keeps expat from expanding entities declared in a DTD.
  XML_SetDefaultHandler(parser.get(), on_other);
  if (options.refuse_doctype) XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);

  // XML_Parse takes an int length: feed very large documents in pieces.
  constexpr std::size_t PIECE = std::size_t{1} << 30;
  std::size_t at = 0;
  // The body runs at least once, so an empty input still gets a final call and comes back as
  // expat's parse error. An input of 2.5 GiB goes in as 1, 1 and 0.5 GiB, with only the last
  // marked final.
  do {
    const std::size_t length = std::min(PIECE, bytes.size() - at);
    const bool last = at + length == bytes.size();
    const XML_Status status =
        XML_Parse(parser.get(), bytes.data() + at, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
    // A stopped parser also returns an error status, whose text would only say that parsing was
    // aborted. The refusal and the handler's failure therefore come first.
    if (context.refusal) return make_error(*context.refusal);
    if (handler.failure()) return make_error(*handler.failure());
    if (status != XML_STATUS_OK) return make_error(parse_error(parser.get()));
    at += length;
  } while (at < bytes.size());
  return std::monostate{};
}

std::string_view xml_local_name(std::string_view name) {
  // The separator is tried before the colon because a namespace URI may hold colons itself:
  // "urn:x:table:1.0 table" must give "table".
  auto at = name.rfind(XML_NAMESPACE_SEPARATOR);
  if (at == std::string_view::npos) at = name.find(':');
  return at == std::string_view::npos ? name : name.substr(at + 1);
}

namespace {

class AttributeValues final : public XmlHandler {
 public:
  AttributeValues(std::string_view element, std::string_view attribute) : element_(element), attribute_(attribute) {}
  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    if (xml_local_name(name) != element_) return;
    // Copied into a string, since the view ends with the callback. An element without the
    // attribute adds nothing.
    if (const auto value = attributes.find_local(attribute_)) values.emplace_back(*value);
  }
  std::vector<std::string> values;

 private:
  std::string_view element_;
  std::string_view attribute_;
};

}  // namespace

core::Result<std::vector<std::string>> xml_attribute_values(std::string_view bytes, std::string_view element,
                                                            std::string_view attribute) {
  AttributeValues reader(element, attribute);
  auto read = read_xml(bytes, reader, XmlOptions{.refuse_doctype = true});
  // Values gathered before a parse error are dropped, not returned in part.
  if (!read.ok()) return make_error(read.error());
  return std::move(reader.values);
}

}  // namespace quillet
