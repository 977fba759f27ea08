#include "app/pdf_clean/decode_budget.hpp"

#include <qpdf/Pipeline.hh>

#include <stdexcept>

namespace quillet::pdf {
namespace {

thread_local DocumentDecodeBudget* current_budget = nullptr;

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Collects decoded bytes and stops the decoding as soon as either limit is
// passed: the inflating filter hands its output on in small pieces, so no
// more than the limit is ever held. qpdf turns the exception into a failed
// decoding; the sink keeps the reason.
class BoundedSink final : public Pipeline {
 public:
  BoundedSink(std::uint64_t max_stream_bytes, std::uint64_t document_left)
      : Pipeline("bounded sink", nullptr), max_stream_bytes_(max_stream_bytes), document_left_(document_left) {}

  void write(unsigned char const* data, size_t length) override {
    if (out.size() + length > max_stream_bytes_) {
      limit_passed = "a stream decodes to more than " + mib(max_stream_bytes_);
      throw DecodeLimitExceeded(limit_passed);
    }
    if (out.size() + length > document_left_) {
      limit_passed = "the document's streams decode to more than " + mib(MAX_DOCUMENT_DECODED_BYTES);
      throw DecodeLimitExceeded(limit_passed);
    }
    out.append(reinterpret_cast<const char*>(data), length);
  }
  void finish() override {}

  std::string out;
  std::string limit_passed;  // why decoding was stopped, if it was

 private:
  std::uint64_t max_stream_bytes_;
  std::uint64_t document_left_;
};

}  // namespace

DocumentDecodeBudget::DocumentDecodeBudget(std::uint64_t max_bytes) : left_(max_bytes), outer_(current_budget) {
  current_budget = this;
}

DocumentDecodeBudget::~DocumentDecodeBudget() { current_budget = outer_; }

std::string decoded_stream_data(QPDFObjectHandle stream, std::uint64_t max_stream_bytes) {
  DocumentDecodeBudget* budget = current_budget;
  if (budget != nullptr && !budget->refusal_.empty()) throw DecodeLimitExceeded(budget->refusal_);
  BoundedSink sink(max_stream_bytes, budget != nullptr ? budget->left_ : UINT64_MAX);
  bool decoded = false;
  try {
    decoded = stream.pipeStreamData(&sink, 0, qpdf_dl_generalized, true, false);
  } catch (const std::exception&) {
    if (sink.limit_passed.empty()) throw;
  }
  if (budget != nullptr) budget->left_ -= sink.out.size();
  if (!sink.limit_passed.empty()) {
    if (budget != nullptr) budget->refusal_ = sink.limit_passed;
    throw DecodeLimitExceeded(sink.limit_passed);
  }
  if (!decoded) throw std::runtime_error("the stream's filters can't be decoded");
  return std::move(sink.out);
}

}  // namespace quillet::pdf
