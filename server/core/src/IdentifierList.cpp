/*
 * Keeps identifiers in one array ordered by number, with those below FirstUserNumber in front and
 * counted in FFixedCount, and finds them by binary search on the number or through a name index.
 * Adding, inserting and deleting must keep the array, the count, the index and each member's
 * parent in step. Built-in members are appended without an index entry and are found by name
 * through FindBuiltInName. TIdentifierList adds shared ownership in a map keyed by the raw
 * pointer. The parse methods turn a command's arguments into names, texts and members, write
 * errors to its output and leave the change itself to the caller, except EditNamed, which applies
 * it.
 */
#include "zelq/core/IdentifierList.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

TIdentifierListBase::TIdentifierListBase(TIdentifier* iParent, std::string iKey, std::int32_t iHashSize)
    : FParent(iParent), FKey(std::move(iKey)), FNameHash(std::max(iHashSize, std::int32_t{1})) {}

// No member is released here; TIdentifierList does that in its own destructor.
TIdentifierListBase::~TIdentifierListBase() = default;

// Gives -1 when no member has the number; the insert position that the search also yields is
// dropped.
std::int32_t TIdentifierListBase::FindIndex(std::int32_t iNumber) const {
  std::int32_t index;
  return FindIdentifier(iNumber, index) ? index : -1;
}

TIdentifier* TIdentifierListBase::FindIdentifier(std::int32_t iNumber) const {
  std::int32_t index;
  return FindIdentifier(iNumber, index);
}

// On a miss oIndex is still set, to the place where the number would belong, and AddMember inserts
// there.
TIdentifier* TIdentifierListBase::FindIdentifier(std::int32_t iNumber, std::int32_t& oIndex) const {
  return FindIdentifierNumber(iNumber, FList, oIndex) ? FList[static_cast<std::size_t>(oIndex)] : nullptr;
}

// The index is asked first. Built-in members appended by AppendBuiltIn are not in it, so the
// second lookup is needed, but only once such a member exists.
TIdentifier* TIdentifierListBase::FindNameHashIdentifier(std::string_view iName) const {
  if (TIdentifier* found = FNameHash.FindObject(iName)) return found;
  return FBuiltInNames ? FindBuiltInName(iName) : nullptr;
}

// For callers that look up one name in several lists or more than once. The hash must be in the
// stored form that KeyHash returns, where 0 has become 1, since 0 marks a free slot.
TIdentifier* TIdentifierListBase::FindNameHashIdentifier(std::string_view iName, std::uint32_t iHash) const {
  if (TIdentifier* found = FNameHash.FindObject(iName, iHash)) return found;
  return FBuiltInNames ? FindBuiltInName(iName) : nullptr;
}

TIdentifier* TIdentifierListBase::FindBuiltInName(std::string_view) const { return nullptr; }

// Accepts members only in ascending order of number, which keeps the array sorted without a
// search. After 5, a member numbered 5 or 4 is refused and left unchanged.
bool TIdentifierListBase::AppendBuiltIn(TIdentifier* iIdentifier) {
  if (!iIdentifier || (!FList.empty() && FList.back()->Number() >= iIdentifier->Number())) return false;
  iIdentifier->SetParent(this);
  if (iIdentifier->Number() < FirstUserNumber) {
    iIdentifier->IncludeOption(ioFixed);
    ++FFixedCount;
  }
  FList.push_back(iIdentifier);
  // The name is not entered in the index, so this flag is what makes the member findable by name.
  FBuiltInNames = true;
  return true;
}

// Refuses a null pointer, a number in use or a name in use before anything is changed, so a false
// result leaves both list and identifier as they were.
bool TIdentifierListBase::AddMember(TIdentifier* iIdentifier) {
  if (!iIdentifier) return false;
  std::int32_t index;
  // The miss also supplies the insert position used below; nothing in between may change FList.
  if (FindIdentifier(iIdentifier->Number(), index)) return false;
  if (FindNameHashIdentifier(iIdentifier->Name())) return false;
  iIdentifier->SetParent(this);
  if (iIdentifier->Number() < FirstUserNumber) {
    iIdentifier->IncludeOption(ioFixed);
    ++FFixedCount;
  }
  FNameHash.InsertName(iIdentifier->Name(), iIdentifier);
  FList.insert(FList.begin() + index, iIdentifier);
  return true;
}

