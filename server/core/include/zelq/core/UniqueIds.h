#pragma once
// Random identifiers (session ids, GUIDs) from OpenSSL's RAND_bytes; throw
// std::runtime_error when no random numbers are available. Any thread.
#include <string>

namespace zelq::core {

// 32 hexadecimal digits (upper case) of a version 4 UUID.
std::string NewUID();
// The same as {8-4-4-4-12}.
std::string NewGUIDText();
// 32 decimal digits.
std::string NewNumericUID();

}  // namespace zelq::core
