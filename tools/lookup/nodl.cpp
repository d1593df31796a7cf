// The statically linked tool loads no SQLite extension. SQLite's calls of
// dlopen are redirected here at link time (--wrap=dlopen), so a static
// program never reaches the C library's loader, which needs the shared
// libraries it was meant to replace: loading any extension fails cleanly.
extern "C" void* __wrap_dlopen(const char*, int) {
  return nullptr;
}
