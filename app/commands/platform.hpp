// The desktop services that commands use, as small interfaces. The shell
// implements them with GTK and D-Bus; nothing here knows about either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// Plain-text access to the system clipboard. Each call is one complete read
// or write; implementations may be called from any thread.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // The clipboard's text; an error when it is empty or holds no text.
  virtual core::Result<std::string> read_text() = 0;
  // Replaces the clipboard's content; the error message on failure.
  virtual std::optional<std::string> write_text(const std::string& text) = 0;
};

// Desktop notifications. Delivery failures are the service's own business:
// callers never learn of them.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void notify(std::string_view title, std::string_view body) = 0;
};

}  // namespace quillet
