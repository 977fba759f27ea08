/*
 * Carries out the "shell:" commands: opening addresses and files, the file dialog, the tray notice
 * and the global shortcut. handle() picks the service by name and passes `reply` along; the dialog
 * and the shortcut may answer after it has returned. Paths first go through openable_path(), which
 * accepts copies recorded by note_written_copy() and otherwise applies the home folder rule.
 * LINK_HANDLING_SCRIPT is the page's side, turning link clicks into "shell:open_url" messages.
 */
#include "app/shell/shell_services.hpp"

#include <gio/gio.h>

#include <string>
#include <vector>

#include "app/json/json_args.hpp"
#include "app/shell/global_shortcut.hpp"
#include "app/shell/gobject_ptr.hpp"
#include "app/shell/open_rules.hpp"

namespace quillet {
namespace {

// A string argument of a shell service, or the failure reply.
bool read_string_arg(const Json& args, std::string_view service, std::string_view key,
                     const ReplyFn& reply, std::string& out) {
  // On false the failure reply has already been sent, so the caller must return without replying
  // again.
  auto value = CommandArgs(service, args).read(key, decode_string);
  if (!value.ok()) {
    reply(CommandReply::failure(value.error()));
    return false;
  }
  out = std::move(value.value());
  return true;
}

void launch_default(const std::string& uri, const ReplyFn& reply) {
  GError* raw_error = nullptr;
  // The error is set only on failure, so its message is read only in this branch. Success means a
  // handler was launched, not that it managed to show the address.
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error)) {
    GErrorPtr error(raw_error);
    return reply(CommandReply::failure("couldn't open " + uri + ": " + error->message));
  }
  reply(CommandReply::success(nullptr));
}

std::string file_uri(const std::string& path) {
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? std::string(uri.get()) : "file://" + path;
}

void open_url(const Json& args, const ReplyFn& reply) {
  std::string url;
  if (!read_string_arg(args, "shell:open_url", "url", reply, url)) return;
  // The string checked here is the very one launched below; changing it in between would undo the
  // check.
  if (!is_openable_url(url)) return reply(CommandReply::failure("this address can't be opened: " + url));
  launch_default(url, reply);
}

void open_path(const core::Result<std::string>& resolved, const ReplyFn& reply) {
  if (!resolved.ok()) return reply(CommandReply::failure(resolved.error()));
  launch_default(file_uri(*resolved), reply);
}

void reveal_item(const core::Result<std::string>& resolved, const ReplyFn& reply) {
  if (!resolved.ok()) return reply(CommandReply::failure(resolved.error()));

  // The file manager's D-Bus interface selects the item; without one, open its folder.
  GError* raw_error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  GErrorPtr bus_error(raw_error);
  if (bus) {
    const std::string uri = file_uri(*resolved);
    // "^as" reads the array up to its null entry.
    const char* uris[] = {uri.c_str(), nullptr};
    // The earlier error now belongs to `bus_error`, and GLib wants an empty error pointer for each
    // new call.
    raw_error = nullptr;
    // This waits up to five seconds for the file manager. An error or a timeout gives no answer
    // and leads on to opening the folder.
    GVariant* answer = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw_error);
    GErrorPtr call_error(raw_error);
    if (answer != nullptr) {
      g_variant_unref(answer);
      return reply(CommandReply::success(nullptr));
    }
  }
  // For "/home/a/b.pdf" this opens "/home/a", without selecting the file.
  GCharPtr folder(g_path_get_dirname(resolved->c_str()));
  launch_default(file_uri(folder.get()), reply);
}

void open_dialog(GtkWindow* parent, const Json& args, const ReplyFn& reply) {
  std::string title = "Open";
  // The options are lenient: a missing title or one of the wrong type leaves the default instead
  // of failing the command.
  if (const Json* given = find_member(args, "title"); given != nullptr && given->is_string()) {
    title = given->get<std::string>();
  }
  // The button says what choosing does ("_Clean"); without a label GTK says "_Open".
  std::string accept;
  if (const Json* given = find_member(args, "acceptLabel"); given != nullptr && given->is_string()) {
    accept = given->get<std::string>();
  }
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, accept.empty() ? nullptr : accept.c_str(), nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), FALSE);

  if (const Json* filters = find_member(args, "filters"); filters != nullptr && filters->is_array()) {
    for (const Json& filter : *filters) {
      const Json* name = find_member(filter, "name");
      const Json* extensions = find_member(filter, "extensions");
      if (name == nullptr || !name->is_string() || extensions == nullptr || !extensions->is_array()) {
        // A malformed filter is skipped, and the others still apply.
        continue;
      }
      GtkFileFilter* file_filter = gtk_file_filter_new();
      gtk_file_filter_set_name(file_filter, name->get<std::string>().c_str());
      for (const Json& extension : *extensions) {
        if (!extension.is_string()) continue;
        const std::string ext = extension.get<std::string>();
        // Handled apart because the general rule would make "*.*", which leaves out names without
        // a dot.
        if (ext == "*") {
          gtk_file_filter_add_pattern(file_filter, "*");
          continue;
        }
        // Patterns are case-sensitive: accept "x.PDF" as well as "x.pdf".
        std::string pattern = "*.";
        // "mp3" becomes "*.[mM][pP]3". Characters without two ASCII cases, such as digits and the
        // bytes of non-ASCII letters, are added as they are.
        for (char c : ext) {
          const char lower = static_cast<char>(g_ascii_tolower(c));
          const char upper = static_cast<char>(g_ascii_toupper(c));
          pattern += lower == upper ? std::string(1, c) : std::string("[") + lower + upper + "]";
        }
        gtk_file_filter_add_pattern(file_filter, pattern.c_str());
      }
      // The chooser takes over the filter's floating reference, so it isn't released here.
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), file_filter);
    }
  }

  // The dialog answers after this function has returned, when the caller's `reply` may be gone.
  // The copy is freed by the response handler.
  auto* pending = new ReplyFn(reply);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* self, gint response, gpointer data) {
                     std::unique_ptr<ReplyFn> answer(static_cast<ReplyFn*>(data));
                     Json path = nullptr;
                     // Cancelling is not an error: the page gets success with a null path. The
                     // same goes for a choice that has no local file name.
                     if (response == GTK_RESPONSE_ACCEPT) {
                       GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self)));
                       if (chosen) path = std::string(chosen.get());
                     }
                     (*answer)(CommandReply::success(std::move(path)));
                     // The native dialog belongs to its creator, so this releases the reference
                     // from its creation, as the last use of it.
                     g_object_unref(self);
                   }),
                   pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void shortcut_status(const GlobalShortcut* shortcut, const ReplyFn& reply) {
  if (shortcut == nullptr) return reply(CommandReply::failure("there is no global shortcut service"));
  reply(CommandReply::success(to_json(shortcut->status())));
}

