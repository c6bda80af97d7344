/*
 * Builds a dialog that leads the user through the parts of a link, one tab page per step, and
 * writes the result to the owner at FPath. LoadDirectLink reads the stored link into FLink and
 * fills the pages from it; ButtonNextClick and ButtonBackClick then move between steps. The
 * widgets hold the choices until WriteLink gathers them on the last step. Each page depends on
 * those before it: the radio choice and the object decide which fields are listed, and the object
 * decides the filter rows, so these lists are refilled on the way forward.
 */
#include "zelq/presenter/DirectLinkEditor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/files/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using model::TComponent;
using widgets::Named;

namespace {

const char* const kFormName = "EditorDirectLinkForm";

const QStringList& DefaultFormats() {
  static const QStringList k{"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"};
  return k;
}

QWidget* Tab(QTabWidget* iTabs, const QString& iName, const QString& iCaption) {
  auto* tab = Named(new QWidget(iTabs), iName, LnStr(iCaption));
  iTabs->addTab(tab, LnStr(iCaption));
  return tab;
}

QPushButton* Button(QWidget* iParent, const QString& iName, const QString& iCaption) {
  return Named(new QPushButton(LnStr(iCaption), iParent), iName, LnStr(iCaption));
}

QString Trimmed(const QString& iText) { return iText.trimmed(); }

}  // namespace

// The pages have to be added in the order of the step constants, because ShowStep and Step use a
// step directly as a tab index.
TEditorDirectLinkForm::TEditorDirectLinkForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, kFormName, LnStr("Link"));
  setWindowTitle(LnStr("Link"));
  auto* layout = new QVBoxLayout(this);
  TabControl = Named(new QTabWidget(this), "TabControl", LnStr("Link"));
  // Without a visible bar the user cannot jump ahead, so the checks in ButtonNextClick apply
  // before a later page is reached.
  TabControl->tabBar()->hide();
  layout->addWidget(TabControl, 1);

  TabFunctions = Tab(TabControl, "TabFunctions", "Functions");
  auto* functions = new QVBoxLayout(TabFunctions);
  LabelFunction = Named(new QLabel(LnStr("Function"), TabFunctions), "LabelFunction", LnStr("Function"));
  RadioValue = Named(new QRadioButton(LnStr("Value"), TabFunctions), "RadioValue", LnStr("Value"));
  RadioSum = Named(new QRadioButton(LnStr("Sum"), TabFunctions), "RadioSum", LnStr("Sum"));
  RadioValue->setChecked(true);
  functions->addWidget(LabelFunction);
  functions->addWidget(RadioValue);
  functions->addWidget(RadioSum);
  functions->addStretch(1);

  TabObjects = Tab(TabControl, "TabObjects", "Objects");
  ListObjects = Named(new QListWidget(TabObjects), "ListObjects", LnStr("Objects"));
  (new QVBoxLayout(TabObjects))->addWidget(ListObjects);

  TabFields = Tab(TabControl, "TabFields", "Fields");
  ListFields = Named(new QListWidget(TabFields), "ListFields", LnStr("Fields"));
  (new QVBoxLayout(TabFields))->addWidget(ListFields);

  TabFilters = Tab(TabControl, "TabFilters", "Filters");
  auto* filters = new QVBoxLayout(TabFilters);
  GridFilters = Named(new QTableWidget(0, 2, TabFilters), "GridFilters", LnStr("Filters"));
  GridFilters->setHorizontalHeaderLabels({LnStr("Field"), LnStr("Filter")});
  GridFilters->horizontalHeader()->setStretchLastSection(true);
  GridFilters->verticalHeader()->hide();
  GridFilters->setSelectionMode(QAbstractItemView::SingleSelection);
  EditUseName = Named(new QCheckBox(LnStr("Use Item Name"), TabFilters), "EditUseName", LnStr("Use Item Name"));
  filters->addWidget(GridFilters, 1);
  filters->addWidget(EditUseName);

  TabFormat = Tab(TabControl, "TabFormat", "Format");
  auto* format = new QVBoxLayout(TabFormat);
  EditFormat = Named(new QLineEdit(TabFormat), "EditFormat", LnStr("Format"));
  ListFormats = Named(new QTreeWidget(TabFormat), "ListFormats", LnStr("Default"));
  ListFormats->setHeaderLabels({LnStr("Default")});
  ListFormats->setRootIsDecorated(false);
  // The parent passed to the constructor both inserts the row and owns it.
  for (const QString& f : DefaultFormats()) new QTreeWidgetItem(ListFormats, QStringList{f});
  format->addWidget(EditFormat);
  format->addWidget(ListFormats, 1);

  auto* buttons = new QHBoxLayout;
  ButtonNone = Button(this, "ButtonNone", "None");
  ButtonBack = Button(this, "ButtonBack", "Back");
  ButtonNext = Button(this, "ButtonNext", "Next");
  ButtonCancel = Button(this, "ButtonCancel", "Cancel");
  buttons->addWidget(ButtonNone);
  buttons->addStretch(1);
  for (QPushButton* b : {ButtonBack, ButtonNext, ButtonCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  ButtonNext->setDefault(true);

  connect(ButtonNext, &QPushButton::clicked, this, &TEditorDirectLinkForm::ButtonNextClick);
  connect(ButtonBack, &QPushButton::clicked, this, &TEditorDirectLinkForm::ButtonBackClick);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorDirectLinkForm::ButtonNoneClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click stands for choosing the row and pressing Next. The signal's arguments and the
  // slot's bool result are dropped.
  connect(ListObjects, &QListWidget::itemDoubleClicked, this, &TEditorDirectLinkForm::ButtonNextClick);
  connect(ListFields, &QListWidget::itemDoubleClicked, this, &TEditorDirectLinkForm::ButtonNextClick);
  connect(ListFormats, &QTreeWidget::itemDoubleClicked, this, &TEditorDirectLinkForm::ButtonNextClick);
  // Choosing a default format copies it into the edit, selected for typing over.
  connect(ListFormats, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* iItem) {
    // The signal carries a null item when no row is current any more; the edit then keeps its
    // text.
    if (!iItem) return;
    EditFormat->setText(iItem->text(0));
    EditFormat->selectAll();
  });

  // The default size comes before the stored place is loaded; the other way round it would
  // overwrite a size taken from the store.
  resize(420, 360);
  files::LoadFormPlace(*this, model::DataStore(), files::PlaceSection(kFormName, false));
  ShowStep(stFunctions);
}

