// The spreadsheet charts on the worksheet, on paper, in files and enlarged, and their kinds with
// the five plain series classes.
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include "Button/Button.h"
#include "Clicks/ChartClicks.h"
#include "Image/ZoomForm.h"
#include "MultiChart/MultiChart.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/Colors.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Pixel size of the picture put on paper and into PDF files, so a printed chart has the same
// detail however small it stands on the worksheet. Export uses the chart's own size instead.
const QSize kPrintSize(1600, 1000);

// The chart's Width and Height in pixels, raised to at least 1 so that a picture never gets an
// empty size: Width 0 and Height 300 give 1 by 300.
QSize SizeOf(const TComponent& iChart) {
  return {int(std::max<qlonglong>(1, iChart.Value("Width").toLongLong())),
          int(std::max<qlonglong>(1, iChart.Value("Height").toLongLong()))};
}

// The chart kit's view of the chart's model, renewed whenever the chart shows something new. A
// left click without keys on a point keeps its label and runs the chart's action.
class TSheetChartWidget : public charts::TChartView {
public:
  TSheetChartWidget(TSheetChart& iChart, QWidget* iParent) : TChartView(iParent), FChart(&iChart) {
    setObjectName("SheetChartView");
    // The chart can be deleted while this widget still stands, so both handlers test FChart before
    // they use it.
    ConnectPointClicks(*this, iChart, [this](const charts::THit& iHit) {
      if (FChart) FChart->PointClicked(iHit.Series, iHit.Point);
    });
    // SetModel takes a model computed at that moment, so a later change of the chart shows only
    // when Model() is asked again. With this as the context, Qt drops the connection when the
    // widget dies.
    connect(&iChart, &TSheetChart::ViewChanged, this, [this] {
      if (FChart) SetModel(FChart->Model());
    });
    SetModel(iChart.Model());
  }

private:
  // Turns null by itself when the chart is destroyed. The widget belongs to its parent widget, not
  // to the chart.
  QPointer<TSheetChart> FChart;
};

// The view factory of both chart kinds. A component that is no TSheetChart still gets a bare
// widget, so the caller receives a widget in either case.
QWidget* MakeSheetChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TSheetChart*>(&iComponent);
  QWidget* w = chart ? static_cast<QWidget*>(new TSheetChartWidget(*chart, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace

// Paints through a temporary view that is never shown, so it also works for a chart without a
// widget on a worksheet. The default iSize is invalid, hence empty, and falls back to the chart's
// own size.
QImage TSheetChart::Picture(QSize iSize) const {
  if (iSize.isEmpty()) iSize = SizeOf(*this);
  charts::TChartView chart;
  chart.resize(iSize);
  chart.SetModel(Model());
  return chart.Picture(iSize);
}

std::unique_ptr<widgets::IPageSource> TSheetChart::PrintPages() {
  return std::make_unique<widgets::TPicturePageSource>(Picture(kPrintSize), Value("PrinterCaption").toString(),
                                                       QStringList());
}

widgets::TPageSetup TSheetChart::PrintSetup() const {
  widgets::TPageSetup setup;
  setup.FromText(FPrintSetup.toStdString());
  return setup;
}

// The preview works on a local setup, whose text is then kept in FPrintSetup. The next Print and
// PDF start from it through PrintSetup.
bool TSheetChart::Print() {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  widgets::TPageSetup setup = PrintSetup();
  widgets::Preview(*pages, setup, model::DataHost().Window, widgets::ComponentPrintTexts(Name()));
  FPrintSetup = QString::fromStdString(setup.ToText());
  // The worksheet is marked modified after the preview; a chart outside a frame skips this.
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this))) f->AddModified();
  return true;
}

// Writes the same picture page as Print, with the setup the last preview left. A failure is shown
// to the user and gives false.
bool TSheetChart::PDF(const QString& iFile, const QString& iOptions) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  QString error;
  if (widgets::WritePdf(*pages, iFile, PrintSetup(), widgets::TPdfOptions::FromText(iOptions), &error,
                        widgets::ComponentPrintTexts(Name())))
    return true;
  ShowDataMessage(error);
  return false;
}

