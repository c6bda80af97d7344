#pragma once
// The in-place designer of both programs: the one selection of worksheet components with the
// five handles around each, the mouse protocol of the components in design mode, the clipboard
// commands (Cut, Copy, Paste, Duplicate, Clear, Select Parent, the Delete key) and the drops
// onto the pages of a worksheet tab control.
//
// One TDesignSelection serves one main window: it designs the current page of the tabs it is
// attached to and empties itself whenever that page changes, its worksheet is read again (undo,
// redo) or design mode ends. What differs between the studio and the presenter, and what the
// designer reaches of its program (design mode, the clipboard, the inspector, the context menu,
// the grid dialog), comes in a TDesignProgram. Every change goes through the frame's edit API:
// each command, drop and handle drag is one undo step that marks the worksheet modified by the
// program's rule. Components are held through QPointer: a component freed under the selection
// simply leaves it. User-interface thread only.
//
// The mouse protocol: in design mode on an unlocked worksheet a press on a component selects it
// instead of reaching it (Shift adds or removes it, Ctrl starts dragging it, the right button
// selects it for the context menu) and a double click opens its editor. The handles grab the
// mouse while they are dragged; they change the cells a component spans in its grid, never
// pixel positions.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "zelq/client/WorksheetText.h"
#include "zelq/designer/DragData.h"
#include "zelq/designer/GridCells.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/DirectDrop.h"
#include "zelq/model/Frame.h"
#include "zelq/widgets/DesignerCommands.h"
#include "zelq/widgets/Shell.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/WorksheetTabs.h"

class QMimeData;

namespace zelq::designer {

class TDesignSelection;

// What one database tree node kind creates when it is dropped.
using model::TDatabaseDrop;  // the kinds' rows give them (components::DatabaseDrops)
using model::TDirectDrop;

struct TDesignProgram {
  bool Presenter = false;  // the presenter's rules (its handles, its paste, its drops)
  model::IDesignHost* Host = nullptr;
  // The clipboard: the studio's system clipboard, the presenter's own list.
  std::function<QString()> ReadClipboard;
  std::function<void(const QString&)> WriteClipboard;
  // The inspector: the one selected component (null: empty it), its editors, its rows.
  std::function<void(model::TComponent*)> Inspect;
  std::function<void()> CloseEditors;
  std::function<void()> RefreshInspector;
  // The context menu for a component, at a global point.
  std::function<void(model::TComponent&, const QPoint&)> OpenPopup;
  // The size of a new grid from the palette: false when cancelled. The dialog leaves the size
  // where the grid's Init reads it (the program's settings).
  std::function<bool()> AskGridSize;
  // The classes told mkDirectRefresh after a paste or a delete.
  QStringList DirectRefreshClasses;
  std::vector<TDatabaseDrop> DatabaseDrops;
  // The documents a data component hands its focused record to, through their cell windows,
  // when it is dropped on one (instead of moving into it) or its pop-up's command runs
  // (components::DirectDrops).
  std::vector<TDirectDrop> DirectDrops;
  // A file of the files tree dropped on a grid: the class made and its settings ("{Caption}",
  // "{Path}" for the file's).
  QString FileClass;
  std::vector<std::pair<QString, QString>> FileSettings;
};

// The components' hooks reach a main window through this: its prompt, its settings, its design
// mode and (once they exist) its editor windows.
class TWindowDesignHost : public model::IDesignHost {
public:
  std::function<model::IUserPrompt*()> PromptOf;
  std::function<client::TIniStore()> LoadStore;
  std::function<bool()> Design;
  std::function<bool(const QString&, model::TComponent&)> Editor;  // null: no editors yet
  // The program's one-line text dialog (null: its prompt asks).
  std::function<bool(const QString&, const QString&, QString&)> StringEditor;
  model::IUserPrompt& Prompt() override {
    model::IUserPrompt* p = PromptOf ? PromptOf() : nullptr;
    return p ? *p : FNobody;
  }
  client::TIniStore Settings() const override { return LoadStore ? LoadStore() : client::TIniStore(); }
  bool DesignMode() const override { return Design && Design(); }
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    return Editor && Editor(iEditor, iComponent);
  }
  bool EditString(const QString& iTitle, const QString& iLabel, QString& ioText) override {
    return StringEditor ? StringEditor(iTitle, iLabel, ioText) : IDesignHost::EditString(iTitle, iLabel, ioText);
  }

private:
  model::TRecordingPrompt FNobody;
};

