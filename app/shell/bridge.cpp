#include "app/shell/bridge.hpp"

#include <memory>
#include <string>

#include "app/shell/gobject_ptr.hpp"
#include "app/shell/open_rules.hpp"
#include "app/shell/scheme.hpp"
#include "app/vault/wipe_memory.hpp"

namespace quillet {
namespace {

constexpr const char* HANDLER = "quillet";
// The handler lives in a script world of its own, where only our relay
// runs, and only in the top frame: no frame of the page, and no script of
// the page's world, can post to it directly.
constexpr const char* WORLD = "quillet";

// Relays calls the page posts to its own window to the handler, and the
// answers back. A message posted by any other window (a frame) is ignored.
constexpr const char* RELAY_SCRIPT = R"JS(
(() => {
  const handler = window.webkit.messageHandlers.quillet;
  window.addEventListener("message", (event) => {
    if (event.source !== window) return;
    const data = event.data;
    if (!data || typeof data !== "object" || data.quillet !== "call" || typeof data.id !== "number") return;
    const answer = (fields) => window.postMessage(Object.assign({ quillet: "reply", id: data.id }, fields), "*");
    handler.postMessage({ cmd: data.cmd, args: data.args }).then(
      (reply) => answer({ reply }),
      (error) => answer({ failure: String(error) }));
  });
})();
)JS";

// One reply owed to the page. Shared by copies of the reply function; the
// reply is sent once, on the GUI thread.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(static_cast<JSCContext*>(g_object_ref(context))) {}
  ~PendingReply() {
    // The last holder may be a worker thread; WebKit objects are released on the GUI thread.
    run_on_main_thread([reply = reply_, context = context_] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void send(const CommandReply& answer) {
    Json envelope = Json::object();
    envelope["ok"] = answer.ok;
    envelope[answer.ok ? "value" : "error"] = answer.value;
    const std::string text = to_json_text(envelope);
    GObjectPtr<JSCValue> value(jsc_value_new_from_json(context_, text.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

ReplyFn make_reply_fn(WebKitScriptMessageReply* reply, JSCContext* context) {
  auto pending = std::make_shared<PendingReply>(reply, context);
  return [pending](CommandReply answer) {
    run_on_main_thread([pending, answer = std::move(answer)] { pending->send(answer); });
  };
}

}  // namespace

void Bridge::attach(WebKitUserContentManager* manager, WebKitWebView* view) {
  view_ = view;
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, HANDLER, WORLD);
  g_signal_connect(manager, "script-message-with-reply-received::quillet", G_CALLBACK(on_message), this);
  for (const char* source : {RELAY_SCRIPT, LINK_HANDLING_SCRIPT}) {
    WebKitUserScript* script =
        webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, WORLD, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);  // takes its own reference
    webkit_user_script_unref(script);
  }
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<Bridge*>(self)->handle(message, reply);
  // The call's text was parsed in frames below this one.
  scrub_stack();
  return TRUE;
}

void Bridge::handle(JSCValue* message, WebKitScriptMessageReply* reply) const {
  ReplyFn answer = make_reply_fn(reply, jsc_value_get_context(message));
  // Only the interface's pages ever load in the view (see the navigation
  // policy in main_window.cpp), so the page shown is the page that called.
  const char* shown = webkit_web_view_get_uri(view_);
  if (shown == nullptr || !is_interface_page(shown)) {
    return answer(CommandReply::failure("calls are only answered for the quillet interface"));
  }

  GTextPtr text(jsc_value_to_json(message, 0));
  auto call = parse_json(text ? text.get() : "null");
  const Json* name = call.ok() ? find_member(*call, "cmd") : nullptr;
  if (name == nullptr || !name->is_string()) {
    return answer(CommandReply::failure("a call must name its command in \"cmd\""));
  }
  const std::string command = name->get<std::string>();
  const Json* args = find_member(*call, "args");
  static const Json NO_ARGS = Json::object();
  const Json& arguments = args != nullptr ? *args : NO_ARGS;

  if (shell_.handle(command, arguments, answer)) return;
  if (command == "clean_file") {
    // The copy just written may be opened wherever it is: remember it as the
    // answer passes, on whichever thread gives it.
    answer = [shell = &shell_, answer = std::move(answer)](CommandReply result) {
      if (result.ok) {
        const Json* written = find_member(result.value, "outputPath");
        if (written != nullptr && written->is_string()) shell->note_written_copy(written->get<std::string>());
      }
      answer(std::move(result));
    };
  }
  // Long texts: scans, and the prompts and answers the vault remembers and restores.
  if (command == "sanitize_text" || command == "scan_text" || command == "test_pattern" ||
      command == "remember_prompt" || command == "restore_text") {
    worker_.post([this, command, arguments = Json(arguments), answer = std::move(answer)] {
      dispatcher_.dispatch(command, arguments, answer);
    });
  } else {
    dispatcher_.dispatch(command, arguments, answer);
  }
}

}  // namespace quillet
