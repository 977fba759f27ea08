#include "app/shell/gtk_clipboard.hpp"

#include <gtk/gtk.h>

#include <future>

#include "app/shell/gobject_ptr.hpp"

namespace quillet {
namespace {

// Runs `work` on the GUI thread and waits for its result.
template <class Work>
auto on_gui_thread(Work work) -> decltype(work()) {
  if (g_main_context_is_owner(g_main_context_default())) return work();
  std::promise<decltype(work())> done;
  auto result = done.get_future();
  run_on_main_thread([&done, &work] { done.set_value(work()); });
  return result.get();
}

GtkClipboard* system_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

}  // namespace

core::Result<std::string> GtkClipboardService::read_text() {
  return on_gui_thread([]() -> core::Result<std::string> {
    GTextPtr text(gtk_clipboard_wait_for_text(system_clipboard()));
    if (!text) return core::make_error("the clipboard is empty or holds no text");
    return std::string(text.get());
  });
}

std::optional<std::string> GtkClipboardService::write_text(const std::string& text) {
  return on_gui_thread([&text]() -> std::optional<std::string> {
    GtkClipboard* clipboard = system_clipboard();
    gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
    // Hand the text to a clipboard manager, when one runs, so it outlives us.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    return std::nullopt;
  });
}

}  // namespace quillet
