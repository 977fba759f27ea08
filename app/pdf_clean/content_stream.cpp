/*
 * Turns content stream bytes into operations and back. Reading measures the nesting first, then
 * lets qpdf tokenize the stream while a callback object groups operands with the operator that
 * follows them and passes each group to a handler; parse_content is built on the same path with a
 * handler that keeps everything. Parser warnings travel beside the operations, so a successful
 * read may still rest on a guess. Encoding checks each operand's type before writing it, and
 * exceptions on either path become error results.
 */
#include "app/pdf_clean/content_stream.hpp"

#include <algorithm>

#include "app/pdf_clean/qpdf.hpp"

#include <exception>

namespace quillet::pdf {
namespace {

// Holds operands until their operator arrives. The handler is kept by reference, so it must
// outlive the parse.
class Reader : public QPDFObjectHandle::ParserCallbacks {
 public:
  explicit Reader(const OperationHandler& on_operation) : on_operation_(on_operation) {}

  void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
    if (pending_.empty()) start_ = offset;
    if (!object.isOperator()) {
      pending_.push_back(object);
      offsets_.push_back(offset);
      return;
    }
    Operation op{object.getOperatorValue(), std::move(pending_)};
    // Offsets cover operands and operator: "1 0 0 RG\n/F1 12 Tf" gives {0, 8, 0} and {9, 18, 3}.
    // The count is raised only afterwards, so first_operand is the index of this operation's own
    // first operand.
    const ByteSpan span{start_, offset + length, operand_count_};
    operand_count_ += offsets_.size();
    const bool go_on = on_operation_(op, span, offsets_);
    // Both lists are emptied before parsing may be terminated, and the handler's span of offsets
    // points into one of them, so a handler must copy what it wants to keep.
    pending_.clear();
    offsets_.clear();
    if (!go_on) terminateParsing();
  }
  void handleEOF() override {}  // operands left without an operator are dropped

 private:
  const OperationHandler& on_operation_;
  std::vector<QPDFObjectHandle> pending_;
  std::vector<std::size_t> offsets_;
  std::size_t start_ = 0;
  std::size_t operand_count_ = 0;
};

// True when the object, down through its containers, consists only of types that can be written as
// operands; an operator or a stream, for example, is refused.
bool encodable(QPDFObjectHandle object) {
  if (object.isArray()) {
    for (auto& item : object.getArrayAsVector()) {
      if (!encodable(item)) return false;
    }
    return true;
  }
  if (object.isDictionary()) {
    for (auto& [key, value] : object.getDictAsMap()) {
      if (!encodable(value)) return false;
    }
    return true;
  }
  return object.isNull() || object.isBool() || object.isInteger() || object.isReal() ||
         object.isName() || object.isString() || object.isInlineImage();
}

bool is_white(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool is_delimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

// How deep arrays and dictionaries nest in a content stream, read as far as
// telling strings, comments and inline image data from structure: qpdf
// builds every level before it hands an operand over, at a kilobyte each.
// Stops counting past `limit`.
std::size_t nesting_depth(std::string_view content, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  std::size_t i = 0;
  const std::size_t n = content.size();
  // One level past the limit settles the answer, so with a limit of 256 the scan ends at 257.
  while (i < n && deepest <= limit) {
    const char c = content[i];
    if (c == '%') {
      while (i < n && content[i] != '\n' && content[i] != '\r') ++i;
    } else if (c == '(') {
      std::size_t open = 1;
      for (++i; i < n && open > 0; ++i) {
        // An escaped byte is skipped, so "\)" doesn't close the string and "\(" doesn't open a
        // nested one.
        if (content[i] == '\\') {
          ++i;
        } else if (content[i] == '(') {
          ++open;
        } else if (content[i] == ')') {
          --open;
        }
      }
      continue;
    } else if (c == '<' && i + 1 < n && content[i + 1] == '<') {
      deepest = std::max(deepest, ++depth);
      i += 2;
      continue;
    } else if (c == '<') {
      while (i < n && content[i] != '>') ++i;
    } else if (c == '>' && i + 1 < n && content[i + 1] == '>') {
      // A stray closer at depth 0 is ignored; decrementing would wrap the unsigned count.
      if (depth > 0) --depth;
      i += 2;
      continue;
    } else if (c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']') {
      if (depth > 0) --depth;
    } else if (!is_white(c) && !is_delimiter(c)) {
      const std::size_t start = i;
      while (i < n && !is_white(content[i]) && !is_delimiter(content[i])) ++i;
      // An inline image's data runs from ID to the EI that stands alone.
      if (content.substr(start, i - start) == "ID") {
        std::size_t end = i;
        while ((end = content.find("EI", end + 1)) != std::string_view::npos) {
          // An "EI" amid image bytes is passed over unless white space precedes it and white
          // space, a delimiter or the end of the content follows.
          if (is_white(content[end - 1]) && (end + 2 == n || is_white(content[end + 2]) || is_delimiter(content[end + 2]))) break;
        }
        i = end == std::string_view::npos ? n : end + 2;
      }
      // The byte that ended the token hasn't been looked at yet and may open an array, so the
      // shared ++i is bypassed.
      continue;
    }
    ++i;
  }
  return deepest;
}

}  // namespace

// A result of 0 means "not listed", not "takes no operands": "re" takes four and still gives 0.
std::size_t operand_arity(std::string_view name) {
  if (name == "Tj" || name == "'" || name == "TJ" || name == "Tc" || name == "Tw" || name == "Tz" ||
      name == "TL" || name == "Ts" || name == "Do" || name == "BMC") {
    return 1;
  }
  if (name == "Tf" || name == "Td" || name == "TD" || name == "BDC") return 2;
  if (name == "\"") return 3;
  if (name == "Tm" || name == "cm") return 6;
  return 0;
}

core::Result<ParseWarnings> read_operations(std::string_view content, const OperationHandler& on_operation) {
  ParseWarnings warnings;
  // Has to come before the parse, which would already build every level. Depth 256 passes, 257 is
  // refused.
  if (nesting_depth(content, MAX_OPERAND_NESTING) > MAX_OPERAND_NESTING) {
    return core::make_error("arrays or dictionaries nested more than " + std::to_string(MAX_OPERAND_NESTING) +
                            " deep");
  }
  try {
    // Parsing happens in a scratch document so that its warnings are this
    // stream's alone.
    QPDF scratch;
    scratch.setSuppressWarnings(true);
    scratch.emptyPDF();
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&scratch, std::string(content));
    Reader reader(on_operation);
    // Operations reach the handler during this call, so it may have seen some of them before an
    // error is returned. An exception the handler throws is reported as an error too.
    stream.parseAsContents(&reader);
    const std::vector<QPDFExc> complaints = scratch.getWarnings();
    if (!complaints.empty()) warnings.first = complaints.front().getMessageDetail();
    for (const QPDFExc& complaint : complaints) {
      // A negative position is clamped to 0, since the cast would turn it into a huge offset.
      warnings.offsets.push_back(static_cast<std::size_t>(std::max<qpdf_offset_t>(complaint.getFilePosition(), 0)));
    }
  } catch (const std::exception& e) {
    return core::make_error(e.what());
  }
  return warnings;
}

