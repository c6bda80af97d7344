#pragma once
// The designer's clipboard text, which both programs put whole components on (the studio on the
// system clipboard, the presenter in a list of its own): a first line "ControlCount=" with the
// number of top-level components, then their blocks in the worksheet text form (children travel
// inside their parent's block). And the names a paste gives to what it reads.
//
// A paste reads the whole text before it makes anything: a text that is not ours, a count that is
// no whole number or does not match the blocks, a syntax error or a name no component can bear
// refuses the paste as a whole. Pure functions; any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/WorksheetText.h"

namespace zelq::client {

inline constexpr std::string_view kControlCountPrefix = "ControlCount=";

// The header line and the blocks' text below it (iBlocks as WriteWorksheetBlocks gives it).
std::string MakeClipboardText(std::size_t iCount, std::string_view iBlocks);

// The count of the header: false unless the first line begins with "ControlCount=" and the rest of
// it (a trailing CR apart) is a whole number. oBody: the text after the first line.
bool ReadClipboardCount(std::string_view iText, std::int64_t& oCount, std::string_view* oBody = nullptr);

enum TClipboardCheck {
  ccOk,
  ccNoHeader,       // the first line is not "ControlCount=" ...
  ccBadCount,       // ... followed by a whole number of at least 1
  ccSyntax,         // the blocks do not read
  ccCountMismatch,  // the count is not the number of top-level blocks
  ccBadName,        // a block (or one inside it) bears a name no component can take
};

struct TClipboardContent {
  std::int64_t Count = 0;
  std::vector<TTextBlock> Blocks;
  std::string Error;  // ccSyntax: the reader's reason
};

TClipboardCheck ReadClipboardText(std::string_view iText, TClipboardContent& oContent);

// A component name: letters, digits and "_" of ASCII, not beginning with a digit.
bool IsComponentName(std::string_view iName);

// The names of a paste, one map for the whole paste. A block keeps its name when nobody bears it
// (compared without regard to case); a taken name loses its trailing digits and the first free of
// base, base1, base2 ... is taken (an empty base: the class name without "TInt", or without its
// first letter). Each name given counts as taken for the blocks after it.
struct TPasteRename {
  std::string Old;
  std::string New;
};
struct TPasteNames {
  // The name of every block that is made, depth first in the order the blocks are read.
  std::vector<std::string> Names;
  // The first new name of each old name that changed: references follow them.
  std::vector<TPasteRename> Renames;
  // The new name of a reference in the pasted text (case-insensitive); the reference itself when
  // the paste did not rename it.
  const std::string& Follow(const std::string& iReference) const;
};
// iTaken: a name that already exists where the paste goes. iMade: a block of this class is made
// (a block that is not made, and everything inside it, takes no name).
TPasteNames PasteNames(const std::vector<TTextBlock>& iBlocks, const std::function<bool(std::string_view)>& iTaken,
                       const std::function<bool(std::string_view)>& iMade);

// The base of a new component's name: iBase without its trailing digits, or, when nothing is
// left, the class name without "TInt" (without its first letter when it begins with "TInteger"
// or not with "TInt").
std::string NameBase(std::string_view iBase, std::string_view iClassName);

}  // namespace zelq::client
