// CPU-time measurement shared by the window benchmarks.
#pragma once

#include <ctime>

// Thread CPU time: on a shared machine, time spent waiting for a core is not ours.
inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU seconds that one call of f takes.
inline double seconds_of(const auto& f) {
  const double t0 = cpu_seconds();
  f();
  return cpu_seconds() - t0;
}
