#pragma once
// The banded table view: the grid kit's view of one shared result table (never copied) with
// what the studio's table view and preview need: columns under bands (one line a band; bands
// fixed at the left or right stay put sideways), a group-by box (drag a header onto it, drag it
// back to ungroup), grouped rows with group rows and group footers (laid out lazily, painted
// row by row in the viewport), the footer row of summaries, sorting by header click (Shift adds
// a column), a filter row under the header (applied after a delay, operator menu), a find panel
// (20 recent searches), column filter pop-ups of distinct values (20 recent filters), the
// filter box (the active filter's text, clear), quick column customisation, the record
// indicator, rows and groups fixed at the top, the row edit form, best fit, expand and
// collapse all, automatic column widths and wrapped cell texts (rows keep one height).
//
// Sorting, grouping, filtering and finding rebuild the rows on the client (TGroupTree): they
// never send a request. Cells draw through their column's TCellLook (thresholds, arrows,
// circles, bars, sparks) in data rows, and as plain text in group and footer rows. Typed cells
// go to CommitCell, which decides what the text means; the model stays read-only, and a refused
// text keeps the cell in editing.
//
// Controls, by objectName: "FilterBox" ("FilterBoxText", "FilterBoxClear"), "GroupByBox" (its
// buttons "GroupByBoxColumn<i>" by grouping level), "FindPanel" ("FindEdit", "FindButton",
// "FindClearButton", "FindClose"), "Records" (the rows, TBandedTree; its header "Header", with the filter
// row's "FilterRowEdit<i>" and "FilterRowOperator<i>" by column), "RecordIndicator",
// "ColumnCustomize", "Footer", "FixedGroupRow", the header menu "HeaderMenu", the column filter
// pop-up "ColumnFilterPopup" and the row edit form "RowEditForm".
//
// User-interface thread only.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "zelq/data/Export.h"
#include "zelq/data/GroupTree.h"
#include "zelq/data/GroupTreeModel.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/grid/GridFinding.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QHBoxLayout;

namespace zelq::widgets {

class TFindPanel;

// A number shown by a pattern ("#,##0.00", client::FormatFloat) with the user's separators.
QString FormatPattern(const QString& iPattern, double iValue);
// "#,##0" for 0 decimals, else "#,##0." and as many "0".
QString NumberPattern(int iDecimals);

enum TBandFixedKind { fkNone, fkLeft, fkRight };
enum TSummaryPosition { spGroup, spFooter };

struct TBandedBand {
  QString Caption;
  TBandFixedKind FixedKind = fkNone;
  bool Visible = true;
  int Width = 0;  // 0: the sum of its columns
};

struct TBandedColumn {
  QString Caption;
  int Field = -1;  // the result table's field
  data::TViewKind Kind = data::vkText;
  bool Check = false;  // a Boolean field: check boxes
  bool Visible = true;
  int Width = 100;
  int BandIndex = 0, ColIndex = 0, RowIndex = 0, LineCount = 1;  // kept; drawn one line a band
  int GroupIndex = -1;                                           // grouping level, -1: none
  int SortIndex = -1;
  data::TViewSort SortOrder = data::vsNone;
  bool Editing = false;
  // The filter row's operator word ("Equal" … "Not contains"); empty: by kind ("Contains" for
  // texts, "Greater or equal" for numbers, "Equal" for check boxes).
  QString FilterOperator;
  std::function<QString(double)> Format;  // numbers; empty: the general format
  // Three lines "Column=" caption, "Calculation=" word, "Column=" caption: the column's
  // summaries are calculated from two other columns' summaries.
  QStringList SummaryCalc;
  TCellLook Look;  // its number and group roles are set by the view
};

struct TBandedSummary {
  data::TSummaryKind Kind = data::skSum;
  int Column = -1;  // index into the columns
  QString Format;   // a number pattern ("#,##0.00"); empty: the column's format
  TSummaryPosition Position = spFooter;
  bool Sorted = false;  // a group summary whose value orders the groups
};

// Lines between the rows (horizontal), between the cells (vertical), both or none.
enum TBandedGridLines { glNone, glHorizontal, glVertical, glBoth };

struct TBandedOptions {
  bool GroupByBox = true, GroupFooters = false, Footer = false, Indicator = true, FilterRow = false, FindPanel = false,
       FindButton = true, FindClearButton = true, FilterBox = false, FixedGroups = false, FixedRows = false,
       ColumnAutoWidth = false, CellAutoHeight = false, QuickCustomization = true, Editing = false, BandHeaders = false;
  int FilterRowDelay = 500, FindDelay = 300;  // milliseconds
  int RecentCount = 20;                       // recent searches and recent filters
  // Rows of charts: every record this tall (group and footer rows take their text's height); 0:
  // every row by the font and the cells. Several records may be selected with MultiSelect.
  int DataRowHeight = 0;
  bool MultiSelect = false;
  // The filter box shown while no filter is active too.
  bool FilterBoxAlways = false;
  TBandedGridLines GridLines = glNone;
  // The filter row's operator buttons; without them each column filters by its kind's operator.
  bool FilterRowOperators = true;
  // Ctrl+F in the rows opens the find panel (hidden while FindPanel is off) and Escape on its
  // empty text closes it again.
  bool FindOnDemand = false;
};

class TBandedTree;
class TBandedHeader;
class TGroupByBox;

class TBandedView : public QWidget {
  Q_OBJECT
public:
  explicit TBandedView(QWidget* iParent = nullptr);
  ~TBandedView() override;

