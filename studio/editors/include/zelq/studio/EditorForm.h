#pragma once
// The frame every component editor of the studio stands on (TEditorForm): a non-modal window
// bound to one component of an open worksheet, its parts listed in unbound grids (EditorGrid.h)
// on the pages of a page control, New, Delete and move commands in bar menus (QToolBar) and
// grid pop-ups (QMenu), check boxes for single switches, and the designer's inspector showing
// the item of the focused row. Editor and inspector keep each other current through the
// inspector's listener interface: the inspector's changes refill the editor (InspectorChange),
// and its close request closes it (InspectorClose, which keeps the designer's selection).
//
// The editor holds no copy of the component: every grid is refilled from the component, row N
// standing for item N of the component's list, and every cell, check box, command and dialog
// writes through the worksheet's edit API (one undo step, the worksheet marked modified, moves
// included). While it refills (Updating) its own change handlers do nothing. An editor frees
// itself when it closes; its place, size and page are kept per edited class under
// "Editor\<class>", and a new one never opens exactly over another editor window.
//
// Opening (OpenStudioEditor, StudioEditors.h) happens only in design mode on an unlocked
// worksheet and brings a component's open editor to the front instead of opening a second one.
// User-interface thread only; the lookups of the New lists block it while they run, once, when
// the editor is bound.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "zelq/client/Session.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/EditorGrid.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace zelq::studio {

// What the editors reach of the main window.
struct TEditorContext {
  inspector::TDesignInspector* Inspector = nullptr;  // the designer's inspector
  model::IUserPrompt* Prompt = nullptr;              // messages; none: nobody is told
  model::IDesignHost* Host = nullptr;                // what new components are made with
  // The lookups of the New lists; none: the lists stay empty.
  client::IRequestRunner* Runner = nullptr;
  client::TConnection* Connection = nullptr;
  // The designer selects the component of that name of the worksheet of the first (the Find of
  // the Filters grids).
  std::function<void(model::TComponent*, const QString&)> SelectComponent;
  // The one-line text dialog (caption, initial text): false when cancelled. None: the studio's
  // text dialog, an empty answer refused.
  std::function<bool(const QString&, const QString&, QString&)> AskText;
  // The groups dialog of an item (its Groups collection); true when it changed them. None: the
  // studio's groups dialog over the context's runner and connection.
  std::function<bool(const model::TInspectorTarget&)> EditGroups;
};

enum TMoveKind { mvFirst, mvUp, mvDown, mvLast };
// Where row iRow of iCount rows goes: 0, iRow - 1, iRow + 1 or iCount - 1; -1 when it stays
// (First and Up on row 0, Down and Last on the last row, no row).
int MoveTarget(TMoveKind iKind, int iRow, int iCount);

class TEditorForm : public QWidget, public inspector::IInspectorListener {
  Q_OBJECT
  Q_INTERFACES(zelq::inspector::IInspectorListener)
public:
  // iFormName: the window's name (EditorGridForm ...), its caption in the form "Edit" until it
  // is bound.
  TEditorForm(const QString& iFormName, TEditorContext iContext);
  ~TEditorForm() override;

  model::TComponent* Component() const { return FComponent; }
  model::TFrame* Frame() const;
  const TEditorContext& Context() const { return FContext; }
  QTabWidget* PageControl = nullptr;  // editors with pages
  QStatusBar* StatusBar;
  QPushButton* ButtonClose;
  const std::vector<TEditorGrid*>& Grids() const { return FGrids; }

  void InspectorClose() override;
  void InspectorChange(const model::TInspectorTarget& iShown) override;

  // Every check box and grid refilled from the component.
  void UpdateControls();
  // The inspector shows the item of the focused row of the active page's grid (nothing on a
  // page without a grid), or nothing without a focused row.
  void UpdateInspector();
  // After a command made an item: the inspector shows it and its row is focused.
  void SelectNew(const model::TInspectorTarget& iItem);
  // After a command deleted row iDeleted of the grid, leaving iCount items.
  void AfterDelete(TEditorGrid& iGrid, int iCount, int iDeleted);
  void FocusFirstRow(TEditorGrid& iGrid);
  // First, Up, Down, Last on the grid's focused row.
  void Move(TEditorGrid& iGrid, TMoveKind iKind);
  bool Updating() const { return FUpdate; }
  bool ClosedByInspector() const { return FNonModal; }
  // The inspector reads its rows again after the editor changed the object it shows.
  void RefreshInspector();

