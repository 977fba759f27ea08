// The bridge between the page and the program: one script message handler,
// "quillet", with replies, in a script world of its own.
//
// The page posts {quillet: "call", id, cmd, args} to its own window; a relay
// that runs only in the top frame's private world passes it on and posts
// back {quillet: "reply", id, reply}, where reply is {ok: true, value} or
// {ok: false, error: "<text>"}. Frames can't reach the handler, and calls
// while the view shows anything but our own interface are refused.
//
// The scanning commands and the Regex Builder's test_pattern run on a worker
// thread, so a large text never freezes the window; the rest run on the GUI
// thread in arrival order. Answers from other threads are moved to the GUI
// thread before they are sent.
#pragma once

#include <webkit2/webkit2.h>

#include "app/commands/dispatcher.hpp"
#include "app/shell/command_worker.hpp"
#include "app/shell/shell_services.hpp"

namespace quillet {

class Bridge {
 public:
  Bridge(const Dispatcher& dispatcher, const ShellServices& shell)
      : dispatcher_(dispatcher), shell_(shell) {}

  // Registers the handler and the page scripts on `manager`; calls are
  // checked against the page currently shown in `view`.
  void attach(WebKitUserContentManager* manager, WebKitWebView* view);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply) const;

  const Dispatcher& dispatcher_;
  const ShellServices& shell_;
  WebKitWebView* view_ = nullptr;
  // Declared last: destroyed first, so no job outlives what it uses.
  mutable CommandWorker worker_;
};

}  // namespace quillet
