#pragma once
// The pickers by the names the rest of the programs know them by: the editor windows a
// component asks its designer for (IDesignHost::OpenEditorWindow: "TEditorTableReferenceForm" on
// the component), and the inspector's reference rows ("TInspectorTableReference", "Table" of a
// table component, with the row's value). Each opens modally with the program's picker context
// (SetPickerContext) and gives true when the user confirmed it; a name no picker has, or a
// program without a context, gives false. User-interface thread only.
#include <QStringList>

#include "zelq/pickers/PickerCore.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::pickers {

// How a modal picker is shown (its exec by default; tests answer it).
using TModalShow = std::function<int(QDialog&)>;
void SetModalShow(TModalShow iShow);

// The editor windows of components that are pickers, and the steps between them that read the
// model without a window ("AddTableFilters", "AddMatchingFilters": the worksheet's filters that
// fit the component's table, into its empty Filters).
QStringList PickerWindowNames();
bool OpenPickerWindow(TDialogProgram iProgram, const QString& iEditor, model::TComponent& iComponent, QWidget* iParent);

// The tree picker of a tree component asked by a control (iSender: a button, whose text the
// chosen tree replaces where it says so); true when confirmed.
bool OpenTreeReference(TDialogProgram iProgram, model::TComponent& iTree, model::TComponent* iSender, QWidget* iParent);

// The inspector's editors that are pickers, by program.
QStringList PickerRowNames(TDialogProgram iProgram);
bool OpenPickerRow(TDialogProgram iProgram, const QString& iEditor, const widgets::TEditorCall& iCall);
// The row's dialog, for the registration of a program's editors.
widgets::TEditorFactory PickerRow(TDialogProgram iProgram, const QString& iEditor);

}  // namespace zelq::pickers
