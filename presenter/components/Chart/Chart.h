#pragma once
// Calverin's chart TIntChart and its five series classes (TIntAreaSeries, TIntBarSeries,
// TIntHorizBarSeries, TIntLineSeries, TIntPieSeries, one C++ class under five class rows). One
// CONSOLIDATE RECORDS brings the label items' dimension lines and the series' number lines; each
// record becomes a category (the labels' caption parts joined by "/") and one point of every
// series. The chart fills a charts::TChartModel from its result, which its view, its zoom
// windows, its print and its shared picture draw at their own sizes.
//
// The label items are the Labels collection (maps by property name, changed as a whole list);
// the series are child components in series order, the order of their request lines and of the
// legend. User-interface thread only.
#include <QPointer>
#include <functional>

#include "DataShared/DataComponent.h"
#include "zelq/charts/ChartModel.h"
#include "zelq/client/PresenterChartLines.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::charts {
struct THit;
}

namespace zelq::presenter {

class TIntChart;

// The type keys of the five series classes, in the order the editors offer them.
const QStringList& SeriesTypeKeys();
// "TIntBarSeries" for "Bar" and so on; empty for any other key (compared exactly).
QString SeriesClassOfType(const QString& iType);

class TIntChartSeries : public TDataColumn {
  Q_OBJECT
public:
  using TDataColumn::TDataColumn;
  TIntChart* Chart() const;
  // "Area", "Bar", "HorizBar", "Line", "Pie" by its class.
  QString SeriesType() const;
  // The translated "Area", "Bar", "Horizontal Bar", "Line", "Pie".
  QString SeriesTypeCaption() const;
  charts::TSeriesKind SeriesKind() const;
  bool HasPattern() const;
  // A new series' binding: a new UID, the kind, calculation and field stored, the caption (the
  // field when empty) through its setter.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The binding of another series of any of the five classes, and its colour and marks: not
  // its UID, caption, group caption, division or pattern.
  void Assign(const TIntChartSeries& iSource);
  // The legend title as its groups' filters make it.
  QString LegendTitle() const;
  // One value a record of the chart's last result (NaN: a gap).
  std::vector<double> Points;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntChart : public TDataComponent,
                  public model::IZoomable,
                  public model::IDimensionTarget,
                  public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::IZoomable zelq::model::IDimensionTarget zelq::widgets::IPrintPages zelq::model::IDirectValueSource)
public:
  TIntChart(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntChart() override;

  // How a new series' type is asked (the chart type dialog, installed by the editors): the
  // proposed key in, the chosen key out, empty when cancelled.
  static std::function<QString(const QString& iProposed)>& AskSeriesType();

  std::vector<TIntChartSeries*> SeriesList() const;
  TIntChartSeries* SeriesAt(int iIndex) const;
  int SeriesIndex(const TIntChartSeries* iSeries) const;
  QVariantList Labels() const { return Value("Labels").toList(); }
  // The categories of the last result, one a record.
  const QStringList& Categories() const { return FCategories; }
  // What the view draws: the categories and one series a series, in the chart's look.
  charts::TChartModel ChartModel() const;
  // The chart laid out and drawn at that size (never a stretched copy).
  QImage Picture(const QSize& iSize, const QColor& iGround = Qt::white) const;

  void Connect() override;
  void Disconnect() override;

  // ---- labels and series ----
  // The new item's index, -1 when the field is a label already (any case).
  int AddLabel(const QString& iField);
  void DeleteLabel(int iIndex);
  void MoveLabel(int iFrom, int iTo);
  // A bar series for a number field, a label for a dimension; nothing for other kinds. Marks
  // nothing modified itself.
  void AddChartField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                     const QString& iCaption);
  // A series of the type key's class; none for any other key (the worksheet still marked
  // modified).
  TIntChartSeries* AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                             const QString& iCaption, const QString& iType);
  // The type asked first, proposed as the last series' type ("Bar" without series).
  TIntChartSeries* AddDoubleDialog(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iName,
                                   const QString& iCaption);
  // A series of the new type at the old one's place with its binding, division and colour;
  // the old one freed. None for an unknown type (nothing changed).
  TIntChartSeries* ChangeDouble(TIntChartSeries* iOld, const QString& iNewType);
  TIntChartSeries* CopyDouble(TIntChartSeries* iOld, const QString& iCaption);
  void DeleteDouble(int iIndex);
  // First and Last reconnect; Up and Down (iReconnect false) only exchange.
  void MoveSeries(int iFrom, int iTo, bool iReconnect);

  // ---- run time ----
  // A click on a point: drill-down with the left button and no Shift, Ctrl or Meta, on desktops
  // or without ZoomOnClick; then the click action on desktops.
  void PointClicked(const charts::THit& iHit, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys, QWidget* iWidget);
  // Every label item's drill-down into its filter with the record (-1: an empty selection).
  void DrilldownRecord(int iRecord);
  void ChangeDimension(const QString& iDimension) override;
  void ChangeDivision(client::TDivision iDivision) override;
  int NumberBindingCount() const override;
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;
  void OpenZoom() override;
  // Direct values over the last result, as the data table's ("#Inactive" while inactive); the
  // fields: the labels' fields when dimensions are asked for, then the captions of the series
  // of the kinds asked for (every kind without any).
  client::TValue DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseNames) const override;
  QStringList DirectFieldsOf(const std::vector<client::TFieldKind>& iKinds) const override;
  // A series' value of a point (0 first) and the points; "#Inactive" while inactive.
  client::TValue DirectRecord(const QString& iCaption, int iRecord) const override;
  // The widget that shows it (its view sets it), disabled while a phone's zoom window opens.
  QPointer<QWidget> ShownWidget;

  // ---- printing and sharing ----
  // The page: caption, filter lines and the chart (its long side drawn at 1500 pixels) on a
  // light grey ground. Nothing while inactive.
  void DrawPrintPage(QPainter& iPainter, const QSizeF& iPage, bool iPrinter) const;
  // The shared picture: 1100 by 790 (790 by 1100 in portrait), blank rows at the bottom cut.
  bool SharePicture(QImage& oImage, QString* oError = nullptr) const;
  bool PrintChart(bool iDialog);
  void Share() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;

  // ---- the grid contract it has none of ----
  QAbstractItemModel& Model() override;
  void ColumnMoved(int, int) override {}
  void SelectionChanged(int) override {}
  widgets::TCellLook ColumnLook(model::TComponent&, bool) override { return {}; }
  void Customize() override {}

  void LoadSettings(const client::TIniStore&) override {}
  void SaveSettings(client::TIniStore&) const override {}

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  void SeriesChanged(TIntChartSeries& iSeries, const QString& iName);
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  bool Updating() const { return FUpdate; }

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  void AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                 const QString& iCaption) override;
  void ColumnsChanged() override {}
  QString SectionKind() const override { return "Chart"; }

private:
  // A new series of a class under the chart (named in the frame), null outside one.
  TIntChartSeries* NewSeries(const QString& iClass);
  void FreeSeries(TIntChartSeries* iSeries);
  void ClearPoints();
  QStringList FCategories;
  std::vector<int> FLabelFields;
  bool FUpdate = false;
  std::unique_ptr<QAbstractItemModel> FEmptyModel;
};

widgets::TKindDescriptor ChartKind();
// The five series rows.
std::vector<widgets::TKindDescriptor> ChartSeriesKinds();
extern const char* const kChartIntOptions;

}  // namespace zelq::presenter
