#pragma once
// The studio's spark grid: the holder TIntSpark (the control on the worksheet) shows its one
// view TIntSparkView, which carries the settings and the request: its columns TIntSparkColumn
// are child components, its spark values the items of its Values collection (TIntSparkItem).
// One CONSOLIDATE RECORDS brings the active columns' dimension lines and the visible number
// values' lines; the reply is reshaped (data::TSparkData) into one row per combination of the
// text columns' items, whose chart column draws a small chart of every series over the chart
// column's items.
//
// Setters act only outside reading: while the worksheet reader fills a component its values are
// just stored; the frame's mkFrameLoaded then activates the view. Changes a designer makes go
// through one edit of the worksheet (one undo step, the modified mark).
//
// The view stands on the studio's shared data view (TDataView: the request, its result, Active,
// Table and Subtable, the filter references and their notices). User-interface thread only; a
// request blocks it from sending to reply.
#include <QColor>
#include <QPointer>
#include <memory>

#include "zelq/client/SparkLines.h"
#include "zelq/data/SparkData.h"
#include "zelq/data/SparkRowsModel.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/grid/SparkChart.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntSparkView;

class TIntSparkColumn : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntSparkView* SparkView() const;
  client::TFieldKind Kind() const override { return client::fkDimension; }
  bool Chart() const { return Value("Chart").toBool(); }
  bool Active() const { return Value("Active").toBool(); }
  // A new UID, the field, 80 wide, the caption (the field when empty), not editable.
  void Init(const QString& iField, const QString& iCaption);
  void Drilldown();
  // Its place among the reply's text columns (-1: none, the chart column).
  int DataIndex = -1;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

// The rows of the grid, one column a visible column of the view.
using TSparkModel = data::TSparkRowsModel;

class TIntSparkView : public TDataView,
                      public model::ISettingsHolder,
                      public model::IFieldTarget,
                      public model::IDrilldownTarget,
                      public model::IDimensionTarget,
                      public model::ISparkDimensionTarget,
                      public model::IDivisionTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::ISettingsHolder zelq::model::IFieldTarget zelq::model::IDrilldownTarget
                   zelq::model::IDimensionTarget zelq::model::ISparkDimensionTarget zelq::model::IDivisionTarget)
