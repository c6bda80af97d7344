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

TIntDirectCache::TIntDirectCache(int iSize)
    : FList(std::make_shared<std::vector<TBucket>>(std::size_t(std::max(1, iSize)))) {}

std::uint32_t TIntDirectCache::KeyHash(QStringView iKey) {
  std::uint32_t h = 5381;
  for (const QChar c : iKey) h = h * 33 + Upper(c.unicode());
  return h;
}

void TIntDirectCache::Clear() {
  for (TBucket& b : *FList) b.clear();
}

void TIntDirectCache::Clear(const QString& iName) {
  if (iName.isEmpty()) return Clear();
  const QString name = UpperText(iName);
  for (TBucket& b : *FList)
    b.erase(std::remove_if(b.begin(), b.end(), [&](const TEntry& e) { return !e.Stable || e.Name == name; }), b.end());
}

bool TIntDirectCache::Load(QStringView iKey, QVariant& oValue) const {
  oValue = QVariant();
  const std::uint32_t h = KeyHash(iKey);
  const TBucket& bucket = (*FList)[h % std::uint32_t(FList->size())];
  const qsizetype n = iKey.size();
  const QChar* key = iKey.data();
  for (const TEntry& e : bucket) {
    if (e.Hash != h || e.Key.size() != n) continue;
    const QChar* stored = e.Key.constData();
    qsizetype i = 0;
    while (i < n && Upper(key[i].unicode()) == stored[i].unicode()) ++i;
    if (i == n) {
      oValue = e.Value;
      return true;
    }
  }
  return false;
}

void TIntDirectCache::Save(const QString& iName, const QString& iKey, bool iStable, const QVariant& iValue) {
  const std::uint32_t h = KeyHash(iKey);
  if (FLastName.isNull() || FLastName != iName) {
    FLastName = iName;
    FLastUpperName = UpperText(iName);
  }
  (*FList)[h % std::uint32_t(FList->size())].push_back({FLastUpperName, UpperText(iKey), h, iStable, iValue});
}

int TIntDirectCache::EntryCount() const {
  std::size_t n = 0;
  for (const TBucket& b : *FList) n += b.size();
  return int(n);
}

}  // namespace zelq::model
