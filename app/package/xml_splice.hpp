// A copy of an XML document with some byte ranges replaced.
//
// The rewriters read the input through read_xml, whose events carry views
// into the input; everything between the replaced ranges (markup, a
// byte-order mark, line ends as written) is copied byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

class XmlSplice {
 public:
  explicit XmlSplice(std::string_view input) : input_(input) { output_.reserve(input.size()); }

  // Where a view into the input starts and ends.
  std::size_t begin_of(std::string_view raw) const { return static_cast<std::size_t>(raw.data() - input_.data()); }
  std::size_t end_of(std::string_view raw) const { return begin_of(raw) + raw.size(); }

  // Ranges must come in input order and not overlap.
  void replace(std::size_t begin, std::size_t end, std::string_view text);
  std::string finish() &&;

 private:
  std::string_view input_;
  std::string output_;
  std::size_t copied_ = 0;  // input before this offset is in the output
};

// Character data as markup: & < > ' and " written as references.
void append_escaped_text(std::string& out, std::string_view text);

}  // namespace quillet
