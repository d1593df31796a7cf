// SPDX-License-Identifier: GPL-3.0-or-later
// Distinct strings numbered 0, 1, ... in the order they are first added, kept
// end to end in one buffer with an open-addressing index of the numbers: a
// fraction of the memory of a map of strings (the builder's peak memory).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictbuild {

class StringIds {
 public:
  // The number of s; -1 when it was never added.
  int Find(std::string_view s) const;
  // The number of s, numbering it when new.
  int Add(std::string_view s);
  // The text of a number. Valid until the next Add.
  std::string_view operator[](int id) const {
    return std::string_view(text_).substr(start_[id], start_[id + 1] - start_[id]);
  }
  int size() const { return static_cast<int>(start_.size()) - 1; }

 private:
  std::size_t Slot(std::string_view s) const;
  void Grow();

  std::string text_;
  std::vector<std::uint32_t> start_{0};  // where each number's text starts, and one past the last
  std::vector<int> slots_;               // numbers by hash, -1 free; a power of two long
};

}  // namespace dictbuild
