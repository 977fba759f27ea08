/*
 * Keeps one progress record per piece of work and a per-thread pointer to the record in use. A
 * ProgressScope sets the pointer and puts the outer one back when it ends, so scopes nest.
 */
#include "app/io/work_progress.hpp"

namespace quillet {
namespace {

thread_local WorkProgress* current_progress = nullptr;

}  // namespace

bool WorkProgress::start() {
  bool idle = false;
  if (!running_.compare_exchange_strong(idle, true)) return false;
  cancelled_ = false;
  done_ = 0;
  total_ = 0;
  return true;
}

void WorkProgress::finish() { running_ = false; }

void WorkProgress::report(std::uint64_t done, std::uint64_t total) {
  // The total is stored before the count, and snapshot() reads them the other way round, so a new
  // count isn't paired with an earlier report's total.
  total_ = total;
  done_ = done;
}

WorkProgress::Snapshot WorkProgress::snapshot() const { return Snapshot{running_, done_, total_}; }

ProgressScope::ProgressScope(WorkProgress& progress) : outer_(current_progress) { current_progress = &progress; }

ProgressScope::~ProgressScope() { current_progress = outer_; }

bool report_progress(std::uint64_t done, std::uint64_t total) {
  if (current_progress == nullptr) return true;
  current_progress->report(done, total);
  return !current_progress->cancelled();
}

bool progress_cancelled() { return current_progress != nullptr && current_progress->cancelled(); }

}  // namespace quillet
