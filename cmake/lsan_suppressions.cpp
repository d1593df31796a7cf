// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the tests of a sanitizer build: leaks that LeakSanitizer finds
// in system libraries and that are not the program's. The D-Bus client
// library keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
