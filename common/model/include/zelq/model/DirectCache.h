#pragma once
// The hash table in which a spreadsheet keeps the direct values it asked for between
// recalculations (TIntDirectCache): a fixed number of buckets, each an array of entries (the
// data component's name, the key, whether it is stable, the value). Entries are never
// replaced: a key saved twice has two entries and a lookup finds the older one. A named clear
// drops that component's entries and every unstable one; stable entries of others survive.
//
// Names and keys are kept upper-cased (the letters a to z only, as the studio compares names);
// a key's bucket is its djb2 hash (5381, then h * 33 + each UTF-16 code unit, unsigned 32-bit)
// of the upper-cased key modulo the bucket count. Lookups upper-case and hash the key as they
// read it and compare only within its bucket, so that neither allocates.
//
// Assign makes two caches share one bucket table (what one saves or clears, the other sees).
// User-interface thread only; plain data.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelq::model {

class TIntDirectCache {
public:
  // iSize buckets (at least one).
  explicit TIntDirectCache(int iSize);

  int Count() const { return int(FList->size()); }
  // The hash of the upper-cased key.
  static std::uint32_t KeyHash(QStringView iKey);
  // The bucket of a key.
  int Hash(QStringView iKey) const { return int(KeyHash(iKey) % std::uint32_t(Count())); }

  void Clear();
  // Drops, in every bucket from its last entry to its first, the entries of that component
  // (upper-cased) and every unstable entry; an empty name drops everything.
  void Clear(const QString& iName);
  // The value of the first entry saved under the key; false (and an invalid value) for none.
  bool Load(QStringView iKey, QVariant& oValue) const { return Load(iKey, KeyHash(iKey), oValue); }
  // A new entry at the end of the key's bucket.
  void Save(const QString& iName, const QString& iKey, bool iStable, const QVariant& iValue) {
    Save(iName, iKey, KeyHash(iKey), iStable, iValue);
  }
  // The same with the key's KeyHash already made, for a look-up followed by a save of one key.
  bool Load(QStringView iKey, std::uint32_t iHash, QVariant& oValue) const;
  void Save(const QString& iName, QStringView iKey, std::uint32_t iHash, bool iStable, const QVariant& iValue);
  // This cache shares the source's bucket table from now on.
  void Assign(const TIntDirectCache& iSource) { FList = iSource.FList; }
  // The entries of all buckets.
  int EntryCount() const;

private:
  struct TEntry {
    QString Name;  // upper-cased
    std::uint32_t Hash;
    std::uint32_t KeyAt, KeySize;  // the upper-cased key in its bucket's Keys
    bool Stable;
    QVariant Value;
  };
  // A bucket's keys lie end to end in one text: saving and clearing allocate nothing once the
  // bucket has grown to its usual size.
  struct TBucket {
    std::vector<TEntry> Entries;
    std::u16string Keys;
  };
  std::shared_ptr<std::vector<TBucket>> FList;
  // Saves come in runs for one component: its upper-cased name is made once per run.
  QString FLastName, FLastUpperName;
};

}  // namespace zelq::model
