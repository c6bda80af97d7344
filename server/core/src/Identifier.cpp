/*
 * Holds one named and numbered entry with its captions, caption texts and attributes. These are
 * either built in, and then read through BuiltInText and BuiltInAttributes, or kept in a details
 * block that is dropped once it is empty. Readers branch on FBuiltIn, while writers go through
 * Details, which first copies the built-in values into the entry's own storage. Captions and
 * caption texts share one range of slots in a sparse list that holds non-empty texts only. When a
 * parent list is set, SetName keeps that list's name index in step.
 */
#include "zelq/core/Identifier.h"

#include <algorithm>

#include "zelq/core/IdentifierList.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

TIdentifier::~TIdentifier() = default;

// The parent list is ordered by number and is not told of a change here, so list code sets the
// number before it inserts the entry.
void TIdentifier::SetNumber(std::int32_t iNumber) {
  if (iNumber == FNumber) return;
  FNumber = iNumber;
  if (iNumber < FirstUserNumber) FOptions.Include(ioFixed);
}

void TIdentifier::SetName(std::string iName) {
  if (IsFixedName() || iName == FName) return;
  // An index slot holds a hash and a pointer, and a search compares the object's current name. The
  // old entry must therefore go while FName still has the old text, and the new one can be entered
  // only after the assignment.
  if (FParent) FParent->NameHash().DeleteName(FName);
  FName = std::move(iName);
  if (FParent) FParent->NameHash().InsertName(FName, this);
}

namespace {
// The getters return references, so "nothing stored" needs objects that outlive the call.
const std::string EmptyText;
const TAttributeArray EmptyAttributes;
constexpr int TextSlot = CaptionCount;  // caption texts follow the captions
}  // namespace

const std::string& TIdentifier::BuiltInText(int) const { return EmptyText; }
const TAttributeArray& TIdentifier::BuiltInAttributes() const { return EmptyAttributes; }

// Turns built-in values into stored ones, once: the cleared flag makes later calls return at once.
// Slots are visited in ascending order, which gives Texts the order that SetText relies on.
void TIdentifier::StoreBuiltInDetails() {
  if (!FBuiltIn) return;
  FBuiltIn = false;
  auto details = std::make_unique<TDetails>();
  for (int slot = 0; slot < 2 * CaptionCount; ++slot)
    if (const std::string& text = BuiltInText(slot); !text.empty())
      details->Texts.emplace_back(static_cast<std::uint8_t>(slot), text);
  details->Attributes = BuiltInAttributes();
  if (!details->Texts.empty() || !details->Attributes.empty()) FDetails = std::move(details);
}

// Every write to the details comes through here or follows a check that they exist. The block may
// be created empty, so callers that may leave it so end with DropEmptyDetails.
TIdentifier::TDetails& TIdentifier::Details() {
  StoreBuiltInDetails();
  if (!FDetails) FDetails = std::make_unique<TDetails>();
  return *FDetails;
}

void TIdentifier::DropEmptyDetails() {
  if (FDetails && FDetails->Texts.empty() && FDetails->Attributes.empty()) FDetails.reset();
}

// The reference points into the entry's own storage or the built-in text, so a later SetText on
// the entry can invalidate it.
const std::string& TIdentifier::Text(int iSlot) const {
  if (FBuiltIn) return BuiltInText(iSlot);
  if (!FDetails) return EmptyText;
  for (const auto& [slot, text] : FDetails->Texts)
    if (slot == iSlot) return text;
  return EmptyText;
}

void TIdentifier::SetText(int iSlot, std::string iText) {
  // Writing back the text that is already built in must not turn the whole entry into a stored
  // one.
  if (FBuiltIn && Text(iSlot) == iText) return;
  if (iText.empty() && !FDetails && !FBuiltIn) return;
  auto& texts = Details().Texts;
  // Finds the slot itself or the place to insert it. With slots 0 and 3 stored, slot 2 stops at 3
  // and is put before it, so the list stays ascending without duplicates.
  auto it = std::find_if(texts.begin(), texts.end(), [iSlot](const auto& e) { return e.first >= iSlot; });
  if (it != texts.end() && it->first == iSlot) {
    if (iText.empty())
      texts.erase(it);
    else
      it->second = std::move(iText);
  } else if (!iText.empty()) {
    texts.emplace(it, static_cast<std::uint8_t>(iSlot), std::move(iText));
  }
  DropEmptyDetails();
}

