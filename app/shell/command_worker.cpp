/*
 * Runs posted jobs one after another on a single thread, with the queue and stop flag guarded by
 * one mutex.
 */
#include "app/shell/command_worker.hpp"

#include <pthread.h>

namespace quillet {

// The thread starts using the mutex, condition and queue at once, so thread_ must remain the last
// member declared.
CommandWorker::CommandWorker() : thread_([this] { run(); }) {}

CommandWorker::~CommandWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

void CommandWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CommandWorker::run() {
  pthread_setname_np(pthread_self(), "quillet-worker");
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so post() needn't wait for a long job.
    job();
  }
}

}  // namespace quillet
