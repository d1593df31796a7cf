// SPDX-License-Identifier: GPL-3.0-or-later
// A plain Xlib program for the tests that type into other programs: one
// window that takes the keyboard focus, reads keys through an input context
// (Xutf8LookupString) as Xlib programs do, keeps the text, and writes it to
// the file named on the command line after every key (replaced whole).
// BackSpace removes the last character, Return adds a newline.
//   polyglotta_xlib_target FILE [TITLE]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

void Save(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".part";
  if (FILE* f = std::fopen(temporary.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    if (std::fclose(f) == 0) std::rename(temporary.c_str(), path.c_str());
  }
}

void EraseLastCharacter(std::string& text) {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string path = argv[1];
  const char* title = argc > 2 ? argv[2] : "xlib target";
  if (!std::setlocale(LC_ALL, "C.UTF-8") || !XSupportsLocale()) std::setlocale(LC_ALL, "");
  XSetLocaleModifiers("@im=none");

  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const Window w =
      XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 320, 40, 0, BlackPixel(d, 0), WhitePixel(d, 0));
  XStoreName(d, w, title);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(d, w, &hints);
  XSelectInput(d, w, KeyPressMask | FocusChangeMask | StructureNotifyMask);

  XIM im = XOpenIM(d, nullptr, nullptr, nullptr);
  XIC ic = im ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                          XNFocusWindow, w, nullptr)
              : nullptr;
  std::string text;
  Save(path, text);
  XMapWindow(d, w);

  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (XFilterEvent(&event, None)) continue;
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
    } else if (event.type == FocusIn && ic) {
      XSetICFocus(ic);
    } else if (event.type == KeyPress) {
      char buffer[64];
      KeySym sym = NoSymbol;
      Status status = XLookupNone;
      int length;
      if (ic) {
        length = Xutf8LookupString(ic, &event.xkey, buffer, sizeof buffer, &sym, &status);
        if (status != XLookupChars && status != XLookupBoth) length = 0;
      } else {
        length = XLookupString(&event.xkey, buffer, sizeof buffer, &sym, nullptr);
      }
      if (sym == XK_BackSpace) {
        EraseLastCharacter(text);
      } else if (sym == XK_Return || sym == XK_KP_Enter) {
        text += '\n';
      } else if (length > 0) {
        text.append(buffer, static_cast<size_t>(length));
      } else {
        continue;
      }
      Save(path, text);
    }
  }
}
