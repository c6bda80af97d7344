// The memory budget of one run (and of the compile before it): what the script's texts,
// arrays and objects may hold together.
//
// Cheap by design: the places that make lasting memory (a text stored in a variable or an
// argument, an array made, grown or copied, an object made, what a host object takes in)
// charge its size, which costs an addition. Only when the charges since the last measure
// could have used up what was left of the budget is the memory measured, by walking what the
// run still holds (TScriptEngine::TImpl::LiveBytes); temporaries are never tracked, and
// what a run frees makes the next measure smaller. A measure over the budget ends the run
// with an error the script cannot catch. Charges come between measures at least a
// sixteenth of the budget apart, so a run may pass the budget by that much before it ends.
//
// Threads: one budget belongs to one engine and is used by the thread that runs it. The
// places that make arrays know no engine: they charge the budget that the thread's running
// engine made current (TCurrentBudget), or none.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "zelq/script/Variant.h"

namespace zelq::script {

class TMemoryBudget {
public:
  // The budget in bytes; 0 means none (charges are then ignored).
  void SetMax(std::uint64_t iBytes) noexcept { FMax = iBytes; }
  std::uint64_t Max() const noexcept { return FMax; }
  // At the start of a compile or run: nothing measured, nothing charged.
  void Reset() noexcept {
    FCharged = 0;
    FMeasureAt = FMax;
  }
  // Memory the run holds now (a value just stored).
  void Charge(std::uint64_t iBytes) {
    if (FMax == 0) return;
    FCharged += iBytes;
    if (FCharged >= FMeasureAt) Measure(0);
  }
  void ChargeText(const std::string& iText) {
    if (iText.capacity() > kInlineText) Charge(iText.capacity() + 1);
  }
  // Memory the run is about to take (an array about to be made): ends the run before the
  // allocation when it would not fit.
  void ChargeComing(std::uint64_t iBytes) {
    if (FMax == 0) return;
    FCharged += iBytes;
    if (FCharged >= FMeasureAt || iBytes > FMax) Measure(iBytes);
  }
  // What measures the memory held (set by the engine).
  using TMeasure = std::uint64_t (*)(const void* iContext);
  void SetMeasure(TMeasure iMeasure, const void* iContext) noexcept {
    FMeasureFunction = iMeasure;
    FContext = iContext;
  }
  // Measures at once; ends the run when what it holds and iComing are over the budget.
  void Measure(std::uint64_t iComing);

  // Texts up to this many bytes live inside their value and take nothing of their own.
  static constexpr std::size_t kInlineText = 15;

private:
  std::uint64_t FMax = 0;
  std::uint64_t FCharged = 0;
  std::uint64_t FMeasureAt = 0;
  TMeasure FMeasureFunction = nullptr;
  const void* FContext = nullptr;
};

// Adds up the memory that values hold: their texts, their arrays (an array that several
// values share once) and everything in the arrays, on a stack of its own, since arrays may
// nest as deep as a script makes them.
class TMemoryWalk {
public:
  void Add(const TVariant& iValue);
  void AddBytes(std::uint64_t iBytes) noexcept { FBytes += iBytes; }
  std::uint64_t Bytes() const noexcept { return FBytes; }
  static std::uint64_t TextBytes(const std::string& iText) noexcept {
    return iText.capacity() > TMemoryBudget::kInlineText ? iText.capacity() + 1 : 0;
  }

private:
  void AddArray(const TVariantArray& iArray);
  std::uint64_t FBytes = 0;
  std::vector<const TVariantArray*> FStack;
  std::unordered_set<const TVariantArray*> FShared;
};

// What one array item that is a copy of iItem takes.
inline std::uint64_t ArrayItemBytes(const TVariant& iItem) noexcept {
  return sizeof(TVariant) + (iItem.IsString() ? TMemoryWalk::TextBytes(iItem.RawString()) : 0);
}

// The budget of the engine running on this thread, null when none.
TMemoryBudget* CurrentBudget() noexcept;
inline void ChargeCurrentBudget(std::uint64_t iComing) {
  if (TMemoryBudget* budget = CurrentBudget()) budget->ChargeComing(iComing);
}

// Makes a budget the thread's current one while it lives; the one before comes back after
// (an engine's run may start another engine's run on the same thread).
class TCurrentBudget {
public:
  explicit TCurrentBudget(TMemoryBudget* iBudget) noexcept;
  ~TCurrentBudget();
  TCurrentBudget(const TCurrentBudget&) = delete;
  TCurrentBudget& operator=(const TCurrentBudget&) = delete;

private:
  TMemoryBudget* FBefore;
};

}  // namespace zelq::script
