// SPDX-License-Identifier: GPL-3.0-or-later
// packaging_sources DIR: writes the builder's tiny test sources into
// DIR/dictd, DIR/cldr, DIR/omw-wikt, DIR/wordnet, DIR/wikt-et-en and
// DIR/panlex-et-fi, the layout the launcher
// looks for beside an installed dictionary.
#include <cstdio>
#include <string>

#include "tools/dictbuild/fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: packaging_sources DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  dictbuild::testing::WriteDictdWorld(dir + "/dictd");
  dictbuild::testing::WriteCldrWorld(dir + "/cldr");
  dictbuild::testing::WriteWordnetWorld(dir + "/omw-wikt", dir + "/wordnet");
  dictbuild::testing::WriteEstonianWorld(dir);
  return 0;
}
