/*
 * Reads and edits a component's collection property, which is held as one list value in the
 * component. Reads of something that is not a collection give an empty list or a default class
 * name instead of failing. An edit takes a copy of the list, changes the copy and writes it back
 * whole through the worksheet, so the result is the worksheet's answer. The editor window is
 * reached through one function that the program sets beforehand.
 */
#include "zelq/properties/CollectionItems.h"

#include "zelq/model/Frame.h"

namespace zelq::inspector {

namespace {

// Null for a null component, an unknown property and a property of another kind, so the callers
// need just this one test.
const model::TPropertyInfo* CollectionInfo(const model::TComponent* iComponent, const QString& iProperty) {
  const model::TPropertyInfo* info = iComponent ? iComponent->Class().Find(iProperty) : nullptr;
  return info && info->Kind == model::pkCollection ? info : nullptr;
}

// The worksheet that takes an edit of the component's collection, or null.
model::TFrame* EditableFrame(model::TComponent& iComponent, const QString& iProperty) {
  model::TFrame* frame = model::TInspectorTarget(&iComponent).Frame();
  return frame && !frame->Locked() && CollectionInfo(&iComponent, iProperty) ? frame : nullptr;
}

// Built at the first call and shared by the setter and the opener below; it holds no function
// until one is set.
widgets::TEditorFactory& Opener() {
  static widgets::TEditorFactory open;
  return open;
}

}  // namespace

QVariantList CollectionItems(const model::TComponent* iComponent, const QString& iProperty) {
  return CollectionInfo(iComponent, iProperty) ? iComponent->Value(iProperty).toList() : QVariantList();
}

QString CollectionItemClass(const model::TComponent* iComponent, const QString& iProperty) {
  const model::TPropertyInfo* info = CollectionInfo(iComponent, iProperty);
  return info && !info->ItemClass.isEmpty() ? info->ItemClass : QStringLiteral("TCollectionItem");
}

QString CollectionClass(const model::TComponent* iComponent, const QString& iProperty) {
  const model::TPropertyInfo* info = CollectionInfo(iComponent, iProperty);
  return info && !info->TypeName.isEmpty() ? info->TypeName : QStringLiteral("TCollection");
}

QStringList CollectionItemTexts(const model::TComponent* iComponent, const QString& iProperty) {
  const QString name = CollectionItemClass(iComponent, iProperty);
  QStringList texts;
  const qsizetype count = CollectionItems(iComponent, iProperty).size();
  // Numbers start at 0: two items of class TCollectionItem give "0 - TCollectionItem" and "1 -
  // TCollectionItem".
  for (qsizetype i = 0; i < count; ++i) texts << QString::number(i) + " - " + name;
  return texts;
}

QString CollectionCaption(const model::TComponent* iComponent, const QString& iProperty) {
  return iComponent ? iComponent->Name() + "." + iProperty : iProperty;
}

bool AddCollectionItem(model::TComponent& iComponent, const QString& iProperty) {
  model::TFrame* frame = EditableFrame(iComponent, iProperty);
  if (!frame) return false;
  QVariantList items = CollectionItems(&iComponent, iProperty);
  // The new item goes to the end as an empty map, with no values of its own.
  items << QVariantMap();
  return frame->SetProperty(iComponent, iProperty, items);
}

bool DeleteCollectionItem(model::TComponent& iComponent, const QString& iProperty, int iIndex) {
  model::TFrame* frame = EditableFrame(iComponent, iProperty);
  QVariantList items = CollectionItems(&iComponent, iProperty);
  if (!frame || iIndex < 0 || iIndex >= items.size()) return false;
  items.removeAt(iIndex);
  return frame->SetProperty(iComponent, iProperty, items);
}

bool MoveCollectionItem(model::TComponent& iComponent, const QString& iProperty, int iFrom, int iTo) {
  model::TFrame* frame = EditableFrame(iComponent, iProperty);
  QVariantList items = CollectionItems(&iComponent, iProperty);
  const int count = int(items.size());
  // Moving an item to its own place is refused, so it causes no write.
  if (!frame || iFrom < 0 || iFrom >= count || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  // iTo is the item's index after the move: with A, B, C, moving 0 to 2 gives B, C, A.
  items.move(iFrom, iTo);
  return frame->SetProperty(iComponent, iProperty, items);
}

void SetCollectionEditor(widgets::TEditorFactory iOpen) { Opener() = std::move(iOpen); }

// False when no editor has been set, else what the editor returns.
bool OpenCollectionEditor(const widgets::TEditorCall& iCall) { return Opener() && Opener()(iCall); }

}  // namespace zelq::inspector