TEditorDirectLinkForm::~TEditorDirectLinkForm() = default;

// QDialog routes both accept and reject through here, so the form's place is saved on Cancel as
// well as on Finish. The store is read afresh and saved whole, with the new place in it.
void TEditorDirectLinkForm::done(int iResult) {
  client::TIniStore store = model::DataStore();
  files::SaveFormPlace(*this, store, files::PlaceSection(kFormName, false));
  model::SaveDataStore(store);
  QDialog::done(iResult);
}

// The order matters: FillObjects needs FOwner and FLink.Name, FillFields needs the selected object
// and the radio choice, and FillFilters needs the object and the parsed filter texts. A link of
// any kind but dkSum starts as Value.
void TEditorDirectLinkForm::LoadDirectLink(const model::TInspectorTarget& iObject, const QString& iPath) {
  FOwner = iObject;
  FPath = iPath;
  FLink.Read(iObject, iPath);
  (FLink.Kind == client::dkSum ? RadioSum : RadioValue)->setChecked(true);
  FillObjects();
  FillFields(FLink.Field);
  FFilterTexts.clear();
  // The text is split at the first equals sign, so "Region=A=B" gives the field "Region" and the
  // text "A=B". A line without an equals sign is skipped.
  for (const QString& line : FLink.Filters)
    if (line.contains('=')) FFilterTexts.emplace_back(line.section('=', 0, 0), line.section('=', 1));
  // True keeps the grid rows left from an earlier link out of the texts just parsed.
  FillFilters(true);
  EditUseName->setChecked(FLink.UseName);
  EditFormat->setText(FLink.Format);
  ShowStep(stFunctions);
}

// The current tab is the only record of the step, so there is no second value to keep in line with
// it.
int TEditorDirectLinkForm::Step() const { return TabControl->currentIndex(); }

// Only switches the page and adjusts the buttons; refilling the lists is left to the callers. The
// accessible name is set again so that it follows the change from "Next" to "Finish".
void TEditorDirectLinkForm::ShowStep(int iStep) {
  TabControl->setCurrentIndex(iStep);
  ButtonBack->setEnabled(iStep != stFunctions);
  ButtonNext->setText(LnStr(iStep == stFormat ? "Finish" : "Next"));
  ButtonNext->setAccessibleName(ButtonNext->text());
}