// Gives the member the lowest free user number. The name is not checked, so the caller has to make
// sure it is new: InsertName ignores a name that the index already holds.
void TIdentifierListBase::InsertMember(TIdentifier* iIdentifier) {
  const std::int32_t n = Count(), f = FFixedCount;
  // The number that follows when the user members have no gap: with 2 fixed members and 1000 to
  // 1002, n is 5 and the result is 1003, at the end.
  std::int32_t number = n - f + FirstUserNumber;
  std::int32_t index = n;
  // If the last member holds the number expected of a run without gaps, there is no gap and the
  // scan is spared. With 2 fixed members and 1000, 1002, 1003, the scan stops at j = 1 and gives
  // number 1001 at index 3.
  if (n > f && FList.back()->Number() != n - f + FirstUserNumber - 1) {
    // The lowest free number: the first member that holds more than 1000 + j.
    for (std::int32_t j = 0; f + j < n; ++j) {
      if (FList[static_cast<std::size_t>(f + j)]->Number() > FirstUserNumber + j) {
        number = FirstUserNumber + j;
        index = f + j;
        break;
      }
    }
  }
  iIdentifier->SetNumber(number);
  iIdentifier->SetParent(this);
  FNameHash.InsertName(iIdentifier->Name(), iIdentifier);
  FList.insert(FList.begin() + index, iIdentifier);
}

// Does the work of InsertMember for many members in one merge instead of shifting the array for
// each. The identifiers must be non-null, and their names new, as no check is made here.
void TIdentifierListBase::InsertMembers(const TIdentifierArray& iIdentifiers) {
  if (iIdentifiers.empty()) return;
  const std::size_t n = FList.size(), f = static_cast<std::size_t>(FFixedCount);
  // The new order is built apart from FList, which stays untouched until the swap at the end.
  TIdentifierArray merged;
  merged.reserve(n + iIdentifiers.size());
  merged.insert(merged.end(), FList.begin(), FList.begin() + static_cast<std::ptrdiff_t>(f));
  std::size_t next = 0;
  // Next number to give out. With members 1000 and 1003 and three new ones, the gap takes 1001 and
  // 1002, and the third gets 1004 after the last member.
  std::int32_t number = FirstUserNumber;
  auto take = [&] {
    TIdentifier* member = iIdentifiers[next++];
    member->SetNumber(number++);
    merged.push_back(member);
  };
  // The free numbers from 1000 in order: the gaps between the members, then those after the last.
  for (std::size_t i = f; i < n; ++i) {
    TIdentifier* member = FList[i];
    while (next < iIdentifiers.size() && number < member->Number()) take();
    merged.push_back(member);
    number = member->Number() + 1;
  }
  while (next < iIdentifiers.size()) take();
  // All or none: a name index that could not grow leaves the list as it was.
  std::size_t named = 0;
  try {
    for (; named < iIdentifiers.size(); ++named) FNameHash.InsertName(iIdentifiers[named]->Name(), iIdentifiers[named]);
  } catch (...) {
    // Only the first named entries were made, so only those are taken back; the failed one is not
    // among them.
    for (std::size_t i = 0; i < named; ++i) FNameHash.DeleteName(iIdentifiers[i]->Name());
    throw;
  }
  // The parent is set only when all names are in the index, so a failed call does not leave new
  // members pointing to this list.
  for (TIdentifier* member : iIdentifiers) member->SetParent(this);
  FList.swap(merged);
}

// Undoes the links between member and list but leaves FList to the caller. It needs the member's
// name and number as they were while it was in the list.
void TIdentifierListBase::DetachMember(TIdentifier* iMember) {
  // The name may be absent, as for built-in members, or lead to another object, so the entry is
  // deleted only if it is this member's own.
  if (FNameHash.FindObject(iMember->Name()) == iMember) FNameHash.DeleteName(iMember->Name());
  if (iMember->Number() < FirstUserNumber && FFixedCount > 0) --FFixedCount;
  iMember->SetParent(nullptr);
}

// The index must lie within the list; it is not checked.
void TIdentifierListBase::RemoveMember(std::int32_t iIndex) {
  auto it = FList.begin() + iIndex;
  DetachMember(*it);
  FList.erase(it);
}

