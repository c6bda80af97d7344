#pragma once
// UTF-8 as the server and its files use it: a well-formed sequence is one of the Unicode
// standard's (no overlong forms, no surrogates, nothing above U+10FFFF); everything else
// counts as one broken byte. Free functions without state, for any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelq::base {

bool IsValidUTF8(std::string_view iBytes);
// Arbitrary bytes made valid: every byte that does not start a well-formed sequence
// becomes U+FFFD.
std::string SanitiseUTF8(std::string_view iBytes);
// The code point at ioPos (which must be inside the text), moving ioPos past it; a broken
// byte gives U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view iText, std::size_t& ioPos);
void AppendUTF8(std::string& ioText, char32_t iCode);
// Conversions for the UTF-16 strings of value files; broken input becomes U+FFFD.
std::u16string UTF8ToUTF16(std::string_view iUTF8);
std::string UTF16ToUTF8(std::u16string_view iUTF16);
// The number of UTF-16 code units the text needs.
std::size_t UTF16Length(std::string_view iUTF8);
// Windows-1252 bytes as UTF-8 (its five unassigned bytes become U+FFFD), and UTF-8 as
// Windows-1252 (a character the code page lacks becomes "?").
std::string FromWindows1252(std::string_view iRaw);
std::string ToWindows1252(std::string_view iUTF8);

}  // namespace zelq::base
