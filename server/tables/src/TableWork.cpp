#include "TableWork.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <mutex>
#include <thread>

#include "zelq/core/FilePaths.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/tables/TableStorage.h"

namespace zelq::tables {

std::int32_t WorkerThreads() {
  return static_cast<std::int32_t>(std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 16u)));
}

void RunParallel(std::int32_t iCount, const std::function<void(std::int32_t)>& iWork) {
  if (iCount <= 0) return;
  if (iCount == 1) {
    iWork(0);
    return;
  }
  std::exception_ptr failure;
  std::mutex mutex;
  auto guarded = [&](std::int32_t i) {
    try {
      iWork(i);
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(iCount - 1));
  for (std::int32_t i = 1; i < iCount; ++i) threads.emplace_back(guarded, i);
  guarded(0);
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

bool AllValidUTF8(std::string_view iText, std::int32_t iThreads) {
  const std::int32_t parts = iText.size() < (1 << 20) ? 1 : std::max(1, iThreads);
  std::vector<char> valid(static_cast<std::size_t>(parts), 1);
  const std::size_t step = iText.size() / static_cast<std::size_t>(parts);
  RunParallel(parts, [&](std::int32_t p) {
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

// The order of one run: record indexes, and with packed keys their codes beside them.
struct TRunOrder {
  std::vector<std::uint32_t> Index;
  std::vector<std::uint64_t> Code;
};

}  // namespace

std::int64_t StoreRunsInKeyOrder(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                                 const std::vector<std::int32_t>& iDoubleIndexes,
                                 const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads) {
  const std::size_t width = ioStorage.Dimensions().size();
  const std::size_t doubles = iDoubleIndexes.size(), strings = iStringIndexes.size();
  const auto runCount = static_cast<std::int32_t>(iRuns.size());
  (void)iThreads;

  // Keys pack into one 64-bit code when the item numbers leave room (they mostly do).
  std::vector<std::vector<std::int32_t>> maxima(iRuns.size(), std::vector<std::int32_t>(width, 0));
  std::vector<char> negative(iRuns.size(), 0);
  RunParallel(runCount, [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    auto& max = maxima[static_cast<std::size_t>(r)];
    std::int32_t min = 0;
    for (std::int64_t i = 0; i < run.Count; ++i)
      for (std::size_t d = 0; d < width; ++d) {
        max[d] = std::max(max[d], run.Keys[i * width + d]);
        min = std::min(min, run.Keys[i * width + d]);
      }
    negative[static_cast<std::size_t>(r)] = min < 0;
  });
  std::vector<int> shifts(width, 0);
  int bits = 0;
  bool packed = true;
  for (std::size_t d = width; d-- > 0;) {
    std::int32_t max = 0;
    for (const auto& m : maxima) max = std::max(max, m[d]);
    shifts[d] = bits;
    bits += std::bit_width(static_cast<std::uint32_t>(max));
    if (bits > 64) packed = false;
  }
  if (std::any_of(negative.begin(), negative.end(), [](char n) { return n != 0; })) packed = false;

  std::vector<TRunOrder> orders(iRuns.size());
  RunParallel(runCount, [&](std::int32_t r) {
    const TRecordRun& run = iRuns[static_cast<std::size_t>(r)];
    TRunOrder& order = orders[static_cast<std::size_t>(r)];
    order.Index.resize(static_cast<std::size_t>(run.Count));
    for (std::size_t i = 0; i < order.Index.size(); ++i) order.Index[i] = static_cast<std::uint32_t>(i);
    if (packed) {
      std::vector<std::uint64_t> codes(order.Index.size());
      for (std::size_t i = 0; i < codes.size(); ++i) {
        std::uint64_t code = 0;
        for (std::size_t d = 0; d < width; ++d)
          code |= static_cast<std::uint64_t>(run.Keys[i * width + d]) << shifts[d];
        codes[i] = code;
      }
      if (!std::is_sorted(codes.begin(), codes.end())) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs(codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) pairs[i] = {codes[i], static_cast<std::uint32_t>(i)};
        std::sort(pairs.begin(), pairs.end());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
          codes[i] = pairs[i].first;
          order.Index[i] = pairs[i].second;
        }
      }
      order.Code = std::move(codes);
    } else {
      std::stable_sort(order.Index.begin(), order.Index.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareKey(run.Keys + a * width, run.Keys + b * width, width) < 0;
      });
    }
  });

  // The runs merged: the smallest head next, the earlier run first among equal keys.
  std::vector<std::size_t> heads(iRuns.size(), 0);
  auto keyOf = [&](std::size_t r) { return iRuns[r].Keys + orders[r].Index[heads[r]] * width; };
  auto before = [&](std::size_t a, std::size_t b) {  // a's head before b's
    if (packed) {
      const auto ca = orders[a].Code[heads[a]], cb = orders[b].Code[heads[b]];
      return ca != cb ? ca < cb : a < b;
    }
    const int c = CompareKey(keyOf(a), keyOf(b), width);
    return c != 0 ? c < 0 : a < b;
  };
  std::vector<std::size_t> heap;
  for (std::size_t r = 0; r < iRuns.size(); ++r)
    if (iRuns[r].Count > 0) heap.push_back(r);
  auto heapLess = [&](std::size_t a, std::size_t b) { return before(b, a); };
  std::make_heap(heap.begin(), heap.end(), heapLess);

  std::vector<TStorageDouble> values(doubles);
  std::vector<TStorageString> texts(strings);
  for (std::size_t f = 0; f < doubles; ++f) values[f].Index = iDoubleIndexes[f];
  for (std::size_t f = 0; f < strings; ++f) texts[f].Index = iStringIndexes[f];
  const bool hasSourceLinks = ioStorage.Hooks().HasSourceLinks(ioStorage);
  TStorageValues old;
  TStorageRecord previous;
  std::vector<std::int32_t> previousKey;
  std::int64_t created = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), heapLess);
    const std::size_t r = heap.back();
    const TRecordRun& run = iRuns[r];
    const std::uint32_t index = orders[r].Index[heads[r]];
    const std::int32_t* key = run.Keys + static_cast<std::size_t>(index) * width;
    for (std::size_t f = 0; f < doubles; ++f) values[f].Value = run.Doubles[index * doubles + f];
    for (std::size_t f = 0; f < strings; ++f) texts[f].Value = std::move(run.Strings[index * strings + f]);
    if (++heads[r] < static_cast<std::size_t>(run.Count))
      std::push_heap(heap.begin(), heap.end(), heapLess);
    else
      heap.pop_back();

    const std::span<const std::int32_t> items(key, width);
    TStorageRecord record;
    bool isNew = false;
    if (!previousKey.empty() && CompareKey(key, previousKey.data(), width) == 0) {
      record = previous;
      if (hasSourceLinks) old = ioStorage.Values(record);
      ioStorage.SetRecordValues(record, false, values, texts, iAdd);
    } else if (ioStorage.Count() == 0 ||
               CompareKey(ioStorage.Chunk(ioStorage.ChunksCount() - 1)
                              .Key(ioStorage.Chunk(ioStorage.ChunksCount() - 1).Count - 1, width),
                          key, width) < 0) {
      record = ioStorage.AppendRecord(items);
      if (hasSourceLinks) old = ioStorage.Values(record);
      ioStorage.SetRecordValues(record, true, values, texts, iAdd);
      isNew = true;
    } else {
      isNew = ioStorage.SetRecord(items, values, texts, iAdd, hasSourceLinks ? &old : nullptr, &record);
    }
    ioStorage.AfterSetTableRecord(nullptr, items, hasSourceLinks ? &old : nullptr, record, isNew);
    created += isNew ? 1 : 0;
    previous = record;
    previousKey.assign(key, key + width);
  }
  return created;
}

}  // namespace zelq::tables
