#pragma once
// The table structure explorer TDataStructureForm ("Structure"): one table drilled through its
// dimensions. The left pages list the table's dimensions with their trees and subtrees
// ("Dimensions") and the calendar and clock dimensions it converts to ("Converts"); a double
// click or a drag puts one onto the result tree as the next drill level, or onto the filter
// panel as a filter button. The result tree shows the first level's items or tree nodes with
// the sums of the table's fields; Show Row loads the next level under a row, restricted to the
// row's path. Every load is one consolidation request; nothing on the server changes. Modal;
// frees itself when closed. User-interface thread only; its requests block it while they run.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/Palette.h"
#include "zelq/client/StructureLines.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/widgets/print/PageSetup.h"
#include "zelq/widgets/print/Printing.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::model {
class TFrame;
class TFilterComponent;
}  // namespace zelq::model

namespace zelq::studio {

class TStructureModel;
class TStructureHeader;

class TDataStructureForm : public QDialog {
  Q_OBJECT
public:
  // One drill level.
  struct TDimension {
    QString Dimension, Tree, Subtree;
    client::TMainColor Color = client::mcDefault;
  };
  enum TFieldKind { fkDouble, fkString };
  // One value column: the field, its kind and its place in the last reply.
  struct TField {
    QString Field;
    TFieldKind Kind = fkDouble;
    int Index = -1;
  };

  TDataStructureForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataStructureForm() override;

  // The remembered table when the list holds it; nothing otherwise.
  void LoadTable();
  // The table as the list spells it (case ignored); nothing when the list lacks it.
  void LoadTable(const QString& iTable);
  // The first level again; with iSettings the expanded, focused and selected rows stay.
  void UpdateFirst(bool iSettings);
  // The focused node of iTree (TreeDimensions or TreeConverts) as a filter button, or as the
  // next drill level.
  void DropFilter(QTreeWidget* iTree);
  void AddLevel(QTreeWidget* iTree);
  bool DeleteFilterDimension(const QString& iDimension);
  bool DeleteFilterDimension(model::TFilterComponent* iFilter);
  void DeleteFilterDimension(int iIndex);
  // The level's close button: the level and its column go.
  void RemoveLevel(int iLevel);
  // A level column moved to another place (visual order of the level columns).
  void MoveLevels(const std::vector<int>& iOrder);

  int DimensionCount() const { return int(FDimensions.size()); }
  int FieldCount() const { return int(FFields.size()); }
  const std::vector<TDimension>& Dimensions() const { return FDimensions; }
  const std::vector<TField>& Fields() const { return FFields; }
  const std::vector<model::TFilterComponent*>& Filters() const { return FFilters; }
  QString Table() const { return FTable; }
  bool ValidTable() const { return !FTable.isEmpty() && FTables.contains(FTable); }
  // The result tree's rows as shown, expanded ones' children included: the cells of a row
  // joined by "|", indented by two blanks a depth.
  QStringList ShownRows() const;
  // The shown row iRow focused (as ShownRows counts).
  bool FocusRow(int iRow);

  // The menus' handlers.
  void MenuTablesListClick(int iIndex);
  void MenuDataShowRowClick();
  void MenuDataHideRowClick();
  void MenuDataCollapseDimensionClick();
  void MenuColorClick(client::TMainColor iColor);
  void MenuTreeResetClick();
  void MenuFiltersResetClick();
  void MenuFiltersHorizontalTextClick();
  void MenuDecimalPlacesClick();
  void MenuViewBestFitClick();
  void MenuPrintClick();
  void MenuExportClick();

  // Where the print preview goes (empty: the print kit's window); tests set it.
  std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)> ShowPreview;

