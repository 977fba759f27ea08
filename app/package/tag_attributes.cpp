/*
 * Scans a start tag once from left to right, noting each attribute's name and the offsets of its
 * value, and looks up the noted attributes by local name.
 */
#include "app/package/tag_attributes.hpp"

#include "app/text/ascii.hpp"

namespace quillet {

std::vector<RawAttribute> raw_attributes(std::string_view tag) {
  std::vector<RawAttribute> out;
  std::size_t at = 1;  // after "<"
  while (at < tag.size() && !ascii_blank(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
  while (at < tag.size()) {
    while (at < tag.size() && ascii_blank(tag[at])) ++at;
    if (at >= tag.size() || tag[at] == '>' || tag[at] == '/') break;
    const std::size_t name_begin = at;
    while (at < tag.size() && tag[at] != '=' && !ascii_blank(tag[at])) ++at;
    const std::string_view name = tag.substr(name_begin, at - name_begin);
    while (at < tag.size() && (ascii_blank(tag[at]) || tag[at] == '=')) ++at;
    if (at >= tag.size()) break;
    const char quote = tag[at];
    // An unquoted value ends the scan; the attributes found so far are still returned.
    if (quote != '"' && quote != '\'') break;
    const std::size_t value_begin = ++at;
    while (at < tag.size() && tag[at] != quote) ++at;
    if (at >= tag.size()) break;
    // For "<a x='1'/>" the value is recorded as 6 to 7: the first offset is just after the opening
    // quote, the second is the closing quote itself.
    out.push_back({name, value_begin, at});
    ++at;
  }
  return out;
}

// The pointer leads into the caller's vector and lasts as long as its elements stay put.
const RawAttribute* find_raw_attribute(const std::vector<RawAttribute>& attributes, std::string_view local) {
  for (const RawAttribute& attribute : attributes) {
    const auto colon = attribute.name.find(':');
    const std::string_view name = colon == std::string_view::npos ? attribute.name : attribute.name.substr(colon + 1);
    if (name == local) return &attribute;
  }
  return nullptr;
}

}  // namespace quillet
