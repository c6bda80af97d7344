#pragma once
// A formula graph for the tables' tests: every run goes to Run, the rest does nothing.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "zelq/tables/TableStorage.h"

namespace zelq::tables {

struct TTestVisual : TTableVisual {
  using TRun = std::function<void(TTableStorage&, TStorageRecord, bool iNew)>;
  explicit TTestVisual(TRun iRun) : Runs(std::move(iRun)) {}
  TRun Runs;
  bool Parallel = false;  // said to read nothing but the record it computes
  bool HasGroups() const override { return true; }
  bool Parse(core::TCommand&) override { return true; }
  void Run(TTableStorage& s, std::span<const std::int32_t>, TStorageRecord r, bool iNew) override { Runs(s, r, iNew); }
  bool RunsInParallel() const override { return Parallel; }
  std::unique_ptr<TTableVisual> CloneForThread() const override { return nullptr; }
  void MoveField(TTableFieldKind, std::int32_t, std::int32_t) override {}
  void DeleteFields(TTableFieldKind, std::span<const std::int32_t>) override {}
  bool ComputesField(std::string_view) const override { return false; }
  std::int32_t FileVersion() const override { return 11; }
  void SaveFile(core::TFileWriter&) const override {}
  void LoadFile(core::TFileReader&, std::int32_t, const TStorage&) override {}
  void ShowVisual(core::TCommand&) const override {}
};

}  // namespace zelq::tables
