/*
 * Lets the user choose the values of an items filter, in a list with ticks or, for a day
 * dimension, in a calendar. In the list dialog FController holds the rows and the working ticks,
 * FModel shows them and FProxy sorts them, so a grid row must be mapped to its source row before
 * the controller gets it. Ticks stay in the controller until OK, when TakeSelection passes them to
 * the filter. The constructor only builds and wires the widgets; LoadFilter must follow to fill
 * them. Both dialogs store their place in done(), whichever way they end.
 */
#include "zelq/studio/WinItemsFilterForm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "RunFilterDialog.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using filters::NamedToolButton;
using widgets::Named;

namespace {

const QString kForm = "Form\\WinItemsFilterForm";
const QString kDayForm = "Form\\WinItemsFilterDayForm";

// The menu owns the action it creates, so the caller keeps a plain pointer that lives as long as
// the menu. The object name stays untranslated while the caption goes through LnStr.
QAction* NamedAction(QMenu* iMenu, const QString& iName, const QString& iCaption) {
  QAction* a = iMenu->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  return a;
}

}  // namespace

// The order in the second half matters: the stored settings are put into the widgets before the
// signals that start a load are connected, so restoring them loads nothing. The first load is left
// to LoadFilter.
TWinItemsFilterForm::TWinItemsFilterForm(TItemsFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FController(iFilter) {
  FController.SetSource(this);
  Named(this, "WinItemsFilterForm", "Filter");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(560, 480);
  auto* layout = new QVBoxLayout(this);
  BarItems = Named(new QToolBar(this), "BarItems", "Items");
  BarItems->setWindowTitle(LnStr("Items"));
  ButtonAll = NamedToolButton("ButtonAll", "All", BarItems);
  ButtonDelete = NamedToolButton("ButtonDelete", "Delete", BarItems);
  ButtonInvert = NamedToolButton("ButtonInvert", "Invert", BarItems);
  for (QToolButton* b : {ButtonAll, ButtonDelete, ButtonInvert}) BarItems->addWidget(b);
  BarItems->addSeparator();
  BarItems->addWidget(Named(new QLabel(LnStr("Max. Records")), "LabelMaxRecords", "Max. Records"));
  EditMaxRecords = Named(new QComboBox(BarItems), "EditMaxRecords", "Max. Records");
  for (const std::string& choice : client::MaxRecordsChoices()) EditMaxRecords->addItem(QString::fromStdString(choice));
  BarItems->addWidget(EditMaxRecords);
  BarItems->addWidget(Named(new QLabel(LnStr("Find")), "LabelFind", "Find"));
  EditFind = Named(new QLineEdit(BarItems), "EditFind", "Find");
  EditFind->setClearButtonEnabled(true);
  BarItems->addWidget(EditFind);
  layout->addWidget(BarItems);

  // The model sits on the controller's rows and the proxy on the model. Sorting therefore changes
  // only the proxy's row numbers, and the controller's rows keep theirs.
  FModel = new filters::TItemsGridModel(FController, filters::CaptionHeaders(iFilter.Reference()), this);
  FProxy = new QSortFilterProxyModel(this);
  FProxy->setSourceModel(FModel);
  FProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  FProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  FProxy->setFilterKeyColumn(-1);
  Grid = Named(new QTableView(this), "Grid", "Items");
  Grid->setModel(FProxy);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSortingEnabled(true);
  Grid->sortByColumn(1, Qt::AscendingOrder);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(22);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(Grid, 1);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuAll = NamedAction(PopupMenu, "MenuAll", "All");
  MenuDelete = NamedAction(PopupMenu, "MenuDelete", "Delete");
  MenuInvert = NamedAction(PopupMenu, "MenuInvert", "Invert");
  // The columns a user may show or hide: the captions after the first and the attributes.
  Grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    QMenu menu;
    // Columns 0 and 1 are left out, so the list can't lose its ticks or the caption that Reload
    // uses to find the current row again.
    for (int c = 2; c < FModel->columnCount(); ++c) {
      QAction* a = menu.addAction(FModel->headerData(c, Qt::Horizontal).toString());
      a->setCheckable(true);
      a->setChecked(!Grid->isColumnHidden(c));
      // The column number is captured by value, because the loop variable is gone by the time the
      // user toggles an entry.
      connect(a, &QAction::toggled, this, [this, c](bool iOn) { Grid->setColumnHidden(c, !iOn); });
    }
    menu.exec(Grid->horizontalHeader()->mapToGlobal(iAt));
  });

  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));

  connect(ButtonAll, &QToolButton::clicked, this, &TWinItemsFilterForm::MenuAllClick);
  connect(ButtonDelete, &QToolButton::clicked, this, &TWinItemsFilterForm::MenuDeleteClick);
  connect(ButtonInvert, &QToolButton::clicked, this, &TWinItemsFilterForm::MenuInvertClick);
  connect(MenuAll, &QAction::triggered, this, &TWinItemsFilterForm::MenuAllClick);
  connect(MenuDelete, &QAction::triggered, this, &TWinItemsFilterForm::MenuDeleteClick);
  connect(MenuInvert, &QAction::triggered, this, &TWinItemsFilterForm::MenuInvertClick);
  filters::PopupOn(*Grid, *PopupMenu);
  // The click moves the current row first; the tick follows it.
  connect(Grid, &QTableView::clicked, this,
          [this](const QModelIndex& iIndex) { ChangeItems(FProxy->mapToSource(iIndex).row()); });
  // Space ticks the current row, as a click does, so that the list is worked by the keyboard too.
  auto* tick = new QAction(Grid);
  // The shortcut belongs to the grid and has widget context, so a space typed into EditFind stays
  // text and ticks nothing.
  tick->setShortcut(Qt::Key_Space);
  tick->setShortcutContext(Qt::WidgetShortcut);
  Grid->addAction(tick);
  connect(tick, &QAction::triggered, this, [this] {
    if (const QModelIndex current = Grid->currentIndex(); current.isValid())
      ChangeItems(FProxy->mapToSource(current).row());
  });
  connect(ButtonOK, &QPushButton::clicked, this, &TWinItemsFilterForm::ButtonOKClick);

  filters::LoadPlace(*this, kForm, true);
  const int max = filters::ReadSetting(kForm, "Menu\\MaxRecords", 2);
  // A stored index is used only if the list still has it. With four choices, 3 is taken as it is,
  // while 4 or -1 falls back to 0.
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 0);
  // Connected after setCurrentIndex above, as that call would otherwise start a reload before
  // LoadFilter has set the dialog up.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, &TWinItemsFilterForm::Reload);
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    // Text changes before the dialog is shown start no load; Load reads EditFind itself, so such
    // text still counts in the first one.
    if (isVisible()) Reload();
  });
  // Focus is set from the event loop, after the constructor has returned. The QPointer covers a
  // dialog that is deleted before the timer fires.
  QTimer::singleShot(0, EditFind, [find = QPointer<QLineEdit>(EditFind)] {
    if (find) find->setFocus();
  });
}

