#pragma once
// The base of every named, numbered object that a database holds (the database itself,
// users, roles, dimensions, items, trees, tables, ...). The list that holds an object
// (a TIdentifierListBase: TOwnedList<T> or TIdentifierList) gives it its number; the object
// knows the list only as its parent so that a rename can move its entry in the list's name
// index. Not locked: read and changed under the lock of the database that owns it.
//
// Size: an object with a name and nothing else costs the name and a few words (72 bytes on
// 64-bit Linux, see bench/IdentifierBench.cpp). Captions, caption texts and attributes are
// kept apart and only once one of them is set, so a dimension of a million items without
// captions spends nothing on them. Read them through Caption(i) / Attributes(); change them
// through SetCaption / SetCaptions / SetAttributes / ReplaceAttributes. Objects whose
// captions and attributes follow from what they are (the built-in calendar and clock items) compute them
// instead (UseBuiltInDetails); the first change that differs from them copies them into the
// object's own storage, which holds from then on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/ParseHelpers.h"
#include "zelq/core/Set.h"

namespace zelq::core {

class TIdentifierListBase;

enum TIdentifierOption { ioAdmin, ioDesigner, ioFixed, ioFixedName, ioInactive, ioSys };
using TIdentifierOptions = TSet<TIdentifierOption>;

inline constexpr int CaptionCount = 10;
// Index 0 is CAPTION1, index 9 is CAPTION10: the form the parsers and the value files
// exchange. Objects do not store it.
using TCaptionArray = std::array<std::string, CaptionCount>;
using TCaptionTextArray = std::array<std::string, CaptionCount>;

// Numbers below this one belong to built-in objects.
inline constexpr std::int32_t FirstUserNumber = 1000;

class TIdentifier {
public:
  TIdentifier() = default;
  explicit TIdentifier(std::string iName) : FName(std::move(iName)) {}
  virtual ~TIdentifier();
  TIdentifier(const TIdentifier&) = delete;
  TIdentifier& operator=(const TIdentifier&) = delete;

  TIdentifierListBase* Parent() const { return FParent; }
  void SetParent(TIdentifierListBase* iParent) { FParent = iParent; }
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

  // Captions and caption texts by index 0..9 (CAPTION1..CAPTION10); an index outside reads
  // as empty and is not stored. An empty text removes the entry.
  const std::string& Caption(int iIndex) const;
  void SetCaption(int iIndex, std::string iText);
  const std::string& CaptionText(int iIndex) const;
  void SetCaptionText(int iIndex, std::string iText);
  // All ten at once (the parsers' and value files' form).
  TCaptionArray Captions() const;
  void SetCaptions(const TCaptionArray& iCaptions);
  TCaptionTextArray CaptionTexts() const;
  void SetCaptionTexts(const TCaptionTextArray& iCaptionTexts);
  bool HasCaptions() const;

  const TAttributeArray& Attributes() const;
  std::int32_t AttributeCount() const { return static_cast<std::int32_t>(Attributes().size()); }
  void AddAttribute(std::string iName, std::string iValue);
  int FindAttribute(std::string_view iName) const;
  // All values of that attribute name joined by ",".
  std::string GetAttribute(std::string_view iName) const;
  // Merges: a value replaces the first attribute of its name, an empty value deletes it.
  void SetAttributes(const TAttributeArray& iAttributes);
  // Replaces the whole array (edits that parsed the complete new set).
  void ReplaceAttributes(TAttributeArray iAttributes);
  bool CheckAttribute(const TAttribute& iAttribute) const;

  // The FIND filter of the SHOW commands: name or a caption contains the text (no case).
  bool CheckFind(std::string_view iFind) const;
  // The text under which the object's values appear in query output: NAME, DRILLDOWN,
  // ATTRIBUTE=<name> or a template of NAME and CAPTION1..CAPTION10.
  std::string Format(std::string_view iFormat, bool iAddName) const;

  // Standard attribute names that ParseEdit keeps as defaults; only dimensions have them.
  virtual const TStringArray* StandardAttributes() const { return nullptr; }

  // From now on captions, caption texts and attributes read as BuiltInText / BuiltInAttributes
  // until a change sets them apart; only for an object that has set none of its own.
  void UseBuiltInDetails() { FBuiltIn = !FDetails; }

protected:
  // Slots 0..9 captions, 10..19 caption texts. What they return lives as long as the object.
  virtual const std::string& BuiltInText(int iSlot) const;
  virtual const TAttributeArray& BuiltInAttributes() const;

private:
  // What most objects never set, held apart. Texts are kept by slot (0..9 captions,
  // 10..19 caption texts), sorted, only the ones that are not empty.
  struct TDetails {
    std::vector<std::pair<std::uint8_t, std::string>> Texts;
    TAttributeArray Attributes;
  };
  const std::string& Text(int iSlot) const;
  void SetText(int iSlot, std::string iText);
  TDetails& Details();
  void DropEmptyDetails();
  // Turns built-in details into stored ones (before a change that differs from them).
  void StoreBuiltInDetails();

  TIdentifierListBase* FParent = nullptr;
  std::int32_t FNumber = -1;
  std::int32_t FSort = -1;
  std::string FName;
  TIdentifierOptions FOptions;
  bool FBuiltIn = false;
  std::unique_ptr<TDetails> FDetails;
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
