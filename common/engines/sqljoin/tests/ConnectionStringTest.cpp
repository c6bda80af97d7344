// The connection text: pairs with braces and odd blanks, each provider's fields, the password
// that never stays in the text, and the texts that are refused.
#include <gtest/gtest.h>

#include "zelq/sqljoin/ConnectionString.h"

using namespace zelq::sqljoin;

TEST(ConnectionPairs, ReadBracesBlanksAndEmptyParts) {
  const struct {
    const char* Text;
    std::vector<TConnectionPair> Pairs;
  } cases[] = {
      {"Provider=SQLite;Database=/tmp/a.db", {{"Provider", "SQLite"}, {"Database", "/tmp/a.db"}}},
      {" provider = odbc ; DSN = x ;", {{"provider", "odbc"}, {"DSN", "x"}}},
      {"Database={C:\\a;b.db};User= {x}}y} ", {{"Database", "C:\\a;b.db"}, {"User", "x}y"}}},
      {";;no pair;=value;Key=", {{"Key", ""}}},
      {"Database={unclosed;rest", {{"Database", "unclosed;rest"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseConnectionPairs(c.Text), c.Pairs) << c.Text;
  const std::vector<TConnectionPair> odd = {{"Database", "a;b"}, {"User", " x}"}, {"Host", "plain"}};
  EXPECT_EQ(WriteConnectionPairs(odd), "Database={a;b};User={ x}}};Host=plain");
  EXPECT_EQ(ParseConnectionPairs(WriteConnectionPairs(odd)), odd);
}

TEST(ConnectionSettings, EachProvider) {
  TConnectionSettings s;
  std::string error;
  ASSERT_TRUE(ParseConnectionString("Database=sales.db", s, error));
  EXPECT_EQ(s.Provider, cpSQLite);
  EXPECT_EQ(s.Database, "sales.db");
  ASSERT_TRUE(ParseConnectionString("PROVIDER=PostgreSQL;host=127.0.0.1;port=5433;database=shop;user=anna", s, error));
  EXPECT_EQ(s.Provider, cpPostgreSQL);
  EXPECT_EQ(s.Host, "127.0.0.1");
  EXPECT_EQ(s.Port, 5433);
  EXPECT_EQ(s.Database, "shop");
  EXPECT_EQ(s.User, "anna");
  EXPECT_EQ(ConnectionStringOf(s), "Provider=PostgreSQL;Host=127.0.0.1;Port=5433;Database=shop;User=anna");
  // ODBC: the rest passed on, without the password.
  ASSERT_TRUE(ParseConnectionString("Provider=ODBC;Driver={SQLite3 Driver};PWD=x;Database=a;b", s, error));
  EXPECT_EQ(s.Provider, cpODBC);
  EXPECT_EQ(s.Odbc, "Driver=SQLite3 Driver;Database=a");
  EXPECT_EQ(ConnectionStringOf(s), "Provider=ODBC;Driver=SQLite3 Driver;Database=a");
}

TEST(ConnectionSettings, RefusesUnknownProviderAndBadPort) {
  TConnectionSettings s;
  std::string error;
  EXPECT_FALSE(ParseConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", s, error));
  EXPECT_EQ(error, "Provider \"Microsoft.Jet.OLEDB.4.0\" not supported.");
  EXPECT_FALSE(ParseConnectionString("Provider=PostgreSQL;Port=54x", s, error));
  EXPECT_EQ(error, "Port \"54x\" is no number.");
  EXPECT_FALSE(ParseConnectionString("Provider=PostgreSQL;Port=70000", s, error));
}

TEST(ConnectionSettings, PasswordIsTakenOut) {
  std::string password;
  EXPECT_EQ(TakePassword("Provider=PostgreSQL;User=a;Password={s;e}}cret};Host=h", password),
            "Provider=PostgreSQL;User=a;Host=h");
  EXPECT_EQ(password, "s;e}cret");
  EXPECT_EQ(TakePassword("Provider=ODBC;DSN=x;pwd=one;PWD=two", password), "Provider=ODBC;DSN=x");
  EXPECT_EQ(password, "two");
  // Without a password the text stays exactly as typed.
  EXPECT_EQ(TakePassword(" Database = a.db ", password), " Database = a.db ");
  EXPECT_EQ(password, "");
}
