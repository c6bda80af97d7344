#include "zelq/client/TextHelpers.h"

#include <algorithm>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "TextRules.h"
#include "zelq/base/UTF8.h"

namespace zelq::client {

using detail::SameTextAscii;
using detail::TrimView;
using detail::UpperAscii;

std::string Trim(std::string_view iText) { return std::string(TrimView(iText)); }

std::string UpperTrim(std::string_view iText) { return UpperAscii(TrimView(iText)); }

bool SameTextNoTrim(std::string_view iA, std::string_view iB) { return SameTextAscii(iA, iB); }

std::size_t PosText(std::string_view iSub, std::string_view iText) {
  if (iSub.empty() || iSub.size() > iText.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + iSub.size() <= iText.size(); ++i)
    if (SameTextAscii(iText.substr(i, iSub.size()), iSub)) return i;
  return std::string_view::npos;
}

bool StartsText(std::string_view iSub, std::string_view iText) {
  return iText.size() >= iSub.size() && SameTextAscii(iText.substr(0, iSub.size()), iSub);
}

std::string BoolToText(bool iValue) { return iValue ? "True" : "False"; }

bool TextToBool(std::string_view iText) {
  const std::string s = UpperTrim(iText);
  return s == "TRUE" || s == "T" || s == "YES" || s == "Y" || s == "ON" || s == "1";
}

bool TryTextToInt(std::string_view iText, int& oValue) {
  while (!iText.empty() && iText.front() == ' ') iText.remove_prefix(1);
  if (!iText.empty() && iText.front() == '+') iText.remove_prefix(1);
  if (iText.empty()) return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(iText.data(), iText.data() + iText.size(), v);
  if (ec != std::errc() || end != iText.data() + iText.size()) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  oValue = static_cast<int>(v);
  return true;
}

namespace {

void RandomBytes(unsigned char* oBytes, int iCount) {
  if (RAND_bytes(oBytes, iCount) != 1)
    for (int i = 0; i < iCount; ++i) oBytes[i] = static_cast<unsigned char>(std::rand());
}

std::string Hex(const unsigned char* iBytes, int iCount) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < iCount; ++i) {
    s += digits[iBytes[i] >> 4];
    s += digits[iBytes[i] & 15];
  }
  return s;
}

// A version-4 GUID's bytes.
void GuidBytes(unsigned char (&oBytes)[16]) {
  RandomBytes(oBytes, 16);
  oBytes[6] = static_cast<unsigned char>((oBytes[6] & 0x0F) | 0x40);
  oBytes[8] = static_cast<unsigned char>((oBytes[8] & 0x3F) | 0x80);
}

// Replaces every occurrence of iFrom (any case) by iTo.
std::string ReplaceText(std::string_view iText, std::string_view iFrom, std::string_view iTo) {
  std::string s;
  s.reserve(iText.size());
  std::size_t i = 0;
  while (i < iText.size()) {
    if (i + iFrom.size() <= iText.size() && SameTextAscii(iText.substr(i, iFrom.size()), iFrom)) {
      s += iTo;
      i += iFrom.size();
    } else {
      s += iText[i++];
    }
  }
  return s;
}

bool OnlyBlanksDotsBrackets(std::string_view iText) {
  for (char c : iText)
    if (c != ' ' && c != '.' && c != '[' && c != ']') return false;
  return true;
}

// Cuts at iSeparator outside brackets, untrimmed.
TStringArray CutOutsideBrackets(std::string_view iText, char iSeparator) {
  TStringArray parts;
  std::string part;
  bool inside = false;
  for (char c : iText) {
    if (!inside && c == '[') {
      inside = true;
    } else if (inside && c == ']') {
      inside = false;
    } else if (!inside && c == iSeparator) {
      parts.push_back(std::move(part));
      part.clear();
      continue;
    }
    part += c;
  }
  parts.push_back(std::move(part));
  return parts;
}

}  // namespace

