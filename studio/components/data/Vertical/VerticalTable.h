#pragma once
// The studio's vertical table TIntVerticalTable and its rows TIntVerticalTableRow: the records
// of one server table, consolidated by the server, turned on their side, every record a column
// and every row a field. It sends one CONSOLIDATE RECORDS from its rows (VerticalTableLines.h),
// shows the reply's result table through a transposing proxy (records as columns, the summary
// record last) without copying a cell, adds up its Summary rows into the summary record, writes
// a typed cell back with SET RECORD, drills down into filters when a record is focused, answers
// direct values and keeps its rows' layout per user in the worksheet's settings file.
//
// Rows are child components of the table, in row order; row i of the grid is the i-th visible
// row. Grid record i is result record i; the summary record, when there is one, follows the
// last. User-interface thread only; a request blocks it from sending to reply.
#include <QColor>
#include <memory>

#include "zelq/data/Export.h"
#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/data/TransposeModel.h"
#include "zelq/data/VerticalSummary.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

class TIntVerticalTable;

// The one threshold rule of number columns and rows: the bounds divided by the row's division
// (the server divides its values by it), the upper test first.
struct TThresholds {
  std::uint32_t TextColor, GreaterColor, LessColor;  // 536870912: the default colour
  double Greater = 0, Less = 0;
  model::TArrow GreaterArrow = model::arUp, LessArrow = model::arDown;
  model::TColumnLayout Layout = model::clText;
  static TThresholds Of(const model::TComponent& iRow, client::TDivision iDivision);
  model::TArrow Arrow(double iValue) const;
  QColor FontColor(double iValue, const QColor& iDefault) const;
  QColor SparkColor(double iValue, const QColor& iDefault) const;
};

class TIntVerticalTableRow : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntVerticalTable* Table() const;
  client::TFieldKind Kind() const override;
  bool IsDimension() const { return Kind() == client::fkDimension; }
  bool RowActive() const { return Value("Active").toBool(); }
  bool RowVisible() const { return Value("Visible").toBool(); }
  bool Summary() const { return Value("Summary").toBool(); }
  client::TDivision Division() const;
  // A row group, a date calculation or a date offset.
  // The header the grid shows (the caption the groups' filters make).
  QString Header() const { return FHeader.isEmpty() ? FieldCaption() : FHeader; }
  // The row's sum over the records, as the last summary left it.
  double SummaryValue = 0;

  // A new row's kind, calculation, field and caption (the field when empty): a new UID,
  // editing off, automatic height, number rows formatted "#,##0".
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The properties of another row (not its FieldCaption, UID, Summary or DrilldownFilter).
  void Assign(const TIntVerticalTableRow& iSource);
  void CheckCaption();
  // The row as its request line sees it; its groups' texts taken in its worksheet.
  client::TBinding Binding() const;
  TThresholds Thresholds() const { return TThresholds::Of(*this, Division()); }
  // The row's drill-down into its DrilldownFilter for a grid record (-1: none).
  void Drilldown(int iRecord);
  bool SetValue(const QString& iName, const QVariant& iValue) override;

private:
  QString FHeader;
};

