// Content streams as lists of operations: parsing through qpdf and encoding
// back to bytes.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet::pdf {

// One operator with the operands written before it. Operands are direct
// objects owned by the operation and may be edited in place.
struct Operation {
  std::string name;
  std::vector<QPDFObjectHandle> operands;
};

// Where one operation, operands included, was read: [start, end) in the
// stream's bytes; its operands start at operand_offsets[first_operand].
struct ByteSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t first_operand = 0;
};

struct ParsedContent {
  std::vector<Operation> operations;
  std::vector<ByteSpan> spans;  // one per operation
  std::vector<std::size_t> operand_offsets;  // where each operand starts, in order
  // Where the parser complained, as offsets in the stream's bytes.
  std::vector<std::size_t> warning_offsets;
  // The parser's first complaint when it could read the stream only by
  // guessing (qpdf recovers from bad tokens with a warning). Such a stream
  // may be walked for its text, but re-encoding it would write the guess,
  // not the page: it is kept as it is or not at all.
  std::optional<std::string> warning;
};

// How many operands a text, matrix, font, form or marked-content operator
// takes; 0 for the others. Readers use the last ones when an operation has
// more (a stray token before them), and so does the walk.
std::size_t operand_arity(std::string_view name);

// Operands nest arrays and dictionaries at most this deep; a stream that
// nests deeper is not read.
inline constexpr std::size_t MAX_OPERAND_NESTING = 256;

// What a reading of a content stream tells besides its operations: where
// the parser complained, and its first complaint (see ParsedContent).
struct ParseWarnings {
  std::vector<std::size_t> offsets;
  std::optional<std::string> first;
};

// Hands each operation of a content stream to `on_operation` as it is
// read, with where it was read and where each of its operands starts, and
// holds none of them: a stream of millions of operators is walked in the
// memory of one. `on_operation` may return false to stop the reading.
// Operands left at the end without an operator are dropped. Fails when the
// parser gives up.
using OperationHandler =
    std::function<bool(Operation& op, const ByteSpan& span, std::span<const std::size_t> operand_offsets)>;
core::Result<ParseWarnings> read_operations(std::string_view content, const OperationHandler& on_operation);

// The operations of a content stream, in order, all held at once.
core::Result<ParsedContent> parse_content(std::string_view content);

// Appends one operation as encode_content writes it. Fails, appending
// nothing, on an operand that has no content-stream form.
core::Result<std::monostate> encode_operation(const Operation& operation, std::string& out);

// Operands and operator of each operation on its own line. Fails on an
// operand that has no content-stream form.
core::Result<std::string> encode_content(const std::vector<Operation>& operations);

}  // namespace quillet::pdf
