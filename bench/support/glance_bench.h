// SPDX-License-Identifier: GPL-3.0-or-later
// What the Glance benchmarks share: the event loop run until something has
// happened, the Qt target's field read from the file it writes, and the
// figures (milliseconds, nearest-rank percentiles).
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace glance::bench {

using Clock = std::chrono::steady_clock;

// Runs the event loop until done() or the time is up.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    usleep(200);
  }
  return true;
}

// Runs the event loop for a while.
inline void Pause(std::chrono::milliseconds time) {
  WaitFor([] { return false; }, time);
}

// The file's contents; empty when it cannot be read.
inline std::string ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

inline double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank percentile of a non-empty list.
inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto rank =
      static_cast<std::size_t>(std::max(1.0, std::ceil(p / 100 * static_cast<double>(v.size()))));
  return v[rank - 1];
}

// The Wayland and portal benchmarks' table: per scenario the median and
// the 95th percentile from the copy to the last key, and how many copies
// the timer's tick handled instead of the copy itself.
inline void PrintCopyHeading() {
  std::printf("%-55s %6s %12s %12s %9s\n", "scenario", "runs", "median", "p95", "by timer");
}
inline void PrintCopyRow(const char* scenario, const std::vector<double>& ms, int byTimer) {
  if (ms.empty()) return;
  std::printf("%-55s %6zu %9.1f ms %9.1f ms %9d\n", scenario, ms.size(), Percentile(ms, 50),
              Percentile(ms, 95), byTimer);
  std::fflush(stdout);
}

}  // namespace glance::bench
