// The 32x32 application icon (icons/32x32.png), compiled in.
#pragma once

#include <string_view>

namespace quillet {
extern const std::string_view EMBEDDED_ICON_32;
}
