#pragma once
// Reply streams that the client benchmarks read, written as the server writes them (every value
// little-endian, texts as a 32-bit length and UTF-8 bytes), their reading into a result table,
// and the machine's load to print beside the figures.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/ConnectionStream.h"

namespace zelq::bench {

struct TWire {
  std::vector<std::uint8_t> Bytes;
  void Int(std::int32_t v) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
  }
  void Int64(std::int64_t v) {
    for (int i = 0; i < 8; ++i) Bytes.push_back(std::uint8_t(std::uint64_t(v) >> (8 * i)));
  }
  void Dbl(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) Bytes.push_back(std::uint8_t(u >> (8 * i)));
  }
  void Str(std::string_view s) {
    Int(std::int32_t(s.size()));
    Bytes.insert(Bytes.end(), s.begin(), s.end());
  }
};

// The reply read into a new result table, as a command reads it.
inline std::shared_ptr<client::TCommandTable> LoadReply(const std::vector<std::uint8_t>& iBytes) {
  auto t = std::make_shared<client::TCommandTable>();
  client::TConnectionStream s(iBytes);
  std::vector<std::string> out, stat;
  std::string error;
  if (!s.Load(out, stat, *t, error)) std::fprintf(stderr, "load failed: %s\n", error.c_str());
  return t;
}

// The load average of the last minute.
inline double LoadAverage() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

}  // namespace zelq::bench
