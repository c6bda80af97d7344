#pragma once
// The studio's grid chart: the holder TIntChart (the control on the worksheet, which prints,
// exports and zooms) holds exactly its view TIntChartView, which carries the query: its label
// (category) fields are the items of its Labels collection, its series TIntChartSeries are child
// components, one number field each. One CONSOLIDATE RECORDS brings a field per active label and
// per series, in the order of their lines; every reply record becomes a category (the labels'
// captions joined by "/") and every series one value a category, drawn by the chart kit in one of
// eight diagrams chosen in the chart's tool box, which also switches the data level (every record,
// or the items of one label with their values combined).
//
// Setters act only outside reading: while the worksheet reader fills a component its values are
// just stored; the frame's mkFrameLoaded then activates the view. Changes a designer makes go
// through one edit of the worksheet (one undo step, the modified mark).
//
// The view stands on the studio's shared data view (TDataView: the request, its result, Active,
// Table and Subtable, the filter references and their notices). User-interface thread only; a
// request blocks it from sending to reply.
#include <QPointer>

#include "zelq/charts/ChartModel.h"
#include "zelq/client/ChartLines.h"
#include "zelq/data/Export.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntChartView;

class TIntChartSeries : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntChartView* ChartView() const;
  client::TFieldKind Kind() const override;
  client::TFieldCalc Calc() const;
  // A new UID, kind, calculation and field, the value type "Float", the value format "#,##0", the
  // caption (the field when empty) and the display text.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // What a copy takes over (not the UID, not the caption).
  void Assign(const TIntChartSeries& iSource);
  // The display text from the caption and the groups.
  void CheckDisplayText();
  client::TBinding Binding() const;
  model::TPattern Pattern() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntChartView : public TDirectDataView,
                      public model::ISettingsHolder,
                      public model::IFieldTarget,
                      public model::IDrilldownTarget,
                      public model::IDimensionTarget,
                      public model::IDivisionTarget,
                      public model::ICustomizable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::ISettingsHolder zelq::model::IFieldTarget zelq::model::IDrilldownTarget
                   zelq::model::IDimensionTarget zelq::model::IDivisionTarget zelq::model::ICustomizable)
public:
  TIntChartView(const model::TComponentClass& iClass, QObject* iParent);

  // ---- state ----
  QVariantList Labels() const { return Value("Labels").toList(); }
  std::vector<TIntChartSeries*> Series() const { return ColumnsOf<TIntChartSeries>(); }
  TIntChartSeries* SeriesAt(int iIndex) const { return ColumnOf<TIntChartSeries>(iIndex); }
  const client::TChartData& Data() const { return FData; }
  // The active diagram's name (client::ChartDiagramNames), "" when none is active.
  QString Diagram() const;
  void SetDiagram(const QString& iName);
  // The data levels ("All" and the active labels' titles; none with fewer than two active
  // labels) and the chosen one.
  QStringList Levels() const;
  int Level() const { return FLevel; }
  void SetLevel(int iLevel);
  // What the kit draws: the chosen level of the reply in the active diagram.
  charts::TChartModel Model() const;
  // The reply record a point of the shown level stands for (-1: none).
  int RecordOf(int iPoint) const;

  // ---- the request ----
  void Disconnect() override;
  client::TChartRequest BuildRequest();

  // ---- what designers and users do ----
  void AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The new item's index, -1 when the field has a label already.
  int AddLabel(const QString& iField);
  void DeleteLabel(int iIndex);
  bool MoveLabel(int iFrom, int iTo);
  TIntChartSeries* AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                             const QString& iCaption);
  TIntChartSeries* CopyDouble(TIntChartSeries& iOld, const QString& iCaption);
  void DeleteDouble(int iIndex);
  bool MoveDouble(int iFrom, int iTo);
  void ChangeDimension(const QString& iDimension) override;
  void ChangeDivision(client::TDivision iDivision) override;
  // The reply record of the point the user clicked: its category (at the shown level) into the
  // scripts' SeriesLabel, then the labels' drill-down with it.
  void ClickRecord(int iRecord);
  // Every label's drill-down with the record the user clicked last (-1 when none).
  void Drilldown() override;
  void ClearDrilldown();
  // The run-time customize window: which labels are active, which field a series shows.
  void Customize() override;
  void CopyDrilldownNames(QStringList& ioList, const QString& iColor) const;
  QStringList DirectFields(const QStringList& iKinds) const override;

  // ---- the picker's fields ----
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  void AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // Called by a series whose value changed outside reading.
  void SeriesChanged(TIntChartSeries& iSeries, const QString& iName);

protected:
  void BeforeConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  void AfterConnect() override { TellCharts(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>&) const override { return false; }

private:
  void ClearData();
  // The kit's notice to the documents that show this chart.
  void TellCharts();
  client::TChartData FData;
  client::TChartLevel FShown;
  client::TChartRequest FRequest;
  std::vector<client::TFieldCalc> FCalcs;
  int FLevel = 0;
  int FClicked = -1;
};

class TIntChart : public model::TComponent,
                  public model::IPrintable,
                  public model::IExportable,
                  public model::IZoomable,
                  public model::ICustomizable,
                  public model::INodeDropTarget,
                  public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IPrintable zelq::model::IExportable zelq::model::IZoomable zelq::model::ICustomizable
                   zelq::model::INodeDropTarget zelq::widgets::IPrintPages)
public:
  using TComponent::TComponent;
  TIntChartView* View() const;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // A dimension becomes a label, a number a series, a table or subtable the view's, a filter a
  // reference of the view.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  // The chart as a picture of the size (the holder's size when empty).
  QImage Picture(QSize iSize = {}) const;
  // The preview (with ZELQ_PRINT_TO set: that PDF, no window) in the page setup Printer holds;
  // the setup is kept in Printer afterwards and the worksheet marked modified.
  bool Print();
  bool PDF(const QString& iFile, const QString& iOptions);
  // The chart's data (.txt, .csv, .html, .xml, .xlsx) or its picture (.png, .bmp, .svg) by the
  // file's extension; with iDialog a failure is shown and an empty name asks for one.
  bool Export(bool iDialog, const QString& iFile);
  void PrintComponent(bool iDialog) override;
  void ExportWithDialog() override;
  void OpenZoom() override;
  void Customize() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
};

// A chart's shown categories as rows of the export kit: the category text, then one number
// column per shown series.
class TChartRows : public data::IExportSource {
public:
  explicit TChartRows(charts::TChartModel iModel);
  int ColumnCount() const override { return 1 + int(FModel.Series.size()); }
  std::string Header(int c) const override;
  bool IsNumber(int c) const override { return c > 0; }
  int RowCount() const override { return int(FModel.Categories.size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  std::string_view Text(int r, int c, std::string& iScratch) const override;
  bool Number(int r, int c, double& oValue) const override;

private:
  charts::TChartModel FModel;
};

// A chart model drawn as a picture of the size (the holder control's size when empty).
QImage ChartPicture(const model::TComponent& iHolder, charts::TChartModel iModel, QSize iSize);

// The rows of the eight diagrams and the categories that every chart view of the pack's kind
// stores (Categories.*, Diagram<name>.*), in the grid chart's order.
std::vector<model::TPropertyInfo> ChartDiagramProperties();

// The kinds of the holder, its view and the view's series.
void AddGridChartKinds(widgets::TKindTable& ioTable);
extern const char* const kChartIntOptions;

}  // namespace zelq::studio
