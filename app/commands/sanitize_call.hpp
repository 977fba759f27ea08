// One sanitize_text call: its arguments decoded in order, the text cleaned
// and the answer written, shared by sanitize_text and remember_prompt.
#pragma once

#include <functional>
#include <string_view>

#include "app/commands/dispatcher.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Sees the call's text, mode and result before the answer goes out.
using CleanedHook = std::function<void(std::string_view text, core::RedactionMode mode, const core::CleanResult&)>;

// Answers as sanitize_text does; `on_cleaned` may be empty.
void answer_sanitize_call(const CommandArgs& args, const ReplyFn& reply, const CleanedHook& on_cleaned);

}  // namespace quillet
