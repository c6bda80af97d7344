/*
 * Pins the exact text of a JSON reply and the way an HTTP request becomes command lines. The reply
 * tests fill a JSON-format command through its record, statistic and output writers, render it
 * with JSONReplyText and check the raw text and its parsed form. The request test sends a table of
 * methods, targets, content types and bodies through HTTPRequestLines and compares whole lists, so
 * order and empty lines count too.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/runtime/JSONServer.h"

namespace zelq::runtime {
namespace {

using namespace zelq::core;

TEST(JSONReplyTest, MembersInOrderAndValidJSON) {
  TCommand command(cfJSON);
  static constexpr TReplySchema kSchema({{"Name", fkString}, {"Number", fkInteger}});
  auto records = command.Records(kSchema);
  // Quotes, a backslash and a control character must be escaped in JSON; the parse below has to
  // give back this very string.
  records.Add("say \"hi\" \\ \x01", 7);
  records.Add("second", 8);
  records.Finish();  // with the statistic Records=2
  // Written after the records, yet Output must open the reply: the member order does not follow
  // the order of calls.
  command.Output().OK();
  command.Output().Value("Path", "C:\\x \"y\"");

  const std::string text = JSONReplyText(command);
  EXPECT_EQ(text.rfind("{\r\n\"Output\":[\r\n", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  EXPECT_NE(text.find("  ],\r\n\"Statistic\":[\r\n  \"Records=2\"\r\n  ],\r\n\"Fields\":[\r\n  {\r\n  \"Names\":[\r\n"
                      "    \"Name\",\r\n    \"Number\"\r\n    ]\r\n  },\r\n  {\r\n  \"Types\":[\r\n    \"String\",\r\n"
                      "    \"Integer\"\r\n    ]\r\n  }\r\n  ],\r\n\"Data\":["),
            std::string::npos)
      << text;

  const boost::json::value v = boost::json::parse(text);
  EXPECT_EQ(v.at("Output").at(1).as_string(), "Path=C:\\x \"y\"");
  EXPECT_EQ(v.at("Fields").at(1).at("Types").at(1).as_string(), "Integer");
  ASSERT_EQ(v.at("Data").as_array().size(), 2u);
  EXPECT_EQ(v.at("Data").at(0).at("Record").at(0).as_string(), "say \"hi\" \\ \x01");
  // The integer 8 comes back as a string; only the Types member tells a reader that the field is
  // numeric.
  EXPECT_EQ(v.at("Data").at(1).at("Record").at(1).as_string(), "8");
}

TEST(JSONReplyTest, ASilentCommandOpensWithItsStatistic) {
  TCommand command(cfJSON);
  command.Statistic().Value("Server Milliseconds", std::int32_t{0});
  // Without output lines the Output member is left out instead of being written as an empty list.
  const std::string text = JSONReplyText(command);
  EXPECT_EQ(text, "{\r\n\"Statistic\":[\r\n  \"Server Milliseconds=0\"\r\n  ]\r\n}\r\n");
  EXPECT_NO_THROW(boost::json::parse(text));
  TCommand empty(cfJSON);
  EXPECT_EQ(JSONReplyText(empty), "{\r\n}\r\n");
}

struct TLinesCase {
  const char* Method;
  const char* Target;
  const char* ContentType;
  std::string Body;
  std::vector<std::string> Lines;
};

TEST(JSONRequestTest, LinesFromBodyAndParameters) {
  // CRLF, a lone LF and a lone CR each end a line. In the second case the query's UID=9 follows an
  // empty line after the body. In the last case %FF is not valid UTF-8 and turns into U+FFFD, and
  // the fragment from # on is dropped.
  const TLinesCase cases[] = {
      {"GET", "/?SHOW%20DATABASES&UID=ab12", "", "", {"SHOW DATABASES", "UID=ab12"}},
      {"POST", "/x?UID=9", "text/plain", "SHOW TABLES\r\nFIND=a b\r\nMAXRECORDS=5\r\n",
       {"SHOW TABLES", "FIND=a b", "MAXRECORDS=5", "", "UID=9"}},
      {"POST", "/", "text/plain; charset=utf-8", "A\nB\rC\r\n\r\nD", {"A", "B", "C", "", "D"}},
      // A form body is decoded like a query string and comes before the query's parameters.
      {"POST", "/?UID=1", "Application/X-WWW-Form-Urlencoded", "PING&X=a+b%3Dc", {"PING", "X=a b=c", "UID=1"}},
      // A GET carries no body lines even when it has one.
      {"GET", "/?PING", "text/plain", "IGNORED", {"PING"}},
      {"HEAD", "/", "", "", {}},
      // Stray or broken escapes stay as they came; empty parameters are left out.
      {"GET", "/?A=100%&&B=%zz%4", "", "", {"A=100%", "B=%zz%4"}},
      {"GET", "/?T=%E2%9C%93&U=%FF#frag", "", "", {"T=\xE2\x9C\x93", "U=\xEF\xBF\xBD"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HTTPRequestLines(c.Method, c.Target, c.ContentType, c.Body), c.Lines) << c.Method << " " << c.Target;
}

}  // namespace
}  // namespace zelq::runtime
