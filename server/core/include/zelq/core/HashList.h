#pragma once
// Hash indexes that find objects by name (without regard to case and to blanks at both
// ends) or by number. They point to objects they do not own. Buckets are sorted arrays
// searched by halving, so the bucket count only bounds their length; it never changes
// except through Init. The index of identifiers (the name index of every list) keeps no
// copy of a name: it reads the object's own (see TNameHashList<TIdentifier> below).
// Not locked: used under the lock of the database that owns the list.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::core {

// The key of a name: trimmed (codes 32 and below) and upper-cased (a to z only).
std::string NameHashKey(std::string_view iName);
// djb2 over the UTF-16 code units of an already formed key.
std::uint32_t NameHashCode(std::string_view iKey);
// NameHashCode(NameHashKey(iName)) and NameHashKey(a) == NameHashKey(b), without forming
// the keys.
std::uint32_t NameKeyHashCode(std::string_view iName);
bool SameNameKey(std::string_view iA, std::string_view iB);

class TIdentifier;

template <typename T>
class TNameHashList {
public:
  explicit TNameHashList(std::int32_t iSize = 1) { Init(iSize); }

  std::int32_t BucketCount() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t NameCount() const { return FNameCount; }

  void Clear() {
    for (auto& bucket : FList) bucket.clear();
    FNameCount = 0;
  }
  void Init(std::int32_t iSize, std::int32_t iMin = 1) {
    Clear();
    FList.assign(static_cast<std::size_t>(std::max({iSize, iMin, std::int32_t{1}})), {});
  }
  T* FindObject(std::string_view iName) const {
    if (FNameCount == 0) return nullptr;
    const std::string key = NameHashKey(iName);
    const auto& bucket = FList[Bucket(key)];
    auto it = Search(bucket, key);
    return it != bucket.end() && it->Name == key ? it->Object : nullptr;
  }
  // Keeps the object that holds the key already.
  void InsertName(std::string_view iName, T* iObject) {
    std::string key = NameHashKey(iName);
    auto& bucket = FList[Bucket(key)];
    auto it = Search(bucket, key);
    if (it != bucket.end() && it->Name == key) return;
    bucket.insert(it, TEntry{std::move(key), iObject});
    ++FNameCount;
  }
  void DeleteName(std::string_view iName) {
    if (FNameCount == 0) return;
    const std::string key = NameHashKey(iName);
    auto& bucket = FList[Bucket(key)];
    auto it = Search(bucket, key);
    if (it == bucket.end() || it->Name != key) return;
    bucket.erase(it);
    --FNameCount;
  }
  std::int32_t BucketOf(std::string_view iName) const { return static_cast<std::int32_t>(Bucket(NameHashKey(iName))); }

private:
  struct TEntry {
    std::string Name;
    T* Object;
  };
  using TBucket = std::vector<TEntry>;
  std::size_t Bucket(const std::string& iKey) const { return NameHashCode(iKey) % static_cast<std::uint32_t>(FList.size()); }
  static typename TBucket::const_iterator Search(const TBucket& iBucket, const std::string& iKey) {
    return std::lower_bound(iBucket.begin(), iBucket.end(), iKey,
                            [](const TEntry& e, const std::string& k) { return e.Name < k; });
  }
  static typename TBucket::iterator Search(TBucket& iBucket, const std::string& iKey) {
    return std::lower_bound(iBucket.begin(), iBucket.end(), iKey,
                            [](const TEntry& e, const std::string& k) { return e.Name < k; });
  }
  std::int32_t FNameCount = 0;
  std::vector<TBucket> FList;
};

// The name index of identifier lists: an open-addressing table of the objects themselves
// and the hash of each one's key, side by side, so that a slot costs 16 bytes, at most half
// of them taken, whatever the name, and a search reads one slot before it reads a name.
// The name given to InsertName is the object's own name (Name()), and a member is taken
// out under its old name before it is renamed (SetName). BucketCount is the size asked for
// through Init, kept for the callers that size imports by it; the table itself grows with
// the names it holds.
template <>
class TNameHashList<TIdentifier> {
public:
  explicit TNameHashList(std::int32_t iSize = 1) { Init(iSize); }