// The grid goes first: its model reads the controller, which goes before the widgets do.
TWinItemsFilterForm::~TWinItemsFilterForm() { delete Grid; }

// Prepares the dialog for its filter and does the first load. The result is FLoaded, which turns
// true with the first successful load and stays true, even if a later load brings nothing.
bool TWinItemsFilterForm::LoadFilter(QObject* iControl) {
  TItemsFilter& filter = FController.Filter();
  setWindowTitle(filter.Value("Caption").toString());
  if (!filter.MultiSelect()) {
    // The bar's All and Invert go; the context menu keeps its entries.
    ButtonAll->hide();
    ButtonInvert->hide();
  }
  // Columns from the fourth on start hidden. This comes before LoadLayout, so that the stored
  // layout of this reference has the last word.
  for (int c = 3; c < FModel->columnCount(); ++c) Grid->setColumnHidden(c, true);
  LoadLayout();
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  Load(true, {});
  return FLoaded;
}

// Passes the limit and the search text to the controller, loads, and on success refills the model
// and puts the current row on iFocus. After a load that returns false the grid keeps what it
// shows.
void TWinItemsFilterForm::Load(bool iFirst, const QString& iFocus) {
  FController.SetMaxRecords(EditMaxRecords->currentText());
  FController.SetFind(EditFind->text());
  // A load overtaken by a later one, or of a closed dialog, leaves the form as the later one did.
  const QPointer<TWinItemsFilterForm> alive(this);
  const bool loaded = FController.Load(iFirst);
  // The form may have been deleted during the load, so no member may be touched before this test.
  if (!alive) return;
  FLoaded = FLoaded || loaded;
  if (!loaded) return;
  FModel->Refill();
  const int focus = FController.FocusRow(iFocus);
  if (focus >= 0) {
    // FocusRow answers with a controller row, and the grid knows only proxy rows. Without the
    // mapping a sorted grid would select another line.
    const QModelIndex at = FProxy->mapFromSource(FModel->index(focus, 1));
    Grid->setCurrentIndex(at);
    Grid->scrollTo(at);
  }
}

