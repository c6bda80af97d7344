/*
 * Stores values under text keys in a fixed set of hash buckets and finds them again without regard
 * to ASCII letter case. A bucket keeps its entries beside one shared run of upper-cased key
 * characters, where each entry marks its own part by offset and length. Save and Load take the
 * hash from the caller, and both must get the same one for a key, as it picks the bucket.
 */
#include "zelq/model/DirectCache.h"

#include <algorithm>

namespace zelq::model {

namespace {

inline char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

QString UpperText(const QString& iText) {
  QString upper = iText;
  for (QChar& c : upper) c = QChar(Upper(c.unicode()));
  return upper;
}

}  // namespace

// At least one bucket is made, even for a size of zero or less, because Load and Save divide by
// the bucket count.
TIntDirectCache::TIntDirectCache(int iSize)
    : FList(std::make_shared<std::vector<TBucket>>(std::size_t(std::max(1, iSize)))) {}

// The hash is taken over upper-cased characters, so "a" and "A" both give 5381 * 33 + 65 = 177638.
// Overflow simply wraps at 32 bits.
std::uint32_t TIntDirectCache::KeyHash(QStringView iKey) {
  std::uint32_t h = 5381;
  for (const QChar c : iKey) h = h * 33 + Upper(c.unicode());
  return h;
}

void TIntDirectCache::Clear() {
  for (TBucket& b : *FList) {
    b.Entries.clear();
    b.Keys.clear();
  }
}

// Entries not marked Stable go whatever their name is; stable ones go only when their name
// matches. An empty name empties the whole cache.
void TIntDirectCache::Clear(const QString& iName) {
  if (iName.isEmpty()) return Clear();
  const QString name = UpperText(iName);
  const auto dropped = [&](const TEntry& e) { return !e.Stable || e.Name == name; };
  for (TBucket& b : *FList) {
    if (std::none_of(b.Entries.begin(), b.Entries.end(), dropped)) continue;
    // The kept entries and their keys move down in order, so each key is copied to a place
    // at or before its own.
    std::size_t kept = 0;
    std::uint32_t at = 0;
    for (TEntry& e : b.Entries) {
      if (dropped(e)) continue;
      std::copy_n(b.Keys.begin() + e.KeyAt, e.KeySize, b.Keys.begin() + at);
      e.KeyAt = at;
      at += e.KeySize;
      if (&b.Entries[kept] != &e) b.Entries[kept] = std::move(e);
      ++kept;
    }
    b.Entries.resize(kept);
    b.Keys.resize(at);
  }
}

bool TIntDirectCache::Load(QStringView iKey, std::uint32_t iHash, QVariant& oValue) const {
  oValue = QVariant();
  const std::uint32_t h = iHash;
  const TBucket& bucket = (*FList)[h % std::uint32_t(FList->size())];
  const auto n = std::uint32_t(iKey.size());
  const QChar* key = iKey.data();
  for (const TEntry& e : bucket.Entries) {
    // Hash and length are compared first, so characters are read only for likely matches.
    if (e.Hash != h || e.KeySize != n) continue;
    const char16_t* stored = bucket.Keys.data() + e.KeyAt;
    std::uint32_t i = 0;
    while (i < n && Upper(key[i].unicode()) == stored[i]) ++i;
    if (i == n) {
      oValue = e.Value;
      return true;
    }
  }
  return false;
}

void TIntDirectCache::Save(const QString& iName, QStringView iKey, std::uint32_t iHash, bool iStable,
                           const QVariant& iValue) {
  const std::uint32_t h = iHash;
  if (FLastName.isNull() || FLastName != iName) {
    FLastName = iName;
    FLastUpperName = UpperText(iName);
  }
  TBucket& bucket = (*FList)[h % std::uint32_t(FList->size())];
  const auto at = std::uint32_t(bucket.Keys.size());
  bucket.Keys.append(reinterpret_cast<const char16_t*>(iKey.utf16()), std::size_t(iKey.size()));
  // Load upper-cases only the key it is given, so the stored copy must already be in upper case.
  for (auto c = bucket.Keys.begin() + at; c != bucket.Keys.end(); ++c) *c = Upper(*c);
  bucket.Entries.push_back({FLastUpperName, h, at, std::uint32_t(iKey.size()), iStable, iValue});
}

int TIntDirectCache::EntryCount() const {
  std::size_t n = 0;
  for (const TBucket& b : *FList) n += b.Entries.size();
  return int(n);
}

}  // namespace zelq::model