std::string NewUID() {
  unsigned char b[16];
  GuidBytes(b);
  return Hex(b, 16);
}

std::string NewGUIDText() {
  unsigned char b[16];
  GuidBytes(b);
  const std::string h = Hex(b, 16);
  return "{" + h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20) + "}";
}

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr int kForms = 65;  // the 64 digits and the padding

int DigitOf(char iChar) {
  const std::size_t at = kBase64.find(iChar);
  return at == std::string_view::npos ? -1 : int(at);
}

std::string ToBase64(std::string_view iBytes) {
  std::string out;
  out.reserve((iBytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < iBytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, iBytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? std::uint8_t(iBytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Strict: whole groups of four, padding only at the end, no bits left over.
bool FromBase64(std::string_view iText, std::string& oBytes) {
  if (iText.size() % 4 != 0) return false;
  oBytes.clear();
  for (std::size_t i = 0; i < iText.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int d = DigitOf(iText[i + k]);
      if (d < 0) return false;
      if (d == 64) {
        if (i + 4 != iText.size() || k < 2) return false;
        ++pad;
      } else if (pad > 0) {
        return false;
      }
      v = v << 6 | std::uint32_t(d == 64 ? 0 : d);
    }
    if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF))) return false;
    for (int k = 0; k < 3 - pad; ++k) oBytes += char((v >> (16 - 8 * k)) & 0xFF);
  }
  return true;
}

// The step of each position: SHA-256 over the program's key and the block number.
std::vector<int> Steps(std::size_t iCount) {
  static constexpr std::string_view kKey = "Zelq client password form, steps v1";
  std::vector<int> steps;
  steps.reserve(iCount);
  for (std::uint32_t block = 0; steps.size() < iCount; ++block) {
    std::string input(kKey);
    for (int k = 3; k >= 0; --k) input += char((block >> (8 * k)) & 0xFF);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    for (unsigned int k = 0; k < length && steps.size() < iCount; ++k) steps.push_back(digest[k] % kForms);
  }
  return steps;
}

}  // namespace

