#include "app/shell/run.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/clipboard_clean.hpp"
#include "app/io/unfinished_copies.hpp"
#include "app/program/program_commands.hpp"
#include "app/shell/app_context.hpp"
#include "app/shell/bridge.hpp"
#include "app/shell/global_shortcut.hpp"
#include "app/shell/gobject_ptr.hpp"
#include "app/shell/gtk_clipboard.hpp"
#include "app/shell/main_window.hpp"
#include "app/shell/notifications.hpp"
#include "app/shell/tray.hpp"

namespace quillet {
namespace {

// Everything the running application owns. Lives on run()'s stack frame
// for the whole event loop; callbacks reach it through `this`.
class Application {
 public:
  Application(AppContext context, const RunOptions& options)
      : context_(std::move(context)), options_(options) {
    install_program_commands(dispatcher_, services_);
  }

  int run() {
    const GApplicationFlags flags = options_.allow_automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS;
    GObjectPtr<GtkApplication> app(gtk_application_new(std::string(context_.application_id).c_str(), flags));
    app_ = app.get();
    // A second launch activates this instance again: show and focus the window.
    g_signal_connect(app_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                       static_cast<Application*>(self)->on_activate();
                     }),
                     this);
    sweep_copies_of_killed_processes();
    for (int signal : {SIGTERM, SIGINT}) {
      g_unix_signal_add(signal, +[](gpointer self) -> gboolean {
        // A clean under way may not finish before the process ends.
        remove_unfinished_copies();
        static_cast<Application*>(self)->quit();
        return G_SOURCE_CONTINUE;
      }, this);
    }
    const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
    stop_program_work();  // a file being cleaned uses the vault
    shortcut_.reset();  // stops the listener thread before anything it uses goes away
    tray_.reset();
    if (main_window_.window != nullptr) gtk_widget_destroy(GTK_WIDGET(main_window_.window));
    return status;
  }

 private:
  void on_activate() {
    if (main_window_.window != nullptr) {
      show_main_window(main_window_);
      return;
    }
    set_default_icon();
    shortcut_ = std::make_unique<GlobalShortcut>(
        [this] { clean_clipboard_from_tray(clipboard_, notifications_, last_settings_, &vault_); });
    shell_.set_shortcut(shortcut_.get());
    shell_.set_notifier(&notifications_);
    main_window_ = create_main_window(app_, context_, bridge_, options_.allow_automation);
    shell_.set_parent(main_window_.window);
    g_application_hold(G_APPLICATION(app_));  // hidden or not, we stay until Quit
    // Remembered values go once idle, whether or not anything asks for them.
    g_timeout_add_seconds(
        30, +[](gpointer vault) -> gboolean {
          static_cast<ValueVault*>(vault)->forget_if_idle();
          return G_SOURCE_CONTINUE;
        },
        &vault_);
    if (auto failed = setup()) {
      std::fprintf(stderr, "Failed to setup app: %s\n", failed->c_str());
      std::fflush(stderr);
      std::_Exit(101);
    }
  }

  // The tray; failing ends the process. The shortcut is bound once the
  // interface says which key the user chose, and is allowed to fail.
  std::optional<std::string> setup() {
    auto tray = Tray::build(context_.icon_png,
                            TrayActions{[this] { show_main_window(main_window_); },
                                        [this] { clean_clipboard_from_tray(clipboard_, notifications_, last_settings_, &vault_); },
                                        [this] { restore_clipboard_from_tray(clipboard_, notifications_, vault_); },
                                        [this] { quit(); }});
    if (!tray.ok()) return tray.error();
    tray_ = std::move(tray.value());
    return std::nullopt;
  }

  void set_default_icon() {
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const auto* bytes = reinterpret_cast<const guchar*>(context_.icon_png.data());
    if (gdk_pixbuf_loader_write(loader.get(), bytes, context_.icon_png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
      gtk_window_set_default_icon(gdk_pixbuf_loader_get_pixbuf(loader.get()));
    }
  }

  void quit() { g_application_quit(G_APPLICATION(app_)); }

  AppContext context_;
  RunOptions options_;
  LastSettings last_settings_;
  ValueVault vault_;  // wiped when the program ends
  GtkClipboardService clipboard_;
  DesktopNotifications notifications_;
  CommandServices services_{last_settings_, vault_, &clipboard_, &notifications_};
  Dispatcher dispatcher_;
  GtkApplication* app_ = nullptr;
  MainWindow main_window_;
  ShellServices shell_{nullptr};
  Bridge bridge_{dispatcher_, shell_};
  std::unique_ptr<Tray> tray_;
  std::unique_ptr<GlobalShortcut> shortcut_;
};

}  // namespace

int run(const RunOptions& options) {
  // No core file: one would hold the values of the prompts in memory (the
  // vault's own pages are left out of dumps already, copies in transit are
  // not). The process stays dumpable otherwise: the desktop portals read
  // /proc/<pid>/root to learn who calls them, and refuse an undumpable caller.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // X11 first, so the global shortcut also works under XWayland.
  gdk_set_allowed_backends("x11,*");
  AppContext context = build_app_context_on_large_stack();
  Application application(std::move(context), options);
  return application.run();
}

}  // namespace quillet
