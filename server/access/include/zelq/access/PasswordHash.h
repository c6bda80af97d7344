#pragma once
// Password hashes of users. A password is never kept: only its SHA-512 digest over
// number + password + number, so a stored hash is bound to its user and cannot be moved to
// another one. Stateless; any thread may call these.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelq::access {

// 128 lower-case hexadecimal digits.
std::string PasswordHash(std::string_view iPassword, std::int32_t iUserNumber);

// Compares two hashes in time that does not depend on where they differ, so that a refused
// log-on tells nothing about how much of a hash was right.
bool SameHash(std::string_view iLeft, std::string_view iRight);

// Whether iPassword is the password of the user iUserNumber whose stored hash is iHash.
bool CheckPassword(std::string_view iPassword, std::int32_t iUserNumber, std::string_view iHash);

}  // namespace zelq::access
