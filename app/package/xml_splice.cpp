/*
 * Builds the output in one forward pass: each replacement first copies the untouched input before
 * it, and finish copies what is left.
 */
#include "app/package/xml_splice.hpp"

namespace quillet {

void XmlSplice::replace(std::size_t begin, std::size_t end, std::string_view text) {
  // Replacing 3 to 5 of "<a>hi</a>" appends "<a>", then the new text, and leaves copied_ at 5.
  output_.append(input_.substr(copied_, begin - copied_));
  output_.append(text);
  copied_ = end;
}

std::string XmlSplice::finish() && {
  output_.append(input_.substr(copied_));
  copied_ = input_.size();
  return std::move(output_);
}

void append_escaped_text(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace quillet
