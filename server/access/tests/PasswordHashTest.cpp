/*
 * Compares PasswordHash with fixed SHA-512 digests, then shows that CheckPassword and SameHash
 * accept nothing but an exact match.
 */
#include "zelq/access/PasswordHash.h"

#include <gtest/gtest.h>

namespace zelq::access {
namespace {

// For "secret" and 1000 the hashed text is "1000secret1000"; an empty password with 100 still
// gives "100100".
struct THashCase {
  const char* Password;
  std::int32_t Number;
  const char* Hash;  // SHA-512 of number + password + number, UTF-8
};

TEST(PasswordHash, KnownDigests) {
  // The last password is split before its "e" because a hex escape takes in every hex digit that
  // follows, and \x9Fe would be read as one character.
  const THashCase cases[] = {
      {"secret", 1000,
       "384c83f6ccfd6682e3bb07f162fea159a9c983f728649c103e0694dd00ac2f66211b217aac5e0f54d273bf3790edbe636428733acf38ea4"
       "b66"
       "3c895ee5371a96"},
      {"secret", 1001,
       "a5c3b41e1fc67e981145781dd9c955d3b354efdf0c33efed1d35784dbca87e3bfaccac50355bcd8aa9ab5ce1e3c84edc3f11f9188e6868c"
       "f"
       "fb0207d215c4bda7"},
      {"", 100,
       "b2c8f138b8ca7a84b16b3d81ffd3b91774975dad6931b20108706e570e641bef088737494a71cc9c29035e57a7c812afd1400f043eb4a69"
       "f"
       "e73ba88d28e95da4"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       1000,
       "2f8b033a6b0dd5a5135ac1a4a78e96cddf74f781903488463823eff38cbd9400a3e304070f5a80f80f1859b478257ebb37e3cbb52b9f1bb"
       "5"
       "5c94afd15a4a1d80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(PasswordHash(c.Password, c.Number), c.Hash);
    EXPECT_TRUE(CheckPassword(c.Password, c.Number, c.Hash));
  }
}

TEST(PasswordHash, BoundToUserAndExact) {
  const std::string hash = PasswordHash("secret", 1000);
  // The number is part of the hashed text, so the same password under another number fails.
  EXPECT_FALSE(CheckPassword("secret", 1001, hash));
  EXPECT_FALSE(CheckPassword("Secret", 1000, hash));
  EXPECT_FALSE(CheckPassword("secret ", 1000, hash));
  // A stored hash in upper case or cut short is no match.
  std::string upper = hash;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_FALSE(SameHash(upper, hash));
  EXPECT_FALSE(SameHash(hash.substr(0, 64), hash));
  // An empty stored hash never matches, not even an empty one.
  EXPECT_FALSE(SameHash("", ""));
}

}  // namespace
}  // namespace zelq::access
