/*
 * Draws 16 random bytes from OpenSSL and writes them as 32 upper-case hexadecimal digits, which
 * the other two functions dash and brace or turn into decimal digits; a failed draw throws, so no
 * id is made from unset bytes.
 */
#include "zelq/core/UniqueIds.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace zelq::core {

std::string NewUID() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("No random numbers available.");
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(32);
  for (unsigned char b : bytes) {
    r += kHex[b >> 4];
    r += kHex[b & 15];
  }
  return r;
}

std::string NewGUIDText() {
  const std::string u = NewUID();
  return "{" + u.substr(0, 8) + "-" + u.substr(8, 4) + "-" + u.substr(12, 4) + "-" + u.substr(16, 4) + "-" +
         u.substr(20, 12) + "}";
}

std::string NewNumericUID() {
  std::string u = NewUID();
  // A to F become 0 to 5: "3FA9" turns into "3509", and the length stays 32.
  for (char& c : u)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('0' + (c - 'A') % 10);
  return u;
}

}  // namespace zelq::core
