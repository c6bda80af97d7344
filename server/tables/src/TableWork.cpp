#include "TableWork.h"

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <memory>

#include "zelq/core/FilePaths.h"
#include "zelq/core/MemoryPool.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/tables/TableStorage.h"

namespace zelq::tables {

void RunTasks(core::TScheduler& iScheduler, std::int32_t iThreads, std::int32_t iCount,
              const std::function<void(std::int32_t iThread, std::int32_t iTask)>& iWork) {
  if (iCount <= 0) return;
  std::atomic<std::int32_t> next{0};
  iScheduler.Run(std::clamp(iThreads, 1, iCount), [&](std::int32_t iThread) {
    for (std::int32_t t; (t = next.fetch_add(1)) < iCount;) iWork(iThread, t);
  });
}

namespace {

// Below this an array comes from the heap: a mapping of its own costs more than it saves.
constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

}  // namespace

void* MapBulkMemory(std::size_t iBytes) {
  if (iBytes < kMappedBytes) {
    void* memory = std::malloc(iBytes);
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  // Small pages: large ones would cost each fault a compaction of the system's memory when
  // it has no free run of 2 MB at hand (a server beside a full page cache seldom has), more
  // than the address cache they spare.
  void* memory = ::mmap(nullptr, iBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return memory;
}

void UnmapBulkMemory(void* iMemory, std::size_t iBytes) {
  if (iBytes < kMappedBytes)
    std::free(iMemory);
  else
    ::munmap(iMemory, iBytes);
}

void ReturnFreedHeap() { core::ReturnFreedHeap(); }

namespace {

// The releases under way, each on a thread of its own; Wait joins them, and so does the end
// of the process.
class TReleases {
public:
  ~TReleases() { Wait(); }
  void Add(std::function<void()> iRelease) {
    const std::lock_guard lock(FMutex);
    FThreads.emplace_back([release = std::move(iRelease)] {
      release();
      ReturnFreedHeap();
    });
  }
  void Wait() {
    std::vector<std::thread> threads;
    {
      const std::lock_guard lock(FMutex);
      threads.swap(FThreads);
    }
    for (auto& t : threads) t.join();
  }

private:
  std::mutex FMutex;
  std::vector<std::thread> FThreads;
};

TReleases& Releases() {
  static TReleases releases;
  return releases;
}

}  // namespace

void ReleaseLater(std::function<void()> iRelease) {
  try {
    Releases().Add(std::move(iRelease));
  } catch (const std::system_error&) {
    // No thread to be had: the caller's thread gives the memory back.
    ReturnFreedHeap();
  }
}

void WaitForReleases() { Releases().Wait(); }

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
    // Plain ASCII needs no decoding look: sixteen bytes at a time, their high bits.
    bool ascii = true;
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; ascii && at + 16 <= part.size(); at += 16)
      ascii = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(part.data() + at))) == 0;
#endif
    for (; ascii && at < part.size(); ++at) ascii = static_cast<unsigned char>(part[at]) < 0x80;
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

