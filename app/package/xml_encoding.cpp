/*
 * Recognises UTF-16 by the first two bytes, joins the byte pairs into code units and converts them
 * to UTF-8. The result is then checked to look like XML before its declaration is changed to match
 * the new encoding.
 */
#include "app/package/xml_encoding.hpp"

#include <vector>

#include "app/text/utf8.hpp"

namespace quillet {
namespace {

enum class Order { Little, Big };

std::optional<Order> utf16_order(std::string_view content) {
  if (content.starts_with("\xFF\xFE")) return Order::Little;
  if (content.starts_with("\xFE\xFF")) return Order::Big;
  // The explicit length is needed because a plain literal would end at its zero byte.
  if (content.starts_with(std::string_view("<\0", 2))) return Order::Little;
  if (content.starts_with(std::string_view("\0<", 2))) return Order::Big;
  return std::nullopt;
}

// The declaration's encoding made "UTF-8": everything else as it was.
void declare_utf8(std::string& xml) {
  if (!xml.starts_with("<?xml")) return;
  const std::size_t end = xml.find("?>");
  const std::size_t name = xml.find("encoding", 0);
  // An "encoding" found after "?>" belongs to the document's content and must stay as it is.
  if (end == std::string::npos || name == std::string::npos || name > end) return;
  const std::size_t open = xml.find_first_of("\"'", name);
  if (open == std::string::npos || open > end) return;
  const std::size_t close = xml.find(xml[open], open + 1);
  if (close == std::string::npos || close > end) return;
  xml.replace(open + 1, close - open - 1, "UTF-8");
}

}  // namespace

std::optional<std::string> utf16_xml_as_utf8(std::string_view content) {
  const auto order = utf16_order(content);
  if (!order) return std::nullopt;
  std::vector<char16_t> units;
  units.reserve(content.size() / 2);
  // An odd last byte has no partner and is dropped.
  for (std::size_t at = 0; at + 1 < content.size(); at += 2) {
    const auto first = static_cast<unsigned char>(content[at]);
    const auto second = static_cast<unsigned char>(content[at + 1]);
    // The bytes 3C 00 in little-endian order, or 00 3C in big-endian order, both give 0x003C, "<".
    units.push_back(static_cast<char16_t>(*order == Order::Little ? first | (second << 8) : (first << 8) | second));
  }
  std::string xml = utf16_to_utf8(units);
  // The byte-order mark goes with the encoding it marked.
  if (xml.starts_with("\xEF\xBB\xBF")) xml.erase(0, 3);
  // Two bytes can look like a UTF-16 mark in content that isn't XML, so text that doesn't start
  // with "<" after blanks is turned down.
  const std::size_t first = xml.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || xml[first] != '<') return std::nullopt;
  declare_utf8(xml);
  return xml;
}

}  // namespace quillet
