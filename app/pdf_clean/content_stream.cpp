#include "app/pdf_clean/content_stream.hpp"

#include <algorithm>

#include "app/pdf_clean/qpdf.hpp"

#include <exception>

namespace quillet::pdf {
namespace {

class Collector : public QPDFObjectHandle::ParserCallbacks {
 public:
  explicit Collector(ParsedContent& parsed) : parsed_(parsed) {}

  void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
    if (pending_.empty()) {
      start_ = offset;
      first_operand_ = parsed_.operand_offsets.size();
    }
    if (object.isOperator()) {
      parsed_.operations.push_back(Operation{object.getOperatorValue(), std::move(pending_)});
      parsed_.spans.push_back(ByteSpan{start_, offset + length, first_operand_});
      pending_.clear();
    } else {
      pending_.push_back(object);
      parsed_.operand_offsets.push_back(offset);
    }
  }
  void handleEOF() override {
    // Operands left without an operator are dropped.
    parsed_.operand_offsets.resize(parsed_.operand_offsets.size() - pending_.size());
    pending_.clear();
  }

 private:
  ParsedContent& parsed_;
  std::vector<QPDFObjectHandle> pending_;
  std::size_t start_ = 0;
  std::size_t first_operand_ = 0;
};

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

}  // namespace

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

core::Result<ParsedContent> parse_content(std::string_view content) {
  ParsedContent parsed;
  try {
    // Parsing happens in a scratch document so that its warnings are this
    // stream's alone.
    QPDF scratch;
    scratch.setSuppressWarnings(true);
    scratch.emptyPDF();
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&scratch, std::string(content));
    Collector collector(parsed);
    stream.parseAsContents(&collector);
    const std::vector<QPDFExc> warnings = scratch.getWarnings();
    if (!warnings.empty()) parsed.warning = warnings.front().getMessageDetail();
    for (const QPDFExc& warning : warnings) {
      parsed.warning_offsets.push_back(static_cast<std::size_t>(std::max<qpdf_offset_t>(warning.getFilePosition(), 0)));
    }
  } catch (const std::exception& e) {
    return core::make_error(e.what());
  }
  return parsed;
}

core::Result<std::string> encode_content(const std::vector<Operation>& operations) {
  std::string out;
  try {
    for (const Operation& operation : operations) {
      for (QPDFObjectHandle operand : operation.operands) {
        if (!encodable(operand)) {
          return core::make_error(std::string("operand of type ") + operand.getTypeName() +
                                  " in content stream");
        }
        // The data after ID must follow a single white-space byte, which the
        // line break after ID already is.
        out += operand.isInlineImage() ? operand.getInlineImageValue() : operand.unparse();
        out += ' ';
      }
      out += operation.name;
      out += '\n';
    }
  } catch (const std::exception& e) {
    return core::make_error(e.what());
  }
  return out;
}

}  // namespace quillet::pdf
