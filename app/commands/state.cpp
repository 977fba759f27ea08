/*
 * Copies the settings in and out whole, with the mutex held throughout.
 */
#include "app/commands/state.hpp"

namespace quillet {

Settings LastSettings::get() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void LastSettings::set(Settings settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

}  // namespace quillet