// The values of one record as the store takes them.
struct TRecordValues {
  std::vector<TStorageDouble> Doubles;
  std::vector<TStorageString> Strings;
  TRecordValues(const std::vector<std::int32_t>& iDoubleIndexes, const std::vector<std::int32_t>& iStringIndexes)
      : Doubles(iDoubleIndexes.size()), Strings(iStringIndexes.size()) {
    for (std::size_t f = 0; f < Doubles.size(); ++f) Doubles[f].Index = iDoubleIndexes[f];
    for (std::size_t f = 0; f < Strings.size(); ++f) Strings[f].Index = iStringIndexes[f];
  }
  void Take(const TRecordRun& iRun, std::size_t iIndex) { Take(iRun, iIndex, iRun.Doubles + iIndex * Doubles.size()); }
  // The doubles from where they were put meanwhile, the texts from the run.
  void Take(const TRecordRun& iRun, std::size_t iIndex, const double* iDoubles) {
    for (std::size_t f = 0; f < Doubles.size(); ++f) Doubles[f].Value = iDoubles[f];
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

// One part of an empty store built from records in key order (equal keys adjacent, in file
// order). Each new record counts in ioNewPerRun for the run of its first record.
class TPartBuilder {
public:
  TPartBuilder(const TTableStorage& iShape, TStorage& oPart, const std::vector<TRecordRun>& iRuns,
               const std::vector<std::int32_t>& iDoubleIndexes, const std::vector<std::int32_t>& iStringIndexes,
               bool iAdd, std::vector<std::int64_t>& ioNewPerRun)
      : FPart(oPart),
        FRuns(iRuns),
        FWidth(iShape.Dimensions().size()),
        FAdd(iAdd),
        FValues(iDoubleIndexes, iStringIndexes),
        FPrevious(FWidth),
        FNewPerRun(ioNewPerRun) {
    for (std::int32_t d : iShape.Dimensions()) oPart.AddDimension(d);
    for (const auto& f : iShape.Doubles()) oPart.AddDouble(f.Name, f.Rule, f.IsGroup);
    for (const auto& f : iShape.Strings()) oPart.AddString(f.Name, f.Rule, f.IsGroup);
  }
  // The record iIndex of run iRun, its key and its doubles.
  void Add(const std::int32_t* iKey, std::size_t iRun, std::size_t iIndex, const double* iDoubles) {
    FValues.Take(FRuns[iRun], iIndex, iDoubles);
    const bool same = FCreated > 0 && CompareKey(FPrevious.data(), iKey, FWidth) == 0;
    if (!same) {
      FRecord = FPart.AppendRecord(std::span<const std::int32_t>(iKey, FWidth));
      ++FCreated;
      ++FNewPerRun[iRun];
      std::copy_n(iKey, FWidth, FPrevious.data());
    }
    FPart.SetRecordValues(FRecord, !same, FValues.Doubles, FValues.Strings, FAdd);
  }
  std::int64_t Created() const { return FCreated; }

private:
  TStorage& FPart;
  const std::vector<TRecordRun>& FRuns;
  const std::size_t FWidth;
  const bool FAdd;
  TRecordValues FValues;
  std::vector<std::int32_t> FPrevious;
  std::vector<std::int64_t>& FNewPerRun;
  TStorageRecord FRecord;
  std::int64_t FCreated = 0;
};

// The parts joined into the empty store, then the rest of the storing sequence for records
// that were all new (nothing was stored before them).
std::int64_t JoinParts(TTableStorage& ioStorage, std::vector<TStorage>& ioParts,
                       const std::vector<std::int64_t>& iCreated) {
  const std::size_t width = ioStorage.Dimensions().size();
  for (auto& part : ioParts) ioStorage.AppendStorage(std::move(part));
  std::int64_t n = 0;
  for (std::int64_t c : iCreated) n += c;
  // The formula graph recomputes every new record as well, links or none.
  if (!ioStorage.HasHooks() && !ioStorage.Visual()) return n;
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

// The new records of each run summed over the threads' counts.
void AddNewPerRun(const std::vector<std::vector<std::int64_t>>& iCounts, std::vector<std::int64_t>* oNewPerRun) {
  if (!oNewPerRun) return;
  for (const auto& counts : iCounts)
    for (std::size_t r = 0; r < counts.size() && r < oNewPerRun->size(); ++r) (*oNewPerRun)[r] += counts[r];
}

// How a key packs into one 64-bit code: per level its lowest item number, where its bits
// start and how many it takes.
struct TKeyCode {
  std::vector<std::int32_t> Minima;
  std::vector<int> Shifts, Bits;
  int Total = 0;
  std::uint64_t Code(const std::int32_t* iKey) const {
    std::uint64_t code = 0;
    for (std::size_t d = 0; d < Minima.size(); ++d)
      code |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(iKey[d] - Minima[d])) << Shifts[d];
    return code;
  }
  void Key(std::uint64_t iCode, std::int32_t* oKey) const {
    for (std::size_t d = 0; d < Minima.size(); ++d)
      oKey[d] = static_cast<std::int32_t>(
          static_cast<std::int64_t>((iCode >> Shifts[d]) & ((std::uint64_t{1} << Bits[d]) - 1)) + Minima[d]);
  }
};

// Records in the order of one bucket after another, read from each run's slice of the
// bucket: sorted digit by digit (the bits below the bucket's), equal codes in file order.
class TBucketReader {
public:
  struct TPlace {
    std::uint64_t Code;
    std::uint32_t Run;
    std::uint32_t Index;
    std::uint32_t Copy;  // where the record's doubles are in the bucket's copy of them
  };
  // iCodes[r]: run r's codes in bucket order; iStarts[b * runs + r]: where bucket b starts
  // in run r (one bucket more than there are); iRuns their doubles, iDoubles to a record.
  TBucketReader(const std::vector<const std::uint64_t*>& iCodes, const std::vector<std::uint32_t>& iStarts,
                int iLowBits, const std::vector<TRecordRun>& iRuns, std::size_t iDoubles)
      : FCodes(iCodes), FStarts(iStarts), FLowBits(iLowBits), FRuns(iRuns), FDoubles(iDoubles) {}
  // iTake(place, doubles) for every record of the bucket in order.
  template <class F>
  void Each(std::size_t iBucket, F&& iTake) {
    const std::size_t runs = FCodes.size();
    const std::uint32_t* from = FStarts.data() + iBucket * runs;
    const std::uint32_t* to = from + runs;
    // Each run's slice read front to back, its doubles copied beside: the records are then
    // visited in key order in the cache, not all over the runs.
    std::size_t count = 0;
    for (std::size_t r = 0; r < runs; ++r) count += to[r] - from[r];
    FPlaces.resize(count);
    FValues.resize(count * FDoubles);
    TPlace* place = FPlaces.data();
    double* copy = FValues.data();
    for (std::size_t r = 0; r < runs; ++r) {
      const std::uint64_t* codes = FCodes[r];
      const double* values = FRuns[r].Doubles;
      for (std::uint32_t j = from[r]; j < to[r]; ++j, ++place) {
        *place = TPlace{codes[j], static_cast<std::uint32_t>(r), j, static_cast<std::uint32_t>(copy - FValues.data())};
        for (std::size_t f = 0; f < FDoubles; ++f) *copy++ = values[j * FDoubles + f];
      }
    }
    // Least significant digit first: every pass keeps the order of equal digits. A few are
    // merely sorted, keeping the order of equal codes.
    if (FPlaces.size() <= 64) {
      std::stable_sort(FPlaces.begin(), FPlaces.end(),
                       [](const TPlace& a, const TPlace& b) { return a.Code < b.Code; });
    } else {
      constexpr int kDigit = 11;
      FOther.resize(FPlaces.size());
      for (int shift = 0; shift < FLowBits; shift += kDigit) {
        std::uint32_t counts[(1u << kDigit) + 1] = {};
        for (const TPlace& place : FPlaces) ++counts[((place.Code >> shift) & ((1u << kDigit) - 1)) + 1];
        for (std::size_t c = 1; c < std::size(counts); ++c) counts[c] += counts[c - 1];
        for (const TPlace& place : FPlaces) FOther[counts[(place.Code >> shift) & ((1u << kDigit) - 1)]++] = place;
        FPlaces.swap(FOther);
      }
    }
    for (const TPlace& place : FPlaces) iTake(place, FValues.data() + place.Copy);
  }

private:
  const std::vector<const std::uint64_t*>& FCodes;
  const std::vector<std::uint32_t>& FStarts;
  const int FLowBits;
  const std::vector<TRecordRun>& FRuns;
  const std::size_t FDoubles;
  std::vector<TPlace> FPlaces, FOther;
  std::vector<double> FValues;
};

// Parts of whole buckets of about total / parts records each (iStarts as TBucketReader
// takes them): where each part's buckets start, and one end more.
std::vector<std::size_t> BucketParts(const std::vector<std::uint32_t>& iStarts, std::size_t iRuns, std::size_t iBuckets,
                                     std::int32_t iThreads) {
  std::vector<std::size_t> bucketEnd(iBuckets, 0);
  for (std::size_t b = 0; b < iBuckets; ++b)
    for (std::size_t r = 0; r < iRuns; ++r) bucketEnd[b] += iStarts[(b + 1) * iRuns + r] - iStarts[b * iRuns + r];
  std::size_t total = 0;
  for (std::size_t b = 0; b < iBuckets; ++b) bucketEnd[b] = total += bucketEnd[b];
  const std::int32_t parts =
      std::max<std::int32_t>(1, std::min<std::int32_t>(iThreads * 8, static_cast<std::int32_t>(total / 32768) + 1));
  std::vector<std::size_t> partBucket(static_cast<std::size_t>(parts) + 1, iBuckets);
  partBucket[0] = 0;
  std::size_t b = 0;
  for (std::int32_t p = 1; p < parts; ++p) {
    const std::size_t want = total * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts);
    while (b < iBuckets && bucketEnd[b] <= want) ++b;
    partBucket[static_cast<std::size_t>(p)] = std::max(partBucket[static_cast<std::size_t>(p) - 1], b);
  }
  return partBucket;
}

// Sorted records into a store that holds records, where storing is the store's alone (no
// links, no graph with groups): the records whose keys are stored take their values on
// several threads at once, a part of whole buckets each (a key's records are in one bucket,
// in file order, so they meet their record in that order), each part walking the store
// forward; nothing moves meanwhile. The records of keys not stored are kept aside with
// their doubles and stored after, in key order, one after the other: what the first of a
// key creates, the ones after it meet, as one record after the other stores them.
std::int64_t StoreIntoStored(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                             const std::vector<std::int32_t>& iDoubleIndexes,
                             const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads,
                             const TKeyCode& iCode, std::vector<std::int64_t>* oNewPerRun,
                             const std::vector<const std::uint64_t*>& iCodes, const std::vector<std::uint32_t>& iStarts,
                             int iLowBits, std::size_t iBuckets) {
  const std::size_t width = ioStorage.Dimensions().size(), doubles = iDoubleIndexes.size();
  const std::vector<std::size_t> partBucket = BucketParts(iStarts, iRuns.size(), iBuckets, iThreads);
  const auto parts = static_cast<std::int32_t>(partBucket.size() - 1);
  struct TAside {
    std::vector<TBucketReader::TPlace> Places;  // Copy: where the record's doubles are in Doubles
    std::vector<double> Doubles;
  };
  std::vector<TAside> aside(static_cast<std::size_t>(parts));
  std::atomic<std::int32_t> nextPart{0};
  ioStorage.Scheduler().Run(std::min(iThreads, parts), [&](std::int32_t) {
    TBucketReader reader(iCodes, iStarts, iLowBits, iRuns, doubles);
    TRecordValues taken(iDoubleIndexes, iStringIndexes);
    std::vector<std::int32_t> key(width);
    for (std::int32_t p; (p = nextPart.fetch_add(1)) < parts;) {
      TAside& kept = aside[static_cast<std::size_t>(p)];
      std::int32_t chunk = -1;
      for (std::size_t b = partBucket[static_cast<std::size_t>(p)]; b < partBucket[static_cast<std::size_t>(p) + 1];
           ++b)
        reader.Each(b, [&](const TBucketReader::TPlace& iPlace, const double* iDoubles) {
          iCode.Key(iPlace.Code, key.data());
          const TStorageRecord record = ioStorage.FindForward(chunk, key.data());
          if (!record) {
            TBucketReader::TPlace& place = kept.Places.emplace_back(iPlace);
            place.Copy = static_cast<std::uint32_t>(kept.Doubles.size());
            kept.Doubles.insert(kept.Doubles.end(), iDoubles, iDoubles + doubles);
            return;
          }
          taken.Take(iRuns[iPlace.Run], iPlace.Index, iDoubles);
          ioStorage.ApplyRulesToStored(record, taken.Doubles, taken.Strings, iAdd);
        });
    }
  });
  ioStorage.Changed();
  TOrderedWriter writer(ioStorage, iAdd);
  TRecordValues taken(iDoubleIndexes, iStringIndexes);
  std::vector<std::int32_t> key(width);
  std::int64_t n = 0;
  for (const TAside& kept : aside)
    for (const TBucketReader::TPlace& place : kept.Places) {
      iCode.Key(place.Code, key.data());
      taken.Take(iRuns[place.Run], place.Index, kept.Doubles.data() + place.Copy);
      if (writer.Store(key.data(), taken)) {
        ++n;
        if (oNewPerRun) ++(*oNewPerRun)[place.Run];
      }
    }
  return n;
}

// The records sorted as a whole when their keys pack into 64-bit codes, the runs written
// over: each run sorted into buckets by the high bits of its codes where it lies (its codes
// over its keys, its doubles and texts moved along), through a buffer of the thread's own;
// then each bucket read from every run's slice of it (small enough to stay in the cache)
// and sorted by the bits below. Nothing the size of all records is made besides the runs.
// An empty store is built the same way, one part (a range of buckets) at a time on each
// thread, the keys read back from the codes, and the parts joined; the storing sequence
// then runs over every record, which were all new.
std::int64_t StoreInPlace(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                          const std::vector<std::int32_t>& iDoubleIndexes,
                          const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads,
                          const TKeyCode& iCode, std::vector<std::int64_t>* oNewPerRun,
                          const std::function<void(std::size_t iRun)>& iBeforeWriting, bool iEachRecord) {
  const std::size_t width = ioStorage.Dimensions().size(), doubles = iDoubleIndexes.size(),
                    strings = iStringIndexes.size();
  const int bucketBits = std::min(iCode.Total, 12);
  const int bucketShift = iCode.Total - bucketBits;
  const std::size_t buckets = std::size_t{1} << bucketBits;
  const auto runCount = static_cast<std::int32_t>(iRuns.size());
  std::vector<std::uint32_t> starts((buckets + 1) * iRuns.size());
  std::vector<const std::uint64_t*> codes(iRuns.size());
  std::size_t longest = 0;
  for (const auto& run : iRuns) longest = std::max(longest, static_cast<std::size_t>(run.Count));
  const std::int32_t threads = std::max(1, std::min(iThreads, runCount));
  // A run a task, taken by whichever thread is free.
  std::atomic<std::int32_t> nextRun{0};
  ioStorage.Scheduler().Run(threads, [&](std::int32_t) {
    TBulkArray<std::uint64_t> ownCodes(longest);
    TBulkArray<double> ownDoubles(longest * doubles);
    std::vector<std::string> ownStrings(strings > 0 ? longest * strings : 0);
    for (std::int32_t r; (r = nextRun.fetch_add(1)) < runCount;) {
      const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
      const auto n = static_cast<std::size_t>(run.Count);
      std::vector<std::uint32_t> start(buckets + 1, 0);
      for (std::size_t i = 0; i < n; ++i) {
        ownCodes[i] = iCode.Code(run.Keys + i * width);
        ++start[(ownCodes[i] >> bucketShift) + 1];
      }
      for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
      if (iBeforeWriting) iBeforeWriting(static_cast<std::size_t>(r));
      std::copy_n(run.Doubles, n * doubles, ownDoubles.data());
      for (std::size_t i = 0; i < n * strings; ++i) ownStrings[i] = std::move(run.Strings[i]);
      // The run's keys take its codes (8 bytes a record in the room of two or more keys).
      auto* sortedCodes = reinterpret_cast<std::uint64_t*>(const_cast<std::int32_t*>(run.Keys));
      auto* sortedDoubles = const_cast<double*>(run.Doubles);
      std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = next[ownCodes[i] >> bucketShift]++;
        sortedCodes[at] = ownCodes[i];
        std::copy_n(ownDoubles.data() + i * doubles, doubles, sortedDoubles + at * doubles);
        for (std::size_t f = 0; f < strings; ++f)
          run.Strings[at * strings + f] = std::move(ownStrings[i * strings + f]);
      }
      codes[static_cast<std::size_t>(r)] = sortedCodes;
      for (std::size_t b = 0; b <= buckets; ++b) starts[b * iRuns.size() + static_cast<std::size_t>(r)] = start[b];
    }
  });