// The pointer is saved first, and Release comes last, when neither the array nor the index refers
// to the member any longer.
void TIdentifierListBase::DeleteIndex(std::int32_t iIndex) {
  TIdentifier* member = FList[static_cast<std::size_t>(iIndex)];
  RemoveMember(iIndex);
  Release(member);
}

// The number finds the place, but the object there must be this very one. An identifier of another
// list with the same number is not deleted.
bool TIdentifierListBase::DeleteIdentifier(TIdentifier* iIdentifier) {
  if (!iIdentifier) return false;
  const std::int32_t index = FindIndex(iIdentifier->Number());
  if (index < 0 || FList[static_cast<std::size_t>(index)] != iIdentifier) return false;
  DeleteIndex(index);
  return true;
}

std::int32_t TIdentifierListBase::DeleteIdentifiers(const TIdentifierArray& iIdentifiers) {
  if (iIdentifiers.size() == 1) return DeleteIdentifier(iIdentifiers.front()) ? 1 : 0;
  // One pass over the order: erasing the members one by one would shift the rest each time.
  std::vector<bool> gone(FList.size(), false);
  std::int32_t count = 0;
  for (TIdentifier* i : iIdentifiers) {
    if (!i) continue;
    const std::int32_t index = FindIndex(i->Number());
    // Skips strangers and repeats, so a member given twice is detached and counted once.
    if (index < 0 || FList[static_cast<std::size_t>(index)] != i || gone[static_cast<std::size_t>(index)]) continue;
    gone[static_cast<std::size_t>(index)] = true;
    ++count;
  }
  if (count == 0) return 0;
  TIdentifierArray released;
  released.reserve(static_cast<std::size_t>(count));
  std::size_t kept = 0;
  for (std::size_t k = 0; k < FList.size(); ++k) {
    TIdentifier* member = FList[k];
    if (!gone[k]) {
      // Moves the kept members forward in place. kept never exceeds k, so no member is overwritten
      // before it has been read, and the order by number stays.
      FList[kept++] = member;
      continue;
    }
    DetachMember(member);
    released.push_back(member);
  }
  FList.resize(kept);
  // Released only after all are detached and the array is cut: index lookups in the loop may still
  // read the names of other members.
  for (TIdentifier* member : released) Release(member);
  return count;
}

// Takes the members out of the list first, so that the list is already empty and consistent when
// Release is called for them.
void TIdentifierListBase::ReleaseAll() {
  TIdentifierArray members;
  members.swap(FList);
  for (TIdentifier* m : members) m->SetParent(nullptr);
  FNameHash.Clear();
  FFixedCount = 0;
  FBuiltInNames = false;
  for (TIdentifier* m : members) Release(m);
}

void TIdentifierListBase::Clear() {
  // ReleaseAll empties the index but keeps its slots; the Init that follows also gives up their
  // memory. Its size of 8192 is not above the limit for reserving, so new slots come with the
  // first name.
  ReleaseAll();
  // No member is left, so none is built in: a count kept from before would hand the next
  // new member a number below 1000, and built-in members added again would count twice.
  FNameHash.Init(8192);
}

// Brings the index into line with the list after bulk changes. Built-in members without an entry
// make the counts differ, and the rebuild then enters them as well.
void TIdentifierListBase::UpdateNameHash() {
  // The index holds each member at most once, under the member's own name, so when it holds
  // as many as the list, it holds them all: only its size may want changing.
  if (FNameHash.NameCount() == Count()) {
    FNameHash.Resize(Count(), 8192);
    return;
  }
  // The count serves as the estimate: above 8192 the slots are reserved at once, so that the
  // inserts do not rehash step by step.
  FNameHash.Init(Count(), 8192);
  for (TIdentifier* m : FList) FNameHash.InsertName(m->Name(), m);
}

// ---- shared members ----

TIdentifierList::~TIdentifierList() {
  // Members that others still share must not point back to a list that is gone.
  ReleaseAll();
}

// The index must be that of a member entered through this class, since the search result is used
// without a check. The reference points into the map and ends with the member's entry.
const std::shared_ptr<TIdentifier>& TIdentifierList::SharedIdentifier(std::int32_t iIndex) const {
  return FShared.find(Identifier(iIndex))->second;
}

