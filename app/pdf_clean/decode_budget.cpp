#include "app/pdf_clean/decode_budget.hpp"

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>
#include <cstring>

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

// Counts what it is given and keeps none of it, up to a limit.
class CountingSink final : public Pipeline {
 public:
  explicit CountingSink(std::uint64_t limit) : Pipeline("counting sink", nullptr), limit_(limit) {}
  void write(unsigned char const*, size_t length) override {
    count_ += length;
    if (count_ > limit_) throw DecodeLimitExceeded("a stream decodes to more than " + mib(limit_));
  }
  void finish() override {}

 private:
  std::uint64_t limit_;
  std::uint64_t count_ = 0;
};

bool is_name_end(char c) {
  return std::strchr(" \t\r\n\f/<>[]()%", c) != nullptr || c == '\0';
}

// Where the next "stream" keyword at or after `from` is (not the tail of an
// "endstream"), or npos.
std::size_t next_stream_keyword(std::string_view bytes, std::size_t from) {
  for (std::size_t at = from; (at = bytes.find("stream", at)) != std::string_view::npos; at += 6) {
    if (at < 3 || bytes.substr(at - 3, 3) != "end") return at;
  }
  return std::string_view::npos;
}

}  // namespace

void check_xref_streams(std::string_view file_bytes, std::uint64_t max_stream_bytes) {
  // A dictionary is short: its "stream" keyword follows within this reach.
  constexpr std::size_t DICTIONARY_REACH = 64 * 1024;
  // Each search starts past the last one, so a file full of decoys costs
  // one pass over its bytes.
  std::size_t keyword = 0;
  bool keyword_known = false;
  std::size_t at = 0;
  while ((at = file_bytes.find("/XRef", at)) != std::string_view::npos) {
    const std::size_t name_end = at + 5;
    if (name_end < file_bytes.size() && !is_name_end(file_bytes[name_end])) {  // /XRefStm
      at = name_end;
      continue;
    }
    if (!keyword_known || keyword < name_end) {
      keyword = next_stream_keyword(file_bytes, name_end);
      keyword_known = true;
    }
    if (keyword == std::string_view::npos) return;
    if (keyword - name_end > DICTIONARY_REACH) {
      at = name_end;
      continue;
    }
    std::size_t start = keyword + 6;
    if (file_bytes.substr(start, 2) == "\r\n") {
      start += 2;
    } else if (start < file_bytes.size() && (file_bytes[start] == '\n' || file_bytes[start] == '\r')) {
      start += 1;
    } else {
      at = name_end;
      continue;
    }
    const std::size_t end = std::min(file_bytes.find("endstream", start), file_bytes.size());
    const std::string_view data = file_bytes.substr(start, end - start);
    at = end;  // what lies inside the stream is data, not dictionaries
    CountingSink sink(max_stream_bytes);
    Pl_Flate inflate("xref stream", &sink, Pl_Flate::a_inflate);
    try {
      inflate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
      inflate.finish();
    } catch (const DecodeLimitExceeded& limit) {
      if (current_budget != nullptr) current_budget->refusal_ = limit.what();
      throw;
    } catch (const std::exception&) {
      // Not Flate data, or damaged: qpdf copes or fails on its own.
    }
  }
}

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
