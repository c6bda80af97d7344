// libFuzzer target of the worksheet text reader: whatever it reads must write back to a text
// that reads to the same tree and writes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zelq/client/WorksheetText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq::client;
  const std::string text(reinterpret_cast<const char*>(iData), iSize);
  std::vector<TTextBlock> blocks;
  std::string error;
  if (!ReadWorksheetText(text, blocks, error)) return 0;
  const std::string once = WriteWorksheetBlocks(blocks);
  std::vector<TTextBlock> again;
  if (!ReadWorksheetText(once, again, error) || !(again == blocks) || WriteWorksheetBlocks(again) != once) std::abort();
  return 0;
}
