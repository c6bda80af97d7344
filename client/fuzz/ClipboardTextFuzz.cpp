// libFuzzer target of the designer's paste: whatever clipboard text is read, the paste names it
// gives are component names, unique without regard to case and free where the paste goes; a
// text that reads writes back to a clipboard text that reads to the same blocks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "zelq/client/ClipboardText.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::size_t Made(const std::vector<zelq::client::TTextBlock>& iBlocks) {
  std::size_t n = 0;
  for (const auto& b : iBlocks)
    if (b.ClassName != "TIntUnknown") n += 1 + Made(b.Children);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq::client;
  const std::string text(reinterpret_cast<const char*>(iData), iSize);
  TClipboardContent content;
  const TClipboardCheck check = ReadClipboardText(text, content);
  std::int64_t count = 0;
  if ((check == ccNoHeader) == ReadClipboardCount(text, count) && check != ccBadCount) std::abort();
  if (check != ccOk) return 0;
  // Where the paste goes: a worksheet that holds these names already.
  const std::unordered_set<std::string> frame{"gridworksheet", "label", "label1", "chart12", "chart"};
  const TPasteNames names = PasteNames(
      content.Blocks, [&](std::string_view n) { return frame.count(Lower(std::string(n))) > 0; },
      [](std::string_view c) { return c != "TIntUnknown"; });
  if (names.Names.size() != Made(content.Blocks)) std::abort();
  std::unordered_set<std::string> seen;
  for (const std::string& n : names.Names)
    if (!IsComponentName(n) || frame.count(Lower(n)) || !seen.insert(Lower(n)).second) std::abort();
  for (const TPasteRename& r : names.Renames)
    if (!seen.count(Lower(r.New)) || Lower(names.Follow(r.Old)) != Lower(r.New)) std::abort();
  const std::string again = MakeClipboardText(content.Blocks.size(), WriteWorksheetBlocks(content.Blocks));
  TClipboardContent reread;
  if (ReadClipboardText(again, reread) != ccOk || !(reread.Blocks == content.Blocks)) std::abort();
  return 0;
}