void bind_shortcut(GlobalShortcut* shortcut, const Json& args, const ReplyFn& reply) {
  if (shortcut == nullptr) return reply(CommandReply::failure("there is no global shortcut service"));
  const Json* given = find_member(args, "shortcut");
  // Null is a valid value and passes on an empty accelerator, while leaving the argument out is an
  // error.
  if (given == nullptr || !(given->is_null() || given->is_string())) {
    return reply(CommandReply::failure(
        "invalid args `shortcut` for command `shell:set_shortcut`: a shortcut such as \"Ctrl+Shift+V\", or null"));
  }
  std::optional<Accelerator> accelerator;
  if (given->is_string()) {
    auto parsed = parse_accelerator(given->get<std::string>());
    if (!parsed.ok()) return reply(CommandReply::failure(parsed.error()));
    accelerator = *parsed;
  }
  // The reply is captured by copy because the outcome may come after this call has ended.
  shortcut->set(accelerator, [reply](ShortcutStatus status) { reply(CommandReply::success(to_json(status))); });
}

constexpr std::string_view HIDE_NOTICE =
    "quillet keeps running in the tray. Open it again from the tray icon; quit from the tray menu or with Ctrl+Q.";

}  // namespace

void ShellServices::note_written_copy(const std::string& path) const {
  // The path is kept exactly as given, so openable_path() finds it only when asked with the same
  // spelling.
  std::lock_guard lock(written_mutex_);
  written_copies_.insert(path);
}

core::Result<std::string> ShellServices::openable_path(const std::string& path) const {
  bool written;
  {
    // The lock covers the lookup alone, so slow file system checks don't hold up a thread that is
    // recording a copy.
    std::lock_guard lock(written_mutex_);
    written = written_copies_.count(path) > 0;
  }
  // Our own copy, still the plain file we wrote (not replaced by a link to elsewhere).
  if (written && g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR) &&
      !g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK)) {
    // The regular-file test follows links, so the separate link test is what catches a replaced
    // copy. Such a copy isn't refused outright but falls through to the home folder rule, which
    // judges where the link leads.
    return path;
  }
  return resolve_under_home(path, g_get_home_dir());
}

bool ShellServices::handle(std::string_view name, const Json& args, const ReplyFn& reply) const {
  if (name == "shell:open_url") {
    open_url(args, reply);
  } else if (name == "shell:open_path" || name == "shell:reveal_item") {
    std::string path;
    // True even though reading failed: the command is ours and has been answered.
    if (!read_string_arg(args, name, "path", reply, path)) return true;
    if (name == "shell:open_path") {
      open_path(openable_path(path), reply);
    } else {
      reveal_item(openable_path(path), reply);
    }
  } else if (name == "shell:open_dialog") {
    open_dialog(parent_, args, reply);
  } else if (name == "shell:hide_notice") {
    // Without a notifier the notice is skipped and the command still succeeds.
    if (notifier_ != nullptr) notifier_->notify("quillet", HIDE_NOTICE);
    reply(CommandReply::success(nullptr));
  } else if (name == "shell:shortcut_status") {
    shortcut_status(shortcut_, reply);
  } else if (name == "shell:set_shortcut") {
    bind_shortcut(shortcut_, args, reply);
  } else {
    // No reply has been sent for an unknown name, so the caller is still free to answer it.
    return false;
  }
  return true;
}

// Handles links that ask for a new window, by "_blank" or a Ctrl or Shift click; other clicks keep
// their normal course. closest() finds the link even when the click lands on an element inside it.
// The scheme list has to match is_openable_url(), which makes the final decision.
const char* const LINK_HANDLING_SCRIPT = R"JS(
(() => {
  const OPENABLE = new Set(["http:", "https:", "mailto:", "tel:"]);
  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link || !link.href) return;
    if (link.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(link.href, document.baseURI); } catch { return; }
    if (!OPENABLE.has(url.protocol)) return;
    event.preventDefault();
    window.webkit.messageHandlers.quillet.postMessage({ cmd: "shell:open_url", args: { url: url.href } });
  });
})();
)JS";

}  // namespace quillet
