/*
 * Shows how the numeric fields of a table are spread over one dimension, as a grid and as a chart
 * of the same rows. LoadDistribution is the entry point: it lists the table's numeric fields, then
 * RunDistribution sends one request covering them all and keeps the reply in FCommand. Picking
 * another field rebuilds both views from that reply through ShowFieldDistribution, without a new
 * request. The toolbar choices for decimals, page size and diagram adjust the views in place.
 * FormCreate restores those choices from the host's settings store and FormClose writes them back
 * once, whichever way the window goes away.
 */
#include "zelq/studio/DataDistributionForm.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/charts/ChartView.h"
#include "zelq/client/ConsoleLines.h"
#include "zelq/client/DistributionLines.h"
#include "zelq/client/FilterLines.h"
#include "zelq/data/Export.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DataDistributionSaveForm.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// Key for the window position; saving and loading must pass the same value or the stored position
// is not found again.
const char* const kClass = "TDataDistributionForm";
// Root of the settings sections. Section("Menu") gives Form\DataDistributionForm\Menu, and
// changing this text orphans settings already stored.
const QString kSection = "Form\\DataDistributionForm";
// Page sizes for the chart, to which FormCreate appends a translated "All" as the last entry. The
// chosen index is what gets stored, so reordering or inserting entries changes the meaning of
// saved settings.
const char* const kMaxRecords[] = {"10", "20", "30", "40", "50"};
// The diagram selector's entries and the series kind each draws.
struct TDiagram {
  // Untranslated name: the selector shows it through LnStr, while the chart model receives it as
  // it stands.
  const char* Name;
  charts::TSeriesKind Kind;
};
// Indexed directly by the selector's current index, which is also the stored setting, so the order
// matters. "Bar" draws horizontal bars and "Column" the upright kind, skBar.
const TDiagram kDiagrams[] = {{"Bar", charts::skHorizBar},
                              {"Column", charts::skBar},
                              {"Line", charts::skLine},
                              {"Area", charts::skArea},
                              {"Pie", charts::skPie}};

QString Section(const char* iSub) { return kSection + "\\" + iSub; }

// Stacks a toolbar over a body without margins. The layout hands both widgets to the new page as
// their parent, and the stretch of 1 gives the body the spare height.
QWidget* Page(QToolBar* iBar, QWidget* iBody, const char* iName) {
  auto* page = new QWidget;
  page->setObjectName(iName);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(iBar);
  layout->addWidget(iBody, 1);
  return page;
}

}  // namespace

