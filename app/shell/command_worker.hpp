// One worker thread for commands that must not hold up the window (a
// scan of a large text). Jobs run one at a time in the order posted, so
// answers keep the order of the calls. The bridge moves each answer back
// to the GUI thread itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillet {

class CommandWorker {
 public:
  CommandWorker();
  // Finishes the job under way; jobs still waiting are dropped.
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  void post(std::function<void()> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quillet
