// SPDX-License-Identifier: GPL-3.0-or-later
#include "baseforms/shared_library.h"

#include <dlfcn.h>

namespace baseforms {

SharedLibrary::SharedLibrary(const std::string& name, std::string& why) : name_(name) {
  // RTLD_NOW resolves the library's undefined symbols here, so an unresolved one fails the load
  // and not a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
  handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = ::dlerror();
    why = error != nullptr ? error : "cannot load " + name;
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* SharedLibrary::Find(const char* symbol) const {
  return handle_ != nullptr ? ::dlsym(handle_, symbol) : nullptr;
}

}  // namespace baseforms
