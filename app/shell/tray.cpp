/*
 * Puts an icon with a menu in the desktop's tray through an indicator library opened at run time,
 * so the program still starts where none is installed. The build step loads the library, writes
 * the icon to disk, makes the menu and only then creates the indicator, returning an error at the
 * first step that fails. Menu clicks carry an item id to activate(), which picks the callback to
 * run. The menu, the indicator and the callbacks live in one state object owned by the tray.
 */
#include "app/shell/tray.hpp"

#include <dlfcn.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <string>

#include "app/shell/gobject_ptr.hpp"

namespace quillet {
namespace {

// The indicator API, looked up at run time. The two libraries share it.
struct IndicatorLibrary {
  void* handle = nullptr;
  GObject* (*create)(const gchar* id, const gchar* icon_name, int category) = nullptr;
  void (*set_status)(GObject*, int) = nullptr;
  void (*set_menu)(GObject*, GtkMenu*) = nullptr;
  void (*set_icon_theme_path)(GObject*, const gchar*) = nullptr;
  void (*set_title)(GObject*, const gchar*) = nullptr;

  static core::Result<IndicatorLibrary> load() {
    std::string failures;
    // The first library that opens and has all five functions wins. Each failure is added to one
    // text, joined by "; ", which is reported only when both have failed.
    for (const char* name : {"libayatana-appindicator3.so.1", "libappindicator3.so.1"}) {
      void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        failures += std::string(failures.empty() ? "" : "; ") + dlerror();
        continue;
      }
      IndicatorLibrary lib;
      lib.handle = handle;
      lib.create = reinterpret_cast<decltype(lib.create)>(dlsym(handle, "app_indicator_new"));
      lib.set_status = reinterpret_cast<decltype(lib.set_status)>(dlsym(handle, "app_indicator_set_status"));
      lib.set_menu = reinterpret_cast<decltype(lib.set_menu)>(dlsym(handle, "app_indicator_set_menu"));
      lib.set_icon_theme_path = reinterpret_cast<decltype(lib.set_icon_theme_path)>(
          dlsym(handle, "app_indicator_set_icon_theme_path"));
      lib.set_title = reinterpret_cast<decltype(lib.set_title)>(dlsym(handle, "app_indicator_set_title"));
      if (lib.create && lib.set_status && lib.set_menu && lib.set_icon_theme_path && lib.set_title) {
        return lib;
      }
      dlclose(handle);
      failures += std::string(failures.empty() ? "" : "; ") + name + " lacks the indicator functions";
    }
    return core::make_error("couldn't load a tray library (" + failures + ")");
  }
};

// These mirror the values of the indicator library's own enums, as its header isn't included; the
// function pointers above take them as plain int.
constexpr int CATEGORY_APPLICATION_STATUS = 0;
constexpr int STATUS_ACTIVE = 1;
// Serves both as the file name, before ".png", and as the name given to the indicator; the two
// must match or the icon isn't found.
constexpr const char* ICON_NAME = "quillet-tray";

// The indicator names its icon by file name in a folder, so the embedded
// icon is placed in the per-session runtime folder (removed at logout).
core::Result<std::string> place_icon(std::string_view png) {
  const std::string folder = std::string(g_get_user_runtime_dir()) + "/quillet";
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return core::make_error("couldn't create " + folder + " for the tray icon");
  }
  const std::string path = folder + "/" + ICON_NAME + ".png";
  GError* raw_error = nullptr;
  if (!g_file_set_contents(path.c_str(), png.data(), static_cast<gssize>(png.size()), &raw_error)) {
    GErrorPtr error(raw_error);
    return core::make_error("couldn't write the tray icon: " + std::string(error->message));
  }
  // The folder is returned, not the file, because the indicator takes a search folder and an icon
  // name separately.
  return folder;
}

}  // namespace

struct Tray::State {
  IndicatorLibrary library;
  TrayActions actions;
  GtkWidget* menu = nullptr;  // owned through the ref taken in build()
  GObject* indicator = nullptr;

  ~State() {
    // The indicator goes first, as it was given the menu to show.
    if (indicator != nullptr) g_object_unref(indicator);
    if (menu != nullptr) g_object_unref(menu);
    // The library stays loaded: GObject types it registered can't be unloaded.
  }
};

Tray::Tray(std::unique_ptr<State> state) : state_(std::move(state)) {}
Tray::~Tray() = default;

void Tray::activate(std::string_view id) const {
  if (id == "clean_clipboard") {
    // Calling an empty std::function throws, so an action that wasn't set is skipped.
    if (state_->actions.clean_clipboard) state_->actions.clean_clipboard();
  } else if (id == "open") {
    if (state_->actions.open) state_->actions.open();
  } else if (id == "quit") {
    if (state_->actions.quit) state_->actions.quit();
  }
}

core::Result<std::unique_ptr<Tray>> Tray::build(std::string_view icon_png, TrayActions actions) {
  auto library = IndicatorLibrary::load();
  if (!library.ok()) return core::make_error(library.error());
  auto icon_folder = place_icon(icon_png);
  if (!icon_folder.ok()) return core::make_error(icon_folder.error());

  auto state = std::make_unique<State>();
  state->library = *library;
  state->actions = std::move(actions);
  // The tray exists before the menu because the click handlers keep its address; returning the
  // unique_ptr later doesn't move the object itself.
  auto tray = std::make_unique<Tray>(std::move(state));
  State& s = *tray->state_;

  s.menu = gtk_menu_new();
  // Leaves us a reference of our own, floating or not, which ~State drops.
  g_object_ref_sink(s.menu);
  for (const TrayItem& item : TRAY_ITEMS) {
    // Quit stands apart, so it isn't taken by a slip from the item above.
    if (item.id == "quit") gtk_menu_shell_append(GTK_MENU_SHELL(s.menu), gtk_separator_menu_item_new());
    GtkWidget* widget = gtk_menu_item_new_with_label(std::string(item.label).c_str());
    // The pointer is stored without a copy and read back as a C string. That works because the ids
    // in TRAY_ITEMS are string literals: static and null-terminated.
    g_object_set_data(G_OBJECT(widget), "quillet-item-id", const_cast<char*>(item.id.data()));
    g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* clicked, gpointer self) {
                       const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(clicked), "quillet-item-id"));
                       static_cast<Tray*>(self)->activate(id);
                     }),
                     tray.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(s.menu), widget);
  }
  // GTK 3 widgets start hidden, the separator and items included.
  gtk_widget_show_all(s.menu);

  s.indicator = s.library.create("quillet", ICON_NAME, CATEGORY_APPLICATION_STATUS);
  if (s.indicator == nullptr) return core::make_error("couldn't create the tray icon");
  s.library.set_icon_theme_path(s.indicator, icon_folder->c_str());
  // The indicator protocol has no separate tooltip; hosts show the title there.
  s.library.set_title(s.indicator, std::string(TRAY_TOOLTIP).c_str());
  s.library.set_menu(s.indicator, GTK_MENU(s.menu));
  // Activated last, so the icon appears with its folder, title and menu already set.
  s.library.set_status(s.indicator, STATUS_ACTIVE);
  return tray;
}

}  // namespace quillet
