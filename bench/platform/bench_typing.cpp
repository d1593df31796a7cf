// SPDX-License-Identifier: GPL-3.0-or-later
// X11Desktop::TypeText for one 20-character translation into the Xlib
// target, with the Finnish layout: Cyrillic letters, none of which the
// keymap has, against Latin letters that it has. At the end the target's
// file is compared with everything typed.
//   bench_typing [benchmark flags]
#include "platform/qt/x11_desktop.h"

#include <stdlib.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/x11_session.h"

namespace {

platform::X11Desktop* g_desktop = nullptr;
std::string g_typed;

void TypeRepeatedly(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
    if (!g_desktop->TypeText(text)) {
      state.SkipWithError("TypeText failed");
      return;
    }
    g_typed += text;
  }
  state.SetLabel(text);
}

// 20 characters, 12 of them different, all missing from the Finnish keymap.
void BM_TypeMissingLetters(benchmark::State& state) {
  TypeRepeatedly(state, "человеконенавистница");
}
// 20 characters that the Finnish keymap has, with and without Shift.
void BM_TypeKeymapLetters(benchmark::State& state) {
  TypeRepeatedly(state, "Pocket dictionaries!");
}

// Fixed counts: the target rewrites its whole file after every key, so a
// long run would outpace it.
BENCHMARK(BM_TypeMissingLetters)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_TypeKeymapLetters)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const std::string why = x11test::StartSession(); !why.empty()) {
    std::fprintf(stderr, "no X11 session: %s\n", why.c_str());
    return 1;
  }
  int status = 1;
  std::string dir = (std::filesystem::temp_directory_path() / "polyglotta-bench-typing-XXXXXX").string();
  if (mkdtemp(dir.data())) {
    const std::string file = dir + "/typed.txt";
    x11test::View view;
    platform::X11Desktop desktop;
    g_desktop = &desktop;
    auto target = std::make_unique<x11test::Program>(
        std::vector<std::string>{POLYGLOTTA_XLIB_TARGET, file, "bench target"});
    const unsigned long window = view.ok() ? view.WaitForWindow("bench target") : 0;
    if (x11test::RunProgram({"setxkbmap", "fi"}) != 0 || window == 0 || !desktop.SetActiveWindow(window)) {
      std::fprintf(stderr, "the Finnish layout or the target window is not there\n");
    } else {
      benchmark::RunSpecifiedBenchmarks();
      std::string arrived;
      for (int i = 0; i < 500 && (arrived = ReadAll(file)) != g_typed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const bool intact = arrived == g_typed;
      std::printf("%zu bytes typed, arrived %s\n", g_typed.size(), intact ? "intact" : "DIFFERENT");
      if (!intact) {
        const auto diff = std::mismatch(arrived.begin(), arrived.end(), g_typed.begin(), g_typed.end());
        std::printf("first difference at byte %td of %zu arrived\n", diff.first - arrived.begin(),
                    arrived.size());
      }
      status = intact ? 0 : 1;
    }
    target.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  x11test::StopSession();
  benchmark::Shutdown();
  return status;
}