const std::string& TIdentifier::Caption(int iIndex) const {
  return iIndex >= 0 && iIndex < CaptionCount ? Text(iIndex) : EmptyText;
}

void TIdentifier::SetCaption(int iIndex, std::string iText) {
  if (iIndex >= 0 && iIndex < CaptionCount) SetText(iIndex, std::move(iText));
}

const std::string& TIdentifier::CaptionText(int iIndex) const {
  return iIndex >= 0 && iIndex < CaptionCount ? Text(TextSlot + iIndex) : EmptyText;
}

void TIdentifier::SetCaptionText(int iIndex, std::string iText) {
  if (iIndex >= 0 && iIndex < CaptionCount) SetText(TextSlot + iIndex, std::move(iText));
}

// Unstored slots stay empty strings in the result, so the array has its full size whatever the
// entry holds.
TCaptionArray TIdentifier::Captions() const {
  TCaptionArray result;
  if (FBuiltIn)
    for (int i = 0; i < CaptionCount; ++i) result[static_cast<std::size_t>(i)] = BuiltInText(i);
  else if (FDetails)
    for (const auto& [slot, text] : FDetails->Texts)
      if (slot < TextSlot) result[slot] = text;
  return result;
}

// An empty element clears its caption, so this replaces all captions rather than merging them.
void TIdentifier::SetCaptions(const TCaptionArray& iCaptions) {
  for (int i = 0; i < CaptionCount; ++i) SetText(i, iCaptions[static_cast<std::size_t>(i)]);
}

TCaptionTextArray TIdentifier::CaptionTexts() const {
  TCaptionTextArray result;
  if (FBuiltIn)
    for (int i = 0; i < CaptionCount; ++i) result[static_cast<std::size_t>(i)] = BuiltInText(TextSlot + i);
  else if (FDetails)
    for (const auto& [slot, text] : FDetails->Texts)
      if (slot >= TextSlot) result[slot - TextSlot] = text;
  return result;
}

void TIdentifier::SetCaptionTexts(const TCaptionTextArray& iCaptionTexts) {
  for (int i = 0; i < CaptionCount; ++i) SetText(TextSlot + i, iCaptionTexts[static_cast<std::size_t>(i)]);
}

bool TIdentifier::HasCaptions() const {
  if (FBuiltIn) {
    for (int i = 0; i < CaptionCount; ++i)
      if (!BuiltInText(i).empty()) return true;
    return false;
  }
  return FDetails && std::any_of(FDetails->Texts.begin(), FDetails->Texts.end(), [](const auto& e) { return e.first < TextSlot; });
}

const TAttributeArray& TIdentifier::Attributes() const {
  if (FBuiltIn) return BuiltInAttributes();
  return FDetails ? FDetails->Attributes : EmptyAttributes;
}

namespace {
bool SameAttributes(const TAttributeArray& iA, const TAttributeArray& iB) {
  return std::equal(iA.begin(), iA.end(), iB.begin(), iB.end(),
                    [](const TAttribute& a, const TAttribute& b) { return a.Name == b.Name && a.Value == b.Value; });
}
}  // namespace

// Takes the array as the complete new set. Equal means the same names and values in the same order
// and case; only then does a built-in entry stay built in.
void TIdentifier::ReplaceAttributes(TAttributeArray iAttributes) {
  if (FBuiltIn && SameAttributes(iAttributes, BuiltInAttributes())) return;
  if (iAttributes.empty() && !FDetails && !FBuiltIn) return;
  Details().Attributes = std::move(iAttributes);
  DropEmptyDetails();
}

// Looks in the name and the captions only; caption texts and attributes are not searched. An empty
// search text matches every entry.
bool TIdentifier::CheckFind(std::string_view iFind) const {
  if (iFind.empty()) return true;
  const std::string find = UpperCase(iFind);
  if (UpperCase(FName).find(find) != std::string::npos) return true;
  if (FBuiltIn) {
    for (int i = 0; i < CaptionCount; ++i)
      if (UpperCase(BuiltInText(i)).find(find) != std::string::npos) return true;
  } else if (FDetails)
    for (const auto& [slot, caption] : FDetails->Texts)
      if (slot < TextSlot && UpperCase(caption).find(find) != std::string::npos) return true;
  return false;
}