core::Result<ParsedContent> parse_content(std::string_view content) {
  ParsedContent parsed;
  auto warnings = read_operations(content, [&](Operation& op, const ByteSpan& span,
                                               std::span<const std::size_t> operand_offsets) {
    // The reader doesn't use the operation again after the call, so it can be moved out.
    parsed.operations.push_back(std::move(op));
    parsed.spans.push_back(span);
    parsed.operand_offsets.insert(parsed.operand_offsets.end(), operand_offsets.begin(), operand_offsets.end());
    return true;
  });
  // Operations gathered before the failure are discarded with the local result.
  if (!warnings.ok()) return core::make_error(warnings.error());
  parsed.warning_offsets = std::move(warnings->offsets);
  parsed.warning = std::move(warnings->first);
  return parsed;
}

core::Result<std::monostate> encode_operation(const Operation& operation, std::string& out) {
  // The length on entry is the rollback point: if the third operand fails, the two already
  // appended are cut off again.
  const std::size_t size = out.size();
  try {
    for (QPDFObjectHandle operand : operation.operands) {
      if (!encodable(operand)) {
        out.resize(size);
        return core::make_error(std::string("operand of type ") + operand.getTypeName() + " in content stream");
      }
      // The data after ID must follow a single white-space byte, which the
      // line break after ID already is.
      out += operand.isInlineImage() ? operand.getInlineImageValue() : operand.unparse();
      // Separates operands, and also puts white space between inline image data and the EI after
      // it.
      out += ' ';
    }
  } catch (const std::exception& e) {
    out.resize(size);
    return core::make_error(e.what());
  }
  out += operation.name;
  out += '\n';
  return std::monostate{};
}

// Output is all or nothing: one operation that can't be encoded fails the whole stream.
core::Result<std::string> encode_content(const std::vector<Operation>& operations) {
  std::string out;
  for (const Operation& operation : operations) {
    if (auto encoded = encode_operation(operation, out); !encoded.ok()) return core::make_error(encoded.error());
  }
  return out;
}

}  // namespace quillet::pdf
