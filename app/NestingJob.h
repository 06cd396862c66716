// One search of the best sheet layouts in a worker thread: a copy of the state it works on,
// its result, and the flags the window and the worker share.
#pragma once

#include <QElapsedTimer>
#include <atomic>
#include <cstdint>

#include "cone/BestNesting.h"
#include "cone/CalculationState.h"

class QThread;

struct NestingJob {
  CalculationState state;
  nesting::BestLayouts result;
  std::atomic<bool> cancel{false};
  std::atomic<int> permille{0};  // progress, written by the worker
  QThread* thread = nullptr;
  uint64_t number = 0;  // which search of the window's this is
  QElapsedTimer clock;
};
