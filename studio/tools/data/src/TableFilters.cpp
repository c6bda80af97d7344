/*
 * Builds the filter buttons for a table's fields, along with the toolbar, panes, menus and name
 * lookups that go with them. In TTableFilters, LoadFields reads the field names and Rebuild then
 * replaces the filters, laying them out on two tabs. FFilters and FShownLines run in parallel, and
 * FilterChanged compares the two so that Changed is emitted only when a filter's lines differ.
 * Save writes the filters' settings under the database name, from which Lay restores them.
 * EntryFilters stands apart: it makes filters without buttons from text entries.
 */
#include "zelq/studio/TableFilters.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/GridHelpers.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

namespace {

// A filter panel holds at most this many buttons a row.
constexpr int kMaxColumns = 6;

std::vector<std::string> Std(const QStringList& iList) {
  std::vector<std::string> v;
  v.reserve(std::size_t(iList.size()));
  for (const QString& s : iList) v.push_back(s.toStdString());
  return v;
}

// Lay casts the panel's layout to QGridLayout without a check, so a panel must keep the grid made
// here.
QWidget* Panel(const char* iName) {
  auto* p = new QWidget;
  p->setObjectName(iName);
  auto* grid = new QGridLayout(p);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  return p;
}

// The frame of the filters made from entries; the filters go before it.
class TEntryFrame : public QObject {
public:
  explicit TEntryFrame(QObject* iParent) : QObject(iParent), Frame(NewStudioFrame()) {}
  // The destructor body runs before the members are destroyed, so Frame still exists while the
  // filters are deleted.
  ~TEntryFrame() override {
    for (model::TItemsFilter* f : Filters) delete f;
  }
  std::unique_ptr<model::TFrame> Frame;
  std::vector<model::TItemsFilter*> Filters;
};

}  // namespace

// The splitter has no parent yet, so the caller must place it. The second pane takes the extra
// room when the window grows, and neither pane can be dragged shut.
QSplitter* DataPanes(Qt::Orientation iOrientation, const char* iName, QWidget* iFirst, QWidget* iSecond,
                     const QList<int>& iSizes) {
  auto* splitter = new QSplitter(iOrientation);
  splitter->setObjectName(iName);
  splitter->addWidget(iFirst);
  splitter->addWidget(iSecond);
  splitter->setChildrenCollapsible(false);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes(iSizes);
  return splitter;
}

// The window must not have a layout yet, as this one is installed on it. The Close button is
// returned unconnected, so the caller decides what it does.
QPushButton* DataWindowColumn(QWidget& ioWindow, QWidget* iBody) {
  auto* status = new QStatusBar;
  status->setObjectName("StatusBar");
  auto* close = new QPushButton(model::LnStr("Close"), status);
  close->setObjectName("ButtonClose");
  close->setAutoDefault(false);
  status->addPermanentWidget(close);
  auto* layout = new QVBoxLayout(&ioWindow);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(iBody, 1);
  layout->addWidget(status);
  return close;
}

// Each entry is a dimension followed by its items, parted by tabs. The filters belong to a frame
// that is a child of iOwner, so the returned pointers are valid only while iOwner lives, and the
// caller must not delete them.
std::vector<model::TItemsFilter*> EntryFilters(QObject& iOwner, const QStringList& iEntries) {
  auto* entries = new TEntryFrame(&iOwner);
  for (const QString& entry : iEntries) {
    // Splitting gives at least one part even for empty text, so takeFirst has something to take.
    // An entry with a blank dimension is then skipped.
    QStringList parts = entry.split('\t');
    const QString dimension = parts.takeFirst().trimmed();
    if (dimension.isEmpty()) continue;
    auto* filter = qobject_cast<model::TItemsFilter*>(entries->Frame->CreateComponent(
        "TIntItemsFilter", *entries->Frame, "Filter" + QString::number(entries->Filters.size() + 1)));
    if (!filter) continue;
    filter->SetValue("Reference", dimension);
    filter->SetValue("MultiSelect", true);
    // Items are trimmed, blanks dropped and an equals sign added: "Region", "North", " " and
    // "South" parted by tabs give the lines "North=" and "South=".
    QStringList lines;
    for (const QString& item : parts)
      if (!item.trimmed().isEmpty()) lines << item.trimmed() + '=';
    filter->TakeSelection(lines);
    filter->UpdateText();
    entries->Filters.push_back(filter);
  }
  return entries->Filters;
}

TTableFilters::TTableFilters(TToolHost iHost, const char* iDimensions, const char* iConverts, QObject* iParent)
    : QObject(iParent), FHost(std::move(iHost)), FFrame(NewStudioFrame()) {
  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControlFilters");
  TabDimensions = Panel(iDimensions);
  TabConverts = Panel(iConverts);
  PageControl->addTab(TabDimensions, model::LnStr("Dimensions"));
  PageControl->addTab(TabConverts, model::LnStr("Converts"));
  PageControl->setCurrentWidget(TabDimensions);
}

// Clearing here deletes the filters while FFrame, in which they were created, still exists.
TTableFilters::~TTableFilters() { Clear(); }