  if (ioStorage.Count() > 0 && !iEachRecord && threads > 1 && StoringWayOf(ioStorage) == TStoringWay::Bulk)
    return StoreIntoStored(ioStorage, iRuns, iDoubleIndexes, iStringIndexes, iAdd, iThreads, iCode, oNewPerRun, codes,
                           starts, bucketShift, buckets);
  if (ioStorage.Count() > 0 || iEachRecord) {
    TOrderedWriter writer(ioStorage, iAdd);
    TRecordValues taken(iDoubleIndexes, iStringIndexes);
    TBucketReader reader(codes, starts, bucketShift, iRuns, doubles);
    std::vector<std::int32_t> key(width);
    std::int64_t n = 0;
    for (std::size_t b = 0; b < buckets; ++b)
      reader.Each(b, [&](const TBucketReader::TPlace& iPlace, const double* iDoubles) {
        iCode.Key(iPlace.Code, key.data());
        taken.Take(iRuns[iPlace.Run], iPlace.Index, iDoubles);
        if (writer.Store(key.data(), taken)) {
          ++n;
          if (oNewPerRun) ++(*oNewPerRun)[iPlace.Run];
        }
      });
    return n;
  }

  const std::vector<std::size_t> partBucket = BucketParts(starts, iRuns.size(), buckets, iThreads);
  const auto parts = static_cast<std::int32_t>(partBucket.size() - 1);
  std::vector<TStorage> built(static_cast<std::size_t>(parts));
  std::vector<std::int64_t> created(static_cast<std::size_t>(parts), 0);
  const std::int32_t builders = std::min(iThreads, parts);
  std::vector<std::vector<std::int64_t>> newPerRun(static_cast<std::size_t>(builders),
                                                   std::vector<std::int64_t>(iRuns.size(), 0));
  // The parts are taken by whichever thread is free, but no thread takes more than one part
  // over its share: the records' chunks come from the heap of the thread that builds them,
  // and a thread's heap keeps what it frees, so a later import (after CLEAR) finds about the
  // room the last one left in every heap instead of growing some (by one part at the most).
  const std::int32_t share = (parts + builders - 1) / builders + 1;
  std::atomic<std::int32_t> nextPart{0};
  ioStorage.Scheduler().Run(builders, [&](std::int32_t iThread) {
    TBucketReader reader(codes, starts, bucketShift, iRuns, doubles);
    std::vector<std::int32_t> key(width);
    for (std::int32_t taken = 0, p; taken < share && (p = nextPart.fetch_add(1)) < parts; ++taken) {
      TPartBuilder builder(ioStorage, built[static_cast<std::size_t>(p)], iRuns, iDoubleIndexes, iStringIndexes, iAdd,
                           newPerRun[static_cast<std::size_t>(iThread)]);
      for (std::size_t b = partBucket[static_cast<std::size_t>(p)]; b < partBucket[static_cast<std::size_t>(p) + 1];
           ++b)
        reader.Each(b, [&](const TBucketReader::TPlace& iPlace, const double* iDoubles) {
          iCode.Key(iPlace.Code, key.data());
          builder.Add(key.data(), iPlace.Run, iPlace.Index, iDoubles);
        });
      created[static_cast<std::size_t>(p)] = builder.Created();
    }
  });
  AddNewPerRun(newPerRun, oNewPerRun);
  return JoinParts(ioStorage, built, created);
}

}  // namespace

