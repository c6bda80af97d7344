#pragma once
// The containers of database objects of one kind: sorted by number, numbers handed out from
// 1000 upward (the lowest free one), names unique without regard to case and to blanks at
// both ends. They also parse the argument lines shared by all create, edit, copy and
// selection commands (the key line, NAME, CAPTIONn, CAPTIONTEXTn, ATTRIBUTE, ...).
// Not locked: used under the lock of the database (or the database list) that owns them.
//
// Which list to use:
// - TOwnedList<T> for members that nobody holds beyond the list (dimensions, items, trees,
//   tables, scripts, ...): the list owns them (unique ownership), hands out T* and deletes a
//   member when it leaves. A new model list is
//       class TItemList : public TOwnedList<TItem> {
//       public:
//         using TOwnedList::TOwnedList;  // (parent, key of the list, buckets of the name index)
//       };
//       TItemList items(&dimension, "Item", 8192);
//       TItem& item = items.Insert(std::make_unique<TItem>("Sales"));  // number 1000 up
//       for (TItem* i : items) ...;                                      // number order
//       TItem* found = items.Find("sales");
//   and its commands parse with the typed ParseIdentifier / ParseEdit / ParseCopy, or are
//   the generic CREATE, EDIT, COPY and DELETE of MemberCommands.h.
// - TSharedList<T> (or the untyped TIdentifierList) for members that sessions and commands
//   keep across a lock: databases, users (shared_ptr). A member that leaves the list loses
//   its parent; whoever still shares it re-checks that before use.
// Both derive from TIdentifierListBase, which holds the order, the numbers, the name index
// and the parsers, and which a database part hands out to generic code (SHOW DATABASE TREE,
// deleting users from every part).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "zelq/core/HashList.h"
#include "zelq/core/Identifier.h"

namespace zelq::core {

class TCommand;

class TIdentifierListBase {
public:
  TIdentifierListBase(TIdentifier* iParent, std::string iKey, std::int32_t iHashSize);
  // The owning list below has released every member by now.
  virtual ~TIdentifierListBase();
  TIdentifierListBase(const TIdentifierListBase&) = delete;
  TIdentifierListBase& operator=(const TIdentifierListBase&) = delete;

