#pragma once
// The reply bytes of one exchange and the reader of their tagged parts ("Fields", "Records",
// "Output", "Statistic", up to "End"). Used by one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::client {

class TConnectionStream {
public:
  TConnectionStream() = default;
  explicit TConnectionStream(std::vector<std::uint8_t> iBytes) : FBytes(std::move(iBytes)) {}

  void Assign(std::vector<std::uint8_t> iBytes) { FBytes = std::move(iBytes); }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  std::size_t Size() const { return FBytes.size(); }
  void Clear() { FBytes.clear(); }

  // Clears the three results, then reads the parts into them. A malformed reply (ends before
  // "End", a negative count or one the remaining bytes cannot hold, an unknown tag or type
  // name, records without fields) gives false and oError; what was read up to there is kept.
  // Never reads beyond the buffer. The buffer is emptied afterwards in either case.
  bool Load(std::vector<std::string>& oOutput, std::vector<std::string>& oStatistic, TCommandTable& oTable,
            std::string& oError);

private:
  std::vector<std::uint8_t> FBytes;
};

}  // namespace zelq::client
