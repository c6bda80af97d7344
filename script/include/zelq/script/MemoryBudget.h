// The memory budget of one run of a script (and of the compile before it): what the script's
// texts, arrays and objects, its program and what its host keeps for it may hold together.
// The engine charges what it makes; the host charges what its functions and objects take in,
// through the same object (TScriptEngine::Memory()).
//
// Two kinds of memory are charged:
// - Kept memory: what the run still holds where a measure of the engine finds it (a text
//   stored in a variable, an array, an object with what it reports). Charge and ChargeComing
//   cost an addition; only when the charges since the last measure could have used up what
//   was left is the memory measured, by walking what the run holds. What a run frees makes the
//   next measure smaller. Charges come between measures at least a sixteenth of the budget
//   apart, so a run may pass the budget by that much before it ends.
// - Held memory: what no measure finds (the tokens of a compile, the texts a statement makes
//   on its way, a reply being read). Hold counts it before it is taken and Release gives it
//   back; each measure adds what is held.
// A budget over its bound ends the run with "Memory limit of N MB reached.", which the script
// cannot catch.
//
// A run started from inside another run's host call on the same thread (a stored script
// that runs a stored script) shares the outer run's budget (SetOuter): its measures add what
// the outer runs hold, and the outermost budget's bound holds for all of them.
//
// Threads: one budget belongs to one engine and is used by the thread that runs it. The
// places that make arrays know no engine: they charge the budget that the thread's running
// engine made current (TCurrentBudget), or none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace zelq::script {

class TMemoryBudget {
public:
  // The budget in bytes; 0 means none (charges are then ignored).
  void SetMax(std::uint64_t iBytes) noexcept { FMax = iBytes; }
  std::uint64_t Max() const noexcept { return FMax; }
  // The budget of the run that this one was started from; null for none.
  void SetOuter(const TMemoryBudget* iOuter) noexcept { FOuter = iOuter; }
  // At the start of a compile or run: nothing measured, charged or held. With outer runs the
  // first charge measures, as they may hold most of the budget already.
  void Reset() noexcept {
    FCharged = 0;
    FHeld = 0;
    // Drawing on the server's memory, the first charge draws the first room.
    FMeasureAt = FOuter || FDraw ? 0 : FMax;
  }
  // Kept memory the run holds now (a value just stored).
  void Charge(std::uint64_t iBytes) {
    if (FMax == 0) return;
    FCharged += iBytes;
    if (FCharged >= FMeasureAt) Measure(0);
  }
  void ChargeText(const std::string& iText) {
    if (iText.capacity() > kInlineText) Charge(iText.capacity() + 1);
  }
  // Kept memory the run is about to take (an array about to be made, a line a list takes
  // in): ends the run before the allocation when it would not fit.
  void ChargeComing(std::uint64_t iBytes) {
    if (FMax == 0) return;
    FCharged += iBytes;
    if (FCharged >= FMeasureAt || iBytes > FMax) Measure(iBytes);
  }
  // Held memory about to be taken: counted until it is released (THeldMemory does both).
  void Hold(std::uint64_t iBytes) {
    if (FMax == 0) return;
    FHeld += iBytes;
    FCharged += iBytes;
    if (FCharged >= FMeasureAt || iBytes > FMax) Measure(0);
  }
  void Release(std::uint64_t iBytes) noexcept { FHeld -= iBytes < FHeld ? iBytes : FHeld; }
  std::uint64_t HeldBytes() const noexcept { return FHeld; }
  // Back to what was held at iMark (the held texts of a statement end with it).
  void ReleaseTo(std::uint64_t iMark) noexcept {
    if (FHeld > iMark) FHeld = iMark;
  }

  // What measures the kept memory (set by the engine).
  using TMeasure = std::uint64_t (*)(const void* iContext);
  void SetMeasure(TMeasure iMeasure, const void* iContext) noexcept {
    FMeasureFunction = iMeasure;
    FContext = iContext;
  }
  // What the runs of this budget draw on besides their bound (the server's memory shared with
  // other requests), set on the outermost run: asked at each measure for what the runs hold
  // together with room for the charges until the next measure, and given back as they hold
  // less. False refuses it, and the run ends with iRefusal.
  using TDraw = bool (*)(void* iContext, std::uint64_t iTotal);
  void SetDraw(TDraw iDraw, void* iContext, std::string iRefusal) {
    FDraw = iDraw;
    FDrawContext = iContext;
    FDrawRefusal = std::move(iRefusal);
  }

  // Measures at once; ends the run when what it and its outer runs hold, with iComing, are
  // over the budget.
  void Measure(std::uint64_t iComing);
  // What this run and its outer runs hold now, measured.
  std::uint64_t InUse() const;

  // Texts up to this many bytes live inside their value and take nothing of their own.
  static constexpr std::size_t kInlineText = 15;

private:
  // The one place that decides whether iTotal bytes may be in use by the runs of this budget:
  // empty when they may, else the text that ends the run. oAhead: the room drawn beyond them.
  std::string Refusal(std::uint64_t iTotal, std::uint64_t& oAhead) const;
  const TMemoryBudget& Root() const noexcept;

  std::uint64_t FMax = 0;
  std::uint64_t FCharged = 0;
  std::uint64_t FMeasureAt = 0;
  std::uint64_t FHeld = 0;
  const TMemoryBudget* FOuter = nullptr;
  TMeasure FMeasureFunction = nullptr;
  const void* FContext = nullptr;
  TDraw FDraw = nullptr;
  void* FDrawContext = nullptr;
  std::string FDrawRefusal;
};

// Held memory for as long as this lives: the hold comes before the memory is taken, the
// release when it goes (also when a refusal or an error ends the work on the way).
class THeldMemory {
public:
  explicit THeldMemory(TMemoryBudget* iBudget) noexcept : FBudget(iBudget) {}
  ~THeldMemory() {
    if (FBudget) FBudget->Release(FBytes);
  }
  THeldMemory(const THeldMemory&) = delete;
  THeldMemory& operator=(const THeldMemory&) = delete;
  void Hold(std::uint64_t iBytes) {
    if (!FBudget) return;
    FBytes += iBytes;
    FBudget->Hold(iBytes);
  }
  void Release(std::uint64_t iBytes) noexcept {
    if (!FBudget) return;
    iBytes = iBytes < FBytes ? iBytes : FBytes;
    FBytes -= iBytes;
    FBudget->Release(iBytes);
  }
  std::uint64_t Bytes() const noexcept { return FBytes; }

private:
  TMemoryBudget* FBudget;
  std::uint64_t FBytes = 0;
};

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
