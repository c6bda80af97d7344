#pragma once
// What an inspector or a property editor works on: a component of a worksheet, or one item of
// a collection property of a component (a column of a grid panel, a series, a tab's item ...).
// It reads the values by path and writes them only through the frame's edit API, so that every
// change through an inspector is one undo step that marks the worksheet modified. It holds the
// component by a guarded pointer: a target whose component was freed (undo, delete) is invalid
// and reads and writes nothing. User-interface thread only.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "zelq/model/Component.h"

namespace zelq::model {

class TFrame;

class TInspectorTarget {
public:
  TInspectorTarget() = default;
  explicit TInspectorTarget(TComponent* iComponent) : FComponent(iComponent) {}
  TInspectorTarget(TComponent* iComponent, const QString& iCollection, int iIndex)
      : FComponent(iComponent), FCollection(iCollection), FIndex(iIndex) {}

  // The component is alive and, for an item, its collection holds the index.
  bool Valid() const;
  TComponent* Component() const { return FComponent; }
  bool IsItem() const { return !FCollection.isEmpty(); }
  QString Collection() const { return FCollection; }
  int Index() const { return FIndex; }
  // The worksheet of the component, or null.
  TFrame* Frame() const;

  // The component's class, or the item class of the collection ("TCollectionItem" when the
  // collection names none); with its ancestors, nearest first.
  QString ClassName() const;
  QStringList Classes() const;
  // The property rows of the object: the class's table, or the collection's item table.
  const std::vector<TPropertyInfo>& Properties() const;
  const TPropertyInfo* Find(const QString& iPath) const;
  // The nested object's class at a path ("Font" -> "TFont"), or empty.
  QString GroupClass(const QString& iPath) const;

  QVariant Value(const QString& iPath) const;
  // Through the worksheet's edit API: a rename for "Name" of a component, SetProperty for the
  // others, the whole collection for an item's value. False when the target is invalid, has no
  // worksheet, the property is read-only or unknown, the value does not fit, or nothing changed.
  bool Write(const QString& iPath, const QVariant& iValue) const;

  bool operator==(const TInspectorTarget& o) const {
    return FComponent == o.FComponent && FCollection == o.FCollection && FIndex == o.FIndex;
  }
  bool operator!=(const TInspectorTarget& o) const { return !(*this == o); }

private:
  const TPropertyInfo* CollectionInfo() const;
  QPointer<TComponent> FComponent;
  QString FCollection;
  int FIndex = -1;
};

}  // namespace zelq::model
