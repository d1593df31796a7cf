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

}  // namespace glance::bench
