#pragma once
// The studio's data tree TIntTree and its columns TIntTreeColumn: the records of one server
// table consolidated along one tree of sums of one dimension (CONSOLIDATE TREE), one node per
// reply row hung under its sum (TreeNodeModel.h), the fixed column naming the sums and items,
// every other column one value field. The worksheet keeps the tree's settings and its columns
// (its child components, with their band positions and the grid's options); the nodes are never
// stored. Across a reconnect the expanded, focused and selected nodes come back (the view keeps
// them by the fixed column's texts).
//
// Setters act only outside reading: while a worksheet is read values are just stored, and the
// frame's mkFrameLoaded connects the tree. A change of a property the request depends on reruns
// an active tree; a new Table makes it inactive. Values typed into a node are written at once
// (SET RECORD on an item, SET TREE RECORDS on a sum by the column's SumEditing); nothing is read
// again until the next connect.
//
// Reply fields: 0 "TreeLevel", 1 "TreeKind" ("Sum" or "Item"), 2 "TreeItem", then one per value
// line. User-interface thread only; each request blocks it until its reply is read.
#include <QPointer>
#include <QSet>
#include <QTreeView>
#include <memory>
#include <optional>

#include "zelq/client/TreeLines.h"
#include "zelq/data/TreeNodeModel.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/studio/Styles.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

class TIntTree;