  QToolBar *BarTable = nullptr, *BarDimensions = nullptr, *BarConverts = nullptr, *BarFilters = nullptr,
           *BarTree = nullptr;
  QToolButton *MenuTables = nullptr, *MenuFilters = nullptr, *MenuFile = nullptr, *MenuData = nullptr,
              *MenuColor = nullptr, *MenuView = nullptr;
  QMenu *MenuTablesItems = nullptr, *MenuFiltersItems = nullptr, *MenuFileItems = nullptr, *MenuDataItems = nullptr,
        *MenuColorItems = nullptr, *MenuViewItems = nullptr, *PopupRecords = nullptr;
  QAction *MenuDimensionsExpand = nullptr, *MenuDimensionsCollapse = nullptr, *MenuConvertsExpand = nullptr,
          *MenuConvertsCollapse = nullptr, *MenuFiltersHorizontalText = nullptr, *MenuFiltersReset = nullptr,
          *MenuFilePrint = nullptr, *MenuFileExport = nullptr, *MenuDataShowRow = nullptr, *MenuDataHideRow = nullptr,
          *MenuDataCollapseDimension = nullptr, *MenuViewFindPanel = nullptr, *MenuViewColumnAutoWidth = nullptr,
          *MenuViewCellAutoHeight = nullptr, *MenuViewBestFit = nullptr, *MenuViewShowNulls = nullptr,
          *MenuViewShowParents = nullptr, *MenuTreeExpand = nullptr, *MenuTreeCollapse = nullptr,
          *MenuTreeReset = nullptr, *MenuRefresh = nullptr;
  std::vector<QAction*> MenuColors;  // Default, Red, Orange, Yellow, Green, Teal, Blue, Purple, Magenta
  QComboBox* MenuDecimalPlaces = nullptr;
  QTabWidget *PageControlDimensions = nullptr, *PageControlFilters = nullptr;
  QWidget *TabDimensions = nullptr, *TabConverts = nullptr, *TabFilters = nullptr, *PanelFilters = nullptr;
  QTreeWidget *TreeDimensions = nullptr, *TreeConverts = nullptr;
  QSplitter *SplitterDimensions = nullptr, *SplitterFilters = nullptr;
  QLineEdit* FindPanel = nullptr;
  QTreeView* Tree = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void done(int iResult) override;
  void closeEvent(QCloseEvent* iEvent) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  void FormCreate();
  void FormClose();
  void LoadTables();
  void LoadStructure();
  void FillNames(QTreeWidget* iTree, const QStringList& iDimensions, const QStringList& iDates,
                 const QStringList& iTimes);
  // The dimension, tree and subtree of the focused node of a names tree; false without a node.
  bool NodeLevel(QTreeWidget* iTree, TDimension& oLevel) const;
  int LevelOf(const QString& iDimension) const;
  int FilterOf(const QString& iDimension) const;
  void AddFilterButton(const TDimension& iLevel);
  void PlaceFilters();
  void RemoveAllFilters();
  void LoadLevel(const QModelIndex& iParent, int iLevel, bool iExpand, bool iFirst);
  void ApplyDecimalPlaces();
  void ApplyView();
  void Find(const QString& iText);
  client::TLines FilterLines() const;
  TToolHost FHost;
  QString FTable;
  QStringList FTables;
  std::vector<TDimension> FDimensions;
  std::vector<TField> FFields;
  std::vector<model::TFilterComponent*> FFilters;
  std::vector<QStringList> FShownLines;  // each filter's choice as last loaded
  std::vector<QPointer<QWidget>> FFaces;
  int FMaxColumns = 6;
  std::unique_ptr<model::TFrame> FFrame;
  TStructureModel* FModel = nullptr;
  TStructureHeader* FHeader = nullptr;
  widgets::TPageSetup FPrintSetup;
  bool FClosed = false, FMoving = false;
};

// The window's row of the opener table ("DataStructureForm.LoadTable" with the table's name, or
// without: the remembered table), the window getting the studio's services from iHost.
void InstallDataStructureWindow(std::function<TToolHost()> iHost);

}  // namespace zelq::studio
