// A Dialogs double for tests: records each request and answers from a queue
// (nullopt, i.e. Cancel, once the queue is empty).
#pragma once

#include "platform/qt/dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class RecordingDialogs : public Dialogs {
 public:
  struct Request {
    QWidget* parent;
    std::string prompt;
    std::string title;
    std::string defaultText;
  };

  std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    requests.push_back({parent, prompt, title, defaultText});
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Request> requests;
  // Answers for the coming InputBox calls; nullopt stands for Cancel.
  std::deque<std::optional<std::string>> answers;
};

}  // namespace platform
