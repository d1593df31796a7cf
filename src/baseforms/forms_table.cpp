// SPDX-License-Identifier: GPL-3.0-or-later
// Estonian through a table of inflected forms: lines "form TAB lemma",
// sorted by the form's bytes, linked into the program as read-only data
// (data/et-forms.tsv.xz, decompressed by the build). It has a section of its
// own, which the linker places apart from the rest of the read-only data, so
// that no page of it is mapped before the table is first used.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "baseforms/analyser.h"

// The table's bytes, between these two symbols.
extern "C" const char polyglotta_et_forms[];
extern "C" const char polyglotta_et_forms_end[];

asm(".section .lrodata.polyglotta_et_forms,\"a\"\n"
    ".balign 4096\n"
    ".global polyglotta_et_forms\n"
    ".global polyglotta_et_forms_end\n"
    "polyglotta_et_forms:\n"
    ".incbin \"" POLYGLOTTA_ET_FORMS
    "\"\n"
    "polyglotta_et_forms_end:\n"
    ".byte 0\n"
    ".previous\n");

namespace baseforms {
namespace {

class FormsTable final : public Analyser {
 public:
  explicit FormsTable(std::string_view table) : table_(table) {
    std::size_t at = 0;
    while (at < table_.size()) {
      starts_.push_back(static_cast<std::uint32_t>(at));
      const std::size_t end = table_.find('\n', at);
      at = end == std::string_view::npos ? table_.size() : end + 1;
    }
  }

  bool Ready() const { return !starts_.empty(); }

  std::vector<BaseForm> Analyse(const Word& word) override {
    std::vector<BaseForm> out;
    const auto less = [this](std::uint32_t line, std::string_view w) { return Form(line) < w; };
    for (auto it = std::lower_bound(starts_.begin(), starts_.end(), std::string_view(word.lower), less);
         it != starts_.end() && Form(*it) == word.lower; ++it)
      out.push_back({std::string(Lemma(*it)), Origin::FormsTable});
    // The table lists a form's lemmas in its source's order. The lemma that
    // keeps more of the form's beginning is mostly the one meant (keele:
    // keel before kee; sellele: see before need).
    const auto kept = [&word](const BaseForm& b) {
      std::size_t n = 0;
      while (n < b.word.size() && n < word.lower.size() && b.word[n] == word.lower[n]) ++n;
      return n;
    };
    std::stable_sort(out.begin(), out.end(),
                     [&kept](const BaseForm& a, const BaseForm& b) { return kept(a) > kept(b); });
    return out;
  }

 private:
  std::string_view Line(std::uint32_t start) const {
    const std::size_t end = table_.find('\n', start);
    return table_.substr(start, (end == std::string_view::npos ? table_.size() : end) - start);
  }
  std::string_view Form(std::uint32_t start) const {
    const std::string_view line = Line(start);
    return line.substr(0, line.find('\t'));
  }
  std::string_view Lemma(std::uint32_t start) const {
    const std::string_view line = Line(start);
    const std::size_t tab = line.find('\t');
    return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }

  std::string_view table_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace

std::unique_ptr<Analyser> MakeEstonianForms(std::string& why) {
  const std::string_view table(polyglotta_et_forms,
                               static_cast<std::size_t>(polyglotta_et_forms_end - polyglotta_et_forms));
  auto t = std::make_unique<FormsTable>(table);
  if (!t->Ready()) {
    why = "the forms table is empty";
    return nullptr;
  }
  return t;
}

}  // namespace baseforms