// Builds the widgets, connects the signals and calls FormCreate last, because that reads and sets
// the widgets made here. The window deletes itself on close, so it must be created with new and
// callers must not keep a plain pointer past closing.
TDataDistributionForm::TDataDistributionForm(TToolHost iHost, QWidget* iParent)
    : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataDistributionForm");
  setWindowTitle(LnStr("Distribution"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(860, 540);

  GridFieldsView = new QTreeWidget;
  GridFieldsView->setObjectName("GridFieldsView");
  GridFieldsView->setHeaderLabels({LnStr("Field")});
  GridFieldsView->setRootIsDecorated(false);
  GridFieldsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridFieldsView->setMinimumWidth(80);

  BarTable = ToolBar(this, "BarTable", "Table");
  MenuTablePrint = ToolAction(this, "MenuTablePrint", "Print", nullptr, BarTable);
  MenuTableExport = ToolAction(this, "MenuTableExport", "Export", nullptr, BarTable);
  BarTable->addSeparator();
  MenuTableDecimalPlaces = ToolBarList(BarTable, "MenuTableDecimalPlaces", "Decimal Places");
  for (const char* p : kDecimalPlaces) MenuTableDecimalPlaces->addItem(p);
  BarTable->addSeparator();
  MenuTableSaveDistribution = ToolAction(this, "MenuTableSaveDistribution", "Save Distribution", nullptr, BarTable);
  // F5 is given to this action and not to the chart's refresh, as two actions sharing one key can
  // make a Qt shortcut ambiguous, and then neither triggers.
  MenuTableRefresh = ToolAction(this, "MenuTableRefresh", "Refresh", "F5", BarTable);

  GridTableView = new widgets::TBandedView;
  GridTableView->setObjectName("GridTableView");
  widgets::TBandedOptions o;
  o.Editing = false;
  o.FindPanel = true;
  o.FilterBox = false;
  // The footer and group footers show the count and sum set in ApplyDecimalPlaces.
  o.Footer = true;
  o.GroupFooters = true;
  o.GroupByBox = false;
  GridTableView->SetOptions(o);
  TabTable = Page(BarTable, GridTableView, "TabTable");

  BarChart = ToolBar(this, "BarChart", "Chart");
  MenuChartPrint = ToolAction(this, "MenuChartPrint", "Print", nullptr, BarChart);
  MenuChartExport = ToolAction(this, "MenuChartExport", "Export", nullptr, BarChart);
  BarChart->addSeparator();
  MenuChartMaxRecords = ToolBarList(BarChart, "MenuChartMaxRecords", "Max. Records");
  BarChart->addSeparator();
  MenuChartSaveDistribution = ToolAction(this, "MenuChartSaveDistribution", "Save Distribution", nullptr, BarChart);
  MenuChartRefresh = ToolAction(this, "MenuChartRefresh", "Refresh", nullptr, BarChart);

  // The chart under its tool box, whose diagram selector is always shown.
  auto* chart = new QWidget;
  chart->setObjectName("GridChart");
  auto* chartLayout = new QVBoxLayout(chart);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto* toolBox = new QWidget;
  toolBox->setObjectName("ToolBox");
  auto* toolLayout = new QHBoxLayout(toolBox);
  toolLayout->setContentsMargins(4, 2, 4, 2);
  auto* diagramLabel = new QLabel(LnStr("Diagram") + ":");
  diagramLabel->setObjectName("ToolBoxDiagramLabel");
  toolLayout->addWidget(diagramLabel);
  ToolBoxDiagram = new QComboBox;
  ToolBoxDiagram->setObjectName("ToolBoxDiagram");
  ToolBoxDiagram->setAccessibleName(LnStr("Diagram"));
  for (const TDiagram& d : kDiagrams) ToolBoxDiagram->addItem(LnStr(d.Name));
  toolLayout->addWidget(ToolBoxDiagram);
  toolLayout->addStretch();
  GridChartView = new charts::TChartView;
  GridChartView->setObjectName("GridChartView");
  chartLayout->addWidget(toolBox);
  chartLayout->addWidget(GridChartView, 1);
  TabChart = Page(BarChart, chart, "TabChart");

  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  PageControl->addTab(TabTable, LnStr("Table"));
  PageControl->addTab(TabChart, LnStr("Chart"));

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName("Splitter");
  splitter->addWidget(GridFieldsView);
  splitter->addWidget(PageControl);
  splitter->setStretchFactor(1, 1);
  // Keeps the field list from being dragged down to nothing; with its minimum width it stays at 80
  // or more.
  splitter->setChildrenCollapsible(false);
  splitter->setSizes({160, 600});

  ButtonClose = new QPushButton(LnStr("Close"));
  ButtonClose->setObjectName("ButtonClose");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  for (QAction* a : {MenuTableRefresh, MenuChartRefresh})
    connect(a, &QAction::triggered, this, &TDataDistributionForm::MenuRefreshClick);
  connect(MenuTablePrint, &QAction::triggered, this, &TDataDistributionForm::MenuTablePrintClick);
  connect(MenuTableExport, &QAction::triggered, this, &TDataDistributionForm::MenuTableExportClick);
  connect(MenuChartPrint, &QAction::triggered, this, &TDataDistributionForm::MenuChartPrintClick);
  connect(MenuChartExport, &QAction::triggered, this, &TDataDistributionForm::MenuChartExportClick);
  for (QAction* a : {MenuTableSaveDistribution, MenuChartSaveDistribution})
    connect(a, &QAction::triggered, this, &TDataDistributionForm::MenuSaveDistributionClick);
  // activated fires on a user's choice and not on setCurrentIndex, so restoring settings in
  // FormCreate does not run these handlers. That is why FormCreate applies the decimals and page
  // size itself.
  connect(MenuTableDecimalPlaces, &QComboBox::activated, this, &TDataDistributionForm::MenuTableDecimalPlacesClick);
  connect(MenuChartMaxRecords, &QComboBox::activated, this, &TDataDistributionForm::MenuChartMaxRecordsClick);
  connect(ToolBoxDiagram, &QComboBox::activated, this, &TDataDistributionForm::MenuChartDiagramClick);
  // Unlike activated, this signal also fires when code changes the current item, so
  // LoadDistributionFields blocks it while filling the list.
  connect(GridFieldsView, &QTreeWidget::currentItemChanged, this, [this] { ShowFieldDistribution(); });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// Last chance to store the settings, for a form destroyed without being closed; after an earlier
// close the FClosed flag makes this do nothing.
TDataDistributionForm::~TDataDistributionForm() { FormClose(); }

// Fills the lists, sets the defaults, then overlays what the store holds. The defaults come first
// because the current index serves as the fallback for a missing key.
void TDataDistributionForm::FormCreate() {
  for (const char* m : kMaxRecords) MenuChartMaxRecords->addItem(m);
  MenuChartMaxRecords->addItem(LnStr("All"));
  MenuTableDecimalPlaces->setCurrentIndex(0);
  MenuChartMaxRecords->setCurrentIndex(MenuChartMaxRecords->count() - 1);
  ToolBoxDiagram->setCurrentIndex(0);
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    // Restores a list's index and ignores one out of range. With six page sizes, a stored 5
    // selects "All", while a 6 or a -1 leaves the default in place.
    const auto index = [&](QComboBox* iList, const char* iSection, const char* iKey) {
      const int i = store.ReadInteger(Section(iSection).toStdString(), iKey, iList->currentIndex());
      if (i >= 0 && i < iList->count()) iList->setCurrentIndex(i);
    };
    index(MenuTableDecimalPlaces, "Menu", "TableDecimalPlaces");
    index(MenuChartMaxRecords, "Menu", "ChartMaxRecords");
    index(ToolBoxDiagram, "GridChartView", "Diagram");
    const int width = store.ReadInteger(Section("GridFields").toStdString(), "Width", 160);
    // A stored width below the list's minimum is raised to it, so 50 becomes 80.
    if (auto* splitter = findChild<QSplitter*>("Splitter")) splitter->setSizes({std::max(80, width), 600});
    const int page = store.ReadInteger(Section("PageControl").toStdString(), "ActivePage", 0);
    if (page >= 0 && page < PageControl->count()) PageControl->setCurrentIndex(page);
  }
  widgets::AssignFormImages(this);
  // This command is empty until a request succeeds. Being non-null tells the other methods that
  // there is a connection.
  FCommand = FHost.Connection ? std::make_unique<client::TCommand>(*FHost.Connection, true) : nullptr;
  // Starting page setup, shared by the table and chart prints.
  FPrintSetup.Orientation = widgets::TPageSetup::poLandscape;
  FPrintSetup.Paper = "A4";
  ApplyDecimalPlaces();
  ApplyMaxRecords();
}

// Reached from closeEvent, done and the destructor, often more than once for one close:
// QDialog::closeEvent rejects a visible dialog, which calls done. The flag lets the first call do
// the saving.
void TDataDistributionForm::FormClose() {
  if (FClosed) return;
  FClosed = true;
  // Saved only while the window is on screen, which is why closeEvent and done call this before
  // the base class hides it.
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass, PageControl);
  if (!FHost.Load || !FHost.Save) return;
  // Reads the store afresh and changes just this form's keys, so settings written by others since
  // the form opened are not overwritten with old values.
  client::TIniStore store = FHost.Load();
  store.WriteInteger(Section("Menu").toStdString(), "TableDecimalPlaces", MenuTableDecimalPlaces->currentIndex());
  store.WriteInteger(Section("Menu").toStdString(), "ChartMaxRecords", MenuChartMaxRecords->currentIndex());
  store.WriteInteger(Section("GridChartView").toStdString(), "Diagram", ToolBoxDiagram->currentIndex());
  store.WriteInteger(Section("GridFields").toStdString(), "Width", GridFieldsView->width());
  store.WriteInteger(Section("PageControl").toStdString(), "ActivePage", PageControl->currentIndex());
  FHost.Save(store);
}

