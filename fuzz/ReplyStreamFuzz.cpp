// The client's reader of a reply stream: any bytes give a result or a clean error, never a
// read beyond the buffer, and the buffer is always emptied.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ReplyBuilder.h"
#include "zelq/client/ConnectionStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using zelq::client::test::TReplyBuilder;
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    auto put = [&](const std::vector<std::uint8_t>& iBytes) {
      iSeed(std::string_view(reinterpret_cast<const char*>(iBytes.data()), iBytes.size()));
    };
    put(TReplyBuilder().Output({"OK"}).End().Bytes());
    put(TReplyBuilder()
            .Output({"Error: Unknown command.", "Command=X"})
            .Statistic({"Server Milliseconds=0"})
            .End()
            .Bytes());
    TReplyBuilder table;
    table.String("Fields").Integer(5);
    for (const char* text :
         {"Flag", "Boolean", "Amount", "Double", "Big", "Int64", "Small", "Integer", "Name", "String"})
      table.String(text);
    table.String("Records").Integer(2);
    // The extremes of the types, then a Boolean byte other than 0 and 1 and a two-byte character.
    table.Boolean(1).Double(-std::numeric_limits<double>::infinity()).Int64(std::numeric_limits<std::int64_t>::min());
    table.Integer(-1).String("");
    table.Boolean(7).Double(0.25).Int64(1).Integer(std::numeric_limits<std::int32_t>::max()).String("\xC3\xA9");
    put(table.Output({"OK"}).Statistic({"Server Milliseconds=2"}).End().Bytes());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq::client;
  TConnectionStream stream(std::vector<std::uint8_t>(iData, iData + iSize));
  std::vector<std::string> output, statistic;
  TCommandTable table;
  std::string error;
  const bool ok = stream.Load(output, statistic, table, error);
  if (stream.Size() != 0 || (!ok && error.empty())) std::abort();
  return 0;
}
