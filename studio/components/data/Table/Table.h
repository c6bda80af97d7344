#pragma once
// The studio's table component: the control TIntTable placed on the worksheet, which holds
// exactly one view TIntTableView, which holds its columns TIntTableColumn (the worksheet file
// keeps this nesting). The view sends one CONSOLIDATE RECORDS from its settings and its active
// columns (client/TableLines.h), keeps the reply's result table and shows it through a
// client-side row view (data::TRowView) that groups by the columns' GroupIndex, sums by the
// footer and group summary items and sorts by the columns' SortIndex, without a new request.
// Focusing a row drills its dimension items into the columns' filters; a typed cell is written
// back with SET RECORD; the user's layout lives in the worksheet's settings file; the direct
// links read the last result.
//
// Columns are child components of the view, in column order; the result's field i is the
// line of the i-th active column, which the column keeps as FieldIndex. Bands, summary items
// and the view's display options are the view's own properties under the names the inspector
// and the editors use (Bands, Summary.FooterSummaryItems, OptionsView.Footer ...).
// User-interface thread only.
#include "zelq/client/TableLines.h"
#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntTableView;

class TIntTableColumn : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntTableView* TableView() const;
  bool IsNumberColumn() const { return client::IsDoubleKind(Kind()); }
  bool IsDimension() const { return Kind() == client::fkDimension; }
  bool ColumnActive() const { return Value("Active").toBool(); }
  // Typed cells are numbers: the number edit properties (a column read without any: its kind's).
  bool NumberCells() const { return TDataViewColumn::NumberCells("PropertiesClassName"); }
  // A new column: a new UID, kind, calculation, field, editing off, width 80, the caption (the
  // field when empty), its kind's edit properties; number columns are formatted "#,##0" and
  // aligned right.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // Everything of another column but its UID, FieldCaption and DrilldownFilter.
  void Assign(const TIntTableColumn& iSource);
  // The header as the groups' filters make it (Caption).
  void CheckCaption();
  // The column's request line as the builder takes it; its groups' texts from its worksheet.
  client::TTableColumnLine Line() const;
  // The items of the given result records (-1 skipped) into the filter DrilldownFilter names.
  void Drilldown(const std::vector<int>& iRecords);
  bool SetValue(const QString& iName, const QVariant& iValue) override;

private:
  // The number cells' set-up: their edit properties, format "#,##0", aligned right.
  void NumberSetUp();
};

class TIntTableView : public TDirectDataView,
                      public model::ISettingsHolder,
                      public model::IFieldTarget,
                      public model::IDrilldownTarget,
                      public model::IDimensionTarget,
                      public model::ICustomizable,
                      public model::IInputTarget,
                      public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IFieldTarget zelq::model::IDrilldownTarget zelq::model::IDimensionTarget
          zelq::model::ICustomizable zelq::model::IInputTarget zelq::model::INodeDropTarget)
