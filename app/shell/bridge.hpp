// The bridge between the page and the program: one script message handler,
// "quillet", with replies.
//
// The page posts {cmd, args}; the answer resolves the page's promise with
// {ok: true, value} or {ok: false, error: "<text>"}. Calls from pages that
// are not our own interface are refused. Commands run on the GUI thread
// in arrival order; answers from worker threads are moved to it before
// they are sent.
#pragma once

#include <webkit2/webkit2.h>

#include "app/commands/dispatcher.hpp"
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
};

}  // namespace quillet
