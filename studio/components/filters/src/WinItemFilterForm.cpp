/*
 * Provides a button that holds one chosen item of a dimension, and the modal dialogs that choose
 * it: a searchable grid of items, a calendar for day dimensions, and a grid of distributions. The
 * two grids share TWinPickerForm, which loads rows through its controller into a model behind a
 * sorting proxy. The result goes either straight into the button or into DialogResultText, which
 * callers without a button read after the dialog was accepted. Each dialog remembers its place in
 * its own settings section.
 */
#include "zelq/studio/WinItemFilterForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::Named;

// One text shared by the whole program. The pickers write it on OK and leave it alone on Cancel,
// so it may still hold an earlier choice: read it only after an accepted dialog and before the
// next one opens.
QString& DialogResultText() {
  static QString text;
  return text;
}

// Hook for the window that creates an item. While it is unset, ButtonNewClick does nothing; when
// it returns true, the new item's name is expected in DialogResultText.
std::function<bool(const QString& iDimension, QWidget* iParent)> NewItemWindow;

// ---- the button ----

TIntItemFilter::TIntItemFilter(QWidget* iParent) : TCommandLinkFace(iParent) {
  QFont f = font();
  f.setPointSize(11);
  setFont(f);
  // Open runs a modal loop, so it is queued: the click is fully handled before the dialog starts.
  connect(this, &QAbstractButton::clicked, this,
          [this] { QMetaObject::invokeMethod(this, &TIntItemFilter::Open, Qt::QueuedConnection); });
  UpdateText();
}

void TIntItemFilter::SetReference(const QString& iReference) {
  if (FValue.SetReference(iReference)) UpdateText();
}

void TIntItemFilter::SetItem(const QString& iItem) {
  if (FValue.SetItem(iItem)) UpdateText();
}

void TIntItemFilter::UpdateText() {
  SetTexts(FValue.Reference, FValue.Shown());
  SetImage(FValue.Item.isEmpty() ? 185 : 186);
}

// Picks the day dialog when CheckDay accepts the reference, otherwise the item grid. The dialogs
// set the item themselves before accepting, so ItemChosen is sent when the new value is already in
// place. False on Cancel or when the grid could not load.
bool TIntItemFilter::Open() {
  bool ok;
  if (CheckDay(FValue.Reference)) {
    auto* dialog = new TWinItemFilterDayForm(*this, window());
    dialog->LoadFilter();
    ok = dialog->exec() == QDialog::Accepted;
  } else {
    auto* dialog = new TWinItemFilterForm(FValue.Reference, window());
    if (!dialog->LoadFilter(*this)) {
      // The form was never run, so nothing else would free it here; after exec() the
      // delete-on-close attribute does.
      delete dialog;
      return false;
    }
    ok = dialog->exec() == QDialog::Accepted;
  }
  if (ok) emit ItemChosen();
  return ok;
}

// The reference is the key within the database's section, so SetReference has to come before this.
void TIntItemFilter::LoadRegistry(const client::TIniStore& iStore, const QString& iDatabase) {
  SetItem(QString::fromStdString(
      iStore.ReadString(("Filter\\" + iDatabase).toStdString(), FValue.Reference.toStdString(), "")));
}

void TIntItemFilter::SaveRegistry(client::TIniStore& ioStore, const QString& iDatabase) const {
  const std::string section = ("Filter\\" + iDatabase).toStdString();
  // An empty choice removes the key, so no stale item comes back at the next load.
  if (FValue.Item.isEmpty())
    ioStore.DeleteKey(section, FValue.Reference.toStdString());
  else
    ioStore.WriteString(section, FValue.Reference.toStdString(), FValue.Item.toStdString());
}

// ---- the picker grids ----