std::shared_ptr<TIdentifier> TIdentifierList::FindShared(const TIdentifier* iIdentifier) const {
  if (!iIdentifier) return nullptr;
  const auto it = FShared.find(iIdentifier);
  return it == FShared.end() ? nullptr : it->second;
}

// Ownership is taken only after AddMember has accepted the member, so a refusal leaves no entry in
// FShared.
bool TIdentifierList::AddIdentifier(std::shared_ptr<TIdentifier> iIdentifier) {
  if (!iIdentifier || FShared.count(iIdentifier.get()) || !AddMember(iIdentifier.get())) return false;
  // std::move is only a cast here; the pointer is emptied inside emplace, after get() has been
  // evaluated, so the key is valid in either order of evaluation.
  FShared.emplace(iIdentifier.get(), std::move(iIdentifier));
  return true;
}

// A null pointer or a member already held is ignored without notice. The number the identifier had
// before is replaced by the lowest free one.
void TIdentifierList::InsertIdentifier(std::shared_ptr<TIdentifier> iIdentifier) {
  if (!iIdentifier || FShared.count(iIdentifier.get())) return;
  InsertMember(iIdentifier.get());
  FShared.emplace(iIdentifier.get(), std::move(iIdentifier));
}

// ---- argument parsing ----

std::string TIdentifierListBase::KeyValue(TCommand& iCommand) const { return iCommand.Value(UpperCase(FKey)); }

// Writes over the arrays it is given, so values from the caller stay for captions without a line.
// Other arguments are ignored.
bool TIdentifierListBase::ParseLines(TCommand& iCommand, TCaptionArray& ioCaptions, TCaptionTextArray& ioCaptionTexts,
                                 TAttributeArray& ioAttributes, TStringArray& ioStandardAttributes) {
  for (const TArgument& argument : TArguments(iCommand)) {
    const std::string_view name = argument.Name, value = argument.Value;
    // Tested before CAPTION, because "CAPTIONTEXT1" begins with that too.
    if (StartsText("CAPTIONTEXT", name) && name.size() > 11) {
      std::int32_t k = 0;
      if (name.compare(0, 11, "CAPTIONTEXT") == 0 && TryTextToInt(name.substr(11), k) && k >= 1 && k <= CaptionCount &&
          std::to_string(k) == name.substr(11))
        ioCaptionTexts[static_cast<std::size_t>(k - 1)] = RemoveControlChars(value);
    } else if (name.size() > 7 && name.compare(0, 7, "CAPTION") == 0) {
      // The number must be written plainly: "CAPTION2" sets index 1, while "CAPTION02" fails the
      // comparison with "2". Such a line, or one out of range, is skipped and is not an error.
      std::int32_t k = 0;
      if (TryTextToInt(name.substr(7), k) && k >= 1 && k <= CaptionCount && std::to_string(k) == name.substr(7))
        ioCaptions[static_cast<std::size_t>(k - 1)] = RemoveControlChars(value);
    } else if (name == "ATTRIBUTE") {
      if (!ParseAttributeList(iCommand, value, false, ioAttributes)) return false;
    } else if (name == "STANDARDATTRIBUTE") {
      if (!ParseStandardAttributes(iCommand, value, ioStandardAttributes)) return false;
    }
  }
  // The checks cover the whole arrays, so in an edit the texts taken over from the member are
  // checked along with the new ones.
  for (const auto& c : ioCaptions)
    if (IsInvalidNameEx(iCommand, "Caption", c, false, true)) return false;
  for (const auto& c : ioCaptionTexts)
    if (IsInvalidNameEx(iCommand, "Caption", c, false, true)) return false;
  return true;
}

// The shorter forms parse everything and drop what the caller did not ask for, so an attribute
// line that fails to parse still makes the call fail.
bool TIdentifierListBase::ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions) {
  TCaptionTextArray texts;
  TAttributeArray attributes;
  TStringArray standard;
  return ParseCreate(iCommand, oName, oCaptions, texts, attributes, standard);
}

bool TIdentifierListBase::ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions,
                                  TAttributeArray& oAttributes) {
  TCaptionTextArray texts;
  TStringArray standard;
  return ParseCreate(iCommand, oName, oCaptions, texts, oAttributes, standard);
}

