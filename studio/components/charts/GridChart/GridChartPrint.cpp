// The grid chart on paper, in files and enlarged: its picture under the caption and filter
// lines of its pages, its categories and series as rows of the export kit or its picture as a
// file, the zoom window, and the kinds of the holder, the view and the series.
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include "GridChart.h"
#include "GridChartWidget.h"
#include "Image/ZoomForm.h"
#include "zelq/base/NumberText.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// The picture on a printed or PDF page is drawn at this size whatever the holder measures on the
// worksheet, so its proportions stay 8 to 5.
const QSize kPrintSize(1600, 1000);

}  // namespace

// The rows own their model, so a later change of the view does not reach an export in progress.
TChartRows::TChartRows(charts::TChartModel iModel) : FModel(std::move(iModel)) {}

// Column 0 is the category and column c is series c - 1: with two series, c runs from 0 to 2 and
// Header(2) reads Series[1]. The caller keeps c in that range.
std::string TChartRows::Header(int c) const {
  return c == 0 ? LnStr("Category").toStdString() : FModel.Series[std::size_t(c - 1)].Caption.toStdString();
}

// The result points into iScratch, so it holds only until the caller uses that string again. A
// missing value gives an empty text, which keeps it apart from a real 0.
std::string_view TChartRows::Text(int r, int c, std::string& iScratch) const {
  double v = 0;
  if (c == 0)
    iScratch = FModel.Categories[r].toStdString();
  else
    iScratch = Number(r, c, v) ? base::FloatToText(v) : std::string();
  return iScratch;
}

// False, with oValue untouched, for the category column, for a null and for a series shorter than
// the categories: with five categories and three values, rows 3 and 4 have no number.
bool TChartRows::Number(int r, int c, double& oValue) const {
  if (c <= 0) return false;
  const std::vector<double>& values = FModel.Series[std::size_t(c - 1)].Values;
  if (std::size_t(r) >= values.size() || charts::IsNull(values[std::size_t(r)])) return false;
  oValue = values[std::size_t(r)];
  return true;
}

// Draws through a chart widget that is never shown, so it needs the running application and the
// user-interface thread.
QImage ChartPicture(const model::TComponent& iHolder, charts::TChartModel iModel, QSize iSize) {
  // QSize counts as empty when either side is 0 or less, so 0 x 300 also takes both sides from the
  // holder. The minimum of 1 keeps a holder without a width or height from giving an empty
  // picture.
  if (iSize.isEmpty())
    iSize = QSize(std::max<qlonglong>(1, iHolder.Value("Width").toLongLong()),
                  std::max<qlonglong>(1, iHolder.Value("Height").toLongLong()));
  charts::TChartView chart;
  chart.resize(iSize);
  chart.SetModel(std::move(iModel));
  return chart.Picture(iSize);
}

QImage TIntChart::Picture(QSize iSize) const {
  TIntChartView* view = View();
  return view ? ChartPicture(*this, view->Model(), iSize) : QImage();
}

// The picture and the filter lines are taken now, so the pages do not follow later changes of the
// view. Null when the holder has no view.
std::unique_ptr<widgets::IPageSource> TIntChart::PrintPages() {
  TIntChartView* view = View();
  if (!view) return nullptr;
  return std::make_unique<widgets::TPicturePageSource>(
      Picture(kPrintSize), view->Value("PrinterCaption").toString(),
      PrintFilterLines(view, FilterNames(view->Value("Filters").toList())));
}

widgets::TPageSetup TIntChart::PrintSetup() const { return TDataView::PrinterSetup(*this); }

// The page source is a temporary that lives until the call returns; it is null when there is no
// view.
bool TIntChart::Print() { return TDataView::PreviewPages(*this, PrintPages().get()); }

bool TIntChart::PDF(const QString& iFile, const QString& iOptions) {
  return TDataView::WritePdfPages(*this, PrintPages().get(), iFile, iOptions);
}

