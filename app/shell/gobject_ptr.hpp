// Owning pointers for GLib-family objects.
#pragma once

#include <glib-object.h>

#include <cstring>
#include <memory>

#include "app/vault/wipe_memory.hpp"

namespace quillet {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

// Owns one reference to a GObject.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};

// Owns memory from g_malloc (strings from GLib, GTK and WebKit).
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GWipeFreeDeleter {
  void operator()(gchar* text) const {
    if (text == nullptr) return;
    wipe_bytes(text, std::strlen(text));
    g_free(text);
  }
};

// Owns a string from g_malloc that may hold a user's text (a call from the
// page, the clipboard's text): zeroed before it is freed, as the program's
// own blocks are.
using GTextPtr = std::unique_ptr<gchar, GWipeFreeDeleter>;

struct GErrorFree {
  void operator()(GError* error) const {
    if (error != nullptr) g_error_free(error);
  }
};

using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Runs `work` on the thread of the default main context (the GUI thread):
// at once when already there, otherwise posted there. Never blocks.
template <class Work>
void run_on_main_thread(Work work) {
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
    return;
  }
  auto* boxed = new Work(std::move(work));
  g_main_context_invoke_full(
      g_main_context_default(), G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Work*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<Work*>(data); });
}

}  // namespace quillet