class TIntTreeColumn : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntTree* Tree() const;
  bool Fixed() const { return Value("Fixed").toBool(); }
  client::TSumEditing SumEditing() const;
  client::TDivision Division() const;
  // Groups, a date calculation or a date offset.
  client::TThresholds Thresholds() const;
  client::TTreeColumnLine RequestLine() const;

  // A new column: a new UID, the kind, calculation and field, no cell editing, width 80, the
  // caption (the field without one), and by kind its value type, edit properties and format.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The properties of another tree column, except its FieldCaption, UID and SumEditing.
  void Assign(const TIntTreeColumn& iSource);
  // The header text from the caption and the groups' filters.
  void CheckCaption();

  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntTree : public TDirectDataView,
                 public model::ISettingsHolder,
                 public model::IPrintable,
                 public model::IExportable,
                 public model::IInputTarget,
                 public model::ICustomizable,
                 public widgets::IPrintPages,
                 public model::IFieldTarget,
                 public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IPrintable zelq::model::IExportable zelq::model::IInputTarget
          zelq::model::ICustomizable zelq::widgets::IPrintPages zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TIntTree(const model::TComponentClass& iClass, QObject* iParent);

  data::TTreeNodeModel& Nodes() { return FNodes; }
  const data::TTreeNodeModel& Nodes() const { return FNodes; }
  QString Dimension() const;
  QString TreeName() const;

  // ---- columns ----
  std::vector<TIntTreeColumn*> TreeColumns() const;
  TIntTreeColumn* Column(int iIndex) const;
  int FixedColumn() const;
  TIntTreeColumn* FindTreeColumn(const QString& iFieldCaption) const;
  // The model column that shows a column (visible columns only), and back.
  int ModelColumnOf(const TIntTreeColumn* iColumn) const;
  TIntTreeColumn* ColumnAt(int iModelColumn) const;

  // ---- the published operations ----
  void Disconnect() override;
  TIntTreeColumn* AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                            const QString& iCaption);
  TIntTreeColumn* CopyColumn(TIntTreeColumn* iOld, const QString& iCaption);
  void DeleteColumn(int iIndex);
  bool SetTreeSubtree(const QString& iTree, const QString& iSubtree);

  // ---- bands ----
  // The columns of a band in their order there.
  std::vector<TIntTreeColumn*> BandColumns(int iBand) const;
  // The column to place iIndex of its band; false when it is there already.
  bool MoveColumnInBand(TIntTreeColumn& iColumn, int iIndex);
  // The column goes to the end of band iBand (-1: out of every band); false when it is there.
  bool SetColumnBand(TIntTreeColumn& iColumn, int iBand);
  // A band with a centred caption, appended; gives its index.
  int AddBand(const QString& iCaption);
  // The band goes; its columns are in no band afterwards.
  void DeleteBand(int iIndex);
  // The band to place iTo, its columns with it; false when nothing moved.
  bool MoveBand(int iFrom, int iTo);
  bool ChangeDivision(client::TDivision iDivision);
  void CopyDrilldownName(QStringList& ioList, const QString& iColor) const;

  // The focused node changed (its record, -1 none); iSelected the selected nodes' records.
  void FocusChanged(int iRecord, const std::vector<int>& iSelected);
  // The same nodes focused and selected again after a reconnect: kept, no drill-down.
  void KeepFocus(int iRecord, const std::vector<int>& iSelected) {
    FFocused = iRecord;
    FSelected = iSelected;
  }
  int FocusedRecord() const { return FFocused; }
  void Drilldown();
  // Whether a cell of the node may be typed into, and the write of a typed text: false when it
  // was refused (a message says why; the cell stays in editing).
  bool CanEdit(const TIntTreeColumn& iColumn, int iRecord) const;
  bool WriteValue(TIntTreeColumn& iColumn, int iRecord, const QString& iText);
  // A node's kind and TreeItem in the last reply.
  QString RecordKind(int iRecord) const;
  QString RecordItem(int iRecord) const;
  int FieldOf(const char* iName) const;

  // ---- the record input window ----
  // The item of a dimension that a record addresses: of the tree's own dimension an item node's
  // TreeItem, else (a sum, another dimension) the first item of the first referenced items or
  // tree filter on that dimension; "" when none or outside the records.
  QString RecordItem(int iRecord, const QString& iDimension) const;
  // The reply field of the first value column (number or text) on that table field; -1.
  int FindValueField(const QString& iField) const;
  // The record input window on the focused node's record (modal); after OK the tree reconnects.
  void OpenInput() override;

  // ---- the customize window ----
  // Its Fields page lists the value columns (number or text, not the fixed one) whose field a
  // user may exchange; after OK the tree reconnects when it was active.
  void Customize() override;

  // ---- custom styles ----
  // CustomStyles as the drawing reads them (kept in step with the property).
  const TIntStyleCollection& Styles() const { return FStyles; }
  // The style a node's cells are drawn with: the custom style of the node's name, else the
  // bold sum style (SumsBold, not SumsOnly, a sum node), else none (false).
  bool NodeStyle(int iRecord, const QFont& iBase, widgets::TCellStyle& oStyle) const;

  // ---- finding and filtering (on the client: nothing is sent) ----
  // The nodes shown are those whose shown cells contain the find text (any case) and whose
  // cells are among each column filter's chosen values, with every node above them.
  void SetFindText(const QString& iText);
  QString FindText() const { return FFindText; }
  // A column's chosen values (none: that column filters nothing; kept in its DataFilter), and
  // the texts it may choose.
  void SetColumnFilter(TIntTreeColumn& iColumn, const QStringList& iValues);
  QStringList ColumnFilter(const TIntTreeColumn& iColumn) const;
  QStringList DistinctValues(const TIntTreeColumn& iColumn) const;
  // The recent choices of a column's filter (each its values joined by ", ").
  QStringList RecentFilters(const TIntTreeColumn& iColumn) const;
  // The filter box's text ("" when no column filters) and clearing every column filter.
  QString FilterText() const;
  void ClearFilter();

  // ---- services ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  QString ColumnSection(const TIntTreeColumn& iColumn) const;
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;

  // ---- printing and export (TreeView.cpp) ----
  // The widget that shows the tree (its expanded nodes are printed); none: a hidden one with
  // every node expanded.
  void SetView(QTreeView* iView) { FView = iView; }
  // The nodes a view of the tree had open when it went (their keys by the fixed column), for
  // the view made next over the same nodes: the worksheet makes its views anew after an edit.
  void KeepExpanded(QSet<QString> iKeys) { FKeptExpanded = std::move(iKeys); }
  std::optional<QSet<QString>> TakeExpanded() { return std::exchange(FKeptExpanded, std::nullopt); }
  // The print preview through the tree's report link; afterwards Printer holds the page setup
  // chosen there and the worksheet is modified. iShow stands for the preview window (tests).
  void Preview(const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow = {});
  void PrintComponent(bool iDialog) override;
  // The PDF of the tree with its page setup and the options text; an existing file goes first;
  // a failure is shown. Printer stays as it is.
  bool PDF(const QString& iFile, const QString& iOptions);
  // Every node, depth first, into a file of the kind its extension names; a failure is shown.
  bool Export(const QString& iFile);
  // The save dialog with the tree list's file kinds, the tree's name proposed.
  void ExportWithDialog() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  // What the designer drops on the tree: a node of the database tree of the kinds DropNode
  // takes, or a component that may be dropped on trees (a filter).
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // A database object dropped on the tree or on its editor's grids (kind, name, owner and
  // owner's owner): a column for a number, text or dimension, the table or subtable, the tree or
  // subtree; a filter's name adds its reference.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;
  // The field picker's fields as columns, and its connect.
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // With Sorting on: the shown column the nodes sort by (ascending, or descending when it sorted
  // ascending already); the other columns sort no more. Nothing is sent.
  void SortByColumn(int iModelColumn);
  // A column's property changed outside reading.
  void ColumnChanged(TIntTreeColumn& iColumn, const QString& iName);
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  // The shown nodes are about to be found or filtered anew, and were: the view keeps its
  // nodes' states from before the first filter, opens the nodes to show the matches, and
  // gives the states back when nothing filters any more.
  void NodesFiltering();
  void NodesFiltered();
  // Before the nodes go (a reconnect): the view records its nodes' states.
  void SaveNodeStates();
  // After new nodes: the view restores the recorded states (or expands everything).
  void RestoreNodeStates(bool iExpandAll);

protected:
  // The fixed column gives the node's items.
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>& oColumns) const override;
  void BeforeConnect() override;
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  void AfterConnect() override;
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

private:
  void RebuildColumns();
  std::vector<data::TTreeNodeModel::TSortKey> SortKeys() const;
  std::vector<data::TTreeNodeModel::TColumn> ModelColumns() const;

  void ApplyNodeFilter();

  data::TTreeNodeModel FNodes;
  TIntStyleCollection FStyles;
  QString FFindText;
  QStringList FRecentFilters;  // "caption: values"
  QPointer<QTreeView> FView;
  std::optional<QSet<QString>> FKeptExpanded;
  std::vector<TIntTreeColumn*> FShown;  // per model column
  bool FKeepStates = false;
  int FFocused = -1;
  std::vector<int> FSelected;
};

widgets::TKindDescriptor TreeKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor TreeColumnKind();
extern const char* const kTreeIntOptions;

}  // namespace zelq::studio