bool TSheetChart::Export(bool iDialog, const QString& iFile) {
  // The save dialog runs while the chart could be deleted, so the writer holds a guarded pointer
  // and tests it before use.
  QPointer<TSheetChart> chart(this);
  auto write = [chart](const QString& iName) {
    if (!chart) return data::esUnknownKind;
    const QString ext = QFileInfo(iName).suffix().toLower();
    if (ext != "png" && ext != "bmp" && ext != "svg") return data::esUnknownKind;
    // The kind is checked before this removal, so a refused extension leaves an existing file
    // untouched. A file that can't be removed has its own status, apart from a failed write.
    if (QFileInfo::exists(iName) && !QFile::remove(iName)) return data::esDeleteFailed;
    const QSize size = SizeOf(*chart);
    bool ok = false;
    // An SVG is drawn through a painter to keep its shapes as vectors; the other two kinds are
    // written from the pixel picture.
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
  auto show = [](const QString& iMessage) { ShowDataMessage(iMessage); };
  // An empty file name with iDialog asks the user for one, and without iDialog it fails at once. A
  // given name is written directly, and iDialog then decides whether a failure is shown.
  if (iFile.isEmpty() && iDialog)
    return widgets::ExportWithSaveDialog(model::DataHost().Window, data::ExportKinds(data::erChart),
                                         Value("PrinterCaption").toString(), write, show);
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

void TSheetChart::PrintComponent(bool) { Print(); }

void TSheetChart::ExportWithDialog() { Export(true, {}); }

// The form gets a function instead of a finished picture, so it can ask for one drawn at the size
// it needs. The function uses this chart, and the form ends with this call.
void TSheetChart::OpenZoom() {
  components::TWinZoomForm zoom(QApplication::activeWindow());
  zoom.LoadZoom([this](const QSize& iSize) { return Picture(iSize); }, Name());
  zoom.exec();
}

// ---- kinds ----

namespace {

const char* const kSheetChartIntOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,"
    "ioEditClear,ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioObjectZoom,ioOverview";

// Starts from a copy of the class the table already holds, if there is one. The class name is set
// in either case, while the caption and inspector list fill in only where the copy has none.
TComponentClass FromCatalogue(const widgets::TKindTable& iTable, const QString& iClass, const QString& iCaption) {
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  TComponentClass c;
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iCaption;
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn(iClass);
  return c;
}

std::vector<TPropertyInfo> SheetChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  Append(p, ChartActionProperties());
  Append(p, ChartLookProperties());
  Append(p, {Typed(StringProperty("DefinedName"), "string"), BoolProperty("Nulls", true), BoolProperty("ValueHint"),
             Typed(StringProperty("PrinterCaption"), "string"), StringsProperty("Help")});
  return p;
}

// Stairs and ZeroLine are the Active state of the waterfall's second and first series.
TPropertyInfo LineSwitch(const QString& iName, int iSeries) {
  TPropertyInfo p = ComputedProperty(
      iName, pkBool, "Boolean",
      [iSeries](const TComponent& c) {
        const std::vector<TComponent*> series = c.Children();
        // The line must exist and still be a TLineSeries, since the chart's children can be
        // changed by hand. Otherwise the switch reads false, and setting it is refused.
        return QVariant(int(series.size()) > iSeries && series[std::size_t(iSeries)]->ClassName() == "TLineSeries" &&
                        series[std::size_t(iSeries)]->Value("Active").toBool());
      },
      [iSeries](TComponent& c, const QVariant& v) {
        const std::vector<TComponent*> series = c.Children();
        if (int(series.size()) <= iSeries || series[std::size_t(iSeries)]->ClassName() != "TLineSeries") return false;
        return series[std::size_t(iSeries)]->SetValue("Active", v.toBool());
      });
  // The state is written with the series as its Active property, so storing the switch too would
  // keep the same fact twice.
  p.Stored = srNever;
  return p;
}

// The colour numbers hold blue, green and red from the high byte down: 5287936 is hexadecimal
// 50B000, so red 00, green B0, blue 50, and 192 is C0, a pure dark red.
std::vector<TPropertyInfo> WaterfallProperties() {
  std::vector<TPropertyInfo> p = SheetChartProperties();
  Append(p,
         {Typed(StringProperty("Format"), "string"), Typed(IntegerProperty("PositiveColor", 5287936), "TColor"),
          Typed(IntegerProperty("NegativeColor", 192), "TColor"), LineSwitch("Stairs", 1), LineSwitch("ZeroLine", 0)});
  return p;
}

}  // namespace

void AddSpreadSheetChartKinds(widgets::TKindTable& ioTable) {
  TComponentClass chart = FromCatalogue(ioTable, "TIntSpreadSheetChart", "Spreadsheet Chart");
  chart.IntOptions = kSheetChartIntOptions;
  chart.Properties = SheetChartProperties();
  chart.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSpreadSheetChart(cls, p); };
  ioTable.Add({"TIntSpreadSheetChart", std::move(chart), std::nullopt, MakeSheetChartView});
  TComponentClass waterfall = FromCatalogue(ioTable, "TIntSpreadSheetWaterfall", "Spreadsheet Waterfall");
  waterfall.IntOptions = kSheetChartIntOptions;
  waterfall.Properties = WaterfallProperties();
  waterfall.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSpreadSheetWaterfall(cls, p); };
  ioTable.Add({"TIntSpreadSheetWaterfall", std::move(waterfall), std::nullopt, MakeSheetChartView});
  // One TPlainSeries class serves these five kinds; they differ in class name, caption and the
  // properties their Kind gives.
  const struct {
    const char* Class;
    const char* Caption;
    charts::TSeriesKind Kind;
  } series[] = {{"TAreaSeries", "Area Series", charts::skArea},
                {"TBarSeries", "Bar Series", charts::skBar},
                {"THorizBarSeries", "Horizontal Bar Series", charts::skHorizBar},
                {"TLineSeries", "Line Series", charts::skLine},
                {"TPieSeries", "Pie Series", charts::skPie}};
  for (const auto& s : series) {
    TComponentClass c = FromCatalogue(ioTable, s.Class, s.Caption);
    c.Properties = PlainSeriesProperties(s.Kind);
    c.InspectorList = InspectorPathsFor(StudioInspectorRows(), {s.Class});
    c.Create = [](const TComponentClass& cls, QObject* p) { return new TPlainSeries(cls, p); };
    c.Image = -1;
    c.Palette = {};
    // No view factory is given: a series has no widget of its own, its chart draws it.
    ioTable.Add({s.Class, std::move(c), std::nullopt, nullptr});
  }
}

}  // namespace zelq::studio