  // The result table shown; the view shares it with its request. Rebuilds.
  void SetTable(std::shared_ptr<const client::TCommandTable> iTable);
  const client::TCommandTable* Table() const { return FTree.Table(); }
  // Columns, bands and summaries; each setter rebuilds (inside BeginUpdate … EndUpdate once).
  void SetColumns(std::vector<TBandedColumn> iColumns);
  const std::vector<TBandedColumn>& Columns() const { return FColumns; }
  TBandedColumn& Column(int iColumn) { return FColumns[std::size_t(iColumn)]; }
  int ColumnCount() const { return int(FColumns.size()); }
  void SetBands(std::vector<TBandedBand> iBands);
  const std::vector<TBandedBand>& Bands() const { return FBands; }
  void SetFooterSummaries(std::vector<TBandedSummary> iItems);
  void SetGroupSummaries(std::vector<TBandedSummary> iItems);
  const std::vector<TBandedSummary>& FooterSummaries() const { return FFooterItems; }
  const std::vector<TBandedSummary>& GroupSummaries() const { return FGroupItems; }
  void SetOptions(const TBandedOptions& iOptions);
  const TBandedOptions& Options() const { return FOptions; }
  // Batched changes: one rebuild at the outermost EndUpdate. Refresh rebuilds now (after
  // changing a column through Column()).
  void BeginUpdate();
  void EndUpdate();
  void Refresh();
  // The shown table's cells were changed in place (a written cell): they are painted again, and
  // the next rebuild reads them afresh.
  void TableCellsChanged();

  // Grouping: the column at grouping level iLevel (-1: last); Ungroup takes it out.
  void GroupBy(int iColumn, int iLevel = -1);
  void Ungroup(int iColumn);
  QList<int> GroupedColumns() const;  // by level
  // Sorting: a header click sorts by the column alone (ascending, then descending); iAdd keeps
  // the other sorted columns.
  void SortBy(int iColumn, data::TViewSort iOrder, bool iAdd = false);
  void ClickHeader(int iColumn, bool iAdd = false);
  // Filtering and finding.
  void SetFilterRowText(int iColumn, const QString& iText);
  QString FilterRowText(int iColumn) const;
  void SetFilterOperator(int iColumn, const QString& iOperator);
  // The operator word of a column's filter row (its own, else its kind's).
  QString FilterOperator(int iColumn) const {
    return iColumn >= 0 && iColumn < ColumnCount() ? OperatorOf(iColumn) : QString();
  }
  void SetColumnFilterValues(int iColumn, const QStringList& iValues);  // empty: none
  QStringList ColumnFilterValues(int iColumn) const;
  QStringList DistinctValues(int iColumn) const;
  void SetFindText(const QString& iText);
  QString FindText() const;
  QStringList RecentSearches() const;
  QStringList RecentFilters() const { return FRecentFilters; }
  // The active filter as the filter box shows it ("" when none), and clearing all of it.
  QString FilterText() const;
  void ClearFilter();
  // Applies a pending delayed filter row or find text now.
  void ApplyPending();
  // The find panel shown and its text selected for typing (Ctrl+F with FindOnDemand).
  void OpenFindPanel();
  // Fixed rows: a record fixed at the top, outside its group.
  void SetRecordFixed(int iRecord, bool iFixed);
  bool IsRecordFixed(int iRecord) const;

