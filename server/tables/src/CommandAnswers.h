#pragma once
// The small answers every table operation writes: an error with its detail line, and the
// 64-bit number of a request line (0 for a text that is none).
#include <cstdint>
#include <string_view>

#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::tables {

inline std::int64_t Int64Value(std::string_view iText) {
  std::int64_t n = 0;
  return core::TryTextToInt64(core::Trim(iText), n) ? n : 0;
}

}  // namespace zelq::tables
