#pragma once
// The studio's multi chart TIntMultiChart: one control on the worksheet that carries its query
// and draws it. Its label (category) fields are the items of its Labels collection; its series
// are child components of five classes (TIntAreaSeries, TIntBarSeries, TIntHorizBarSeries,
// TIntLineSeries, TIntPieSeries), one number field each, and the class is how the series is
// drawn, so kinds mix in one chart. One CONSOLIDATE RECORDS brings a field per active label and
// per number series; every reply record becomes a category (the labels' captions joined by "/")
// and one point of every series, drawn by the chart kit.
//
// The series family shares one vocabulary (UID, Kind, Field, FieldCaption, FieldCalc, …) that
// callers read and write through the helpers below, never by testing the five classes; a series
// of another class (a plain one, without the family's vocabulary) answers each helper's default.
//
// Setters act only outside reading: while the worksheet reader fills a component its values are
// just stored; the frame's mkFrameLoaded then activates the chart. The chart stands on the
// studio's shared data view (TDataView: the request, its result, Active, Table and Subtable, the
// filter references, kept here under the name "Filter", and their notices). User-interface
// thread only; a request blocks it from sending to reply.
#include <QColor>

#include "zelq/charts/ChartModel.h"
#include "zelq/client/ChartLines.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntMultiChart;

// One series of a multi chart; its class name says how it is drawn.
class TIntMultiSeries : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntMultiChart* Chart() const;
  client::TFieldKind Kind() const override;
  client::TFieldCalc Calc() const;
  charts::TSeriesKind SeriesKind() const;
  // While set, a new division is stored without a request.
  bool Updating = false;
  // The look of its class, a new UID, kind and calculation, the field, the caption (the field
  // when empty) as caption and legend title.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption, const QString& iField);
  // What another series of the family hands on: kind, field, column, calculation, sort, date
  // calculation and offset, groups; from any series the look they share (colour, marks, formats,
  // visibility). Never the UID, caption, group caption, division or CustomizeDialog.
  void Assign(const model::TComponent& iSource);
  // The legend title from the caption, the group caption rule and the groups.
  void CheckLegendTitle();
  client::TBinding Binding() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntMultiChart : public TDirectDataView,
                       public model::ISettingsHolder,
                       public model::IFieldTarget,
                       public model::IDrilldownTarget,
                       public model::IDimensionTarget,
                       public model::IDivisionTarget,
                       public model::IPrintable,
                       public model::IExportable,
                       public model::IZoomable,
                       public model::ICustomizable,
                       public model::INodeDropTarget,
                       public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IFieldTarget zelq::model::IDrilldownTarget zelq::model::IDimensionTarget
          zelq::model::IDivisionTarget zelq::model::IPrintable zelq::model::IExportable zelq::model::IZoomable
              zelq::model::ICustomizable zelq::model::INodeDropTarget zelq::widgets::IPrintPages)
public:
  TIntMultiChart(const model::TComponentClass& iClass, QObject* iParent);

  // ---- state ----
  QVariantList Labels() const { return Value("Labels").toList(); }
  std::vector<TIntMultiSeries*> Series() const { return ColumnsOf<TIntMultiSeries>(); }
  TIntMultiSeries* SeriesAt(int iIndex) const { return ColumnOf<TIntMultiSeries>(iIndex); }
  const client::TChartData& Data() const { return FData; }
  // What the kit draws: every record a category, every series of the reply its points.
  charts::TChartModel Model() const;
  // The look's colours the chart draws in (ApplySkinToChart).
  void SetSkinColors(const QColor& iBackground, const QColor& iBorder, const QColor& iText);

  // ---- the request ----
  void Disconnect() override;
  client::TChartRequest BuildRequest();

  // ---- what designers and users do ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  void AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption, const QString& iField);
  // The new item's index, -1 when the field has a label already.
  int AddLabel(const QString& iField);
  void DeleteLabel(int iIndex);
  bool MoveLabel(int iFrom, int iTo);
  // iType "Area", "Bar", "HorizBar", "Line" or "Pie" (exactly); null for another.
  TIntMultiSeries* AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iType,
                             const QString& iCaption, const QString& iField);
  // The series type dialog (the editor "TEditorMultiChartTypeForm"), preset to the last series'
  // type ("Bar" for the first); its answer in the dialogs' result text. Null when cancelled or
  // answered with no type (the worksheet is marked modified all the same).
  TIntMultiSeries* AddDoubleDialog(model::IDesignHost& iHost, client::TFieldKind iKind, client::TFieldCalc iCalc,
                                   const QString& iCaption, const QString& iField);
  // The type the dialog opens with: the last series' kind name, "Bar" without series.
  QString ProposedType() const;
  // A series of the new type in the old one's place, with its settings, the new type's look and
  // the old division; null for an unknown type (nothing changes).
  TIntMultiSeries* ChangeDouble(TIntMultiSeries& iOld, const QString& iNewType);
  TIntMultiSeries* CopyDouble(TIntMultiSeries& iOld, const QString& iCaption);
  void DeleteDouble(int iIndex);
  bool MoveDouble(int iFrom, int iTo);
  void BeginUpdate();
  void EndUpdate();
  void ChangeDimension(const QString& iDimension) override;
  void ChangeDivision(client::TDivision iDivision) override;
  // The point the user clicked: its label into the scripts' SeriesLabel, then the labels'
  // drill-down with its record.
  void PointClicked(int iRecord);
  void Drilldown() override;
  void ClearDrilldown();
  void CopyDrilldownNames(QStringList& ioList, const QString& iColor) const;
  QStringList DirectFields(const QStringList& iKinds) const override;
  // A database tree node dropped on the chart: a dimension a label, a number a bar series, a
  // table or subtable the query's; a filter component a reference.
  // A worksheet file makes a click open it; the rest as every data view's.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  // ---- the picker's fields ----
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  void AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- paper, files and zoom ----
  QImage Picture(QSize iSize = {}) const;
  bool Print();
  bool PDF(const QString& iFile, const QString& iOptions);
  // The chart's data (.txt, .csv, .html, .xml, .xlsx) or its picture (.png, .bmp, .svg).
  bool Export(bool iDialog, const QString& iFile);
  void PrintComponent(bool iDialog) override;
  void ExportWithDialog() override;
  void OpenZoom() override;
  void Customize() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Messenger(const model::TMessenger& iNotice) override;
  // Called by a series whose value changed outside reading.
  void SeriesChanged(TIntMultiSeries& iSeries, const QString& iName);

