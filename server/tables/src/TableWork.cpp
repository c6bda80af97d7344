#include "TableWork.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <memory>

#include "zelq/core/FilePaths.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/tables/TableStorage.h"

namespace zelq::tables {

bool AllValidUTF8(core::TScheduler& iScheduler, std::string_view iText, std::int32_t iThreads) {
  const std::int32_t parts = iText.size() < (1 << 20) ? 1 : std::max(1, iThreads);
  std::vector<char> valid(static_cast<std::size_t>(parts), 1);
  const std::size_t step = iText.size() / static_cast<std::size_t>(parts);
  iScheduler.Run(parts, [&](std::int32_t p) {
    // Parts start and end on line breaks, which never sit inside a sequence.
    std::size_t from = static_cast<std::size_t>(p) * step;
    std::size_t to = p + 1 == parts ? iText.size() : static_cast<std::size_t>(p + 1) * step;
    if (p > 0) {
      const auto lf = iText.find('\n', from);
      from = lf == std::string_view::npos ? iText.size() : lf + 1;
    }
    if (p + 1 < parts) {
      const auto lf = iText.find('\n', to);
      to = lf == std::string_view::npos ? iText.size() : lf + 1;
    }
    if (from >= to) return;
    const std::string_view part = iText.substr(from, to - from);
    // Plain ASCII needs no decoding look.
    bool ascii = true;
    for (unsigned char c : part)
      if (c >= 0x80) {
        ascii = false;
        break;
      }
    valid[static_cast<std::size_t>(p)] = ascii || core::IsValidUTF8(part);
  });
  return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

std::string ShownFilePath(core::TCommand& iCommand, const std::string& iPath) {
  const std::string folder = core::BackslashToSlash(core::FilesFolder(iCommand)) + "/";
  const std::string path = core::BackslashToSlash(iPath);
  return core::SlashToBackslash(path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path);
}

namespace {

int CompareKey(const std::int32_t* iLeft, const std::int32_t* iRight, std::size_t iWidth) {
  for (std::size_t d = 0; d < iWidth; ++d)
    if (iLeft[d] != iRight[d]) return iLeft[d] < iRight[d] ? -1 : 1;
  return 0;
}

}  // namespace

namespace {

// One record of the runs with its packed key: sorted by code, then by run and index, which
// is file order among equal keys.
struct TCodedRecord {
  std::uint64_t Code;
  std::uint32_t Run;
  std::uint32_t Index;
  bool operator<(const TCodedRecord& iOther) const {
    if (Code != iOther.Code) return Code < iOther.Code;
    if (Run != iOther.Run) return Run < iOther.Run;
    return Index < iOther.Index;
  }
};

// The values of one record as the store takes them.
struct TRecordValues {
  std::vector<TStorageDouble> Doubles;
  std::vector<TStorageString> Strings;
  TRecordValues(const std::vector<std::int32_t>& iDoubleIndexes, const std::vector<std::int32_t>& iStringIndexes)
      : Doubles(iDoubleIndexes.size()), Strings(iStringIndexes.size()) {
    for (std::size_t f = 0; f < Doubles.size(); ++f) Doubles[f].Index = iDoubleIndexes[f];
    for (std::size_t f = 0; f < Strings.size(); ++f) Strings[f].Index = iStringIndexes[f];
  }
  void Take(const TRecordRun& iRun, std::size_t iIndex) {
    for (std::size_t f = 0; f < Doubles.size(); ++f) Doubles[f].Value = iRun.Doubles[iIndex * Doubles.size() + f];
    for (std::size_t f = 0; f < Strings.size(); ++f)
      Strings[f].Value = std::move(iRun.Strings[iIndex * Strings.size() + f]);
  }
};

// The storing sequence of one record in key order: equal keys reuse the record before,
// keys past the last stored one are appended, others placed by a search.
class TOrderedWriter {
public:
  TOrderedWriter(TTableStorage& ioStorage, bool iAdd)
      : FStorage(ioStorage),
        FWidth(ioStorage.Dimensions().size()),
        FAdd(iAdd),
        FHasSourceLinks(ioStorage.Hooks().HasSourceLinks(ioStorage)) {}
  bool Store(const std::int32_t* iKey, const TRecordValues& iValues) {
    const std::span<const std::int32_t> items(iKey, FWidth);
    TStorageRecord record;
    bool isNew = false;
    if (!FPreviousKey.empty() && CompareKey(iKey, FPreviousKey.data(), FWidth) == 0) {
      record = FPrevious;
      if (FHasSourceLinks) FOld = FStorage.Values(record);
      FStorage.SetRecordValues(record, false, iValues.Doubles, iValues.Strings, FAdd);
    } else if (FStorage.Count() == 0 || CompareKey(LastKey(), iKey, FWidth) < 0) {
      record = FStorage.AppendRecord(items);
      if (FHasSourceLinks) FOld = FStorage.Values(record);
      FStorage.SetRecordValues(record, true, iValues.Doubles, iValues.Strings, FAdd);
      isNew = true;
    } else {
      isNew =
          FStorage.SetRecord(items, iValues.Doubles, iValues.Strings, FAdd, FHasSourceLinks ? &FOld : nullptr, &record);
    }
    FStorage.AfterSetTableRecord(nullptr, items, FHasSourceLinks ? &FOld : nullptr, record, isNew);
    FPrevious = record;
    FPreviousKey.assign(iKey, iKey + FWidth);
    return isNew;
  }

private:
  const std::int32_t* LastKey() const {
    const TStorageChunk& last = FStorage.Chunk(FStorage.ChunksCount() - 1);
    return last.Key(last.Count - 1, FWidth);
  }
  TTableStorage& FStorage;
  const std::size_t FWidth;
  const bool FAdd;
  const bool FHasSourceLinks;
  TStorageValues FOld;
  TStorageRecord FPrevious;
  std::vector<std::int32_t> FPreviousKey;
};

// One part of an empty store built from records in key order (equal keys adjacent):
// iRecord(i) gives the run and index of the i-th. Returns the records made.
template <class F>
std::int64_t BuildPart(const TTableStorage& iShape, TStorage& oPart, const std::vector<std::int32_t>& iDoubleIndexes,
                       const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::size_t iCount, F&& iRecord) {
  const std::size_t width = iShape.Dimensions().size();
  for (std::int32_t d : iShape.Dimensions()) oPart.AddDimension(d);
  for (const auto& f : iShape.Doubles()) oPart.AddDouble(f.Name, f.Rule, f.IsGroup);
  for (const auto& f : iShape.Strings()) oPart.AddString(f.Name, f.Rule, f.IsGroup);
  TRecordValues values(iDoubleIndexes, iStringIndexes);
  TStorageRecord record;
  const std::int32_t* previous = nullptr;
  std::int64_t created = 0;
  for (std::size_t i = 0; i < iCount; ++i) {
    const auto [run, index] = iRecord(i);
    const std::int32_t* key = run->Keys + index * width;
    values.Take(*run, index);
    const bool same = previous && CompareKey(previous, key, width) == 0;
    if (!same) {
      record = oPart.AppendRecord(std::span<const std::int32_t>(key, width));
      ++created;
    }
    oPart.SetRecordValues(record, !same, values.Doubles, values.Strings, iAdd);
    previous = key;
  }
  return created;
}

// The parts joined into the empty store, then the rest of the storing sequence for records
// that were all new (nothing was stored before them).
std::int64_t JoinParts(TTableStorage& ioStorage, std::vector<TStorage>& ioParts,
                       const std::vector<std::int64_t>& iCreated) {
  const std::size_t width = ioStorage.Dimensions().size();
  for (auto& part : ioParts) ioStorage.AppendStorage(std::move(part));
  std::int64_t n = 0;
  for (std::int64_t c : iCreated) n += c;
  if (!ioStorage.HasHooks()) return n;
  const bool hasSourceLinks = ioStorage.Hooks().HasSourceLinks(ioStorage);
  TStorageValues zeros;
  zeros.Doubles.assign(static_cast<std::size_t>(ioStorage.DoublesCount()), 0.0);
  zeros.Strings.assign(static_cast<std::size_t>(ioStorage.StringsCount()), std::string());
  std::vector<std::int32_t> key(width);
  for (std::int32_t c = 0; c < ioStorage.ChunksCount(); ++c)
    for (std::int32_t i = 0; i < ioStorage.Chunk(c).Count; ++i) {
      const std::int32_t* k = ioStorage.Chunk(c).Key(i, width);
      key.assign(k, k + width);
      ioStorage.AfterSetTableRecord(nullptr, key, hasSourceLinks ? &zeros : nullptr, TStorageRecord{c, i}, true);
    }
  return n;
}

// The records sorted as a whole: spread into buckets by the high bits of their codes (in
// parallel, keeping file order), then bucket ranges of about equal size sorted each on a
// thread of its own. An empty store is built the same way, one part a thread, and the parts
// joined; the storing sequence then runs over every record, which were all new.
std::int64_t StoreCoded(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                        const std::vector<std::int32_t>& iDoubleIndexes,
                        const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads,
                        const std::vector<std::int32_t>& iMinima, const std::vector<int>& iShifts, int iBits) {
  const std::size_t width = ioStorage.Dimensions().size();
  std::vector<std::size_t> offsets(iRuns.size() + 1, 0);
  for (std::size_t r = 0; r < iRuns.size(); ++r) offsets[r + 1] = offsets[r] + static_cast<std::size_t>(iRuns[r].Count);
  const std::size_t total = offsets.back();
  std::vector<TCodedRecord> coded(total);
  ioStorage.Scheduler().Run(static_cast<std::int32_t>(iRuns.size()), [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    for (std::int64_t i = 0; i < run.Count; ++i) {
      std::uint64_t code = 0;
      for (std::size_t d = 0; d < width; ++d)
        code |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(run.Keys[i * width + d] - iMinima[d]))
                << iShifts[d];
      coded[offsets[static_cast<std::size_t>(r)] + static_cast<std::size_t>(i)] =
          TCodedRecord{code, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(i)};
    }
  });

  const int bucketBits = std::min(iBits, 12);
  const int bucketShift = iBits - bucketBits;
  const std::size_t buckets = std::size_t{1} << bucketBits;
  const std::int32_t slices =
      std::max(1, std::min<std::int32_t>(iThreads, static_cast<std::int32_t>(total / 65536) + 1));
  std::vector<std::vector<std::size_t>> counts(static_cast<std::size_t>(slices), std::vector<std::size_t>(buckets, 0));
  auto sliceRange = [&](std::int32_t iSlice) {
    return std::pair<std::size_t, std::size_t>{
        total * static_cast<std::size_t>(iSlice) / static_cast<std::size_t>(slices),
        total * static_cast<std::size_t>(iSlice + 1) / static_cast<std::size_t>(slices)};
  };
  ioStorage.Scheduler().Run(slices, [&](std::int32_t t) {
    const auto [from, to] = sliceRange(t);
    auto& count = counts[static_cast<std::size_t>(t)];
    for (std::size_t i = from; i < to; ++i) ++count[coded[i].Code >> bucketShift];
  });
  std::vector<std::size_t> bucketStart(buckets + 1, 0);
  {
    std::size_t at = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      bucketStart[b] = at;
      for (std::int32_t t = 0; t < slices; ++t) {
        const std::size_t n = counts[static_cast<std::size_t>(t)][b];
        counts[static_cast<std::size_t>(t)][b] = at;  // where slice t writes into bucket b
        at += n;
      }
    }
    bucketStart[buckets] = at;
  }
  std::vector<TCodedRecord> sorted(total);
  ioStorage.Scheduler().Run(slices, [&](std::int32_t t) {
    const auto [from, to] = sliceRange(t);
    auto& next = counts[static_cast<std::size_t>(t)];
    for (std::size_t i = from; i < to; ++i) sorted[next[coded[i].Code >> bucketShift]++] = coded[i];
  });
  coded = std::vector<TCodedRecord>();

  // Contiguous bucket ranges of about total / parts records.
  const std::int32_t parts = slices;
  std::vector<std::size_t> partStart(static_cast<std::size_t>(parts) + 1, total);
  partStart[0] = 0;
  {
    std::size_t b = 0;
    for (std::int32_t p = 1; p < parts; ++p) {
      const std::size_t want = total * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts);
      while (b < buckets && bucketStart[b + 1] <= want) ++b;
      partStart[static_cast<std::size_t>(p)] = std::max(partStart[static_cast<std::size_t>(p) - 1], bucketStart[b]);
    }
  }
  const bool build = ioStorage.Count() == 0;
  std::vector<TStorage> built(build ? static_cast<std::size_t>(parts) : 0);
  std::vector<std::int64_t> created(static_cast<std::size_t>(parts), 0);
  ioStorage.Scheduler().Run(parts, [&](std::int32_t p) {
    const std::size_t from = partStart[static_cast<std::size_t>(p)], to = partStart[static_cast<std::size_t>(p) + 1];
    // Bucket by bucket: each is a run of whole codes.
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(from), sorted.begin() + static_cast<std::ptrdiff_t>(to));
    if (!build) return;
    created[static_cast<std::size_t>(p)] =
        BuildPart(ioStorage, built[static_cast<std::size_t>(p)], iDoubleIndexes, iStringIndexes, iAdd, to - from,
                  [&](std::size_t i) {
                    const TCodedRecord& c = sorted[from + i];
                    return std::pair<const TRecordRun*, std::size_t>{&iRuns[c.Run], c.Index};
                  });
  });
  if (build) return JoinParts(ioStorage, built, created);
  TOrderedWriter writer(ioStorage, iAdd);
  TRecordValues values(iDoubleIndexes, iStringIndexes);
  std::int64_t n = 0;
  for (const TCodedRecord& c : sorted) {
    const TRecordRun& run = iRuns[c.Run];
    values.Take(run, c.Index);
    n += writer.Store(run.Keys + static_cast<std::size_t>(c.Index) * width, values) ? 1 : 0;
  }
  return n;
}

}  // namespace