// Keeps the user's place across a load by the text in column 1, since row numbers may mean other
// items afterwards. With no current row an empty text is passed.
void TWinItemsFilterForm::Reload() {
  const QModelIndex current = FProxy->mapToSource(Grid->currentIndex());
  Load(false, current.isValid() ? FModel->data(FModel->index(current.row(), 1)).toString() : QString());
}

// Gives the source rows behind the grid's lines, in the order shown. If the sorted grid shows
// source rows 2, 0, 1, the result is {2, 0, 1}.
std::vector<int> TWinItemsFilterForm::ShownRows() const {
  std::vector<int> rows;
  rows.reserve(std::size_t(FProxy->rowCount()));
  for (int r = 0; r < FProxy->rowCount(); ++r) rows.push_back(FProxy->mapToSource(FProxy->index(r, 0)).row());
  return rows;
}

void TWinItemsFilterForm::ChangeItems(int iRow) {
  // An invalid index maps to row -1, which must not reach the controller.
  if (iRow < 0) return;
  FController.Toggle(iRow);
  FModel->TicksChanged();
}

// All and Invert work on the shown rows only, while Delete takes no rows and leaves the extent to
// the controller.
void TWinItemsFilterForm::MenuAllClick() {
  FController.All(ShownRows());
  FModel->TicksChanged();
}

void TWinItemsFilterForm::MenuDeleteClick() {
  FController.Delete();
  FModel->TicksChanged();
}

void TWinItemsFilterForm::MenuInvertClick() {
  FController.Invert(ShownRows());
  FModel->TicksChanged();
}

void TWinItemsFilterForm::ButtonOKClick() {
  // If Confirm refuses, the dialog stays open with its ticks, and the filter keeps its old
  // selection.
  if (!FController.Confirm()) return;
  FController.Filter().TakeSelection(FController.Working());
  accept();
}

// The key holds the filter's reference, so each reference has its own column layout. SaveLayout
// has to build the same key.
void TWinItemsFilterForm::LoadLayout() {
  filters::LoadColumns(*Grid->horizontalHeader(), kForm + "\\Filters\\" + FController.Filter().Reference(), 2);
}

void TWinItemsFilterForm::SaveLayout() const {
  filters::SaveColumns(*Grid->horizontalHeader(), kForm + "\\Filters\\" + FController.Filter().Reference());
}

// QDialog's accept() and reject() both end here, so place, limit and columns are stored on Cancel
// too. They are read before the base call, which closes the dialog.
void TWinItemsFilterForm::done(int iResult) {
  filters::SavePlace(*this, kForm);
  filters::WriteSetting(kForm, "Menu\\MaxRecords", EditMaxRecords->currentIndex());
  SaveLayout();
  QDialog::done(iResult);
}