// Appends without looking for the same name, so one name may occur several times; GetAttribute
// then joins the values.
void TIdentifier::AddAttribute(std::string iName, std::string iValue) {
  Details().Attributes.push_back(TAttribute{std::move(iName), std::move(iValue)});
}

int TIdentifier::FindAttribute(std::string_view iName) const {
  const std::string key = UpperTrim(iName);
  const auto& attributes = Attributes();
  for (std::size_t i = 0; i < attributes.size(); ++i)
    if (UpperTrim(attributes[i].Name) == key) return static_cast<int>(i);
  return -1;
}

std::string TIdentifier::GetAttribute(std::string_view iName) const {
  const std::string key = UpperTrim(iName);
  std::string result;
  bool first = true;
  for (const auto& a : Attributes()) {
    if (UpperTrim(a.Name) != key) continue;
    // The flag, not an empty result, decides about the comma, so an empty first value still
    // counts: "" and "X" give ",X".
    if (!first) result += ',';
    result += a.Value;
    first = false;
  }
  return result;
}

void TIdentifier::SetAttributes(const TAttributeArray& iAttributes) {
  if (FBuiltIn) {
    // Merged on a copy, so that a merge that changes nothing keeps them built in.
    TAttributeArray merged = BuiltInAttributes();
    // For each given attribute, a value replaces the first one of that name or is added, and an
    // empty value removes it. Attributes that are not mentioned stay.
    for (const auto& a : iAttributes) {
      const std::string key = UpperTrim(a.Name);
      const auto it =
          std::find_if(merged.begin(), merged.end(), [&](const TAttribute& m) { return UpperTrim(m.Name) == key; });
      if (it == merged.end()) {
        if (!a.Value.empty()) merged.push_back(a);
      } else if (!a.Value.empty()) {
        it->Value = a.Value;
      } else {
        merged.erase(it);
      }
    }
    ReplaceAttributes(std::move(merged));
    return;
  }
  for (const auto& a : iAttributes) {
    const int i = FindAttribute(a.Name);
    if (i < 0) {
      if (!a.Value.empty()) Details().Attributes.push_back(a);
    } else if (!a.Value.empty()) {
      // A found index implies that FDetails exists, because the entry is not built in here and an
      // absent block has no attributes to find.
      FDetails->Attributes[static_cast<std::size_t>(i)].Value = a.Value;
    } else {
      FDetails->Attributes.erase(FDetails->Attributes.begin() + i);
    }
  }
  DropEmptyDetails();
}

bool TIdentifier::CheckAttribute(const TAttribute& iAttribute) const {
  const std::string name = UpperTrim(iAttribute.Name), value = UpperTrim(iAttribute.Value);
  for (const auto& a : Attributes())
    if (UpperTrim(a.Name) == name && UpperTrim(a.Value) == value) return true;
  return false;
}

// Three fixed forms come first: the name, DRILLDOWN for the first caption, and ATTRIBUTE= for
// joined attribute values. Anything else is a template whose placeholders are replaced.
std::string TIdentifier::Format(std::string_view iFormat, bool iAddName) const {
  const std::string upper = UpperTrim(iFormat);
  if (upper.empty() || upper == "NAME") return FName;
  if (upper == "DRILLDOWN") return iAddName ? FName + "=" + Caption(0) : Caption(0);
  if (StartsText("ATTRIBUTE=", iFormat)) {
    if (Attributes().empty()) return {};
    // "ATTRIBUTE=" is 10 characters long, so "ATTRIBUTE=Color" asks for "Color".
    const std::string value = GetAttribute(iFormat.substr(10));
    return iAddName ? FName + "=" + value : value;
  }
  // CAPTION10 before CAPTION1, or it would read as CAPTION1 followed by "0".
  std::string text = ReplaceText(iFormat, "NAME", FName);
  text = ReplaceText(text, "CAPTION10", Caption(9));
  for (int i = 1; i <= 9; ++i) text = ReplaceText(text, "CAPTION" + std::to_string(i), Caption(i - 1));
  text = Trim(text);
  // A template that comes out blank, for example one naming only an empty caption, falls back to
  // the name, without a "NAME=" prefix.
  if (text.empty()) return FName;
  return iAddName ? FName + "=" + text : text;
}

}  // namespace zelq::core