  TIdentifier* Parent() const { return FParent; }
  void SetParent(TIdentifier* iParent) { FParent = iParent; }
  const std::string& Key() const { return FKey; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t FixedCount() const { return FFixedCount; }
  std::int32_t UnfixedCount() const { return Count() - FFixedCount; }
  TIdentifier* Identifier(std::int32_t iIndex) const { return FList[static_cast<std::size_t>(iIndex)]; }
  // The members in number order (a snapshot of pointers the list still owns).
  TIdentifierArray List() const { return FList; }
  const TIdentifierArray& Members() const { return FList; }
  TNameHashList<TIdentifier>& NameHash() { return FNameHash; }

  std::int32_t FindIndex(std::int32_t iNumber) const;
  TIdentifier* FindIdentifier(std::int32_t iNumber) const;
  // On a miss oIndex is where a member of that number would be inserted.
  TIdentifier* FindIdentifier(std::int32_t iNumber, std::int32_t& oIndex) const;
  TIdentifier* FindNameHashIdentifier(std::string_view iName) const;
  // The same with the name's TNameHashList::KeyHash made already.
  TIdentifier* FindNameHashIdentifier(std::string_view iName, std::uint32_t iHash) const;
  const TNameHashList<TIdentifier>& NameHash() const { return FNameHash; }

  // Removes a member and lets the owning list release it (an owned member is deleted).
  void DeleteIndex(std::int32_t iIndex);
  bool DeleteIdentifier(TIdentifier* iIdentifier);
  std::int32_t DeleteIdentifiers(const TIdentifierArray& iIdentifiers);
  // Drops every member (the fixed count becomes 0); the name index gets 8192 buckets.
  void Clear();
  // Rebuilds the name index with max(members, 8192) buckets (after bulk imports).
  void UpdateNameHash();
  // Room for that many members in the order (builders that know how many will come).
  void Reserve(std::int32_t iCount) { FList.reserve(static_cast<std::size_t>(std::max(iCount, std::int32_t{0}))); }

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
  // EDIT of a member's NAME and captions: the member, renamed and recaptioned, or null after
  // the parse's error.
  TIdentifier* EditNamed(TCommand& iCommand);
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

protected:
  // The owning lists put members in through these. AddMember keeps the member's number
  // (loading, built-in members) and is false, adding nothing, when the number or the name
  // is taken; InsertMember gives it the lowest free number from 1000.
  bool AddMember(TIdentifier* iIdentifier);
  void InsertMember(TIdentifier* iIdentifier);
  // New members with distinct names none of the list holds: the numbers InsertMember would
  // give them one after the other, the order taken in one pass (one by one, each would look
  // for the lowest free number from the first member on).
  void InsertMembers(const TIdentifierArray& iIdentifiers);
  // Built-in members whose names follow from their numbers (the calendar and clock items)
  // join without the name index: AppendBuiltIn puts one after every member (false, adding
  // nothing, when its number is not above the last one's), and FindBuiltInName finds it
  // again by its name. Names of such members never change (ioFixedName).
  bool AppendBuiltIn(TIdentifier* iIdentifier);
  // The member appended by AppendBuiltIn that holds the name, or null.
  virtual TIdentifier* FindBuiltInName(std::string_view iName) const;
  // Takes a member out of the order and the name index without releasing it.
  void RemoveMember(std::int32_t iIndex);
  // RemoveMember without the order: the name index, the fixed count and the parent.
  void DetachMember(TIdentifier* iMember);
  // Called once a member has left (delete, clear): the owning list drops its hold.
  virtual void Release(TIdentifier* iIdentifier) = 0;
  // Removes and releases every member; the destructors of the owning lists call it.
  void ReleaseAll();

private:
  bool ParseLines(TCommand& iCommand, TCaptionArray& ioCaptions, TCaptionTextArray& ioCaptionTexts,
                  TAttributeArray& ioAttributes, TStringArray& ioStandardAttributes);
  std::string KeyValue(TCommand& iCommand) const;
  // The member of that name, or null after the error: none has it, or iFixed refuses a
  // fixed one.
  TIdentifier* NamedMember(TCommand& iCommand, std::string_view iName, bool iFixed) const;
  // Whether a new member may take the name (valid, and no member has it); else the error.
  bool IsNewName(TCommand& iCommand, std::string_view iName) const;

  TIdentifier* FParent;
  TIdentifierArray FList;
  std::string FKey;
  std::int32_t FFixedCount = 0;
  bool FBuiltInNames = false;  // some member joined through AppendBuiltIn
  TNameHashList<TIdentifier> FNameHash;
};


// Iterates the members of a list as T*, in number order.
template <typename T>
class TMemberIterator {
public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = T*;
  using difference_type = std::ptrdiff_t;
  using pointer = T* const*;
  using reference = T*;
  TMemberIterator() = default;
  explicit TMemberIterator(TIdentifierArray::const_iterator iAt) : FAt(iAt) {}
  T* operator*() const { return static_cast<T*>(*FAt); }
  TMemberIterator& operator++() { ++FAt; return *this; }
  TMemberIterator operator++(int) { auto r = *this; ++FAt; return r; }
  TMemberIterator& operator--() { --FAt; return *this; }
  TMemberIterator& operator+=(difference_type n) { FAt += n; return *this; }
  TMemberIterator operator+(difference_type n) const { return TMemberIterator(FAt + n); }
  difference_type operator-(const TMemberIterator& o) const { return FAt - o.FAt; }
  T* operator[](difference_type n) const { return static_cast<T*>(FAt[n]); }
  bool operator==(const TMemberIterator& o) const = default;
  auto operator<=>(const TMemberIterator& o) const = default;

private:
  TIdentifierArray::const_iterator FAt;
};

// What both owning lists give typed: lookups and the parsers' results as T*. The one cast
// from TIdentifier* to T* of a list lives here; members of a TTypedList<T> are always T.
template <typename T, typename TBase>
class TTypedList : public TBase {
  static_assert(std::is_base_of_v<TIdentifier, T>, "list members are identifiers");

public:
  using TBase::TBase;
  using TBase::ParseCopy;
  using TBase::ParseEdit;
  using TBase::ParseIdentifier;

  T* Item(std::int32_t iIndex) const { return static_cast<T*>(this->Identifier(iIndex)); }
  T* Find(std::string_view iName) const { return static_cast<T*>(this->FindNameHashIdentifier(iName)); }
  T* Find(std::string_view iName, std::uint32_t iHash) const {
    return static_cast<T*>(this->FindNameHashIdentifier(iName, iHash));
  }
  T* FindNumber(std::int32_t iNumber) const { return static_cast<T*>(this->FindIdentifier(iNumber)); }
  TMemberIterator<T> begin() const { return TMemberIterator<T>(this->Members().begin()); }
  TMemberIterator<T> end() const { return TMemberIterator<T>(this->Members().end()); }

  bool ParseIdentifier(TCommand& iCommand, bool iFixed, T*& oItem) {
    TIdentifier* found = nullptr;
    const bool ok = TBase::ParseIdentifier(iCommand, iFixed, found);
    oItem = static_cast<T*>(found);
    return ok;
  }
  bool ParseIdentifier(TCommand& iCommand, std::string_view iName, T*& oItem) {
    TIdentifier* found = nullptr;
    const bool ok = TBase::ParseIdentifier(iCommand, iName, found);
    oItem = static_cast<T*>(found);
    return ok;
  }
  bool ParseCopy(TCommand& iCommand, std::string_view iCopy, T*& oItem) {
    TIdentifier* found = nullptr;
    const bool ok = TBase::ParseCopy(iCommand, iCopy, found);
    oItem = static_cast<T*>(found);
    return ok;
  }
  bool ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions, TCaptionTextArray& oCaptionTexts,
                 TAttributeArray& oAttributes, TStringArray& oStandardAttributes, T*& oItem) {
    TIdentifier* found = nullptr;
    const bool ok = TBase::ParseEdit(iCommand, oName, oCaptions, oCaptionTexts, oAttributes, oStandardAttributes, found);
    oItem = static_cast<T*>(found);
    return ok;
  }
};

template <typename T>
class TOwnedListBase : public TIdentifierListBase {
public:
  using TIdentifierListBase::TIdentifierListBase;
  ~TOwnedListBase() override { ReleaseAll(); }

