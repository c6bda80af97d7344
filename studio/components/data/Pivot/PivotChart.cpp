/*
 * Turns the cells a pivot's view shows into a chart and lets the user show, export, print and zoom
 * it. A view component finds its pivot by name within its own frame, follows the pivot's change
 * signal and builds a chart model on request from the view's lines and its own properties. A
 * holder component owns that view and passes it the work of drawing, files, paper and the editor
 * windows. Binding needs the pivot component to exist, so it runs on the frame's loaded and
 * refresh notices or when the name is changed outside reading. Nothing is asked of the database
 * here: without a shown, active pivot the model has no categories or series.
 */
#include "PivotChart.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <cmath>
#include <set>

#include "GridChart/GridChart.h"
#include "Image/ZoomForm.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/ChartLines.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kPivotChartIntOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
    "ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioObjectZoom,ioOverview";

namespace {

// Builds the property name of one diagram's row: "Pie" and "Active" give "DiagramPie.Active".
// Reading, writing and the one-active rule all depend on this spelling.
QString DiagramRow(const QString& iName, const QString& iRest) { return "Diagram" + iName + "." + iRest; }
bool AxisDiagram(const QString& iName) { return iName != "Pie"; }
bool BarDiagram(const QString& iName) { return iName.endsWith("Bar") || iName.endsWith("Column"); }

// A line inside groups is named by its whole path, so a path of "2023" and "Q1" reads "2023 / Q1".
// A line with an empty path takes the data field's caption instead, which keeps the chart from
// showing a nameless entry.
QString LineText(const pivot::TPivotLine& iLine, const QString& iData) {
  QStringList parts;
  for (const QString& p : iLine.Path) parts << p;
  if (parts.isEmpty()) parts << iData;
  return parts.join(" / ");
}

// The lines of an axis a chart takes: its leaves (the value lines, folded groups among them), or
// its grand totals when it has no fields.
std::vector<int> ChartLines(const std::vector<pivot::TPivotLine>& iLines) {
  // Holds positions in the view's own line list, not copies, because the cells are later read by
  // these same numbers. With the kinds value, value, grand the result is 0 and 1: the total is
  // left out, so it doesn't stand beside the parts it sums.
  std::vector<int> leaves, grand;
  for (int i = 0; i < int(iLines.size()); ++i) {
    if (iLines[std::size_t(i)].Kind == pivot::TPivotLine::lkValue) leaves.push_back(i);
    if (iLines[std::size_t(i)].Kind == pivot::TPivotLine::lkGrand) grand.push_back(i);
  }
  return leaves.empty() ? grand : leaves;
}

std::vector<TPropertyInfo> ViewProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, HolderShownProperties());
  Append(p, ChartDiagramProperties());
  Append(p, {IdentProperty("Legend.Position", "cppDefault",
                           {"cppDefault", "cppNone", "cppLeft", "cppTop", "cppRight", "cppBottom"}),
             IdentProperty("ToolBox.Visible", "tvNonEmpty", {"tvAlways", "tvNever", "tvNonEmpty"}),
             BoolProperty("ToolBox.CustomizeButton"), BoolProperty("ToolBox.DiagramSelector"),
             StringProperty("Title.Text"), IntegerProperty("OptionsView.CategoriesPerPage"),
             BoolProperty("DataController.AnsiSort")});
  // Computed from the bound pivot on each read, hence read-only and never stored; it is empty for
  // a component of another class.
  TPropertyInfo name = ComputedProperty("PivotName", pkString, "string", [](const TComponent& c) {
    auto* v = qobject_cast<const TIntPivotChartView*>(&c);
    return QVariant(v ? v->PivotName() : QString());
  });
  name.ReadOnly = true;
  name.Stored = srNever;
  Append(p, {StringProperty("Pivot"), IdentProperty("SourceData", "sdAllShown", {"sdAllShown", "sdSelected"}),
             IdentProperty("SourceForCategories", "sfcRows", {"sfcRows", "sfcColumns"}), name,
             TDataView::Property("LoadSaveSettings"), TDataView::Property("PrinterCaption")});
  return p;
}

}  // namespace

