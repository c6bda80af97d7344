/*
 * Hashes passwords with SHA-512 and compares the results; CheckPassword hashes the given password
 * anew and leaves the comparison to SameHash.
 */
#include "zelq/access/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace zelq::access {

// Puts the user number before and after the password: "abc" of user 7 is hashed as "7abc7". Equal
// passwords of two users thus differ, and a changed number makes the stored hash useless.
std::string PasswordHash(std::string_view iPassword, std::int32_t iUserNumber) {
  const std::string number = std::to_string(iUserNumber);
  std::string text;
  // Reserving the full size keeps the string from growing, which would leave a copy of the
  // password in freed memory.
  text.reserve(2 * number.size() + iPassword.size());
  text += number;
  text += iPassword;
  text += number;

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
    throw std::runtime_error("SHA-512 is not available.");
  // The clear text of the password must not linger in freed memory.
  OPENSSL_cleanse(text.data(), text.size());

  static const char kHex[] = "0123456789abcdef";
  std::string r;
  r.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half comes first: 0x3f gives "3f".
    r += kHex[digest[i] >> 4];
    r += kHex[digest[i] & 15];
  }
  return r;
}

bool SameHash(std::string_view iLeft, std::string_view iRight) {
  // The lengths of hashes are public (always 128); only their contents are compared in
  // constant time.
  if (iLeft.size() != iRight.size() || iLeft.empty()) return false;
  return CRYPTO_memcmp(iLeft.data(), iRight.data(), iLeft.size()) == 0;
}

// An empty stored hash matches no password.
bool CheckPassword(std::string_view iPassword, std::int32_t iUserNumber, std::string_view iHash) {
  return SameHash(PasswordHash(iPassword, iUserNumber), iHash);
}

}  // namespace zelq::access