// A window closed before it was shown (or by its owner) keeps its settings too.
void TDataDistributionForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  QDialog::closeEvent(iEvent);
}

void TDataDistributionForm::done(int iResult) {
  FormClose();
  QDialog::done(iResult);
}

// Keeps the filter pointers rather than the filters' text. They are read again on each refresh and
// print, so the filters must outlive the form's use of them. The fields must be loaded before the
// request runs, as the request is built from FDoubles.
void TDataDistributionForm::LoadDistribution(const QString& iTable, const QString& iDimension,
                                             const std::vector<model::TItemsFilter*>& iFilters) {
  FTable = iTable;
  FDimension = iDimension;
  FFilters = iFilters;
  setWindowTitle(LnStr("Distribution") + ": " + FTable + "/" + FDimension);
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass, PageControl);
  LoadDistributionFields();
  RunDistribution();
}

// Needs both a runner and a connection. A table without numeric fields leaves the list untouched,
// and RunDistribution then declines to run.
void TDataDistributionForm::LoadDistributionFields() {
  if (!FHost.Runner || !FHost.Connection) return;
  const inspector::TTableFields fields =
      inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, FTable, false, false);
  FDimensions = fields.Dimensions;
  FDoubles = fields.Doubles;
  FStrings = fields.Strings;
  if (FDoubles.isEmpty()) return;
  // Clearing the list and choosing its first item would otherwise call ShowFieldDistribution
  // against the previous reply; RunDistribution shows the new one afterwards.
  const QSignalBlocker block(GridFieldsView);
  GridFieldsView->clear();
  for (const QString& field : FDoubles) new QTreeWidgetItem(GridFieldsView, {field});
  GridFieldsView->setCurrentItem(GridFieldsView->topLevelItem(0));
}