// Reads the view as it stands, so folds, filters and sorting carry over to the chart. One axis
// gives the categories and the other the series, and each series gets exactly one value per
// category, in category order.
charts::TChartModel PivotChartCells(const pivot::TPivotView& iView, bool iRowCategories, bool iSelected) {
  charts::TChartModel m;
  const auto& rows = iView.RowLines();
  const auto& columns = iView.ColumnLines();
  std::vector<int> categoryLines = ChartLines(iRowCategories ? rows : columns);
  std::vector<int> seriesLines = ChartLines(iRowCategories ? columns : rows);
  std::set<std::pair<int, int>> selected;
  if (iSelected) {
    for (const auto& cell : iView.Selection()) selected.insert(cell);
    // Only the lines that hold a selected cell.
    const auto keep = [&](std::vector<int>& ioLines, bool iRowAxis) {
      std::vector<int> kept;
      for (const int l : ioLines)
        for (const auto& [r, c] : selected)
          if ((iRowAxis ? r : c) == l) {
            kept.push_back(l);
            break;
          }
      ioLines = std::move(kept);
    };
    keep(categoryLines, iRowCategories);
    keep(seriesLines, !iRowCategories);
  }
  QString dataCaption;
  for (const pivot::TPivotViewField& f : iView.Fields())
    if (f.Engine.Area == pivot::paData && f.Engine.Visible) dataCaption = f.Caption;
  for (const int l : categoryLines)
    m.Categories << LineText((iRowCategories ? rows : columns)[std::size_t(l)], dataCaption);
  for (const int s : seriesLines) {
    charts::TChartSeries series;
    series.Caption = LineText((iRowCategories ? columns : rows)[std::size_t(s)], dataCaption);
    for (const int l : categoryLines) {
      // Puts the pair back in row, column order whichever axis gives the categories: with columns
      // as categories, l = 4 and s = 1 read row 1, column 4.
      const int r = iRowCategories ? l : s, c = iRowCategories ? s : l;
      const bool shown = !iSelected || selected.count({r, c});
      // A cell shown empty becomes a null value, not 0. This covers the zeros that the pivot hides
      // when Nulls is off.
      series.Values.push_back(shown && !iView.CellText(r, c).isEmpty() ? iView.CellValue(r, c) : charts::NullValue());
    }
    m.Series.push_back(std::move(series));
  }
  return m;
}

// ---- the view ----

void TIntPivotChartView::Bind() {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  TComponent* named = frame ? frame->FindComponent(Value("Pivot").toString()) : nullptr;
  // The frame check refuses a component that the search finds but that belongs to another frame.
  if (auto* pivot = qobject_cast<TIntPivot*>(named); pivot && FrameOf(pivot) == frame) BindTo(pivot);
  // Lets go of a pivot that no longer shares the chart's frame.
  if (FPivot && FrameOf(FPivot) != frame) BindTo(nullptr);
  // Sent even when the binding is unchanged, so a frame refresh redraws the chart too.
  emit ShownChanged();
}

void TIntPivotChartView::BindTo(TIntPivot* iPivot) {
  if (FPivot == iPivot) return;
  // The old connection must go before the new one is made; otherwise the former pivot would still
  // redraw this chart.
  disconnect(FFollow);
  FPivot = iPivot;
  if (iPivot) FFollow = connect(iPivot, &TIntPivot::ShownChanged, this, &TIntPivotChartView::ShownChanged);
  emit ShownChanged();
}

// Gives the first active diagram in the order of the name list, or an empty name when none is
// active.
QString TIntPivotChartView::Diagram() const {
  for (const std::string& d : client::ChartDiagramNames())
    if (Value(DiagramRow(QString::fromStdString(d), "Active")).toBool()) return QString::fromStdString(d);
  return {};
}

// Built afresh on each call, with no cache to invalidate. Title, legend and colours are filled in
// even when there is no data.
charts::TChartModel TIntPivotChartView::Model() const {
  charts::TChartModel m;
  if (FPivot && FPivot->ShownView() && FPivot->IsActive())
    m = PivotChartCells(*FPivot->ShownView(), Value("SourceForCategories") != "sfcColumns",
                        Value("SourceData") == "sdSelected");
  const QString diagram = Diagram();
  m.Diagram = diagram;
  m.Stacked = diagram.startsWith("Stacked");
  // The kind follows from the end of the name and the stacking from its start, so "StackedBar"
  // gives horizontal bars with Stacked set. Any name that matches no test, the empty one included,
  // falls to the pie.
  const charts::TSeriesKind kind = diagram.endsWith("Area")     ? charts::skArea
                                   : diagram.endsWith("Bar")    ? charts::skHorizBar
                                   : diagram.endsWith("Column") ? charts::skBar
                                   : diagram == "Line"          ? charts::skLine
                                                                : charts::skPie;
  const bool marks =
      !diagram.isEmpty() && Value(DiagramRow(diagram, "Values.CaptionPosition")).toString() != "cdvcpNone";
  for (charts::TChartSeries& s : m.Series) {
    s.Kind = kind;
    s.Marks = marks;
  }
  charts::GetSkinColors(m.Background, m.Border, m.Text);
  const QLocale locale;
  m.Decimal = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().front();
  m.Thousands = locale.groupSeparator().isEmpty() ? QChar(',') : locale.groupSeparator().front();
  m.Legend = Value("Legend.Position").toString() != "cppNone";
  m.Title = Value("Title.Text").toString();
  // A negative number of categories per page is raised to 0.
  m.CategoriesPerPage = std::max(0, int(Value("OptionsView.CategoriesPerPage").toLongLong()));
  m.AxisFormat = "#,###0";
  return m;
}

