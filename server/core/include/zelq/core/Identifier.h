#pragma once
// The base of every named, numbered object that a database holds (the database itself,
// users, roles, dimensions, items, trees, tables, ...). The list that holds an object
// (TIdentifierList) owns it and gives it its number; the object knows the list only as
// its parent so that a rename can move its entry in the list's name index.
// Not locked: read and changed under the lock of the database that owns it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/ParseHelpers.h"
#include "zelq/core/Set.h"

namespace zelq::core {

class TIdentifierList;

enum TIdentifierOption { ioAdmin, ioDesigner, ioFixed, ioFixedName, ioInactive, ioSys };
using TIdentifierOptions = TSet<TIdentifierOption>;

inline constexpr int CaptionCount = 10;
// Index 0 is CAPTION1, index 9 is CAPTION10.
using TCaptionArray = std::array<std::string, CaptionCount>;
using TCaptionTextArray = std::array<std::string, CaptionCount>;

// Numbers below this one belong to built-in objects.
inline constexpr std::int32_t FirstUserNumber = 1000;

class TIdentifier {
public:
  TIdentifier() = default;
  virtual ~TIdentifier();
  TIdentifier(const TIdentifier&) = delete;
  TIdentifier& operator=(const TIdentifier&) = delete;

  TIdentifierList* Parent() const { return FParent; }
  void SetParent(TIdentifierList* iParent) { FParent = iParent; }
  std::int32_t Number() const { return FNumber; }
  // A number below 1000 marks the object fixed for good.
  void SetNumber(std::int32_t iNumber);
  std::int32_t Sort() const { return FSort; }
  void SetSort(std::int32_t iSort) { FSort = iSort; }
  const std::string& Name() const { return FName; }
  // Moves the entry of the parent's name index; does nothing for ioFixedName. The caller
  // has checked that no other member of the list holds the new name.
  void SetName(std::string iName);
  TIdentifierOptions Options() const { return FOptions; }
  void SetOptions(TIdentifierOptions iOptions) { FOptions = iOptions; }
  void IncludeOption(TIdentifierOption iOption) { FOptions.Include(iOption); }
  void ExcludeOption(TIdentifierOption iOption) { FOptions.Exclude(iOption); }
  bool IsFixed() const { return FOptions.Has(ioFixed); }
  bool IsFixedName() const { return FOptions.Has(ioFixedName); }

  // The FIND filter of the SHOW commands: name or a caption contains the text (no case).
  bool CheckFind(std::string_view iFind) const;

  std::int32_t AttributeCount() const { return static_cast<std::int32_t>(Attributes.size()); }
  void AddAttribute(std::string iName, std::string iValue);
  int FindAttribute(std::string_view iName) const;
  // All values of that attribute name joined by ",".
  std::string GetAttribute(std::string_view iName) const;
  // Merges: a value replaces the first attribute of its name, an empty value deletes it.
  void SetAttributes(const TAttributeArray& iAttributes);
  bool CheckAttribute(const TAttribute& iAttribute) const;

  // The text under which the object's values appear in query output: NAME, DRILLDOWN,
  // ATTRIBUTE=<name> or a template of NAME and CAPTION1..CAPTION10.
  std::string Format(std::string_view iFormat, bool iAddName) const;

  // Standard attribute names that ParseEdit keeps as defaults; only dimensions have them.
  virtual const TStringArray* StandardAttributes() const { return nullptr; }

  TCaptionArray Captions;
  TCaptionTextArray CaptionTexts;
  TAttributeArray Attributes;

private:
  TIdentifierList* FParent = nullptr;
  std::int32_t FNumber = -1;
  std::int32_t FSort = -1;
  std::string FName;
  TIdentifierOptions FOptions;
};

// Does not own what it points to.
using TIdentifierArray = std::vector<TIdentifier*>;

// One object chosen for output, with its heading and the display format of its values.
struct TIdentifierOutput {
  TIdentifier* Identifier = nullptr;
  std::string Caption;
  std::string Format;
};
using TIdentifierOutputArray = std::vector<TIdentifierOutput>;

}  // namespace zelq::core