public:
  TIntTableView(const model::TComponentClass& iClass, QObject* iParent);

  std::vector<TIntTableColumn*> TableColumns() const;
  TIntTableColumn* Column(int iIndex) const;
  const data::TRowView& Rows() const { return FRows; }
  // The grid's model: one row a view row, one column a visible table column.
  data::TRowViewModel& Model() { return *FModel; }
  // The table column shown in a model column, or null; and back (-1 when hidden).
  TIntTableColumn* ShownColumn(int iModelColumn) const;
  int ModelColumnOf(const TIntTableColumn* iColumn) const;
  // The view row shown now (-1 none); changing it drills down.
  int FocusedRow() const { return FFocusedRow; }
  void FocusRow(int iRow);
  // The same by result record (-1 none), as the banded view reports it.
  void FocusRecord(int iRecord);
  int FocusedRecord() const { return FFocusedRecord; }
  // The record of the first data row the grid shows at its top (-1 none), as the grid reports
  // it; a reconnect keeps it when the new result still has that record, as it keeps the focus.
  int TopRecord() const { return FTopRecord; }
  void SetTopRecord(int iRecord) { FTopRecord = iRecord; }
  // A cell spark of a record: the column's SparkFields that are number fields of the result, in
  // order, each with the column's SparkColor of its value; false when it has none.
  bool LoadSpark(const TIntTableColumn& iColumn, int iRecord, const QColor& iDefault, model::TGridSpark& oSpark) const;
  // The footer's text under a model column: its footer summary item over the shown records.
  QString FooterText(int iModelColumn) const;

  // Rebuilds the rows from the result (grouping, sums, filter, sort) without a request.
  void UpdateRows();
  void Drilldown() override;

  // ---- columns ----
  TIntTableColumn* AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                             const QString& iCaption);
  TIntTableColumn* CopyColumn(TIntTableColumn* iColumn, const QString& iCaption);
  void DeleteColumn(int iIndex);
  void MoveColumn(int iFrom, int iTo);
  void ChangeDimension(const QString& iDimension) override;
  bool ChangeDivision(client::TDivision iDivision);

  // ---- cell writes ----
  // The text typed into a cell of a focused record: a number column refuses text that is no
  // number with "Invalid number." and sends nothing; else SET RECORD. False when refused (the
  // cell stays in editing); on success the shown value becomes the written one.
  bool WriteCell(int iRow, TIntTableColumn& iColumn, const QString& iText);
  bool WriteRecordCell(int iRecord, TIntTableColumn& iColumn, const QString& iText);
  bool Editable(int iRow, const TIntTableColumn& iColumn) const;

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  QString SectionPrefix() const;

  // ---- direct values ----

  // ---- windows ----
  // The customize window, modal; the record input window of the focused record, modal, after
  // whose OK the view reconnects.
  void Customize() override;
  void OpenInput() override;
  // The item of a dimension in the focused record ("" when none or no such column).
  QString RecordItem(const QString& iDimension) const;

  // ---- the field picker ----
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // ---- the designer ----
  bool OpenEditor(model::IDesignHost& iHost) override;
  // "Customize" beside the designer's commands.
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // A node of the database tree dropped on the view ("Dimension", "Double", "String",
  // "Subtable", "Table"; iOwner the subtable's table) or a filter component's name.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner);
  // The designer's drop onto the table: the same.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override {
    return DropNode(iKind, iName, iOwner);
  }

  // A column changed something the view shows or sends.
  void ColumnChanged(TIntTableColumn& iColumn, const QString& iName);

signals:
  // A value was refused: the message the cell editor shows.
  void WriteRefused(const QString& iMessage);
  // A written cell changed the result in place: the widgets repaint.
  void CellsChanged();

protected:
  void BeforeConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  QObject* DirectSender() override;
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>& oColumns) const override;

private:
  void PrepareSummaries();
  void RebuildModel();
  std::vector<int> SelectedRecords() const;
  data::TRowView FRows;
  std::unique_ptr<data::TRowViewModel> FModel;
  model::TShownColumns<TIntTableColumn> FShown;
  int FFocusedRow = -1, FFocusedRecord = -1, FKeptFocus = -1, FTopRecord = -1;
};

// The control on the worksheet that holds the view; it prints and exports what its view shows
// (TableGrid.cpp).
class TIntTable : public model::TComponent,
                  public model::IPrintable,
                  public model::IExportable,
                  public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IPrintable zelq::model::IExportable zelq::widgets::IPrintPages)
public:
  using TComponent::TComponent;
  TIntTableView* GetView() const;
  // The print preview (with ZELQ_PRINT_TO: that PDF); afterwards Printer holds the page setup.
  void PrintComponent(bool iDialog) override;
  // The save dialog with the grid's file kinds, the view's PrinterCaption proposed; a failure
  // is shown.
  void ExportWithDialog() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  // Aligned to its parent's client area; a view named from "Table" with one band "Standard"
  // and the view's display settings, when it has none.
  void Init(model::IDesignHost& iHost) override;
  // The "Table" picker, the worksheet's fitting filters when iData, then the field picker.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
};

widgets::TKindDescriptor TableKind();
widgets::TKindDescriptor TableViewKind();
widgets::TKindDescriptor TableColumnKind();
// The IntOptions of a table.
extern const char* const kTableIntOptions;

}  // namespace zelq::studio
