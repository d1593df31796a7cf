// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory word table with the adapter's seek semantics: word indexes in
// the program's word order (text/wordorder.h) on the plain words (a Stored
// table unscrambles its words first), in the column's code page, ties in
// insertion order; ID in numeric order. Records every index choice so a test
// can check the order of choices.
#pragma once

#include "data/collation.h"
#include "data/database.h"
#include "text/codepage.h"
#include "text/wordorder.h"
#include "text/wordtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lookup::testing {

struct FakeRow {
  std::int32_t id = 0;
  std::array<std::string, 6> words;  // kieli1..kieli6, 8-bit codes as the adapter returns them
};

class FakeTable : public data::Table {
 public:
  explicit FakeTable(std::vector<FakeRow> rows, data::WordForm form = data::WordForm::Plain,
                     bool available = true)
      : rows_(std::move(rows)), form_(form), available_(available) {}

  std::vector<std::string> indexChoices;  // every SetIndex name, as passed

  bool Available() const override { return available_; }

  bool SetIndex(std::string_view name) override {
    indexChoices.emplace_back(name);
    if (!available_) return false;
    const std::string n = Fold(name);
    int column = -2;
    if (n == "id") column = -1;
    if (n.size() == 6 && n.starts_with("kieli") && n[5] >= '1' && n[5] <= '6') column = n[5] - '1';
    if (column == -2) return false;
    column_ = column;
    name_ = std::string(name);
    order_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) order_.push_back(i);
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
      if (column_ < 0) return rows_[a].id < rows_[b].id;
      return Compare(Word(a), Word(b)) < 0;
    });
    pos_ = order_.size();
    return true;
  }
  const std::string& IndexName() const override { return name_; }

  void Seek(data::SeekOp op, std::string_view key) override {
    pos_ = order_.size();
    if (column_ < 0) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const int c = Compare(Word(order_[i]), key);
      if (op == data::SeekOp::Equal ? c == 0 : c > 0) {
        pos_ = i;
        break;
      }
    }
    noMatch_ = pos_ == order_.size();
  }
  void Seek(data::SeekOp op, std::int64_t key) override {
    pos_ = order_.size();
    if (column_ >= 0) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const std::int64_t id = rows_[order_[i]].id;
      if (op == data::SeekOp::Equal ? id == key : id > key) {
        pos_ = i;
        break;
      }
    }
    noMatch_ = pos_ == order_.size();
  }
  bool NoMatch() const override { return noMatch_; }

  void MoveNext() override {
    if (pos_ < order_.size()) ++pos_;
  }
  bool Eof() const override { return pos_ >= order_.size(); }

  std::string Field(std::string_view name) const override {
    if (Eof()) return {};
    const std::string n = Fold(name);
    if (n.size() == 6 && n.starts_with("kieli") && n[5] >= '1' && n[5] <= '6')
      return rows_[order_[pos_]].words[static_cast<std::size_t>(n[5] - '1')];
    return {};
  }
  std::int64_t IntField(std::string_view name) const override {
    if (Eof() || Fold(name) != "id") return 0;
    return rows_[order_[pos_]].id;
  }

  // The word tables are never written.
  void AddNew() override {}
  void Edit() override {}
  void SetField(std::string_view, std::string_view) override {}
  void SetField(std::string_view, std::int64_t) override {}
  int Update() override { return 1; }

 private:
  int Compare(std::string_view a, std::string_view b) const {
    const text::CodePage page = text::PageOfLanguage(column_ + 1);
    if (form_ == data::WordForm::Plain) return text::CompareWords(a, b, page);
    return text::CompareWords(text::DecodeWord(a), text::DecodeWord(b), page);
  }
  // Names match with A-Z folded.
  static std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  const std::string& Word(std::size_t row) const {
    return rows_[row].words[static_cast<std::size_t>(column_)];
  }

  std::vector<FakeRow> rows_;
  data::WordForm form_;
  bool available_;
  std::vector<std::size_t> order_;
  std::string name_;
  int column_ = -1;
  std::size_t pos_ = 0;
  bool noMatch_ = true;
};

}  // namespace lookup::testing
