#include "app/pdf_clean/decode_budget.hpp"

#include <qpdf/Pipeline.hh>

#include <stdexcept>

namespace quillet::pdf {
namespace {

thread_local DocumentDecodeBudget* current_budget = nullptr;

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Collects decoded bytes and stops the decoding as soon as either limit is passed.
class BoundedSink final : public Pipeline {
 public:
  BoundedSink(std::uint64_t max_stream_bytes, std::uint64_t document_left)
      : Pipeline("bounded sink", nullptr), max_stream_bytes_(max_stream_bytes), document_left_(document_left) {}

  void write(unsigned char const* data, size_t length) override {
    if (out.size() + length > max_stream_bytes_) {
      throw std::runtime_error("a stream decodes to more than " + mib(max_stream_bytes_));
    }
    if (out.size() + length > document_left_) {
      throw std::runtime_error("the document's streams decode to more than " + mib(MAX_DOCUMENT_DECODED_BYTES));
    }
    out.append(reinterpret_cast<const char*>(data), length);
  }
  void finish() override {}

  std::string out;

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
  BoundedSink sink(max_stream_bytes, budget != nullptr ? budget->left_ : UINT64_MAX);
  const bool decoded = stream.pipeStreamData(&sink, 0, qpdf_dl_generalized, true, false);
  if (budget != nullptr) budget->left_ -= sink.out.size();
  if (!decoded) throw std::runtime_error("the stream's filters can't be decoded");
  return std::move(sink.out);
}

}  // namespace quillet::pdf
