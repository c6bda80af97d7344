/*
 * Works on UTF-8 by counting each byte that does not continue a sequence as one character.
 * Utf8Copy and Utf8Pos build on Utf8Offset and Utf8Length to get from the 1-based positions of
 * scripts to byte offsets and back.
 */
#include "ScriptText.h"

#include "zelq/base/UTF8.h"

namespace zelq::script {

namespace {

bool IsAscii(std::string_view iText) {
  for (char c : iText)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsContinuation(char iChar) { return (static_cast<unsigned char>(iChar) & 0xC0) == 0x80; }

}  // namespace

std::int64_t Utf8Length(std::string_view iText) {
  std::int64_t count = 0;
  for (char c : iText)
    if (!IsContinuation(c)) ++count;
  return count;
}

size_t Utf8Offset(std::string_view iText, std::int64_t iCharIndex) {
  if (iCharIndex <= 0) return 0;
  // In pure ASCII a character index is also the byte offset, so it only has to be capped at the
  // size.
  if (IsAscii(iText)) return iCharIndex >= static_cast<std::int64_t>(iText.size()) ? iText.size() : static_cast<size_t>(iCharIndex);
  std::int64_t seen = 0;
  for (size_t i = 0; i < iText.size(); ++i) {
    if (!IsContinuation(iText[i])) {
      if (seen == iCharIndex) return i;
      ++seen;
    }
  }
  return iText.size();
}

std::string Utf8Copy(std::string_view iText, std::int64_t iIndex, std::int64_t iCount) {
  if (iIndex < 1) iIndex = 1;
  if (iCount <= 0) return std::string();
  size_t start = Utf8Offset(iText, iIndex - 1);
  std::string_view rest = iText.substr(start);
  // A text never has more characters than bytes, so a count of rest.size() or more takes
  // everything without a walk.
  size_t end = iCount >= static_cast<std::int64_t>(rest.size()) ? rest.size() : Utf8Offset(rest, iCount);
  return std::string(rest.substr(0, end));
}

std::int64_t Utf8Pos(std::string_view iNeedle, std::string_view iText) {
  if (iNeedle.empty()) return 0;
  size_t at = iText.find(iNeedle);
  if (at == std::string_view::npos) return 0;
  // In 'äb' the 'b' is found at byte 2; one character stands before it, so the result is 2.
  return Utf8Length(iText.substr(0, at)) + 1;
}

std::string Utf8Char(std::uint32_t iCode) {
  std::string text;
  base::AppendUTF8(text, static_cast<char32_t>(iCode));
  return text;
}

}  // namespace zelq::script
