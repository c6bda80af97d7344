#pragma once
// The presenter's rows of its GUI registry for the object inspector: the controls and dialogs
// of the property rows that are not edited in place by their kind (names, references, formats,
// string lists, collections, colours, patterns, direct links, groups): the editors a kind's
// row names for its properties (model::TComponentClass::Editors), made by this program's table
// of editor ids, and the rows by type. Rows whose dialog comes with a later kind
// are registered without one: they show their value on a button that opens nothing.
// User-interface thread only.
#include <QStringList>

#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

// The suggestions of a format row whose kind's editor row offers iOffers, for its object: the
// name formats, then the number and percent formats; by field kind, the name formats for a
// column whose Kind is fkDimension, the number ones for fkDouble and fkCalcDouble, none else.
QStringList FormatSuggestions(model::TFormatOffer iOffers, const model::TInspectorTarget& iTarget);
QStringList PercentSuggestions();

// The ids the kinds' rows may name.
QStringList PresenterEditorIds();
// The editors of the classes' rows and the rows by type; false when the registry has them
// already.
bool RegisterPresenterEditors(widgets::TGuiRegistry& ioGui, const model::TClassRegistry& iClasses);

}  // namespace zelq::presenter