// What a program's designer reaches of its main window.
struct TDesignerContext {
  model::IDesignHost* Host = nullptr;
  // The inspector (null: none yet): the component shown, its editors, its rows.
  std::function<void(model::TComponent*)> Inspect;
  std::function<void()> CloseEditors;
  std::function<void()> RefreshInspector;
  // The settings store, for the grid dialog's last size.
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  QWidget* Window = nullptr;  // the dialogs' and menus' parent
};

// A main window's host and context over its shell's globals: its prompt, its settings store and
// its design mode; the window is the dialogs' parent.
TDesignerContext ShellDesignerContext(widgets::TShellGlobals& iGlobals, TWindowDesignHost& oHost, QWidget* iWindow);

// One handle of a selected component, on the worksheet's page. Named CatcherTop, CatcherLeft,
// CatcherBottom, CatcherRight, CatcherMove.
class TDesignCatcher : public QWidget, public widgets::IDragSource {
  Q_OBJECT
public:
  TDesignCatcher(TDesignSelection& iSelection, QWidget* iPage);
  ~TDesignCatcher() override;
  void Load(model::TComponent& iControl, TPosition iPosition);
  // On its component's edge, shown in front.
  void Refresh();
  model::TComponent* Control() const { return FControl; }
  TPosition Position() const { return FPosition; }
  // A component that does not lie in a grid cell (on the frame, a page, the filter panel): its
  // handles are hatched and move nothing.
  bool Hatched() const;
  bool Moving() const { return FMove; }
  // The move handle pressed with Ctrl drags its component.
  QMimeData* DragMimeData(const QPoint& iAt) override;

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;

private:
  void DoMove(const QPoint& iGlobal);
  void Finish();
  TDesignSelection& FSelection;
  QPointer<model::TComponent> FControl;
  TPosition FPosition = poMove;
  bool FMove = false;
  bool FDragStart = false;  // pressed with Ctrl on the move handle
  QPointer<model::TComponent> FMoveGrid;
  QPointer<model::TFrame> FMoveFrame;
  TCellRect FMoveRect, FNow;
};

class TDesignSelection : public QObject {
  Q_OBJECT
public:
  explicit TDesignSelection(TDesignProgram iProgram, QObject* iParent = nullptr);
  ~TDesignSelection() override;
  const TDesignProgram& Program() const { return FProgram; }
  TDesignProgram& Program() { return FProgram; }

  // The tabs whose current page it designs; their pages take drops from now on.
  void Attach(widgets::TWorksheetTabs* iTabs);
  widgets::TWorksheetView* Page() const;
  model::TFrame* Frame() const;
  bool DesignMode() const;
  // Design mode switched: off empties the selection and closes the inspector's editors.
  void DesignModeChanged(bool iOn);

  std::vector<model::TComponent*> Controls() const;
  // The handles shown (they live on the page: a page that goes takes its handles along).
  std::vector<TDesignCatcher*> Catchers() const;
  bool Selected(const model::TComponent* iControl) const;

  void Clear(bool iInspector = true);
  // The click rule: true when Shift was held.
  bool ControlClick(model::TComponent* iControl, Qt::KeyboardModifiers iModifiers);
  void PlaceControl(model::TComponent* iControl);
  void AddControl(model::TComponent* iControl);
  void RemoveControl(model::TComponent* iControl);
  void CheckControl(model::TComponent* iControl);
  void ControlResize(model::TComponent* iControl);
  void ShowCatcher();
  void HideCatcher();

  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditDuplicate();
  void EditClear();
  void SelectParent();
  // Selects the component of that name (without regard to case) of iControl's worksheet (iControl
  // itself or its frame), every page above it made its tabs' active page first; the filter
  // panel empties the selection. Editors find the filters they name by it.
  void SelectComponentByName(model::TComponent* iControl, const QString& iName);
  // "Cut", "Copy", "Paste", "Duplicate", "Clear" by name; false for another name.
  bool RunEdit(const QString& iCommand);
  // The Delete key: Clear in design mode unless the focus is in a text editor; false when the
  // key is left to others.
  bool DeleteKey(QWidget* iFocus);
  // The target a paste would go to now, and whether it takes the clipboard's count; the
  // clipboard's text is checked whole first.
  model::TComponent* PasteTarget() const;

