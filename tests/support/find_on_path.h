// SPDX-License-Identifier: GPL-3.0-or-later
// The full path of a program found on PATH (else on /usr/bin:/bin), as the
// test sessions start their servers and helpers; empty when there is none.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace fixture {

inline std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', begin), dirs.size());
    const std::string candidate = dirs.substr(begin, end - begin) + "/" + name;
    if (end > begin && access(candidate.c_str(), X_OK) == 0) return candidate;
    begin = end + 1;
  }
  return {};
}

}  // namespace fixture
