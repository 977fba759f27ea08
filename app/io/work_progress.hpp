// Progress and cancellation of long work, such as cleaning a large file.
//
// The work runs on a worker thread inside a ProgressScope; its long loops
// (pages, package entries) call report_progress(), which records how far
// they are and answers false once someone has asked the work to stop. Any
// thread may read a WorkProgress or cancel it: all its members are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace quillet {

// The message of work that stopped because it was cancelled.
inline constexpr std::string_view CANCELLED_MESSAGE = "cancelled; nothing was written";

class WorkProgress {
 public:
  struct Snapshot {
    bool running = false;
    std::uint64_t done = 0;
    std::uint64_t total = 0;  // 0 while unknown
  };

  // A new piece of work starts: nothing done, not cancelled. False, and
  // nothing changed, while another piece of work runs: one record can't
  // follow two.
  [[nodiscard]] bool start();
  void finish();
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }
  void report(std::uint64_t done, std::uint64_t total);
  Snapshot snapshot() const;

 private:
  std::atomic<bool> running_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
};

// Makes `progress` the one this thread's work reports to, for the scope's life.
class ProgressScope {
 public:
  explicit ProgressScope(WorkProgress& progress);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  WorkProgress* outer_;
};

// Records `done` of `total` steps; false when the work was cancelled and
// must stop. Outside any scope it records nothing and answers true.
bool report_progress(std::uint64_t done, std::uint64_t total);
// Whether this thread's work was cancelled.
bool progress_cancelled();

}  // namespace quillet