// Empty when no item is current, which callers treat as nothing to show or save.
QString TDataDistributionForm::Field() const {
  const QTreeWidgetItem* item = GridFieldsView->currentItem();
  return item ? item->text(0) : QString();
}

// Returns false when there is nothing to ask, no means to ask it, or the request was refused; the
// views are rebuilt only after success.
bool TDataDistributionForm::RunDistribution() {
  // FCommand exists only if there was a connection at creation, so this test also covers the
  // dereference of FHost.Connection below.
  if (FDoubles.isEmpty() || !FCommand || !FHost.Runner) return false;
  // Joins the query lines of the filters in their order; null entries are skipped.
  client::TLines filters;
  for (const model::TItemsFilter* f : FFilters)
    if (f)
      for (const QString& line : f->Query()) filters.push_back(line.toStdString());
  std::vector<std::string> doubles;
  for (const QString& d : FDoubles) doubles.push_back(d.toStdString());
  // A refused request leaves the views as they were, so the reply is taken only when it came.
  auto command = std::make_unique<client::TCommand>(*FHost.Connection, true);
  for (std::string& line :
       client::DistributionRequest(FTable.toStdString(), FDimension.toStdString(), filters, doubles))
    command->Add(std::move(line));
  if (!FHost.Runner->Run(*command, true)) return false;
  FCommand = std::move(command);
  ShowFieldDistribution();
  return true;
}

void TDataDistributionForm::MenuRefreshClick() { RunDistribution(); }