bool TIdentifierListBase::ParseCreate(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions,
                                  TCaptionTextArray& oCaptionTexts, TAttributeArray& oAttributes,
                                  TStringArray& oStandardAttributes) {
  // All results are emptied first, so nothing from an earlier call survives a failure. The name is
  // checked before the other lines, and its error is the one reported if both are wrong.
  oName.clear();
  oCaptions = {};
  oCaptionTexts = {};
  oAttributes.clear();
  oStandardAttributes.clear();
  oName = KeyValue(iCommand);
  if (!IsNewName(iCommand, oName)) return false;
  return ParseLines(iCommand, oCaptions, oCaptionTexts, oAttributes, oStandardAttributes);
}

// Applies the name and captions only; caption texts and attributes are parsed but not stored.
// Nothing in the member changes until the whole command has been accepted.
TIdentifier* TIdentifierListBase::EditNamed(TCommand& iCommand) {
  std::string name;
  TCaptionArray captions;
  TIdentifier* found = nullptr;
  if (!ParseEdit(iCommand, name, captions, found)) return nullptr;
  found->SetName(std::move(name));
  found->SetCaptions(captions);
  return found;
}

bool TIdentifierListBase::ParseEdit(TCommand& iCommand, std::string& oName, TIdentifier*& oIdentifier) {
  TCaptionArray captions;
  return ParseEdit(iCommand, oName, captions, oIdentifier);
}

bool TIdentifierListBase::ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions,
                                TIdentifier*& oIdentifier) {
  TAttributeArray attributes;
  return ParseEdit(iCommand, oName, oCaptions, attributes, oIdentifier);
}

bool TIdentifierListBase::ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions,
                                TAttributeArray& oAttributes, TIdentifier*& oIdentifier) {
  TCaptionTextArray texts;
  TStringArray standard;
  return ParseEdit(iCommand, oName, oCaptions, texts, oAttributes, standard, oIdentifier);
}

// Fills the results with the member's present values and lays the command's lines over them. The
// member itself is not changed; oIdentifier is non-null only on success.
bool TIdentifierListBase::ParseEdit(TCommand& iCommand, std::string& oName, TCaptionArray& oCaptions,
                                TCaptionTextArray& oCaptionTexts, TAttributeArray& oAttributes,
                                TStringArray& oStandardAttributes, TIdentifier*& oIdentifier) {
  oName.clear();
  oCaptions = {};
  oCaptionTexts = {};
  oAttributes.clear();
  oStandardAttributes.clear();
  oIdentifier = nullptr;
  const std::string key = KeyValue(iCommand);
  TIdentifier* member = NamedMember(iCommand, key, false);
  if (!member) return false;
  auto& input = iCommand.Input();
  oName = member->Name();
  oCaptions = member->Captions();
  oCaptionTexts = member->CaptionTexts();
  // Present attributes are the starting point only if the command has no ATTRIBUTE line. Given
  // lines thus form a complete new set, whereas captions are kept one by one.
  if (input.IndexOfName("ATTRIBUTE", 1) < 0) oAttributes = member->Attributes();
  if (const TStringArray* standard = member->StandardAttributes())
    if (input.IndexOfName("STANDARDATTRIBUTE", 1) < 0) oStandardAttributes = *standard;
  const int nameLine = input.IndexOfName("NAME", 1);
  if (nameLine >= 0) {
    const std::string newName = LineValue(input[static_cast<std::size_t>(nameLine)]);
    // A name that differs only in case would be found in the index as the member itself and
    // refused as existing. "Main" to "MAIN" therefore skips the check, but the new spelling is
    // still returned.
    if (UpperCase(newName) != UpperCase(member->Name())) {
      if (!IsNewName(iCommand, newName)) return false;
    }
    oName = newName;
  }
  if (!ParseLines(iCommand, oCaptions, oCaptionTexts, oAttributes, oStandardAttributes)) return false;
  oIdentifier = member;
  return true;
}

