/*
 * Compares, trims, pads, replaces and splits texts byte by byte, without regard to the locale.
 * Case folding covers A to Z only, so UTF-8 sequences pass through unchanged and never match a
 * differently cased form. The comparisons build on CompareText, and ReplaceText, TextAtPosition
 * and the separator search in Split go through SameText, so a change to the folding reaches them
 * together. Both public split functions are one loop that differs only in whether quotes count.
 */
#include "zelq/core/TextHelpers.h"

#include <stdexcept>

namespace zelq::core {

namespace {

inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// Control characters count as blanks too, tabs and line ends among them; the cast keeps bytes from
// 128 up from looking negative and so blank.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string UpperCase(std::string_view iText) {
  std::string r(iText);
  for (char& c : r) c = UpperChar(c);
  return r;
}

std::string LowerCase(std::string_view iText) {
  std::string r(iText);
  for (char& c : r) c = LowerChar(c);
  return r;
}

std::string Trim(std::string_view iText) {
  std::size_t b = 0, e = iText.size();
  while (b < e && IsBlank(iText[b])) ++b;
  while (e > b && IsBlank(iText[e - 1])) --e;
  return std::string(iText.substr(b, e - b));
}

std::string TrimLeft(std::string_view iText) {
  std::size_t b = 0;
  while (b < iText.size() && IsBlank(iText[b])) ++b;
  return std::string(iText.substr(b));
}

std::string TrimRight(std::string_view iText) {
  std::size_t e = iText.size();
  while (e > 0 && IsBlank(iText[e - 1])) --e;
  return std::string(iText.substr(0, e));
}

std::string UpperTrim(std::string_view iText) { return UpperCase(Trim(iText)); }

// Orders by upper-cased unsigned bytes: "_" (95) sorts after "a" (compared as 65), and bytes of
// non-ASCII characters after all ASCII. When one text is the start of the other, the shorter comes
// first.
int CompareText(std::string_view iLeft, std::string_view iRight) {
  const std::size_t n = std::min(iLeft.size(), iRight.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(UpperChar(iLeft[i]));
    const auto b = static_cast<unsigned char>(UpperChar(iRight[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (iLeft.size() == iRight.size()) return 0;
  return iLeft.size() < iRight.size() ? -1 : 1;
}

bool SameText(std::string_view iLeft, std::string_view iRight) {
  // The sizes are compared first, so texts of different length cost no loop.
  return iLeft.size() == iRight.size() && CompareText(iLeft, iRight) == 0;
}

bool StartsText(std::string_view iPrefix, std::string_view iText) {
  return iText.size() >= iPrefix.size() && SameText(iText.substr(0, iPrefix.size()), iPrefix);
}

// Replaces from left to right without regard to case and never looks again at what it inserted, so
// a replacement that contains the searched text cannot loop. Replacing "aa" by "b" in "aaa" gives
// "ba": the match moves i to 2, and the single "a" left is too short to match.
std::string ReplaceText(std::string_view iText, std::string_view iFind, std::string_view iWith) {
  if (iFind.empty()) return std::string(iText);
  // Runs on every request line: jump from one possible first character to the next instead
  // of comparing at every position.
  const char first[] = {UpperChar(iFind[0]), LowerChar(iFind[0]), '\0'};
  std::string r;
  r.reserve(iText.size());
  std::size_t i = 0;
  // find_first_of calls memchr once per character of the text: a set of one is a plain find,
  // and two are tested inline.
  const auto findFirst = [&](std::size_t iFrom) {
    if (first[0] == first[1]) return iText.find(first[0], iFrom);
    for (std::size_t k = iFrom; k < iText.size(); ++k)
      if (iText[k] == first[0] || iText[k] == first[1]) return k;
    return std::string_view::npos;
  };
  while (i < iText.size()) {
    const std::size_t next = findFirst(i);
    if (next == std::string_view::npos) break;
    r.append(iText.substr(i, next - i));
    i = next;
    if (i + iFind.size() <= iText.size() && SameText(iText.substr(i, iFind.size()), iFind)) {
      r += iWith;
      i += iFind.size();
    } else {
      // Only the first character fitted. It is copied in its own case, and the step by one keeps
      // the loop moving.
      r += iText[i++];
    }
  }
  // The loop stops early when no possible first character is left; the rest from i on is still to
  // be copied.
  if (i < iText.size()) r.append(iText.substr(i));
  return r;
}

// Each byte of the set stands for the code point of the same number, so a set reaches up to 255
// and a UTF-8 sequence in it counts as separate characters.
bool IsCharInSet(char32_t iChar, std::string_view iSet) {
  if (iChar >= 256) return false;
  for (char c : iSet)
    if (static_cast<unsigned char>(c) == iChar) return true;
  return false;
}

// Keeps only digits and ASCII letters, so "show-things 2" and "Show Things2" both become
// "SHOWTHINGS2".
std::string NormaliseCommandName(std::string_view iText) {
  std::string r;
  for (char c : UpperTrim(iText))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) r += c;
  return r;
}

bool TextAtPosition(std::string_view iPart, std::string_view iText, std::size_t iPosition) {
  // Positions count from 1: "ell" is found in "Hello" at 2, as 1 + 3 is within 5. Position 0 is
  // refused before the subtraction could wrap.
  if (iPosition < 1 || iPosition - 1 + iPart.size() > iText.size()) return false;
  return SameText(iText.substr(iPosition - 1, iPart.size()), iPart);
}

std::string RemoveControlChars(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  for (char c : iText)
    if (static_cast<unsigned char>(c) > 31) r += c;
  return r;
}

// The result has exactly iWidth characters: with width 3 and fill "0", "7" gives "007", while
// "12345" loses its front and gives "345".
std::string PadLeft(std::string_view iText, std::size_t iWidth, char iFill) {
  if (iText.size() >= iWidth) return std::string(iText.substr(iText.size() - iWidth));
  return std::string(iWidth - iText.size(), iFill) + std::string(iText);
}

std::string BracketText(std::string_view iText) { return "[" + std::string(iText) + "]"; }

std::string QuoteText(std::string_view iText) {
  std::string r = "\"";
  for (char c : iText) {
    // A quote inside is doubled, the form that Split turns back into one when quotes count.
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

std::string LineName(std::string_view iLine) {
  const auto p = iLine.find('=');
  return std::string(p == std::string_view::npos ? iLine : iLine.substr(0, p));
}

std::string LineValue(std::string_view iLine) {
  // Only the first "=" divides, so "A=b=c" has the value "b=c". A line without one is all name
  // with an empty value.
  const auto p = iLine.find('=');
  return p == std::string_view::npos ? std::string() : std::string(iLine.substr(p + 1));
}

std::string ReplaceLineName(std::string_view iLine, std::string_view iName) {
  return std::string(iName) + "=" + LineValue(iLine);
}

namespace {

// Trimming comes first and leaves a character above 32 at both ends, so removing control
// characters afterwards bares no new blanks there. Emptiness is judged last, on the finished part.
void ClosePart(std::string& ioPart, TStringArray& oList, bool iTrim, bool iRemoveControls, bool iSkipEmpty) {
  std::string p = iTrim ? Trim(ioPart) : ioPart;
  if (iRemoveControls) p = RemoveControlChars(p);
  if (!(p.empty() && iSkipEmpty)) oList.push_back(std::move(p));
  ioPart.clear();
}

void Split(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim, bool iRemoveControls,
           bool iSkipEmpty, bool iQuoted) {
  // The list is emptied before the text is read, so iText must not point into one of its strings.
  // An empty text or separator leaves the list empty rather than giving one part.
  oList.clear();
  if (iText.empty() || iSeparator.empty()) return;
  std::string part;
  bool inQuotes = false;
  std::size_t i = 0;
  while (i < iText.size()) {
    const char c = iText[i];
    // Quotes may open and close anywhere in a part and are dropped, while a doubled one inside
    // quotes yields a single quote. With a comma as separator, a,"b,c",d gives three parts, the
    // second being b,c. A quote left open makes the rest of the text one part.
    if (iQuoted && c == '"') {
      if (!inQuotes) {
        inQuotes = true;
        ++i;
      } else if (i + 1 < iText.size() && iText[i + 1] == '"') {
        part += '"';
        i += 2;
      } else {
        inQuotes = false;
        ++i;
      }
      continue;
    }
    if (!inQuotes && i + iSeparator.size() <= iText.size() && SameText(iText.substr(i, iSeparator.size()), iSeparator)) {
      ClosePart(part, oList, iTrim, iRemoveControls, iSkipEmpty);
      i += iSeparator.size();
      continue;
    }
    part += c;
    ++i;
  }
  // The last part has no separator after it. A text that ends in a separator, such as "a,", thus
  // gives an empty last part unless empty ones are skipped.
  ClosePart(part, oList, iTrim, iRemoveControls, iSkipEmpty);
}

}  // namespace

void SplitText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
               bool iRemoveControls, bool iSkipEmpty) {
  Split(iText, oList, iSeparator, iTrim, iRemoveControls, iSkipEmpty, false);
}

void SplitQuotedText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
                     bool iRemoveControls, bool iSkipEmpty) {
  Split(iText, oList, iSeparator, iTrim, iRemoveControls, iSkipEmpty, true);
}

void AssignStrings(TStringArray& oTarget, const TStringArray& iSource) {
  if (&oTarget != &iSource) oTarget = iSource;
}

}  // namespace zelq::core