std::int64_t StoreRunsInKeyOrder(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                                 const std::vector<std::int32_t>& iDoubleIndexes,
                                 const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads) {
  const std::size_t width = ioStorage.Dimensions().size();
  const auto runCount = static_cast<std::int32_t>(iRuns.size());

  // Keys pack into one 64-bit code when the ranges of their item numbers leave room (they
  // mostly do: a dimension's numbers are dense from its first).
  std::vector<std::vector<std::int32_t>> minima(iRuns.size(), std::vector<std::int32_t>(width, INT32_MAX));
  std::vector<std::vector<std::int32_t>> maxima(iRuns.size(), std::vector<std::int32_t>(width, INT32_MIN));
  ioStorage.Scheduler().Run(runCount, [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    auto& min = minima[static_cast<std::size_t>(r)];
    auto& max = maxima[static_cast<std::size_t>(r)];
    for (std::int64_t i = 0; i < run.Count; ++i)
      for (std::size_t d = 0; d < width; ++d) {
        min[d] = std::min(min[d], run.Keys[i * width + d]);
        max[d] = std::max(max[d], run.Keys[i * width + d]);
      }
  });
  std::vector<std::int32_t> low(width, INT32_MAX);
  std::vector<int> shifts(width, 0);
  int bits = 0;
  for (std::size_t d = width; d-- > 0;) {
    std::int32_t high = INT32_MIN;
    for (std::size_t r = 0; r < iRuns.size(); ++r) {
      low[d] = std::min(low[d], minima[r][d]);
      high = std::max(high, maxima[r][d]);
    }
    shifts[d] = bits;
    if (high >= low[d]) bits += std::bit_width(static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low[d]));
  }
  std::int64_t total = 0;
  for (const auto& run : iRuns) total += run.Count;
  if (total == 0) return 0;

  // Runs already in key order (a copy's grouped records mostly are) need no sort; an empty
  // store is then built one run a thread when no key spans two runs.
  std::vector<char> ascending(iRuns.size(), 1);
  ioStorage.Scheduler().Run(runCount, [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    for (std::int64_t i = 1; i < run.Count && ascending[static_cast<std::size_t>(r)]; ++i)
      ascending[static_cast<std::size_t>(r)] = CompareKey(run.Keys + (i - 1) * width, run.Keys + i * width, width) <= 0;
  });
  bool inOrder = std::all_of(ascending.begin(), ascending.end(), [](char a) { return a != 0; });
  const std::int32_t* last = nullptr;
  for (const auto& run : iRuns) {
    if (run.Count == 0 || !inOrder) continue;
    if (last && CompareKey(last, run.Keys, width) >= 0) inOrder = false;
    last = run.Keys + (run.Count - 1) * width;
  }
  if (inOrder && ioStorage.Count() == 0) {
    std::vector<TStorage> built(iRuns.size());
    std::vector<std::int64_t> created(iRuns.size(), 0);
    ioStorage.Scheduler().Run(runCount, [&](std::int32_t r) {
      const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
      created[static_cast<std::size_t>(r)] =
          BuildPart(ioStorage, built[static_cast<std::size_t>(r)], iDoubleIndexes, iStringIndexes, iAdd,
                    static_cast<std::size_t>(run.Count), [&](std::size_t i) {
                      return std::pair<const TRecordRun*, std::size_t>{&run, i};
                    });
    });
    return JoinParts(ioStorage, built, created);
  }
  if (bits <= 64 && total < (std::int64_t{1} << 32))
    return StoreCoded(ioStorage, iRuns, iDoubleIndexes, iStringIndexes, iAdd, iThreads, low, shifts, bits);

  // Otherwise each run sorted on a thread of its own, then merged: the smallest head next,
  // the earlier run first among equal keys.
  std::vector<std::vector<std::uint32_t>> orders(iRuns.size());
  ioStorage.Scheduler().Run(runCount, [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    auto& order = orders[static_cast<std::size_t>(r)];
    order.resize(static_cast<std::size_t>(run.Count));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareKey(run.Keys + a * width, run.Keys + b * width, width) < 0;
    });
  });
  std::vector<std::size_t> heads(iRuns.size(), 0);
  auto keyOf = [&](std::size_t r) { return iRuns[r].Keys + orders[r][heads[r]] * width; };
  auto heapLess = [&](std::size_t a, std::size_t b) {  // b's head before a's
    const int c = CompareKey(keyOf(b), keyOf(a), width);
    return c != 0 ? c < 0 : b < a;
  };
  std::vector<std::size_t> heap;
  for (std::size_t r = 0; r < iRuns.size(); ++r)
    if (iRuns[r].Count > 0) heap.push_back(r);
  std::make_heap(heap.begin(), heap.end(), heapLess);
  TOrderedWriter writer(ioStorage, iAdd);
  TRecordValues values(iDoubleIndexes, iStringIndexes);
  std::int64_t created = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), heapLess);
    const std::size_t r = heap.back();
    const std::uint32_t index = orders[r][heads[r]];
    values.Take(iRuns[r], index);
    if (++heads[r] < static_cast<std::size_t>(iRuns[r].Count))
      std::push_heap(heap.begin(), heap.end(), heapLess);
    else
      heap.pop_back();
    created += writer.Store(iRuns[r].Keys + static_cast<std::size_t>(index) * width, values) ? 1 : 0;
  }
  return created;
}

}  // namespace zelq::tables
