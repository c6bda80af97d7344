#pragma once
// The worksheet text: the text form of a tree of components that both clients store on the
// server, keep as undo snapshots and put on the clipboard. This is the structural codec only:
// blocks ("object Name: Class" ... "end"), property lines ("Path = value") and the value syntax.
// Which classes and properties exist is decided above it, by the component registry.
//
// The writer is canonical: read(write(t)) == t for every tree, and write(read(f)) == f for every
// text it wrote. Lines end with CR LF, two blanks a level. Pure functions; any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

enum TTextValueKind {
  tvInteger,     // -12
  tvFloat,       // 1.500000000000000000
  tvSuffixed,    // single, currency or date: 1.5s, 2c, 45000d (kept as written)
  tvIdent,       // alClient, True, nil, a component name
  tvSet,         // [fsBold, fsItalic]
  tvString,      // 'abc'#13#10 (held as UTF-8)
  tvList,        // ( values )
  tvCollection,  // < item ... end >
  tvBinary,      // { hex }
};

struct TTextProperty;

struct TTextItem {
  std::vector<TTextProperty> Properties;
  bool operator==(const TTextItem&) const;
};

struct TTextValue {
  TTextValueKind Kind = tvIdent;
  std::int64_t Integer = 0;
  double Float = 0;
  std::string Text;  // tvIdent, tvSuffixed, tvString
  std::vector<std::string> Set;
  std::vector<TTextValue> List;
  std::vector<TTextItem> Items;
  std::vector<std::uint8_t> Bytes;

  static TTextValue OfInteger(std::int64_t iValue);
  static TTextValue OfFloat(double iValue);
  static TTextValue OfIdent(std::string iIdent);
  static TTextValue OfBool(bool iValue);
  static TTextValue OfString(std::string iText);
  static TTextValue OfSet(std::vector<std::string> iMembers);
  static TTextValue OfStrings(const std::vector<std::string>& iLines);  // a list of texts
  bool operator==(const TTextValue&) const;
};

struct TTextProperty {
  std::string Name;  // a dotted path: Font.Style, Infos.Strings
  TTextValue Value;
  bool operator==(const TTextProperty&) const;
};

struct TTextBlock {
  std::string Name;  // may be empty: then the line is "object " + class
  std::string ClassName;
  std::vector<TTextProperty> Properties;
  std::vector<TTextBlock> Children;
  bool operator==(const TTextBlock&) const;

  const TTextProperty* Find(std::string_view iName) const;  // exact name
};

// Reads every block of the text (a worksheet has one, a clipboard several). False and a reason
// (with the line number) on a syntax error; blocks read before it are kept.
bool ReadWorksheetText(std::string_view iText, std::vector<TTextBlock>& oBlocks, std::string& oError);
// One block and everything nested in it, at nesting level iLevel.
std::string WriteWorksheetText(const TTextBlock& iBlock, int iLevel = 0);
std::string WriteWorksheetBlocks(const std::vector<TTextBlock>& iBlocks);

// The float form of the text: the shortest digits that read back to the same double, in fixed
// notation padded to 18 decimals (1.5 gives 1.500000000000000000); a value whose digits reach
// beyond 18 decimals is written in exponent form (1.25E-19). Non-finite values give 0.
std::string WorksheetFloat(double iValue);

}  // namespace zelq::client
