#pragma once
// What the filter components reach of their program beyond the data host (DataHost.h): the
// program's dialog of each filter kind, and the two small requests their settings check.
//
// User-interface thread only.
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/UserPrompt.h"

class QObject;

namespace zelq::model {

class TFilterComponent;

// The two programs, whose filters differ in their texts, settings sections and notices.
enum TFilterProgram { fpStudio, fpPresenter };

// A filter's run-time dialog: shown next to iControl (the filter itself when null); true when
// the user confirmed it and the dialog handed the filter its new selection.
using TFilterDialog = std::function<bool(TFilterComponent& iFilter, QObject* iControl)>;

// The dialogs by program and kind; each program's start-up routine adds its own.
void SetFilterDialog(TFilterProgram iProgram, TFilterKind iKind, TFilterDialog iDialog);
const TFilterDialog* FilterDialog(TFilterProgram iProgram, TFilterKind iKind);

// SHOW ACTUAL ITEM of a dimension: "<Item>=<Caption1>" of its first record; false (and an empty
// line) when the request fails or lacks a record or those fields.
bool GetActualItem(const QString& iDimension, int iOffset, QString& oLine);
// SHOW DIMENSION: the first record's "OriginalName" is exactly "Day". False for an empty name.
bool CheckDay(const QString& iDimension);

}  // namespace zelq::model