  // Drops on the page: whether it is taken at a point of the view, and doing it.
  bool AcceptsDrop(const TDragData& iData, const QPoint& iAt) const;
  bool Drop(const TDragData& iData, const QPoint& iAt);
  // The drag of a component (Ctrl held): its data, and the drag itself.
  QMimeData* DragMimeData(model::TComponent& iControl) const;
  void StartDrag(model::TComponent& iControl);

  // Places iControl, a child of iGrid, in the cell at iAt of the grid's widget, spread by
  // iMode; the presenter takes the first free cell when that one is covered or there is none.
  // Within the running edit of the frame. False when it got no cell.
  bool PlaceInGrid(model::TComponent& iGrid, model::TComponent& iControl, TSizeMode iMode, const QPoint& iAt);

signals:
  void SelectionChanged();

protected:
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  friend class TDesignCatcher;
  bool Locked(const model::TComponent* iControl) const;
  bool AllHave(const QString& iOption) const;
  void UpdateInspector();
  void FreeCatchers(const model::TComponent* iControl);
  void MakeCatchers(model::TComponent& iControl);
  void CopyToClipboard();
  void PasteInto(model::TComponent& iTarget, const std::vector<client::TTextBlock>& iBlocks);
  void DirectRefresh();
  void PageChanged();
  // The component under a point of the view, and whether it takes the drop.
  model::TComponent* TargetAt(const QPoint& iAt) const;
  bool Takes(model::TComponent& iTarget, const TDragData& iData) const;
  model::TComponent* Dragged(const TDragData& iData) const;
  model::TComponent* Create(model::TComponent& iTarget, const QString& iClass, const QString& iBase, TSizeMode iSize,
                            const QPoint& iAt, const std::vector<std::pair<QString, QString>>& iSettings,
                            const TDragData& iData);
  QPoint InWidgetOf(const model::TComponent& iComponent, const QPoint& iAt) const;

  TDesignProgram FProgram;
  QPointer<widgets::TWorksheetTabs> FTabs;
  // The page, held as an object: a view in the middle of being freed is no view any more.
  QPointer<QObject> FPageObject;
  QMetaObject::Connection FRebuilt, FShown;
  std::vector<QPointer<model::TComponent>> FControls;
  void FreeAllCatchers();
  std::vector<QPointer<TDesignCatcher>> FCatchers;
  QPointer<model::TComponent> FCtrlPressed;  // the last component pressed with Ctrl
  bool FPendingShow = false;
};

// The main windows' menus, keys and icons reach the selection through this. The objects window,
// the overview and the guided help are windows of their own: they come as hooks (none: the
// command does nothing).
class TDesignerCommands : public widgets::IDesignerCommands {
public:
  explicit TDesignerCommands(TDesignSelection& iSelection) : FSelection(iSelection) {}
  void EditCut() override { FSelection.EditCut(); }
  void EditCopy() override { FSelection.EditCopy(); }
  void EditPaste() override { FSelection.EditPaste(); }
  void EditDuplicate() override { FSelection.EditDuplicate(); }
  void EditClear() override { FSelection.EditClear(); }
  void SelectParent() override { FSelection.SelectParent(); }
  void ShowObjects(model::TFrame& iFrame) override {
    if (Objects) Objects(iFrame);
  }
  void ShowOverview(model::TFrame& iFrame) override {
    if (Overview) Overview(iFrame);
  }
  void StartHelp(model::TFrame& iFrame) override {
    if (Help) Help(iFrame);
  }
  std::function<void(model::TFrame&)> Objects, Overview, Help;

private:
  TDesignSelection& FSelection;
};

// Whether a paste of iCount components may go into iTarget (the first selected component, or the
// focused frame when nothing is selected): it must take pastes; a frame, a page and (the
// presenter) the filter panel must be empty and take one; a grid needs as many empty cells.
bool PasteFits(const model::TComponent& iTarget, std::int64_t iCount, bool iSelected, bool iPresenter);
// A container with nothing in it but the frame's furniture (the presenter's filter panel and
// its splitter).
bool IsEmptyContainer(const model::TComponent& iComponent);

}  // namespace zelq::designer
