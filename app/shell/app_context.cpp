/*
 * Checks that the interface and icon are compiled in and returns a context holding the icon,
 * either directly or through a thread with a larger stack. The threaded variant passes its result
 * back through a local Job, which is read only after the join.
 */
#include "app/shell/app_context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/assets/assets.hpp"
#include "app/shell/embedded_icon.hpp"

namespace quillet {

core::Result<AppContext> build_app_context() {
  AppContext context;
  if (find_asset("index.html") == nullptr) return core::make_error("the interface files are missing");
  context.icon_png = EMBEDDED_ICON_32;
  if (context.icon_png.empty()) return core::make_error("the application icon is missing");
  return context;
}

AppContext build_app_context_on_large_stack() {
  constexpr std::size_t STACK_SIZE = 8 * 1024 * 1024;
  // The optional stays empty until the thread stores a result, so "no result" can be told from a
  // failed build.
  struct Job {
    std::optional<core::Result<AppContext>> result;
  } job;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, STACK_SIZE);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        pthread_setname_np(pthread_self(), "quillet-context");
        // This writes into the caller's stack frame, which stays alive because the caller joins
        // before it reads job or returns.
        static_cast<Job*>(data)->result.emplace(build_app_context());
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (!job.result || !job.result->ok()) {
    std::fprintf(stderr, "the generated application context failed during creation: %s\n",
                 job.result ? job.result->error().c_str() : "no result");
    std::exit(101);
  }
  return std::move(job.result->value());
}

}  // namespace quillet
