// SPDX-License-Identifier: GPL-3.0-or-later
// Makes GLOSSA.INI of the given number of MiB of blank lines in a new
// temporary folder, runs one ReadSettings or WriteSettings there and prints
// its wall time. The file is written in small pieces, so the process's peak
// memory is what the settings code itself takes.
//
//   bench_settings_once read|write MIB
#include "settings/settings.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[1]) != "read" && std::string_view(argv[1]) != "write")) {
    std::fprintf(stderr, "usage: %s read|write MIB\n", argv[0]);
    return 2;
  }
  const bool write = std::string_view(argv[1]) == "write";
  const long mib = std::atol(argv[2]);

  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "bench_settings.XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr || ::chdir(dir.c_str()) != 0) return 1;
  {
    std::ofstream out(settings::kFileName, std::ios::binary);
    const std::string chunk(64 * 1024, '\n');
    for (long i = 0; i < mib * 16; ++i) out << chunk;
  }

  settings::Settings values;
  values.OnTop = -1;
  const auto start = std::chrono::steady_clock::now();
  if (write) {
    settings::WriteSettings(values);
  } else {
    values = settings::ReadSettings();
  }
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %ld MiB: %.1f ms (ListLength %d)\n", argv[1], mib, ms, values.ListLength);

  if (::chdir("/") != 0) return 1;
  fs::remove_all(dir);
  return 0;
}
