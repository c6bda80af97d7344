#include "zelq/core/HashList.h"

#include "zelq/core/TextHelpers.h"

namespace zelq::core {

std::string NameHashKey(std::string_view iName) { return UpperTrim(iName); }

std::uint32_t NameHashCode(std::string_view iKey) {
  // The code units of UTF-16, so that keys hash as the clients' own tools expect.
  std::uint32_t h = 5381;
  auto add = [&h](std::uint32_t c) { h = h * 33u + c; };
  const auto* p = reinterpret_cast<const unsigned char*>(iKey.data());
  const std::size_t n = iKey.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = ((b & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      len = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      cp = ((b & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      len = 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
               (p[i + 3] & 0xC0) == 0x80) {
      cp = ((b & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
      len = 4;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      add(0xD800 + (cp >> 10));
      add(0xDC00 + (cp & 0x3FF));
    } else {
      add(cp);
    }
    i += len;
  }
  return h;
}

}  // namespace zelq::core