std::string EncodePassword(std::string_view iPassword) {
  std::string text = ToBase64(iPassword);
  const std::vector<int> steps = Steps(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = kBase64[std::size_t((DigitOf(text[i]) + steps[i]) % kForms)];
  return text;
}

std::string DecodePassword(std::string_view iStored) {
  std::string text(iStored);
  const std::vector<int> steps = Steps(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int d = DigitOf(text[i]);
    if (d < 0) return {};
    text[i] = kBase64[std::size_t((d - steps[i] + kForms) % kForms)];
  }
  std::string bytes;
  if (!FromBase64(text, bytes) || !base::IsValidUTF8(bytes)) return {};
  return bytes;
}

std::string EncodeLineBreaks(std::string_view iText) {
  std::string s;
  s.reserve(iText.size());
  for (std::size_t i = 0; i < iText.size(); ++i) {
    if (iText[i] == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') {
      s += "<LineBreak>";
      ++i;
    } else if (iText[i] == '\t') {
      s += "<Tab>";
    } else {
      s += iText[i];
    }
  }
  return s;
}

std::string DecodeLineBreaks(std::string_view iText) {
  return ReplaceText(ReplaceText(iText, "<LineBreak>", "\r\n"), "<Tab>", "\t");
}

std::string StripBrackets(std::string_view iText) {
  std::string_view t = TrimView(iText);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = TrimView(t.substr(1, t.size() - 2));
  return std::string(t);
}

void SplitAtChar(std::string_view iText, char iChar, std::string& oBefore, std::string& oAfter) {
  const auto at = iText.find(iChar);
  if (at == std::string_view::npos) {
    oBefore = std::string(iText);
    oAfter.clear();
  } else {
    oBefore = std::string(iText.substr(0, at));
    oAfter = std::string(iText.substr(at + 1));
  }
}

std::string NameOfPair(std::string_view iText) { return std::string(iText.substr(0, iText.find('='))); }

std::string ValueOfPair(std::string_view iText) {
  const auto at = iText.find('=');
  return at == std::string_view::npos ? std::string() : std::string(iText.substr(at + 1));
}

std::string ValueOrText(std::string_view iText) {
  const auto at = iText.find('=');
  return at == std::string_view::npos ? std::string(iText) : std::string(iText.substr(at + 1));
}

bool ParseList(std::string_view iText, char iSeparator, TStringArray& oParts) {
  oParts.clear();
  if (OnlyBlanksDotsBrackets(iText)) return false;
  for (const std::string& part : CutOutsideBrackets(iText, iSeparator)) oParts.push_back(StripBrackets(part));
  return true;
}

void ParseDotCommaList(std::string_view iText, TParseArray& oParts) {
  oParts.clear();
  if (iText.empty()) return;
  for (const std::string& piece : CutOutsideBrackets(iText, ',')) {
    TStringArray parts;
    if (ParseDotList(piece, parts)) oParts.push_back(std::move(parts));
  }
}

namespace {

// The split routines: with iQuotes a double quote switches quoting and is not copied, a
// doubled one inside quotes gives one, and the separator does not cut inside quotes.
TStringArray SplitParts(std::string_view iText, std::string_view iSeparator, bool iTrim, bool iNoEmpty,
                        bool iKeepLastEmpty, bool iQuotes) {
  TStringArray list;
  if (iText.empty() || iSeparator.empty()) return list;
  auto add = [&](std::string part) {
    if (iTrim) part = Trim(part);
    if (!(iNoEmpty && part.empty())) list.push_back(std::move(part));
  };
  std::string part;
  bool quoted = false;
  std::size_t i = 0;
  while (i < iText.size()) {
    if (iQuotes && iText[i] == '"') {
      if (quoted && i + 1 < iText.size() && iText[i + 1] == '"') {
        part += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else if (!quoted && i + iSeparator.size() <= iText.size() &&
               SameTextAscii(iText.substr(i, iSeparator.size()), iSeparator)) {
      add(std::move(part));
      part.clear();
      i += iSeparator.size();
    } else {
      part += iText[i++];
    }
  }
  if (iKeepLastEmpty || !part.empty()) add(std::move(part));
  return list;
}

}  // namespace

TStringArray SplitText(std::string_view iText, std::string_view iSeparator, bool iTrim, bool iNoEmpty,
                       bool iKeepLastEmpty) {
  return SplitParts(iText, iSeparator, iTrim, iNoEmpty, iKeepLastEmpty, false);
}

TStringArray SplitQuotedText(std::string_view iText, std::string_view iSeparator, bool iTrim, bool iNoEmpty) {
  return SplitParts(iText, iSeparator, iTrim, iNoEmpty, true, true);
}

std::string StripControlChars(std::string_view iText) {
  std::string s;
  for (const char c : iText)
    if (static_cast<unsigned char>(c) >= 32) s += c;
  return s;
}

std::string StripToAlphaNum(std::string_view iText) {
  std::string s;
  for (const char c : UpperAscii(TrimView(iText)))
    if (c == '(' || c == ')' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) s += c;
  return s;
}

int CountChar(std::string_view iText, char iChar) {
  int n = 0;
  for (const char c : iText)
    if (UpperAscii(c) == iChar) ++n;
  return n;
}

bool IsIntegerText(std::string_view iText) {
  std::size_t i = 0;
  while (i < iText.size() && static_cast<unsigned char>(iText[i]) <= ' ') ++i;
  bool negative = false;
  if (i < iText.size() && (iText[i] == '+' || iText[i] == '-')) negative = iText[i++] == '-';
  unsigned base = 10;
  if (i < iText.size() && iText[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < iText.size() && iText[i] == '0' && (iText[i + 1] == 'x' || iText[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < iText.size() && (iText[i] == 'x' || iText[i] == 'X')) {
    base = 16;
    ++i;
  }
  if (i == iText.size()) return false;
  unsigned long long value = 0;
  for (; i < iText.size(); ++i) {
    const char c = UpperAscii(iText[i]);
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = unsigned(c - '0');
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else
      return false;
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return false;
  }
  if (base == 16) return true;  // all 32 bits, the sign bit included
  return value <= (negative ? 2147483648ull : 2147483647ull);
}

bool ListContainsText(std::string_view iText, const TStringArray& iList) {
  if (iText.empty()) return false;
  for (const std::string& line : iList)
    if (PosText(iText, line) != std::string::npos) return true;
  return false;
}

void SortStrings(TStringArray& ioList, bool iDeleteBlank, bool iAscending) {
  if (iDeleteBlank) std::erase_if(ioList, [](const std::string& s) { return TrimView(s).empty(); });
  std::stable_sort(ioList.begin(), ioList.end(), [iAscending](const std::string& a, const std::string& b) {
    const std::string ua = UpperAscii(a), ub = UpperAscii(b);
    return iAscending ? (ua != ub ? ua < ub : a < b) : (ua != ub ? ua > ub : a > b);
  });
}

void TrimStrings(TStringArray& ioList) {
  for (std::string& s : ioList) s = Trim(s);
  std::erase_if(ioList, [](const std::string& s) { return s.empty(); });
}

TFileEncoding EncodingOfBytes(std::string_view iFirstBytes) {
  if (iFirstBytes.substr(0, 3) == "\xEF\xBB\xBF") return feUTF8;
  if (iFirstBytes.substr(0, 2) == "\xFF\xFE") return feUnicode;
  if (iFirstBytes.substr(0, 2) == "\xFE\xFF") return feBigEndianUnicode;
  return feAnsi;
}

namespace {
constexpr std::pair<TFileEncoding, std::string_view> kEncodingNames[] = {
    {feAnsi, "ANSI"},       {feAscii, "ASCII"}, {feBigEndianUnicode, "BigEndianUnicode"},
    {feUnicode, "Unicode"}, {feUTF7, "UTF7"},   {feUTF8, "UTF8"}};
}  // namespace

std::string EncodingToName(TFileEncoding iEncoding) {
  for (const auto& [e, name] : kEncodingNames)
    if (e == iEncoding) return std::string(name);
  return {};
}

TFileEncoding NameToEncoding(std::string_view iName) {
  for (const auto& [e, name] : kEncodingNames)
    if (SameTextAscii(TrimView(iName), name)) return e;
  return feUTF8;
}

TStringArray SplitCommands(std::string_view iText) {
  const std::string text = ReplaceText(ReplaceText(iText, "<CRLF>", "\n"), "<NewLine>", "\n");
  TStringArray requests;
  std::string current;
  auto close = [&] {
    if (!TrimView(current).empty()) requests.push_back(current);
    current.clear();
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view t = TrimView(line);
    if (!t.empty()) {
      if (t.size() >= 2 && t.find_first_not_of('-') == std::string_view::npos) {
        close();
      } else {
        current += line;
        current += "\r\n";
      }
    }
    start = end + 1;
  }
  close();
  return requests;
}

std::string BackslashToSlash(std::string_view iPath) {
  std::string s(iPath);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string SlashToBackslash(std::string_view iPath) {
  std::string s(iPath);
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string JoinPath(std::string_view iFolder, std::string_view iName) {
  if (iFolder.empty()) return std::string(iName);
  return std::string(iFolder) + "\\" + std::string(iName);
}

std::string FileCaption(std::string_view iPath) {
  const auto at = iPath.find_last_of("\\/");
  return std::string(at == std::string_view::npos ? iPath : iPath.substr(at + 1));
}

std::string TranslationKey(std::string_view iText) {
  std::string key = "cu";
  for (char c : iText) {
    if (c == ' ' || c == '-' || c == '/' || c == '?')
      key += '_';
    else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
      key += c;
  }
  return key;
}

}  // namespace zelq::client