class TIntVerticalTable : public TDirectDataView,
                          public model::ISettingsHolder,
                          public model::IInputTarget,
                          public model::IDrilldownTarget,
                          public model::IDimensionTarget,
                          public model::IDivisionTarget,
                          public model::IPrintable,
                          public model::IExportable,
                          public widgets::IPrintPages,
                          public model::IFieldTarget,
                          public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IInputTarget zelq::model::IDrilldownTarget zelq::model::IDimensionTarget
          zelq::model::IDivisionTarget zelq::model::IPrintable zelq::model::IExportable zelq::widgets::IPrintPages
              zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TIntVerticalTable(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntVerticalTable() override;

  std::vector<TIntVerticalTableRow*> Rows() const;
  TIntVerticalTableRow* Row(int iIndex) const;
  // The row a grid row shows (visible rows in order), and back.
  TIntVerticalTableRow* ShownRow(int iGridRow) const;
  int GridRowOf(const TIntVerticalTableRow* iRow) const;
  // The grid's model: one row a visible row, one column a record, the summary record last.
  data::TTransposeProxy& Model() { return FProxy; }
  // The grid record that holds the summary, -1 when none.
  int SummaryRecord() const { return FSummaryRecord; }
  int RecordCount() const { return FRecords.RowCount(); }
  // The focused grid record (-1: none); focusing another drills down.
  int FocusedRecord() const { return FFocused; }
  void FocusRecord(int iRecord);
  // A row's value in a record as the grid shows it (numbers by the row's Format).
  QString CellText(const TIntVerticalTableRow& iRow, int iRecord) const;
  client::TValue CellValue(const TIntVerticalTableRow& iRow, int iRecord) const;

  // The first row whose FieldCaption equals the text (trimmed, any case), or null.
  TIntVerticalTableRow* FindRow(const QString& iCaption) const;
  TIntVerticalTableRow* AddRow(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                               const QString& iCaption);
  TIntVerticalTableRow* CopyRow(TIntVerticalTableRow* iOld, const QString& iCaption);
  void DeleteRow(int iIndex);
  // The row to place iTo (row indexes); the request reruns when active.
  bool MoveRow(int iFrom, int iTo);
  void ChangeDimension(const QString& iDimension) override;
  // Every number row whose division differs and is not fixed takes it; one rerun for all.
  void ChangeDivision(client::TDivision iDivision) override;
  void Drilldown() override;
  // A node of the database tree dropped on it ("Dimension", "Double", "String", "Subtable",
  // "Table"; iOwner the subtable's table) or a filter component's name ("Filter").
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner);
  // The designer's drop onto the table: the same.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override {
    return DropNode(iKind, iName, iOwner);
  }
  // The field picker's fields as rows (the kind and calculation words of the row's Kind and
  // Calc), and its connect.
  void AddRow(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // The summary record recomputed from the result (nothing without one).
  void UpdateSummary();
  // Editing a cell: a value row (number or text), a record focused that is not the summary,
  // and the grid's and the row's Editing on.
  bool CanEdit(const TIntVerticalTableRow& iRow, int iRecord) const;
  // A typed value written back (SET RECORD); on success the shown value and the summary follow
  // without a new request. False when it was refused: "Invalid number." for a number row's
  // text that is none (nothing sent), or the server's answer; the cell then stays in editing.
  bool WriteValue(TIntVerticalTableRow& iRow, int iRecord, const QString& iText);
  // The text a refused cell is opened again with (once), or null.
  bool TakeRefused(const TIntVerticalTableRow& iRow, int iRecord, QString& oText);

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  QString RowSection(const TIntVerticalTableRow& iRow) const;

  // The cell spark of a row's record: its SparkFields that are number fields of the result, each
  // value in the row's spark colour; false without a result or outside the records.
  bool LoadSpark(const TIntVerticalTableRow& iRow, int iRecord, const QColor& iDefault,
                 model::TGridSpark& oSpark) const;

  // ---- printing and export ----
  // The print preview (ZELQ_PRINT_TO: that PDF without a window); afterwards the page setup is
  // kept in Printer and the worksheet is modified.
  void Print();
  // A PDF file without a dialog, by the PDF options text; Printer is left as it is.
  bool PDF(const QString& iFile, const QString& iOptions, QString* oError = nullptr);
  // What the grid shows (its row captions first, a column a record, the summary record last) in
  // the file kind of its extension; the message of a failure shown.
  bool Export(const QString& iFile);
  // The preview of a button's or the component menu's Print; the save dialog with the vertical
  // grid's file kinds, PrinterCaption proposed.
  void PrintComponent(bool) override { Print(); }
  void ExportWithDialog() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  // Printer as the report link reads and writes it.
  widgets::TPrinterText PrinterText();

  // ---- the designer and the windows ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  void OpenInput() override;

  // As every data view's, and the summary record and the records gone.
  void Disconnect() override;
  // A row changed: the effects of its setters on the table.
  void RowChanged(TIntVerticalTableRow& iRow, const QString& iName);
  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>& oColumns) const override;
  void BeforeConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

private:
  void RebuildModel();
  std::vector<data::TSummaryRow> SummaryRows() const;
  data::TRowView FRecords;
  std::unique_ptr<data::TRowViewModel> FSource;
  data::TTransposeProxy FProxy;
  std::vector<QPointer<TIntVerticalTableRow>> FShown;
  std::vector<client::TValue> FSummary;  // a cell a row (Rows() order)
  int FSummaryRecord = -1;
  int FFocused = -1;
  int FKeptFocus = -1;
  bool FDrilling = false;
  struct {
    QPointer<TIntVerticalTableRow> Row;
    int Record = -1;
    QString Text;
  } FRefused;
};

// The grid as the exports read it: a row a shown row (its caption first), a column a record.
class TVerticalExportSource : public data::IExportSource {
public:
  explicit TVerticalExportSource(TIntVerticalTable& iTable) : FTable(iTable) {}
  int ColumnCount() const override { return FTable.Model().columnCount() + 1; }
  std::string Header(int iColumn) const override;
  bool IsNumber(int iColumn) const override { return iColumn > 0; }
  bool IsNumberCell(int iRow, int iColumn) const override;
  int RowCount() const override { return FTable.Model().rowCount(); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int iRow, int iColumn, double& oValue) const override;

private:
  TIntVerticalTable& FTable;
};

widgets::TKindDescriptor VerticalTableKind();
widgets::TKindDescriptor VerticalTableRowKind();
extern const char* const kVerticalTableIntOptions;

// The grid of a vertical table on a worksheet (the view factory of its kind).
QWidget* MakeVerticalTableView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
