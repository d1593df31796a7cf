// SPDX-License-Identifier: GPL-3.0-or-later
// Timing helper shared by the lookup benchmarks: one lookup per word, each
// timed on its own, and the median reported as the iteration's time (use it
// with UseManualTime), so a few slow words do not decide the figure.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace bench {

template <typename LookUp>
void TimeEachWord(benchmark::State& state, const std::vector<std::string>& words, LookUp lookUp) {
  std::vector<double> times(words.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if constexpr (std::is_void_v<decltype(lookUp(words[i]))>) {
        lookUp(words[i]);
      } else {
        auto r = lookUp(words[i]);
        benchmark::DoNotOptimize(r);
      }
      times[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    state.SetIterationTime(times[times.size() / 2]);
  }
  state.counters["words"] = static_cast<double>(words.size());
}

}  // namespace bench