// Only direct children are collected, since deleting a face also deletes the widgets inside it,
// and pointers to those would then dangle. The two filter lists are emptied together to stay
// parallel.
void TTableFilters::Clear() {
  // The faces watch the filters: they go first.
  for (QWidget* p : {TabDimensions, TabConverts})
    if (p)
      for (QWidget* face : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete face;
  for (model::TItemsFilter* f : FFilters) delete f;
  FFilters.clear();
  FShownLines.clear();
}

// Without a runner and connection all the lists end up empty. The buttons are not touched: they
// follow the new lists at the next Rebuild.
void TTableFilters::LoadFields(const QString& iTable) {
  inspector::TTableFields fields;
  if (FHost.Runner && FHost.Connection)
    fields = inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, iTable, true, false);
  Dimensions = fields.Dimensions;
  Doubles = fields.Doubles;
  Strings = fields.Strings;
  Dates = fields.Dates;
  Times = fields.Times;
  // The loop below appends, so names of the table loaded before must go first.
  Converts.clear();
  for (const std::string& c : client::AddMissingStrings(Std(Dimensions), Std(Dates), Std(Times)))
    Converts << QString::fromStdString(c);
}

// Lay appends to the shared lists, so Clear must come first. Numbering runs on across the tabs:
// after four dimensions the first convert filter is named Filter5.
void TTableFilters::Rebuild(bool iHorizontal) {
  Clear();
  Lay(TabDimensions, Dimensions, iHorizontal);
  Lay(TabConverts, Converts, iHorizontal);
  PageControl->setTabVisible(PageControl->indexOf(TabConverts), !Converts.isEmpty());
  // With no converts their tab is hidden, so the view goes back to the dimensions.
  if (Converts.isEmpty()) PageControl->setCurrentWidget(TabDimensions);
}

void TTableFilters::Lay(QWidget* iPanel, const QStringList& iDimensions, bool iHorizontal) {
  const client::TIniStore store = FHost.Load ? FHost.Load() : client::TIniStore();
  const QString database = FHost.Connection ? QString::fromStdString(FHost.Connection->Database) : QString();
  // The panel stays hidden while it is filled and is shown again at the end.
  iPanel->hide();
  auto* grid = static_cast<QGridLayout*>(iPanel->layout());
  const int n = int(iDimensions.size());
  // Rows are rounded up: 8 filters give 6 columns and (8 + 5) / 6 = 2 rows, while none give 0 of
  // both.
  const int columns = std::min(n, kMaxColumns), rows = (n + kMaxColumns - 1) / kMaxColumns;
  // The grid keeps its stretches when widgets go. Going from 6 filters to 3 would otherwise leave
  // three empty columns taking their share of the width.
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
  for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, 0);
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  for (int r = 0; r < rows; ++r) grid->setRowStretch(r, 1);
  for (int i = 0; i < n; ++i) {
    auto* filter = qobject_cast<model::TItemsFilter*>(
        FFrame->CreateComponent("TIntItemsFilter", *FFrame, "Filter" + QString::number(FFilters.size() + 1)));
    if (!filter) continue;
    filter->SetValue("Reference", iDimensions[i]);
    filter->SetValue("Format", "ffNameCaption");
    filter->SetValue("Align", "alClient");
    filter->SetValue("Orientation", iHorizontal ? "foHorizontal" : "foVertical");
    filter->LoadRegistry(store, database);
    filter->UpdateText();
    QAbstractButton* face = filters::MakeFilterFace(*filter, iPanel);
    face->setObjectName("Filter" + iDimensions[i]);
    face->setMinimumHeight(40);
    // Filters fill row by row, so index 7 lands in row 1, column 1, counted from 0.
    grid->addWidget(face, i / kMaxColumns, i % kMaxColumns);
    // Connected only after the stored settings are loaded, so that loading them does not reach
    // FilterChanged.
    connect(filter, &model::TComponent::Changed, this, [this, filter] { FilterChanged(filter); });
    FFilters.push_back(filter);
    // These are the lines that later changes are compared with, at the same index as the filter.
    FShownLines.push_back(filter->Lines());
  }
  iPanel->show();
}

// Other changes to a filter also arrive here; those that leave its lines equal are dropped. The
// new lines are recorded before the signal goes out, so a repeated notice raised by a listener is
// not passed on twice.
void TTableFilters::FilterChanged(model::TItemsFilter* iFilter) {
  const auto it = std::find(FFilters.begin(), FFilters.end(), iFilter);
  if (it == FFilters.end()) return;
  QStringList& shown = FShownLines[std::size_t(it - FFilters.begin())];
  if (shown == iFilter->Lines()) return;
  shown = iFilter->Lines();
  emit Changed();
}

// Turns the existing filters in place; the buttons are not rebuilt.
void TTableFilters::SetHorizontal(bool iHorizontal) {
  for (model::TItemsFilter* f : FFilters) f->SetValue("Orientation", iHorizontal ? "foHorizontal" : "foVertical");
}

