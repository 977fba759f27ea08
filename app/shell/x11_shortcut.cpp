#include "app/shell/x11_shortcut.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet {
namespace {

template <class Slot>
bool find_symbol(void* handle, Slot& slot, const char* name) {
  slot = reinterpret_cast<Slot>(dlsym(handle, name));
  return slot != nullptr;
}

// The few Xlib entry points we use, looked up in libX11 at run time.
struct Xlib {
  void* handle = nullptr;
  decltype(&XOpenDisplay) open_display;
  decltype(&XCloseDisplay) close_display;
  decltype(&XDefaultRootWindow) default_root_window;
  decltype(&XKeysymToKeycode) keysym_to_keycode;
  decltype(&XStringToKeysym) string_to_keysym;
  decltype(&XGrabKey) grab_key;
  decltype(&XUngrabKey) ungrab_key;
  decltype(&XUngrabKeyboard) ungrab_keyboard;
  decltype(&XQueryPointer) query_pointer;
  decltype(&XQueryKeymap) query_keymap;
  decltype(&XSync) sync;
  decltype(&XSetErrorHandler) set_error_handler;
  decltype(&XPending) pending;
  decltype(&XNextEvent) next_event;
  decltype(&XConnectionNumber) connection_number;

  static core::Result<Xlib> load() {
    Xlib x;
    x.handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x.handle == nullptr) return core::make_error(std::string("couldn't load libX11: ") + dlerror());
    void* h = x.handle;
    const bool ok = find_symbol(h, x.open_display, "XOpenDisplay") &&
                    find_symbol(h, x.close_display, "XCloseDisplay") &&
                    find_symbol(h, x.default_root_window, "XDefaultRootWindow") &&
                    find_symbol(h, x.keysym_to_keycode, "XKeysymToKeycode") &&
                    find_symbol(h, x.string_to_keysym, "XStringToKeysym") &&
                    find_symbol(h, x.grab_key, "XGrabKey") && find_symbol(h, x.ungrab_key, "XUngrabKey") &&
                    find_symbol(h, x.ungrab_keyboard, "XUngrabKeyboard") &&
                    find_symbol(h, x.query_pointer, "XQueryPointer") &&
                    find_symbol(h, x.query_keymap, "XQueryKeymap") && find_symbol(h, x.sync, "XSync") &&
                    find_symbol(h, x.set_error_handler, "XSetErrorHandler") &&
                    find_symbol(h, x.pending, "XPending") && find_symbol(h, x.next_event, "XNextEvent") &&
                    find_symbol(h, x.connection_number, "XConnectionNumber");
    if (!ok) {
      dlclose(h);
      return core::make_error("couldn't load libX11: a function is missing");
    }
    return x;
  }
};

// XTest, for pressing the keys again once the grab is let go.
struct XTest {
  void* handle = nullptr;
  Bool (*query_extension)(Display*, int*, int*, int*, int*) = nullptr;
  int (*fake_key_event)(Display*, unsigned int, Bool, unsigned long) = nullptr;

  static XTest load() {
    XTest t;
    t.handle = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (t.handle == nullptr) return t;
    if (!find_symbol(t.handle, t.query_extension, "XTestQueryExtension") ||
        !find_symbol(t.handle, t.fake_key_event, "XTestFakeKeyEvent")) {
      dlclose(t.handle);
      return XTest{};
    }
    return t;
  }

  bool usable_on(Display* display) const {
    int event_base, error_base, major, minor;
    return handle != nullptr && query_extension(display, &event_base, &error_base, &major, &minor);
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

unsigned int modifier_mask(const Accelerator& accelerator) {
  unsigned int mask = 0;
  if (accelerator.ctrl) mask |= ControlMask;
  if (accelerator.shift) mask |= ShiftMask;
  if (accelerator.alt) mask |= Mod1Mask;
  if (accelerator.super) mask |= Mod4Mask;
  return mask;
}

std::string refusal(const Accelerator& accelerator, const std::string& why) {
  return "couldn't register the shortcut " + format_accelerator(accelerator) + ": " + why;
}

}  // namespace

struct X11Shortcut::State {
  Xlib x;
  XTest xtest;
  bool hands_on = false;
  Display* display = nullptr;
  Window root = 0;
  KeyCode keycode = 0;
  unsigned int modifiers = 0;
  int stop_pipe[2] = {-1, -1};
  std::function<void()> on_pressed;
  std::thread listener;

  // Grabs every lock variant; false when the server refused any of them.
  bool take_grab() {
    std::lock_guard lock(grab_mutex);
    grabbing_display = display;
    grab_failed = false;
    previous_handler = x.set_error_handler(record_grab_error);
    for (unsigned int lock_mask : LOCK_VARIANTS) {
      x.grab_key(display, keycode, modifiers | lock_mask, root, False, GrabModeAsync, GrabModeAsync);
    }
    x.sync(display, False);  // errors of the grabs arrive here
    x.set_error_handler(previous_handler);
    grabbing_display = nullptr;
    return !grab_failed;
  }

  void release_grab() {
    for (unsigned int lock : LOCK_VARIANTS) x.ungrab_key(display, keycode, modifiers | lock, root);
  }

