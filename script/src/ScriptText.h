// Character-based text helpers on UTF-8: scripts count characters, not bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelq::script {

std::int64_t Utf8Length(std::string_view iText);
// Byte offset of the character at the 0-based position (the text size when beyond the end).
size_t Utf8Offset(std::string_view iText, std::int64_t iCharIndex);
// iCount characters from the 1-based position iIndex, as far as the text reaches.
std::string Utf8Copy(std::string_view iText, std::int64_t iIndex, std::int64_t iCount);
// 1-based character position of iNeedle in iText, 0 when absent.
std::int64_t Utf8Pos(std::string_view iNeedle, std::string_view iText);
std::string Utf8Char(std::uint32_t iCode);

}  // namespace zelq::script
