#pragma once
// The owning container of database objects of one kind: sorted by number, numbers handed
// out from 1000 upward (the lowest free one), names unique without regard to case and to
// blanks at both ends. Members are held by shared pointers because sessions and commands
// keep some of them (databases, users) across a lock; a member that leaves the list loses
// its parent. The list also parses the argument lines shared by all create, edit, copy
// and selection commands (the key line, NAME, CAPTIONn, CAPTIONTEXTn, ATTRIBUTE, ...).
// Not locked: used under the lock of the database (or the database list) that owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/HashList.h"
#include "zelq/core/Identifier.h"

namespace zelq::core {

class TCommand;

class TIdentifierList {
public:
  TIdentifierList(TIdentifier* iParent, std::string iKey, std::int32_t iHashSize);
  virtual ~TIdentifierList();
  TIdentifierList(const TIdentifierList&) = delete;
  TIdentifierList& operator=(const TIdentifierList&) = delete;

  TIdentifier* Parent() const { return FParent; }
  void SetParent(TIdentifier* iParent) { FParent = iParent; }
  const std::string& Key() const { return FKey; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t FixedCount() const { return FFixedCount; }
  std::int32_t UnfixedCount() const { return Count() - FFixedCount; }
  TIdentifier* Identifier(std::int32_t iIndex) const { return FList[static_cast<std::size_t>(iIndex)].get(); }
  const std::shared_ptr<TIdentifier>& SharedIdentifier(std::int32_t iIndex) const {
    return FList[static_cast<std::size_t>(iIndex)];
  }
  // The members in number order (a snapshot of pointers the list still owns).
  TIdentifierArray List() const;
  TNameHashList<TIdentifier>& NameHash() { return FNameHash; }

  std::int32_t FindIndex(std::int32_t iNumber) const;
  TIdentifier* FindIdentifier(std::int32_t iNumber) const;
  // On a miss oIndex is where a member of that number would be inserted.
  TIdentifier* FindIdentifier(std::int32_t iNumber, std::int32_t& oIndex) const;
  TIdentifier* FindNameHashIdentifier(std::string_view iName) const;
  // The list's own shared pointer of a member, or null.
  std::shared_ptr<TIdentifier> FindShared(const TIdentifier* iIdentifier) const;

  // Appends as it is (loading, built-in members); the caller appends in number order.
  // False (nothing added) when the number or the name is taken already: loaders check it.
  bool AddIdentifier(std::shared_ptr<TIdentifier> iIdentifier);
  // Gives a new member the lowest free number from 1000 and puts it in its place.
  void InsertIdentifier(std::shared_ptr<TIdentifier> iIdentifier);
  void DeleteIndex(std::int32_t iIndex);
  bool DeleteIdentifier(TIdentifier* iIdentifier);
  std::int32_t DeleteIdentifiers(const TIdentifierArray& iIdentifiers);
  // Drops every member (the fixed count becomes 0); the name index gets 8192 buckets.
  void Clear();
  // Rebuilds the name index with max(members, 8192) buckets (after bulk imports).
  void UpdateNameHash();

  // Argument parsing. Each writes one error sentence and its detail lines at the first
  // failure and returns false; none changes the list.
  bool ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions);
  bool ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TAttributeArray& oAttributes);
  bool ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TCaptionTextArray& oCaptionTexts,
                   TAttributeArray& oAttributes, TStringArray& oStandardAttributes);
  bool ParseEdit(TCommand& iCommand, std::string& oName, TIdentifier*& oIdentifier);
  bool ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TIdentifier*& oIdentifier);
  bool ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TAttributeArray& oAttributes,
                 TIdentifier*& oIdentifier);
  bool ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TCaptionTextArray& oCaptionTexts,
                 TAttributeArray& oAttributes, TStringArray& oStandardAttributes, TIdentifier*& oIdentifier);
  bool ParseCopy(TCommand& iCommand, std::string_view iCopy, TIdentifier*& oIdentifier);
  // The member named by the key line; with iFixed a built-in member is refused ("Fixed.").
  bool ParseIdentifier(TCommand& iCommand, bool iFixed, TIdentifier*& oIdentifier);
  bool ParseIdentifier(TCommand& iCommand, std::string_view iString, TIdentifier*& oIdentifier);
  // Keeps a literal from binding to the bool overload.
  bool ParseIdentifier(TCommand& iCommand, const char* iString, TIdentifier*& oIdentifier) {
    return ParseIdentifier(iCommand, std::string_view(iString), oIdentifier);
  }
  bool ParseIdentifier(TCommand& iCommand, const std::string& iString, TIdentifier*& oIdentifier) {
    return ParseIdentifier(iCommand, std::string_view(iString), oIdentifier);
  }
  // Without a command: nothing is written.
  TIdentifier* ParseIdentifier(std::string_view iString) const;
  // The members of all key lines (comma lists), sorted by number, each once.
  bool ParseIdentifiers(TCommand& iCommand, bool iFixed, TIdentifierArray& oIdentifiers);
  // The members of a comma list in the order given, each once.
  bool ParseIdentifiers(TCommand& iCommand, std::string_view iString, TIdentifierArray& oIdentifiers);
  bool ParseIdentifiers(TCommand& iCommand, const char* iString, TIdentifierArray& oIdentifiers) {
    return ParseIdentifiers(iCommand, std::string_view(iString), oIdentifiers);
  }
  bool ParseIdentifiers(TCommand& iCommand, const std::string& iString, TIdentifierArray& oIdentifiers) {
    return ParseIdentifiers(iCommand, std::string_view(iString), oIdentifiers);
  }
  // [member].[caption].[format] entries in the order given; the first entry of a member wins.
  bool ParseIdentifiersOutput(TCommand& iCommand, std::string_view iString, TIdentifierOutputArray& oOutputs);

private:
  bool ParseLines(TCommand& iCommand, TCaptionArray& ioCaptions, TCaptionTextArray& ioCaptionTexts,
                  TAttributeArray& ioAttributes, TStringArray& ioStandardAttributes);
  std::string KeyValue(TCommand& iCommand) const;

  TIdentifier* FParent;
  std::vector<std::shared_ptr<TIdentifier>> FList;
  std::string FKey;
  std::int32_t FFixedCount = 0;
  TNameHashList<TIdentifier> FNameHash;
};

// Searches of identifier arrays that their callers keep sorted (halving, middle (low+high)/2).
// Names compare as CompareText does.
bool FindIdentifierName(const TIdentifier* iIdentifier, const TIdentifierArray& iArray, std::int32_t& oIndex);
std::int32_t IdentifierNameIndex(const TIdentifier* iIdentifier, const TIdentifierArray& iArray);
bool FindIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray, std::int32_t& oIndex);
bool ContainsIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray);
// Inserts at the place by number unless that number is there; true when inserted.
bool AddSortedIdentifier(TIdentifier* iIdentifier, TIdentifierArray& ioArray);
enum TIdentifierSortKind { skName = 0, skNumber = 1, skSort = 2 };
void SortIdentifiers(TIdentifierSortKind iKind, TIdentifierArray& ioArray);
// The members of a list ordered by name (SHOW DATABASE TREE and similar listings).
TIdentifierArray IdentifiersByName(const TIdentifierList& iList);

}  // namespace zelq::core