// Picks the dimension column and the current field's column out of the stored reply and fills a
// two-column table and a chart model side by side. Without a reply, a field or matching columns,
// both views are emptied and the grid gets the neutral captions Item and Value.
void TDataDistributionForm::ShowFieldDistribution() {
  const QString field = Field();
  auto rows = std::make_shared<client::TCommandTable>();
  rows->AddField({"Item", client::ftString});
  rows->AddField({"Value", client::ftDouble});
  charts::TChartModel chart;
  chart.Legend = false;
  // A combo box without a selection reports -1, which max turns into the first diagram instead of
  // reading before the array.
  chart.Diagram = kDiagrams[std::max(0, ToolBoxDiagram->currentIndex())].Name;
  charts::GetSkinColors(chart.Background, chart.Border, chart.Text);
  const QLocale locale;
  const QString decimal = locale.decimalPoint(), thousands = locale.groupSeparator();
  // The chart takes single characters, while the locale gives strings that may be empty; then a
  // point and a comma stand in.
  chart.Decimal = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
  chart.Thousands = thousands.isEmpty() ? QLatin1Char(',') : thousands.at(0);
  QString itemCaption = LnStr("Item"), valueCaption = LnStr("Value");
  int dimension = -1, value = -1;
  if (FCommand && !field.isEmpty() &&
      client::DistributionFields(FCommand->Table(), FDimension.toStdString(), field.toStdString(), dimension, value)) {
    const client::TCommandTable& reply = FCommand->Table();
    charts::TChartSeries series;
    series.Caption = field;
    series.Kind = kDiagrams[std::max(0, ToolBoxDiagram->currentIndex())].Kind;
    series.Marks = true;
    // Chart marks show whole numbers; the decimal places choice reaches the grid only.
    series.Format = "#,##0";
    rows->Reserve(std::size_t(reply.RecordCount()), 0);
    for (int r = 0; r < reply.RecordCount(); ++r) {
      const std::string_view item = reply.Text(r, dimension);
      // Splits at the first equal sign: "12=Blue" gives the name "12" and the caption "Blue", and
      // "a=b=c" gives "a" and "b=c". Without a sign, substr up to npos takes the whole text as the
      // name and the caption is empty.
      const std::size_t equal = item.find('=');
      const std::string text =
          client::ItemDisplayText(client::ffNameCaption, item.substr(0, equal),
                                  equal == std::string_view::npos ? std::string_view() : item.substr(equal + 1));
      const double number = reply.IsNull(r, value) ? 0 : reply.Number(r, value);
      // A null stays null in the table and becomes NullValue in the chart, so it is kept apart
      // from a real zero; the 0 in number is not used for such a row.
      rows->AddRecord({client::TValue(text), reply.IsNull(r, value) ? client::TValue() : client::TValue(number)});
      chart.Categories << QString::fromStdString(text);
      series.Values.push_back(reply.IsNull(r, value) ? charts::NullValue() : number);
      // Categories, Values and Records grow together, one entry per reply row, so the same index
      // in all three means the same row.
      series.Records.push_back(r);
    }
    chart.Series.push_back(std::move(series));
    itemCaption = FDimension;
    valueCaption = field;
  }
  // "All" is recognised by its place at the end because its text is translated; it gives 0,
  // meaning no page limit. Index 1 reads "20" and gives 20.
  chart.CategoriesPerPage = MenuChartMaxRecords->currentIndex() == MenuChartMaxRecords->count() - 1
                                ? 0
                                : MenuChartMaxRecords->currentText().toInt();
  widgets::TBandedView& v = *GridTableView;
  v.BeginUpdate();
  // Detaches the old rows first, so the new columns are never paired with a table they were not
  // made for.
  v.SetTable(nullptr);
  std::vector<widgets::TBandedColumn> columns(2);
  columns[0].Caption = itemCaption;
  columns[0].Field = 0;
  columns[0].Width = 220;
  columns[0].FilterOperator = "Contains";
  columns[1].Caption = valueCaption;
  columns[1].Field = 1;
  columns[1].Width = 140;
  columns[1].ColIndex = 1;
  columns[1].Kind = data::vkNumber;
  columns[1].Look.Align = Qt::AlignRight | Qt::AlignVCenter;
  columns[1].Look.Number = true;
  v.SetColumns(std::move(columns));
  v.SetTable(rows);
  v.EndUpdate();
  // The columns were just replaced and carry no number format yet, so it has to be set again.
  ApplyDecimalPlaces();
  GridChartView->SetModel(std::move(chart));
}

// Sets the chosen format on the value column and on its sums, so cells and totals show the same
// number of decimals. The count keeps a whole-number format.
void TDataDistributionForm::ApplyDecimalPlaces() {
  const QString format =
      QString::fromStdString(client::DecimalPlacesFormat(MenuTableDecimalPlaces->currentText().toStdString()));
  const QString count = LnStr("Count") + ": #,##0";
  widgets::TBandedView& v = *GridTableView;
  v.BeginUpdate();
  // FormCreate calls this before ShowFieldDistribution has set any columns, hence the check before
  // touching column 1.
  if (v.ColumnCount() == 2) v.Column(1).Format = [format](double d) { return widgets::FormatPattern(format, d); };
  std::vector<widgets::TBandedSummary> summaries(2);
  summaries[0].Kind = data::skCount;
  summaries[0].Column = 0;
  summaries[0].Format = count;
  summaries[1].Kind = data::skSum;
  summaries[1].Column = 1;
  summaries[1].Format = format;
  v.SetFooterSummaries(summaries);
  // The group footers reuse the same count and sum; only the position differs.
  for (widgets::TBandedSummary& s : summaries) s.Position = widgets::spGroup;
  v.SetGroupSummaries(summaries);
  v.Refresh();
  v.EndUpdate();
}