  void ExpandAll();
  void CollapseAll();
  // Every visible column as wide as its header and its first iMaxRows shown rows need.
  void BestFit(int iMaxRows = 1000);
  void BestFitColumn(int iColumn, int iMaxRows = 1000);
  // The row edit form of the focused record (modal); false without one.
  bool OpenRowEditForm();
  // The quick customisation menu (visibility of the columns).
  QMenu* CustomizeMenu() const { return FCustomizeMenu; }
  QMenu* HeaderMenu() const { return FHeaderMenu; }
  void ShowColumnFilterPopup(int iColumn);

  // The record of the focused row, -1 for a group row or none; focusing a record.
  int FocusedRecord() const;
  bool SetFocusedRecord(int iRecord);
  // The records of the selected data rows, ascending (group rows left out).
  std::vector<int> SelectedRecords() const;
  int RowCount() const { return FTree.PassedCount(); }
  QString FooterText(int iColumn) const;
  double FooterValue(int iSummary) const;

  TBandedTree* Records() const { return FView; }
  data::TGroupTreeModel* Model() const { return FModel; }
  const data::TGroupTree& GroupTree() const { return FTree; }
  TGridFooter* Footer() const { return FFooter; }
  QWidget* GroupByBoxWidget() const;
  QWidget* FindPanelWidget() const;
  QWidget* FilterBoxWidget() const { return FFilterBox; }
  // The shown rows in view order (expanded groups' rows included), for printing and export:
  // the index of column 0 of each.
  std::vector<QModelIndex> ShownRows() const;
  // The model column's visual order (hidden ones left out).
  std::vector<int> ShownColumns() const;

  // Typed text of a cell; false refuses it (the cell stays in editing).
  std::function<bool(int iRecord, int iColumn, const QString& iText)> CommitCell;

signals:
  void FocusedRecordChanged(int iRecord);
  void SelectionChanged();
  void GroupingChanged();
  void SortingChanged();
  void FilterChanged();
  void LayoutChanged();  // widths, order, visibility, bands
  void CellCommitted(int iRecord, int iColumn, const QString& iText);

private:
  friend class TBandedTree;
  friend class TBandedHeader;
  friend class TGroupByBox;
  void Rebuild();
  void ApplyLayout();
  // Group captions and the tree's indentation and expand marks go to the first shown column.
  void PlaceTreeColumn();
  void ApplyOptions();
  void UpdateFilterBox();
  void UpdateFilterRow();
  void PlaceFilterRow();
  void Remember();
  void Restore();
  QString GroupPath(const QModelIndex& iIndex) const;
  QString OperatorOf(int iColumn) const;
  bool Commit(const QModelIndex& iIndex, const QString& iText);
  void ShowHeaderMenu(int iColumn, const QPoint& iGlobal);
  void OnRowsScrolled();

  std::shared_ptr<const client::TCommandTable> FTable;
  data::TGroupTree FTree;
  data::TGroupTreeModel* FModel;
  std::vector<TBandedColumn> FColumns;
  std::vector<TBandedBand> FBands;
  std::vector<TBandedSummary> FFooterItems, FGroupItems;
  TBandedOptions FOptions;
  std::vector<QString> FFilterTexts;       // the filter row's, by column
  std::vector<QStringList> FChosenValues;  // the column filters', by column
  QStringList FRecentFilters;
  std::vector<std::int32_t> FFixedRecords;
  std::set<QString> FCollapsed;  // groups a user collapsed, by the path of their keys
  bool FAllCollapsed = false;
  int FUpdates = 0;
  bool FPending = false, FRebuilding = false;
  int FKeepRecord = -1;

