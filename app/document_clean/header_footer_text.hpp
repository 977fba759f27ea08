// The text of a sheet's header or footer between its formatting codes.
//
// A header is written as literal text interleaved with codes that start
// with "&": sections ("&L", "&C", "&R"), fields ("&P", "&D", "&F" ...),
// fonts ("&\"Arial,Bold\""), sizes ("&12"), colours ("&KFF0000") and a
// literal ampersand ("&&"). Scanning the whole string would let a finding
// swallow a code ("&Cann@example.com" holds the address "Cann@..."), and
// replacing it would break the header. Only the literal runs are cleaned,
// each as Excel shows it ("&&" read as one "&").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillet {

// Calls `clean` on every literal run of `header` and joins the results with
// the codes unchanged.
std::string clean_header_footer(std::string_view header,
                                const std::function<std::string(std::string_view)>& clean);

}  // namespace quillet
