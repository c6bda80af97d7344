#pragma once
// The presenter's data table TIntTable and its columns TIntTableColumn. The table sends one
// CONSOLIDATE RECORDS from its properties, its columns' bindings, its visual script and its
// filter references, keeps the reply's result table and shows it through a client-side view
// (data::TRowView) that filters, groups, sums, calculates and sorts the records without a new
// request; its grid model reads the shared result table and the view's group rows, never a copy
// per cell. A header click sorts, the customize window and the view filter rebuild the view,
// cells and the input window write values back (DataInput.h), the user's column settings live
// in the worksheet's settings file, and tiles ask it for direct values.
//
// Columns are child components of the table, in column order; the result's field i is the
// field line i of the request, which a column keeps as FieldIndex.
// User-interface thread only.
#include <QPointer>

#include "DataShared/DataComponent.h"
#include "Table/TableModel.h"
#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

class TIntTable;

class TIntTableColumn : public TDataColumn {
  Q_OBJECT
public:
  using TDataColumn::TDataColumn;
  TIntTable* Table() const;
  bool IsDimension() const { return Kind() == client::fkDimension; }
  bool IsString() const { return client::IsStringKind(Kind()); }
  bool IsCalc() const { return !Value("SummaryCalc").toStringList().join("\n").trimmed().isEmpty(); }
  bool IsGroup() const { return Value("IsGroup").toBool(); }
  bool IsSum() const { return Value("IsSum").toBool(); }
  client::TSortOrder SortOrder() const { return SortOf(ValuesOf(*this), "SortOrder"); }
  // A new column's kind, calculation, field and caption (the field when empty): a new UID,
  // editing off, width 80, number columns formatted "#,##0".
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The properties of another column (not its UID, caption, header alignment and drill-down).
  void Assign(const TIntTableColumn& iSource);
  // The header as the groups' filters make it.
  void CheckHeader();
  // The drill-down of a view row (-1: none) into the filter DrilldownFilter names.
  void Drilldown(int iViewRow);
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntTable : public TDataComponent,
                  public model::IInputTarget,
                  public model::IDrilldownTarget,
                  public model::IDimensionTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IInputTarget zelq::model::IDrilldownTarget zelq::model::IDimensionTarget
                   zelq::model::IDirectValueSource)
public:
  TIntTable(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntTable() override;

  std::vector<TIntTableColumn*> TableColumns() const { return ColumnsAs<TIntTableColumn>(); }
  TIntTableColumn* Column(int iIndex) const { return ColumnAs<TIntTableColumn>(iIndex); }
  const data::TRowView& View() const { return FView; }
  data::TRowView& MutableView() { return FView; }
  // The grid's model: one row a view row, one column a visible table column.
  data::TRowViewModel& Model() override { return *FModel; }
  // The table column shown in a model column, or null.
  TIntTableColumn* ShownColumn(int iModelColumn) const { return static_cast<TIntTableColumn*>(ShownAt(iModelColumn)); }
  // The table behind the result, writable: cell writes change it in place.
  client::TCommandTable* WritableResult() const { return FCommand ? &FCommand->Table() : nullptr; }

  void Connect() override;
  // Rebuilds the view from the result (nothing while inactive or sorting by a header click).
  void UpdateView();
  // The grid's header clicked: Sorting columns go soAsc, soDesc, soAsc; the others soNone.
  void HeaderClick(int iModelColumn) override;
  void ColumnMoved(int iFrom, int iTo) override;
  // The selected view row changed: drill-down on desktops.
  void SelectionChanged(int iViewRow) override;
  // A typed cell: checked and written through the request (DataInput.h).
  void CellTyped(int iViewRow, int iModelColumn, const QString& iText) override;
  widgets::TCellLook ColumnLook(model::TComponent& iColumn, bool iPrinting) override;
  client::TSortOrder ShownSortOrder(int iModelColumn) const override;
  double RowNumber(int iViewRow, int iField) const override { return FView.Number(iViewRow, iField); }
  bool GroupsRows() const override { return true; }
  bool GroupRow(int iViewRow) const override { return FView.IsGroup(iViewRow); }
  bool TakesValues() const override { return true; }
  // The record's item of the dimension column of iDimension.
  std::optional<QString> RecordItem(int iRecord, const QString& iDimension) const override;
  void Drilldown() override;

  // ---- columns ----
  TIntTableColumn* AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                             const QString& iCaption);
  TIntTableColumn* CopyColumn(TIntTableColumn* iColumn, const QString& iCaption);
  void DeleteColumn(int iIndex);
  void MoveColumn(int iFrom, int iTo);
  void ChangeDimension(const QString& iDimension) override;
  int FindDimension(const QString& iDimension) const;
  // "<DrilldownFilter>=<colour>" lines for the worksheet overview.

  // ---- windows ----
  void Customize() override;
  void Filter();
  void OpenInput() override;

  // ---- settings and direct values ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  client::TValue DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseNames) const override;
  client::TValue DirectRecord(const QString& iCaption, int iRecord) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // "Filter" (the view filter editor) beside the common entries.
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // A node of the database tree dropped on the table ("Dimension", "Double", "String",
  // "Subtable", "Table"; iOwner the subtable's table) or a filter component's name.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  // A column changed: the effects of its setters on the table.
  void ColumnChanged(TIntTableColumn& iColumn, const QString& iName);
  bool Sorting() const { return FUpdate; }

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  void AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                 const QString& iCaption) override;
  void ColumnsChanged() override { RebuildModel(); }
  QString SectionKind() const override { return "Table"; }

private:
  void RebuildModel();
  void RestorePlace(int iTop, int iCurrent);
  data::TRowView FView;
  std::unique_ptr<data::TRowViewModel> FModel;
  bool FUpdate = false;
};

widgets::TKindDescriptor TableKind();
widgets::TKindDescriptor TableColumnKind();
// The IntOptions of a table.
extern const char* const kTableIntOptions;

}  // namespace zelq::presenter
