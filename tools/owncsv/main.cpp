// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-owncsv export PRO.MDB FILE.csv
// polyglotta-owncsv import [--append] PRO.MDB FILE.csv
//
// Export writes the table omat as UTF-8 CSV (FILE "-" is the standard
// output), replacing FILE only when all of it was written. Import replaces
// the rows of omat by those of the file, or with --append adds them; a bad
// row aborts the whole import and omat stays as it was. Exit status: 0 done,
// 1 failed, 2 wrong use.
#include "platform/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "owncsv/owncsv.h"

namespace {

int Usage() {
  std::cerr << "usage: polyglotta-owncsv export PRO.MDB FILE.csv\n"
               "       polyglotta-owncsv import [--append] PRO.MDB FILE.csv\n"
               "FILE.csv may be - for the standard output or input.\n";
  return 2;
}

int Report(const owncsv::OwnResult& r) {
  for (const owncsv::CsvProblem& p : r.problems) std::cerr << "line " << p.line << ": " << p.message << "\n";
  if (!r.message.empty()) std::cerr << "polyglotta-owncsv: " << r.message << "\n";
  return r.ok() ? 0 : 1;
}

// A plain file name the current folder does not have names the file in the
// user's folder of the polyglotta command ($XDG_DATA_HOME/polyglotta, else
// ~/.local/share/polyglotta) when that has it; the folder is named on stderr.
std::string InUserFolderWhenNotHere(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (file.empty() || file.find('/') != std::string::npos || fs::exists(file, ec)) return file;
  const fs::path dir = platform::UserDataFolder();
  if (dir.empty() || !fs::exists(dir / file, ec)) return file;
  std::cerr << "polyglotta-owncsv: using the folder " << dir.string() << "\n";
  return (dir / file).string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3) return Usage();
  const std::string command = args[0];
  args.erase(args.begin());

  if (command == "export") {
    if (args.size() != 2) return Usage();
    const owncsv::OwnResult r = owncsv::ExportOwnWords(InUserFolderWhenNotHere(args[0]), args[1]);
    if (!r.ok()) return Report(r);
    std::cerr << "exported " << r.rows << " rows\n";
    return 0;
  }
  if (command == "import") {
    owncsv::ImportMode mode = owncsv::ImportMode::Replace;
    if (args[0] == "--append") {
      mode = owncsv::ImportMode::Append;
      args.erase(args.begin());
    }
    if (args.size() != 2) return Usage();
    const owncsv::OwnResult r = owncsv::ImportOwnWords(InUserFolderWhenNotHere(args[0]), args[1], mode);
    if (!r.ok()) return Report(r);
    std::cerr << "imported " << r.rows << " rows\n";
    return 0;
  }
  return Usage();
}