TWinPickerForm::TWinPickerForm(filters::TPickerKind iKind, const QString& iName, const QString& iDimension,
                               QWidget* iParent)
    : QDialog(iParent), FController(iKind, iDimension), FSection("Form\\" + iName) {
  FController.SetSource(this);
  Named(this, iName, "Items");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(520, 440);
  auto* layout = new QVBoxLayout(this);
  BarItems = Named(new QToolBar(this), "BarItems", "Items");
  BarItems->setWindowTitle(LnStr("Items"));
  layout->addWidget(BarItems);
  BarItems->addWidget(Named(new QLabel(LnStr("Max. Records")), "LabelMaxRecords", "Max. Records"));
  EditMaxRecords = Named(new QComboBox(BarItems), "EditMaxRecords", "Max. Records");
  for (const std::string& choice : client::MaxRecordsChoices()) EditMaxRecords->addItem(QString::fromStdString(choice));
  BarItems->addWidget(EditMaxRecords);
  BarItems->addWidget(Named(new QLabel(" " + LnStr("Find")), "LabelFind", "Find"));
  EditFind = Named(new QLineEdit(BarItems), "EditFind", "Find");
  EditFind->setClearButtonEnabled(true);
  BarItems->addWidget(EditFind);
  QStringList headers{LnStr(iKind == filters::pkStudioDistributions ? "Distribution" : "Item")};
  headers += filters::CaptionHeaders(iDimension);
  if (iKind == filters::pkStudioItems) headers << LnStr("Attributes");
  FModel = new filters::TPickerModel(FController, headers, false, this);
  FProxy = new QSortFilterProxyModel(this);
  FProxy->setSourceModel(FModel);
  FProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  Grid = Named(new QTableView(this), "Grid", "Items");
  Grid->setModel(FProxy);
  Grid->setSortingEnabled(true);
  Grid->sortByColumn(0, Qt::AscendingOrder);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  // Columns 0 and 1 stay visible and the rest start hidden: of four columns, 2 and 3 are hidden.
  for (int c = 2; c < FModel->columnCount(); ++c) Grid->setColumnHidden(c, true);
  layout->addWidget(Grid, 1);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  // The form's ButtonOKClick is looked up at the click, so the derived dialog's version runs, for
  // a double click on a row as well.
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(Grid, &QTableView::doubleClicked, this, [this] { ButtonOKClick(); });
  filters::LoadPlace(*this, FSection, true);
  const int max = filters::ReadSetting(FSection, "Menu\\MaxRecords", 2);
  // A stored index that no longer fits the list falls back to the first entry. This is set before
  // the signal is connected, so restoring it does not start a load.
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 0);
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, [this] { Load(true); });
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    // Text set before the dialog is shown does not load; the opener's own Load picks it up.
    if (isVisible()) Load(true);
  });
  // Sets the focus once the event loop runs, by when the dialog is being shown.
  QTimer::singleShot(0, EditFind, [find = QPointer<QLineEdit>(EditFind)] {
    if (find) find->setFocus();
  });
}

// The grid goes first, while FController still exists: the model reads from it, and as a child
// widget the grid would otherwise outlive this class's members.
TWinPickerForm::~TWinPickerForm() { delete Grid; }

// Translates the view's row into a row of the controller. With three rows sorted in reverse, view
// row 0 is source row 2. Without a current row the index is invalid and the result is -1.
int TWinPickerForm::FocusedRow() const { return FProxy->mapToSource(Grid->currentIndex()).row(); }

// Reloads with the current limit and search text. With iKeepFocus the focused row's name is noted
// first, because loading replaces the rows. On failure the model is not refilled and false is
// returned.
bool TWinPickerForm::Load(bool iKeepFocus) {
  if (iKeepFocus && FocusedRow() >= 0) FController.SetFocused(FController.Rows()[std::size_t(FocusedRow())].Name);
  FController.SetMaxRecords(EditMaxRecords->currentText());
  FController.SetFind(EditFind->text());
  if (!FController.Load()) return false;
  FModel->Refill();
  // A row of the controller, so it must be mapped through the proxy before the grid can use it.
  // When negative, no row is selected.
  const int row = FController.FocusRow();
  if (row >= 0) {
    const QModelIndex at = FProxy->mapFromSource(FModel->index(row, 0));
    Grid->setCurrentIndex(at);
    Grid->scrollTo(at);
  }
  return true;
}

void TWinPickerForm::done(int iResult) {
  filters::SavePlace(*this, FSection);
  filters::WriteSetting(FSection, "Menu\\MaxRecords", EditMaxRecords->currentIndex());
  QDialog::done(iResult);
}

TWinItemFilterForm::TWinItemFilterForm(const QString& iDimension, QWidget* iParent)
    : TWinPickerForm(filters::pkStudioItems, "WinItemFilterForm", iDimension, iParent) {
  ButtonNew = filters::NamedToolButton("ButtonNew", "New", BarItems);
  // Puts New in front of the first entry; the base constructor has already filled the bar, so
  // first() has something to return.
  BarItems->insertWidget(BarItems->actions().first(), ButtonNew);
  connect(ButtonNew, &QToolButton::clicked, this, &TWinItemFilterForm::ButtonNewClick);
}

