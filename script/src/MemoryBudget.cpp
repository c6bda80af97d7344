#include "MemoryBudget.h"

#include <algorithm>

#include "ScriptNodes.h"

namespace zelq::script {

namespace {
thread_local TMemoryBudget* gCurrentBudget = nullptr;
}  // namespace

TMemoryBudget* CurrentBudget() noexcept { return gCurrentBudget; }

TCurrentBudget::TCurrentBudget(TMemoryBudget* iBudget) noexcept : FBefore(gCurrentBudget) { gCurrentBudget = iBudget; }

TCurrentBudget::~TCurrentBudget() { gCurrentBudget = FBefore; }

void TMemoryBudget::Measure(std::uint64_t iComing) {
  if (FMax == 0 || !FMeasureFunction) return;
  const std::uint64_t held = FMeasureFunction(FContext);
  if (held > FMax || iComing > FMax - held) {
    // Until the next start, every charge measures again.
    FCharged = 0;
    FMeasureAt = 0;
    throw TScriptAbort{TScriptError("Memory limit of " + std::to_string(FMax >> 20) + " MB reached.")};
  }
  FCharged = 0;
  FMeasureAt = std::max(FMax - held - iComing, FMax / 16);
}

void TMemoryWalk::Add(const TVariant& iValue) {
  if (iValue.IsString()) {
    FBytes += TextBytes(iValue.RawString());
  } else if (iValue.IsArray()) {
    AddArray(iValue.RawArray());
    while (!FStack.empty()) {
      const TVariantArray& array = *FStack.back();
      FStack.pop_back();
      FBytes += sizeof(TVariantArray) + array.Items.capacity() * sizeof(TVariant);
      for (const TVariant& item : array.Items) {
        if (item.IsString())
          FBytes += TextBytes(item.RawString());
        else if (item.IsArray())
          AddArray(item.RawArray());
      }
    }
  }
}

void TMemoryWalk::AddArray(const TVariantArray& iArray) {
  // An array only one value holds is reached once; a shared one is counted the first time.
  if (iArray.RefCount > 1 && !FShared.insert(&iArray).second) return;
  FStack.push_back(&iArray);
}

}  // namespace zelq::script
