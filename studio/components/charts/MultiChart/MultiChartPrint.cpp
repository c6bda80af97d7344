// The multi chart on the worksheet, on paper, in files and enlarged: its widget (the chart
// kit's view of its model; a click on a point drills down and runs the chart's action), its
// picture under the caption and filter lines of its pages, its categories and series as rows of
// the export kit or its picture as a file, the zoom window, and the kinds of the chart and its
// five series classes.
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include "Button/Button.h"
#include "Clicks/ChartClicks.h"
#include "Image/ZoomForm.h"
#include "MultiChart.h"
#include "zelq/base/NumberText.h"
#include "zelq/charts/ChartView.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

std::vector<TPropertyInfo> MultiSeriesProperties(charts::TSeriesKind iKind);
std::vector<TPropertyInfo> MultiChartProperties();

namespace {

// The categories as rows: the category text, then one number column per series of the reply.
class TMultiChartRows : public data::IExportSource {
public:
  // The rows own their copy of the model, so a chart that changes or goes away during an export
  // cannot alter the rows being written.
  explicit TMultiChartRows(charts::TChartModel iModel) : FModel(std::move(iModel)) {}
  // Column 0 holds the categories and column c the series c - 1: with two series there are three
  // columns, and column 2 reads Series[1].
  int ColumnCount() const override { return 1 + int(FModel.Series.size()); }
  std::string Header(int c) const override {
    return c == 0 ? LnStr("Category").toStdString() : FModel.Series[std::size_t(c - 1)].Caption.toStdString();
  }
  bool IsNumber(int c) const override { return c > 0; }
  int RowCount() const override { return int(FModel.Categories.size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  // The returned view points into iScratch, so it holds only until the caller changes or reuses
  // that string. A point without a value gives an empty text, not "0".
  std::string_view Text(int r, int c, std::string& iScratch) const override {
    double v = 0;
    iScratch = c == 0 ? FModel.Categories[r].toStdString() : Number(r, c, v) ? base::FloatToText(v) : std::string();
    return iScratch;
  }
  // False for the category column and for a point that has no value: a null, or a row past the end
  // of a series with fewer values than there are categories. oValue is then left untouched.
  bool Number(int r, int c, double& oValue) const override {
    if (c <= 0) return false;
    const std::vector<double>& values = FModel.Series[std::size_t(c - 1)].Values;
    if (std::size_t(r) >= values.size() || charts::IsNull(values[std::size_t(r)])) return false;
    oValue = values[std::size_t(r)];
    return true;
  }

private:
  charts::TChartModel FModel;
};

// Paper gets a picture of this fixed size, whatever the chart's size on the worksheet; files use
// SizeOf instead.
const QSize kPrintSize(1600, 1000);

// Each side is at least 1, so a chart with Width 0 and Height 300 gives 1 x 300, never an empty
// size that a picture could not be made from.
QSize SizeOf(const TComponent& iChart) {
  return {int(std::max<qlonglong>(1, iChart.Value("Width").toLongLong())),
          int(std::max<qlonglong>(1, iChart.Value("Height").toLongLong()))};
}

// The chart kit's view of the chart's model, renewed whenever the chart shows something new.
class TMultiChartWidget : public charts::TChartView {
public:
  // The chart is held by a guarded pointer because widget and chart are destroyed independently;
  // both handlers test it before use. ViewChanged reports later changes only, so the last line
  // sets the first model itself.
  TMultiChartWidget(TIntMultiChart& iChart, QWidget* iParent) : TChartView(iParent), FChart(&iChart) {
    setObjectName("MultiChartView");
    ConnectPointClicks(*this, iChart, [this](const charts::THit& iHit) {
      if (FChart) FChart->PointClicked(iHit.Record);
    });
    connect(&iChart, &TIntMultiChart::ViewChanged, this, [this] {
      if (FChart) SetModel(FChart->Model());
    });
    SetModel(iChart.Model());
  }

private:
  QPointer<TIntMultiChart> FChart;
};

// A component of another class gets an empty widget instead of null, so the common properties can
// be applied either way.
QWidget* MakeMultiChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TIntMultiChart*>(&iComponent);
  QWidget* w = chart ? static_cast<QWidget*>(new TMultiChartWidget(*chart, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace

// An empty size, which includes the default argument, means the chart's own size on the worksheet.
// The picture is drawn by a temporary view without a parent, so it needs no widget on the screen
// and leaves a shown one alone.
QImage TIntMultiChart::Picture(QSize iSize) const {
  if (iSize.isEmpty()) iSize = SizeOf(*this);
  charts::TChartView chart;
  chart.resize(iSize);
  chart.SetModel(Model());
  return chart.Picture(iSize);
}

// Picture, caption and filter lines are taken at this call; pages already made do not follow later
// changes of the chart.
std::unique_ptr<widgets::IPageSource> TIntMultiChart::PrintPages() {
  return std::make_unique<widgets::TPicturePageSource>(Picture(kPrintSize), Value("PrinterCaption").toString(),
                                                       PrintFilterLines(this, FilterNames()));
}

// Rebuilt from the session's text on each call, which is how a setup chosen in Print's preview
// reaches a later PDF.
widgets::TPageSetup TIntMultiChart::PrintSetup() const {
  widgets::TPageSetup setup;
  setup.FromText(FPrintSetup.toStdString());
  return setup;
}

// The preview edits the local setup in place, so its text must be read back after Preview returns.
// The result is true whatever the user did there; it does not tell whether anything was printed.
bool TIntMultiChart::Print() {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  widgets::TPageSetup setup = PrintSetup();
  widgets::Preview(*pages, setup, model::DataHost().Window, widgets::ComponentPrintTexts(Name()));
  // Kept for this session as the user left it; the worksheet counts it as changed.
  FPrintSetup = QString::fromStdString(setup.ToText());
  if (TFrame* f = Frame()) f->AddModified();
  return true;
}

// Writes without a preview, with the page setup the last one left. A failure is shown to the user
// here and also returned as false.
bool TIntMultiChart::PDF(const QString& iFile, const QString& iOptions) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  QString error;
  if (widgets::WritePdf(*pages, iFile, PrintSetup(), widgets::TPdfOptions::FromText(iOptions), &error,
                        widgets::ComponentPrintTexts(Name())))
    return true;
  ShowInfo(error);
  return false;
}

bool TIntMultiChart::Export(bool iDialog, const QString& iFile) {
  // The save dialog runs while this method waits, and the chart may be deleted meanwhile; the
  // writer therefore works through a guarded pointer and not through this.
  QPointer<TIntMultiChart> chart(this);
  auto write = [chart](const QString& iName) {
    if (!chart) return data::esUnknownKind;
    // The last suffix alone decides, in any case: "Sales.2.PNG" is written as png. Whatever is no
    // picture suffix goes to the row export, which also answers for unknown kinds.
    const QString ext = QFileInfo(iName).suffix().toLower();
    if (ext != "png" && ext != "bmp" && ext != "svg")
      return data::ExportRows(TMultiChartRows(chart->Model()), iName, chart->Value("PrinterCaption").toString());
    // Removing the old file first lets a file that cannot be replaced be told apart from a failed
    // write.
    if (QFileInfo::exists(iName) && !QFile::remove(iName)) return data::esDeleteFailed;
    const QSize size = SizeOf(*chart);
    bool ok = false;
    // An svg is painted directly through the view's Render; png and bmp go through Picture. Both
    // have the chart's worksheet size.
    if (ext == "svg") {
      charts::TChartView shown;
      shown.resize(size);
      shown.SetModel(chart->Model());
      ok = data::WriteSvgFile(iName, size, chart->Value("PrinterCaption").toString(),
                              [&shown, size](QPainter& p) { shown.Render(p, QRect(QPoint(), size)); });
    } else {
      ok = data::WriteImageFile(chart->Picture(size), iName);
    }
    return ok ? data::esWritten : data::esWriteFailed;
  };
  auto show = [](const QString& iMessage) { ShowInfo(iMessage); };
  // The dialog offers the row formats first, then the picture formats, and both end in the same
  // writer.
  if (iFile.isEmpty() && iDialog) {
    std::vector<data::TExportKind> kinds = data::ExportKinds(data::erGridChartView);
    for (const data::TExportKind& k : data::ExportKinds(data::erChart)) kinds.push_back(k);
    return widgets::ExportWithSaveDialog(model::DataHost().Window, kinds, Value("PrinterCaption").toString(), write,
                                         show);
  }
  // Without a dialog a file name is required. With a name, iDialog only decides whether a failure
  // is shown; the result is the same.
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

void TIntMultiChart::PrintComponent(bool) { Print(); }

void TIntMultiChart::ExportWithDialog() { Export(true, {}); }

void TIntMultiChart::OpenZoom() {
  components::TWinZoomForm zoom(QApplication::activeWindow());
  // The zoom window calls back with the size it wants, so the chart is drawn anew at that size.
  // The callback uses this chart, which must live until exec returns.
  zoom.LoadZoom([this](const QSize& iSize) { return Picture(iSize); }, Name());
  zoom.exec();
}

void TIntMultiChart::Customize() {
  // The labels on its Dimensions page, the number series' fields on its Fields page.
  auto* dialog = new TWinCustomizeForm(DataHost().Runner, DataHost().Connection, model::DataHost().Window);
  dialog->LoadCustomize(this);
  const model::TViewChange change(*this, InDesignMode());
  dialog->exec();
}

// ---- kinds ----

namespace {

// Starts from the studio description the table already holds for the class, if there is one. The
// caption and inspector list given here only fill gaps; the class name is set in every case.
TComponentClass FromCatalogue(const widgets::TKindTable& iTable, const QString& iClass, const QString& iCaption) {
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  TComponentClass c;
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iCaption;
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn(iClass);
  return c;
}

}  // namespace

void AddMultiChartKinds(widgets::TKindTable& ioTable) {
  // Finds the presenter part of a class's existing row, so that the row added below carries it on.
  // The lookup has to happen before Add, as it does while Add's arguments are built.
  const auto presenter = [&ioTable](const QString& iClass) {
    const widgets::TKindDescriptor* r = ioTable.Find(iClass);
    return r ? r->Presenter : std::nullopt;
  };
  TComponentClass chart = FromCatalogue(ioTable, "TIntMultiChart", "Multi Chart");
  chart.IntOptions =
      "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,"
      "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectCustomize,ioObjectPrint,"
      "ioObjectExport,ioObjectZoom,ioOverview";
  chart.Properties = MultiChartProperties();
  chart.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMultiChart(cls, p); };
  chart.SettingsHolder = true;
  ioTable.Add({"TIntMultiChart", std::move(chart), presenter("TIntMultiChart"), MakeMultiChartView});
  // Pairs each class of the family with its plain drawing class and its kind; one class,
  // TIntMultiSeries, implements all five.
  const struct {
    const char* Class;
    const char* Plain;
    const char* Caption;
    charts::TSeriesKind Kind;
  } series[] = {{"TIntAreaSeries", "TAreaSeries", "Area Series", charts::skArea},
                {"TIntBarSeries", "TBarSeries", "Bar Series", charts::skBar},
                {"TIntHorizBarSeries", "THorizBarSeries", "Horizontal Bar Series", charts::skHorizBar},
                {"TIntLineSeries", "TLineSeries", "Line Series", charts::skLine},
                {"TIntPieSeries", "TPieSeries", "Pie Series", charts::skPie}};
  for (const auto& s : series) {
    // The presenter's chart holds series of the same class names: its rows stay its own.
    const widgets::TKindDescriptor* shared = ioTable.Find(s.Class);
    TComponentClass c = FromCatalogue(ioTable, s.Class, s.Caption);
    c.Properties = MultiSeriesProperties(s.Kind);
    // The inspector lists name the drawing class and the family's class apart.
    c.Ancestors = {s.Plain};
    // Replaces the list FromCatalogue may have filled in, so that rows listed under either name
    // reach the series.
    c.InspectorList = InspectorPathsFor(StudioInspectorRows(), {s.Class, s.Plain});
    c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMultiSeries(cls, p); };
    c.Image = -1;
    c.Palette = {};
    // No view factory: a series has no widget of its own, the chart's view draws it.
    ioTable.Add({s.Class, std::move(c), shared ? shared->Presenter : std::nullopt, nullptr});
  }
}

}  // namespace zelq::studio
