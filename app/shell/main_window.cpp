#include "app/shell/main_window.hpp"

#include <string>

#include "app/shell/bridge.hpp"
#include "app/shell/gobject_ptr.hpp"
#include "app/shell/open_rules.hpp"
#include "app/shell/scheme.hpp"

namespace quillet {
namespace {

// Local storage and the page's other data live in the user's data folder,
// so saved patterns and the theme survive a restart.
WebKitWebContext* create_web_context(const AppContext& context, bool allow_automation) {
  const std::string name(context.product_name);
  const std::string data_dir = std::string(g_get_user_data_dir()) + "/" + name;
  const std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + name;
  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data.get());
  register_interface_scheme(web_context);
  if (allow_automation) webkit_web_context_set_automation_allowed(web_context, TRUE);
  return web_context;
}

void hand_view_to_automation(WebKitWebContext* web_context, WebKitWebView* view, const AppContext& context) {
  struct Handoff {
    WebKitWebView* view;
    std::string name, version;
  };
  auto* handoff = new Handoff{view, std::string(context.product_name), std::string(context.version)};
  g_signal_connect_data(
      web_context, "automation-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
        auto* h = static_cast<Handoff*>(data);
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, h->name.c_str());
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view",
                         G_CALLBACK(+[](WebKitAutomationSession*, gpointer web_view) -> WebKitWebView* {
                           return static_cast<WebKitWebView*>(web_view);
                         }),
                         h->view);
      }),
      handoff, [](gpointer data, GClosure*) { delete static_cast<Handoff*>(data); },
      static_cast<GConnectFlags>(0));
}

// The window shows the interface and nothing else. A navigation of any
// frame to another address (a dropped file, a script setting location, a
// frame's src) and every new window are refused, so no other page ever
// runs where it could reach the bridge.
gboolean keep_to_interface(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                           gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && is_interface_page(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void paint_background(GtkWindow* window, WebKitWebView* view, const WindowConfig& config) {
  // The darkest surface colour of the interface, so no light frame shows before the page paints.
  const GdkRGBA colour{config.background_red, config.background_green, config.background_blue, 1.0};
  webkit_web_view_set_background_color(view, &colour);
  GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
  gtk_css_provider_load_from_data(css.get(), "window { background-color: #141A24; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(css.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Escape in a text field leaves the field (the page blurs it and answers
// true); elsewhere, or when the page can't answer, it hides the window.
constexpr char LEAVE_FIELD_SCRIPT[] =
    "(() => { const e = document.activeElement;"
    " if (e && (e.tagName === 'INPUT' || e.tagName === 'TEXTAREA' || e.isContentEditable)) {"
    " e.blur(); return true; } return false; })()";

void hide_unless_a_field_was_left(GObject* view, GAsyncResult* result, gpointer window) {
  GError* raw_error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error);
  GErrorPtr error(raw_error);
  const bool left_field = value != nullptr && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (value != nullptr) g_object_unref(value);
  if (!left_field) gtk_widget_hide(GTK_WIDGET(window));
}

// Ctrl+Q quits; Ctrl+W hides the window as its close button does, and
// Escape too once no text field has the focus. Handled before the page
// sees the key.
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  const GdkModifierType held = static_cast<GdkModifierType>(
      event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK));
  const guint key = gdk_keyval_to_lower(event->keyval);
  if (held == GDK_CONTROL_MASK && key == GDK_KEY_q) {
    g_application_quit(G_APPLICATION(gtk_window_get_application(GTK_WINDOW(widget))));
    return TRUE;
  }
  if (held == GDK_CONTROL_MASK && key == GDK_KEY_w) {
    gtk_widget_hide(widget);
    return TRUE;
  }
  if (held == 0 && key == GDK_KEY_Escape) {
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(widget));
    if (view == nullptr || !WEBKIT_IS_WEB_VIEW(view)) {
      gtk_widget_hide(widget);
      return TRUE;
    }
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), LEAVE_FIELD_SCRIPT, -1, nullptr, nullptr, nullptr,
                                        hide_unless_a_field_was_left, widget);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

MainWindow create_main_window(GtkApplication* app, const AppContext& context, Bridge& bridge,
                              bool allow_automation) {
  const WindowConfig& config = context.window;
  MainWindow main_window;
  main_window.window = GTK_WINDOW(gtk_application_window_new(app));
  GtkWindow* window = main_window.window;
  gtk_widget_set_name(GTK_WIDGET(window), std::string(config.label).c_str());
  gtk_window_set_title(window, std::string(config.title).c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);

  WebKitWebContext* web_context = create_web_context(context, allow_automation);
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  main_window.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                  "user-content-manager", content.get(),
                                                  "is-controlled-by-automation", allow_automation,
                                                  nullptr));
  if (allow_automation) hand_view_to_automation(web_context, main_window.view, context);
  g_object_unref(web_context);  // the view holds it
  g_signal_connect(main_window.view, "decide-policy", G_CALLBACK(keep_to_interface), nullptr);
  bridge.attach(content.get(), main_window.view);

  // The minimum inner size, as a size request on the window's only child.
  gtk_widget_set_size_request(GTK_WIDGET(main_window.view), config.min_width, config.min_height);
  paint_background(window, main_window.view, config);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(main_window.view));

  // Closing hides: the tray and the shortcut keep the program reachable.
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer) -> gboolean {
                     gtk_widget_hide(widget);
                     return TRUE;
                   }),
                   nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);

  webkit_web_view_load_uri(main_window.view, START_PAGE);
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_window_present(window);
  return main_window;
}

void show_main_window(const MainWindow& main_window) {
  if (main_window.window == nullptr) return;
  gtk_widget_show(GTK_WIDGET(main_window.window));
  gtk_window_present(main_window.window);
}

}  // namespace quillet