std::int64_t StoreRunsInKeyOrder(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                                 const std::vector<std::int32_t>& iDoubleIndexes,
                                 const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads,
                                 std::vector<std::int64_t>* oNewPerRun,
                                 const std::function<void(std::size_t iRun)>& iBeforeWriting, bool iEachRecord) {
  const std::size_t width = ioStorage.Dimensions().size();
  const auto runCount = static_cast<std::int32_t>(iRuns.size());
  if (oNewPerRun) oNewPerRun->assign(iRuns.size(), 0);
  iThreads = std::max(iThreads, 1);

  // Keys pack into one 64-bit code when the ranges of their item numbers leave room (they
  // mostly do: a dimension's numbers are dense from its first).
  std::vector<std::vector<std::int32_t>> minima(iRuns.size(), std::vector<std::int32_t>(width, INT32_MAX));
  std::vector<std::vector<std::int32_t>> maxima(iRuns.size(), std::vector<std::int32_t>(width, INT32_MIN));
  // Runs already in key order (a copy's grouped records mostly are) need no sort; an empty
  // store is then built one run a task when no key spans two runs.
  std::vector<char> ascending(iRuns.size(), 1);
  RunTasks(ioStorage.Scheduler(), iThreads, runCount, [&](std::int32_t, std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    auto& min = minima[static_cast<std::size_t>(r)];
    auto& max = maxima[static_cast<std::size_t>(r)];
    if (run.Lowest && run.Highest) {
      if (run.Count == 0) return;
      min.assign(run.Lowest, run.Lowest + width);
      max.assign(run.Highest, run.Highest + width);
      ascending[static_cast<std::size_t>(r)] = run.Ascending;
      return;
    }
    bool inOrder = true;
    for (std::int64_t i = 0; i < run.Count; ++i) {
      const std::int32_t* key = run.Keys + i * static_cast<std::int64_t>(width);
      for (std::size_t d = 0; d < width; ++d) {
        min[d] = std::min(min[d], key[d]);
        max[d] = std::max(max[d], key[d]);
      }
      if (inOrder && i > 0) inOrder = CompareKey(key - width, key, width) <= 0;
    }
    ascending[static_cast<std::size_t>(r)] = inOrder;
  });
  TKeyCode code;
  code.Minima.assign(width, INT32_MAX);
  code.Shifts.assign(width, 0);
  code.Bits.assign(width, 0);
  for (std::size_t d = width; d-- > 0;) {
    std::int32_t high = INT32_MIN;
    for (std::size_t r = 0; r < iRuns.size(); ++r) {
      code.Minima[d] = std::min(code.Minima[d], minima[r][d]);
      high = std::max(high, maxima[r][d]);
    }
    code.Shifts[d] = code.Total;
    if (high >= code.Minima[d])
      code.Bits[d] = static_cast<int>(
          std::bit_width(static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - code.Minima[d])));
    code.Total += code.Bits[d];
  }
  std::int64_t total = 0;
  for (const auto& run : iRuns) total += run.Count;
  if (total == 0) return 0;

  bool inOrder = std::all_of(ascending.begin(), ascending.end(), [](char a) { return a != 0; });
  const std::int32_t* last = nullptr;
  for (const auto& run : iRuns) {
    if (run.Count == 0 || !inOrder) continue;
    if (last && CompareKey(last, run.Keys, width) >= 0) inOrder = false;
    last = run.Keys + (run.Count - 1) * static_cast<std::int64_t>(width);
  }
  if (inOrder && ioStorage.Count() == 0 && !iEachRecord) {
    std::vector<TStorage> built(iRuns.size());
    std::vector<std::int64_t> created(iRuns.size(), 0);
    std::vector<std::vector<std::int64_t>> newPerRun(static_cast<std::size_t>(iThreads),
                                                     std::vector<std::int64_t>(iRuns.size(), 0));
    const std::size_t doubles = iDoubleIndexes.size();
    RunTasks(ioStorage.Scheduler(), iThreads, runCount, [&](std::int32_t iThread, std::int32_t r) {
      const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
      TPartBuilder builder(ioStorage, built[static_cast<std::size_t>(r)], iRuns, iDoubleIndexes, iStringIndexes, iAdd,
                           newPerRun[static_cast<std::size_t>(iThread)]);
      for (std::size_t i = 0; i < static_cast<std::size_t>(run.Count); ++i)
        builder.Add(run.Keys + i * width, static_cast<std::size_t>(r), i, run.Doubles + i * doubles);
      created[static_cast<std::size_t>(r)] = builder.Created();
    });
    AddNewPerRun(newPerRun, oNewPerRun);
    return JoinParts(ioStorage, built, created);
  }
  if (code.Total <= 64 && total < (std::int64_t{1} << 32)) {
    // A run that may not be written over (or whose keys leave no room for a code) is sorted
    // in a copy of its own.
    std::vector<TRecordRun> runs = iRuns;
    const std::size_t doubles = iDoubleIndexes.size();
    std::vector<TBulkArray<std::int32_t>> ownKeys(runs.size());
    std::vector<TBulkArray<double>> ownDoubles(runs.size());
    RunTasks(ioStorage.Scheduler(), iThreads, runCount, [&](std::int32_t, std::int32_t r) {
      TRecordRun& run = runs[static_cast<std::size_t>(r)];
      if (run.Writable && width >= 2) return;
      const auto n = static_cast<std::size_t>(run.Count);
      ownKeys[static_cast<std::size_t>(r)].Allocate(n * std::max<std::size_t>(width, 2));
      ownDoubles[static_cast<std::size_t>(r)].Allocate(n * doubles);
      std::copy_n(run.Keys, n * width, ownKeys[static_cast<std::size_t>(r)].data());
      std::copy_n(run.Doubles, n * doubles, ownDoubles[static_cast<std::size_t>(r)].data());
      run.Keys = ownKeys[static_cast<std::size_t>(r)].data();
      run.Doubles = ownDoubles[static_cast<std::size_t>(r)].data();
      run.Writable = true;
    });
    return StoreInPlace(ioStorage, runs, iDoubleIndexes, iStringIndexes, iAdd, iThreads, code, oNewPerRun,
                        iBeforeWriting, iEachRecord);
  }

  // Otherwise each run sorted as a task of its own, then merged: the smallest head next,
  // the earlier run first among equal keys.
  std::vector<std::vector<std::uint32_t>> orders(iRuns.size());
  RunTasks(ioStorage.Scheduler(), iThreads, runCount, [&](std::int32_t, std::int32_t r) {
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
    if (writer.Store(iRuns[r].Keys + static_cast<std::size_t>(index) * width, values)) {
      ++created;
      if (oNewPerRun) ++(*oNewPerRun)[r];
    }
  }
  return created;
}

TStoringWay StoringWayOf(const TTableStorage& iStorage) {
  const TTableVisual* visual = iStorage.Visual();
  const bool graph = visual && visual->HasGroups();
  if (iStorage.Hooks().HasSourceLinks(iStorage) || (graph && !visual->RunsInParallel())) return TStoringWay::OneByOne;
  if (graph || iStorage.HasHooks()) return TStoringWay::EachInKeyOrder;
  return TStoringWay::Bulk;
}

}  // namespace zelq::tables