// Lists the components of the frame that can act as a direct source, sorted without regard to
// case. The link's object becomes current, its name compared trimmed and without case; if it isn't
// found, the first row does. With no frame the list stays empty, and ButtonNextClick then stops at
// this step.
void TEditorDirectLinkForm::FillObjects() {
  ListObjects->clear();
  model::TFrame* frame = FOwner.Frame();
  if (!frame) return;
  QStringList lines;
  std::vector<std::pair<QString, QString>> names;  // line, component name
  for (TComponent* c : frame->Tree())
    if (const model::IDirectValueSource* source = model::DirectSourceOf(c))
      names.emplace_back(c->Name() + " (" + source->DirectTable() + ")", c->Name());
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [line, name] : names) {
    auto* item = new QListWidgetItem(line, ListObjects);
    // The visible line also holds the table, as in "Query1 (Sales)", so the bare name "Query1" is
    // kept apart for lookups and for the link.
    item->setData(Qt::UserRole, name);
    if (name.compare(FLink.Name.trimmed(), Qt::CaseInsensitive) == 0) ListObjects->setCurrentItem(item);
  }
  if (!ListObjects->currentItem() && ListObjects->count() > 0) ListObjects->setCurrentRow(0);
}

// Looks the component up by name on each call instead of holding a pointer. The result is null
// when there is no frame or no current row.
TComponent* TEditorDirectLinkForm::SelectedComponent() const {
  model::TFrame* frame = FOwner.Frame();
  QListWidgetItem* item = ListObjects->currentItem();
  return frame && item ? frame->FindComponent(item->data(Qt::UserRole).toString()) : nullptr;
}

// A sum can only be built over numbers, so the string kinds are added for Value alone. The result
// therefore depends on the radio choice as well as on the object. iCurrent has to match a field
// exactly, including case; otherwise the first field becomes current.
void TEditorDirectLinkForm::FillFields(const QString& iCurrent) {
  ListFields->clear();
  const model::IDirectValueSource* source = model::DirectSourceOf(SelectedComponent());
  if (!source) return;
  QStringList kinds{"fkDouble", "fkCalcDouble"};
  if (RadioValue->isChecked()) kinds += QStringList{"fkString", "fkCalcString"};
  QStringList fields = source->DirectFields(kinds);
  fields.sort(Qt::CaseInsensitive);
  for (const QString& f : fields) {
    auto* item = new QListWidgetItem(f, ListFields);
    if (f == iCurrent) ListFields->setCurrentItem(item);
  }
  if (!ListFields->currentItem() && ListFields->count() > 0) ListFields->setCurrentRow(0);
}

// Rebuilds one row per dimension field of the selected object and puts the remembered texts back
// by field name. If "North" was typed for Region and the user goes back to pick another object
// that also has Region, "North" shows up again. Texts of fields the new object lacks stay in
// FFilterTexts but do not reach the link, since WriteLink reads the grid.
void TEditorDirectLinkForm::FillFilters(bool iFromLink) {
  // What was typed so far is kept for the fields that are listed again.
  if (!iFromLink)
    for (int r = 0; r < GridFilters->rowCount(); ++r) {
      const QString field = GridFilters->item(r, 0)->text();
      const QString text = GridFilters->item(r, 1) ? GridFilters->item(r, 1)->text() : QString();
      auto it = std::find_if(FFilterTexts.begin(), FFilterTexts.end(), [&](const auto& p) { return p.first == field; });
      // An empty text replaces the old one too, so a filter the user has cleared does not come
      // back.
      if (it != FFilterTexts.end())
        it->second = text;
      else
        FFilterTexts.emplace_back(field, text);
    }
  // Dropping the rows deletes their items, so the typed texts must have been collected by now.
  GridFilters->setRowCount(0);
  const model::IDirectValueSource* source = model::DirectSourceOf(SelectedComponent());
  const QStringList fields = source ? source->DirectFields({"fkDimension"}) : QStringList();
  GridFilters->setRowCount(int(fields.size()));
  for (int r = 0; r < fields.size(); ++r) {
    auto* field = new QTableWidgetItem(fields[r]);
    // Field names serve as keys here and in WriteLink, so the user may edit the second column
    // only.
    field->setFlags(field->flags() & ~Qt::ItemIsEditable);
    GridFilters->setItem(r, 0, field);
    auto it =
        std::find_if(FFilterTexts.begin(), FFilterTexts.end(), [&](const auto& p) { return p.first == fields[r]; });
    GridFilters->setItem(r, 1, new QTableWidgetItem(it != FFilterTexts.end() ? it->second : QString()));
  }
  // Puts the cursor in the first filter cell rather than on the read-only field name.
  if (!fields.isEmpty()) GridFilters->setCurrentCell(0, 1);
}

