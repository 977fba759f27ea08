// The text of a font's character codes: ToUnicode CMaps first, then the
// font's own Encoding (a standard encoding, or BaseEncoding + Differences).
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/pdf_clean/encoding_tables.hpp"
#include "app/pdf_clean/to_unicode_map.hpp"

namespace quillet::pdf {

class TextEncoding {
 public:
  // The encoding of a font dictionary, or nothing when no text can be
  // derived (a composite font without a usable ToUnicode). Never fails on
  // malformed entries: they are left out.
  static std::optional<TextEncoding> of_font(QPDFObjectHandle font, bool composite);

  // The UTF-8 text of one code; empty when the code maps to nothing.
  std::string decode(std::string_view code) const;

 private:
  std::optional<ToUnicodeMap> to_unicode_;
  std::optional<std::array<std::string, 256>> simple_;  // code -> text, simple fonts
};

// The named standard encoding ("/WinAnsiEncoding", ...) or nothing.
const CodeTable* standard_encoding(std::string_view name);

}  // namespace quillet::pdf
