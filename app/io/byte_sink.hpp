// Somewhere bytes go in order: a file being written, or a string in memory.
// Writers that produce large output (a ZIP package) write through a sink so
// that they need not hold what they have written.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "quillet/core/result.hpp"

namespace quillet {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends all of `bytes`, or fails with the platform's text.
  virtual core::Result<std::monostate> write(std::string_view bytes) = 0;
};

// Collects the bytes in memory.
class StringSink final : public ByteSink {
 public:
  core::Result<std::monostate> write(std::string_view bytes) override {
    bytes_.append(bytes);
    return std::monostate{};
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace quillet
