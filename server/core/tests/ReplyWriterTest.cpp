#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/ServerContext.h"

using namespace zelq::core;
using Lines = std::vector<std::string>;

namespace {

constexpr TReplySchema kFiles({{"Name", fkString}, {"Size", fkInt64}, {"Folder", fkBoolean}});

// The table of a finished TCP reply, each value as its text.
std::vector<Lines> ReadTable(TCommand& iCommand, TReplyParts* oParts = nullptr) {
  iCommand.Stream().AddPart("Output", iCommand.Output().Lines());
  iCommand.Stream().AddEnd();
  TReplyParts parts;
  std::string error;
  EXPECT_TRUE(ReadReply(iCommand.Stream().Bytes(), parts, error)) << error;
  std::vector<Lines> r;
  for (const auto& record : parts.Records) {
    Lines values;
    for (const auto& v : record) values.push_back(v.Text());
    r.push_back(values);
  }
  if (oParts) *oParts = parts;
  return r;
}

}  // namespace

TEST(ReplyWriter, WritesTheSchemaTheRecordsAndTheirCount) {
  TCommand c(cfTCP);
  {
    auto records = c.Records(kFiles);
    records.Add("a.txt", std::int64_t{12}, false);
    records.Put("Sub");
    records.Put(std::int64_t{0});
    records.Put(true);
    EXPECT_EQ(records.Records(), 2);
  }  // the end of the scope finishes the table
  EXPECT_EQ(c.Statistic().Lines(), Lines{"Records=2"});
  TReplyParts parts;
  EXPECT_EQ(ReadTable(c, &parts), (std::vector<Lines>{{"a.txt", "12", "False"}, {"Sub", "0", "True"}}));
  ASSERT_EQ(parts.Fields.size(), 3u);
  EXPECT_EQ(parts.Fields[1], (std::pair<std::string, TFieldKind>{"Size", fkInt64}));
}

// Both wire formats behind the one writer give the same records.
TEST(ReplyWriter, TextFormGetsTheSameRecords) {
  TCommand c(cfJSON);
  auto records = c.Records(kFiles);
  records.Add("a\"b", std::int64_t{-3}, true);
  records.Finish();
  EXPECT_EQ(c.Fields(), (Lines{"Name", "Size", "Folder"}));
  EXPECT_EQ(c.Kinds(), (Lines{"String", "Int64", "Boolean"}));
  EXPECT_EQ(c.JSONRecords().Text(),
            "  {\r\n  \"Record\":[\r\n    \"a\\\"b\",\r\n    \"-3\",\r\n    \"True\"\r\n    ]\r\n  },\r\n");
  EXPECT_EQ(c.Statistic().Lines(), Lines{"Records=1"});
}

// The captions of an identifier fill their ten fields as one value of the record, and
// count as ten when the record's arity is checked.
TEST(ReplyWriter, CaptionsFillTheirRunOfFields) {
  static constexpr auto kSchema = TReplySchema({{"Item", fkString}}) + kCaptionFields;
  TIdentifier item("North");
  item.SetCaption(0, "The north");
  item.SetCaption(9, "Last");
  TCommand c(cfTCP);
  {
    auto records = c.Records(kSchema);
    records.Add(item.Name(), TCaptionValues{item});
  }
  TReplyParts parts;
  EXPECT_EQ(ReadTable(c, &parts), (std::vector<Lines>{{"North", "The north", "", "", "", "", "", "", "", "", "Last"}}));
  ASSERT_EQ(parts.Fields.size(), 11u);
  EXPECT_EQ(parts.Fields[10].first, "Caption10");
#ifdef ZELQ_CHECKED_REPLIES
  TCommand wrong(cfTCP);
  auto records = wrong.Records(kSchema);
  EXPECT_THROW(records.Add(TCaptionValues{item}), std::logic_error);
  EXPECT_THROW(records.Add(item.Name(), TCaptionValues{item}, "more"), std::logic_error);
#endif
}

#ifdef ZELQ_CHECKED_REPLIES
TEST(ReplyWriter, ChecksArityAndKinds) {
  struct TCase {
    const char* Why;
    void (*Write)(TRecordWriter&);
  };
  const TCase cases[] = {
      {"too few values", [](TRecordWriter& w) { w.Add("a", std::int64_t{1}); }},
      {"too many values", [](TRecordWriter& w) { w.Add("a", std::int64_t{1}, true, true); }},
      {"a string for a number", [](TRecordWriter& w) { w.Add("a", "1", true); }},
      {"an int32 for an int64", [](TRecordWriter& w) { w.Add("a", 1, true); }},
      {"a record after a half one", [](TRecordWriter& w) { w.Put("a"); w.Add("b", std::int64_t{1}, true); }},
      {"a half record at the end", [](TRecordWriter& w) { w.Put("a"); w.Finish(); }},
      {"a value after the end", [](TRecordWriter& w) { w.Finish(); w.Put("a"); }},
  };
  for (const auto& c : cases) {
    TCommand command(cfTCP);
    auto records = command.Records(kFiles);
    EXPECT_THROW(c.Write(records), std::logic_error) << c.Why;
  }
}