public:
  TIntSparkView(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntSparkView() override;

  // ---- state ----
  QVariantList Values() const { return Value("Values").toList(); }
  const data::TSparkData& Data() const { return FData; }
  TSparkModel& Model() { return *FModel; }
  // The rows as a table of their own (record i is row i) for the grid, which groups, sorts,
  // filters and finds on it: the data's text columns in order, then the chart text; null
  // without data.
  std::shared_ptr<const client::TCommandTable> RowsTable() const { return FRowsTable; }
  int RowsField(const TIntSparkColumn& iColumn) const;
  // Each series' numbers along the keys: "5, 7; 1, 2".
  QString ChartText(int iRow) const;
  widgets::TSparkSeriesType Layout() const;
  // The resolved colours of the series the data holds, in series order.
  const std::vector<widgets::TSparkSeriesColors>& SeriesColors() const { return FColors; }

  // ---- columns ----
  std::vector<TIntSparkColumn*> SparkColumns() const;
  TIntSparkColumn* Column(int iIndex) const;
  int ColumnIndex(const TIntSparkColumn* iColumn) const;
  // The column a model column shows (null out of range).
  TIntSparkColumn* ShownColumn(int iModelColumn) const;
  TIntSparkColumn* FindChartColumn() const;

  // ---- the request ----
  void Disconnect() override;
  // What Connect sends before the visual script, filter and session lines (the places set on
  // the columns and values as a connect sets them).
  client::TSparkRequest BuildRequest();

  // ---- what designers and users do ----
  TIntSparkColumn* AddColumn(const QString& iField, const QString& iCaption);
  void DeleteColumn(int iIndex);
  bool MoveColumn(int iFrom, int iTo);
  // The columns in the order a user arranged them (the user's layout, no edit of the
  // worksheet); false, and nothing changed, unless iOrder holds every column once.
  bool ArrangeColumns(const std::vector<TIntSparkColumn*>& iOrder);
  // The new value's index in Values, -1 when none was added (no number kind).
  int AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  int CopyValue(int iIndex, const QString& iCaption);
  void DeleteValue(int iIndex);
  bool MoveValue(int iFrom, int iTo);
  void AddColumnOrValue(client::TFieldKind iKind, const QString& iField, const QString& iCaption);
  // The first column of a date or time dimension becomes the chart column, 240 wide, last.
  void InitChartColumn(const QStringList& iDateTimeDimensions);
  void ChangeDimension(const QString& iDimension) override;
  void ChangeSparkDimension(const QString& iDimension) override;
  void ChangeDivision(client::TDivision iDivision) override;
  // Filters, the values' groups, the visual script.
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;
  void Drilldown() override;
  void CopyDrilldownNames(QStringList& ioList, const QString& iColor) const;
  // The grid's focused row and the selected rows (the drill-down's rows).
  void SetFocusedRow(int iRow, const std::vector<int>& iSelected = {});
  int FocusedRow() const { return FFocused; }
  const std::vector<int>& SelectedRows() const { return FSelected; }

  // ---- the picker's fields ----
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  void AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // Called by a column whose value changed outside reading.
  void ColumnChanged(TIntSparkColumn& iColumn, const QString& iName);

protected:
  void BeforeConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

private:
  void Rebuild();
  void ClearData();
  QVariantList NormalisedValues(const QVariantList& iOld, const QVariantList& iNew) const;
  data::TSparkData FData;
  std::shared_ptr<const client::TCommandTable> FRowsTable;
  std::unique_ptr<TSparkModel> FModel;
  std::vector<QPointer<TIntSparkColumn>> FShown;
  std::vector<widgets::TSparkSeriesColors> FColors;
  client::TSparkRequest FRequest;  // the places of the request sent last
  int FFocused = -1, FKeepFocused = -1;
  std::vector<int> FSelected;
};

class TIntSpark : public model::TComponent,
                  public model::IPrintable,
                  public model::IExportable,
                  public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IPrintable zelq::model::IExportable zelq::widgets::IPrintPages)
public:
  using TComponent::TComponent;
  // Its view (the first child of the view class), or null.
  TIntSparkView* View() const;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;

  // The preview (with ZELQ_PRINT_TO set: that PDF, no window) in the page setup Printer holds;
  // the setup is kept in Printer afterwards and the worksheet marked modified.
  bool Print();
  // The pages as a PDF file in the same setup (Printer unchanged); iOptions: the PDF settings
  // text. A failure's message is shown.
  bool PDF(const QString& iFile, const QString& iOptions);
  // The rows as the file's extension says (.txt, .csv, .html, .xml, .xlsx), an existing file
  // deleted first; with iDialog a failure is shown and an empty name asks for one.
  bool Export(bool iDialog, const QString& iFile);
  void PrintComponent(bool iDialog) override;
  void ExportWithDialog() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
};

// What the print and the export read of a view: its shown columns (the chart column printed as
// the row's chart, exported as one number column per series and key) and its rows.
std::unique_ptr<widgets::IPageSource> SparkPageSource(TIntSparkView& iView);
std::unique_ptr<data::IExportSource> SparkExportSource(TIntSparkView& iView);

// The kinds of the holder, its view and the view's columns.
widgets::TKindDescriptor SparkKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor SparkViewKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor SparkColumnKind(const widgets::TKindTable& iTable);
void AddSparkKinds(widgets::TKindTable& ioTable);
extern const char* const kSparkIntOptions;

// The widget of a holder: the view's grid.
QWidget* MakeStudioSparkView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