// Opens on behalf of a button: FFilter is set, so OK writes the item there. LoadItem is the
// counterpart without a button, whose result goes to DialogResultText.
bool TWinItemFilterForm::LoadFilter(TIntItemFilter& iFilter) {
  FFilter = &iFilter;
  setWindowTitle(iFilter.Reference());
  FController.SetFocused(iFilter.Item());
  filters::PlaceAt(*this, &iFilter);
  ButtonNew->setEnabled(FController.CheckNew());
  return Load(false);
}

bool TWinItemFilterForm::LoadItem(const QString& iDimension, const QString& iItem) {
  FFilter = nullptr;
  setWindowTitle(LnStr("Items") + ": " + iDimension);
  FController.SetFocused(iItem);
  filters::CentreOnScreen(*this);
  ButtonNew->setEnabled(FController.CheckNew());
  return Load(false);
}

void TWinItemFilterForm::ButtonNewClick() {
  if (!NewItemWindow || !NewItemWindow(FController.Dimension(), this)) return;
  FController.SetFocused(DialogResultText());
  // Load(false) keeps the new name as the focus; with true, the row focused before would replace
  // it.
  Load(false);
}

void TWinItemFilterForm::ButtonOKClick() {
  const int row = FocusedRow();
  if (row < 0) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  // The button gets the controller's ItemText, while a caller without a button gets the bare name.
  if (FFilter)
    FFilter->SetItem(FController.ItemText(row));
  else
    DialogResultText() = FController.Rows()[std::size_t(row)].Name;
  accept();
}

// ---- a day ----

TWinItemFilterDayForm::TWinItemFilterDayForm(TIntItemFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FFilter(iFilter) {
  Named(this, "WinItemFilterDayForm", "Date");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(iFilter.Reference());
  auto* layout = new QVBoxLayout(this);
  auto* panel = PanelDate = Named(new filters::TDayPanel(this), "PanelDate");
  // The panel owns these controls; the form's fields are shortcuts to them.
  BarDate = panel->BarDate;
  ButtonPrevious = panel->ButtonPrevious;
  ButtonToday = panel->ButtonToday;
  ButtonNext = panel->ButtonNext;
  EditDate = panel->EditDate;
  Calendar = panel->Calendar;
  // The button holds one item, so one day is enough, and OK reads just FirstDay.
  Calendar->SetMultiSelect(false);
  layout->addWidget(panel, 1);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  connect(ButtonOK, &QPushButton::clicked, this, &TWinItemFilterDayForm::ButtonOKClick);
  filters::LoadPlace(*this, "Form\\WinItemFilterDayForm", false);
}

void TWinItemFilterDayForm::LoadFilter() {
  filters::PlaceAt(*this, &FFilter);
  PanelDate->ShowLines({FFilter.Item()});
}

void TWinItemFilterDayForm::ButtonOKClick() {
  const QDate day = Calendar->FirstDay();
  if (!day.isValid()) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  const client::TConnection* c = DataHost().Connection;
  // The connection's year range applies, or 1 to 9999 without a connection; both ends are allowed.
  // On a refusal the dialog stays open with the day still selected.
  if (day.year() < (c ? c->MinYear : 1) || day.year() > (c ? c->MaxYear : 9999)) {
    ShowDataMessage(LnStr("Invalid date."));
    return;
  }
  // The item is the client's date text, "=" and the date in the user's short format.
  FFilter.SetItem(QString::fromStdString(client::DateToText({day.year(), day.month(), day.day()})) + "=" +
                  QLocale().toString(day, QLocale::ShortFormat));
  accept();
}

void TWinItemFilterDayForm::done(int iResult) {
  filters::SavePlace(*this, "Form\\WinItemFilterDayForm");
  QDialog::done(iResult);
}

// ---- a distribution ----

TWinDistributionFilterForm::TWinDistributionFilterForm(const QString& iDimension, QWidget* iParent)
    : TWinPickerForm(filters::pkStudioDistributions, "WinDistributionFilterForm", iDimension, iParent) {}

bool TWinDistributionFilterForm::LoadDistribution(const QString& iDimension, const QString& iDistribution) {
  setWindowTitle(LnStr("Distributions") + ": " + iDimension);
  FController.SetFocused(iDistribution);
  filters::CentreOnScreen(*this);
  return Load(false);
}

// No button is involved here, so the name goes to DialogResultText for the caller. With no row
// focused, a message appears and the dialog stays open.
void TWinDistributionFilterForm::ButtonOKClick() {
  const int row = FocusedRow();
  if (row < 0) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  DialogResultText() = FController.Rows()[std::size_t(row)].Name;
  accept();
}

}  // namespace zelq::studio
