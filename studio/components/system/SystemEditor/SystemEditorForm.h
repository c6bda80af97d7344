#pragma once
// The "System" window (TEditorSystemForm) of one worksheet: its non-visual components (those
// whose IntOptions hold ioSystem) in a grid sorted by name, the kinds that can be made in a tree
// on the left, and an inspector of its own for the focused component on the right. From it the
// designer makes, renames, copies, pastes, deletes, colours, runs and previews components, opens
// their main editor and makes a server table from a dataset.
//
// Everything it does reads the kind table and the components' interfaces: the tree is a table of
// kind rows (a kind whose class the program has not built is shown greyed), Active is the
// published property of a kind with ioActive, Run goes through RunComponent, Preview opens a
// dataset (model::IDataset) through the window table's "DatasetPreviewForm.LoadDataset" and a
// request holder (a server command) through the program's command preview, New Table the window
// "DatasetTableForm.LoadDataset". Both dataset windows are named {worksheet file, component}.
//
// There is one window per worksheet (OpenSystemEditor brings it to the front); every change goes
// through the worksheet's edit API. Making a component, running one and the refill after an
// Active change wait until the current mouse or edit handling has ended. User-interface thread
// only.
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/PropertyListener.h"

class QLineEdit;
class QMenu;
class QStandardItemModel;
class QSplitter;
class QToolBar;
class QTreeView;

namespace zelq::widgets {
class TGuiRegistry;
}

namespace zelq::studio {

class TEditorGrid;
class TFilterBox;
class TGroupByBox;

struct TSystemEditorContext {
  const widgets::TGuiRegistry* Gui = nullptr;  // the inspector's editors
  model::IUserPrompt* Prompt = nullptr;
  model::IDesignHost* Host = nullptr;                    // a new component's Init and AfterDrop
  inspector::TDesignInspector* MainInspector = nullptr;  // closes the window when it asks
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  // The preview of a server command's last request (none: Preview is not offered for it).
  std::function<void(const client::TCommand&, QWidget*)> PreviewCommand;
};

// One row of the kinds tree: its header, the kind's name, its class, and the inspector row a
// double click on a component of the kind opens.
struct TSystemKind {
  const char* Header;
  const char* Kind;
  const char* ClassName;
  const char* EditRow;
};
const std::vector<TSystemKind>& SystemKinds();

class TEditorSystemForm : public QMainWindow, public inspector::IInspectorListener {
  Q_OBJECT
  Q_INTERFACES(zelq::inspector::IInspectorListener)
public:
  explicit TEditorSystemForm(TSystemEditorContext iContext, QWidget* iParent = nullptr);
  ~TEditorSystemForm() override;

  void LoadFrame(model::TFrame& iFrame);
  model::TFrame* Frame() const { return FFrame; }
  // Refills the grid, then focuses the row of iFocusName (trimmed, any case), or with an empty
  // name the row of the component the inspector shows; the first row when none matches.
  void UpdateFrame(const QString& iFocusName = {});
  // The listed components in row order, and the focused one (null for none).
  const std::vector<QPointer<model::TComponent>>& Rows() const { return FRows; }
  model::TComponent* Focused() const;
  std::vector<model::TComponent*> Selected() const;

  // Makes a component of the kind focused in the tree (nothing for a header or a kind not built).
  model::TComponent* DropObject();
  // The tree's node of a kind focused (false when there is none).
  bool FocusKind(const QString& iKind);
  void EditCopy();
  void EditPaste();
  void EditCut();
  void EditDuplicate();
  void EditClear();
  void SetColor(const QString& iColor);
  // The commands of the grid's pop-up on the focused component.
  void RunFocused();
  void PreviewFocused();
  void NewTableFocused();
  // The name cell's commit: empty when taken, else the message.
  QString Rename(int iRow, const QString& iName);
  // Shows and enables the Object entries as the focused component's options say.
  void UpdateObjectActions();

  void InspectorClose() override { close(); }
  void InspectorChange(const model::TInspectorTarget&) override {}

  QTreeView* TreeObjects = nullptr;
  QStandardItemModel* TreeModel = nullptr;
  TEditorGrid* GridFrameView = nullptr;
  QLineEdit* FindPanel = nullptr;
  inspector::TDesignInspector* Inspector = nullptr;
  QWidget *PanelLeft = nullptr, *PanelRight = nullptr;
  QToolBar *BarFrame = nullptr, *BarObjects = nullptr, *BarInspector = nullptr;
  QMenu *MenuSystemEdit = nullptr, *MenuSystemColor = nullptr, *MenuSystemView = nullptr, *PopupFrame = nullptr;
  QAction *MenuSystemCut = nullptr, *MenuSystemCopy = nullptr, *MenuSystemPaste = nullptr,
          *MenuSystemDuplicate = nullptr, *MenuSystemClear = nullptr, *MenuSystemSelectAll = nullptr,
          *MenuSystemClose = nullptr;
  QAction *MenuSystemObject = nullptr, *MenuSystemRun = nullptr, *MenuSystemPreview = nullptr,
          *MenuSystemNewTable = nullptr;
  QAction *MenuFrameRefresh = nullptr, *MenuObjectsExpand = nullptr, *MenuObjectsCollapse = nullptr;
  QAction *MenuInspectorExpand = nullptr, *MenuInspectorCollapse = nullptr, *MenuInspectorRefresh = nullptr,
          *MenuInspectorBands = nullptr;
  QAction *MenuViewFindPanel = nullptr, *MenuViewGroupByBox = nullptr, *MenuViewFilterBox = nullptr,
          *MenuViewExpand = nullptr, *MenuViewCollapse = nullptr;
  TGroupByBox* GroupByBox = nullptr;
  TFilterBox* FilterBox = nullptr;
  // A group row's key ("" for a component's row), and whether a row is a group row.
  QString GroupOf(int iRow) const;
  // A group's members shown or left out (every group's without one).
  void ExpandGroups(bool iExpand, const QString* iGroup = nullptr);
  // A component's text in a column of the grid, as the grid shows it.
  QString CellText(const model::TComponent& iComponent, int iColumn) const;

protected:
  void closeEvent(QCloseEvent* iEvent) override;

private:
  void BuildTree();
  void BuildGrid();
  void BuildMenus();
  void LoadSettings();
  void SaveSettings();
  void FocusChanged();
  void DoubleClicked(int iRow);
  QString ActiveChanged(int iRow, const QVariant& iText);
  void ShowMessage(const QString& iText);

  TSystemEditorContext FContext;
  QPointer<model::TFrame> FFrame;
  std::unique_ptr<inspector::TInspectorHost> FInspectorHost;
  std::vector<QPointer<model::TComponent>> FRows;
  std::vector<QString> FGroups;  // beside FRows: the key of a group row (whose component is null)
  std::vector<int> FGroupCounts;
  QSet<QString> FCollapsed;
  QSplitter* FSplitter = nullptr;
};

// The open window of the worksheet brought to the front, or a new one bound to it and shown.
TEditorSystemForm* OpenSystemEditor(model::TFrame& iFrame, const TSystemEditorContext& iContext,
                                    QWidget* iParent = nullptr);
// The open window of a worksheet; null when none is open.
TEditorSystemForm* FindSystemEditor(const model::TFrame& iFrame);
// Every open window refilled (after a run from any of them).
void UpdateSystemEditors();

}  // namespace zelq::studio