#endif

// A body that throws halfway leaves the table to the unexpected-error answer, which
// removes it whole: the reply still reads back.
TEST(ReplyWriter, ExceptionLeavesTheTableToBeDiscarded) {
  TCommand c(cfTCP);
  try {
    auto records = c.Records(kFiles);
    records.Add("a", std::int64_t{1}, true);
    records.Put("half");
    throw std::runtime_error("boom");
  } catch (const std::exception& e) {
    c.UnexpectedError(e.what(), ueSessionCheck);
  }
  EXPECT_TRUE(c.Statistic().Empty());
  EXPECT_TRUE(ReadTable(c).empty());
}

namespace {

// Writes iRecords records of a text of 100 bytes each.
class TBigTable : public TCommand {
public:
  TBigTable(TCommandFormat iFormat, int iRecords) : TCommand(iFormat), FRecords(iRecords) {}

protected:
  void Body() override {
    try {
      auto records = Records(kFiles);
      for (int i = 0; i < FRecords; ++i) records.Add(std::string(100, 'x'), std::int64_t{i}, false);
    } catch (const std::exception& e) {
      UnexpectedError(e.what(), ueSessionCheck);
    }
  }
  int FRecords;
};

}  // namespace

// A reply draws its room from the server's pool past its first 64 KiB: a table that would pass
// the pool is refused whole with the pool's size, the reply's end is still written, and the
// room goes back with the command. Small replies never reach the pool.
TEST(ReplyWriter, ATableThatWouldPassTheServersMemoryIsRefused) {
  TServerContext server;
  server.MemoryPool().SetLimit(std::int64_t{2} << 20);
  for (const auto format : {cfTCP, cfJSON}) {
    {
      TBigTable small(format, 100);
      small.SetContext(&server);
      small.Run();
      EXPECT_EQ(small.Output().Lines(), Lines{}) << format;
      EXPECT_EQ(server.MemoryPool().Held(), 0) << format;
    }
    {
      TBigTable fits(format, 5000);  // under 1 MB
      fits.SetContext(&server);
      fits.Run();
      EXPECT_EQ(fits.Output().Lines(), Lines{}) << format;
      EXPECT_GT(server.MemoryPool().Held(), 0) << format;
    }
    EXPECT_EQ(server.MemoryPool().Held(), 0) << format;
    {
      TBigTable big(format, 100000);  // about 12 MB
      big.SetContext(&server);
      big.Run();
      EXPECT_EQ(big.Output().Lines(), (Lines{"Error: Not enough server memory.", "MaxServerMemory=2"})) << format;
      EXPECT_LE(server.MemoryPool().Peak(), std::int64_t{2} << 20) << format;
      if (format == cfTCP) {
        EXPECT_TRUE(ReadTable(big).empty());
      } else {
        EXPECT_EQ(big.JSONRecords().Text(), "");
      }
    }
    EXPECT_EQ(server.MemoryPool().Held(), 0) << format;
  }
}

// The text form's strings are the library's JSON strings, byte for byte.
TEST(ReplyWriter, JSONStringsAsTheLibraryWritesThem) {
  std::vector<std::string> texts = {"", "plain", "a\"b", "back\\slash", "tab\there", "\x7F", "/", "\xC3\xA4\xE2\x82\xAC",
                                    "\xF0\x9F\x98\x80", "broken \xC3", "\xFF\xFE", std::string("nul\0x", 5)};
  for (int b = 0; b < 256; ++b) texts.push_back(std::string(1, static_cast<char>(b)) + "x");
  for (const auto& t : texts) {
    std::string mine;
    AppendJSONString(mine, t);
    EXPECT_EQ(mine, boost::json::serialize(boost::json::string(SanitiseUTF8(t)))) << t;
  }
}

namespace {

// An operation that catches its own failure halfway through its table, as file reads do.
class THalfTable : public TCommand {
public:
  using TCommand::TCommand;

protected:
  void Body() override {
    try {
      auto records = Records(kFiles);
      records.Add("a", std::int64_t{1}, true);
      records.Put("half");
      throw std::runtime_error("Read error");
    } catch (const std::exception& e) {
      Output().Error(e.what());
    }
  }
};

}  // namespace

// The run removes the table such a body leaves open, so the reply still reads back.
TEST(ReplyWriter, RunRemovesATableLeftOpen) {
  for (const auto format : {cfTCP, cfJSON}) {
    THalfTable c(format);
    c.Run();
    EXPECT_EQ(c.Output().Lines(), Lines{"Error: Read error"});
    if (format == cfTCP) {
      EXPECT_TRUE(ReadTable(c).empty());
    } else {
      EXPECT_EQ(c.JSONRecords().Text(),
                "  {\r\n  \"Record\":[\r\n    \"a\",\r\n    \"1\",\r\n    \"True\"\r\n    ]\r\n  },\r\n");
    }
  }
}
