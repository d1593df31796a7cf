// SPDX-License-Identifier: GPL-3.0-or-later
// A Messages double for tests: records every box that would have been shown
// and answers Yes/No boxes from a queue (No once the queue is empty).
#pragma once

#include "platform/messages.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

class RecordingMessages : public Messages {
 public:
  enum class Kind { Message, YesNo };

  struct Box {
    Kind kind;
    std::string text;
    std::string caption;
    MessageIcon icon;
  };

  void Show(const std::string& text, const std::string& caption, MessageIcon icon) override {
    boxes.push_back({Kind::Message, text, caption, icon});
  }

  bool Ask(const std::string& text, const std::string& caption, MessageIcon icon) override {
    boxes.push_back({Kind::YesNo, text, caption, icon});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // Texts of all boxes in the order they were shown.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes) texts.push_back(box.text);
    return texts;
  }

  std::vector<Box> boxes;
  // Answers for the coming Yes/No boxes, true for Yes.
  std::deque<bool> answers;
};

}  // namespace platform