  TBandedTree* FView = nullptr;
  TBandedHeader* FHeader = nullptr;
  TGroupByBox* FGroupBox = nullptr;
  TFilterBox* FFilterBox = nullptr;
  TFindPanel* FFindPanel = nullptr;
  QWidget* FIndicator = nullptr;
  QToolButton* FCustomize = nullptr;
  QMenu* FCustomizeMenu = nullptr;
  QMenu* FHeaderMenu = nullptr;
  TGridFooter* FFooter = nullptr;
  QWidget* FFixedGroupRow = nullptr;
  std::vector<QPointer<QLineEdit>> FFilterEdits;
  std::vector<QPointer<QToolButton>> FFilterOperators;
  QTimer FFilterTimer;
  std::vector<QPointer<TCellDelegate>> FDelegates;
};

// The rows of a banded view as it shows them (groups expanded or not, their footer rows), through
// its shown columns, for the exports. Taken when made: the view must not rebuild while it is read.
class TBandedExportSource : public data::IExportSource {
public:
  explicit TBandedExportSource(const TBandedView& iView);
  int ColumnCount() const override { return int(FColumns.size()); }
  std::string Header(int iColumn) const override;
  bool IsNumber(int iColumn) const override;
  int RowCount() const override { return int(FRows.size()); }
  data::TExportRowKind RowKind(int iRow) const override;
  int RowLevel(int iRow) const override;
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int iRow, int iColumn, double& oValue) const override;

private:
  const TBandedView& FView;
  std::vector<QModelIndex> FRows;
  std::vector<int> FColumns;
};

// The rows of the banded view, laid out by the view itself: the group tree's rows in view order
// (fixed records, group rows, records, group footer rows); records of one height, group and
// footer rows of one (the same unless the records' height is set). Nothing is kept
// per row: each shown group keeps where its row, its records and its subtree start, so that
// expanding or collapsing every group costs one pass over the groups, never one over the
// records, and a row is found by descending the groups. Only the rows in the viewport are
// painted; a typed cell gets one editor placed over it (the item view's). Columns of bands fixed
// at the left or right stay put while the others scroll sideways. The group caption column
// carries the rows' indentation and the groups' expand marks, as in a tree.
class TBandedTree : public QAbstractItemView, public IShownRows {
  Q_OBJECT
public:
  TBandedTree(TBandedView& iOwner, QWidget* iParent);
  TBandedView& Owner() const { return FOwner; }
  void setModel(QAbstractItemModel* iModel) override;
  // The header of the columns, taken over as a child of the rows.
  void setHeader(QHeaderView* iHeader);
  QHeaderView* header() const { return FHeader; }

  bool isExpanded(const QModelIndex& iIndex) const;
  void setExpanded(const QModelIndex& iIndex, bool iExpanded);
  void expand(const QModelIndex& iIndex) { setExpanded(iIndex, true); }
  void collapse(const QModelIndex& iIndex) { setExpanded(iIndex, false); }
  void expandAll();
  void collapseAll();
  void setColumnHidden(int iColumn, bool iHidden);
  bool isColumnHidden(int iColumn) const;
  int columnWidth(int iColumn) const;
  // The column of group captions, indentation and expand marks.
  void setTreePosition(int iColumn);
  int treePosition() const { return FTreeColumn; }
  int indentation() const;
  // The height of the records (and fixed records), and of the group and footer rows: the same
  // unless the options set the records' height.
  int RowHeight() const;
  int GroupRowHeight() const;
  // A shown row's top in the rows' whole height (the row count: their bottom), its height and
  // the row at a height (-1 above them).
  int RowTop(int iRow) const;
  int RowHeightAt(int iRow) const;
  int RowAtY(int iY) const;
  // Texts wrap inside their cells (the rows keep their one height).
  void SetWordWrap(bool iWrap);
  // Columns that stay put while the rest scrolls sideways: the first iLeft and the last iRight
  // shown columns in visual order.
  void SetFixedColumns(int iLeft, int iRight);
  // A column's left edge in the viewport: fixed ones where they stay, the others scrolled.
  int ColumnX(int iColumn) const;
  // The part of a column not covered by fixed ones: left and width in the viewport (height 1).
  QRect ColumnSpan(int iColumn) const;
  QModelIndex indexBelow(const QModelIndex& iIndex) const;
  QModelIndex indexAbove(const QModelIndex& iIndex) const;