void TTableFilters::Reset() {
  for (std::size_t i = 0; i < FFilters.size(); ++i) {
    FFilters[i]->TakeSelection({});
    FFilters[i]->UpdateText();
    // Records the cleared lines, so a later notice with the same lines does not count as a change.
    FShownLines[i] = FFilters[i]->Lines();
  }
}

// Does nothing unless there are filters, a connection to name the database, and both a way to load
// and a way to save. All filters write into one loaded store, which is saved once.
void TTableFilters::Save() const {
  if (FFilters.empty() || !FHost.Load || !FHost.Save || !FHost.Connection) return;
  client::TIniStore store = FHost.Load();
  const QString database = QString::fromStdString(FHost.Connection->Database);
  for (const model::TItemsFilter* f : FFilters) f->SaveRegistry(store, database);
  FHost.Save(store);
}

// Only builds the bar and menus: no action is connected here, and the tables and distribution
// menus are left empty for the caller. iTables names the tables button, and with "Items" added its
// menu.
TTableBar NewTableBar(QWidget* iOwner, const char* iBar, const char* iText, const QString& iTables) {
  TTableBar b;
  b.Bar = ToolBar(iOwner, iBar, iText);
  const auto menu = [iOwner](const QString& iName) {
    auto* m = new QMenu(iOwner);
    m->setObjectName(iName);
    return m;
  };
  b.MenuTablesItems = menu(iTables + "Items");
  // The Latin-1 buffer lasts only to the end of this statement, so ToolMenuButton must not keep
  // the pointer.
  b.MenuTables = ToolMenuButton(b.Bar, iTables.toLatin1().constData(), "Tables", b.MenuTablesItems);
  b.MenuTables->setIcon(widgets::CommandPicture("MenuDimensions"));
  b.MenuInfosItems = menu("MenuInfosItems");
  b.MenuInfosSums = ToolAction(iOwner, "MenuInfosSums", "Sums");
  b.MenuInfosDistribution = menu("MenuInfosDistribution");
  b.MenuInfosDistribution->setTitle(model::LnStr("Distribution"));
  b.MenuInfosItems->addAction(b.MenuInfosSums);
  b.MenuInfosItems->addMenu(b.MenuInfosDistribution);
  b.MenuInfos = ToolMenuButton(b.Bar, "MenuInfos", "Infos", b.MenuInfosItems);
  b.MenuInfos->setIcon(widgets::CommandPicture("MenuNumbers"));
  b.MenuFiltersItems = menu("MenuFiltersItems");
  b.MenuFiltersModifyRecords = ToolAction(iOwner, "MenuFiltersModifyRecords", "Modify Records");
  b.MenuFiltersDeleteRecords = ToolAction(iOwner, "MenuFiltersDeleteRecords", "Delete Records");
  b.MenuFiltersHorizontalText = ToolAction(iOwner, "MenuFiltersHorizontalText", "Horizontal Text");
  b.MenuFiltersHorizontalText->setCheckable(true);
  b.MenuFiltersItems->addActions({b.MenuFiltersModifyRecords, b.MenuFiltersDeleteRecords});
  b.MenuFiltersItems->addSeparator();
  b.MenuFiltersItems->addAction(b.MenuFiltersHorizontalText);
  b.MenuFilters = ToolMenuButton(b.Bar, "MenuFilters", "Filters", b.MenuFiltersItems);
  b.MenuFilters->setIcon(widgets::CommandPicture("MenuFilters"));
  b.MenuReset = ToolAction(iOwner, "MenuReset", "Reset", nullptr, b.Bar);
  b.MenuReset->setIcon(widgets::CommandPicture("MenuClear"));
  return b;
}

QStringList ServerTables(const TToolHost& iHost) {
  return iHost.Runner && iHost.Connection ? inspector::LoadTables({*iHost.Runner, *iHost.Connection}) : QStringList();
}

// Returns the name as the list spells it, so "sales" finds "Sales". A name not in the list gives
// an empty string.
QString ListedTable(const QStringList& iTables, const QString& iTable) {
  for (const QString& t : iTables)
    if (t.compare(iTable, Qt::CaseInsensitive) == 0) return t;
  return {};
}

// Clearing the menu also deletes the actions it owns, and their connections with them, so it can
// be filled again and again. iChosen receives the position in iNames, which therefore has to match
// the caller's list when the item is picked.
void FillListMenu(QMenu& iMenu, const QStringList& iNames, const QString& iPrefix, bool iCheckable,
                  const std::function<void(int)>& iChosen) {
  iMenu.clear();
  for (int i = 0; i < iNames.size(); ++i) {
    QAction* a = iMenu.addAction(iNames[i]);
    a->setObjectName(iPrefix + QString::number(i));
    a->setCheckable(iCheckable);
    // Each connection holds its own copy of iChosen, so the caller's may go. Ticking an item with
    // setChecked does not raise triggered and so does not call it.
    QObject::connect(a, &QAction::triggered, &iMenu, [iChosen, i] { iChosen(i); });
  }
}

}  // namespace zelq::studio
