// SPDX-License-Identifier: GPL-3.0-or-later
// A base-form finder that answers from a table the test gives, and counts
// the questions. Words in the program's codes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "baseforms/baseforms.h"

namespace fixture {

class FakeFinder final : public baseforms::Finder {
 public:
  using Key = std::pair<int, std::string>;
  explicit FakeFinder(std::map<Key, std::vector<baseforms::BaseForm>> answers = {})
      : answers_(std::move(answers)) {}

  std::vector<baseforms::BaseForm> Of(int language, std::string_view word) override {
    ++asked;
    const auto a = answers_.find({language, std::string(word)});
    return a == answers_.end() ? std::vector<baseforms::BaseForm>{} : a->second;
  }

  int asked = 0;

 private:
  std::map<Key, std::vector<baseforms::BaseForm>> answers_;
};

}  // namespace fixture
