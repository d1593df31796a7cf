// SPDX-License-Identifier: GPL-3.0-or-later
// Base forms per language: BM_First makes a new finder for every question,
// so each one loads the language's analyser (the finder's destruction is not
// timed: a program keeps its analysers to the end); BM_Later asks a loaded
// one.
// --memory prints the resident memory added by loading all six languages.
#include "text/codepage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "baseforms/baseforms.h"

namespace {

struct Sample {
  int language;
  const char* utf8;
};
constexpr Sample kSamples[] = {{1, "talossa"}, {2, "houses"},  {3, "bilarna"},
                               {4, "häuser"},  {5, "majades"}, {6, "файлов"}};

std::string Codes(const Sample& s) {
  return text::Utf8ToCodes(s.utf8, text::PageOfLanguage(s.language));
}

void BM_First(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  const std::string word = Codes(s);
  std::ostringstream quiet;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
    auto finder = std::make_unique<baseforms::BaseForms>(baseforms::DataPaths{}, quiet);
    benchmark::DoNotOptimize(finder->Of(s.language, word));
    state.PauseTiming();
    finder.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_First)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Later(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  const std::string word = Codes(s);
  static baseforms::BaseForms finder;
  finder.Load(s.language);
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
  for (auto _ : state) benchmark::DoNotOptimize(finder.Of(s.language, word));
}
BENCHMARK(BM_Later)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) {
    const long before = ResidentKiB();
    baseforms::BaseForms finder;
    for (const Sample& s : kSamples) {
      finder.Of(s.language, Codes(s));
      std::printf("after language %d: +%.1f MB\n", s.language,
                  static_cast<double>(ResidentKiB() - before) / 1024.0);
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
