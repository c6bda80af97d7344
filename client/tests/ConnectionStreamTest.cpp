/*
 * Feeds byte replies to the stream reader and checks the lines, table and error text that come
 * out. A reply is a row of parts, each opened by its name as a string and closed as a whole by an
 * End part. TReplyBuilder writes the bytes, Parse loads them and gathers the results in a TParsed,
 * and the cases compare these. Damaged input must end in an error text, with counts and lengths
 * held against the bytes that are left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ReplyBuilder.h"
#include "zelq/client/ConnectionStream.h"

namespace zelq::client {
namespace {

using test::TBytes;
using test::TReplyBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds all that one Load gives, by value, so that it outlives the stream it came from.
struct TParsed {
  bool Ok = false;
  std::vector<std::string> Output, Statistic;
  TCommandTable Table;
  std::string Error;
};

TParsed Parse(const TBytes& iBytes) {
  TParsed p;
  TConnectionStream s(iBytes);
  p.Ok = s.Load(p.Output, p.Statistic, p.Table, p.Error);
  // Checked here so that it holds for every reply parsed in these tests, failed ones included.
  EXPECT_EQ(s.Size(), 0u) << "the buffer is emptied after Load";
  return p;
}

// Every field type, edge values included: empty and non-ASCII strings, minus infinity, the
// extremes of the integers, a Boolean byte other than 0 and 1.
TBytes AllTypes() {
  // The order of the values in a record must be that of the fields above, since the bytes carry no
  // type beside a value: a swapped pair would be read as something else.
  return TReplyBuilder()
      .String("Fields")
      .Integer(5)
      .String("Flag").String("Boolean")
      .String("Amount").String("Double")
      .String("Big").String("Int64")
      .String("Small").String("Integer")
      .String("Name").String("String")
      .String("Records")
      .Integer(2)
      .Boolean(1).Double(-std::numeric_limits<double>::infinity()).Int64(std::numeric_limits<std::int64_t>::min())
      .Integer(-1).String("")
      .Boolean(7).Double(0.25).Int64(1).Integer(std::numeric_limits<std::int32_t>::max()).String("é")
      .Output({"OK"})
      .Statistic({"Server Milliseconds=2"})
      .End()
      .Bytes();
}

TEST(ClientConnectionStream, ReadsTheExampleBytes) {
  // The part Output with the line OK, then the end mark, spelled out.
  const TBytes bytes{0x06, 0, 0, 0, 'O', 'u', 't', 'p', 'u', 't', 0x01, 0, 0, 0, 0x02, 0, 0, 0, 'O', 'K',
                     0x03, 0, 0, 0, 'E', 'n', 'd'};
  const TParsed p = Parse(bytes);
  ASSERT_TRUE(p.Ok) << p.Error;
  EXPECT_THAT(p.Output, ElementsAre("OK"));
  EXPECT_THAT(p.Statistic, IsEmpty());
  EXPECT_EQ(p.Table.FieldCount(), 0);
  // Without records there is no current one, which is -1 and not 0.
  EXPECT_EQ(p.Table.RecordIndex(), -1);
}

TEST(ClientConnectionStream, ReadsEveryFieldType) {
  const TParsed p = Parse(AllTypes());
  ASSERT_TRUE(p.Ok) << p.Error;
  const TCommandTable& t = p.Table;
  ASSERT_EQ(t.FieldCount(), 5);
  EXPECT_EQ(t.Fields()[0], (TField{"Flag", ftBoolean}));
  EXPECT_EQ(t.Fields()[4], (TField{"Name", ftString}));
  ASSERT_EQ(t.RecordCount(), 2);
  // The last record read is the current one, so two records leave index 1.
  EXPECT_EQ(t.RecordIndex(), 1);

  EXPECT_EQ(t.Value(0, "Flag"), TValue(true));
  // Infinity has a sign that isinf does not tell, hence the second check below zero.
  EXPECT_TRUE(std::isinf(t.Value(0, "Amount").AsDouble()));
  EXPECT_LT(t.Value(0, "Amount").AsDouble(), 0);
  EXPECT_EQ(t.Value(0, "Big"), TValue(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(t.Value(0, "Small"), TValue(std::int32_t{-1}));
  EXPECT_EQ(t.Value(0, "Name"), TValue(""));

  EXPECT_EQ(t.Value(1, "Flag"), TValue(true));  // any byte but 0 is true
  EXPECT_EQ(t.Value(1, "Amount"), TValue(0.25));
  EXPECT_EQ(t.Value(1, "Small").AsInteger(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(t.Value(1, "Name").AsString(), "é");
  EXPECT_THAT(p.Output, ElementsAre("OK"));
  EXPECT_THAT(p.Statistic, ElementsAre("Server Milliseconds=2"));
}

TEST(ClientConnectionStream, NoByteLengthCutsCleanly) {
  const TBytes whole = AllTypes();
  // The end mark comes last, so every shorter beginning lacks at least one byte of it. Whatever
  // the place of the cut, Load must return false and not take a partial reply for a whole one; n =
  // 0 covers the empty buffer.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const TParsed p = Parse(TBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_FALSE(p.Ok) << "cut at " << n;
    EXPECT_THAT(p.Error, HasSubstr("Malformed reply")) << "cut at " << n;
  }
}

// One row of the table below. Bytes is a function, so a reply is built when its case runs. Error
// is looked at just for rows with Ok false, and Check may be null.
struct TStreamCase {
  const char* Name;
  std::function<TBytes()> Bytes;
  bool Ok;
  const char* Error;  // part of the error text
  std::function<void(const TParsed&)> Check;
  // GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes
  // of the struct.
  friend void PrintTo(const TStreamCase& iCase, std::ostream* oStream) { *oStream << iCase.Name; }
};

class ClientConnectionStreamCases : public ::testing::TestWithParam<TStreamCase> {};

TEST_P(ClientConnectionStreamCases, Load) {
  const TStreamCase& c = GetParam();
  const TParsed p = Parse(c.Bytes());
  EXPECT_EQ(p.Ok, c.Ok) << p.Error;
  if (!c.Ok) {
    EXPECT_THAT(p.Error, HasSubstr(c.Error));
  }
  // Runs for failed loads as well, because some rows check what was kept from before the error.
  if (c.Check) c.Check(p);
}

// Positions in error texts count from 0. In UnknownTag the Output part takes 4 + 6 bytes for its
// name, 4 for the line count and 4 + 2 for OK, so the next part starts at byte 20.
const TStreamCase kStreamCases[] = {
    {"FieldsWithoutRecords",
     [] {
       return TReplyBuilder().String("Fields").Integer(1).String("N").String("Integer").String("Records").Integer(0)
           .Output({"OK"}).Statistic({}).End().Bytes();
     },
     true, "",
     [](const TParsed& p) {
       EXPECT_EQ(p.Table.FieldCount(), 1);
       EXPECT_EQ(p.Table.RecordCount(), 0);
       EXPECT_EQ(p.Table.RecordIndex(), -1);
     }},
    {"RepeatedPartsAppend",
     [] { return TReplyBuilder().Output({"OK"}).Statistic({"a"}).Output({"more"}).Statistic({"b"}).End().Bytes(); },
     true, "",
     [](const TParsed& p) {
       // A part that comes twice adds to its lines; the second Output must not replace the first.
       EXPECT_THAT(p.Output, ElementsAre("OK", "more"));
       EXPECT_THAT(p.Statistic, ElementsAre("a", "b"));
     }},
    {"BytesAfterEndAreIgnored", [] { return TReplyBuilder().Output({"OK"}).End().Raw({1, 2, 3}).Bytes(); }, true,
     "", nullptr},
    {"EmptyStream", [] { return TBytes{}; }, false, "ends before its \"End\" part", nullptr},
    {"NoEnd", [] { return TReplyBuilder().Output({"OK"}).Bytes(); }, false, "ends before its \"End\" part",
     [](const TParsed& p) { EXPECT_THAT(p.Output, ElementsAre("OK")) << "what was read is kept"; }},
    {"UnknownTag", [] { return TReplyBuilder().Output({"OK"}).String("Foo").End().Bytes(); }, false,
     "Unknown part \"Foo\" at byte 20", [](const TParsed& p) { EXPECT_THAT(p.Output, ElementsAre("OK")); }},
    {"TagInOtherCase", [] { return TReplyBuilder().Output({"OK"}).String("end").Bytes(); }, false,
     "Unknown part \"end\"", nullptr},
    {"UnknownTypeName",
     [] {
       // Type names are matched by case: String is known, string is not, and the error names the
       // field as well.
       return TReplyBuilder().String("Fields").Integer(1).String("N").String("string").String("Records").Integer(1)
           .String("x").End().Bytes();
     },
     false, "Unknown type \"string\" of field \"N\"", nullptr},
    {"NegativeLineCount", [] { return TReplyBuilder().String("Output").Integer(-1).End().Bytes(); }, false,
     "Negative line count", nullptr},
    {"LineCountBeyondTheBytes",
     [] { return TReplyBuilder().String("Output").Integer(1000).String("OK").End().Bytes(); }, false,
     "exceeds what the", nullptr},
    {"StringLengthBeyondTheBytes",
     [] { return TReplyBuilder().String("Output").Integer(1).Integer(50).Raw({'O', 'K'}).End().Bytes(); }, false,
     "Length 50 of line of \"Output\" exceeds", nullptr},
    {"NegativeStringLength", [] { return TReplyBuilder().Integer(-5).Bytes(); }, false, "Negative length -5",
     nullptr},
    {"HugeTagLength", [] { return TReplyBuilder().Integer(0x7fffffff).Bytes(); }, false, "exceeds", nullptr},
    {"HugeRecordCount",
     [] {
       // The count is the largest 32-bit integer, with bytes for a single record behind it. It
       // must be refused by comparison with the remaining bytes, not by trying to make room for
       // that many records.
       return TReplyBuilder().String("Fields").Integer(1).String("N").String("Int64").String("Records")
           .Integer(0x7fffffff).Int64(1).End().Bytes();
     },
     false, "record count 2147483647 exceeds", nullptr},
    {"RecordsWithoutFields",
     [] { return TReplyBuilder().String("Records").Integer(5).Output({"OK"}).End().Bytes(); }, false,
     "Records without fields", nullptr},
    {"NoRecordsWithoutFields", [] { return TReplyBuilder().String("Records").Integer(0).End().Bytes(); }, true, "",
     nullptr},
    {"NegativeFieldCount", [] { return TReplyBuilder().String("Fields").Integer(-2).End().Bytes(); }, false,
     "Negative field count", nullptr},
    {"RecordShorterThanItsFields",
     [] {
       // The string takes 4 + 8 = 12 bytes, as many as an empty string and a Double together. By
       // size alone one record seems possible, so the error appears when the Double is read.
       return TReplyBuilder().String("Fields").Integer(2).String("A").String("String").String("B").String("Double")
           .String("Records").Integer(1).String("abcdefgh").Bytes();
     },
     false, "ends inside a Double value",
     [](const TParsed& p) {
       EXPECT_EQ(p.Table.RecordCount(), 0) << "a record cut short is not added";
     }},
};

// The names become parts of test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, ClientConnectionStreamCases, ::testing::ValuesIn(kStreamCases),
                         [](const auto& iInfo) { return std::string(iInfo.param.Name); });

}  // namespace
}  // namespace zelq::client