void TIntPivotChartView::Messenger(const TMessenger& iNotice) {
  if (iNotice.Kind == mkFrameLoaded || iNotice.Kind == mkFrameRefresh) Bind();
}

bool TIntPivotChartView::SetValue(const QString& iName, const QVariant& iValue) {
  QVariant value = iValue;
  if (iName == "Pivot") value = value.toString().trimmed();
  // Taken before the write, so that setting an equal value neither rebinds nor redraws.
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, value)) return false;
  // While the frame is being read the pivot may not exist yet, so the value is only stored; the
  // loaded notice does the binding.
  if (Reading() || old == Value(iName)) return true;
  // One diagram is active at a time.
  if (iName.startsWith("Diagram") && iName.endsWith(".Active") && Value(iName).toBool())
    for (const std::string& d : client::ChartDiagramNames())
      if (const QString row = DiagramRow(QString::fromStdString(d), "Active"); row != iName)
        TComponent::SetValue(row, false);
  if (iName == "Pivot")
    Bind();
  else
    emit ShownChanged();
  return true;
}

void TIntPivotChartView::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string section = "PivotChart_" + Name().toStdString();
  // The current diagram is the default, so a store without this entry changes nothing. "None"
  // stands for no active diagram, as SaveSettings writes it.
  const QString diagram = QString::fromStdString(
      iStore.ReadString(section, "Diagram", Diagram().isEmpty() ? "None" : Diagram().toStdString()));
  // An unknown name leaves no diagram active.
  for (const std::string& d : client::ChartDiagramNames())
    TComponent::SetValue(DiagramRow(QString::fromStdString(d), "Active"), QString::fromStdString(d) == diagram);
  // The rows above are written through the base class, which skips the signal per row; this one
  // signal covers them all.
  emit ShownChanged();
}

void TIntPivotChartView::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  ioStore.WriteString("PivotChart_" + Name().toStdString(), "Diagram",
                      Diagram().isEmpty() ? "None" : Diagram().toStdString());
}

// ---- the holder ----

TIntPivotChartView* TIntPivotChart::View() const {
  for (TComponent* c : Children())
    if (auto* v = qobject_cast<TIntPivotChartView*>(c)) return v;
  return nullptr;
}

void TIntPivotChart::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  // A holder that already has its view keeps it with its settings, so a repeated Init adds no
  // second view.
  if (View()) return;
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  auto* view =
      f ? qobject_cast<TIntPivotChartView*>(f->CreateComponent("TIntPivotChartView", *this, "PivotChart")) : nullptr;
  if (!view) return;
  std::vector<std::pair<QString, QVariant>> rows{{"DataController.AnsiSort", true},
                                                 {"ToolBox.CustomizeButton", true},
                                                 {"ToolBox.DiagramSelector", true},
                                                 {"ToolBox.Visible", "tvAlways"},
                                                 {"DiagramPie.Values.PercentageCaptionFormat", "#,##0.0 %"},
                                                 {"DiagramLine.Values.LineWidth", 2},
                                                 {"DiagramLine.Values.MarkerStyle", "cmsNone"}};
  for (const std::string& d : client::ChartDiagramNames()) {
    const QString name = QString::fromStdString(d);
    if (AxisDiagram(name)) {
      rows.emplace_back(DiagramRow(name, "AxisCategory.GridLines"), false);
      rows.emplace_back(DiagramRow(name, "AxisValue.GridLines"), false);
      rows.emplace_back(DiagramRow(name, "AxisValue.TickMarkLabelFormat"), "#,###0");
    }
    if (BarDiagram(name)) rows.emplace_back(DiagramRow(name, "Values.BorderWidth"), 0);
  }
  // The qualified call goes past the view's own SetValue, so these defaults don't cause a redraw
  // each.
  for (const auto& [name, value] : rows) view->TComponent::SetValue(name, value);
}

QImage TIntPivotChart::Picture(QSize iSize) const {
  TIntPivotChartView* view = View();
  return view ? ChartPicture(*this, view->Model(), iSize) : QImage();
}