  // The open editor window of that name for the component, brought to the front; null when none.
  static TEditorForm* FindEditor(const QString& iFormName, const model::TComponent* iComponent);

protected:
  // The binding (the load entry calls it): the component kept, the caption its name, the place
  // and page restored, the editor registered with the inspector, the database lists loaded,
  // every control filled and the first row of every grid focused.
  void Bind(model::TComponent* iComponent);
  virtual void LoadLists() {}
  virtual void FillControls() {}
  // The Band cells' choices of iGrid: none, then every band of iBands by its caption.
  static void FillBandChoices(TEditorGrid& iGrid, const QVariantList& iBands);
  // The object row iRow of the grid stands for, and the number of rows it has.
  virtual model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const = 0;
  virtual int CountOf(const TEditorGrid& iGrid) const = 0;
  // The item of row iFrom of the grid to place iTo; false when it did not move.
  virtual bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) = 0;
  // The class whose "Editor\" section keeps the window's place.
  virtual QString EditedClass() const;

  // Building the window.
  QWidget* AddPage(const QString& iName, const QString& iCaption);
  // A grid on a page (or the body); its focus changes load the inspector.
  TEditorGrid* AddGrid(QWidget* iPage, const QString& iName);
  QToolBar* AddBar(QWidget* iPage, const QString& iName, const QString& iCaption);
  QAction* AddCommand(QWidget* iBar, const QString& iName, const QString& iCaption, std::function<void()> iRun);
  // The grid's pop-up with an entry per command (its caption and its run), named iName.
  QMenu* AddPopup(TEditorGrid& iGrid, const QString& iName, const std::vector<std::pair<QString, QAction*>>& iEntries);
  // The standard commands of a grid's bar: New (iNew, none without), Delete (also the Delete key
  // and the pop-up's entry), First, Up, Down, Last; iPrefix gives their names (MenuColumns).
  void AddGridCommands(QToolBar* iBar, TEditorGrid& iGrid, const QString& iPrefix, std::function<void()> iNew,
                       std::function<void()> iDelete);
  QCheckBox* AddCheck(QWidget* iPage, const QString& iName, const QString& iCaption, std::function<bool()> iGet,
                      std::function<void(bool)> iSet);
  // Refills one grid: its rows, then the row of the object the inspector shows focused, else
  // the first (none when FocusFirst is off).
  void FillGrid(TEditorGrid& iGrid);
  bool FocusFirst = true;
  // A value into the object of a row through the worksheet's edit API: empty when taken (or
  // unchanged), else the refusal's message.
  QString WriteValue(const model::TInspectorTarget& iTarget, const QString& iProperty, const QVariant& iValue);
  // The one-line text dialog of the context (or the studio's).
  bool AskText(const QString& iCaption, const QString& iInitial, QString& oText);
  void ShowMessage(const QString& iText);
  // The lookups of the context, or none.
  bool HasLookup() const { return FContext.Runner && FContext.Connection; }
  inspector::TLookup Lookup() const { return {*FContext.Runner, *FContext.Connection, inspector::hpStudioRules}; }

  QWidget* Body() const { return FBody; }
  void closeEvent(QCloseEvent* iEvent) override;
  bool event(QEvent* iEvent) override;

private:
  TEditorGrid* ActiveGrid() const;
  TEditorContext FContext;
  QPointer<model::TComponent> FComponent;
  bool FUpdate = false;
  bool FNonModal = false;
  bool FBound = false;
  QWidget* FBody;
  std::vector<TEditorGrid*> FGrids;
  std::vector<std::pair<QCheckBox*, std::function<bool()>>> FChecks;
};

}  // namespace zelq::studio