// Returns true when the dialog moved on or finished, and false when a missing choice kept it on
// the same step after a message.
bool TEditorDirectLinkForm::ButtonNextClick() {
  switch (Step()) {
    case stFunctions: ShowStep(stObjects); return true;
    case stObjects: {
      if (!SelectedComponent()) {
        model::ShowDataMessage(LnStr("Nothing selected."));
        return false;
      }
      // The field chosen before stays chosen where the new list holds it.
      FillFields(ListFields->currentItem() ? ListFields->currentItem()->text() : FLink.Field);
      ShowStep(stFields);
      return true;
    }
    case stFields:
      if (!ListFields->currentItem()) {
        model::ShowDataMessage(LnStr("Nothing selected."));
        return false;
      }
      // The grid still shows the rows of the last visit at this point; false has their texts
      // collected before the rows are replaced.
      FillFilters(false);
      ShowStep(stFilters);
      return true;
    case stFilters: ShowStep(stFormat); return true;
    default:
      WriteLink();
      accept();
      return true;
  }
}

// Nothing is refilled on the way back, so earlier pages show their choices unchanged.
void TEditorDirectLinkForm::ButtonBackClick() {
  if (Step() > stFunctions) ShowStep(Step() - 1);
}

// Takes the link entirely from the widgets, stores it with the owner and marks the frame as
// modified.
void TEditorDirectLinkForm::WriteLink() {
  FLink.Kind = RadioValue->isChecked() ? client::dkValue : client::dkSum;
  QListWidgetItem* object = ListObjects->currentItem();
  FLink.Name = object ? object->data(Qt::UserRole).toString() : QString();
  FLink.Field = ListFields->currentItem() ? ListFields->currentItem()->text() : QString();
  FLink.Format = EditFormat->text();
  FLink.UseName = EditUseName->isChecked();
  FLink.Filters.clear();
  for (int r = 0; r < GridFilters->rowCount(); ++r) {
    // Blank filters are left out and the others are trimmed: " North " typed for Region is stored
    // as "Region=North", while a text of spaces alone adds no line.
    const QString text = GridFilters->item(r, 1) ? Trimmed(GridFilters->item(r, 1)->text()) : QString();
    if (!text.isEmpty()) FLink.Filters << GridFilters->item(r, 0)->text() + "=" + text;
  }
  FLink.Write(FOwner, FPath);
  if (model::TFrame* frame = FOwner.Frame()) frame->AddModified();
}

// Works from any step and ignores what the pages show: it stores a link of kind dkNone with
// default settings. The dialog closes as accepted, so its result code is the same as after Finish.
void TEditorDirectLinkForm::ButtonNoneClick() {
  FLink.Kind = client::dkNone;
  FLink.Name.clear();
  FLink.Field.clear();
  FLink.Format = "#,##0";
  FLink.UseName = true;
  FLink.Filters.clear();
  FLink.Write(FOwner, FPath);
  // Clearing a link is a change of the worksheet as much as building one.
  if (model::TFrame* frame = FOwner.Frame()) frame->AddModified();
  accept();
}

// Gives the lines as displayed, with the table in brackets, not the bare component names.
QStringList TEditorDirectLinkForm::Objects() const {
  QStringList l;
  for (int i = 0; i < ListObjects->count(); ++i) l << ListObjects->item(i)->text();
  return l;
}

QStringList TEditorDirectLinkForm::Fields() const {
  QStringList l;
  for (int i = 0; i < ListFields->count(); ++i) l << ListFields->item(i)->text();
  return l;
}

QStringList TEditorDirectLinkForm::FilterFields() const {
  QStringList l;
  for (int r = 0; r < GridFilters->rowCount(); ++r) l << GridFilters->item(r, 0)->text();
  return l;
}

// A row outside the grid has no item and gives an empty text.
QString TEditorDirectLinkForm::FilterText(int iRow) const {
  QTableWidgetItem* item = GridFilters->item(iRow, 1);
  return item ? item->text() : QString();
}

// Changes the grid cell alone; the text reaches the link once WriteLink runs. A row without an
// item is ignored.
void TEditorDirectLinkForm::SetFilterText(int iRow, const QString& iText) {
  if (QTableWidgetItem* item = GridFilters->item(iRow, 1)) item->setText(iText);
}

}  // namespace zelq::presenter