  std::int32_t BucketCount() const { return FBucketCount; }
  std::int32_t NameCount() const { return FNameCount; }
  void Clear();
  void Init(std::int32_t iSize, std::int32_t iMin = 1);
  // As Init, but keeps the names it holds; gives back the room of a table more than twice
  // as large as they need (an estimate that was too high).
  void Resize(std::int32_t iSize, std::int32_t iMin = 1);
  TIdentifier* FindObject(std::string_view iName) const;
  // The same with the name's hash (KeyHash) made already. A reader of many names at once
  // (a batch of records) hashes a few names ahead, fetches their slots (PrefetchSlot), then
  // their objects (PrefetchObject): the search then finds both in cache instead of waiting
  // on memory for each.
  static std::uint32_t KeyHash(std::string_view iName);
  TIdentifier* FindObject(std::string_view iName, std::uint32_t iHash) const;
  void PrefetchSlot(std::uint32_t iHash) const {
    if (!FSlots.empty()) __builtin_prefetch(FSlots.data() + Home(iHash));
  }
  void PrefetchObject(std::uint32_t iHash) const {
    if (FSlots.empty()) return;
    const TSlot& slot = FSlots[Home(iHash)];
    // The name lies a few words into the object, which may start late in a line.
    if (slot.Hash == iHash) {
      __builtin_prefetch(slot.Object);
      __builtin_prefetch(reinterpret_cast<const char*>(slot.Object) + 48);
    }
  }
  // Keeps the object that holds the key already.
  void InsertName(std::string_view iName, TIdentifier* iObject);
  void DeleteName(std::string_view iName);
  std::int32_t BucketOf(std::string_view iName) const;

private:
  static constexpr std::size_t NoSlot = ~std::size_t{0};
  std::size_t Home(std::uint32_t iHash) const { return (iHash * 0x9E3779B1u) >> FShift; }
  std::size_t Slot(std::string_view iName, std::uint32_t iHash) const;
  static std::size_t Capacity(std::size_t iNames);
  void Reserve(std::size_t iNames);
  void Rehash(std::size_t iCapacity);

  std::int32_t FBucketCount = 1;
  std::int32_t FNameCount = 0;
  int FShift = 32;
  struct TSlot {
    std::uint32_t Hash = 0;  // 0: a free slot
    TIdentifier* Object = nullptr;
  };
  std::vector<TSlot> FSlots;
};

// Numbers are never negative (item numbers).
template <typename T>
class TNumberHashList {
public:
  explicit TNumberHashList(std::int32_t iSize = 1) { Init(iSize); }

  std::int32_t BucketCount() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t NumberCount() const { return FNumberCount; }
  void Clear() {
    for (auto& bucket : FList) bucket.clear();
    FNumberCount = 0;
  }
  void Init(std::int32_t iSize, std::int32_t iMin = 1) {
    Clear();
    FList.assign(static_cast<std::size_t>(std::max({iSize, iMin, std::int32_t{1}})), {});
  }
  T* FindObject(std::int32_t iNumber) const {
    if (FNumberCount == 0) return nullptr;
    const auto& bucket = FList[Bucket(iNumber)];
    auto it = Search(bucket, iNumber);
    return it != bucket.end() && it->Number == iNumber ? it->Object : nullptr;
  }
  void InsertNumber(std::int32_t iNumber, T* iObject) {
    auto& bucket = FList[Bucket(iNumber)];
    auto it = Search(bucket, iNumber);
    if (it != bucket.end() && it->Number == iNumber) return;
    bucket.insert(it, TEntry{iNumber, iObject});
    ++FNumberCount;
  }
  void DeleteNumber(std::int32_t iNumber) {
    if (FNumberCount == 0) return;
    auto& bucket = FList[Bucket(iNumber)];
    auto it = Search(bucket, iNumber);
    if (it == bucket.end() || it->Number != iNumber) return;
    bucket.erase(it);
    --FNumberCount;
  }

private:
  struct TEntry {
    std::int32_t Number;
    T* Object;
  };
  using TBucket = std::vector<TEntry>;
  std::size_t Bucket(std::int32_t iNumber) const {
    return static_cast<std::uint32_t>(iNumber) % static_cast<std::uint32_t>(FList.size());
  }
  template <typename B>
  static auto Search(B& iBucket, std::int32_t iNumber) {
    return std::lower_bound(iBucket.begin(), iBucket.end(), iNumber,
                            [](const TEntry& e, std::int32_t n) { return e.Number < n; });
  }
  std::int32_t FNumberCount = 0;
  std::vector<TBucket> FList;
};

}  // namespace zelq::core
