#pragma once
// The charts that draw a spreadsheet's range instead of asking the server: TIntSpreadSheetChart
// (one series a value column of a defined name's range, titles in its first row, labels in its
// first column) and TIntSpreadSheetWaterfall (one step a row: label, amount, bar text, colour;
// six fixed series: zero line, running total, and rising and falling bars on invisible bases).
// Their series are child components of the plain drawing classes TAreaSeries … TPieSeries.
//
// `DefinedName` is "<spreadsheet>=<name>": the spreadsheet component on the chart's worksheet
// and a workbook-wide name of its workbook. Both charts redraw (Connect) on the worksheet's
// load and refresh notices, on a change notice of their spreadsheet and when a property that
// shapes them changes. User-interface thread only.
#include <QColor>
#include <functional>
#include <vector>

#include "zelq/charts/ChartModel.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Component.h"
#include "zelq/model/Messenger.h"
#include "zelq/sheet/Workbook.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

// How a chart finds the workbook of the spreadsheet named iName on its own worksheet; null when
// the worksheet holds no spreadsheet of that name. Without a lookup of its own (a test's) it is
// the TIntSpreadSheet of that name on the chart's worksheet.
using TSheetBookLookup = std::function<const sheet::TWorkbook*(const model::TComponent& iChart, const QString& iName)>;
void SetSheetBookLookup(TSheetBookLookup iLookup);
const sheet::TWorkbook* FindSheetBook(const model::TComponent& iChart, const QString& iName);

// A defined name's cells: its workbook, the sheet's index and the area.
struct TSheetRange {
  const sheet::TWorkbook* Book = nullptr;
  std::int32_t Sheet = -1;
  sheet::TArea Area;
  std::int32_t Rows() const { return Area.Bottom - Area.Top + 1; }
  std::int32_t Columns() const { return Area.Right - Area.Left + 1; }
  // The cell at a row and column counted from 1 within the range; null when there is none.
  const sheet::TCellData* Cell(std::int32_t iRow, std::int32_t iColumn) const;
  // The cell's value (empty without a cell), its shown text ("" without a cell) and its number
  // (false when it holds none).
  sheet::TValue Value(std::int32_t iRow, std::int32_t iColumn) const;
  QString Text(std::int32_t iRow, std::int32_t iColumn) const;
  bool Number(std::int32_t iRow, std::int32_t iColumn, double& oValue) const;
};

// The range DefinedName names. "Invalid spreadsheet "%S"." or "Invalid spreadsheet name "%S"."
// goes to oMessage when the spreadsheet or the name is missing; an unreadable reference fails
// without one.
bool FindSheetRange(const model::TComponent& iChart, const QString& iDefinedName, TSheetRange& oRange,
                    QString& oMessage);

// A series of a plain drawing class: its values come from its chart, which redraws when one
// of its properties changes.
class TPlainSeries : public model::TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

// What both charts share: the look of the multi chart, the notices, the picture, print, export
// and zoom, and the designer's hooks.
class TSheetChart : public model::TComponent,
                    public model::IMessengerReceiver,
                    public model::IPrintable,
                    public model::IExportable,
                    public model::IZoomable,
                    public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver zelq::model::IPrintable zelq::model::IExportable zelq::model::IZoomable
                   zelq::widgets::IPrintPages)
