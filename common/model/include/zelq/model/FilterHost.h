#pragma once
// What the filter components reach of their program: the one connection and request runner
// (the actual item, the day check and every list request of their dialogs go through it), the
// prompt their messages go to, the program's settings store (windows' places, the remembered
// level and Max. Records), the wait indicator a change keeps up, and the program's dialog of
// each filter kind. The program's main window installs it; tests install their own. Without a
// runner every request fails quietly; without a prompt messages go nowhere.
//
// User-interface thread only.
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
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

struct TFilterHost {
  client::TConnection* Connection = nullptr;
  client::IRequestRunner* Runner = nullptr;
  IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  // Keeps the wait indicator up while the returned object lives (the presenter's change).
  std::function<std::shared_ptr<void>()> KeepWait;
  // After a desktop dialog: the main window comes to the front.
  std::function<void()> RaiseMainWindow;
  // The phone form factor: dialogs open without waiting.
  bool Phone = false;
};

TFilterHost& FilterHost();

// The dialogs by program and kind; each program's start-up routine adds its own.
void SetFilterDialog(TFilterProgram iProgram, TFilterKind iKind, TFilterDialog iDialog);
const TFilterDialog* FilterDialog(TFilterProgram iProgram, TFilterKind iKind);

// A request of the filters (the session line added); false without a runner or connection.
bool RunFilterRequest(client::TCommand& ioCommand, bool iMessage);
// A command on the host's connection (an unconnected one when none is installed).
client::TCommand FilterCommand();
void ShowFilterMessage(const QString& iText);
client::TIniStore FilterStore();
void SaveFilterStore(const client::TIniStore& iStore);

// SHOW ACTUAL ITEM of a dimension: "<Item>=<Caption1>" of its first record; false (and an empty
// line) when the request fails or lacks a record or those fields.
bool GetActualItem(const QString& iDimension, int iOffset, QString& oLine);
// SHOW DIMENSION: the first record's "OriginalName" is exactly "Day". False for an empty name.
bool CheckDay(const QString& iDimension);

}  // namespace zelq::model
