#include <gtest/gtest.h>

#include "zelq/client/Replacements.h"

namespace zelq::client {
namespace {

TEST(Replacements, ListLinesGiveNameAndValue) {
  struct Case {
    TStringArray lines;
    char separator;
    TReplacements expected;
  };
  const Case cases[] = {
      {{"YEAR=2019", "2019=2020"}, '=', {{"YEAR", "2019"}, {"2019", "2020"}}},
      // The first separator cuts; the value keeps later ones and its blanks.
      {{" A = b=c "}, '=', {{" A ", " b=c "}}},
      {{"NoSeparator", "=nameless", "", "Empty="}, '=', {{"Empty", ""}}},
      // A mail list cuts at the TAB only: "=" is part of the name.
      {{"a=b", "<To>\tx@example.org", "k=v\tw"}, '\t', {{"<To>", "x@example.org"}, {"k=v", "w"}}},
      {{"A=1\r"}, '=', {{"A", "1"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReplaces(c.lines, c.separator), c.expected) << c.lines.front();
  EXPECT_EQ(ParseReplacesText("A=1\r\nB=2\nC=3\rD", '='), (TReplacements{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
  EXPECT_EQ(ReplaceLine("<To>", "x", kMailReplaceSeparator), "<To>\tx");
  EXPECT_EQ(ParseReplaces({ReplaceLine("a", "b=c")}), (TReplacements{{"a", "b=c"}}));
}

TEST(Replacements, ApplyWorksLineAfterLine) {
  struct Case {
    const char* text;
    TReplacements replaces;
    const char* expected;
  };
  const Case cases[] = {
      {"year", {{"YEAR", "2019"}, {"2019", "2020"}}, "2020"},
      // Reversed, the second line finds nothing left of its name.
      {"year", {{"2019", "2020"}, {"YEAR", "2019"}}, "2019"},
      {"LastYear and NextYEAR", {{"year", "2019"}}, "Last2019 and Next2019"},
      // A value is not searched again by its own line.
      {"aa", {{"a", "aa"}}, "aaaa"},
      {"%X%%X%", {{"%X%", ""}}, ""},
      {"<T>", {}, "<T>"},
      {"abc", {{"", "zzz"}}, "abc"},
      // Only a to z fold; other letters are compared as they are.
      {"\xC3\xA4RGER", {{"\xC3\x84RGER", "x"}}, "\xC3\xA4RGER"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyReplaces(c.text, c.replaces), c.expected) << c.text;
  EXPECT_EQ(ApplyReplaces(TStringArray{"SHOW <T>", "x"}, {{"<t>", "Sales"}}), "SHOW Sales\r\nx\r\n");
}

TEST(Replacements, CommandRefusesValuesThatBreakTheRequest) {
  struct Case {
    const char* text;
    TReplacements replaces;
    std::optional<std::string> expected;
    const char* refused;
  };
  const Case cases[] = {
      {"SHOW ITEMS DIMENSION=<D>", {{"<D>", "Region"}}, "SHOW ITEMS DIMENSION=Region", ""},
      {"X=<V>", {{"<V>", "a\tb"}}, "X=a\tb", ""},
      {"X=<V>", {{"<V>", "a\r\nDELETE TABLE=T"}}, std::nullopt, "<V>"},
      {"X=<V>", {{"<V>", "a\nb"}}, std::nullopt, "<V>"},
      {"X=<V>", {{"<V>", std::string("a\0b", 3)}}, std::nullopt, "<V>"},
      // Not in the text, so not taking part.
      {"X=1", {{"<V>", "a\nb"}}, "X=1", ""},
      // Brought in by an earlier line, so taking part.
      {"X=<A>", {{"<A>", "<B>"}, {"<B>", "\r"}}, std::nullopt, "<B>"},
  };
  for (const Case& c : cases) {
    std::string refused;
    EXPECT_EQ(CommandReplaces(c.text, c.replaces, refused), c.expected) << c.text;
    EXPECT_EQ(refused, c.refused) << c.text;
  }
}

TEST(Replacements, SqlGetsParametersOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    TReplacements replaces;
    const char* expected;
    TStringArray values;
  };
  const Case cases[] = {
      {"SELECT * FROM T WHERE Y = :YEAR", {{":YEAR", "2019"}}, "SELECT * FROM T WHERE Y = ?", {"2019"}},
      // The value is data: quotes and semicolons in it never reach the statement.
      {"WHERE N = <N>", {{"<N>", "x'; DROP TABLE T; --"}}, "WHERE N = ?", {"x'; DROP TABLE T; --"}},
      {"SELECT '<N>', \"<N>\", [<N>], `<N>`, <N> FROM T",
       {{"<N>", "v"}},
       "SELECT '<N>', \"<N>\", [<N>], `<N>`, ? FROM T",
       {"v"}},
      {"SELECT 'it''s <N>' || <N>", {{"<N>", "v"}}, "SELECT 'it''s <N>' || ?", {"v"}},
      {"SELECT <N> -- <N>\n, <N> /* <N> */ FROM T",
       {{"<N>", "1"}},
       "SELECT ? -- <N>\n, ? /* <N> */ FROM T",
       {"1", "1"}},
      // An unclosed string or comment runs to the end.
      {"SELECT <N>, '<N>", {{"<N>", "1"}}, "SELECT ?, '<N>", {"1"}},
      {"SELECT <N> /* <N>", {{"<N>", "1"}}, "SELECT ? /* <N>", {"1"}},
      // Values follow the markers' order, not the list's.
      {"<B> <A> <B>", {{"<A>", "a"}, {"<B>", "b"}}, "? ? ?", {"b", "a", "b"}},
      // A value is a parameter: a later line does not look into it.
      {"<A>", {{"<A>", "<B>"}, {"<B>", "b"}}, "?", {"<B>"}},
      {"LastYear", {{"YEAR", "2019"}}, "Last?", {"2019"}},
      {"SELECT 1", {{"", "x"}}, "SELECT 1", {}},
      // An earlier line's match leaves what is left over for the later ones.
      {"AYEAR", {{"YEAR", "1"}, {"AYE", "2"}}, "A?", {"1"}},
  };
  for (const Case& c : cases) {
    const TBoundSql bound = BindReplaces(c.sql, c.replaces);
    EXPECT_EQ(bound.Sql, c.expected) << c.sql;
    EXPECT_EQ(bound.Values, c.values) << c.sql;
  }
}

}  // namespace
}  // namespace zelq::client
