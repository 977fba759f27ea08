// One HTTPS GET with libcurl's defaults: no headers of our own, redirects
// followed, the server certificate checked against the given roots only,
// within a minute and HTTPS_GET_MAX_BODY_BYTES.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::size_t HTTPS_GET_MAX_BODY_BYTES = std::size_t{1} << 20;

struct HttpsGetOutcome {
  // Set when the transfer failed: the client's description of why.
  std::optional<std::string> failure;
  // Whether the final response's headers had arrived when it failed; a
  // failure after that point is a broken body, not an unreachable site.
  bool response_started = false;
  std::string body;  // the whole body, whatever the status
};

// `ca_pem`: the PEM certificates the server's chain must end in.
HttpsGetOutcome https_get(const std::string& url, std::string_view ca_pem);

}  // namespace quillet
