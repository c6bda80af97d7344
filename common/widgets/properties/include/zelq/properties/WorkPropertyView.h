#pragma once
// The presenter's object inspector (TWorkInspector): a tree of the published properties of one
// object, in name order, each row with a small control at its right end that shows the value
// and edits it in place (spin box, number box, combo box, edit), or a button that opens a
// dialog. Nested objects expand to their own rows, which are made only when expanded. By
// default only the properties of the class's list show; "All" shows every one (the chart rule
// still holds). A value is written through the worksheet's edit API at once, read back into
// its control (a refused value shows the stored one again, without a message), announced to the
// open editor windows and marks the worksheet modified.
//
// The controls are InspectorEditorWidth wide: half the inspector's width, at most 120. The
// registry of open editor windows (AddEditor … CloseEditors) is part of it. User-interface
// thread only.
#include <QPointer>
#include <QTreeView>
#include <set>

#include "zelq/properties/PropertyHost.h"
#include "zelq/properties/PropertyListener.h"
#include "zelq/properties/PropertyModel.h"

class QMenu;

namespace zelq::inspector {

class TWorkInspector : public QTreeView {
  Q_OBJECT
public:
  TWorkInspector(const widgets::TGuiRegistry& iGui, IInspectorHost& iHost, QWidget* iParent = nullptr);
  ~TWorkInspector() override;

  // The program's inspector (the main window's) and the one whose menu opened last.
  static TWorkInspector* Main();
  void SetMain();
  static TWorkInspector* MenuTarget();

  bool All() const { return FAll; }
  void SetAll(bool iAll) { FAll = iAll; }
  model::TInspectorTarget InspectedObject() const { return FModel->Target(); }
  // A new object turns All off and builds its rows (collapsed).
  void SetInspectedObject(const model::TInspectorTarget& iTarget);
  void Load(model::TComponent* iComponent) { Load(model::TInspectorTarget(iComponent), false); }
  // Nothing for the object shown; from an editor the designer's selection is emptied first.
  void Load(const model::TInspectorTarget& iTarget, bool iEditor);
  // The rows built again; with iRefresh the expanded rows are expanded again. Without design
  // mode or an object, only the rows go.
  void UpdateInspector(bool iRefresh = true);
  void CheckRefresh(model::TComponent* iComponent);
  void ClearAll(bool iCloseEditors = false);
  // Opens the dialog of the first top-level row of that name (case and blanks aside) whose
  // control is a button or a combo edit; false when there is none.
  bool EditItem(const QString& iText);

  void AddEditor(QObject* iWindow) { FEditors.Add(iWindow); }
  void DeleteEditor(QObject* iWindow) { FEditors.Remove(iWindow); }
  void ChangeEditors() { FEditors.Change(InspectedObject()); }
  // Nothing without registered editors; else closes them (last first), waits, clears.
  void CloseEditors();
  void WaitClose() { WaitForListeners(5000); }
  const TListenerRegistry& Editors() const { return FEditors; }

  int EditorWidth() const;
  // The control of a row, or null (not made yet, or none).
  QWidget* ControlOf(const QString& iPath) const;
  TInspectorModel& Model() const { return *FModel; }
  QMenu* Menu() const { return FMenu; }
  IInspectorHost& Host() const { return FHost; }
  // The button of a row, clicked (a dialog opens), as a click on it does.
  void RunButton(const QModelIndex& iIndex);

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void MakeControls(const QModelIndex& iParent);
  void DropControls(const QModelIndex& iParent);
  QWidget* MakeControl(const QModelIndex& iIndex);
  void Sync(const QModelIndex& iIndex);
  void SyncAll();
  // The write steps of a control's change: write, read back, tell the editors, mark modified.
  void Written(const QModelIndex& iIndex, const QVariant& iValue);
  void Changed();
  void OpenMenu(const QPoint& iAt);

  const widgets::TGuiRegistry& FGui;
  IInspectorHost& FHost;
  TInspectorModel* FModel;
  QMenu* FMenu;
  TListenerRegistry FEditors;
  bool FAll = false;
  bool FSyncing = false;
};

}  // namespace zelq::inspector
