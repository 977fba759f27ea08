#include "app/shell/global_shortcut.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace quillet {
namespace {

// The few Xlib entry points we use, looked up in libX11 at run time.
struct Xlib {
  void* handle = nullptr;
  decltype(&XOpenDisplay) open_display;
  decltype(&XCloseDisplay) close_display;
  decltype(&XDefaultRootWindow) default_root_window;
  decltype(&XKeysymToKeycode) keysym_to_keycode;
  decltype(&XGrabKey) grab_key;
  decltype(&XUngrabKey) ungrab_key;
  decltype(&XSync) sync;
  decltype(&XSetErrorHandler) set_error_handler;
  decltype(&XPending) pending;
  decltype(&XNextEvent) next_event;
  decltype(&XConnectionNumber) connection_number;

  static core::Result<Xlib> load() {
    Xlib x;
    x.handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x.handle == nullptr) return core::make_error(std::string("couldn't load libX11: ") + dlerror());
    bool ok = true;
    auto find = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(x.handle, name));
      ok = ok && slot != nullptr;
    };
    find(x.open_display, "XOpenDisplay");
    find(x.close_display, "XCloseDisplay");
    find(x.default_root_window, "XDefaultRootWindow");
    find(x.keysym_to_keycode, "XKeysymToKeycode");
    find(x.grab_key, "XGrabKey");
    find(x.ungrab_key, "XUngrabKey");
    find(x.sync, "XSync");
    find(x.set_error_handler, "XSetErrorHandler");
    find(x.pending, "XPending");
    find(x.next_event, "XNextEvent");
    find(x.connection_number, "XConnectionNumber");
    if (!ok) return core::make_error("couldn't load libX11: a function is missing");
    return x;
  }
};

// The error handler is process-wide: while we grab, errors on our own
// display are recorded and everything else goes to the previous handler.
std::mutex grab_mutex;
Display* grabbing_display = nullptr;
bool grab_failed = false;
XErrorHandler previous_handler = nullptr;

int record_grab_error(Display* display, XErrorEvent* event) {
  if (display == grabbing_display) {
    grab_failed = true;
    return 0;
  }
  return previous_handler != nullptr ? previous_handler(display, event) : 0;
}

// Caps Lock and Num Lock must not stop the shortcut, so every combination is grabbed.
constexpr unsigned int LOCK_VARIANTS[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned int MODIFIERS = ControlMask | ShiftMask;

}  // namespace

struct GlobalShortcut::State {
  Xlib x;
  Display* display = nullptr;
  Window root = 0;
  KeyCode keycode = 0;
  int stop_pipe[2] = {-1, -1};
  std::function<void()> on_pressed;
  std::thread listener;

  void listen() {
    pollfd fds[2] = {{x.connection_number(display), POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
    for (;;) {
      while (x.pending(display) > 0) {
        XEvent event;
        x.next_event(display, &event);
        if (event.type == KeyPress) on_pressed();
      }
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;
      if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) return;
    }
  }

  ~State() {
    if (listener.joinable()) {
      const char stop = 1;
      [[maybe_unused]] auto written = write(stop_pipe[1], &stop, 1);
      listener.join();
    }
    if (display != nullptr) {
      for (unsigned int lock : LOCK_VARIANTS) x.ungrab_key(display, keycode, MODIFIERS | lock, root);
      x.close_display(display);
    }
    for (int fd : stop_pipe) {
      if (fd >= 0) close(fd);
    }
    if (x.handle != nullptr) dlclose(x.handle);
  }
};

GlobalShortcut::GlobalShortcut(std::unique_ptr<State> state) : state_(std::move(state)) {}
GlobalShortcut::~GlobalShortcut() = default;

core::Result<std::unique_ptr<GlobalShortcut>> GlobalShortcut::register_ctrl_shift_v(
    std::function<void()> on_pressed) {
  constexpr const char* NAME = "CmdOrCtrl+Shift+V";
  auto state = std::make_unique<State>();
  auto x = Xlib::load();
  if (!x.ok()) return core::make_error(x.error());
  state->x = *x;
  state->on_pressed = std::move(on_pressed);

  state->display = state->x.open_display(nullptr);
  if (state->display == nullptr) {
    return core::make_error(std::string("couldn't register the shortcut ") + NAME +
                            ": no X display to grab it on");
  }
  state->root = state->x.default_root_window(state->display);
  state->keycode = state->x.keysym_to_keycode(state->display, XK_v);
  if (state->keycode == 0) {
    return core::make_error(std::string("couldn't register the shortcut ") + NAME +
                            ": the keyboard has no V key");
  }

  bool failed;
  {
    std::lock_guard lock(grab_mutex);
    grabbing_display = state->display;
    grab_failed = false;
    previous_handler = state->x.set_error_handler(record_grab_error);
    for (unsigned int lock_mask : LOCK_VARIANTS) {
      state->x.grab_key(state->display, state->keycode, MODIFIERS | lock_mask, state->root, False,
                        GrabModeAsync, GrabModeAsync);
    }
    state->x.sync(state->display, False);  // errors of the grabs arrive here
    state->x.set_error_handler(previous_handler);
    failed = grab_failed;
    grabbing_display = nullptr;
  }
  if (failed) {
    return core::make_error(std::string("couldn't register the shortcut ") + NAME +
                            ": another program already uses it");
  }

  if (pipe(state->stop_pipe) != 0) {
    return core::make_error(std::string("couldn't register the shortcut ") + NAME +
                            ": no pipe for the listener");
  }
  State* raw = state.get();
  state->listener = std::thread([raw] {
    pthread_setname_np(pthread_self(), "quillet-shortcut");
    raw->listen();
  });
  return std::make_unique<GlobalShortcut>(std::move(state));
}

}  // namespace quillet
