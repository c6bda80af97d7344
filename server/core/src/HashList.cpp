#include "zelq/core/HashList.h"

#include <algorithm>

#include "zelq/core/Identifier.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

std::string NameHashKey(std::string_view iName) { return UpperTrim(iName); }

namespace {

inline bool IsKeyBlank(unsigned char c) { return c <= 32; }
inline unsigned char KeyUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

std::string_view TrimKey(std::string_view iName) {
  std::size_t b = 0, e = iName.size();
  while (b < e && IsKeyBlank(static_cast<unsigned char>(iName[b]))) ++b;
  while (e > b && IsKeyBlank(static_cast<unsigned char>(iName[e - 1]))) --e;
  return iName.substr(b, e - b);
}

// Upper-casing touches only a to z, so it may happen while the code units are read.
template <bool Upper>
std::uint32_t HashCode(std::string_view iText) {
  // The code units of UTF-16, so that keys hash as the clients' own tools expect.
  std::uint32_t h = 5381;
  auto add = [&h](std::uint32_t c) { h = h * 33u + c; };
  const auto* p = reinterpret_cast<const unsigned char*>(iText.data());
  const std::size_t n = iText.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      cp = Upper ? KeyUpper(b) : b;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = ((b & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      len = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      cp = ((b & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      len = 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
               (p[i + 3] & 0xC0) == 0x80) {
      cp = ((b & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
      len = 4;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      add(0xD800 + (cp >> 10));
      add(0xDC00 + (cp & 0x3FF));
    } else {
      add(cp);
    }
    i += len;
  }
  return h;
}

bool SameTrimmedKey(std::string_view iA, std::string_view iB) {
  if (iA.size() != iB.size()) return false;
  for (std::size_t i = 0; i < iA.size(); ++i)
    if (KeyUpper(static_cast<unsigned char>(iA[i])) != KeyUpper(static_cast<unsigned char>(iB[i]))) return false;
  return true;
}

}  // namespace

std::uint32_t NameHashCode(std::string_view iKey) { return HashCode<false>(iKey); }
std::uint32_t NameKeyHashCode(std::string_view iName) { return HashCode<true>(TrimKey(iName)); }
bool SameNameKey(std::string_view iA, std::string_view iB) { return SameTrimmedKey(TrimKey(iA), TrimKey(iB)); }

// ---- the name index of identifiers ----

namespace {
// A stored hash of 0 marks a free slot, so a key whose hash is 0 is kept as 1.
inline std::uint32_t StoredHash(std::uint32_t iHash) { return iHash ? iHash : 1; }
}  // namespace

void TNameHashList<TIdentifier>::Clear() {
  std::fill(FSlots.begin(), FSlots.end(), TSlot{});
  FNameCount = 0;
}

void TNameHashList<TIdentifier>::Init(std::int32_t iSize, std::int32_t iMin) {
  FBucketCount = std::max({iSize, iMin, std::int32_t{1}});
  FSlots.clear();
  FSlots.shrink_to_fit();
  FNameCount = 0;
  // Sizes beyond the usual ones are estimates of what is coming (bulk loads and imports):
  // room for them at once spares the rehashing on the way.
  if (iSize > 8192) Reserve(static_cast<std::size_t>(std::min(iSize, std::int32_t{1} << 24)));
}

void TNameHashList<TIdentifier>::Resize(std::int32_t iSize, std::int32_t iMin) {
  FBucketCount = std::max({iSize, iMin, std::int32_t{1}});
  if (FNameCount == 0) {
    FSlots.clear();
    FSlots.shrink_to_fit();
    return;
  }
  const std::size_t capacity = Capacity(static_cast<std::size_t>(FNameCount));
  if (FSlots.size() > 2 * capacity) Rehash(capacity);
}

std::size_t TNameHashList<TIdentifier>::Capacity(std::size_t iNames) {
  // At most half full: a search for a name that is not there (every new name) then reads
  // two or three slots on average, where three quarters would read eight.
  std::size_t capacity = 16;
  while (capacity < iNames * 2) capacity *= 2;
  return capacity;
}

void TNameHashList<TIdentifier>::Reserve(std::size_t iNames) {
  const std::size_t capacity = Capacity(iNames);
  if (capacity > FSlots.size()) Rehash(capacity);
}

void TNameHashList<TIdentifier>::Rehash(std::size_t iCapacity) {
  std::vector<TSlot> slots(iCapacity);
  int bits = 0;
  while ((std::size_t{1} << bits) < iCapacity) ++bits;
  FShift = 32 - bits;
  const std::size_t mask = iCapacity - 1;
  for (const TSlot& slot : FSlots) {
    if (!slot.Hash) continue;
    std::size_t s = Home(slot.Hash);
    while (slots[s].Hash) s = (s + 1) & mask;
    slots[s] = slot;
  }
  FSlots.swap(slots);
}

std::size_t TNameHashList<TIdentifier>::Slot(std::string_view iTrimmed, std::uint32_t iHash) const {
  if (FNameCount == 0) return NoSlot;
  // The hashes are read until one matches, the object's name only then.
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t s = Home(iHash);; s = (s + 1) & mask) {
    const TSlot& slot = FSlots[s];
    if (!slot.Hash) return NoSlot;
    if (slot.Hash == iHash && SameTrimmedKey(TrimKey(slot.Object->Name()), iTrimmed)) return s;
  }
}

TIdentifier* TNameHashList<TIdentifier>::FindObject(std::string_view iName) const {
  if (FNameCount == 0) return nullptr;
  const std::string_view trimmed = TrimKey(iName);
  const std::size_t s = Slot(trimmed, StoredHash(HashCode<true>(trimmed)));
  return s == NoSlot ? nullptr : FSlots[s].Object;
}

std::uint32_t TNameHashList<TIdentifier>::KeyHash(std::string_view iName) {
  return StoredHash(HashCode<true>(TrimKey(iName)));
}

TIdentifier* TNameHashList<TIdentifier>::FindObject(std::string_view iName, std::uint32_t iHash) const {
  if (FNameCount == 0) return nullptr;
  const std::size_t s = Slot(TrimKey(iName), iHash);
  return s == NoSlot ? nullptr : FSlots[s].Object;
}

void TNameHashList<TIdentifier>::InsertName(std::string_view iName, TIdentifier* iObject) {
  if (!iObject) return;
  const std::string_view trimmed = TrimKey(iName);
  const std::uint32_t hash = StoredHash(HashCode<true>(trimmed));
  if (Slot(trimmed, hash) != NoSlot) return;
  Reserve(static_cast<std::size_t>(FNameCount) + 1);
  const std::size_t mask = FSlots.size() - 1;
  std::size_t s = Home(hash);
  while (FSlots[s].Hash) s = (s + 1) & mask;
  FSlots[s] = TSlot{hash, iObject};
  ++FNameCount;
}

void TNameHashList<TIdentifier>::DeleteName(std::string_view iName) {
  const std::string_view trimmed = TrimKey(iName);
  std::size_t hole = Slot(trimmed, StoredHash(HashCode<true>(trimmed)));
  if (hole == NoSlot) return;
  // Backward shift: every later entry of the run that may move into the hole does, so that
  // no search stops short at a free slot.
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t s = (hole + 1) & mask; FSlots[s].Hash; s = (s + 1) & mask) {
    const std::size_t home = Home(FSlots[s].Hash);
    const bool stays = hole <= s ? (home > hole && home <= s) : (home > hole || home <= s);
    if (stays) continue;
    FSlots[hole] = FSlots[s];
    hole = s;
  }
  FSlots[hole] = TSlot{};
  --FNameCount;
}

std::int32_t TNameHashList<TIdentifier>::BucketOf(std::string_view iName) const {
  return static_cast<std::int32_t>(NameKeyHashCode(iName) % static_cast<std::uint32_t>(FBucketCount));
}

}  // namespace zelq::core
