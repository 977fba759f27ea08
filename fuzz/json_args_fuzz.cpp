// The bridge's argument path: JSON text as the page would send it, read by
// the JSON reader and handed to every command that takes text or settings.
// Each answer must be written back as JSON that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/commands/commands.hpp"

namespace {

const quillet::Dispatcher& dispatcher() {
  static quillet::LastSettings last_settings;
  static const quillet::Dispatcher instance = [] {
    quillet::Dispatcher d;
    quillet::install_text_commands(d);
    quillet::install_settings_commands(d, last_settings);
    return d;
  }();
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto args = quillet::parse_json(input);
  if (!args.ok()) return 0;
  // Round trip of the reader and writer, duplicate keys included.
  if (!quillet::parse_json(quillet::to_json_text(*args)).ok()) std::abort();

  for (const char* command : {"sanitize_text", "scan_text", "remember_settings"}) {
    bool answered = false;
    dispatcher().dispatch(command, *args, [&](quillet::CommandReply reply) {
      if (answered) std::abort();  // a command answers exactly once
      answered = true;
      if (!reply.ok && !reply.value.is_string()) std::abort();
      if (!quillet::parse_json(quillet::to_json_text(reply.value)).ok()) std::abort();
    });
    if (!answered) std::abort();  // these commands answer before dispatch returns
  }
  return 0;
}
