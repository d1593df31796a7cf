#include "data/schema.h"

namespace data {

std::string WordTableSql(std::string_view table) {
  const std::string t(table);
  std::string sql = "CREATE TABLE " + t + " (ID INTEGER NOT NULL";
  for (int n = 1; n <= kLanguageCount; ++n) sql += ", kieli" + std::to_string(n) + " TEXT";
  sql += ");\nCREATE INDEX " + t + "_ID ON " + t + " (ID);\n";
  for (int n = 1; n <= kLanguageCount; ++n) {
    const std::string k = std::to_string(n);
    sql += "CREATE INDEX " + t + "_Kieli" + k + " ON " + t + " (kieli" + k + " COLLATE NOCASE);\n";
  }
  return sql;
}

std::string ExplanationTableSql() {
  return "CREATE TABLE selitys (numero INTEGER NOT NULL, selitys TEXT);\n"
         "CREATE INDEX numerohaku ON selitys (numero);\n";
}

}  // namespace data
