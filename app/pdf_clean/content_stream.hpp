// Content streams as lists of operations: parsing through qpdf and encoding
// back to bytes.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet::pdf {

// One operator with the operands written before it. Operands are direct
// objects owned by the operation and may be edited in place.
struct Operation {
  std::string name;
  std::vector<QPDFObjectHandle> operands;
};

// The operations of a content stream, in order. Operands left at the end
// without an operator are dropped. A stream that the parser could read only
// by guessing (qpdf recovers from bad tokens with a warning) is an error:
// re-encoding it would write the guess, not the page.
core::Result<std::vector<Operation>> parse_content(std::string_view content);

// Operands and operator of each operation on its own line. Fails on an
// operand that has no content-stream form.
core::Result<std::string> encode_content(const std::vector<Operation>& operations);

}  // namespace quillet::pdf