  // The shown rows: how many, the index of one (column iColumn) and the shown row of an index
  // (-1 when it is inside a collapsed group or none of the view's).
  int ShownRowCount() const override;
  QModelIndex ShownIndex(int iRow, int iColumn = 0) const;
  QModelIndex ShownRow(int iRow) const override { return ShownIndex(iRow); }
  int ShownLevel(int iRow) const override;
  QHeaderView* ShownHeader() const override { return FHeader; }
  int ShownRowOf(const QModelIndex& iIndex) const;

  QRect visualRect(const QModelIndex& iIndex) const override;
  void scrollTo(const QModelIndex& iIndex, ScrollHint iHint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& iPoint) const override;
  void reset() override;

signals:
  void expanded(const QModelIndex& iIndex);
  void collapsed(const QModelIndex& iIndex);

protected:
  QModelIndex moveCursor(CursorAction iAction, Qt::KeyboardModifiers iModifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& iIndex) const override;
  void setSelection(const QRect& iRect, QItemSelectionModel::SelectionFlags iFlags) override;
  QRegion visualRegionForSelection(const QItemSelection& iSelection) const override;
  void paintEvent(QPaintEvent* iEvent) override;
  void scrollContentsBy(int iDx, int iDy) override;
  void updateGeometries() override;
  void currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
  bool event(QEvent* iEvent) override;

private:
  friend class TBandedHeader;
  // Where the rows of the groups are; false while the model shows no tree.
  bool Lay() const;
  void Invalidate();
  // The group and the model row of a shown row.
  // oBandsBefore: the group and footer rows shown above it.
  bool ItemAt(int iRow, int& oNode, int& oModelRow, int* oBandsBefore = nullptr) const;
  void MeasureRows() const;
  // The delegates' height for a row's cells.
  int HintedHeight(int iRow) const;
  // The first top row that shows the whole of iRow.
  int TopRowShowing(int iRow) const;
  int DepthOf(int iNode) const;
  // The room in front of the tree column's cells of a row iDepth levels down.
  int IndentAt(int iDepth) const;
  // The group of a group row (not a footer row), -1 otherwise.
  int GroupOfRow(const QModelIndex& iIndex) const;
  int ColumnAtX(int iX) const;
  bool IsFixedColumn(int iColumn) const;
  QRect BranchRect(const QModelIndex& iIndex) const;
  // One row's cells (iColumns from iFixedFrom on are fixed ones, painted over the others).
  void PaintRow(QPainter& ioPainter, int iNode, int iModelRow, int iY, const std::vector<int>& iColumns,
                std::size_t iFixedFrom) const;
  // The options' grid lines of a row (iLine) over its cells.
  void PaintGridLines(QPainter& ioPainter, const QRect& iLine, bool iGroup, const std::vector<int>& iColumns) const;

  TBandedView& FOwner;
  QHeaderView* FHeader = nullptr;
  data::TGroupTreeModel* FGroups = nullptr;
  std::vector<char> FExpanded;  // by group
  // By group, from the last lay-out: its row (-1: not shown), the first row of its records (its
  // footer row follows them) and the row after its subtree.
  mutable std::vector<std::int32_t> FRow, FMembersAt, FEnd;
  // By group: the group and footer rows shown above its row and above its records, as the
  // rows' tops follow from the rows above of each height.
  mutable std::vector<std::int32_t> FRowBands, FMembersBands;
  mutable int FRowCount = 0, FBandCount = 0, FRowHeight = 0, FGroupHeight = 0;
  mutable bool FDirty = true;
  int FTreeColumn = 0, FFixedLeft = 0, FFixedRight = 0;
  bool FWordWrap = false, FInGeometries = false;
};

}  // namespace zelq::widgets
