// The record store against its floors, in one run: a std::unordered_map of packed keys for
// point writes and reads, a dense array for scans, raw writes and reads of the packed
// arrays for the storage file. The data mirrors ../shared/bench (shape "wide": Product
// 10,000, Region 200, Customer 5,000, Version 4, Month 36; seed 20261231; Value and
// Quantity), ZELQ_BENCH_RECORDS records (default 10,000,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <span>
#include <unordered_map>
#include <vector>

#include "zelq/tables/StorageFile.h"

using namespace zelq::tables;

namespace {

using Key = std::array<std::int32_t, 5>;
// The sizes multiply to 1.44e12 possible keys, so a whole key packs into one 64-bit number with
// room to spare.
constexpr std::array<std::uint64_t, 5> Sizes{10000, 200, 5000, 4, 36};

// A small generator with its whole state in one number: the same seed gives the same records on
// any platform, which the standard library's distributions don't promise.
struct SplitMix {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

// Parallel arrays: Values[i] and Quantities[i] belong to Keys[i], so none of them may be reordered
// alone.
struct Data {
  std::vector<Key> Keys;  // in the generator's (shuffled) order
  std::vector<double> Values, Quantities;
};

std::int64_t RecordCount() {
  const char* n = std::getenv("ZELQ_BENCH_RECORDS");
  return n ? std::atoll(n) : 10000000;
}

// Built once, on the first call, and shared by the benchmarks after that. They fetch it before
// their timed loops, so generating the records isn't measured.
const Data& TheData() {
  static const Data data = [] {
    const std::uint64_t n = RecordCount();
    std::uint64_t space = 1;
    for (auto s : Sizes) space *= s;
    SplitMix random{20261231};
    std::vector<std::uint64_t> keys;
    // Draws only the shortfall, then sorts and drops duplicates, and repeats until n distinct keys
    // remain. It can end only while n is no larger than the key space.
    while (keys.size() < n) {
      const std::uint64_t need = n - keys.size();
      for (std::uint64_t i = 0; i < need; ++i) keys.push_back(random.Next() % space);
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    // Removing duplicates left the keys sorted, so a Fisher-Yates shuffle puts them back in random
    // order. Without it the point benchmarks would walk the table in key order.
    for (std::uint64_t i = n - 1; i >= 1; --i) std::swap(keys[i], keys[random.Next() % (i + 1)]);
    Data d;
    for (std::uint64_t k : keys) {
      // Quarter steps from 0.25 (1 / 4) to 100,000 (400,000 / 4), which a double holds exactly.
      d.Values.push_back(static_cast<double>(random.Next() % 400000 + 1) / 4);
      d.Quantities.push_back(static_cast<double>(random.Next() % 1000 + 1));
      Key key;
      // Unpacks the number as mixed-radix digits, the last dimension varying fastest. For k = 40,
      // 40 % 36 gives item 1004 in dimension 4, the remaining 1 gives 1001 in dimension 3, and the
      // others get 1000.
      for (int dim = 4; dim >= 0; --dim) {
        key[dim] = static_cast<std::int32_t>(1000 + k % Sizes[dim]);
        k /= Sizes[dim];
      }
      d.Keys.push_back(key);
    }
    return d;
  }();
  return data;
}

// The order of the AddDouble calls fixes the field indexes used throughout: 0 is Value, 1 is
// Quantity.
void Define(TStorage& s) {
  for (int d = 0; d < 5; ++d) s.AddDimension(1000 + d);
  s.AddDouble("Value");
  s.AddDouble("Quantity");
}

// The loaded table: records appended in key order, as a load does.
const TStorage& Loaded() {
  static const TStorage storage = [] {
    const Data& d = TheData();
    // Sorts indexes instead of the records, so the shared arrays stay in their shuffled order for
    // the point benchmarks. The 32-bit indexes limit this to fewer than 2^32 records.
    std::vector<std::uint32_t> order(d.Keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return d.Keys[a] < d.Keys[b]; });
    TStorage s;
    Define(s);
    for (auto i : order) {
      const auto r = s.AppendRecord(d.Keys[i]);
      s.SetDoubleValue(r, 0, d.Values[i]);
      s.SetDoubleValue(r, 1, d.Quantities[i]);
    }
    return s;
  }();
  return storage;
}

// Each item is mixed in after multiplying what came before, so the same items in other dimensions
// give another hash. The last shift brings high bits down into the low ones.
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::uint64_t h = 0;
    for (auto v : k) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
};
using Map = std::unordered_map<Key, std::array<double, 2>, KeyHash>;

const Map& TheMap() {
  static const Map map = [] {
    const Data& d = TheData();
    Map m;
    // Reserving for all the records up front avoids rehashing while the map is filled.
    m.reserve(d.Keys.size());
    for (std::size_t i = 0; i < d.Keys.size(); ++i)
      m.emplace(d.Keys[i], std::array<double, 2>{d.Values[i], d.Quantities[i]});
    return m;
  }();
  return map;
}

// ---- memory ----
void BM_LoadedTableMemory(benchmark::State& state) {
  const TStorage& s = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(s.MemoryBytes());
  state.counters["bytes_per_record"] = static_cast<double>(s.MemoryBytes()) / s.Count();
  // The least a record can take without compression: five 4-byte items and two 8-byte doubles, 20
  // + 16 = 36 bytes.
  state.counters["packed_minimum"] = 36;
  state.counters["records"] = static_cast<double>(s.Count());
}
BENCHMARK(BM_LoadedTableMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- point reads and writes of existing records, in random order ----
void BM_PointRead_Storage(benchmark::State& state) {
  const TStorage& s = Loaded();
  const Data& d = TheData();
  std::size_t i = 0;
  double sum = 0;
  for (auto _ : state) {
    // The keys come from the same data the table was loaded with, so the record is used without
    // checking that it was found.
    const auto r = s.GetRecord(d.Keys[i]);
    sum += s.DoubleValue(r, 0);
    // Starts over when the keys run out: with 100,000 records the 2,000,000 iterations make 20
    // passes, with 10,000,000 they touch only the first fifth.
    if (++i == d.Keys.size()) i = 0;
  }
  // Using the sum keeps the compiler from dropping the reads.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
// The count is fixed, and the same for the map, so both sides visit the same keys in the same
// order.
BENCHMARK(BM_PointRead_Storage)->Iterations(2000000);

void BM_PointRead_UnorderedMap(benchmark::State& state) {
  const Map& m = TheMap();
  const Data& d = TheData();
  std::size_t i = 0;
  double sum = 0;
  for (auto _ : state) {
    sum += m.find(d.Keys[i])->second[0];
    if (++i == d.Keys.size()) i = 0;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointRead_UnorderedMap)->Iterations(2000000);

void BM_PointWrite_Storage(benchmark::State& state) {
  TStorage& s = const_cast<TStorage&>(Loaded());
  const Data& d = TheData();
  std::size_t i = 0;
  std::vector<TStorageDouble> pairs{{0, 1.0}, {1, 2.0}};
  for (auto _ : state) {
    // Writes each record's own Value back, while Quantity becomes 2.0. The pair vector is made
    // once, so its allocation stays outside the loop.
    pairs[0].Value = d.Values[i];
    s.SetRecord(d.Keys[i], pairs, {});
    if (++i == d.Keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointWrite_Storage)->Iterations(2000000);

void BM_PointWrite_UnorderedMap(benchmark::State& state) {
  Map& m = const_cast<Map&>(TheMap());
  const Data& d = TheData();
  std::size_t i = 0;
  for (auto _ : state) {
    // The key is already in the map, so this overwrites an entry and never inserts one.
    m[d.Keys[i]] = {d.Values[i], 2.0};
    if (++i == d.Keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointWrite_UnorderedMap)->Iterations(2000000);

// ---- building a table of new records in random order (what SET RECORDS does) ----
void BM_BuildRandom_Storage(benchmark::State& state) {
  const Data& d = TheData();
  // A run with fewer records than the argument uses what there is, and the item count below
  // follows the same n.
  const std::size_t n = std::min<std::size_t>(d.Keys.size(), state.range(0));
  for (auto _ : state) {
    // The table is made and destroyed inside the timed loop, so the time includes freeing it.
    TStorage s;
    Define(s);
    std::vector<TStorageDouble> pairs{{0, 0}, {1, 0}};
    for (std::size_t i = 0; i < n; ++i) {
      pairs[0].Value = d.Values[i];
      pairs[1].Value = d.Quantities[i];
      s.SetRecord(d.Keys[i], pairs, {});
    }
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildRandom_Storage)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same records stored as SET RECORDS stores them: batches of 10,000, each sorted and
// merged into the chunks at once.
void BM_BuildBatches_Storage(benchmark::State& state) {
  const Data& d = TheData();
  const std::size_t n = std::min<std::size_t>(d.Keys.size(), state.range(0));
  for (auto _ : state) {
    TStorage s;
    Define(s);
    TStorageBatch batch;
    std::vector<TStorageDouble> pairs{{0, 0}, {1, 0}};
    for (std::size_t i = 0; i < n; ++i) {
      pairs[0].Value = d.Values[i];
      pairs[1].Value = d.Quantities[i];
      batch.Add(d.Keys[i], pairs, {});
      // The last batch may be short: 25,000 records go in as 10,000, 10,000 and 5,000. Nothing
      // here clears the batch, so the equality test depends on SetRecords leaving it empty.
      if (batch.Count() == 10000 || i + 1 == n) s.SetRecords(batch);
    }
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildBatches_Storage)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Batches of 10,000 new records in random order into a loaded table of RecordCount()
// records (what SET RECORDS into a large table does), against the same batches sorted and
// kept apart: the floor of taking them at all.
TStorage LoadedCopy() {
  const TStorage& loaded = Loaded();
  TStorage s;
  Define(s);
  for (std::int32_t c = 0; c < loaded.ChunksCount(); ++c) {
    const TStorageChunk& chunk = loaded.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      const auto r = s.AppendRecord(std::span<const std::int32_t>(chunk.Key(i, 5), 5));
      s.SetDoubleValue(r, 0, chunk.Doubles[0][i]);
      s.SetDoubleValue(r, 1, chunk.Doubles[1][i]);
    }
  }
  return s;
}

// Uses its own seed and doesn't check keys against the loaded table. With 10,000,000 records
// loaded, about one key in 144,000 already exists, or some 28 among the 4,000,000 of 400 batches.
std::vector<TStorageBatch> NewBatches(std::size_t iBatches) {
  SplitMix random{77};
  std::vector<TStorageBatch> batches(iBatches);
  std::vector<TStorageDouble> pairs{{0, 1.5}, {1, 2.0}};
  for (auto& batch : batches)
    for (int i = 0; i < 10000; ++i) {
      Key key;
      for (int d = 0; d < 5; ++d) key[d] = static_cast<std::int32_t>(1000 + random.Next() % Sizes[d]);
      batch.Add(key, pairs, {});
    }
  return batches;
}

void BM_BatchesIntoLoaded_Storage(benchmark::State& state) {
  // The copy and the batches are prepared before the loop, so neither counts in the time.
  TStorage s = LoadedCopy();
  std::vector<TStorageBatch> batches = NewBatches(static_cast<std::size_t>(state.range(0)));
  std::vector<double> ms;
  for (auto _ : state)
    for (auto& batch : batches) {
      const auto t = std::chrono::steady_clock::now();
      s.SetRecords(batch);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 10000);
  // The first batches split the full chunks of the load; the later ones mostly fill them.
  const std::size_t tenth = std::max<std::size_t>(ms.size() / 10, 1);
  state.counters["first_tenth_ms"] = std::accumulate(ms.begin(), ms.begin() + tenth, 0.0) / tenth;
  state.counters["last_tenth_ms"] = std::accumulate(ms.end() - tenth, ms.end(), 0.0) / tenth;
  state.counters["bytes_per_record_after"] = static_cast<double>(s.MemoryBytes()) / s.Count();
}
// The arguments are batches, so these add 1,000,000 and 4,000,000 records. A single iteration
// keeps the batches new to the table.
BENCHMARK(BM_BatchesIntoLoaded_Storage)->Arg(100)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildRandom_UnorderedMap(benchmark::State& state) {
  const Data& d = TheData();
  const std::size_t n = std::min<std::size_t>(d.Keys.size(), state.range(0));
  for (auto _ : state) {
    // Nothing is reserved, unlike in TheMap, so growing and rehashing count here as the table's
    // own growth does.
    Map m;
    for (std::size_t i = 0; i < n; ++i) m[d.Keys[i]] = {d.Values[i], d.Quantities[i]};
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildRandom_UnorderedMap)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- scan: the sum of one field over every record ----
void BM_Scan_Storage(benchmark::State& state) {
  const TStorage& s = Loaded();
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t c = 0; c < s.ChunksCount(); ++c) {
      // Only the Value column is read, never the keys; what this adds to the dense array's scan is
      // the step from chunk to chunk.
      const auto& column = s.Chunk(c).Doubles[0];
      for (double v : column) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * s.Count());
}
BENCHMARK(BM_Scan_Storage)->Unit(benchmark::kMillisecond);

void BM_Scan_DenseArray(benchmark::State& state) {
  const Data& d = TheData();
  for (auto _ : state) {
    double sum = 0;
    for (double v : d.Values) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * d.Values.size());
}
BENCHMARK(BM_Scan_DenseArray)->Unit(benchmark::kMillisecond);

// ---- the storage file against raw writes and reads of the packed arrays ----
const char* FilePath() {
  // The process id keeps simultaneous runs apart, and the static keeps one path for the whole run,
  // so a load finds what the save before it wrote.
  static const std::string path = "/tmp/zelq-storage-bench-" + std::to_string(::getpid()) + ".qdat";
  return path.c_str();
}

// Says yes to any dimension and item, so the reader is never told that one is missing; a name is
// just the number as text.
struct AllDimensions : IStorageDimensions {
  bool HasDimension(std::int32_t) const override { return true; }
  std::string DimensionName(std::int32_t i) const override { return std::to_string(i); }
  bool HasItem(std::int32_t, std::int32_t) const override { return true; }
};

void BM_SaveFile_Storage(benchmark::State& state) {
  const TStorage& s = Loaded();
  for (auto _ : state) {
    // The stream is closed at the end of each iteration, so flushing its buffer is part of the
    // time. The file stays for the load benchmark registered next.
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    WriteStorageFile(out, s);
  }
  state.SetItemsProcessed(state.iterations() * s.Count());
}
BENCHMARK(BM_SaveFile_Storage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadFile_Storage(benchmark::State& state) {
  AllDimensions dimensions;
  std::int64_t count = 0;
  for (auto _ : state) {
    std::ifstream in(FilePath(), std::ios::binary);
    TStorage s;
    ReadStorageFile(in, dimensions, s);
    count = s.Count();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // Removed only after the last iteration, since each one reads the same file.
  std::remove(FilePath());
}
BENCHMARK(BM_LoadFile_Storage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveFile_RawArrays(benchmark::State& state) {
  const TStorage& s = Loaded();
  for (auto _ : state) {
    std::FILE* f = std::fopen(FilePath(), "wb");
    for (std::int32_t c = 0; c < s.ChunksCount(); ++c) {
      const auto& chunk = s.Chunk(c);
      std::fwrite(chunk.Keys.data(), 4, chunk.Keys.size(), f);
      // Keys go out as 4-byte items and each column as 8-byte doubles, chunk after chunk with no
      // header: the bare data, 360 MB for 10,000,000 records.
      for (const auto& column : chunk.Doubles) std::fwrite(column.data(), 8, column.size(), f);
    }
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * s.Count());
}
BENCHMARK(BM_SaveFile_RawArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadFile_RawArrays(benchmark::State& state) {
  const std::int64_t n = Loaded().Count();
  for (auto _ : state) {
    // Sized for the 36 bytes a record takes in the raw file. Allocating and zeroing the buffer
    // falls inside the timed loop.
    std::vector<char> buffer(static_cast<std::size_t>(n) * 36);
    std::FILE* f = std::fopen(FilePath(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::remove(FilePath());
}
BENCHMARK(BM_LoadFile_RawArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above. It stands outside the unnamed
// namespace because main must be global.
BENCHMARK_MAIN();
