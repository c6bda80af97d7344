#pragma once
// Keys of the client-side views: texts compared and hashed without case (letters a-z only, so
// that no locale decides), the caption part of a dimension value, numbers ordered with NaN first,
// and the open-addressing index of (parent group, key) that groups records without allocating
// per record. Internal to zelq_data; plain functions, any thread.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Value.h"

namespace zelq::client {
class TCommandTable;
}

namespace zelq::data::keys {

// What a find looks at, as the grouped views find (GroupTree.cpp): iNeedle, folded, in iText
// with letters a-z without case; a text folded; a field's text as the find sees it (numbers by
// their digits in the wire's general form, nothing for a null).
bool ContainsFoldedText(std::string_view iText, std::string_view iNeedle);
std::string FoldedText(std::string_view iText);
std::string_view ShownText(const client::TCommandTable& iTable, int iRecord, int iField, std::string& ioScratch);

inline unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Letters a-z compared without case, other bytes as they are: no locale decides.
inline int CompareNoCase(std::string_view iA, std::string_view iB) {
  const std::size_t n = std::min(iA.size(), iB.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char a = Fold(static_cast<unsigned char>(iA[i])), b = Fold(static_cast<unsigned char>(iB[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return iA.size() == iB.size() ? 0 : iA.size() < iB.size() ? -1 : 1;
}

inline bool SameNoCase(std::string_view iA, std::string_view iB) {
  return iA.size() == iB.size() && CompareNoCase(iA, iB) == 0;
}

// Eight bytes at a time: ASCII capitals get their lower-case bit, other bytes stay.
inline std::uint64_t FoldWord(std::uint64_t iWord) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const std::uint64_t seven = iWord & ~kHigh;
  const std::uint64_t atLeastA = seven + (0x80 - 'A') * kOnes;
  const std::uint64_t aboveZ = seven + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t upper = atLeastA & ~aboveZ & ~iWord & kHigh;
  return iWord | (upper >> 2);
}

inline std::uint64_t HashNoCase(std::string_view iText, std::uint64_t iSeed) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (iSeed * 0xC2B2AE3D27D4EB4Full) ^ iText.size();
  const char* p = iText.data();
  std::size_t n = iText.size();
  auto mix = [&h](std::uint64_t iWord) {
    h ^= FoldWord(iWord);
    h *= 0x9FB21C651E98DF25ull;
    h ^= h >> 32;
  };
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    mix(w);
  }
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    mix(w);
  }
  return h ^ (h >> 29);
}

inline std::string_view Trim(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= ' ') iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= ' ') iText.remove_suffix(1);
  return iText;
}

inline std::string_view CaptionPart(std::string_view iText) {
  const std::size_t eq = iText.find('=');
  return eq == std::string_view::npos ? iText : iText.substr(eq + 1);
}

// NaN sorts before every number, so that the order stays strict whatever the reply holds.
inline int CompareNumbers(double iA, double iB) {
  const bool na = std::isnan(iA), nb = std::isnan(iB);
  if (na || nb) return na == nb ? 0 : na ? -1 : 1;
  return iA < iB ? -1 : iA > iB ? 1 : 0;
}

// Open addressing over (parent group, key text without case): the group of a key below a parent.
class TGroupIndex {
public:
  explicit TGroupIndex(std::size_t iExpected) {
    std::size_t n = 16;
    while (n < iExpected * 2) n *= 2;
    FSlots.assign(n, TSlot{});
  }
  // The group of the key below iParent, or -1 and the slot to fill. A slot holds all it is
  // compared by, so that a probe touches one place and the key's text.
  std::int32_t Find(std::int32_t iParent, std::string_view iKey, std::uint64_t iHash, std::size_t& oSlot) const {
    std::size_t i = iHash & (FSlots.size() - 1);
    for (;;) {
      const TSlot& s = FSlots[i];
      if (s.Group < 0) {
        oSlot = i;
        return -1;
      }
      if (s.Hash == iHash && s.Parent == iParent) {
        const std::string_view k(s.Key, s.Length);
        // Most records spell their key as the group's first record did.
        if (k == iKey || SameNoCase(k, iKey)) return s.Group;
      }
      i = (i + 1) & (FSlots.size() - 1);
    }
  }
  void Put(std::size_t iSlot, std::uint64_t iHash, std::int32_t iGroup, std::int32_t iParent, std::string_view iKey) {
    FSlots[iSlot] = {iHash, iKey.data(), static_cast<std::uint32_t>(iKey.size()), iGroup, iParent};
    if (++FUsed * 2 > FSlots.size()) Grow();
  }

private:
  struct TSlot {
    std::uint64_t Hash = 0;
    const char* Key = nullptr;
    std::uint32_t Length = 0;
    std::int32_t Group = -1;
    std::int32_t Parent = -1;
  };
  void Grow() {
    std::vector<TSlot> old(FSlots.size() * 2, TSlot{});
    old.swap(FSlots);
    for (const TSlot& s : old)
      if (s.Group >= 0) {
        std::size_t i = s.Hash & (FSlots.size() - 1);
        while (FSlots[i].Group >= 0) i = (i + 1) & (FSlots.size() - 1);
        FSlots[i] = s;
      }
  }
  std::vector<TSlot> FSlots;
  std::size_t FUsed = 0;
};

// A number typed by a user: "," reads as ".".
inline double ParseNumber(std::string_view iText) {
  std::string t(Trim(iText));
  std::replace(t.begin(), t.end(), ',', '.');
  return client::TValue(t).AsDouble();
}

enum { opEqual, opNotEqual, opLess, opLessEqual, opGreater, opGreaterEqual, opContains, opNotContains, opNone };

inline int OperatorOf(std::string_view iWord) {
  static const char* const kWords[] = {"Equal",   "Not equal",        "Less",     "Less or equal",
                                       "Greater", "Greater or equal", "Contains", "Not contains"};
  for (int i = 0; i < 8; ++i)
    if (iWord == kWords[i]) return i;
  return opNone;
}

}  // namespace zelq::data::keys
