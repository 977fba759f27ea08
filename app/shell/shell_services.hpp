// The shell's own services for the interface, carried on the same bridge
// as the commands under "shell:" names:
//   shell:open_url    {url}      only mailto:, tel:, http://, https://; no raw spaces or controls
//   shell:open_path   {path}     only absolute paths inside the home folder, links resolved
//   shell:reveal_item {path}     shows the item in the file manager; same rule
//   shell:open_dialog {title?, filters: [{name, extensions}]}  → a path or null
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "app/commands/dispatcher.hpp"

namespace quillet {

class ShellServices {
 public:
  // `parent` is the window dialogs belong to; it must outlive this object.
  explicit ShellServices(GtkWindow* parent) : parent_(parent) {}
  void set_parent(GtkWindow* parent) { parent_ = parent; }

  // Handles `name` when it is one of the shell's services and returns true;
  // returns false, without replying, for any other name.
  bool handle(std::string_view name, const Json& args, const ReplyFn& reply) const;

 private:
  GtkWindow* parent_;
};

// The page script that sends link clicks meant for a new window (target
// _blank, or Ctrl or Shift held) to the system's default handler.
extern const char* const LINK_HANDLING_SCRIPT;

}  // namespace quillet