protected:
  void BeforeConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override;
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>&) const override { return false; }

private:
  TIntMultiSeries* NewSeries(const QString& iType);
  void ClearData();
  client::TChartData FData;
  client::TChartRequest FRequest;
  // The page setup of the last preview: the user's for this session, never stored.
  QString FPrintSetup;
  QColor FBackground = Qt::white, FBorder = Qt::black, FText = Qt::black;
  int FClicked = -1;
  int FUpdate = 0;
};

// ---- the series helpers: any series component, the family's vocabulary or the defaults ----

// One of the five classes of the family.
bool IsIntSeries(const model::TComponent* iSeries);
// One of the family or a plain series of one of the five drawing classes (TAreaSeries …).
bool IsChartSeries(const model::TComponent* iSeries);
// "Area", "Bar", "HorizBar", "Line", "Pie"; "None" for anything else.
QString GetSeriesKindName(const model::TComponent* iSeries);
// The family's class of a type word ("Bar" → "TIntBarSeries"), "" for another word.
QString SeriesClassOfType(const QString& iType);

void CheckIntSeriesConnect(model::TComponent* iSeries);
qlonglong GetIntSeriesColor(const model::TComponent* iSeries);
void SetIntSeriesColor(model::TComponent* iSeries, qlonglong iColor);
bool GetIntSeriesCustomizeDialog(const model::TComponent* iSeries);
client::TDateCalc GetIntSeriesDateCalc(const model::TComponent* iSeries);
void SetIntSeriesDateCalc(model::TComponent* iSeries, client::TDateCalc iCalc);
int GetIntSeriesDateOffset(const model::TComponent* iSeries);
void SetIntSeriesDateOffset(model::TComponent* iSeries, int iOffset);
client::TDivision GetIntSeriesDivision(const model::TComponent* iSeries);
void SetIntSeriesDivision(model::TComponent* iSeries, client::TDivision iDivision);
bool GetIntSeriesDivisionFixed(const model::TComponent* iSeries);
void SetIntSeriesDivisionFixed(model::TComponent* iSeries, bool iFixed);
QString GetIntSeriesField(const model::TComponent* iSeries);
void SetIntSeriesField(model::TComponent* iSeries, const QString& iField);
client::TFieldCalc GetIntSeriesFieldCalc(const model::TComponent* iSeries);
QString GetIntSeriesFieldCaption(const model::TComponent* iSeries);
void SetIntSeriesFieldCaption(model::TComponent* iSeries, const QString& iCaption);
int GetIntSeriesFieldIndex(const model::TComponent* iSeries);
void SetIntSeriesFieldIndex(model::TComponent* iSeries, int iIndex);
client::TSortOrder GetIntSeriesFieldSort(const model::TComponent* iSeries);
QString GetIntSeriesFormat(const model::TComponent* iSeries);
QVariantList GetIntSeriesGroups(const model::TComponent* iSeries);
bool HasIntSeriesGroups(const model::TComponent* iSeries);
client::TFieldKind GetIntSeriesKind(const model::TComponent* iSeries);
QString GetIntSeriesPercentFormat(const model::TComponent* iSeries);
QString GetIntSeriesUID(const model::TComponent* iSeries);
void SetIntSeriesUID(model::TComponent* iSeries, const QString& iUID);
void SetIntSeriesUpdate(model::TComponent* iSeries, bool iUpdate);
void CheckIntSeriesLegendTitle(model::TComponent* iSeries);
bool GetSeriesActive(const model::TComponent* iSeries);
void SetSeriesActive(model::TComponent* iSeries, bool iActive);
// The point's category, ": " and its value in the series' format (a horizontal bar's value is
// its X value, as every other kind's its Y value: here both are the point's value).
QString SeriesValueText(const TIntMultiChart& iChart, const model::TComponent* iSeries, int iPoint);
// The default look of the series' drawing class.
void ApplySeriesDefaults(model::TComponent* iSeries);

// The look's colours (background, border, text) for the chart: its background, frame, axes,
// texts and the series' marks (the kit draws marks in the text colour). Never stored: the look
// may change while the worksheet is open.
void ApplySkinToChart(TIntMultiChart& iChart);

// What the studio's charts on the drawing classes share: the rows of a plain series (TAreaSeries
// …) of a kind, the click action's rows, the chart's look (axes, legend, title, border) and the
// look a new chart takes (client aligned, flat, no grids, "#,##0" on the axes, legend below).
std::vector<model::TPropertyInfo> PlainSeriesProperties(charts::TSeriesKind iKind);
std::vector<model::TPropertyInfo> ChartActionProperties();
std::vector<model::TPropertyInfo> ChartLookProperties();
void InitChartLook(model::TComponent& ioChart);

// The kinds of the chart and its five series classes.
void AddMultiChartKinds(widgets::TKindTable& ioTable);

}  // namespace zelq::studio
