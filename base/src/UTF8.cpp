/*
 * Checks and repairs UTF-8 and converts it to and from UTF-16 and Windows-1252. SequenceLength
 * alone decides what is well formed; validation, repair and decoding all rest on it, and a
 * malformed byte is decoded as U+FFFD while the position moves on by one. The conversions
 * therefore run to the end on any input, but may lose information.
 */
#include "zelq/base/UTF8.h"

#include <cstdint>
#include <cstring>

namespace zelq::base {

namespace {

// Length of the well-formed UTF-8 sequence at iText[i], or 0.
std::size_t SequenceLength(std::string_view iText, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(iText[i]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  // The second byte has a narrower range after some lead bytes: E0 and F0 exclude overlong forms,
  // ED excludes surrogates and F4 excludes values above U+10FFFF. Leads C0 and C1 could only start
  // overlong forms and are refused outright.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
  else if (b0 == 0xE0) n = 3, lo = 0xA0;
  else if (b0 >= 0xE1 && b0 <= 0xEC) n = 3;
  else if (b0 == 0xED) n = 3, hi = 0x9F;
  else if (b0 >= 0xEE && b0 <= 0xEF) n = 3;
  else if (b0 == 0xF0) n = 4, lo = 0x90;
  else if (b0 >= 0xF1 && b0 <= 0xF3) n = 4;
  else if (b0 == 0xF4) n = 4, hi = 0x8F;
  else return 0;
  // A sequence cut off by the end of the text is malformed; the check must come before the
  // following bytes are read.
  if (i + n > iText.size()) return 0;
  const auto b1 = static_cast<unsigned char>(iText[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    const auto b = static_cast<unsigned char>(iText[i + k]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return n;
}

}  // namespace

bool IsValidUTF8(std::string_view iBytes) {
  for (std::size_t i = 0; i < iBytes.size();) {
    // Every request line passes here and most are ASCII: eight bytes at a time while no
    // byte has its high bit set.
    while (i + 8 <= iBytes.size()) {
      std::uint64_t word;
      // memcpy allows a word to be read from an unaligned address, and the mask is the same for
      // each byte, so byte order does not matter.
      std::memcpy(&word, iBytes.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    // The fast loop may have used up the text, as with exactly 16 ASCII bytes; SequenceLength
    // would then read past the end.
    if (i >= iBytes.size()) break;
    const std::size_t n = SequenceLength(iBytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string SanitiseUTF8(std::string_view iBytes) {
  if (IsValidUTF8(iBytes)) return std::string(iBytes);
  std::string r;
  r.reserve(iBytes.size() + 8);
  for (std::size_t i = 0; i < iBytes.size();) {
    const std::size_t n = SequenceLength(iBytes, i);
    if (n == 0) {
      r += "\xEF\xBF\xBD";
      // Skips only the bad byte, so a valid character after it survives: E2 82 41 becomes two
      // replacement characters and "A".
      ++i;
    } else {
      r.append(iBytes.substr(i, n));
      i += n;
    }
  }
  return r;
}

// ioPos must be below the text's size. Each call moves it by at least one, which is what ends the
// callers' loops. E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
char32_t NextCodePoint(std::string_view iText, std::size_t& ioPos) {
  const std::size_t n = SequenceLength(iText, ioPos);
  const auto* p = reinterpret_cast<const unsigned char*>(iText.data()) + ioPos;
  switch (n) {
    case 1: ioPos += 1; return p[0];
    case 2: ioPos += 2; return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3: ioPos += 3; return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    case 4:
      ioPos += 4;
      return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    default: ioPos += 1; return 0xFFFD;
  }
}

// Does not check c: the caller must pass neither a surrogate nor a value above U+10FFFF.
void AppendUTF8(std::string& ioText, char32_t c) {
  if (c < 0x80) {
    ioText += static_cast<char>(c);
  } else if (c < 0x800) {
    ioText += static_cast<char>(0xC0 | (c >> 6));
    ioText += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    ioText += static_cast<char>(0xE0 | (c >> 12));
    ioText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    ioText += static_cast<char>(0xF0 | (c >> 18));
    ioText += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    ioText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u16string UTF8ToUTF16(std::string_view iUTF8) {
  std::u16string result;
  result.reserve(iUTF8.size());
  for (std::size_t i = 0; i < iUTF8.size();) {
    char32_t c = NextCodePoint(iUTF8, i);
    if (c >= 0x10000) {
      // Splits the value into two ten-bit halves: U+1F600 leaves 0xF600, which gives D83D and
      // DE00.
      c -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (c >> 10));
      result += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      result += static_cast<char16_t>(c);
    }
  }
  return result;
}

std::string UTF16ToUTF8(std::u16string_view iUTF16) {
  std::string result;
  result.reserve(iUTF16.size());
  for (std::size_t i = 0; i < iUTF16.size(); ++i) {
    char32_t c = iUTF16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < iUTF16.size() && iUTF16[i + 1] >= 0xDC00 && iUTF16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (iUTF16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUTF8(result, c);
  }
  return result;
}

// Counts the units UTF8ToUTF16 would produce, malformed bytes included, without building the
// string.
std::size_t UTF16Length(std::string_view iUTF8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < iUTF8.size();) n += NextCodePoint(iUTF8, i) >= 0x10000 ? 2 : 1;
  return n;
}

namespace {

// Code points for bytes 0x80 to 0x9F; 0xFFFD marks a byte with no character assigned. The other
// bytes equal their code points and need no table.
constexpr char32_t kWindows1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                       0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

std::string FromWindows1252(std::string_view iRaw) {
  std::string r;
  r.reserve(iRaw.size() + 8);
  for (unsigned char c : iRaw) {
    if (c < 0x80)
      r += static_cast<char>(c);
    else if (c < 0xA0)
      AppendUTF8(r, kWindows1252[c - 0x80]);
    else
      AppendUTF8(r, c);
  }
  return r;
}

std::string ToWindows1252(std::string_view iUTF8) {
  std::string r;
  r.reserve(iUTF8.size());
  for (std::size_t pos = 0; pos < iUTF8.size();) {
    const char32_t code = NextCodePoint(iUTF8, pos);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      r += static_cast<char>(code);
      continue;
    }
    // Characters without a Windows-1252 byte become '?'. U+FFFD is kept out of the search, or
    // malformed input would match an unassigned slot of the table.
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kWindows1252[i] == code && code != 0xFFFD) mapped = static_cast<char>(0x80 + i);
    r += mapped;
  }
  return r;
}

}  // namespace zelq::base
