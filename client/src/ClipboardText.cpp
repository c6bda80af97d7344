/*
 * Writes and checks the clipboard form of components, a header line with a count followed by the
 * blocks, and chooses names for the pasted ones. ReadClipboardText checks header, count, syntax,
 * number of blocks and names in that order and reports the first that fails. PasteNames then walks
 * the blocks and records the new names and renames, and Follow uses these to map a reference from
 * an old name to its new one.
 */
#include "zelq/client/ClipboardText.h"

#include <charconv>
#include <unordered_set>

namespace zelq::client {

namespace {

std::string Lower(std::string_view iText) {
  std::string s(iText);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool NamesValid(const std::vector<TTextBlock>& iBlocks) {
  for (const TTextBlock& b : iBlocks)
    if (!IsComponentName(b.Name) || !NamesValid(b.Children)) return false;
  return true;
}

}  // namespace

std::string MakeClipboardText(std::size_t iCount, std::string_view iBlocks) {
  std::string text(kControlCountPrefix);
  text += std::to_string(iCount);
  text += "\r\n";
  text += iBlocks;
  return text;
}

// Accepts an optional sign and digits up to the end of the line. oCount and oBody are written only
// on success, and a text without a line break has an empty body.
bool ReadClipboardCount(std::string_view iText, std::int64_t& oCount, std::string_view* oBody) {
  if (iText.substr(0, kControlCountPrefix.size()) != kControlCountPrefix) return false;
  const std::size_t end = iText.find('\n');
  std::string_view line = iText.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view number = line.substr(kControlCountPrefix.size());
  const bool negative = !number.empty() && number.front() == '-';
  if (!number.empty() && (number.front() == '+' || negative)) number.remove_prefix(1);
  if (number.empty()) return false;
  // from_chars would take a minus sign itself, so without this check "--5" would pass once the
  // first sign is removed.
  for (char c : number)
    if (!IsDigit(c)) return false;
  std::int64_t count = 0;
  const auto [at, error] = std::from_chars(number.data(), number.data() + number.size(), count);
  // A magnitude above the 64-bit signed range is refused, so the negation below cannot overflow.
  if (error != std::errc() || at != number.data() + number.size()) return false;
  oCount = negative ? -count : count;
  if (oBody) *oBody = end == std::string_view::npos ? std::string_view() : iText.substr(end + 1);
  return true;
}

bool IsComponentName(std::string_view iName) {
  if (iName.empty() || IsDigit(iName.front())) return false;
  for (char c : iName)
    if (!(IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

TClipboardCheck ReadClipboardText(std::string_view iText, TClipboardContent& oContent) {
  oContent = {};
  std::string_view body;
  // Tested apart from ReadClipboardCount so that foreign text can be told from a bad number.
  if (iText.substr(0, kControlCountPrefix.size()) != kControlCountPrefix) return ccNoHeader;
  if (!ReadClipboardCount(iText, oContent.Count, &body) || oContent.Count < 1) return ccBadCount;
  if (!ReadWorksheetText(body, oContent.Blocks, oContent.Error)) {
    oContent.Blocks.clear();
    return ccSyntax;
  }
  // Only top-level blocks are counted; children do not add to the number in the header.
  if (std::int64_t(oContent.Blocks.size()) != oContent.Count) return ccCountMismatch;
  if (!NamesValid(oContent.Blocks)) return ccBadName;
  return ccOk;
}

// Strips trailing digits, so "Button12" gives "Button". If nothing is left the class name serves:
// "TIntEdit" gives "Edit", "TIntegerEdit" gives "IntegerEdit" and "TLabel" gives "Label".
std::string NameBase(std::string_view iBase, std::string_view iClassName) {
  std::string base(iBase);
  while (!base.empty() && IsDigit(base.back())) base.pop_back();
  if (!base.empty()) return base;
  if (iClassName.substr(0, 4) == "TInt" && iClassName.substr(0, 8) != "TInteger")
    return std::string(iClassName.substr(4));
  return iClassName.empty() ? std::string() : std::string(iClassName.substr(1));
}

// Returns a reference either into Renames or to the argument itself, so the result must not
// outlive either of them.
const std::string& TPasteNames::Follow(const std::string& iReference) const {
  const std::string key = Lower(iReference);
  for (const TPasteRename& r : Renames)
    if (Lower(r.Old) == key) return r.New;
  return iReference;
}

TPasteNames PasteNames(const std::vector<TTextBlock>& iBlocks, const std::function<bool(std::string_view)>& iTaken,
                       const std::function<bool(std::string_view)>& iMade) {
  TPasteNames names;
  std::unordered_set<std::string> given;  // lower case
  std::unordered_set<std::string> renamed;
  auto taken = [&](const std::string& iName) { return given.count(Lower(iName)) > 0 || iTaken(iName); };
  std::function<void(const TTextBlock&)> walk = [&](const TTextBlock& iBlock) {
    // A block that iMade turns down gets no name, and its children are skipped with it.
    if (!iMade(iBlock.ClassName)) return;
    std::string name = iBlock.Name;
    if (name.empty() || taken(name)) {
      const std::string base = NameBase(iBlock.Name, iBlock.ClassName);
      name = base;
      // If Button1 is taken, the base is Button and the search tries Button1, Button2 and so on
      // until one is free. An empty base goes straight to a number.
      for (int i = 1; name.empty() || taken(name); ++i) name = base + std::to_string(i);
      // Only the first rename of an old name is recorded. A second block with that name gets its
      // own new name, but references follow the first.
      if (!iBlock.Name.empty() && renamed.insert(Lower(iBlock.Name)).second)
        names.Renames.push_back({iBlock.Name, name});
    }
    given.insert(Lower(name));
    names.Names.push_back(name);
    for (const TTextBlock& child : iBlock.Children) walk(child);
  };
  for (const TTextBlock& b : iBlocks) walk(b);
  return names;
}

}  // namespace zelq::client