bool TIntPivotChart::Export(const QString& iFile) {
  TIntPivotChartView* view = View();
  if (!view || iFile.isEmpty()) return false;
  const QString ext = QFileInfo(iFile).suffix().toLower();
  // Failure is the starting value, so an image that can't be written needs no branch of its own.
  data::TExportStatus status = data::esWriteFailed;
  if (ext == "png" || ext == "bmp") {
    // An existing file is removed first, which lets a file that can't be deleted be reported apart
    // from a failed write.
    if (QFileInfo::exists(iFile) && !QFile::remove(iFile))
      status = data::esDeleteFailed;
    else if (data::WriteImageFile(Picture(), iFile))
      status = data::esWritten;
  } else {
    // Other extensions export the chart's figures as rows, not its picture.
    status = data::ExportRows(TChartRows(view->Model()), iFile, view->Value("PrinterCaption").toString());
  }
  const QString message = data::ExportMessage(status, iFile);
  if (!message.isEmpty()) TDataView::ShowInfo(message);
  return status == data::esWritten;
}

void TIntPivotChart::ExportWithDialog() {
  TIntPivotChartView* view = View();
  if (!view) return;
  std::vector<data::TExportKind> kinds = data::ExportKinds(data::erGridChartView);
  // Of the chart kinds just the two image formats that Export handles itself are added to the
  // table formats.
  for (const data::TExportKind& k : data::ExportKinds(data::erChart))
    if (k.Extension == ".png" || k.Extension == ".bmp") kinds.push_back(k);
  // The dialog runs its own event loop, in which the chart may be destroyed; the guarded pointer
  // is tested before Export touches it.
  QPointer<TIntPivotChart> self(this);
  const QString file =
      widgets::AskExportFile(model::DataHost().Window, kinds, view->Value("PrinterCaption").toString());
  if (!file.isEmpty() && self) Export(file);
}

std::unique_ptr<widgets::IPageSource> TIntPivotChart::PrintPages() {
  TIntPivotChartView* view = View();
  if (!view) return nullptr;
  // Paper gets a picture of fixed size, 1600 by 1000, independent of the chart's size on screen.
  return std::make_unique<widgets::TPicturePageSource>(Picture(QSize(1600, 1000)),
                                                       view->Value("PrinterCaption").toString(), QStringList());
}

void TIntPivotChart::OpenZoom() {
  if (!View()) return;
  components::TWinZoomForm zoom(QApplication::activeWindow());
  // The form gets a function rather than a finished image, so the chart can be drawn anew for the
  // size asked. The form is modal and local, so the captured pointer isn't kept after this method.
  zoom.LoadZoom([this](const QSize& iSize) { return Picture(iSize); }, Name());
  zoom.exec();
}

bool TIntPivotChart::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  TIntPivotChartView* view = View();
  if (iCommand != "PivotReference" || !view) return false;
  return iHost.OpenEditorWindow("TEditorPivotReferenceForm", *view);
}

bool TIntPivotChart::OpenEditor(IDesignHost& iHost) {
  TIntPivotChartView* view = View();
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  // The window is asked for last, after the view, design mode and lock tests. A chart outside a
  // frame counts as not locked.
  return view && iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorPivotChartForm", *view);
}

bool TIntPivotChart::AcceptsDrop(const TDropSource&) const {
  // A pivot dropped on the chart would be placed inside it: the binding goes through Pivot.
  return false;
}

// ---- kinds ----

QWidget* MakePivotChartView(TComponent& iComponent, widgets::TWorksheetView& iSheet, QWidget* iParent);

void AddPivotChartKinds(widgets::TKindTable& ioTable) {
  TComponentClass holder = KindFromCatalogue(ioTable, "TIntPivotChart", "Pivot Chart");
  holder.IntOptions = kPivotChartIntOptions;
  holder.Properties = HolderProperties();
  holder.Create = [](const TComponentClass& cls, QObject* p) { return new TIntPivotChart(cls, p); };
  holder.Container = false;
  // Names the class registered below, the same one that Init creates; the two spellings must
  // agree.
  holder.HeldView = "TIntPivotChartView";
  ioTable.Add({"TIntPivotChart", std::move(holder), std::nullopt, MakePivotChartView});

  TComponentClass view = KindFromCatalogue(ioTable, "TIntPivotChartView", "Pivot Chart");
  view.Properties = ViewProperties();
  view.Create = [](const TComponentClass& cls, QObject* p) { return new TIntPivotChartView(cls, p); };
  view.SettingsHolder = true;
  view.Palette = {};
  // Registered without a widget maker: the holder's entry above has the one that puts the chart on
  // the worksheet.
  ioTable.Add({"TIntPivotChartView", std::move(view), std::nullopt, nullptr});
}

}  // namespace zelq::studio
