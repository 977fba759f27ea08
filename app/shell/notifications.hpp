// Desktop notifications through the session bus's notification server
// (org.freedesktop.Notifications). Fire and forget: a missing server or a
// refused call is ignored. Safe to use from any thread.
#pragma once

#include "app/commands/platform.hpp"

namespace quillet {

class DesktopNotifications : public NotificationService {
 public:
  void notify(std::string_view title, std::string_view body) override;
};

}  // namespace quillet
