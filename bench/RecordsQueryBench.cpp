// CONSOLIDATE RECORDS in-process, on the data of ../shared/bench (DATA, default the 10M
// "wide" folder), beside the floor of the same work on the same store in one run:
//   b        Region x Version x Month, both sums (query b of the shared benchmark)
//   b_tenth  the same over Value / 10, whose sums are not exact: the ordered parallel path
//   floor    query b as a hand-written loop over the store's chunks into a dense array
//   pcm      Product x Customer x Month (ten million groups, made product by product): time,
//            the heap the consolidation holds at its peak and what its query memory counted
//   crm      Customer x Region x Month (nine million groups in one hash table): the same
// each at one thread and at all, best of RUNS warm runs (and the least processor time of all
// threads together), with the checksums (rows, the sums over the rows). The time covers the
// consolidation, not the rows, the reply or the request.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchData.h"
#include "zelq/core/Command.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"

using namespace zelq;
using namespace zelq::tables;

namespace {

struct TRun {
  double Best = 1e300;
  double BestCpu = 1e300;  // ms of processor time of every thread
  std::int64_t Rows = 0;
  double Value = 0, Quantity = 0;
  bool Threads = false;
  std::size_t PeakBytes = 0;
  std::int64_t Counted = 0;  // the peak of the query memory's count
};

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The heap's peak while iWork runs, sampled every millisecond.
std::size_t PeakHeap(const std::function<void()>& iWork) {
  const std::size_t before = HeapInUse();
  std::atomic<bool> done{false};
  std::size_t peak = before;
  std::thread sampler([&] {
    while (!done) {
      peak = std::max(peak, HeapInUse());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  iWork();
  done = true;
  sampler.join();
  return peak > before ? peak - before : 0;
}

// One run of a query; the result keeps the best time.
void Query(zelq::bench::TBenchData& ioData, const std::vector<std::pair<std::string, std::string>>& iLines,
           bool iThreads, bool iPeak, TRun& ioResult) {
  TRun& result = ioResult;
  {
    core::TCommand command(core::cfTCP);
    TStorageItemsFilter items(command, *ioData.List, ioData.Dims);
    TStorageFieldsFilter fields(command, ioData.Store, ioData.Dims);
    TStorageSelect select(command, ioData.Store, ioData.Dims, *ioData.List, &items);
    for (const auto& [name, value] : iLines) {
      bool handled = false;
      select.ReadLine(name, value, 1, false, false, handled);
    }
    items.CheckAttributeDimensions();
    select.CreateDateGroups();
    select.CreateAll(true);
    TConsolidationStorage consolidation(ioData.Store, ioData.Dims, *ioData.List);
    const double cpu = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    auto work = [&] { consolidation.ConsolidateRecords(command, items, &fields, select, iThreads); };
    if (iPeak)
      result.PeakBytes = std::max(result.PeakBytes, PeakHeap(work));
    else
      work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.Best = std::min(result.Best, ms);
    result.BestCpu = std::min(result.BestCpu, CpuMs() - cpu);
    result.Rows = consolidation.Count();
    result.Threads = consolidation.Threads();
    result.Counted = std::max(result.Counted, consolidation.Memory().Peak());
    result.Value = result.Quantity = 0;
    for (std::int64_t i = 0; i < consolidation.Count(); ++i) {
      result.Value += consolidation.ResultDouble(i, 0);
      result.Quantity += consolidation.ResultDouble(i, 1);
    }
  }
}

// Query b by hand over the store: keys by direct tables, one dense cell per group.
void Floor(const zelq::bench::TBenchData& iData, int iThreads, TRun& ioResult) {
  const TStorage& store = iData.Store;
  constexpr int kRegions = 200, kVersions = 4, kMonths = 36;
  const std::int32_t firstMonth = 202401;
  auto monthIndex = [firstMonth](std::int32_t n) { return (n / 100 - firstMonth / 100) * 12 + n % 100 - 1; };
  TRun& result = ioResult;
  const std::size_t cells = std::size_t{kRegions} * kVersions * kMonths;
  std::vector<std::vector<double>> own(static_cast<std::size_t>(iThreads), std::vector<double>(cells * 3));
  {
    const double cpu = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < iThreads; ++t)
      pool.emplace_back([&, t] {
        std::vector<double>& c = own[static_cast<std::size_t>(t)];
        std::fill(c.begin(), c.end(), 0.0);
        const std::int32_t from = store.ChunksCount() * t / iThreads, to = store.ChunksCount() * (t + 1) / iThreads;
        for (std::int32_t k = from; k < to; ++k) {
          const TStorageChunk& chunk = store.Chunk(k);
          const double* v = chunk.Doubles[0].data();
          const double* q = chunk.Doubles[1].data();
          for (std::int32_t r = 0; r < chunk.Count; ++r) {
            const std::int32_t* key = chunk.Key(r, 5);
            const std::size_t cell =
                (static_cast<std::size_t>(key[1] - 1000) * kVersions + static_cast<std::size_t>(key[3] - 1000)) *
                    kMonths +
                static_cast<std::size_t>(monthIndex(key[4]));
            c[cell * 3] += 1.0;
            c[cell * 3 + 1] += v[r];
            c[cell * 3 + 2] += q[r];
          }
        }
      });
    for (auto& t : pool) t.join();
    result.Rows = 0;
    result.Value = result.Quantity = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
      double n = 0, v = 0, q = 0;
      for (const auto& c : own) {
        n += c[cell * 3];
        v += c[cell * 3 + 1];
        q += c[cell * 3 + 2];
      }
      if (n == 0) continue;
      ++result.Rows;
      result.Value += v;
      result.Quantity += q;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.Best = std::min(result.Best, ms);
    result.BestCpu = std::min(result.BestCpu, CpuMs() - cpu);
  }
}

void Print(const char* iQuery, int iThreads, const TRun& iRun, double iFloor) {
  std::printf("%-8s %7d %10.2f %8.2f %10.1f %8lld %18.2f %14.2f %7s", iQuery, iThreads, iRun.Best,
              iFloor > 0 ? iRun.Best / iFloor : 0.0, iRun.BestCpu, static_cast<long long>(iRun.Rows), iRun.Value,
              iRun.Quantity, iRun.Threads ? "yes" : "no");
  if (iRun.PeakBytes)
    std::printf(" %8.0f MB (counted %.0f MB)", static_cast<double>(iRun.PeakBytes) / 1e6,
                static_cast<double>(iRun.Counted) / 1e6);
  std::printf("\n");
}

}  // namespace

int main() {
  const std::string folder = zelq::bench::Env("DATA", "/tmp/zelq-bench-data-wide-10000000-20261231");
  const int runs = std::atoi(zelq::bench::Env("RUNS", "5").c_str());
  const std::string only = zelq::bench::Env("QUERIES", "b,b_tenth,pcm,crm");
  zelq::bench::TBenchData data;
  data.Load(folder);
  // Value / 10 beside the others: sums that round.
  data.Store.AddDouble("Tenth");
  for (std::int32_t c = 0; c < data.Store.ChunksCount(); ++c) {
    auto& chunk = const_cast<TStorageChunk&>(data.Store.Chunk(c));
    for (std::int32_t r = 0; r < chunk.Count; ++r)
      chunk.Doubles[2][static_cast<std::size_t>(r)] = chunk.Doubles[0][static_cast<std::size_t>(r)] / 10;
  }
  const int all = static_cast<int>(std::thread::hardware_concurrency());
  auto wanted = [&](const std::string& iQuery) {
    return ("," + only + ",").find("," + iQuery + ",") != std::string::npos;
  };
  std::printf("%-8s %7s %10s %8s %10s %8s %18s %14s %7s %11s\n", "query", "threads", "best ms", "/floor", "cpu ms",
              "rows", "sum 1", "sum 2", "Threads", "peak heap");
  using TLines = std::vector<std::pair<std::string, std::string>>;
  const std::vector<std::pair<std::string, TLines>> queries = {
      {"b", {{"DIMENSION", "[Region],[Version],[Month]"}, {"SUM", "Value,Quantity"}}},
      {"b_tenth", {{"DIMENSION", "[Region],[Version],[Month]"}, {"SUM", "Tenth,Quantity"}}},
      {"pcm", {{"DIMENSION", "[Product],[Customer],[Month]"}, {"SUM", "Value,Quantity"}}},
      {"crm", {{"DIMENSION", "[Customer],[Region],[Month]"}, {"SUM", "Value,Quantity"}}},
  };
  const std::string threadCounts = zelq::bench::Env("THREADS", "1,all");
  std::vector<int> counts;
  for (std::size_t at = 0; at < threadCounts.size();) {
    const std::size_t comma = std::min(threadCounts.find(',', at), threadCounts.size());
    const std::string t = threadCounts.substr(at, comma - at);
    counts.push_back(t == "all" ? all : std::max(1, std::atoi(t.c_str())));
    at = comma + 1;
  }
  for (const int threads : counts) {
    // The floor and the queries take turns, round by round (one round to warm up), so that
    // a busy machine weighs on all of them alike.
    TRun floor;
    std::vector<TRun> results(queries.size());
    for (int round = 0; round <= runs; ++round) {
      TRun warm;
      Floor(data, threads, round ? floor : warm);
      for (std::size_t q = 0; q < queries.size(); ++q) {
        const bool large = queries[q].first == "pcm" || queries[q].first == "crm";
        if (!wanted(queries[q].first) || (large && round > 2)) continue;
        Query(data, queries[q].second, threads > 1, large, round ? results[q] : warm);
      }
    }
    Print("floor", threads, floor, floor.Best);
    for (std::size_t q = 0; q < queries.size(); ++q)
      if (wanted(queries[q].first))
        Print(queries[q].first.c_str(), threads, results[q], results[q].PeakBytes ? 0 : floor.Best);
  }
  return 0;
}
