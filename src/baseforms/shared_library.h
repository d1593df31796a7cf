// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened with dlopen when an analyser is first needed, so
// that the program does not load it (and what it depends on) at start.
#pragma once

#include <string>

namespace baseforms {

class SharedLibrary {
 public:
  // Empty when the library cannot be loaded; why then says so.
  SharedLibrary(const std::string& name, std::string& why);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Binds *fn to the symbol; false (and why) when it is missing.
  template <typename Fn>
  bool Bind(Fn*& fn, const char* symbol, std::string& why) {
    fn = reinterpret_cast<Fn*>(Find(symbol));
    if (fn == nullptr) why = name_ + " has no " + symbol;
    return fn != nullptr;
  }

 private:
  void* Find(const char* symbol) const;
  std::string name_;
  void* handle_ = nullptr;
};

}  // namespace baseforms
