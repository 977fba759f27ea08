#include "app/shell/open_rules.hpp"

#include <climits>
#include <cstdlib>
#include <memory>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

core::Result<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return core::make_error("no such file or folder: " + path);
  return std::string(resolved.get());
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percent_decoded_lower(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += ascii_lower(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out += ascii_lower(text[i]);
  }
  return out;
}

// "user:password@host": a page must not hand the browser a login, nor
// disguise where an address leads ("https://bank.example@evil.example/").
bool carries_credentials(std::string_view after_scheme) {
  const std::string_view authority = after_scheme.substr(0, after_scheme.find_first_of("/?#\\"));
  return authority.find('@') != std::string_view::npos;
}

// Mail programs honour fields such as "attach" or "attachment" in a mailto:
// address, which would send a local file to whoever the page chose.
bool asks_for_attachment(std::string_view url) {
  const std::size_t query = url.find('?');
  if (query == std::string_view::npos) return false;
  std::string_view rest = url.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view field = rest.substr(0, amp);
    const std::string key = percent_decoded_lower(field.substr(0, field.find('=')));
    if (key.rfind("attach", 0) == 0) return true;
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return false;
}

}  // namespace

bool is_interface_page(std::string_view uri) {
  // The web view hands over URIs already normalised (scheme and host in lower
  // case), so a plain prefix match is exact: "localhost.other/",
  // "localhost@other/" and "localhost:1/" all differ at the character after
  // "localhost".
  return uri.substr(0, INTERFACE_START_PAGE.size()) == INTERFACE_START_PAGE;
}

bool is_openable_url(std::string_view url) {
  // A page's link always gives an encoded address. A raw space or control
  // character would let the handler read the address differently from this
  // check (or, for NUL, cut it short), so such addresses are refused.
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  // Schemes are case-insensitive; everything else (file:, javascript:, custom schemes) is refused.
  if (starts_with_ignoring_ascii_case(url, "tel:")) return true;
  if (starts_with_ignoring_ascii_case(url, "mailto:")) return !asks_for_attachment(url);
  for (std::string_view prefix : {"http://", "https://"}) {
    if (starts_with_ignoring_ascii_case(url, prefix)) return !carries_credentials(url.substr(prefix.size()));
  }
  return false;
}

core::Result<std::string> resolve_under_home(const std::string& path, const std::string& home) {
  // A relative path would depend on the folder the program was started in,
  // and "~" is not expanded; a NUL would cut the path short of what was asked.
  if (path.empty() || path.front() != '/') return core::make_error("not an absolute path: " + path);
  if (path.find('\0') != std::string::npos) {
    return core::make_error("a path can't contain a NUL character");
  }
  auto resolved_home = real_path(home);
  if (!resolved_home.ok()) return core::make_error("the home folder can't be found");
  auto resolved = real_path(path);
  if (!resolved.ok()) return resolved;
  const std::string& base = *resolved_home;
  const std::string& target = *resolved;
  const bool inside = base == "/" || target == base ||
                      (target.size() > base.size() && target.compare(0, base.size(), base) == 0 &&
                       target[base.size()] == '/');
  if (!inside) return core::make_error("only files in your home folder can be opened: " + path);
  return target;
}

}  // namespace quillet
