/*
 * Checks two grid helpers, one a pure list merge and the other a question to the server. For the
 * second, a fake server answers by the dimension name in the request, and a runner passes the
 * commands on while counting how often a message was asked for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeServer.h"
#include "zelq/client/GridHelpers.h"

namespace zelq::client {
namespace {

using test::TFakeRequest;
using test::TFakeServer;
using test::TReplyBuilder;
using ::testing::ElementsAre;

TEST(ClientGridHelpers, AddMissingStringsKeepsSourceOrderAndTwins) {
  // The first list excludes without regard to case: "B" drops "b" and "x" drops "X". The "c" found
  // in both sources stays twice.
  EXPECT_THAT(AddMissingStrings({"B", "x"}, {"a", "b", "c"}, {"c", "X", "d"}), ElementsAre("a", "c", "c", "d"));
  EXPECT_TRUE(AddMissingStrings({}, {}, {}).empty());
}

TEST(ClientGridHelpers, IsDateDimensionAsksTheServerQuietly) {
  TFakeServer server([](const TFakeRequest& r) {
    const std::string& name = r.Lines.at(1);
    if (name == "DIMENSION=[Unknown]")
      return test::Reply(TReplyBuilder().Output({"Error: Dimension \"Unknown\" not found."}).End().Bytes());
    const std::string original = name == "DIMENSION=[Months]"  ? "Month"
                                 : name == "DIMENSION=[Lower]" ? "month"
                                                               : "Region";
    TReplyBuilder b;
    // Two name and type pairs come first, then one record with its values in that field order.
    b.String("Fields").Integer(2).String("Name").String("String").String("OriginalName").String("String");
    b.String("Records").Integer(1).String("x").String(original).Output({"OK"}).End();
    return test::Reply(b.Bytes());
  });
  TConnection c;
  c.Host = "127.0.0.1";
  c.Port = server.Port();
  c.UID = "U1";
  struct TNoMessages : IRequestRunner {
    int Messages = 0;
    bool Run(TCommand& ioCommand, bool iMessage) override {
      // Adds one for each run that would show a message; the test expects none, even for the error
      // reply.
      Messages += iMessage;
      return ioCommand.Run();
    }
  } runner;
  EXPECT_TRUE(IsDateDimension(runner, c, "Months"));
  EXPECT_FALSE(IsDateDimension(runner, c, "Lower"));
  EXPECT_FALSE(IsDateDimension(runner, c, "Region"));
  EXPECT_FALSE(IsDateDimension(runner, c, "Unknown"));
  EXPECT_EQ(runner.Messages, 0);
  // Stops before indexing if a call sent no request or more than one.
  ASSERT_EQ(server.Requests().size(), 4u);
  EXPECT_THAT(server.Requests()[0].Lines, ElementsAre("SHOW DIMENSION", "DIMENSION=[Months]", "UID=U1"));
  // A reply with the right field but no record must also give false.
  TCommandTable empty;
  empty.AddField({"OriginalName", ftString});
  EXPECT_FALSE(IsDateDimensionReply(empty));
}

}  // namespace
}  // namespace zelq::client
