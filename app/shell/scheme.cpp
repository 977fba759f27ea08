/*
 * Answers the web view's requests for interface files from memory: serve() looks up the asset,
 * decompresses it and hands WebKit a stream with its length and type. Either failure ends the
 * request through fail(). register_interface_scheme() connects serve() to the scheme.
 */
#include "app/shell/scheme.hpp"

#include <string>

#include "app/assets/assets.hpp"
#include "app/shell/gobject_ptr.hpp"

namespace quillet {
namespace {

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path is looked up as an empty one, since a string can't be built from null.
  const Asset* asset = find_asset(path != nullptr ? path : "");
  if (asset == nullptr) return fail(request, "the interface files are missing");
  auto body = decompress(*asset);
  if (!body.ok()) return fail(request, body.error());

  // WebKit may read the stream after this function has returned, and the stream doesn't copy its
  // data, so the string lives on the heap. The stream's own free function does nothing; otherwise
  // the string would be freed twice.
  auto* bytes = new std::string(std::move(body.value()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
      bytes->data(), static_cast<gssize>(bytes->size()), [](gpointer) {}));
  // The stream must own the string: tie its lifetime to the stream.
  g_object_set_data_full(G_OBJECT(stream.get()), "quillet-body", bytes,
                         [](gpointer data) { delete static_cast<std::string*>(data); });
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(bytes->size())));
  webkit_uri_scheme_response_set_content_type(response.get(), std::string(asset->mime_type).c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_interface_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, SCHEME, serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, SCHEME);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SCHEME);
}

}  // namespace quillet