// Finds a member or reports why not. With iFixed set, fixed members are refused too, and the error
// then shows the member's own spelling of the name.
TIdentifier* TIdentifierListBase::NamedMember(TCommand& iCommand, std::string_view iName, bool iFixed) const {
  TIdentifier* member = FindNameHashIdentifier(iName);
  if (!member) {
    iCommand.Output().Error(errors::kNotFound);
    iCommand.Output().Value(FKey, iName);
    return nullptr;
  }
  if (iFixed && member->IsFixed()) {
    iCommand.Output().Error(errors::kFixed);
    iCommand.Output().Value(FKey, member->Name());
    return nullptr;
  }
  return member;
}

// The form of the name is checked before the search, so an invalid name is never reported as
// existing.
bool TIdentifierListBase::IsNewName(TCommand& iCommand, std::string_view iName) const {
  if (IsInvalidName(iCommand, FKey, iName)) return false;
  if (FindNameHashIdentifier(iName)) {
    iCommand.Output().Error(errors::kAlreadyExists);
    iCommand.Output().Value(FKey, iName);
    return false;
  }
  return true;
}

// Checks both ends of a copy: the source must exist and may be fixed, and the new name must be
// free. Making the copy is left to the caller.
bool TIdentifierListBase::ParseCopy(TCommand& iCommand, std::string_view iCopy, TIdentifier*& oIdentifier) {
  oIdentifier = nullptr;
  const std::string key = KeyValue(iCommand);
  TIdentifier* member = NamedMember(iCommand, key, false);
  if (!member) return false;
  if (!IsNewName(iCommand, iCopy)) return false;
  oIdentifier = member;
  return true;
}

bool TIdentifierListBase::ParseIdentifier(TCommand& iCommand, bool iFixed, TIdentifier*& oIdentifier) {
  oIdentifier = nullptr;
  const std::string key = KeyValue(iCommand);
  TIdentifier* member = NamedMember(iCommand, key, iFixed);
  if (!member) return false;
  oIdentifier = member;
  return true;
}

// Takes the name from the caller instead of the command's key argument, and accepts fixed members.
bool TIdentifierListBase::ParseIdentifier(TCommand& iCommand, std::string_view iString, TIdentifier*& oIdentifier) {
  oIdentifier = FindNameHashIdentifier(iString);
  if (oIdentifier) return true;
  iCommand.Output().Error(errors::kNotFound);
  iCommand.Output().Value(FKey, iString);
  return false;
}

TIdentifier* TIdentifierListBase::ParseIdentifier(std::string_view iString) const { return FindNameHashIdentifier(iString); }

// Gathers the members from every argument with the list's key, each a comma list. The result is
// ordered by number without repeats: "B,A,B" with A as 1002 and B as 1005 gives A, B. No such
// argument gives an empty result and true.
bool TIdentifierListBase::ParseIdentifiers(TCommand& iCommand, bool iFixed, TIdentifierArray& oIdentifiers) {
  oIdentifiers.clear();
  for (const std::string_view value : TArguments(iCommand).All(UpperCase(FKey))) {
    if (Trim(value).empty()) continue;
    TStringArray names;
    ParseCommaList(value, names);
    for (const auto& name : names) {
      TIdentifier* member = NamedMember(iCommand, name, iFixed);
      // Stops at the first bad name; members found before it stay in the result, so callers must
      // go by the return value.
      if (!member) return false;
      AddSortedIdentifier(member, oIdentifiers);
    }
  }
  return true;
}

bool TIdentifierListBase::ParseIdentifiers(TCommand& iCommand, std::string_view iString, TIdentifierArray& oIdentifiers) {
  oIdentifiers.clear();
  if (iString.empty()) return true;
  TStringArray names;
  ParseCommaList(iString, names);
  for (const auto& name : names) {
    TIdentifier* member = NamedMember(iCommand, name, false);
    if (!member) return false;
    // Keeps the order in which the names were given, unlike the form above, and drops repeats by a
    // linear search.
    if (std::find(oIdentifiers.begin(), oIdentifiers.end(), member) == oIdentifiers.end()) oIdentifiers.push_back(member);
  }
  return true;
}

