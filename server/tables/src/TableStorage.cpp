/*
 * Wraps the plain record storage so that links and the formula graph follow each change made
 * through it. Setting a record stores it first, then lets the links fill a new record, runs the
 * graph on it and at last pushes the change to the links that read from this table. Moves and
 * deletions of dimensions and fields likewise change the storage first and then tell the hooks and
 * the graph, if there is one, with the same indexes. Recomputing the whole table goes record by
 * record, or over several threads when the table is large and the graph allows it.
 */
#include "zelq/tables/TableStorage.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"

namespace zelq::tables {

namespace {

// One shared object stands in when no hooks are set, so FHooks is never null and needs no test
// before a call. Its address also serves as the mark for having none, which HasHooks compares
// against.
TTableStorageHooks& NoHooks() {
  static TTableStorageHooks hooks;
  return hooks;
}

// The place of a neighbour one step up or down, or -1 past either end.
std::int32_t Neighbour(bool iUp, std::int32_t iOld, std::int32_t iCount) {
  // Up means a smaller index. With three entries, 1 goes down to 2, while 0 going up gives -1 and
  // 2 going down gives 3, both answered with -1.
  const std::int32_t to = iUp ? iOld - 1 : iOld + 1;
  return iOld < 0 || iOld >= iCount || to < 0 || to >= iCount ? -1 : to;
}

// Every record with its key, in key order (the key is copied: hooks may change values).
template <class F>
void ForEachRecord(const TStorage& iStorage, F&& iDo) {
  const std::size_t width = iStorage.Dimensions().size();
  std::vector<std::int32_t> key(width);
  for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
    for (std::int32_t i = 0; i < iStorage.Chunk(c).Count; ++i) {
      const std::int32_t* k = iStorage.Chunk(c).Key(i, width);
      key.assign(k, k + width);
      iDo(std::span<const std::int32_t>(key), TStorageRecord{c, i});
    }
  }
}

}  // namespace

TTableStorage::TTableStorage(TTableStorageHooks* iHooks) : FHooks(iHooks ? iHooks : &NoHooks()) {}

void TTableStorage::SetHooks(TTableStorageHooks* iHooks) { FHooks = iHooks ? iHooks : &NoHooks(); }

bool TTableStorage::HasHooks() const { return FHooks != &NoHooks(); }

bool TTableStorage::SetTableRecord(std::span<const std::int32_t> iItems, std::span<const TStorageDouble> iDoubles,
                                   std::span<const TStorageString> iStrings, bool iAdd, const void* iLink) {
  // The old values are wanted only by the links reading from the table: without them the
  // copy would be two allocations a record for nothing.
  const bool sourceLinks = FHooks->HasSourceLinks(*this);
  // Filled only when a link reads from the table; otherwise null is passed on in its place.
  TStorageValues old;
  TStorageRecord record;
  const bool isNew = SetRecord(iItems, iDoubles, iStrings, iAdd, sourceLinks ? &old : nullptr, &record);
  AfterSetTableRecord(iLink, iItems, sourceLinks ? &old : nullptr, record, isNew);
  return isNew;
}

void TTableStorage::AfterSetTableRecord(const void* iLink, std::span<const std::int32_t> iItems,
                                        const TStorageValues* iOld, TStorageRecord iRecord, bool iNew) {
  // A new record is completed from the links before the graph runs, so the formulas work on the
  // pulled values.
  if (iNew) FHooks->PullDestinationLinks(*this, iLink, iItems, iRecord);
  RunVisual(iItems, iRecord, iNew);
  if (!FHooks->HasSourceLinks(*this)) return;
  // The difference carries every double's change (also a change of nothing) and the texts.
  TStorageValues difference = Values(iRecord);
  // A double that was 10 and is now 15 goes out as 5. Doubles beyond the end of the old values, or
  // all of them without old values, go out whole.
  if (iOld)
    for (std::size_t f = 0; f < difference.Doubles.size() && f < iOld->Doubles.size(); ++f)
      difference.Doubles[f] -= iOld->Doubles[f];
  // The last argument is the change in the number of records: 1 for a new one, 0 for an update.
  FHooks->PushSourceLinks(*this, iLink, iItems, difference, iNew ? 1 : 0);
}

