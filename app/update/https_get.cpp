#include "app/update/https_get.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// Global setup is not thread-safe on every build of libcurl; do it once.
// The matching cleanup is left to process exit, since another thread may
// still be using the library.
CURLcode global_init() {
  static std::once_flag once;
  static CURLcode code = CURLE_OK;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return code;
}

// Follows the responses of one transfer (redirects bring several) to tell
// when the last one's headers are complete.
struct ResponseTracker {
  CURL* handle = nullptr;
  bool has_location = false;
  bool headers_complete = false;
  long status = 0;

  void on_header_line(std::string_view line) {
    if (line.starts_with("HTTP/")) {
      has_location = false;
      headers_complete = false;
      return;
    }
    if (line == "\r\n" || line == "\n") {
      headers_complete = true;
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
      return;
    }
    constexpr std::string_view LOCATION = "location:";
    has_location = has_location || starts_with_ignoring_ascii_case(line, LOCATION);
  }

  // Interim (1xx) responses and redirects the client follows are not the answer.
  bool final_response_started() const {
    if (!headers_complete || status < 200) return false;
    const bool followed_redirect = status >= 300 && status < 400 && status != 304 && has_location;
    return !followed_redirect;
  }
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<ResponseTracker*>(user)->on_header_line(std::string_view(data, size * count));
  return size * count;
}

// The body as it arrives, refused past MAX_BODY_BYTES: a manifest is a few
// kilobytes, and a server that sends on without end must not fill memory.
struct BodySink {
  std::string* body = nullptr;
  bool too_large = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  if (sink->body->size() + size * count > HTTPS_GET_MAX_BODY_BYTES) {
    sink->too_large = true;
    return 0;
  }
  try {
    sink->body->append(data, size * count);
  } catch (...) {
    return 0;  // the client reports a write error; nothing may unwind through C
  }
  return size * count;
}

std::string describe(CURLcode code, const char* error_buffer) {
  std::string text = error_buffer;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? std::string(curl_easy_strerror(code)) : text;
}

}  // namespace

HttpsGetOutcome https_get(const std::string& url, std::string_view ca_pem) {
  HttpsGetOutcome outcome;
  if (CURLcode code = global_init(); code != CURLE_OK) {
    outcome.failure = curl_easy_strerror(code);
    return outcome;
  }
  CurlEasy handle(curl_easy_init());
  if (!handle) {
    outcome.failure = "the HTTP client could not start";
    return outcome;
  }
  CURL* curl = handle.get();

  char error_buffer[CURL_ERROR_SIZE] = {};
  ResponseTracker tracker{curl};
  curl_blob roots{const_cast<char*>(ca_pem.data()), ca_pem.size(), CURL_BLOB_COPY};

  CURLcode code = CURLE_OK;
  auto set = [&code, curl](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_ERRORBUFFER, error_buffer);
  set(CURLOPT_URL, url.c_str());
  // Worker threads must not get the client's alarm signals.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  // Without a limit a redirect loop would never end, and there is no timeout.
  set(CURLOPT_MAXREDIRS, 10L);
  // Every hop stays on HTTPS, so every hop is checked against the roots.
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Only the given roots: clear the built-in bundle file and directory.
  set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  set(CURLOPT_CAINFO_BLOB, &roots);
  set(CURLOPT_HEADERFUNCTION, on_header);
  set(CURLOPT_HEADERDATA, &tracker);
  set(CURLOPT_WRITEFUNCTION, on_body);
  BodySink sink{&outcome.body};
  set(CURLOPT_WRITEDATA, &sink);
  // A server that never answers, or answers a byte a minute, ends the
  // check instead of holding it open.
  set(CURLOPT_CONNECTTIMEOUT, 15L);
  set(CURLOPT_TIMEOUT, 60L);
  set(CURLOPT_LOW_SPEED_LIMIT, 64L);
  set(CURLOPT_LOW_SPEED_TIME, 20L);
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HTTPS_GET_MAX_BODY_BYTES));
  if (code == CURLE_OK) code = curl_easy_perform(curl);

  if (code != CURLE_OK) {
    outcome.failure = sink.too_large || code == CURLE_FILESIZE_EXCEEDED
                          ? "the answer was larger than " + std::to_string(HTTPS_GET_MAX_BODY_BYTES >> 10) + " KiB"
                          : describe(code, error_buffer);
    // Too large is the answer's fault, not the way to it.
    outcome.response_started = tracker.final_response_started() || sink.too_large || code == CURLE_FILESIZE_EXCEEDED;
  }
  return outcome;
}

}  // namespace quillet
