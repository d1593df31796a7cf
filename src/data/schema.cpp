// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/schema.h"

#include "data/collation.h"
#include "text/codepage.h"

namespace data {
namespace {

// The index of one language column, ordered by that column's word collation.
std::string ColumnIndexSql(const std::string& t, int n, WordForm form) {
  // For kaikki and 1 this begins CREATE INDEX kaikki_Kieli1 ON kaikki (kieli1 COLLATE, followed by
  // the collation for that language's code page.
  const std::string k = std::to_string(n);
  return "CREATE INDEX " + t + "_Kieli" + k + " ON " + t + " (kieli" + k + " COLLATE " +
         WordCollation(form, text::PageOfLanguage(n)) + ");\n";
}

}  // namespace

std::string WordTableSql(std::string_view table) {
  const std::string t(table);
  // ID is neither a primary key nor unique, so the table itself accepts the same ID twice.
  std::string sql = "CREATE TABLE " + t + " (ID INTEGER NOT NULL";
  for (int n = 1; n <= kLanguageCount; ++n) sql += ", kieli" + std::to_string(n) + " TEXT";
  sql += ");\nCREATE INDEX " + t + "_ID ON " + t + " (ID);\n";
  // The comparison is exact, including case: any name but kaikki gets the plain word form.
  const WordForm form = table == "kaikki" ? WordForm::Stored : WordForm::Plain;
  for (int n = 1; n <= kLanguageCount; ++n) sql += ColumnIndexSql(t, n, form);
  return sql;
}

std::string ExplanationTableSql() {
  return "CREATE TABLE selitys (numero INTEGER NOT NULL, selitys TEXT);\n"
         "CREATE INDEX numerohaku ON selitys (numero);\n";
}

}  // namespace data