void TTableStorage::CreateDoubles(const std::vector<std::string>& iNames) {
  for (const auto& name : iNames) AddDouble(name);
}

void TTableStorage::CreateStrings(const std::vector<std::string>& iNames) {
  for (const auto& name : iNames) AddString(name);
}

bool TTableStorage::MoveTableDimension(bool iUp, std::int32_t iOld) {
  const std::int32_t to = Neighbour(iUp, iOld, DimensionsCount());
  // Dimensions change places only in an empty table; fields below may move while records exist.
  if (to < 0 || Count() > 0) return false;
  MoveDimension(iOld, to);
  FHooks->MoveField(*this, tfDimension, iOld, to);
  if (FVisual) FVisual->MoveField(tfDimension, iOld, to);
  return true;
}

bool TTableStorage::MoveTableDouble(bool iUp, std::int32_t iOld) {
  const std::int32_t to = Neighbour(iUp, iOld, DoublesCount());
  if (to < 0) return false;
  MoveDouble(iOld, to);
  FHooks->MoveField(*this, tfDouble, iOld, to);
  if (FVisual) FVisual->MoveField(tfDouble, iOld, to);
  return true;
}

bool TTableStorage::MoveTableString(bool iUp, std::int32_t iOld) {
  const std::int32_t to = Neighbour(iUp, iOld, StringsCount());
  if (to < 0) return false;
  MoveString(iOld, to);
  FHooks->MoveField(*this, tfString, iOld, to);
  if (FVisual) FVisual->MoveField(tfString, iOld, to);
  return true;
}

void TTableStorage::DeleteTableDimensions(std::span<const std::int32_t> iDimensions) {
  // The list holds dimension numbers, not positions. Each deletion can shift the positions behind
  // it, so hooks and graph are told after each one, with the index that this call returned, and a
  // number that is not in the table is passed over.
  for (std::int32_t dimension : iDimensions) {
    const std::int32_t index = DeleteDimension(dimension);
    if (index >= 0) {
      const std::int32_t indexes[] = {index};
      FHooks->DeleteFields(*this, tfDimension, indexes);
      if (FVisual) FVisual->DeleteFields(tfDimension, indexes);
    }
  }
}

void TTableStorage::DeleteTableDoubles(std::span<const std::int32_t> iIndexes) {
  if (iIndexes.empty()) return;
  // All indexes refer to the layout before the deletion, and hooks and graph receive the same
  // list. The graph must drop the fields before it runs again, or it would address columns by
  // their old places.
  DeleteDoubles(iIndexes);
  FHooks->DeleteFields(*this, tfDouble, iIndexes);
  if (FVisual) FVisual->DeleteFields(tfDouble, iIndexes);
  RunVisualOnEveryRecord();
}

void TTableStorage::DeleteTableStrings(std::span<const std::int32_t> iIndexes) {
  if (iIndexes.empty()) return;
  DeleteStrings(iIndexes);
  FHooks->DeleteFields(*this, tfString, iIndexes);
  if (FVisual) FVisual->DeleteFields(tfString, iIndexes);
  RunVisualOnEveryRecord();
}

void TTableStorage::RunVisualOnEveryRecord() {
  if (!FVisual || !FVisual->HasGroups()) return;
  Changed();
  // Below a few chunks starting threads costs more than it saves.
  if (FVisual->RunsInParallel() && ChunksCount() >= 64 && std::thread::hardware_concurrency() > 1) {
    RunVisualInParallel();
    return;
  }
  ForEachRecord(*this, [&](std::span<const std::int32_t> iItems, TStorageRecord iRecord) {
    FVisual->Run(*this, iItems, iRecord, false);
  });
}

