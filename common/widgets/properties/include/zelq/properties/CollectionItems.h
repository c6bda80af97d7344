#pragma once
// What both programs' collection editors do to the items of a component's collection property
// (a data view's Filters, a spark grid's Values, a grid panel's columns ...): list them, add a
// default item at the end, delete one, move one. Every change is one edit of the worksheet's
// edit API (one undo step, the worksheet marked modified); a change that cannot be made (no
// worksheet, a locked one, an index out of range, a move onto its own place) changes nothing.
//
// The window that edits a collection beside an inspector is the program's: it installs the
// opener that the inspector's collection rows run (SetCollectionEditor); until then the rows'
// button does nothing. User-interface thread only.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "zelq/widgets/WorksheetView.h"

namespace zelq::inspector {

// The items, or none when the component has no such collection.
QVariantList CollectionItems(const model::TComponent* iComponent, const QString& iProperty);
// The class of the items ("TCollectionItem" when the collection names none) and of the
// collection itself ("TCollection" when it names none).
QString CollectionItemClass(const model::TComponent* iComponent, const QString& iProperty);
QString CollectionClass(const model::TComponent* iComponent, const QString& iProperty);
// One text a row: the item's index (from 0), " - " and its display name (its class: no item
// class here names itself otherwise).
QStringList CollectionItemTexts(const model::TComponent* iComponent, const QString& iProperty);
// The caption of an editor window: the component's Name, "." and the property; the property
// alone without a component.
QString CollectionCaption(const model::TComponent* iComponent, const QString& iProperty);

bool AddCollectionItem(model::TComponent& iComponent, const QString& iProperty);
bool DeleteCollectionItem(model::TComponent& iComponent, const QString& iProperty, int iIndex);
// Item iFrom to place iTo (both in range).
bool MoveCollectionItem(model::TComponent& iComponent, const QString& iProperty, int iFrom, int iTo);

// The program's collection editor, run by the button of a collection row that has no editor
// of its own; none: nothing opens.
void SetCollectionEditor(widgets::TEditorFactory iOpen);
bool OpenCollectionEditor(const widgets::TEditorCall& iCall);

}  // namespace zelq::inspector