public:
  using TComponent::TComponent;

  std::vector<model::TComponent*> Series() const { return Children(); }
  QString SpreadSheetName() const;
  // Draws the range again (nothing while the worksheet loads or reads).
  virtual void Connect() = 0;
  virtual charts::TChartModel Model() const = 0;
  // The message of the last redraw that found no spreadsheet or name ("" none).
  QString LastMessage() const { return FMessage; }
  // The label of the point last clicked with the left button alone, which the click also leaves
  // in the scripts' SeriesLabel.
  QString ClickedLabel() const { return FClicked; }
  void PointClicked(int iSeries, int iPoint);
  // The label of a series' point; empty where it has none.
  virtual QString PointLabel(int iSeries, int iPoint) const = 0;

  void SetSkinColors(const QColor& iBackground, const QColor& iBorder, const QColor& iText);
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate();
  bool Updating() const { return FUpdate > 0; }

  void Init(model::IDesignHost& iHost) override;
  // The defined-name picker, modal; it writes DefinedName.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  void Messenger(const model::TMessenger& iNotice) override;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // Called by a series whose property changed outside reading.
  void SeriesChanged() { emit ViewChanged(); }

  QImage Picture(QSize iSize = {}) const;
  bool Print();
  bool PDF(const QString& iFile, const QString& iOptions);
  // The picture (.png, .bmp, .svg) or the shown points as rows (.txt, .csv, .html, .xml, .xlsx).
  bool Export(bool iDialog, const QString& iFile);
  void PrintComponent(bool iDialog) override;
  void ExportWithDialog() override;
  void OpenZoom() override;
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;

signals:
  void ViewChanged();

protected:
  // The names whose change redraws.
  virtual bool Redraws(const QString& iName) const;
  // The look's colours into a model, and the chart's own switches.
  void ApplyLook(charts::TChartModel& ioModel) const;
  // The series Connect adds: a plain series of the type with a unique name, the type's look.
  model::TComponent* NewSeries(const QString& iType);
  bool Blocked() const;
  void Report(const QString& iMessage);
  QColor FBackground = Qt::white, FBorder = Qt::black, FText = Qt::black;

private:
  QString FMessage, FClicked, FPrintSetup;
  int FUpdate = 0;
};

class TIntSpreadSheetChart : public TSheetChart {
  Q_OBJECT
public:
  TIntSpreadSheetChart(const model::TComponentClass& iClass, QObject* iParent);
  void Connect() override;
  charts::TChartModel Model() const override;
  // The editor.
  bool OpenEditor(model::IDesignHost& iHost) override;
  // A plain series of the type ("Area", "Bar", "HorizBar", "Line", "Pie") in the old one's
  // place with its settings and the new type's look; null for another type (nothing changes).
  model::TComponent* ChangeSeries(model::TComponent& iOld, const QString& iNewType);
  const QStringList& Labels() const { return FLabels; }
  QString PointLabel(int iSeries, int iPoint) const override;

private:
  QStringList FLabels;
  std::vector<std::vector<double>> FValues;
};

// One drawn row of a waterfall: its amount, the running total after it and its bar text.
struct TWaterfallValue {
  double Amount = 0;
  double Total = 0;
  QString Text;
};
using TWaterfallValues = std::vector<TWaterfallValue>;

// A waterfall cell's own colour (studio encoding): a number, "$" and hexadecimal digits, or a
// colour name; false when the cell gives none. An unknown word gives clNone.
bool WaterfallColor(const TSheetRange& iRange, std::int32_t iRow, std::int32_t iColumn, std::uint32_t& oColor);

class TIntSpreadSheetWaterfall : public TSheetChart {
  Q_OBJECT
public:
  TIntSpreadSheetWaterfall(const model::TComponentClass& iClass, QObject* iParent);
  void Init(model::IDesignHost& iHost) override;
  void Connect() override;
  charts::TChartModel Model() const override;
  // The defined-name picker with the current name.
  bool OpenEditor(model::IDesignHost& iHost) override;
  // The six series of their classes in their order, made anew when the chart holds others.
  void InitSeries();
  const TWaterfallValues& Steps() const { return FSteps; }
  // A step's label on the bars; the two lines' points have none.
  QString PointLabel(int iSeries, int iPoint) const override;

protected:
  bool Redraws(const QString& iName) const override;

private:
  QStringList FLabels;
  TWaterfallValues FSteps;
  // Per bar series (2 … 5): each step's value and colour (clNone where it has none).
  std::vector<double> FBars[4];
  std::vector<std::uint32_t> FColors[4];
};

// The two charts and the five plain series classes.
void AddSpreadSheetChartKinds(widgets::TKindTable& ioTable);

}  // namespace zelq::studio
