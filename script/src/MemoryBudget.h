// What the engine measures for a run's memory budget (zelq/script/MemoryBudget.h).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "zelq/script/MemoryBudget.h"
#include "zelq/script/Variant.h"

namespace zelq::script {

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

}  // namespace zelq::script
