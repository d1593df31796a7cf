// polyglotta-owncsv export PRO.MDB FILE.csv
// polyglotta-owncsv import [--append] PRO.MDB FILE.csv
//
// Export writes the table omat as UTF-8 CSV (FILE "-" is the standard
// output). Import replaces the rows of omat by those of the file, or with
// --append adds them; a bad row aborts the whole import and omat stays as it
// was. Exit status: 0 done, 1 failed, 2 wrong use.
#include "data/owncsv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::cerr << "usage: polyglotta-owncsv export PRO.MDB FILE.csv\n"
               "       polyglotta-owncsv import [--append] PRO.MDB FILE.csv\n"
               "FILE.csv may be - for the standard output or input.\n";
  return 2;
}

int Report(const data::OwnResult& r) {
  for (const data::CsvProblem& p : r.problems) std::cerr << "line " << p.line << ": " << p.message << "\n";
  if (!r.message.empty()) std::cerr << "polyglotta-owncsv: " << r.message << "\n";
  return r.ok() ? 0 : 1;
}

bool ReadAll(const std::string& path, std::string& content) {
  std::ostringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    buf << in.rdbuf();
    if (in.bad()) return false;
  }
  content = buf.str();
  return true;
}

bool WriteAll(const std::string& path, const std::string& content) {
  if (path == "-") {
    std::cout << content;
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  return static_cast<bool>(out);
}

// A plain file name the current folder does not have names the file in the
// user's folder of the polyglotta command ($XDG_DATA_HOME/polyglotta, else
// ~/.local/share/polyglotta) when that has it; the folder is named on stderr.
std::string InUserFolderWhenNotHere(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (file.empty() || file.find('/') != std::string::npos || fs::exists(file, ec)) return file;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path dir;
  if (xdg && xdg[0] == '/')
    dir = fs::path(xdg) / "polyglotta";
  else if (home && home[0] == '/')
    dir = fs::path(home) / ".local/share/polyglotta";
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
    std::string csv;
    const data::OwnResult r = data::ExportOwnWords(InUserFolderWhenNotHere(args[0]), csv);
    if (!r.ok()) return Report(r);
    if (!WriteAll(args[1], csv)) {
      std::cerr << "polyglotta-owncsv: cannot write " << args[1] << "\n";
      return 1;
    }
    std::cerr << "exported " << r.rows << " rows\n";
    return 0;
  }
  if (command == "import") {
    data::ImportMode mode = data::ImportMode::Replace;
    if (args[0] == "--append") {
      mode = data::ImportMode::Append;
      args.erase(args.begin());
    }
    if (args.size() != 2) return Usage();
    std::string content;
    if (!ReadAll(args[1], content)) {
      std::cerr << "polyglotta-owncsv: cannot read " << args[1] << "\n";
      return 1;
    }
    const data::OwnResult r = data::ImportOwnWords(InUserFolderWhenNotHere(args[0]), content, mode);
    if (!r.ok()) return Report(r);
    std::cerr << "imported " << r.rows << " rows\n";
    return 0;
  }
  return Usage();
}
