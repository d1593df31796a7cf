// SPDX-License-Identifier: GPL-3.0-or-later
// A Dialogs double for tests: records each request and answers from a queue
// (nullopt, i.e. Cancel, once the queue is empty).
#pragma once

#include "platform/qt/dialogs.h"

#include <algorithm>
#include <cctype>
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

  std::optional<std::string> ChooseFont(QWidget* parent, const std::string& face,
                                        const std::string& title) override {
    fontRequests.push_back({parent, face, title});
    if (fontAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
  }

  // Faces count as installed when listed here, without regard to case.
  bool FontInstalled(const std::string& face) override {
    fontQueries.push_back(face);
    for (const std::string& f : installedFonts)
      if (f.size() == face.size() && std::equal(f.begin(), f.end(), face.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return true;
    return false;
  }

  std::vector<Request> requests;
  // Answers for the coming InputBox calls; nullopt stands for Cancel.
  std::deque<std::optional<std::string>> answers;

  struct FontRequest {
    QWidget* parent;
    std::string face;
    std::string title;
  };
  std::vector<FontRequest> fontRequests;
  // Answers for the coming ChooseFont calls; nullopt stands for Cancel.
  std::deque<std::optional<std::string>> fontAnswers;
  std::vector<std::string> installedFonts;
  std::vector<std::string> fontQueries;
};

}  // namespace platform
