#include "app/update/update_command.hpp"

#include <memory>
#include <system_error>
#include <thread>

#include "app/update/update_check.hpp"

namespace quillet {

void install_update_commands(Dispatcher& dispatcher) {
  // Takes no arguments; any given are ignored.
  dispatcher.add("check_for_update", [](const CommandArgs&, ReplyFn reply) {
    // The check can take as long as the network does, so it runs on its own
    // thread and answers from there; the caller is never blocked.
    auto shared_reply = std::make_shared<ReplyFn>(std::move(reply));
    try {
      std::thread([shared_reply] {
        auto checked = check_for_update();
        (*shared_reply)(checked.ok() ? CommandReply::success(to_json(*checked))
                                     : CommandReply::failure(checked.error()));
      }).detach();
    } catch (const std::system_error& error) {
      (*shared_reply)(CommandReply::failure(std::string("couldn't start the update check: ") +
                                            error.what()));
    }
  });
}

}  // namespace quillet
