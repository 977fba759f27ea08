// The clean_file command and its companions: decodes the arguments and runs
// the flow with the cleaners this build has, on a worker thread so that the
// window stays responsive while a large file is cleaned.
#include "app/file_clean/clean_file_command.hpp"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/file_clean/clean_file.hpp"
#include "app/io/work_progress.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"
#include "app/io/token_key.hpp"
#include "app/text/utf8.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {

namespace {

// How a cleaned file is listed among the remembered prompts: "file " and its
// name, itself cleaned so that a name holding a value never shows it.
std::string list_entry(const std::filesystem::path& path, core::Sensitivity sensitivity, core::RedactionMode mode,
                       std::span<const core::CustomPattern> custom_patterns) {
  const std::string name = to_utf8_lossy(path.filename().native());
  auto cleaned = core::clean_text(name, sensitivity, mode, custom_patterns, user_token_key());
  return cleaned.ok() ? "file " + cleaned->sanitized : std::string("a file");
}

// The clean running on its worker thread, if any: the program waits for it
// before what the worker uses (the vault) goes away.
class RunningClean {
 public:
  void begin() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  void end() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) ended_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;
};

RunningClean& running_clean() {
  static RunningClean running;
  return running;
}

}  // namespace

void stop_file_clean() {
  file_clean_progress().cancel();
  running_clean().wait();
}

WorkProgress& file_clean_progress() {
  static WorkProgress progress;
  return progress;
}

void install_file_commands(Dispatcher& dispatcher, ValueVault& vault) {
  dispatcher.add("clean_file", [&vault](const CommandArgs& args, ReplyFn reply) {
    auto path = args.read("path", decode_string);
    auto sensitivity = args.read("sensitivity", decode_sensitivity);
    auto mode = args.read("mode", decode_mode);
    auto patterns = args.read("customPatterns", decode_custom_patterns);
    if (auto error = first_error(path, sensitivity, mode, patterns)) {
      return reply(CommandReply::failure(*error));
    }
    static const FileCleaners CLEANERS = available_cleaners();
    if (!file_clean_progress().start()) {
      return reply(CommandReply::failure(std::string(ANOTHER_CLEAN_RUNNING)));
    }
    auto work = [reply, &vault, path = std::move(*path), sensitivity = *sensitivity, mode = *mode,
                 patterns = std::move(*patterns)] {
      struct EndsTheClean {
        ~EndsTheClean() { running_clean().end(); }
      } ends_the_clean;
      ProgressScope scope(file_clean_progress());
      Placeholders placeholders;
      auto result = clean_file(path, sensitivity, mode, patterns, CLEANERS, &placeholders);
      file_clean_progress().finish();
      if (!result.ok()) return reply(CommandReply::failure("file error: " + result.error()));
      // Only a copy that was written is remembered.
      vault.remember(list_entry(path, sensitivity, mode, patterns), std::move(placeholders));
      reply(CommandReply::success(to_json(*result)));
    };
    running_clean().begin();
    try {
      std::thread(std::move(work)).detach();
    } catch (const std::system_error& error) {
      running_clean().end();
      file_clean_progress().finish();
      reply(CommandReply::failure(std::string("file error: couldn't start cleaning: ") + error.what()));
    }
  });

  // How far the running clean is: {"running", "done", "total"} in pages or
  // package parts (total 0 while unknown, as for text).
  dispatcher.add("file_clean_progress", [](const CommandArgs&, ReplyFn reply) {
    const WorkProgress::Snapshot now = file_clean_progress().snapshot();
    Json answer = Json::object();
    answer["running"] = now.running;
    answer["done"] = now.done;
    answer["total"] = now.total;
    reply(CommandReply::success(std::move(answer)));
  });

  // Stops the running clean at its next page or part; it writes nothing and
  // answers "file error: cancelled; nothing was written".
  dispatcher.add("cancel_file_clean", [](const CommandArgs&, ReplyFn reply) {
    file_clean_progress().cancel();
    reply(CommandReply::success(Json()));
  });
}

}  // namespace quillet
