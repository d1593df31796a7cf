// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_ids.h"

#include <functional>

namespace dictbuild {

// The slot of s: where its number is, or the free slot where it would go.
std::size_t StringIds::Slot(std::string_view s) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = std::hash<std::string_view>()(s) & mask;; k = (k + 1) & mask)
    if (slots_[k] < 0 || (*this)[slots_[k]] == s) return k;
}

int StringIds::Find(std::string_view s) const {
  return slots_.empty() ? -1 : slots_[Slot(s)];
}

int StringIds::Add(std::string_view s) {
  if (2 * (static_cast<std::size_t>(size()) + 1) > slots_.size()) Grow();
  const std::size_t k = Slot(s);
  if (slots_[k] >= 0) return slots_[k];
  text_ += s;
  start_.push_back(static_cast<std::uint32_t>(text_.size()));
  return slots_[k] = size() - 1;
}

// Twice the slots, at most half of them taken.
void StringIds::Grow() {
  slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), -1);
  for (int id = 0; id < size(); ++id) slots_[Slot((*this)[id])] = id;
}

}  // namespace dictbuild
