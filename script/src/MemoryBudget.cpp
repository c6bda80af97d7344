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

std::uint64_t TMemoryBudget::InUse() const {
  std::uint64_t bytes = 0;
  // The outer runs wait in a host call of theirs on this thread: what they hold stays as it is.
  for (const TMemoryBudget* budget = this; budget; budget = budget->FOuter)
    bytes += budget->FHeld + (budget->FMeasureFunction ? budget->FMeasureFunction(budget->FContext) : 0);
  return bytes;
}

const TMemoryBudget& TMemoryBudget::Root() const noexcept {
  // The bound of the outermost run holds for all the runs it started.
  const TMemoryBudget* root = this;
  while (root->FOuter && root->FOuter->FMax > 0) root = root->FOuter;
  return *root;
}

std::string TMemoryBudget::Refusal(std::uint64_t iTotal, std::uint64_t& oAhead) const {
  const TMemoryBudget& root = Root();
  oAhead = 0;
  if (iTotal > root.FMax) return "Memory limit of " + std::to_string(FMax >> 20) + " MB reached.";
  if (!root.FDraw) return {};
  // Room for an eighth of the bound beyond what is held, so the charges until the next
  // measure are drawn already.
  oAhead = std::max<std::uint64_t>(root.FMax / 8, 1);
  return root.FDraw(root.FDrawContext, iTotal + oAhead) ? std::string() : root.FDrawRefusal;
}

void TMemoryBudget::Measure(std::uint64_t iComing) {
  if (FMax == 0) return;
  const std::uint64_t used = InUse();
  const std::uint64_t total = used + iComing < used ? UINT64_MAX : used + iComing;
  std::uint64_t ahead = 0;
  if (std::string refusal = Refusal(total, ahead); !refusal.empty()) {
    // Until the next start, every charge measures again.
    FCharged = 0;
    FMeasureAt = 0;
    throw TScriptAbort{TScriptError(std::move(refusal))};
  }
  FCharged = 0;
  FMeasureAt = std::max(FMax - std::min(FMax, total), FMax / 16);
  // With the server's memory drawn on, the next measure comes before the drawn room is used.
  if (Root().FDraw) FMeasureAt = std::min(FMeasureAt, std::max<std::uint64_t>(ahead, 1));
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