// Reads entries of one to three parts: the member's name, a caption and a third text. "A.Total"
// gives member A with caption "Total" and an empty third text.
bool TIdentifierListBase::ParseIdentifiersOutput(TCommand& iCommand, std::string_view iString,
                                             TIdentifierOutputArray& oOutputs) {
  oOutputs.clear();
  if (iString.empty()) return true;
  TParseArray paths;
  ParseDotCommaList(iString, paths);
  for (const auto& parts : paths) {
    if (parts.empty() || parts.size() > 3) {
      iCommand.Output().Error(errors::kInvalidName);
      return false;
    }
    TIdentifier* member = NamedMember(iCommand, parts[0], false);
    if (!member) return false;
    // Without a second part, the caption is the name as typed, which may differ in case from the
    // member's own. A second part that is empty gives the member's own name.
    std::string caption = parts.size() > 1 ? parts[1] : parts[0];
    if (caption.empty()) caption = member->Name();
    const bool present = std::any_of(oOutputs.begin(), oOutputs.end(),
                                     [member](const TIdentifierOutput& o) { return o.Identifier == member; });
    // The first entry for a member wins; a later one is dropped even if its caption differs.
    if (!present) oOutputs.push_back(TIdentifierOutput{member, caption, parts.size() > 2 ? parts[2] : std::string()});
  }
  return true;
}

// ---- arrays ----

bool FindIdentifierName(const TIdentifier* iIdentifier, const TIdentifierArray& iArray, std::int32_t& oIndex) {
  // The array must be sorted by name in CompareText order. The bounds are signed because an empty
  // array makes high -1, and the loop is then skipped.
  std::int32_t low = 0, high = static_cast<std::int32_t>(iArray.size()) - 1;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    const int c = CompareText(iArray[static_cast<std::size_t>(middle)]->Name(), iIdentifier->Name());
    if (c == 0) {
      oIndex = middle;
      return true;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  // low is now the insert position. Searching C in A, B, D goes to B, then D, and ends with low =
  // 2, just before D.
  oIndex = low;
  return false;
}

// Gives the found place or the insert position alike, so the result may equal the array's size.
std::int32_t IdentifierNameIndex(const TIdentifier* iIdentifier, const TIdentifierArray& iArray) {
  std::int32_t index;
  FindIdentifierName(iIdentifier, iArray, index);
  return index;
}

// The array must be ascending by number; one sorted by name or by Sort() cannot be searched this
// way.
bool FindIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray, std::int32_t& oIndex) {
  return FindSortedNumber(
      iArray, iNumber, [](const TIdentifier* iIdentifier) { return iIdentifier->Number(); }, oIndex);
}

bool ContainsIdentifierNumber(std::int32_t iNumber, const TIdentifierArray& iArray) {
  std::int32_t index;
  return FindIdentifierNumber(iNumber, iArray, index);
}

// Returns false and leaves the array alone if the number is already there, even when it belongs to
// a different object. The identifier must not be null.
bool AddSortedIdentifier(TIdentifier* iIdentifier, TIdentifierArray& ioArray) {
  std::int32_t index;
  if (FindIdentifierNumber(iIdentifier->Number(), ioArray, index)) return false;
  ioArray.insert(ioArray.begin() + index, iIdentifier);
  return true;
}

// std::sort does not keep the order of equal elements, so members with the same Sort() value may
// come out in any order among themselves.
void SortIdentifiers(TIdentifierSortKind iKind, TIdentifierArray& ioArray) {
  switch (iKind) {
    case skName:
      std::sort(ioArray.begin(), ioArray.end(),
                [](const TIdentifier* a, const TIdentifier* b) { return CompareText(a->Name(), b->Name()) < 0; });
      break;
    case skNumber:
      std::sort(ioArray.begin(), ioArray.end(), [](const TIdentifier* a, const TIdentifier* b) { return a->Number() < b->Number(); });
      break;
    case skSort:
      std::sort(ioArray.begin(), ioArray.end(), [](const TIdentifier* a, const TIdentifier* b) { return a->Sort() < b->Sort(); });
      break;
  }
}

// Builds a separate array of the same pointers and leaves the list in its order by number. Each
// member is put at its place by binary search, so result is sorted at every step, as that search
// requires.
TIdentifierArray IdentifiersByName(const TIdentifierListBase& iList) {
  TIdentifierArray result;
  result.reserve(static_cast<std::size_t>(iList.Count()));
  for (std::int32_t i = 0; i < iList.Count(); ++i) {
    TIdentifier* member = iList.Identifier(i);
    result.insert(result.begin() + IdentifierNameIndex(member, result), member);
  }
  return result;
}

}  // namespace zelq::core
