/*
 * Addresses what an inspector edits: a whole component when FCollection is empty, or the item at
 * FIndex of one of its collection properties. Names, property lists, reads and writes all branch
 * on that choice. Writes go through the owning frame, and an item is changed by rewriting its
 * whole collection.
 */
#include "zelq/model/PropertyTarget.h"

#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"

namespace zelq::model {

namespace {
// Static because Properties() returns a reference, which must outlive the call.
const std::vector<TPropertyInfo>& NoProperties() {
  static const std::vector<TPropertyInfo> none;
  return none;
}
}  // namespace

// Null for a whole component as well as for a property that is unknown or not a collection.
const TPropertyInfo* TInspectorTarget::CollectionInfo() const {
  if (!FComponent || FCollection.isEmpty()) return nullptr;
  const TPropertyInfo* info = FComponent->Class().Find(FCollection);
  return info && info->Kind == pkCollection ? info : nullptr;
}

// The index is checked against the present list on each call, since the list can shrink: with
// three items, index 3 is invalid.
bool TInspectorTarget::Valid() const {
  if (!FComponent) return false;
  if (FCollection.isEmpty()) return true;
  return CollectionInfo() && FIndex >= 0 && FIndex < FComponent->Value(FCollection).toList().size();
}

TFrame* TInspectorTarget::Frame() const { return FComponent ? qobject_cast<TFrame*>(FrameOf(FComponent)) : nullptr; }

QString TInspectorTarget::ClassName() const {
  if (!FComponent) return {};
  if (FCollection.isEmpty()) return FComponent->ClassName();
  const TPropertyInfo* info = CollectionInfo();
  return info && !info->ItemClass.isEmpty() ? info->ItemClass : QStringLiteral("TCollectionItem");
}

QStringList TInspectorTarget::Classes() const {
  if (!FComponent) return {};
  if (FCollection.isEmpty()) return QStringList{FComponent->ClassName()} + FComponent->Class().Ancestors;
  return {ClassName()};
}

const std::vector<TPropertyInfo>& TInspectorTarget::Properties() const {
  if (!FComponent) return NoProperties();
  if (FCollection.isEmpty()) return FComponent->Class().Properties;
  const TPropertyInfo* info = CollectionInfo();
  return info ? info->Item : NoProperties();
}

const TPropertyInfo* TInspectorTarget::Find(const QString& iPath) const {
  for (const TPropertyInfo& p : Properties())
    if (p.Name == iPath) return &p;
  return nullptr;
}

QString TInspectorTarget::GroupClass(const QString& iPath) const {
  if (!FComponent || !FCollection.isEmpty()) return {};
  for (const auto& [path, cls] : FComponent->Class().Groups)
    if (path == iPath) return cls;
  return {};
}

// Items leave out values equal to the default, so a missing key reads as the default, while an
// unknown property gives an invalid variant.
QVariant TInspectorTarget::Value(const QString& iPath) const {
  if (!Valid()) return {};
  if (FCollection.isEmpty()) return FComponent->Value(iPath);
  const TPropertyInfo* info = Find(iPath);
  if (!info) return {};
  const QVariantMap item = FComponent->Value(FCollection).toList().at(FIndex).toMap();
  const auto it = item.find(iPath);
  return it == item.end() ? DefaultOf(*info) : *it;
}

bool TInspectorTarget::Write(const QString& iPath, const QVariant& iValue) const {
  TFrame* frame = Frame();
  if (!Valid() || !frame) return false;
  const TPropertyInfo* info = Find(iPath);
  if (!info) return false;
  if (FCollection.isEmpty()) {
    // The name has no setter of its own; it is changed by a rename through the frame.
    if (info->TypeName == "TComponentName" && !info->Set) {
      const QString name = iValue.toString();
      return name != FComponent->Name() && frame->RenameComponent(*FComponent, name);
    }
    return frame->SetProperty(*FComponent, iPath, iValue);
  }
  if (info->ReadOnly) return false;
  const QVariant v = NormalisedValue(*info, iValue);
  // Compared after normalising, so the same value in another form counts as no change and returns
  // false.
  if (!v.isValid() || v == Value(iPath)) return false;
  QVariantList list = FComponent->Value(FCollection).toList();
  QVariantMap item = list.at(FIndex).toMap();
  // An item keeps only what differs from the defaults, as the reader gives it.
  if (v == DefaultOf(*info))
    item.remove(iPath);
  else
    item[iPath] = v;
  list[FIndex] = item;
  return frame->SetProperty(*FComponent, FCollection, list);
}

}  // namespace zelq::model