  // Another program may hold the key for a moment while it is free: one
  // checking whether it could have it, or an instance that has just quit
  // and whose grab the server has not dropped yet. Keep trying for `wait`.
  bool take_grab_within(std::chrono::milliseconds wait) {
    constexpr std::chrono::milliseconds PAUSE{50};
    for (std::chrono::milliseconds waited{0};; waited += PAUSE) {
      if (take_grab()) return true;
      release_grab();
      if (waited >= wait) return false;
      std::this_thread::sleep_for(PAUSE);
    }
  }

  // Presses the shortcut again for the focused window. The press that
  // reached us also made the keyboard ours until the key goes up, so that
  // grab ends first. Modifiers the user has already let go of are pressed
  // and released around the key; those still held are left alone.
  void hand_on() {
    x.ungrab_keyboard(display, CurrentTime);
    release_grab();
    wait_for_key_up();
    Window root_return, child;
    int root_x, root_y, x_in, y_in;
    unsigned int held = 0;
    x.query_pointer(display, root, &root_return, &child, &root_x, &root_y, &x_in, &y_in, &held);
    struct Modifier {
      unsigned int mask;
      KeySym keysym;
    };
    const Modifier all[] = {{ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}, {ShiftMask, XK_Shift_L},
                            {Mod4Mask, XK_Super_L}};
    std::vector<KeyCode> pressed;
    for (const Modifier& m : all) {
      if ((modifiers & m.mask) == 0 || (held & m.mask) != 0) continue;
      const KeyCode code = x.keysym_to_keycode(display, m.keysym);
      if (code == 0) continue;
      xtest.fake_key_event(display, code, True, CurrentTime);
      pressed.push_back(code);
    }
    xtest.fake_key_event(display, keycode, True, CurrentTime);
    xtest.fake_key_event(display, keycode, False, CurrentTime);
    for (auto code = pressed.rbegin(); code != pressed.rend(); ++code) {
      xtest.fake_key_event(display, *code, False, CurrentTime);
    }
    // Faked keys join the server's input queue rather than being delivered
    // as their request is read: a round trip, and a moment for the queue
    // to drain, before the grab is back, or it would catch them again.
    x.sync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    take_grab_within(std::chrono::seconds(2));
  }

  // A press of a key that is still down counts as a repeat and doesn't
  // reach the window, so the key the user pressed must be up first; a key
  // held for long is given up on.
  void wait_for_key_up() {
    for (int waited_ms = 0; waited_ms < 1000; waited_ms += 10) {
      char keys[32];
      x.query_keymap(display, keys);
      const auto byte = static_cast<unsigned char>(keys[keycode / 8]);
      if (((byte >> (keycode % 8)) & 1u) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void listen() {
    pollfd fds[2] = {{x.connection_number(display), POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
    for (;;) {
      while (x.pending(display) > 0) {
        XEvent event;
        x.next_event(display, &event);
        if (event.type != KeyPress) continue;
        on_pressed();
        if (hands_on) hand_on();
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
      release_grab();
      x.close_display(display);
    }
    for (int fd : stop_pipe) {
      if (fd >= 0) close(fd);
    }
    if (x.handle != nullptr) dlclose(x.handle);
    if (xtest.handle != nullptr) dlclose(xtest.handle);
  }
};

X11Shortcut::X11Shortcut(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11Shortcut::~X11Shortcut() = default;

bool X11Shortcut::hands_on() const { return state_->hands_on; }

X11Shortcut::Support X11Shortcut::probe() {
  Support support;
  auto x = Xlib::load();
  if (!x.ok()) return support;
  if (Display* display = x->open_display(nullptr)) {
    support.display = true;
    XTest xtest = XTest::load();
    support.hands_on = xtest.usable_on(display);
    x->close_display(display);
    if (xtest.handle != nullptr) dlclose(xtest.handle);
  }
  dlclose(x->handle);
  return support;
}

core::Result<std::unique_ptr<X11Shortcut>> X11Shortcut::grab(const Accelerator& accelerator,
                                                             std::function<void()> on_pressed) {
  auto x = Xlib::load();
  if (!x.ok()) return core::make_error(refusal(accelerator, x.error()));
  auto state = std::make_unique<State>();
  state->x = *x;
  state->xtest = XTest::load();
  state->on_pressed = std::move(on_pressed);
  state->modifiers = modifier_mask(accelerator);

  state->display = state->x.open_display(nullptr);
  if (state->display == nullptr) return core::make_error(refusal(accelerator, "no X display to grab it on"));
  state->hands_on = state->xtest.usable_on(state->display);
  state->root = state->x.default_root_window(state->display);
  const KeySym keysym = state->x.string_to_keysym(x11_keysym_name(accelerator).c_str());
  state->keycode = keysym == NoSymbol ? 0 : state->x.keysym_to_keycode(state->display, keysym);
  if (state->keycode == 0) {
    return core::make_error(refusal(accelerator, "the keyboard has no " + accelerator.key + " key"));
  }
  // Briefly: the interface waits for the answer.
  if (!state->take_grab_within(std::chrono::milliseconds(300))) {
    return core::make_error(refusal(accelerator, "another program already uses it"));
  }
  if (pipe(state->stop_pipe) != 0) return core::make_error(refusal(accelerator, "no pipe for the listener"));
  State* raw = state.get();
  state->listener = std::thread([raw] {
    pthread_setname_np(pthread_self(), "quillet-shortcut");
    raw->listen();
  });
  return std::make_unique<X11Shortcut>(std::move(state));
}

}  // namespace quillet