// A given name is written at once, and iDialog then only decides whether a failure is shown. Both
// ways go through the same writer.
bool TIntChart::Export(bool iDialog, const QString& iFile) {
  TIntChartView* view = View();
  if (!view) return false;
  // The writer is handed to the save dialog, so it holds the chart weakly and looks up the view on
  // every call. If either is gone by then, it writes nothing and answers esUnknownKind.
  QPointer<TIntChart> chart(this);
  auto write = [chart](const QString& iName) {
    TIntChartView* v = chart ? chart->View() : nullptr;
    if (!v) return data::esUnknownKind;
    // Lower case lets "Chart.PNG" count as a picture. Every extension but the three picture ones
    // goes to the row export, which judges it itself.
    const QString ext = QFileInfo(iName).suffix().toLower();
    if (ext != "png" && ext != "bmp" && ext != "svg")
      return data::ExportRows(TChartRows(v->Model()), iName, v->Value("PrinterCaption").toString());
    // The old file goes first, so one that cannot be removed is reported as esDeleteFailed and not
    // as a failed write.
    if (QFileInfo::exists(iName) && !QFile::remove(iName)) return data::esDeleteFailed;
    const QSize size(std::max<qlonglong>(1, chart->Value("Width").toLongLong()),
                     std::max<qlonglong>(1, chart->Value("Height").toLongLong()));
    bool ok = false;
    // The chart paints straight into the SVG painter instead of passing through a QImage as the
    // other pictures do.
    if (ext == "svg") {
      charts::TChartView shown;
      shown.resize(size);
      shown.SetModel(v->Model());
      ok = data::WriteSvgFile(iName, size, v->Value("PrinterCaption").toString(),
                              [&shown, size](QPainter& p) { shown.Render(p, QRect(QPoint(), size)); });
    } else {
      ok = data::WriteImageFile(chart->Picture(size), iName);
    }
    return ok ? data::esWritten : data::esWriteFailed;
  };
  auto show = [](const QString& iMessage) { TDataView::ShowInfo(iMessage); };
  if (iFile.isEmpty() && iDialog) {
    // The dialog offers the kinds of both lists except .bmp, though the writer above still takes a
    // name ending in it.
    std::vector<data::TExportKind> kinds = data::ExportKinds(data::erGridChartView);
    for (const data::TExportKind& k : data::ExportKinds(data::erChart))
      if (k.Extension != ".bmp") kinds.push_back(k);
    return widgets::ExportWithSaveDialog(model::DataHost().Window, kinds, view->Value("PrinterCaption").toString(),
                                         write, show);
  }
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

void TIntChart::PrintComponent(bool) { Print(); }

void TIntChart::ExportWithDialog() { Export(true, {}); }

void TIntChart::OpenZoom() {
  if (!View()) return;
  components::TWinZoomForm zoom(QApplication::activeWindow());
  // Laid out anew at the window's size on every resize, so that its texts keep their size.
  zoom.LoadZoom([this](const QSize& iSize) { return Picture(iSize); }, Name());
  zoom.exec();
}

void TIntChart::Customize() {
  if (TIntChartView* view = View()) view->Customize();
}

void TIntChartView::Customize() {
  auto* dialog = new TWinCustomizeForm(DataHost().Runner, DataHost().Connection, model::DataHost().Window);
  dialog->LoadCustomize(this);
  // Declared before exec() and ended after it, so everything the user changes in the window falls
  // into one change.
  const model::TViewChange change(*this, InDesignMode());
  dialog->exec();
}

// ---- kinds ----

std::vector<TPropertyInfo> GridChartSeriesProperties();
std::vector<TPropertyInfo> GridChartViewProperties();

void AddGridChartKinds(widgets::TKindTable& ioTable) {
  // Copies the presenter a kind already has in the table, so that the row added below keeps it; a
  // kind not yet there gets none. Each look-up therefore comes before its Add.
  const auto row = [&ioTable](const QString& iClass) {
    const widgets::TKindDescriptor* r = ioTable.Find(iClass);
    return r ? r->Presenter : std::nullopt;
  };
  TComponentClass holder = KindFromCatalogue(ioTable, "TIntChart", "Chart");
  holder.IntOptions = kChartIntOptions;
  holder.Properties = HolderProperties();
  holder.Create = [](const TComponentClass& cls, QObject* p) { return new TIntChart(cls, p); };
  holder.Palette.FollowUp = "AfterDropData";
  holder.HeldView = "TIntChartView";
  auto presenter = row("TIntChart");
  // Only the holder has a widget factory. The view and the series pass null, as the holder's
  // widget draws them.
  ioTable.Add({"TIntChart", std::move(holder), presenter, MakeStudioChartView});

  TComponentClass view = KindFromCatalogue(ioTable, "TIntChartView", "Chart");
  view.Properties = GridChartViewProperties();
  view.Create = [](const TComponentClass& cls, QObject* p) { return new TIntChartView(cls, p); };
  view.SettingsHolder = true;
  view.Palette = {};
  presenter = row("TIntChartView");
  ioTable.Add({"TIntChartView", std::move(view), presenter, nullptr});

  TComponentClass series = KindFromCatalogue(ioTable, "TIntChartSeries", "Chart Series");
  series.Properties = GridChartSeriesProperties();
  series.Create = [](const TComponentClass& cls, QObject* p) { return new TIntChartSeries(cls, p); };
  series.Image = -1;
  series.Palette = {};
  presenter = row("TIntChartSeries");
  ioTable.Add({"TIntChartSeries", std::move(series), presenter, nullptr});
}

}  // namespace zelq::studio