// ---- the calendar ----

TWinItemsFilterDayForm::TWinItemsFilterDayForm(TItemsFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FFilter(&iFilter) {
  Named(this, "WinItemsFilterDayForm", "Filter");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(iFilter.Reference());
  auto* layout = new QVBoxLayout(this);
  PanelDate = Named(new filters::TDayPanel(this), "PanelDate");
  EditDate = PanelDate->EditDate;
  Calendar = PanelDate->Calendar;
  layout->addWidget(PanelDate, 1);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  ButtonNone = filters::NamedButton("ButtonNone", "None", this);
  layout->addLayout(filters::ButtonRow({ButtonNone, ButtonOK, ButtonCancel}));
  connect(ButtonOK, &QPushButton::clicked, this, &TWinItemsFilterDayForm::ButtonOKClick);
  connect(ButtonNone, &QPushButton::clicked, this, &TWinItemsFilterDayForm::ButtonNoneClick);
  filters::LoadPlace(*this, kDayForm, false);
}

TWinItemsFilterDayForm::~TWinItemsFilterDayForm() = default;

// FFilter is tested in each method that uses it after construction, because the filter may be
// destroyed while the calendar is open.
void TWinItemsFilterDayForm::LoadFilter(QObject* iControl) {
  if (!FFilter) return;
  Calendar->SetMultiSelect(FFilter->MultiSelect());
  if (FFilter->NotEmpty()) ButtonNone->hide();
  filters::PlaceAt(*this, iControl ? iControl : FFilter.data());
  PanelDate->ShowLines(FFilter->Lines());
}

void TWinItemsFilterDayForm::ButtonOKClick() {
  if (!FFilter) return;
  // A filter that must not be empty refuses OK without a chosen day and keeps the dialog open.
  // LoadFilter hides the None button for the same reason.
  if (FFilter->NotEmpty() && Calendar->Days().empty()) {
    ShowDataMessage(LnStr("Filter is empty."));
    return;
  }
  const client::TConnection* c = DataHost().Connection;
  // Without a connection the range is 1 to 9999.
  const int minYear = c ? c->MinYear : 1, maxYear = c ? c->MaxYear : 9999;
  QStringList lines;
  for (const QDate& d : Calendar->Days()) {
    // Days outside the database's years are dropped.
    if (d.year() < minYear || d.year() > maxYear) continue;
    // Each line is "key=caption": the day as DateToText writes it, then the day in the short
    // format of the user's locale.
    lines << QString::fromStdString(client::DateToText({d.year(), d.month(), d.day()})) + "=" +
                 QLocale().toString(d, QLocale::ShortFormat);
  }
  FFilter->TakeSelection(lines);
  accept();
}

void TWinItemsFilterDayForm::ButtonNoneClick() {
  // None closes the calendar with an empty selection, unlike Cancel, which leaves the filter's
  // selection alone.
  if (FFilter) FFilter->TakeSelection({});
  accept();
}

void TWinItemsFilterDayForm::done(int iResult) {
  filters::SavePlace(*this, kDayForm);
  QDialog::done(iResult);
}

bool OpenItemsFilterDialog(TFilterComponent& iFilter, QObject* iControl) {
  auto* filter = qobject_cast<TItemsFilter*>(&iFilter);
  // The calendar opens only if the filter is an items filter, is set to days and has a reference
  // that passes CheckDay. The cast comes first, as a failed one gives null. Everything else gets
  // the list.
  if (filter && filter->Day() && CheckDay(filter->Reference()))
    return RunFilterDialog<TWinItemsFilterDayForm, TItemsFilter>(iFilter, iControl);
  return RunFilterDialog<TWinItemsFilterForm, TItemsFilter>(iFilter, iControl);
}

}  // namespace zelq::studio
