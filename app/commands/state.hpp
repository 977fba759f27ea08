// LastSettings: the sensitivity and redaction mode the interface last
// reported, kept in memory for cleanings that start without the interface
// (the tray and the global shortcut).
//
// Thread-safe: written on the GUI thread, read there or on the shortcut's
// listener thread. Both values change together under one lock.
#pragma once

#include <mutex>

#include "quillet/core/types.hpp"

namespace quillet {

struct Settings {
  core::Sensitivity sensitivity = 50;
  core::RedactionMode mode = core::RedactionMode::Mask;
};

class LastSettings {
 public:
  Settings get() const;
  void set(Settings settings);

 private:
  mutable std::mutex mutex_;
  Settings settings_;
};

}  // namespace quillet
