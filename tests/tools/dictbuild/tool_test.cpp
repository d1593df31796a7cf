// SPDX-License-Identifier: GPL-3.0-or-later
// The whole builder on the fixture world: run as a process, files read back.
#include "data/collation.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sys/wait.h>

#include "fixtures.h"

namespace dictbuild {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string output;
};

Result RunTool(const std::string& args) {
  Result r;
  FILE* p = popen((std::string(DICTBUILD_EXE) + " " + args + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class BuilderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("dictbuild-tool-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    testing::WriteDictdWorld((root_ / "dictd").string());
    testing::WriteCldrWorld((root_ / "cldr").string());
    testing::WriteWordnetWorld((root_ / "omw").string(), (root_ / "wordnet").string());
    testing::WriteEstonianWorld(root_.string());
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Args() const {
    return "--dictd-dir '" + (root_ / "dictd").string() + "' --cldr-dir '" + (root_ / "cldr").string() +
           "' --omw-dir '" + (root_ / "omw").string() + "' --wordnet-dir '" + (root_ / "wordnet").string() +
           "' --out '" + (root_ / "out").string() + "'";
  }

  // kaikki decoded: Finnish field (for a row without Finnish "- " and its first
  // filled field) -> the six fields.
  std::map<std::string, std::vector<std::string>> Rows() const {
    std::map<std::string, std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2((root_ / "out" / "PRO.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki ORDER BY ID",
                       -1, &st, nullptr);
    int expected_id = 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
      EXPECT_EQ(sqlite3_column_int(st, 0), expected_id++);
      std::vector<std::string> f;
      for (int l = 0; l < 6; ++l) {
        const auto page = l == 5 ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252;
        const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(st, l + 1));
        f.push_back(text::CodesToUtf8(text::DecodeWord(text::Utf8ToCodes(stored, page)), page));
      }
      std::string key = f[0];
      for (std::size_t l = 1; key == "-" && l < f.size(); ++l)
        if (f[l] != "-") key = "- " + f[l];
      rows[key] = f;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }

  static std::string One(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string v = "(error)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  }

  // Runs SQL on a file of the program, its word collations registered.
  static void Write(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    data::RegisterWordCollations(db);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << sql;
    sqlite3_free(msg);
    sqlite3_close(db);
  }

  std::string IdOf(const std::string& finnish) const {
    const auto w = text::CodePage::Western1252;
    return One(root_ / "out" / "PRO.MDB", "SELECT ID FROM kaikki WHERE kieli1 = '" +
                                              text::CodesToUtf8(text::EncodeWord(finnish), w) + "'");
  }

  fs::path root_;
};

TEST_F(BuilderTool, BuildsTheSixLanguageRowsInStoredForm) {
  const Result r = RunTool(Args());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("entries: 20"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("time:"), std::string::npos) << r.output;

  const auto rows = Rows();
  using V = std::vector<std::string>;
  // Several index keys of talo gave one row; Russian by agreeing pivots, stress mark gone.
  EXPECT_EQ(rows.at("talo 1"), (V{"talo 1", "house", "hus -et 1", "Haus n 1", "maja", "дом 1"}));
  // The further English translation "home" is findable in a row of its own, of the same sense.
  EXPECT_EQ(rows.at("talo 2"), (V{"talo 2", "home", "hus -et 2", "Haus n 2", "-", "дом 2"}));
  // The CLDR number word matched the numeral row, not the spruce; the
  // frequency lists make the number the first sense, before the source's order.
  EXPECT_EQ(rows.at("kuusi 1"), (V{"kuusi 1", "six", "sex", "sechs", "kuus", "шесть"}));
  EXPECT_EQ(rows.at("kuusi 2"), (V{"kuusi 2", "spruce", "gran", "-", "-", "-"}));
  // German alone, through words of two senses, gives no Russian; Polish agrees
  // with German on the hand.
  EXPECT_EQ(rows.at("käsi 1"), (V{"käsi 1", "hand", "hand", "Hand f 1", "-", "рука"}));
  EXPECT_EQ(rows.at("käsi 2"), (V{"käsi 2", "arm", "arm -en", "Arm m 1", "-", "-"}));
  EXPECT_EQ(rows.at("kala"), (V{"kala", "-", "fisk -en", "Fisch m 1", "-", "-"}));
  // The German-Russian words that no row has come as rows of the two words.
  EXPECT_EQ(rows.at("- Fisch m 2"), (V{"-", "-", "-", "Fisch m 2", "-", "рыба"}));
  EXPECT_EQ(rows.at("- Fisch m 3"), (V{"-", "-", "-", "Fisch m 3", "-", "Рыбы"}));
  EXPECT_EQ(rows.at("- Hand f 2"), (V{"-", "-", "-", "Hand f 2", "-", "почерк"}));
  EXPECT_EQ(rows.at("- Arm m 2"), (V{"-", "-", "-", "Arm m 2", "-", "рукав"}));
  // The wordnet synset that holds tyttö and girl gives Estonian and Russian; an
  // Estonian word without a row gets one from its synset, the mis-encoded one none.
  EXPECT_EQ(rows.at("tyttö"), (V{"tyttö", "girl", "flicka -n", "Mädchen n", "tüdruk", "девочка"}));
  EXPECT_EQ(rows.at("juusto"), (V{"juusto", "cheese", "ost", "Käse", "juust", "сыр"}));
  // English-Finnish adds the Finnish words only it has, with the English word
  // that gives each first.
  EXPECT_EQ(rows.at("auki"), (V{"auki", "open 2", "-", "-", "-", "-"}));
  EXPECT_EQ(rows.at("rahaton"), (V{"rahaton", "broke", "-", "-", "-", "-"}));
  EXPECT_EQ(rows.at("olla"), (V{"olla", "be", "-", "-", "-", "-"}));
  EXPECT_EQ(rows.at("hymy"), (V{"hymy", "smile", "leende", "Lächeln", "naeratus", "улыбка"}));
  EXPECT_EQ(rows.at("suomi"), (V{"suomi", "Finnish", "finska", "Finnisch", "soome", "финский"}));
  // A unit name that CLDR leaves untranslated is no row.
  EXPECT_EQ(rows.at("metri"), (V{"metri", "meter", "meter", "Meter", "meeter", "метр"}));
  EXPECT_EQ(rows.count("osaji [JP]"), 0u);
  EXPECT_EQ(rows.size(), 20u);

  // The stored text is the scrambled codes as UTF-8.
  const fs::path pro = root_ / "out" / "PRO.MDB";
  const auto w = text::CodePage::Western1252;
  EXPECT_EQ(One(pro, "SELECT count(*) FROM kaikki WHERE kieli2 = '" +
                         text::CodesToUtf8(text::EncodeWord("house"), w) + "'"),
            "1");
  EXPECT_EQ(One(pro, "SELECT count(*) FROM kaikki WHERE kieli5 = '-'"), "13");
  EXPECT_EQ(One(pro, "SELECT count(*) FROM omat"), "0");
  EXPECT_EQ(One(pro,
                "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('kaikki_ID', "
                "'kaikki_Kieli1', 'kaikki_Kieli2', 'kaikki_Kieli3', 'kaikki_Kieli4', 'kaikki_Kieli5', "
                "'kaikki_Kieli6', 'omat_ID', 'omat_Kieli1', 'omat_Kieli6')"),
            "10");
  EXPECT_NE(One(pro, "SELECT group_concat(teksti) FROM lisenssi").find("CC BY-SA 3.0"), std::string::npos);

  // Explanations under the entry's ID: part of speech, definition, the further translation.
  const std::string talo_id = One(
      pro, "SELECT ID FROM kaikki WHERE kieli2 = '" + text::CodesToUtf8(text::EncodeWord("house"), w) + "'");
  const fs::path expl = root_ / "out" / "SELITYs.MDB";
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = " + talo_id),
            "s. rakennus asumista varten\nen: home");
  EXPECT_EQ(One(expl, "SELECT count(*) FROM sqlite_master WHERE name = 'numerohaku'"), "1");
}

TEST_F(BuilderTool, ItsDictionaryPassesTheCheckOverEveryEntry) {
  ASSERT_EQ(RunTool(Args()).status, 0);
  const Result check = RunTool("--check '" + (root_ / "out").string() + "'");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("homonym rows that translate alike: 0"), std::string::npos) << check.output;
  EXPECT_NE(RunTool("--check '" + (root_ / "missing").string() + "'").status, 0);
}

TEST_F(BuilderTool, ARerunReplacesTheFilesAndLeavesNoTemporaryOnes) {
  ASSERT_EQ(RunTool(Args()).status, 0);
  fs::remove(root_ / "dictd" / "freedict-fin-deu.index");
  testing::WriteDictd((root_ / "dictd").string(), "freedict-fin-deu", {});
  const Result again = RunTool(Args());
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(Rows().at("talo 1")[3], "Haus n 1");  // now from the reverse file, confirmed by Swedish
  // The reverse file's number row and the CLDR one are one sense, merged.
  EXPECT_EQ(Rows().count("kuusi 1") ? Rows().at("kuusi 1")[3] : "", "sechs");
  for (const auto& e : fs::directory_iterator(root_ / "out"))
    EXPECT_EQ(e.path().extension(), ".MDB") << e.path();
}

TEST_F(BuilderTool, ARebuildKeepsOwnWordsAndChangedExplanations) {
  ASSERT_EQ(RunTool(Args()).status, 0);
  const fs::path pro = root_ / "out" / "PRO.MDB", expl = root_ / "out" / "SELITYs.MDB";
  EXPECT_EQ(One(pro, "PRAGMA user_version"), "4");
  const std::string talo = IdOf("talo 1"), olla = IdOf("olla"), tytto = IdOf("tyttö");
  const std::string tytto_text = One(expl, "SELECT selitys FROM selitys WHERE numero = " + tytto);
  // The user's own words: one numbered among the entries (as 3), one above
  // them; the explanation of 3 was saved on the own word.
  Write(pro,
        "INSERT INTO omat VALUES (3, 'mökki', 'cottage', NULL, '-', '-', '-');"
        "INSERT INTO omat VALUES (1000005, 'sauna', 'sauna', 'bastu', 'Sauna', 'saun', 'сауна')");
  Write(expl, "UPDATE selitys SET selitys = 'oma: talo on koti' WHERE numero = " + talo +
                  "; UPDATE selitys SET selitys = 'mökin selitys' WHERE numero = 3"
                  "; INSERT INTO selitys VALUES (" +
                  olla +
                  ", 'olla on verbi')"
                  "; INSERT INTO selitys VALUES (1000005, 'löylyä')"
                  "; INSERT INTO selitys VALUES (77, 'ei kenenkään, \"lainattu\"')");

  // A changed source: a new first entry moves every number, olla is gone.
  testing::WriteDictd((root_ / "dictd").string(), "freedict-fin-eng",
                      {{"aamu <n>\nmorning\npäivän alku\n"},
                       {"talo /tˈalo/ <n>\nhouse, home\nrakennus asumista varten\n"},
                       {"kuusi /kˈuːsɪ/ <n>\nspruce\nkuusipuu\n"},
                       {"kuusi /kˈuːsɪ/ <numeral>\nsix\nnumero 6\n"},
                       {"käsi /kˈæsɪ/ <n>\n1. hand\nyläraajan kärkiosa\n2. arm\nkoko yläraaja olkapäästä\n"},
                       {"tyttö /tˈytːø/ <n>\ngirl\nnuori nainen\n"}});
  const Result r = RunTool(Args());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(IdOf("talo 1"), talo);

  // Own words: all kept, the one below the bound renumbered above the others.
  EXPECT_EQ(One(pro, "SELECT group_concat(ID || ' ' || kieli1, ', ') FROM (SELECT * FROM omat ORDER BY ID)"),
            "1000005 sauna, 1000006 mökki");
  EXPECT_EQ(One(pro, "SELECT count(*) FROM omat WHERE kieli3 IS NULL"), "1");
  EXPECT_NE(r.output.find("own word 3 is now 1000006"), std::string::npos) << r.output;
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = 1000006"), "mökin selitys");
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = 1000005"), "löylyä");
  EXPECT_EQ(One(expl, "SELECT count(*) FROM selitys WHERE selitys = 'mökin selitys'"), "1");
  // The changed explanation follows its words; an unchanged one is the new build's.
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = " + IdOf("talo 1")), "oma: talo on koti");
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = " + IdOf("tyttö")), tytto_text);
  // What has no entry now is in the CSV that the output names.
  const fs::path csv = root_ / "out" / "unplaced-explanations.csv";
  EXPECT_NE(r.output.find(csv.string()), std::string::npos) << r.output;
  std::ifstream in(csv, std::ios::binary);
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lines, "numero,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6,selitys\r\n" + olla +
                       ",olla,be,-,-,-,-,olla on verbi\r\n"
                       "77,,,,,,,\"ei kenenkään, \"\"lainattu\"\"\"\r\n");

  // A first-edition file has no record: an explanation the build would write
  // is the build's, a different one the user's.
  Write(pro, "DROP TABLE kirjoitetut; PRAGMA user_version = 2");
  const Result old = RunTool(Args());
  ASSERT_EQ(old.status, 0) << old.output;
  EXPECT_NE(old.output.find("edition 2, without a record"), std::string::npos) << old.output;
  EXPECT_NE(old.output.find("1 changed explanations on entries, 2 on own words"), std::string::npos)
      << old.output;
  EXPECT_EQ(One(expl, "SELECT selitys FROM selitys WHERE numero = " + IdOf("talo 1")), "oma: talo on koti");
  EXPECT_EQ(One(pro, "SELECT count(*) FROM omat"), "2");
  EXPECT_EQ(One(pro, "PRAGMA user_version"), "4");
  EXPECT_TRUE(fs::exists(root_ / "out" / "unplaced-explanations.csv"));  // the earlier CSV is not overwritten
}

TEST_F(BuilderTool, AnUnreadableOldFileStopsTheBuildAndStaysAsItWas) {
  fs::create_directories(root_ / "out");
  std::ofstream(root_ / "out" / "PRO.MDB", std::ios::binary) << "not a database, but maybe the user's";
  const Result r = RunTool(Args());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("PRO.MDB"), std::string::npos) << r.output;
  std::ifstream in(root_ / "out" / "PRO.MDB", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "not a database, but maybe the user's");
}

TEST_F(BuilderTool, AMissingSourceFailsNamingItAndItsPackage) {
  fs::remove(root_ / "dictd" / "freedict-swe-rus.dict.dz");
  const Result r = RunTool(Args());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("freedict-swe-rus"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("dict-freedict-swe-rus"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(root_ / "out" / "PRO.MDB"));

  testing::WriteDictdWorld((root_ / "dictd").string());
  fs::remove_all(root_ / "cldr" / "cldr-rbnf");
  const Result c = RunTool(Args());
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.output.find("cldr-rbnf"), std::string::npos) << c.output;
}

}  // namespace
}  // namespace dictbuild
