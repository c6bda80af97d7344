/*
 * Turns connection text into pairs and settings and back, with the pair list as the form in
 * between. The parser cuts and unquotes, the writer quotes where the parser would otherwise read
 * another value, and the functions below build on these two. The settings functions drop password
 * pairs in both directions, so a caller that needs the password takes it from the text with
 * TakePassword first.
 */
#include "zelq/sqljoin/ConnectionString.h"

#include "zelq/client/TextHelpers.h"

namespace zelq::sqljoin {

using client::SameTextNoTrim;
using client::Trim;

std::vector<TConnectionPair> ParseConnectionPairs(std::string_view iText) {
  std::vector<TConnectionPair> pairs;
  std::size_t i = 0;
  while (i < iText.size()) {
    // Whichever of the two comes first decides: in "abc;Host=x" the ";" ends the part "abc", which
    // would otherwise become the start of a key "abc;Host".
    const std::size_t equal = iText.find_first_of("=;", i);
    if (equal == std::string_view::npos || iText[equal] == ';') {
      // A part without "=" carries nothing.
      if (equal == std::string_view::npos) break;
      i = equal + 1;
      continue;
    }
    TConnectionPair pair;
    pair.Key = Trim(iText.substr(i, equal - i));
    std::size_t v = equal + 1;
    while (v < iText.size() && iText[v] == ' ') ++v;
    if (v < iText.size() && iText[v] == '{') {
      // A braced value keeps its blanks. From {a;b}}c} the doubled brace gives one "}" and the
      // single one after c ends the value: a;b}c. Without a closing brace the value runs to the
      // end of the text.
      std::size_t c = v + 1;
      for (; c < iText.size(); ++c) {
        if (iText[c] != '}') {
          pair.Value += iText[c];
        } else if (c + 1 < iText.size() && iText[c + 1] == '}') {
          pair.Value += '}';
          ++c;
        } else {
          break;
        }
      }
      // Anything between the closing brace and the next ";" is passed over.
      const std::size_t end = iText.find(';', c);
      i = end == std::string_view::npos ? iText.size() : end + 1;
    } else {
      const std::size_t end = iText.find(';', v);
      pair.Value = Trim(iText.substr(v, end == std::string_view::npos ? std::string_view::npos : end - v));
      i = end == std::string_view::npos ? iText.size() : end + 1;
    }
    if (!pair.Key.empty()) pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::string WriteConnectionPairs(const std::vector<TConnectionPair>& iPairs) {
  std::string text;
  for (const TConnectionPair& p : iPairs) {
    if (!text.empty()) text += ';';
    text += p.Key + "=";
    // With braces the value a}b is written {a}}b}, which the parser reads back as a}b.
    const bool braces = p.Value.find_first_of(";{}") != std::string::npos ||
                        (!p.Value.empty() && (p.Value.front() == ' ' || p.Value.back() == ' '));
    if (!braces) {
      text += p.Value;
      continue;
    }
    text += '{';
    for (char c : p.Value) {
      text += c;
      if (c == '}') text += c;
    }
    text += '}';
  }
  return text;
}

namespace {
// The comparison does not trim, so it relies on keys that the parser has trimmed.
bool IsPasswordKey(std::string_view iKey) { return SameTextNoTrim(iKey, "Password") || SameTextNoTrim(iKey, "PWD"); }
}  // namespace

bool ParseConnectionString(std::string_view iText, TConnectionSettings& oSettings, std::string& oError) {
  oSettings = TConnectionSettings();
  const std::vector<TConnectionPair> pairs = ParseConnectionPairs(iText);
  // The provider gets a pass of its own: it may stand anywhere in the text, and it decides how the
  // other pairs are read.
  for (const TConnectionPair& p : pairs) {
    if (!SameTextNoTrim(p.Key, "Provider")) continue;
    if (SameTextNoTrim(p.Value, "SQLite") || p.Value.empty())
      oSettings.Provider = cpSQLite;
    else if (SameTextNoTrim(p.Value, "PostgreSQL"))
      oSettings.Provider = cpPostgreSQL;
    else if (SameTextNoTrim(p.Value, "ODBC"))
      oSettings.Provider = cpODBC;
    else {
      oError = "Provider \"" + p.Value + "\" not supported.";
      return false;
    }
  }
  std::vector<TConnectionPair> odbc;
  for (const TConnectionPair& p : pairs) {
    if (SameTextNoTrim(p.Key, "Provider") || IsPasswordKey(p.Key)) continue;
    if (oSettings.Provider == cpODBC) {
      odbc.push_back(p);
    } else if (SameTextNoTrim(p.Key, "Database")) {
      oSettings.Database = p.Value;
    } else if (SameTextNoTrim(p.Key, "Host")) {
      oSettings.Host = p.Value;
    } else if (SameTextNoTrim(p.Key, "User")) {
      oSettings.User = p.Value;
    } else if (SameTextNoTrim(p.Key, "Port")) {
      // ConnectionStringOf writes port 0 as an empty "Port=", so an empty value must leave the 0
      // in place instead of failing.
      if (p.Value.empty()) continue;
      if (!client::TryTextToInt(p.Value, oSettings.Port) || oSettings.Port < 0 || oSettings.Port > 65535) {
        oError = "Port \"" + p.Value + "\" is no number.";
        return false;
      }
    }
  }
  oSettings.Odbc = WriteConnectionPairs(odbc);
  return true;
}

std::string ConnectionStringOf(const TConnectionSettings& iSettings) {
  std::vector<TConnectionPair> pairs;
  switch (iSettings.Provider) {
    case cpSQLite: pairs = {{"Provider", "SQLite"}, {"Database", iSettings.Database}}; break;
    case cpPostgreSQL:
      pairs = {{"Provider", "PostgreSQL"},
               {"Host", iSettings.Host},
               {"Port", iSettings.Port ? std::to_string(iSettings.Port) : std::string()},
               {"Database", iSettings.Database},
               {"User", iSettings.User}};
      break;
    case cpODBC: {
      pairs = {{"Provider", "ODBC"}};
      // Parsed again rather than appended as text, so that a password placed in Odbc directly is
      // left out here too.
      for (TConnectionPair& p : ParseConnectionPairs(iSettings.Odbc))
        if (!IsPasswordKey(p.Key)) pairs.push_back(std::move(p));
      break;
    }
  }
  return WriteConnectionPairs(pairs);
}

std::string TakePassword(std::string_view iText, std::string& oPassword) {
  oPassword.clear();
  std::vector<TConnectionPair> pairs = ParseConnectionPairs(iText);
  // A flag, not a test for an empty password: "PWD=" must go as well. Without a password pair the
  // text is returned exactly as given, not rewritten.
  bool found = false;
  std::erase_if(pairs, [&](const TConnectionPair& p) {
    if (!IsPasswordKey(p.Key)) return false;
    oPassword = p.Value;
    found = true;
    return true;
  });
  return found ? WriteConnectionPairs(pairs) : std::string(iText);
}

}  // namespace zelq::sqljoin
