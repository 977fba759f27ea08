// The system clipboard (CLIPBOARD selection) through GTK. GTK may only be
// touched on the GUI thread, so calls from other threads (the global
// shortcut's listener) are carried out there while the caller waits.
#pragma once

#include "app/commands/platform.hpp"

namespace quillet {

class GtkClipboardService : public ClipboardService {
 public:
  core::Result<std::string> read_text() override;
  std::optional<std::string> write_text(const std::string& text) override;
};

}  // namespace quillet
