#pragma once
// The presenter's rows of its GUI registry for the object inspector: the controls and dialogs
// of the property rows that are not edited in place by their kind (names, references, formats,
// string lists, collections, colours, patterns, direct links, groups), by class and property
// or by type, as the inspector's tables give them. Rows whose dialog comes with a later kind
// are registered without one: they show their value on a button that opens nothing.
// User-interface thread only.
#include <QStringList>

#include "zelq/widgets/WorksheetView.h"

namespace zelq::presenter {

// The suggestions of a format row for its object: the name formats unless the object is a chart
// axis, a series, a value item, or a column whose Kind is not fkDimension; then the number
// formats unless it is a label item, a map chart, a spark column or a column whose Kind is
// neither fkDouble nor fkCalcDouble.
QStringList FormatSuggestions(const model::TInspectorTarget& iTarget);
QStringList PercentSuggestions();

// Every row; false when the registry has them already.
bool RegisterPresenterEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::presenter