void TDataDistributionForm::MenuTableDecimalPlacesClick() { ApplyDecimalPlaces(); }

// Changes a copy of the chart model and sets it back, leaving the series as they are.
void TDataDistributionForm::ApplyMaxRecords() {
  charts::TChartModel m = GridChartView->Model();
  m.CategoriesPerPage = MenuChartMaxRecords->currentIndex() == MenuChartMaxRecords->count() - 1
                            ? 0
                            : MenuChartMaxRecords->currentText().toInt();
  // Goes back to the first category, since the old starting point belonged to the previous page
  // size.
  m.FirstCategory = 0;
  GridChartView->SetModel(std::move(m));
}

void TDataDistributionForm::MenuChartMaxRecordsClick() { ApplyMaxRecords(); }

// Redraws the loaded data as another kind of diagram by changing the model's name and series
// kinds, without reading the reply again.
void TDataDistributionForm::MenuChartDiagramClick() {
  charts::TChartModel m = GridChartView->Model();
  const TDiagram& d = kDiagrams[std::max(0, ToolBoxDiagram->currentIndex())];
  m.Diagram = d.Name;
  for (charts::TChartSeries& s : m.Series) s.Kind = d.Kind;
  GridChartView->SetModel(std::move(m));
}

QString TDataDistributionForm::PrintCaption() const { return FTable + "/" + FDimension; }

QStringList TDataDistributionForm::PrintFilterLines() const { return FilterPrintLines(FFilters); }

void TDataDistributionForm::MenuTablePrintClick() {
  widgets::TViewReportGrid grid(*GridTableView, PrintCaption(), PrintFilterLines());
  widgets::TReportLink link(grid);
  // ShowPreview, when set, takes the place of the preview dialog. The link and the grid are
  // locals, so it must be done with them when it returns.
  if (ShowPreview) return ShowPreview(link, FPrintSetup);
  widgets::Preview(link, FPrintSetup, this,
                   ToolPrintTexts(FHost.Connection ? QString::fromStdString(FHost.Connection->User) : QString()));
}

void TDataDistributionForm::MenuChartPrintClick() {
  // The chart is printed as a picture rendered at 1600 by 1000, independent of its size on screen.
  const widgets::TPicturePageSource pages(GridChartView->Picture(QSize(1600, 1000)), PrintCaption(),
                                          PrintFilterLines());
  if (ShowPreview) return ShowPreview(pages, FPrintSetup);
  widgets::Preview(pages, FPrintSetup, this,
                   ToolPrintTexts(FHost.Connection ? QString::fromStdString(FHost.Connection->User) : QString()));
}

// Serves both export actions, so exporting from the chart page also writes the grid's rows rather
// than a picture. Does nothing until a first distribution has been shown, as the grid has no table
// before that.
void TDataDistributionForm::ExportRows(const QString& iTitle) {
  if (!GridTableView->Table()) return;
  // The form's own file name callback goes before the host's. If neither is set, an empty function
  // is passed on; otherwise the wrapper adds the dimension as the second argument.
  const auto ask = SaveFileName ? SaveFileName : FHost.SaveFileName;
  ExportView(*this, *GridTableView, iTitle, FDimension, FHost.Prompt,
             ask ? std::function<QString(const QString&)>(
                       [ask, this](const QString& iFilter) { return ask(iFilter, FDimension); })
                 : std::function<QString(const QString&)>());
}

void TDataDistributionForm::MenuTableExportClick() { ExportRows(PrintCaption()); }
void TDataDistributionForm::MenuChartExportClick() { ExportRows(PrintCaption()); }

// Hands the save form the stored reply with the current field's name, so saving sends no new
// distribution request from here. ShowSave, when set, replaces the modal exec.
void TDataDistributionForm::MenuSaveDistributionClick() {
  const QString field = Field();
  if (field.isEmpty() || !FCommand) return;
  auto* save = new TDataDistributionSaveForm(FHost, this);
  save->LoadDistribution(FDimension, field, FCommand->Table());
  if (ShowSave) return ShowSave(*save);
  save->exec();
}

}  // namespace zelq::studio