// Chunks hold disjoint records and the graph carries nothing from one record to the next,
// so the chunks are recomputed on every core at once, each worker with its own copy of the
// graph; each claims the next chunk.
void TTableStorage::RunVisualInParallel() {
  const std::int32_t chunks = ChunksCount();
  const unsigned threads = std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(chunks));
  std::vector<std::unique_ptr<TTableVisual>> copies;
  // Counting starts at 1 because the calling thread works too, with the graph itself: 8 threads
  // need 7 copies.
  for (unsigned t = 1; t < threads; ++t) copies.push_back(FVisual->CloneForThread());
  std::atomic<std::int32_t> next{0};
  auto worker = [&](TTableVisual& iVisual) {
    const std::size_t width = Dimensions().size();
    // The atomic increment hands each chunk number to exactly one worker, and a worker that
    // finishes early simply takes more chunks.
    for (std::int32_t c = next++; c < chunks; c = next++) {
      const TStorageChunk& chunk = Chunk(c);
      for (std::int32_t i = 0; i < chunk.Count; ++i)
        iVisual.Run(*this, std::span<const std::int32_t>(chunk.Key(i, width), width), TStorageRecord{c, i}, false);
    }
  };
  std::vector<std::thread> pool;
  for (auto& copy : copies) pool.emplace_back(worker, std::ref(*copy));
  worker(*FVisual);
  // The workers hold references to the counter and the graph copies on this stack, so they must
  // all end before the method returns.
  for (auto& t : pool) t.join();
}

void TTableStorage::InitVisual() {
  // Without links reading from the table the steps after a change are the graph alone.
  if (!FHooks->HasSourceLinks(*this)) {
    RunVisualOnEveryRecord();
    return;
  }
  ForEachRecord(*this, [&](std::span<const std::int32_t> iItems, TStorageRecord iRecord) {
    // The values are taken before the graph runs, so that the links receive only what the new
    // formulas changed. No link is named as the origin and the record is not new, so nothing is
    // pulled and the record count change is 0.
    const TStorageValues old = Values(iRecord);
    AfterSetTableRecord(nullptr, iItems, &old, iRecord, false);
  });
}

bool TTableStorage::LoadVisual(core::TCommand& iCommand, std::unique_ptr<TTableVisual> iFresh) {
  // A graph that cannot be parsed is dropped here with its pointer, and the one in use stays
  // untouched.
  if (!iFresh || !iFresh->Parse(iCommand)) return false;
  FVisual = std::move(iFresh);
  InitVisual();
  iCommand.Output().OK();
  return true;
}

void TTableStorage::ShowVisual(core::TCommand& iCommand) const {
  if (FVisual) {
    FVisual->ShowVisual(iCommand);
    return;
  }
  // Without a graph the reply is an empty list with these two fields, followed by OK.
  static constexpr auto kFields = core::TReplySchema({{"Name", core::fkString}, {"Value", core::fkString}});
  iCommand.Records(kFields).Finish();
  iCommand.Output().OK();
}

std::int64_t TTableStorage::ClearTable() {
  const std::int64_t removed = Clear();
  FHooks->Cleared(*this);
  return removed;
}

std::int64_t TTableStorage::DeleteItems(std::int32_t iLevel, std::span<const std::int32_t> iNumbers) {
  const std::size_t width = Dimensions().size();
  // The numbers must be in ascending order for the binary search. Records with a derivation above
  // zero stay even if their item is in the list.
  return DeleteTableRecords([&](const TStorageChunk& iChunk, std::int32_t iOffset) {
    return std::binary_search(iNumbers.begin(), iNumbers.end(), iChunk.Key(iOffset, width)[iLevel]) &&
           iChunk.Derivation(iOffset) <= 0;
  });
}

}  // namespace zelq::tables
