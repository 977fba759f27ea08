// The shell's own services for the interface, carried on the same bridge
// as the commands under "shell:" names:
//   shell:open_url    {url}      only mailto:, tel:, http://, https://; no raw spaces or controls
//   shell:open_path   {path}     a copy clean_file wrote in this run, wherever it is; otherwise only
//                                 absolute paths inside the home folder, links resolved
//   shell:reveal_item {path}     shows the item in the file manager (its folder without one); same rule
//   shell:open_dialog {title?, filters: [{name, extensions}]}  → a path or null
//   shell:shortcut_status {}   → {shortcut, via, handsOn, problem}: the global shortcut in force and
//                                 what this desktop allows
//   shell:hide_notice {}       a notification that quillet keeps running in the tray (the
//                                 interface asks once, the first time the window is hidden)
//   shell:set_shortcut {shortcut: "Ctrl+Shift+V" | null}  → the same, once the new choice is in force
#pragma once

#include <gtk/gtk.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "app/commands/dispatcher.hpp"
#include "app/commands/platform.hpp"

namespace quillet {

class GlobalShortcut;

class ShellServices {
 public:
  // `parent` is the window dialogs belong to; it must outlive this object.
  explicit ShellServices(GtkWindow* parent) : parent_(parent) {}
  void set_parent(GtkWindow* parent) { parent_ = parent; }
  // The shortcut the two shortcut services control; it must outlive this object.
  void set_shortcut(GlobalShortcut* shortcut) { shortcut_ = shortcut; }
  void set_notifier(NotificationService* notifier) { notifier_ = notifier; }

  // The bridge reports every copy that clean_file wrote, from whichever
  // thread answers; those may be opened wherever they are.
  void note_written_copy(const std::string& path) const;

  // Handles `name` when it is one of the shell's services and returns true;
  // returns false, without replying, for any other name.
  bool handle(std::string_view name, const Json& args, const ReplyFn& reply) const;

 private:
  core::Result<std::string> openable_path(const std::string& path) const;

  GtkWindow* parent_;
  mutable std::mutex written_mutex_;
  mutable std::set<std::string> written_copies_;
  GlobalShortcut* shortcut_ = nullptr;
  NotificationService* notifier_ = nullptr;
};

// The page script that sends link clicks meant for a new window (target
// _blank, or Ctrl or Shift held) to the system's default handler.
extern const char* const LINK_HANDLING_SCRIPT;

}  // namespace quillet
