#pragma once
// The connection text of an external database: "Key=value" pairs cut at ";", keys in any case,
// a value in braces may hold ";" ("}}" inside braces is one "}"). The provider decides the rest:
//   Provider=SQLite;Database=FILE                      (the default provider)
//   Provider=PostgreSQL;Host=;Port=;Database=;User=
//   Provider=ODBC;<an ODBC connection string, passed on as it stands>
// A password never stays in the text: Password= and PWD= (any case) are taken out, so that the
// component can keep it apart, hidden, and the text can be shown, stored and logged.
#include <string>
#include <string_view>
#include <vector>

namespace zelq::sqljoin {

struct TConnectionPair {
  std::string Key;    // trimmed, as typed
  std::string Value;  // trimmed, braces removed
  bool operator==(const TConnectionPair&) const = default;
};

std::vector<TConnectionPair> ParseConnectionPairs(std::string_view iText);
// Pairs written back; a value that would not read back alone (";", braces, blanks at an end)
// goes in braces.
std::string WriteConnectionPairs(const std::vector<TConnectionPair>& iPairs);

enum TProvider { cpSQLite, cpPostgreSQL, cpODBC };

struct TConnectionSettings {
  TProvider Provider = cpSQLite;
  std::string Database;  // SQLite: the file; PostgreSQL: the database name
  std::string Host;
  int Port = 0;  // 0: the driver's default
  std::string User;
  std::string Odbc;  // ODBC: every pair but Provider and the password, as one string
};

// False with a message for an unknown provider or a port that is no number.
bool ParseConnectionString(std::string_view iText, TConnectionSettings& oSettings, std::string& oError);
std::string ConnectionStringOf(const TConnectionSettings& iSettings);

// The text without its password pairs; the last password found in oPassword (empty when none).
std::string TakePassword(std::string_view iText, std::string& oPassword);

}  // namespace zelq::sqljoin
