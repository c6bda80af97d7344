#include "zelq/tables/Storage.h"

#include "TableWork.h"
#include "zelq/core/TextHelpers.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>

namespace zelq::tables {

namespace {

void PrefetchRange(const std::int32_t* iBegin, std::size_t iCount) {
  const char* p = reinterpret_cast<const char*>(iBegin);
  for (std::size_t b = 0; b < iCount * sizeof(std::int32_t); b += 64) __builtin_prefetch(p + b);
}

// Lexicographic order of packed keys.
inline int CompareKeys(const std::int32_t* iLeft, const std::int32_t* iRight, std::size_t iWidth) {
  for (std::size_t d = 0; d < iWidth; ++d) {
    if (iLeft[d] != iRight[d]) return iLeft[d] < iRight[d] ? -1 : 1;
  }
  return 0;
}

std::int32_t FindField(const std::vector<TField>& iFields, std::string_view iName) {
  const std::string wanted = core::UpperTrim(iName);
  for (std::size_t i = 0; i < iFields.size(); ++i) {
    if (core::UpperTrim(iFields[i].Name) == wanted) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The counting rule on a text: the old text read as a whole number (0 when it is none) plus one.
std::string CountText(const std::string& iOld) {
  std::int64_t value = 0;
  const char* b = iOld.data();
  const char* e = b + iOld.size();
  if (!iOld.empty() && *b == '+') ++b;
  const auto [p, ec] = std::from_chars(b, e, value);
  if (ec != std::errc() || p != e || b == e) value = 0;
  return std::to_string(value + 1);
}

// The summing rule on texts: the first non-empty text, then "..." once.
void SumText(std::string& ioOld, const std::string& iValue) {
  if (iValue.empty()) return;
  if (ioOld.empty()) {
    ioOld = iValue;
    return;
  }
  const auto position = static_cast<std::int64_t>(ioOld.size()) - 3;  // 1-based start of the search
  if (position >= 1 && ioOld.find("...", static_cast<std::size_t>(position - 1)) != std::string::npos) return;
  ioOld += "...";
}

template <class T>
void MoveEntry(std::vector<T>& ioVector, std::int32_t iFrom, std::int32_t iTo) {
  if (iFrom == iTo) return;
  if (iFrom < iTo)
    std::rotate(ioVector.begin() + iFrom, ioVector.begin() + iFrom + 1, ioVector.begin() + iTo + 1);
  else
    std::rotate(ioVector.begin() + iTo, ioVector.begin() + iFrom, ioVector.begin() + iFrom + 1);
}

template <class T>
void EraseIndexes(std::vector<T>& ioVector, std::span<const std::int32_t> iIndexes) {
  for (auto it = iIndexes.rbegin(); it != iIndexes.rend(); ++it) ioVector.erase(ioVector.begin() + *it);
}

}  // namespace

std::string RuleToText(TRule iRule) {
  switch (iRule) {
    case ruCount: return "Count";
    case ruCountItems: return "CountItems";
    case ruMax: return "Max";
    case ruMin: return "Min";
    case ruScript: return "Script";
    case ruSum: return "Sum";
    default: return "Set";
  }
}

TRule TextToRule(std::string_view iText) {
  if (iText == "Count") return ruCount;
  if (iText == "CountItems") return ruCountItems;
  if (iText == "Max") return ruMax;
  if (iText == "Min") return ruMin;
  if (iText == "Script") return ruScript;
  if (iText == "Sum") return ruSum;
  return ruSet;
}

bool TStorageValues::IsEmpty() const {
  return std::all_of(Doubles.begin(), Doubles.end(), [](double d) { return d == 0.0; }) &&
         std::all_of(Strings.begin(), Strings.end(), [](const std::string& s) { return s.empty(); });
}

TStorage::TStorage() = default;
TStorage::~TStorage() = default;
TStorage::TStorage(TStorage&&) noexcept = default;
TStorage& TStorage::operator=(TStorage&&) noexcept = default;

// ---- definitions ----

std::int32_t TStorage::AddDimension(std::int32_t iDimension) {
  assert(FCount == 0);
  Clear();
  FDimensions.push_back(iDimension);
  return DimensionsCount() - 1;
}

std::int32_t TStorage::DeleteDimension(std::int32_t iDimension) {
  const std::int32_t index = FindDimension(iDimension);
  if (index < 0) return -1;
  assert(FCount == 0);
  Clear();
  FDimensions.erase(FDimensions.begin() + index);
  return index;
}

std::int32_t TStorage::FindDimension(std::int32_t iDimension) const {
  const auto it = std::find(FDimensions.begin(), FDimensions.end(), iDimension);
  return it == FDimensions.end() ? -1 : static_cast<std::int32_t>(it - FDimensions.begin());
}

void TStorage::MoveDimension(std::int32_t iFrom, std::int32_t iTo) {
  assert(FCount == 0);
  MoveEntry(FDimensions, iFrom, iTo);
}

std::int32_t TStorage::AddDouble(std::string iName, TRule iRule, bool iIsGroup) {
  FDoubles.push_back(TField{std::move(iName), iRule, iIsGroup});
  for (auto& chunk : FChunks) chunk->Doubles.emplace_back(chunk->Count, 0.0);
  return DoublesCount() - 1;
}

std::int32_t TStorage::AddString(std::string iName, TRule iRule, bool iIsGroup) {
  FStrings.push_back(TField{std::move(iName), iRule, iIsGroup});
  for (auto& chunk : FChunks) chunk->Strings.emplace_back(chunk->Count);
  return StringsCount() - 1;
}

void TStorage::DeleteDoubles(std::span<const std::int32_t> iIndexes) {
  EraseIndexes(FDoubles, iIndexes);
  for (auto& chunk : FChunks) EraseIndexes(chunk->Doubles, iIndexes);
}

void TStorage::DeleteStrings(std::span<const std::int32_t> iIndexes) {
  EraseIndexes(FStrings, iIndexes);
  for (auto& chunk : FChunks) EraseIndexes(chunk->Strings, iIndexes);
}

void TStorage::MoveDouble(std::int32_t iFrom, std::int32_t iTo) {
  MoveEntry(FDoubles, iFrom, iTo);
  for (auto& chunk : FChunks) MoveEntry(chunk->Doubles, iFrom, iTo);
}

void TStorage::MoveString(std::int32_t iFrom, std::int32_t iTo) {
  MoveEntry(FStrings, iFrom, iTo);
  for (auto& chunk : FChunks) MoveEntry(chunk->Strings, iFrom, iTo);
}

std::int32_t TStorage::FindDouble(std::string_view iName) const { return FindField(FDoubles, iName); }
std::int32_t TStorage::FindString(std::string_view iName) const { return FindField(FStrings, iName); }

// ---- records ----

std::int64_t TStorage::Clear() {
  ++FChanges;
  const std::int64_t count = FCount;
  FChunks.clear();
  FFirstKeys.clear();
  FTopKeys.clear();
  FCount = 0;
  FLastChunk = 0;
  return count;
}

std::unique_ptr<TStorageChunk> TStorage::NewChunk(std::int32_t iReserve) const {
  auto chunk = std::make_unique<TStorageChunk>();
  chunk->Keys.reserve(static_cast<std::size_t>(iReserve) * FDimensions.size());
  chunk->Doubles.resize(FDoubles.size());
  for (auto& column : chunk->Doubles) column.reserve(iReserve);
  chunk->Strings.resize(FStrings.size());
  for (auto& column : chunk->Strings) column.reserve(iReserve);
  return chunk;
}

std::int32_t TStorage::FindChunk(const std::int32_t* iKey) const {
  const std::size_t width = FDimensions.size();
  const std::int32_t chunks = ChunksCount();
  // Runs of writes and reads land in the same chunk: try the last one first.
  const std::int32_t last = FLastChunk;
  if (last < chunks && CompareKeys(FFirstKeys.data() + last * width, iKey, width) <= 0 &&
      (last + 1 == chunks || CompareKeys(iKey, FFirstKeys.data() + (last + 1) * width, width) < 0))
    return last;
  // The stretch of TopStep chunks whose sampled first key is the last not greater than the
  // key; its first keys and chunk addresses are fetched at once.
  std::int32_t low = 0, high = (chunks - 1) / TopStep, top = 0;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    if (CompareKeys(FTopKeys.data() + middle * width, iKey, width) <= 0) {
      top = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  const std::int32_t from = top * TopStep, to = std::min(chunks, from + TopStep);
  PrefetchRange(FFirstKeys.data() + from * width, static_cast<std::size_t>(to - from) * width);
  for (std::int32_t c = from; c < to; c += 8) __builtin_prefetch(FChunks.data() + c);
  // The last chunk of the stretch whose first key is not greater than the key. The chunks
  // still in question in the last steps are fetched meanwhile: the search then no longer
  // waits for its chunk.
  low = from + 1;
  high = to - 1;
  std::int32_t result = from;
  bool fetched = false;
  while (low <= high) {
    if (!fetched && high - low < 8) {
      for (std::int32_t c = std::max(low - 1, 0); c <= high; ++c) __builtin_prefetch(FChunks[c].get());
      fetched = true;
    }
    const std::int32_t middle = (low + high) / 2;
    if (CompareKeys(FFirstKeys.data() + middle * width, iKey, width) <= 0) {
      result = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return result;
}

std::int32_t TStorage::FindChunkFrom(std::int32_t iChunk, const std::int32_t* iKey) const {
  const std::size_t width = FDimensions.size();
  const std::int32_t chunks = ChunksCount();
  // Galloping: the first chunk past iChunk whose first key is greater bounds the search.
  std::int32_t low = iChunk, step = 1, high = iChunk + 1;
  while (high < chunks && CompareKeys(FFirstKeys.data() + static_cast<std::size_t>(high) * width, iKey, width) <= 0) {
    low = high;
    step *= 2;
    high = iChunk + step;
  }
  high = std::min(high, chunks);
  // The last chunk in [low, high) whose first key is not greater than the key; low's is not.
  while (high - low > 1) {
    const std::int32_t middle = low + (high - low) / 2;
    if (CompareKeys(FFirstKeys.data() + static_cast<std::size_t>(middle) * width, iKey, width) <= 0)
      low = middle;
    else
      high = middle;
  }
  return low;
}

bool TStorage::FindInChunk(const TStorageChunk& iChunk, const std::int32_t* iKey, std::int32_t& oOffset) const {
  const std::size_t width = FDimensions.size();
  // The block: after the last fence not greater than the key.
  const std::int32_t* fences = iChunk.Fences.data();
  const auto fenceCount = static_cast<std::int32_t>(iChunk.Fences.size() / std::max<std::size_t>(width, 1));
  PrefetchRange(fences, iChunk.Fences.size());
  // The columns' own headers come with the fences: their values can then be fetched with
  // the block of keys instead of after it.
  const std::size_t prefetched = std::min<std::size_t>(iChunk.Doubles.size(), PrefetchedColumns);
  if (prefetched > 0) __builtin_prefetch(iChunk.Doubles.data());
  std::int32_t low = 0, high = fenceCount - 1, block = 0;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    if (CompareKeys(fences + middle * width, iKey, width) <= 0) {
      block = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // The first key of the block not less than the wanted one.
  const std::int32_t first = block * FenceStep;
  const std::int32_t last = std::min(iChunk.Count, first + FenceStep);
  const std::int32_t* keys = iChunk.Keys.data();
  PrefetchRange(keys + first * width, (last - first) * width);
  for (std::size_t f = 0; f < prefetched; ++f) {
    const double* column = iChunk.Doubles[f].data() + first;
    for (std::int32_t i = 0; i < last - first; i += 8) __builtin_prefetch(column + i);
  }
  low = first;
  high = last - 1;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    const int c = CompareKeys(keys + middle * width, iKey, width);
    if (c == 0) {
      oOffset = middle;
      return true;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  oOffset = low;
  return false;
}

TStorageRecord TStorage::LowerBound(std::span<const std::int32_t> iPrefix) const {
  const std::size_t width = FDimensions.size(), length = std::min(iPrefix.size(), width);
  auto before = [&](const std::int32_t* iKey) {
    return std::lexicographical_compare(iKey, iKey + length, iPrefix.begin(), iPrefix.begin() + length);
  };
  // The first chunk whose first key does not come before the prefix; the one before it
  // may still hold records that do not.
  std::int32_t low = 0, high = ChunksCount();
  while (low < high) {
    const std::int32_t middle = (low + high) / 2;
    if (before(FFirstKeys.data() + middle * width))
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0) return TStorageRecord{0, 0};
  const std::int32_t c = low - 1;
  const TStorageChunk& chunk = *FChunks[c];
  const auto fenceCount = static_cast<std::int32_t>(chunk.Fences.size() / std::max<std::size_t>(width, 1));
  std::int32_t f = 1, g = fenceCount;  // fence 0 is the first key, which comes before
  while (f < g) {
    const std::int32_t middle = (f + g) / 2;
    if (before(chunk.Fences.data() + middle * width))
      f = middle + 1;
    else
      g = middle;
  }
  std::int32_t a = (f - 1) * FenceStep, b = std::min(chunk.Count, f * FenceStep);
  while (a < b) {
    const std::int32_t middle = (a + b) / 2;
    if (before(chunk.Key(middle, width)))
      a = middle + 1;
    else
      b = middle;
  }
  return a < chunk.Count ? TStorageRecord{c, a} : TStorageRecord{c + 1, 0};
}

void TStorage::RefreshFences(TStorageChunk& iChunk, std::int32_t iOffset) const {
  const std::size_t width = FDimensions.size();
  const std::int32_t from = iOffset / FenceStep;
  const std::int32_t count = (iChunk.Count + FenceStep - 1) / FenceStep;
  iChunk.Fences.resize(count * width);
  for (std::int32_t f = from; f < count; ++f)
    std::copy_n(iChunk.Keys.data() + f * FenceStep * width, width, iChunk.Fences.data() + f * width);
}

void TStorage::SetFirstKey(std::int32_t iChunk) {
  const std::size_t width = FDimensions.size();
  std::copy_n(FChunks[iChunk]->Keys.data(), width, FFirstKeys.begin() + iChunk * width);
  if (iChunk % TopStep == 0)
    std::copy_n(FChunks[iChunk]->Keys.data(), width, FTopKeys.begin() + iChunk / TopStep * width);
}

void TStorage::RefreshTopKeys() {
  const std::size_t width = FDimensions.size();
  const std::int32_t tops = (ChunksCount() + TopStep - 1) / TopStep;
  FTopKeys.resize(static_cast<std::size_t>(tops) * width);
  for (std::int32_t t = 0; t < tops; ++t)
    std::copy_n(FFirstKeys.data() + static_cast<std::size_t>(t) * TopStep * width, width,
                FTopKeys.data() + static_cast<std::size_t>(t) * width);
}

void TStorage::DropEmptyChunks() {
  const std::size_t width = FDimensions.size();
  std::size_t kept = 0;
  for (auto& chunk : FChunks) {
    if (chunk->Count == 0) continue;
    std::copy_n(chunk->Keys.data(), width, FFirstKeys.data() + kept * width);
    FChunks[kept++] = std::move(chunk);
  }
  FChunks.resize(kept);
  FFirstKeys.resize(kept * width);
  RefreshTopKeys();
  FLastChunk = 0;
}

TStorageRecord TStorage::Insert(std::int32_t iChunk, std::int32_t iOffset, const std::int32_t* iKey) {
  const std::size_t width = FDimensions.size();
  if (FChunks.empty()) {
    FChunks.push_back(NewChunk(16));
    FFirstKeys.assign(iKey, iKey + width);
    FTopKeys = FFirstKeys;
    iChunk = 0;
    iOffset = 0;
  } else if (FChunks[iChunk]->Count >= ChunkCapacity) {
    Split(iChunk);
    const std::int32_t half = FChunks[iChunk]->Count;
    if (iOffset > half) {
      ++iChunk;
      iOffset -= half;
    }
  }
  TStorageChunk& chunk = *FChunks[iChunk];
  chunk.Keys.insert(chunk.Keys.begin() + iOffset * width, iKey, iKey + width);
  for (auto& column : chunk.Doubles) column.insert(column.begin() + iOffset, 0.0);
  for (auto& column : chunk.Strings) column.emplace(column.begin() + iOffset);
  if (!chunk.Derivations.empty()) chunk.Derivations.insert(chunk.Derivations.begin() + iOffset, 0);
  ++chunk.Count;
  ++FCount;
  RefreshFences(chunk, iOffset);
  if (iOffset == 0) SetFirstKey(iChunk);
  FLastChunk = iChunk;
  return TStorageRecord{iChunk, iOffset};
}

void TStorage::Split(std::int32_t iChunk) {
  const std::size_t width = FDimensions.size();
  TStorageChunk& left = *FChunks[iChunk];
  const std::int32_t half = left.Count / 2;
  const std::int32_t moved = left.Count - half;
  auto right = NewChunk(ChunkCapacity);
  right->Count = moved;
  right->Keys.assign(left.Keys.begin() + half * width, left.Keys.end());
  left.Keys.resize(half * width);
  for (std::size_t f = 0; f < left.Doubles.size(); ++f) {
    right->Doubles[f].assign(left.Doubles[f].begin() + half, left.Doubles[f].end());
    left.Doubles[f].resize(half);
  }
  for (std::size_t f = 0; f < left.Strings.size(); ++f) {
    right->Strings[f].assign(std::make_move_iterator(left.Strings[f].begin() + half),
                             std::make_move_iterator(left.Strings[f].end()));
    left.Strings[f].resize(half);
  }
  if (!left.Derivations.empty()) {
    right->Derivations.assign(left.Derivations.begin() + half, left.Derivations.end());
    left.Derivations.resize(half);
  }
  left.Count = half;
  RefreshFences(left, 0);
  RefreshFences(*right, 0);
  FFirstKeys.insert(FFirstKeys.begin() + (iChunk + 1) * width, right->Keys.begin(), right->Keys.begin() + width);
  FChunks.insert(FChunks.begin() + iChunk + 1, std::move(right));
  RefreshTopKeys();
}

void TStorage::RemoveChunk(std::int32_t iChunk) {
  const std::size_t width = FDimensions.size();
  FChunks.erase(FChunks.begin() + iChunk);
  FFirstKeys.erase(FFirstKeys.begin() + iChunk * width, FFirstKeys.begin() + (iChunk + 1) * width);
  RefreshTopKeys();
  FLastChunk = 0;
}

bool TStorage::SetRecord(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                         std::span<const TStorageString> iStrings, bool iAdd, TStorageValues* oOld,
                         TStorageRecord* oRecord) {
  ++FChanges;
  assert(static_cast<std::int32_t>(iItems.size()) == Width() && Width() > 0);
  TStorageRecord record;
  bool isNew = false;
  std::int32_t offset = 0;
  const std::int32_t chunk = FChunks.empty() ? 0 : FindChunk(iItems.data());
  FLastChunk = chunk;
  if (!FChunks.empty() && FindInChunk(*FChunks[chunk], iItems.data(), offset)) {
    record = TStorageRecord{chunk, offset};
  } else {
    record = Insert(chunk, offset, iItems.data());
    isNew = true;
  }
  if (oOld) *oOld = Values(record);
  ApplyRules(record, isNew, iDoubles, iStrings, iAdd);
  if (oRecord) *oRecord = record;
  return isNew;
}

namespace {

// What a double field holds after one incoming value met it.
double RuleResult(TRule iRule, bool iNew, double iValue, double iIncoming, bool iAdd) {
  if (iAdd) return iValue + iIncoming;
  switch (iRule) {
    case ruCount: return iNew ? 1.0 : iValue + 1.0;
    case ruCountItems: return 0.0;
    case ruMax: return iNew ? iIncoming : std::max(iValue, iIncoming);
    case ruMin: return iNew ? iIncoming : std::min(iValue, iIncoming);
    case ruSet: return iIncoming;
    case ruSum: return iValue + iIncoming;
    case ruFactor:
    case ruScript:
    case ruTarget: break;
  }
  return iValue;
}

}  // namespace

bool TStorage::MayRefuse(std::span<const TStorageDouble> iDoubles, bool iAdd) const {
  return std::any_of(iDoubles.begin(), iDoubles.end(), [&](const TStorageDouble& iPair) {
    if (IsNullDouble(iPair.Value)) return false;
    if (!std::isfinite(iPair.Value)) return true;
    return std::fabs(iPair.Value) >= SafeAddend && (iAdd || FDoubles[iPair.Index].Rule == ruSum);
  });
}

std::int32_t TStorage::RefusedDouble(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                                     bool iAdd) const {
  if (!MayRefuse(iDoubles, iAdd)) return -1;
  const TStorageRecord record = GetRecord(iItems);
  std::vector<double> values(FDoubles.size(), 0.0);
  if (record)
    for (std::size_t f = 0; f < values.size(); ++f) values[f] = DoubleValue(record, static_cast<std::int32_t>(f));
  for (std::size_t p = 0; p < iDoubles.size(); ++p) {
    const TStorageDouble& pair = iDoubles[p];
    if (IsNullDouble(pair.Value)) continue;
    double& value = values[static_cast<std::size_t>(pair.Index)];
    const double next = RuleResult(FDoubles[pair.Index].Rule, !record, value, pair.Value, iAdd);
    if (!std::isfinite(next)) return static_cast<std::int32_t>(p);
    value = next;
  }
  return -1;
}

void TStorage::ApplyRules(TStorageRecord iRecord, bool iNew, std::span<const TStorageDouble> iDoubles,
                          std::span<const TStorageString> iStrings, bool iAdd) {
  ApplyRules(*FChunks[iRecord.Chunk], iRecord.Offset, iNew, iDoubles, iStrings, iAdd);
}

void TStorage::ApplyRules(TStorageChunk& ioChunk, std::int32_t iOffset, bool iNew,
                          std::span<const TStorageDouble> iDoubles, std::span<const TStorageString> iStrings,
                          bool iAdd) const {
  TStorageChunk& chunk = ioChunk;
  const std::int32_t at = iOffset;
  for (const auto& pair : iDoubles) {
    if (IsNullDouble(pair.Value)) continue;
    double& value = chunk.Doubles[pair.Index][at];
    const double next = RuleResult(FDoubles[pair.Index].Rule, iNew, value, pair.Value, iAdd);
    if (std::isfinite(next)) [[likely]]
      value = next;
  }
  for (const auto& pair : iStrings) {
    if (IsNullString(pair.Value)) continue;
    std::string& value = chunk.Strings[pair.Index][at];
    if (iAdd) {
      value += pair.Value;
      continue;
    }
    switch (FStrings[pair.Index].Rule) {
      case ruCount: value = iNew ? std::string("1") : CountText(value); break;
      case ruCountItems: value = "1"; break;
      case ruMax:
        if (!pair.Value.empty() && (value.empty() || core::CompareText(pair.Value, value) > 0)) value = pair.Value;
        break;
      case ruMin:
        if (!pair.Value.empty() && (value.empty() || core::CompareText(pair.Value, value) < 0)) value = pair.Value;
        break;
      case ruSet: value = pair.Value; break;
      case ruSum: SumText(value, pair.Value); break;
      case ruFactor:
      case ruScript:
      case ruTarget: break;
    }
  }
}

TStorageRecord TStorage::GetRecord(std::span<const std::int32_t> iItems) const {
  if (FChunks.empty() || static_cast<std::int32_t>(iItems.size()) != Width()) return {};
  const std::int32_t chunk = FindChunk(iItems.data());
  std::int32_t offset = 0;
  if (!FindInChunk(*FChunks[chunk], iItems.data(), offset)) return {};
  return TStorageRecord{chunk, offset};
}

TStorageRecord TStorage::FindForward(std::int32_t& ioChunk, const std::int32_t* iKey) const {
  if (FChunks.empty()) return {};
  const std::size_t width = FDimensions.size();
  if (ioChunk < 0) {
    ioChunk = FindChunk(iKey);
  } else {
    // Past the chunk's last key: a gallop forward, mostly to the next chunk.
    const TStorageChunk& current = *FChunks[ioChunk];
    if (CompareKeys(current.Key(current.Count - 1, width), iKey, width) < 0) ioChunk = FindChunkFrom(ioChunk, iKey);
  }
  std::int32_t offset = 0;
  if (!FindInChunk(*FChunks[ioChunk], iKey, offset)) return {};
  return TStorageRecord{ioChunk, offset};
}

bool TStorage::DeleteRecord(std::span<const std::int32_t> iItems) {
  ++FChanges;
  const TStorageRecord record = GetRecord(iItems);
  if (!record) return false;
  const std::size_t width = FDimensions.size();
  TStorageChunk& chunk = *FChunks[record.Chunk];
  const std::int32_t at = record.Offset;
  chunk.Keys.erase(chunk.Keys.begin() + at * width, chunk.Keys.begin() + (at + 1) * width);
  for (auto& column : chunk.Doubles) column.erase(column.begin() + at);
  for (auto& column : chunk.Strings) column.erase(column.begin() + at);
  if (!chunk.Derivations.empty()) chunk.Derivations.erase(chunk.Derivations.begin() + at);
  --chunk.Count;
  --FCount;
  RefreshFences(chunk, at);
  if (chunk.Count == 0)
    RemoveChunk(record.Chunk);
  else if (at == 0)
    SetFirstKey(record.Chunk);
  return true;
}

TStorageRecord TStorage::AppendRecord(std::span<const std::int32_t> iItems) {
  ++FChanges;
  const std::size_t width = FDimensions.size();
  assert(iItems.size() == width && width > 0);
  if (FChunks.empty() || FChunks.back()->Count >= ChunkCapacity) {
    if (ChunksCount() % TopStep == 0) FTopKeys.insert(FTopKeys.end(), iItems.begin(), iItems.end());
    FChunks.push_back(NewChunk(ChunkCapacity));
    FFirstKeys.insert(FFirstKeys.end(), iItems.begin(), iItems.end());
  }
  TStorageChunk& chunk = *FChunks.back();
  assert(chunk.Count == 0 || CompareKeys(chunk.Key(chunk.Count - 1, width), iItems.data(), width) < 0);
  chunk.Keys.insert(chunk.Keys.end(), iItems.begin(), iItems.end());
  for (auto& column : chunk.Doubles) column.push_back(0.0);
  for (auto& column : chunk.Strings) column.emplace_back();
  if (!chunk.Derivations.empty()) chunk.Derivations.push_back(0);
  if (chunk.Count % FenceStep == 0) chunk.Fences.insert(chunk.Fences.end(), iItems.begin(), iItems.end());
  ++FCount;
  return TStorageRecord{ChunksCount() - 1, chunk.Count++};
}

void TStorage::AppendStorage(TStorage&& iOther) {
  ++FChanges;
  assert(iOther.FDimensions == FDimensions && iOther.DoublesCount() == DoublesCount() &&
         iOther.StringsCount() == StringsCount());
  for (auto& chunk : iOther.FChunks) FChunks.push_back(std::move(chunk));
  FFirstKeys.insert(FFirstKeys.end(), iOther.FFirstKeys.begin(), iOther.FFirstKeys.end());
  RefreshTopKeys();
  FCount += iOther.FCount;
  iOther.Clear();
}

void TStorage::SetDerivationCount(TStorageRecord iRecord, std::int64_t iCount) {
  TStorageChunk& chunk = *FChunks[iRecord.Chunk];
  if (chunk.Derivations.empty()) {
    if (iCount == 0) return;
    chunk.Derivations.assign(chunk.Count, 0);
  }
  chunk.Derivations[iRecord.Offset] = iCount;
}

TStorageValues TStorage::Values(TStorageRecord iRecord) const {
  const TStorageChunk& chunk = *FChunks[iRecord.Chunk];
  TStorageValues values;
  values.Doubles.reserve(chunk.Doubles.size());
  for (const auto& column : chunk.Doubles) values.Doubles.push_back(column[iRecord.Offset]);
  values.Strings.reserve(chunk.Strings.size());
  for (const auto& column : chunk.Strings) values.Strings.push_back(column[iRecord.Offset]);
  return values;
}

// ---- batches ----

// What a merge notes of its chunk's new keys, kept from one merge to the next of a thread.
struct TStorage::TMergeScratch {
  std::vector<std::int32_t> Points;                       // new key j goes before old record Points[j]
  std::vector<std::pair<std::size_t, std::size_t>> Runs;  // new key j's records: iOrder[first, second)
};

void TStorageBatch::Clear() {
  FKeys.clear();
  FDoubles.clear();
  FStrings.clear();
  FDoubleEnds.clear();
  FStringEnds.clear();
}

void TStorageBatch::Reserve(std::size_t iRecords, std::size_t iWidth, std::size_t iDoubles) {
  FKeys.reserve(FKeys.size() + iRecords * iWidth);
  FDoubles.reserve(FDoubles.size() + iRecords * iDoubles);
  FDoubleEnds.reserve(FDoubleEnds.size() + iRecords);
  FStringEnds.reserve(FStringEnds.size() + iRecords);
}

namespace {
// Appends a span of trivially copied values; a batch appends a few of them a record, where
// the general range insert costs more than the copy.
template <class T>
void AppendSpan(std::vector<T>& ioTo, std::span<const T> iFrom) {
  if (iFrom.empty()) return;
  const std::size_t at = ioTo.size();
  if (ioTo.capacity() < at + iFrom.size()) ioTo.reserve(std::max(at + iFrom.size(), ioTo.capacity() * 2));
  ioTo.resize(at + iFrom.size());
  std::memcpy(ioTo.data() + at, iFrom.data(), iFrom.size() * sizeof(T));
}
}  // namespace

void TStorageBatch::Add(std::span<const std::int32_t> iKey, std::span<const TStorageDouble> iDoubles,
                        std::span<TStorageString> iStrings) {
  AppendSpan(FKeys, iKey);
  AppendSpan(FDoubles, iDoubles);
  for (auto& pair : iStrings) FStrings.push_back({pair.Index, std::move(pair.Value)});
  FDoubleEnds.push_back(static_cast<std::uint32_t>(FDoubles.size()));
  FStringEnds.push_back(static_cast<std::uint32_t>(FStrings.size()));
}

void TStorageBatch::Append(std::span<TStorageBatch> iOthers) {
  std::size_t keys = FKeys.size(), doubles = FDoubles.size(), strings = FStrings.size(), records = Count();
  for (const TStorageBatch& other : iOthers) {
    keys += other.FKeys.size();
    doubles += other.FDoubles.size();
    strings += other.FStrings.size();
    records += other.Count();
  }
  FKeys.reserve(keys);
  FDoubles.reserve(doubles);
  FStrings.reserve(strings);
  FDoubleEnds.reserve(records);
  FStringEnds.reserve(records);
  for (TStorageBatch& other : iOthers) {
    const auto doubleBase = static_cast<std::uint32_t>(FDoubles.size());
    const auto stringBase = static_cast<std::uint32_t>(FStrings.size());
    AppendSpan(FKeys, std::span<const std::int32_t>(other.FKeys));
    AppendSpan(FDoubles, std::span<const TStorageDouble>(other.FDoubles));
    std::move(other.FStrings.begin(), other.FStrings.end(), std::back_inserter(FStrings));
    auto appendEnds = [](std::vector<std::uint32_t>& ioTo, const std::vector<std::uint32_t>& iFrom,
                         std::uint32_t iBase) {
      const std::size_t at = ioTo.size();
      ioTo.resize(at + iFrom.size());
      std::transform(iFrom.begin(), iFrom.end(), ioTo.begin() + static_cast<std::ptrdiff_t>(at),
                     [iBase](std::uint32_t iEnd) { return iBase + iEnd; });
    };
    appendEnds(FDoubleEnds, other.FDoubleEnds, doubleBase);
    appendEnds(FStringEnds, other.FStringEnds, stringBase);
    other.Clear();
  }
}

namespace {

// Room for iRecords records of iWidth entries, growing by halves at least (a chunk takes
// batch after batch), never past a full chunk when fewer are wanted.
template <class T>
void ReserveRecords(std::vector<T>& ioColumn, std::size_t iRecords, std::size_t iWidth, std::size_t iCapacity) {
  if (ioColumn.capacity() >= iRecords * iWidth) return;
  const std::size_t grown = std::min(ioColumn.capacity() / iWidth * 3 / 2, iCapacity);
  ioColumn.reserve(std::max(iRecords, grown) * iWidth);
}

// Opens one slot of iWidth entries before each insertion point (old record offsets,
// ascending): records move once, from the back, each as far as the slots before it.
template <class T>
void OpenSlots(std::vector<T>& ioColumn, std::size_t iWidth, std::size_t iOld, const std::vector<std::int32_t>& iPoints,
               std::size_t iCapacity) {
  const std::size_t m = iPoints.size();
  ReserveRecords(ioColumn, iOld + m, iWidth, iCapacity);
  ioColumn.resize((iOld + m) * iWidth);
  std::size_t source = iOld;
  for (std::size_t j = m; j-- > 0;) {
    const auto point = static_cast<std::size_t>(iPoints[j]);
    std::move_backward(ioColumn.begin() + point * iWidth, ioColumn.begin() + source * iWidth,
                       ioColumn.begin() + (source + j + 1) * iWidth);
    for (std::size_t e = 0; e < iWidth; ++e) ioColumn[(point + j) * iWidth + e] = T();
    source = point;
  }
}

// The same for a chunk that grows past its capacity: the merged records are cut into
// pieces (iBounds: each piece's first merged offset, then the total), piece 0 staying in
// the old column and the others going to iParts (sized already). Each record moves once,
// from the back; a new key's slot is left T().
template <class T>
void ScatterSlots(std::vector<T>& ioOld, std::size_t iWidth, std::size_t iOld, const std::vector<std::int32_t>& iPoints,
                  const std::vector<std::size_t>& iBounds, const std::vector<std::vector<T>*>& iParts) {
  const std::size_t keep = iBounds[1];
  if (ioOld.size() < keep * iWidth) ioOld.resize(keep * iWidth);
  std::size_t piece = iBounds.size() - 2;
  // Merged offsets are asked for descending, so the piece only ever steps back.
  auto at = [&](std::size_t iMerged) {
    while (iMerged < iBounds[piece]) --piece;
    return piece == 0 ? ioOld.data() + iMerged * iWidth
                      : iParts[piece - 1]->data() + (iMerged - iBounds[piece]) * iWidth;
  };
  auto place = [&](std::size_t iSource, std::size_t iMerged) {
    T* to = at(iMerged);
    for (std::size_t e = 0; e < iWidth; ++e) to[e] = std::move(ioOld[iSource * iWidth + e]);
  };
  std::size_t source = iOld;
  for (std::size_t j = iPoints.size(); j-- > 0;) {
    const auto point = static_cast<std::size_t>(iPoints[j]);
    for (std::size_t r = source; r-- > point;) place(r, r + j + 1);
    T* slot = at(point + j);
    for (std::size_t e = 0; e < iWidth; ++e) slot[e] = T();
    source = point;
  }
  // Records before the first new key keep their offsets: only those past piece 0 move.
  for (std::size_t r = source; r-- > keep;) place(r, r);
  ioOld.resize(keep * iWidth);
}

// The records of a batch in key order, equal keys in the order they came. When the keys'
// spans of item numbers fit 64 bits together, each key is packed into one number (level 0
// highest; a level's span of 32-bit numbers takes at most 32 bits) and the numbers are
// sorted by their digits, without comparing keys at all.
std::vector<std::uint32_t> BatchOrder(const std::int32_t* iKeys, std::size_t iCount, std::size_t iWidth) {
  std::vector<std::uint32_t> order(iCount);
  std::vector<std::int64_t> low(iWidth, std::numeric_limits<std::int64_t>::max()), high(iWidth, 0);
  for (std::size_t i = 0; i < iCount; ++i)
    for (std::size_t d = 0; d < iWidth; ++d) {
      low[d] = std::min<std::int64_t>(low[d], iKeys[i * iWidth + d]);
      high[d] = std::max<std::int64_t>(high[d], iKeys[i * iWidth + d]);
    }
  std::vector<int> bits(iWidth);
  int total = 0;
  for (std::size_t d = 0; d < iWidth; ++d)
    total += bits[d] = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(high[d] - low[d])));
  if (total > 64) {
    for (std::size_t i = 0; i < iCount; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareKeys(iKeys + a * iWidth, iKeys + b * iWidth, iWidth) < 0;
    });
    return order;
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> packed(iCount);
  for (std::size_t i = 0; i < iCount; ++i) {
    std::uint64_t value = 0;
    for (std::size_t d = 0; d < iWidth; ++d)
      value = (value << bits[d]) | static_cast<std::uint64_t>(iKeys[i * iWidth + d] - low[d]);
    packed[i] = {value, static_cast<std::uint32_t>(i)};
  }
  // Least significant digit first: every pass is stable, so equal keys keep their order.
  constexpr int kDigit = 11;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> other(iCount);
  for (int shift = 0; shift < total; shift += kDigit) {
    std::vector<std::uint32_t> counts((1u << kDigit) + 1, 0);
    for (const auto& p : packed) ++counts[((p.first >> shift) & ((1u << kDigit) - 1)) + 1];
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    for (const auto& p : packed) other[counts[(p.first >> shift) & ((1u << kDigit) - 1)]++] = p;
    packed.swap(other);
  }
  for (std::size_t i = 0; i < iCount; ++i) order[i] = packed[i].second;
  return order;
}

// Below this many records a batch is merged on the caller's thread alone, and a slice that
// one thread finds and merges holds at least this many: handing out work costs more than it
// saves.
constexpr std::size_t kParallelRecords = 4096;
constexpr std::size_t kRecordsPerSlice = 256;

// A thread's heap grows by what each allocation lacks, every growth a call into the kernel
// that holds the memory map, so that the threads merging at once wait on each other for it
// (most of a batch's time when it splits many chunks). One block of what the merges of a
// slice may take, allocated and freed at once, grows it in one call; the room stays with the
// heap, and costs no memory until written.
constexpr std::size_t kLargestHeapGrowth = 16u << 20;
void GrowHeap(std::size_t iBytes) {
  void* block = std::malloc(std::min(iBytes, kLargestHeapGrowth));
  asm volatile("" : : "r"(block) : "memory");  // the pair is not optimised away
  std::free(block);
}

}  // namespace

std::int64_t TStorage::SetRecords(TStorageBatch& ioBatch, bool iAdd) {
  const std::size_t width = FDimensions.size();
  const std::size_t n = ioBatch.Count();
  if (n == 0) return 0;
  assert(width > 0 && ioBatch.FKeys.size() == n * width);
  FChanges += n;
  const std::int32_t* keys = ioBatch.FKeys.data();
  // Key order; equal keys keep the batch's order, so the rules meet them as they came.
  std::vector<std::uint32_t> order = BatchOrder(keys, n, width);
  if (FChunks.empty()) {
    FChunks.push_back(NewChunk(static_cast<std::int32_t>(std::min<std::size_t>(n, ChunkCapacity))));
    FFirstKeys.assign(keys + order[0] * width, keys + order[0] * width + width);
    FTopKeys = FFirstKeys;
  }
  // The index gets its room for the split-off parts before any merge: once records moved into
  // parts, placing them must not fail. A run of m new records cuts off at most m / capacity
  // + 1 parts (its chunk held at most a capacity).
  {
    const std::size_t room =
        FChunks.size() + std::min<std::size_t>(n, FChunks.size()) + n / static_cast<std::size_t>(ChunkCapacity) + 1;
    if (FChunks.capacity() < room) FChunks.reserve(std::max(room, FChunks.size() * 3 / 2));
    if (FFirstKeys.capacity() < room * width) FFirstKeys.reserve(std::max(room, FChunks.size() * 3 / 2) * width);
  }
  // Chunk by chunk: the run of records that fall into one chunk's range is merged at once.
  struct TRun {
    std::int32_t Chunk;
    std::size_t From, To;
    std::int64_t Created = 0;
    std::vector<std::unique_ptr<TStorageChunk>> Parts;  // split off behind the chunk
  };
  // The runs of one slice of the sorted batch: the first chunk searched, the others found
  // stepping forward from the chunk before (keys ascend, so do their chunks).
  auto findRuns = [&](std::size_t iFrom, std::size_t iTo, std::vector<TRun>& oRuns) {
    std::int32_t chunk = -1;
    oRuns.reserve(iTo - iFrom);
    for (std::size_t from = iFrom; from < iTo;) {
      const std::int32_t* key = keys + order[from] * width;
      chunk = chunk < 0 ? FindChunk(key) : FindChunkFrom(chunk, key);
      std::size_t to = iTo;
      if (chunk + 1 < ChunksCount()) {
        const std::int32_t* next = FFirstKeys.data() + (chunk + 1) * width;
        to = from + 1;
        while (to < iTo && CompareKeys(keys + order[to] * width, next, width) < 0) ++to;
      }
      oRuns.push_back({chunk, from, to, 0, {}});
      from = to;
    }
  };
  // A merge touches its own chunk and its slot of first keys only, so the slices of a large
  // batch are taken on several threads, each finding the runs of its records and merging
  // them; a chunk grown past its capacity is cut into parts on the same thread, and the parts
  // take their places in the index in one pass after. A slice begins at a chunk's first run:
  // the records of the chunk of the record before its nominal start belong to the slice
  // before, so that no chunk is merged by two.
  auto merge = [&](TRun& ioRun, TMergeScratch& ioScratch) {
    ioRun.Created = MergeIntoChunk(ioRun.Chunk, ioBatch, order.data() + ioRun.From, ioRun.To - ioRun.From, iAdd,
                                   ioRun.Parts, ioScratch);
  };
  // More slices than threads: a thread the machine holds back leaves its slices to the others.
  const auto slices = static_cast<std::int32_t>(
      n < kParallelRecords
          ? 1
          : std::clamp<std::size_t>(n / kRecordsPerSlice, 1, static_cast<std::size_t>(Scheduler().Threads()) * 4));
  auto sliceStart = [&](std::int32_t iSlice) {
    std::size_t from = n * static_cast<std::size_t>(iSlice) / static_cast<std::size_t>(slices);
    if (from == 0 || from == n) return from;
    const std::int32_t before = FindChunk(keys + order[from - 1] * width);
    if (before + 1 >= ChunksCount()) return n;
    const std::int32_t* next = FFirstKeys.data() + static_cast<std::size_t>(before + 1) * width;
    while (from < n && CompareKeys(keys + order[from] * width, next, width) < 0) ++from;
    return from;
  };
  const std::size_t recordBytes = width * sizeof(std::int32_t) + FDoubles.size() * sizeof(double) +
                                  FStrings.size() * sizeof(std::string) + sizeof(std::int64_t);
  std::vector<std::vector<TRun>> sliceRuns(static_cast<std::size_t>(slices));
  auto slice = [&](std::int32_t iSlice) {
    std::vector<TRun>& runs = sliceRuns[static_cast<std::size_t>(iSlice)];
    findRuns(sliceStart(iSlice), sliceStart(iSlice + 1), runs);
    // A run of m new records takes room for them, a chunk cut off it at most a capacity.
    if (slices > 1) {
      std::size_t records = 0;
      for (const TRun& run : runs) records += run.To - run.From + static_cast<std::size_t>(ChunkCapacity);
      GrowHeap(records * recordBytes);
    }
    TMergeScratch scratch;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      // The chunks of the next runs are fetched while this one merges, each step on what
      // the steps before brought: the chunk's address six ahead, the chunk three ahead, the
      // fences of the next.
      if (r + 6 < runs.size()) __builtin_prefetch(FChunks.data() + runs[r + 6].Chunk);
      if (r + 3 < runs.size()) __builtin_prefetch(FChunks[runs[r + 3].Chunk].get());
      if (r + 1 < runs.size()) {
        const TStorageChunk& next = *FChunks[runs[r + 1].Chunk];
        PrefetchRange(next.Fences.data(), next.Fences.size());
      }
      merge(runs[r], scratch);
    }
  };
  // A merge that fails (out of memory) still leaves the counts, chunk sizes and index of the
  // merges that were done right before the failure is passed on.
  std::exception_ptr failure;
  try {
    if (slices > 1)
      Scheduler().Run(slices, slice);
    else
      slice(0);
  } catch (...) {
    failure = std::current_exception();
  }
  // A run's keys are not before its chunk's first key (FindChunk), but in chunk 0: only its
  // first key may have changed. The first keys are taken now, not while other slices search.
  if (FChunks.front()->Count > 0) std::copy_n(FChunks.front()->Keys.data(), width, FFirstKeys.data());
  std::int64_t created = 0;
  std::size_t parts = 0;
  for (const auto& slicePart : sliceRuns)
    for (const TRun& run : slicePart) {
      created += run.Created;
      parts += run.Parts.size();
    }
  if (parts > 0) {
    // The pieces take their places behind their chunks in place, from the back: each chunk
    // and first key moves once, as far as the pieces before it, into room the index grows by
    // at its end (no second index is made and freed).
    std::size_t source = FChunks.size();
    FChunks.resize(source + parts);
    FFirstKeys.resize((source + parts) * width);
    std::size_t target = source + parts;
    auto moveDown = [&](std::size_t iFrom) {
      const std::size_t count = source - iFrom;
      std::move_backward(FChunks.begin() + static_cast<std::ptrdiff_t>(iFrom),
                         FChunks.begin() + static_cast<std::ptrdiff_t>(source),
                         FChunks.begin() + static_cast<std::ptrdiff_t>(target));
      std::copy_backward(FFirstKeys.begin() + static_cast<std::ptrdiff_t>(iFrom * width),
                         FFirstKeys.begin() + static_cast<std::ptrdiff_t>(source * width),
                         FFirstKeys.begin() + static_cast<std::ptrdiff_t>(target * width));
      target -= count;
      source = iFrom;
    };
    for (auto slicePart = sliceRuns.rbegin(); slicePart != sliceRuns.rend(); ++slicePart)
      for (auto run = slicePart->rbegin(); run != slicePart->rend(); ++run) {
        if (run->Parts.empty()) continue;
        moveDown(static_cast<std::size_t>(run->Chunk) + 1);
        for (auto part = run->Parts.rbegin(); part != run->Parts.rend(); ++part) {
          --target;
          std::copy_n((*part)->Keys.data(), width, FFirstKeys.data() + target * width);
          FChunks[target] = std::move(*part);
        }
      }
  }
  RefreshTopKeys();
  FCount += created;
  FLastChunk = 0;
  ioBatch.Clear();
  if (failure) std::rethrow_exception(failure);
  return created;
}

std::int64_t TStorage::MergeIntoChunk(std::int32_t iChunk, const TStorageBatch& iBatch, const std::uint32_t* iOrder,
                                      std::size_t iCount, bool iAdd,
                                      std::vector<std::unique_ptr<TStorageChunk>>& oParts, TMergeScratch& ioScratch) {
  const std::size_t width = FDimensions.size();
  const std::int32_t* keys = iBatch.FKeys.data();
  auto doublesOf = [&](std::uint32_t iRecord) {
    const std::uint32_t from = iRecord == 0 ? 0 : iBatch.FDoubleEnds[iRecord - 1];
    return std::span<const TStorageDouble>(iBatch.FDoubles.data() + from, iBatch.FDoubleEnds[iRecord] - from);
  };
  auto stringsOf = [&](std::uint32_t iRecord) {
    const std::uint32_t from = iRecord == 0 ? 0 : iBatch.FStringEnds[iRecord - 1];
    return std::span<const TStorageString>(iBatch.FStrings.data() + from, iBatch.FStringEnds[iRecord] - from);
  };
  TStorageChunk& chunk = *FChunks[iChunk];
  // Keys already stored take their records' values now (no offset moves before the slots
  // open); new keys note where they go and where their run of equal keys starts and ends.
  std::vector<std::int32_t>& points = ioScratch.Points;
  auto& runs = ioScratch.Runs;
  points.clear();
  runs.clear();
  for (std::size_t i = 0; i < iCount;) {
    const std::int32_t* key = keys + iOrder[i] * width;
    std::size_t j = i + 1;
    while (j < iCount && CompareKeys(keys + iOrder[j] * width, key, width) == 0) ++j;
    std::int32_t offset = 0;
    if (FindInChunk(chunk, key, offset)) {
      for (std::size_t k = i; k < j; ++k)
        ApplyRules(chunk, offset, false, doublesOf(iOrder[k]), stringsOf(iOrder[k]), iAdd);
    } else {
      points.push_back(offset);
      runs.emplace_back(i, j);
    }
    i = j;
  }
  const std::size_t m = points.size();
  if (m == 0) return 0;
  const auto old = static_cast<std::size_t>(chunk.Count);
  const auto capacity = static_cast<std::size_t>(ChunkCapacity);
  if (old + m > capacity) {
    // Past its capacity the chunk is cut into pieces as the records are merged: each record
    // moves once, into its piece, and the old chunk never grows.
    const std::size_t total = old + m, pieces = (total + capacity - 1) / capacity;
    std::vector<std::size_t> bounds(pieces + 1);
    for (std::size_t p = 0; p <= pieces; ++p) bounds[p] = total * p / pieces;
    // Every piece is made before a record moves: a failure leaves the chunk as it was.
    for (std::size_t p = 1; p < pieces; ++p) {
      const std::size_t size = bounds[p + 1] - bounds[p];
      // Room for half as many again: the next records into the part do not move it.
      auto part = NewChunk(static_cast<std::int32_t>(std::min(capacity, size * 3 / 2)));
      part->Count = static_cast<std::int32_t>(size);
      part->Keys.resize(size * width);
      for (auto& column : part->Doubles) column.resize(size);
      for (auto& column : part->Strings) column.resize(size);
      if (!chunk.Derivations.empty()) part->Derivations.resize(size);
      oParts.push_back(std::move(part));
    }
    auto columnsOf = [&](auto iMember) {
      std::vector<std::remove_reference_t<decltype(iMember(chunk))>*> columns;
      for (auto& part : oParts) columns.push_back(&iMember(*part));
      return columns;
    };
    ScatterSlots(chunk.Keys, width, old, points, bounds, columnsOf([](TStorageChunk & c) -> auto& { return c.Keys; }));
    for (std::size_t f = 0; f < chunk.Doubles.size(); ++f)
      ScatterSlots(chunk.Doubles[f], 1, old, points, bounds,
                   columnsOf([f](TStorageChunk & c) -> auto& { return c.Doubles[f]; }));
    for (std::size_t f = 0; f < chunk.Strings.size(); ++f)
      ScatterSlots(chunk.Strings[f], 1, old, points, bounds,
                   columnsOf([f](TStorageChunk & c) -> auto& { return c.Strings[f]; }));
    if (!chunk.Derivations.empty())
      ScatterSlots(chunk.Derivations, 1, old, points, bounds,
                   columnsOf([](TStorageChunk & c) -> auto& { return c.Derivations; }));
    chunk.Count = static_cast<std::int32_t>(bounds[1]);
    for (std::size_t j = 0; j < m; ++j) {
      const std::size_t merged = points[j] + j;
      const std::size_t p =
          static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), merged) - bounds.begin()) - 1;
      TStorageChunk& target = p == 0 ? chunk : *oParts[p - 1];
      const auto at = static_cast<std::int32_t>(merged - bounds[p]);
      const auto [first, end] = runs[j];
      std::copy_n(keys + iOrder[first] * width, width, target.Keys.data() + static_cast<std::size_t>(at) * width);
      for (std::size_t k = first; k < end; ++k)
        ApplyRules(target, at, k == first, doublesOf(iOrder[k]), stringsOf(iOrder[k]), iAdd);
    }
    // A chunk that took a whole batch (the first into an empty store) gives its room back.
    if (pieces > 2) {
      chunk.Keys.shrink_to_fit();
      for (auto& column : chunk.Doubles) column.shrink_to_fit();
      for (auto& column : chunk.Strings) column.shrink_to_fit();
      chunk.Derivations.shrink_to_fit();
    }
    RefreshFences(chunk, std::min<std::int32_t>(points[0], chunk.Count));
    for (auto& part : oParts) RefreshFences(*part, 0);
    return static_cast<std::int64_t>(m);
  }
  OpenSlots(chunk.Keys, width, old, points, capacity);
  for (auto& column : chunk.Doubles) OpenSlots(column, 1, old, points, capacity);
  for (auto& column : chunk.Strings) OpenSlots(column, 1, old, points, capacity);
  if (!chunk.Derivations.empty()) OpenSlots(chunk.Derivations, 1, old, points, capacity);
  chunk.Count += static_cast<std::int32_t>(m);
  for (std::size_t j = 0; j < m; ++j) {
    const auto at = static_cast<std::int32_t>(points[j] + static_cast<std::int32_t>(j));
    const auto [first, end] = runs[j];
    std::copy_n(keys + iOrder[first] * width, width, chunk.Keys.data() + static_cast<std::size_t>(at) * width);
    for (std::size_t k = first; k < end; ++k)
      ApplyRules(chunk, at, k == first, doublesOf(iOrder[k]), stringsOf(iOrder[k]), iAdd);
  }
  RefreshFences(chunk, points[0]);
  return static_cast<std::int64_t>(m);
}

// ---- scans ----

std::vector<std::int64_t> TStorage::LevelCounts() const {
  const std::size_t width = FDimensions.size();
  std::vector<std::int64_t> counts(width, 0);
  const std::int32_t* previous = nullptr;
  for (const auto& chunk : FChunks) {
    for (std::int32_t i = 0; i < chunk->Count; ++i) {
      const std::int32_t* key = chunk->Key(i, width);
      const std::size_t level = previous ? SharedPrefix(key, previous, width) : 0;
      // A record that first differs at level l opens one new entry at every level from l on.
      for (std::size_t d = level; d < width; ++d) ++counts[d];
      previous = key;
    }
  }
  return counts;
}

std::size_t TStorage::MemoryBytes() const {
  std::size_t bytes = FFirstKeys.capacity() * sizeof(std::int32_t) + FChunks.capacity() * sizeof(void*);
  for (const auto& chunk : FChunks) {
    bytes += sizeof(TStorageChunk) + (chunk->Keys.capacity() + chunk->Fences.capacity()) * sizeof(std::int32_t) +
             chunk->Derivations.capacity() * sizeof(std::int64_t);
    for (const auto& column : chunk->Doubles) bytes += sizeof(column) + column.capacity() * sizeof(double);
    for (const auto& column : chunk->Strings) {
      bytes += sizeof(column) + column.capacity() * sizeof(std::string);
      for (const auto& text : column)
        if (text.capacity() > 15) bytes += text.capacity() + 1;
    }
  }
  return bytes;
}

}  // namespace zelq::tables