  // Loading and built-in members: keeps the number; null (the member deleted) when the
  // number or the name is taken. Loaders add in number order.
  T* Add(std::unique_ptr<T> iItem) {
    if (!iItem || !AddMember(iItem.get())) return nullptr;
    return iItem.release();
  }
  // A new member with the lowest free number from 1000.
  T& Insert(std::unique_ptr<T> iItem) {
    InsertMember(iItem.get());
    return *iItem.release();
  }
  // New members as Insert one after the other would number them (see InsertMembers); the
  // array is emptied.
  void InsertAll(std::vector<std::unique_ptr<T>>& ioItems) {
    TIdentifierArray members;
    members.reserve(ioItems.size());
    for (const auto& item : ioItems) members.push_back(item.get());
    InsertMembers(members);
    for (auto& item : ioItems) item.release();
    ioItems.clear();
  }
  // Takes a member out without deleting it (moving it to another list); null when it is
  // not a member.
  std::unique_ptr<T> Extract(T* iItem) {
    const std::int32_t index = iItem ? FindIndex(iItem->Number()) : -1;
    if (index < 0 || Identifier(index) != iItem) return nullptr;
    RemoveMember(index);
    return std::unique_ptr<T>(iItem);
  }

protected:
  void Release(TIdentifier* iIdentifier) override { delete static_cast<T*>(iIdentifier); }
};

// The list of members it alone holds (see the top of this file).
template <typename T>
class TOwnedList : public TTypedList<T, TOwnedListBase<T>> {
public:
  using TTypedList<T, TOwnedListBase<T>>::TTypedList;
};

// Members shared with sessions and commands (databases, users): the list holds one
// shared pointer of each.
class TIdentifierList : public TIdentifierListBase {
public:
  using TIdentifierListBase::TIdentifierListBase;
  ~TIdentifierList() override;

  const std::shared_ptr<TIdentifier>& SharedIdentifier(std::int32_t iIndex) const;
  // The list's own shared pointer of a member, or null.
  std::shared_ptr<TIdentifier> FindShared(const TIdentifier* iIdentifier) const;
  // As AddMember / InsertMember above.
  bool AddIdentifier(std::shared_ptr<TIdentifier> iIdentifier);
  void InsertIdentifier(std::shared_ptr<TIdentifier> iIdentifier);

protected:
  void Release(TIdentifier* iIdentifier) override { FShared.erase(iIdentifier); }

private:
  std::unordered_map<const TIdentifier*, std::shared_ptr<TIdentifier>> FShared;
};

// A shared list of one kind, typed.
template <typename T>
class TSharedList : public TTypedList<T, TIdentifierList> {
public:
  using TTypedList<T, TIdentifierList>::TTypedList;
  std::shared_ptr<T> SharedItem(std::int32_t iIndex) const { return std::static_pointer_cast<T>(this->SharedIdentifier(iIndex)); }
  std::shared_ptr<T> FindShared(const TIdentifier* iItem) const {
    return std::static_pointer_cast<T>(TIdentifierList::FindShared(iItem));
  }
  std::shared_ptr<T> FindShared(std::string_view iName) const { return FindShared(this->FindNameHashIdentifier(iName)); }
};

// Searches of identifier arrays that their callers keep sorted (halving, middle (low+high)/2).
// Names compare as CompareText does.
bool FindIdentifierName(const TIdentifier* iIdentifier, const TIdentifierArray& iArray, std::int32_t& oIndex);
std::int32_t IdentifierNameIndex(const TIdentifier* iIdentifier, const TIdentifierArray& iArray);
bool FindIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray, std::int32_t& oIndex);
// Where iNumber is, or would go, in a list sorted by the distinct numbers iNumberOf gives of
// its entries: the index in oIndex, and whether an entry has it.
template <class TList, class TNumberOf>
bool FindSortedNumber(const TList& iList, std::int32_t iNumber, TNumberOf iNumberOf, std::int32_t& oIndex) {
  const auto at = std::ranges::lower_bound(iList, iNumber, {}, iNumberOf);
  oIndex = static_cast<std::int32_t>(at - std::ranges::begin(iList));
  return at != std::ranges::end(iList) && iNumberOf(*at) == iNumber;
}
bool ContainsIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray);
// Inserts at the place by number unless that number is there; true when inserted.
bool AddSortedIdentifier(TIdentifier* iIdentifier, TIdentifierArray& ioArray);
enum TIdentifierSortKind { skName = 0, skNumber = 1, skSort = 2 };
void SortIdentifiers(TIdentifierSortKind iKind, TIdentifierArray& ioArray);
// The members of a list ordered by name (SHOW DATABASE TREE and similar listings).
TIdentifierArray IdentifiersByName(const TIdentifierListBase& iList);

}  // namespace zelq::core
