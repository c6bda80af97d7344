/*
 * Runs a five-page wizard that edits the direct link stored at one path of an inspected target.
 * LoadLink reads the stored link and fills the grids, which keep no data of their own: their
 * columns read the form's lists through callbacks, so a list that changes needs a Fill after it.
 * GoTo refills the fields or filters on the way forward, because both depend on the focused
 * object. The form writes to the target only in Finish and DoNone, which then mark the frame
 * modified and accept the dialog.
 */
#include "zelq/studio/DirectLinkForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The rows of the format grid and the handler that copies a chosen format into the edit box both
// index this list.
const QStringList kFormats = model::NumberFormats() + model::PercentFormats();
// Indexed by page number, so the order must match the pg constants and the NewPage calls in the
// constructor. A further page needs a caption here too, or ShowPage reads past the end.
const char* const kPageCaptions[] = {"Function", "Object", "Value", "Filter", "Format"};

// Ignores case, so "amount" sorts before "Budget". Names that differ only in case count as equal,
// and the stable sorts then keep them in the order they came.
bool LessCi(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Appends a page with an empty vertical layout to the stack, which takes ownership. The order of
// the calls gives each page the index that Page and ShowPage work with.
QWidget* NewPage(QStackedWidget* iPages, const QString& iName) {
  auto* page = Named(new QWidget, iName);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  iPages->addWidget(page);
  return page;
}

}  // namespace

TEditorDirectLinkForm::TEditorDirectLinkForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorDirectLinkForm", "Link", iPrompt, iParent) {
  auto* title = Named(new QLabel, "LabelPage");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout()->addWidget(title);
  Pages = Named(new QStackedWidget(this), "Pages");
  layout()->addWidget(Pages);
  // Function.
  PageFunction = NewPage(Pages, "PageFunction");
  RadioSum = Named(new QRadioButton(LnStr("Sum")), "RadioSum", "Sum");
  RadioValue = Named(new QRadioButton(LnStr("Value")), "RadioValue", "Value");
  for (QRadioButton* r : {RadioSum, RadioValue}) {
    PageFunction->layout()->addWidget(r);
    r->installEventFilter(this);
  }
  // Takes up the spare height, so that the two buttons stay together at the top.
  static_cast<QVBoxLayout*>(PageFunction->layout())->addStretch(1);
  // Object.
  PageObject = NewPage(Pages, "PageObject");
  GridObjectsView = new TEditorGrid("GridObjectsView", PageObject);
  // Read-only here means that a click selects the whole row and no editor opens, which leaves the
  // double click free to mean Next.
  GridObjectsView->SetReadOnly(true);
  GridObjectsView->AddColumn({"GridObjectsViewName",
                              "Name",
                              ckReadOnly,
                              {},
                              {},
                              0,
                              0,
                              1,
                              0,
                              160,
                              [this](int iRow) {
                                // The row count dates from the last Fill, while LoadLink empties
                                // FSources before it fills the grid again, hence the check against
                                // the list itself.
                                return iRow < int(FSources.size()) ? QVariant(FSources[std::size_t(iRow)].Name)
                                                                   : QVariant();
                              },
                              nullptr,
                              nullptr});
  GridObjectsView->AddColumn({"GridObjectsViewTable",
                              "Table",
                              ckReadOnly,
                              {},
                              {},
                              0,
                              0,
                              1,
                              0,
                              160,
                              [this](int iRow) {
                                return iRow < int(FSources.size()) ? QVariant(FSources[std::size_t(iRow)].Table)
                                                                   : QVariant();
                              },
                              nullptr,
                              nullptr});
  PageObject->layout()->addWidget(GridObjectsView);
  // Value.
  PageValue = NewPage(Pages, "PageValue");
  GridFieldsView = new TEditorGrid("GridFieldsView", PageValue);
  GridFieldsView->SetReadOnly(true);
  // QStringList::value gives an empty string for a row outside the list, so this getter needs no
  // range check.
  GridFieldsView->AddColumn({"GridFieldsViewField",
                             "Field",
                             ckReadOnly,
                             {},
                             {},
                             0,
                             0,
                             1,
                             0,
                             200,
                             [this](int iRow) { return QVariant(FFields.value(iRow)); },
                             nullptr,
                             nullptr});
  PageValue->layout()->addWidget(GridFieldsView);
  // Filter.
  PageFilter = NewPage(Pages, "PageFilter");
  // Stays editable for the sake of the Filter column; the Field column has kind ckReadOnly and
  // opens no editor.
  GridFiltersView = new TEditorGrid("GridFiltersView", PageFilter);
  GridFiltersView->AddColumn({"GridFiltersViewField",
                              "Field",
                              ckReadOnly,
                              {},
                              {},
                              0,
                              0,
                              1,
                              0,
                              160,
                              [this](int iRow) { return QVariant(FFilterFields.value(iRow)); },
                              nullptr,
                              nullptr});
  TGridColumn filter{"GridFiltersViewFilter", "Filter", ckText};
  filter.Width = 160;
  filter.Get = [this](int iRow) { return QVariant(FilterText(FFilterFields.value(iRow))); };
  // The text is stored under the field's name, not its row, so it survives a refill with other
  // fields. Returning an empty string tells the grid that the value was accepted.
  filter.Set = [this](int iRow, const QVariant& iText) {
    SetFilterText(FFilterFields.value(iRow), iText.toString());
    return QString();
  };
  GridFiltersView->AddColumn(std::move(filter));
  PageFilter->layout()->addWidget(GridFiltersView);
  EditUseName = Named(new QCheckBox(LnStr("Use Item Name")), "EditUseName", "Use Item Name");
  PageFilter->layout()->addWidget(EditUseName);
  // Format.
  PageFormat = NewPage(Pages, "PageFormat");
  GridFormatsView = new TEditorGrid("GridFormatsView", PageFormat);
  GridFormatsView->SetReadOnly(true);
  GridFormatsView->AddColumn({"GridFormatsViewFormat",
                              "Format",
                              ckReadOnly,
                              {},
                              {},
                              0,
                              0,
                              1,
                              0,
                              200,
                              [](int iRow) { return QVariant(kFormats.value(iRow)); },
                              nullptr,
                              nullptr});
  PageFormat->layout()->addWidget(GridFormatsView);
  EditFormat = Named(new QLineEdit, "EditFormat", "Format");
  PageFormat->layout()->addWidget(EditFormat);
  // The wizard's buttons: None at the left.
  auto button = [](const QString& iName, const QString& iCaption) {
    auto* b = Named(new QPushButton(LnStr(iCaption)), iName, iCaption);
    // An auto-default button would be pressed by Enter, for example while a format is being typed
    // on the last page.
    b->setAutoDefault(false);
    return b;
  };
  ButtonNone = button("ButtonNone", "None");
  ButtonBack = button("ButtonBack", "Back");
  ButtonNext = button("ButtonNext", "Next");
  ButtonFinish = button("ButtonFinish", "Finish");
  // The wizard ends through Finish or DoNone, which write the link before they accept.
  ButtonOK->hide();
  ButtonOK->setDefault(false);
  ButtonCancel->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonNone);
  row->addStretch(1);
  for (QPushButton* b : {ButtonBack, ButtonNext, ButtonFinish, ButtonCancel}) row->addWidget(b);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorDirectLinkForm::DoNone);
  connect(ButtonBack, &QPushButton::clicked, this, &TEditorDirectLinkForm::Back);
  connect(ButtonNext, &QPushButton::clicked, this, &TEditorDirectLinkForm::Next);
  connect(ButtonFinish, &QPushButton::clicked, this, &TEditorDirectLinkForm::Finish);
  // In the three read-only grids a double click confirms the row and goes on. The filter grid is
  // left out, since there it has to open the cell's editor.
  connect(GridObjectsView, &TEditorGrid::CellDoubleClicked, this, [this] { Next(); });
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this] { Next(); });
  connect(GridFormatsView, &TEditorGrid::CellDoubleClicked, this, [this] { Finish(); });
  // An entry chosen goes into the edit box, ready to be typed over.
  connect(GridFormatsView, &TEditorGrid::FocusedRowChanged, this, [this](int iRow) {
    // A row of -1 means that the focus was cleared, and that must not wipe a format the user
    // typed.
    if (iRow < 0) return;
    EditFormat->setText(kFormats.value(iRow));
    EditFormat->selectAll();
    EditFormat->setFocus();
  });
  setMinimumSize(420, 320);
  resize(460, 360);
  KeepDialogLayout(*this, {GridObjectsView, GridFieldsView, GridFiltersView}, nullptr, false);
  // Comes last because ShowPage needs the label, the stack and the Back and Next buttons to exist.
  ShowPage(pgFunction);
}

// The order of steps matters: FillFields looks at the Sum or Value choice and at the focused
// object, and the stored field can be focused only once the fields are listed. The method can run
// again on the same form, as it replaces what an earlier call loaded.
void TEditorDirectLinkForm::LoadLink(const model::TInspectorTarget& iObject, const QString& iPath) {
  FObject = iObject;
  FPath = iPath;
  model::TIntDirectLink link;
  link.Read(iObject, iPath);
  (link.Kind == client::dkSum ? RadioSum : RadioValue)->setChecked(true);
  FSources.clear();
  if (model::TFrame* frame = iObject.Frame())
    for (model::TComponent* c : frame->Tree())
      if (const model::IDirectValueSource* source = model::DirectSourceOf(c))
        FSources.push_back({c->Name(), source->DirectTable(), c});
  std::stable_sort(FSources.begin(), FSources.end(),
                   [](const TSource& a, const TSource& b) { return LessCi(a.Name, b.Name); });
  GridObjectsView->Fill(int(FSources.size()));
  int focus = -1;
  // The stored name is matched without case or outer blanks, so " grid1 " finds "Grid1". If
  // several names match, the last one wins; an empty or unknown name leaves -1, which clears the
  // focus.
  for (std::size_t i = 0; i < FSources.size(); ++i)
    if (!link.Name.isEmpty() && FSources[i].Name.compare(link.Name.trimmed(), Qt::CaseInsensitive) == 0) focus = int(i);
  GridObjectsView->FocusRow(focus);
  FFilterTexts.clear();
  for (const QString& line : link.Filters) {
    // Splits at the first "=", so "Region=A=B" becomes field "Region" with text "A=B". A line
    // without "=" or with nothing before it is dropped.
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) FFilterTexts.emplace_back(line.left(eq), line.mid(eq + 1));
  }
  FillFields();
  // This match is exact, case included. A field that the source no longer offers gives -1 and
  // leaves no row focused.
  const qsizetype field = FFields.indexOf(link.Field);
  GridFieldsView->FocusRow(int(field));
  FillFilters();
  EditUseName->setChecked(link.UseName);
  GridFormatsView->Fill(int(kFormats.size()));
  {
    // Clearing the focus should not be reported to the form; the grid still updates its own record
    // of the focused row.
    const QSignalBlocker quiet(GridFormatsView);
    GridFormatsView->FocusRow(-1);
  }
  // Set after the Fill above, which may restore a row focused earlier and so put that row's format
  // into the box.
  EditFormat->setText(link.Format);
  ShowPage(pgFunction);
}

// Null when no row is focused, so callers have to test the result before they use it.
model::TComponent* TEditorDirectLinkForm::FocusedObject() const {
  const int row = GridObjectsView->FocusedRow();
  return row >= 0 && row < int(FSources.size()) ? FSources[std::size_t(row)].Component.data() : nullptr;
}

QStringList TEditorDirectLinkForm::Objects() const {
  QStringList names;
  for (const TSource& s : FSources) names << s.Name;
  return names;
}

void TEditorDirectLinkForm::FillFields() {
  // The focused field is remembered by name, because its row may change with the new list. If the
  // new list lacks it, indexOf gives -1 and the focus is cleared.
  const QString before = FFields.value(GridFieldsView->FocusedRow());
  FFields.clear();
  if (const model::IDirectValueSource* source = model::DirectSourceOf(FocusedObject())) {
    // A sum needs numbers, so text fields are offered only when Value is chosen: two kinds for
    // Sum, four for Value.
    QStringList kinds{"fkDouble", "fkCalcDouble"};
    if (RadioValue->isChecked())
      kinds << "fkString"
            << "fkCalcString";
    FFields = source->DirectFields(kinds);
  }
  std::stable_sort(FFields.begin(), FFields.end(), LessCi);
  GridFieldsView->Fill(int(FFields.size()));
  GridFieldsView->FocusRow(int(FFields.indexOf(before)));
}

// The fields keep the order in which the source gives them. FFilterTexts is left alone, so a text
// typed for one object shows up again for another that has a field of the same name.
void TEditorDirectLinkForm::FillFilters() {
  FFilterFields.clear();
  if (const model::IDirectValueSource* source = model::DirectSourceOf(FocusedObject()))
    FFilterFields = source->DirectFields({"fkDimension"});
  GridFiltersView->Fill(int(FFilterFields.size()));
}

QString TEditorDirectLinkForm::FilterText(const QString& iField) const {
  for (const auto& [field, text] : FFilterTexts)
    if (field.compare(iField, Qt::CaseInsensitive) == 0) return text;
  return {};
}

// Changes the first entry for the field, the same one that FilterText finds, or appends a new one.
// Clearing a cell leaves an entry with empty text, which Finish skips.
void TEditorDirectLinkForm::SetFilterText(const QString& iField, const QString& iText) {
  for (auto& [field, text] : FFilterTexts)
    if (field.compare(iField, Qt::CaseInsensitive) == 0) {
      text = iText;
      return;
    }
  FFilterTexts.emplace_back(iField, iText);
}

int TEditorDirectLinkForm::Page() const { return Pages->currentIndex(); }

void TEditorDirectLinkForm::ShowPage(int iPage) {
  Pages->setCurrentIndex(iPage);
  // The label is looked up by the object name it got in the constructor; the two strings must
  // agree, as the result is used without a check.
  findChild<QLabel*>("LabelPage")->setText(LnStr(kPageCaptions[iPage]));
  ButtonBack->setEnabled(iPage > pgFunction);
  ButtonNext->setEnabled(iPage < pgFormat);
}

// Returns false and stays put for the current page, a page out of range, or a forward step without
// an object. Going back checks and refills nothing.
bool TEditorDirectLinkForm::GoTo(int iPage) {
  const int from = Page();
  if (iPage < pgFunction || iPage > pgFormat || iPage == from) return false;
  // Only single steps from Object to Value and from Value to Filter come here. The lists are
  // rebuilt at that point since the object, or the choice of Sum or Value, may have changed since
  // they were last filled.
  if (iPage == from + 1 && (from == pgObject || from == pgValue)) {
    if (!FocusedObject()) {
      FPrompt.ShowMessage(LnStr("Nothing selected."));
      return false;
    }
    if (iPage == pgValue)
      FillFields();
    else
      FillFilters();
  }
  ShowPage(iPage);
  return true;
}

void TEditorDirectLinkForm::Finish() {
  // Taking the focus from an open cell editor makes it commit. Without this the text still being
  // typed would not be in FFilterTexts when it is read below.
  if (GridFiltersView->Editing()) GridFiltersView->setFocus();
  model::TIntDirectLink link;
  link.Kind = RadioValue->isChecked() ? client::dkValue : client::dkSum;
  model::TComponent* object = FocusedObject();
  // Without an object both name and field are written empty, so no field is stored that belongs to
  // nothing.
  link.Name = object ? object->Name() : QString();
  link.Field = object ? FFields.value(GridFieldsView->FocusedRow()) : QString();
  link.Format = EditFormat->text();
  link.UseName = EditUseName->isChecked();
  // Goes by the fields now listed, not by the stored texts, so texts left over from another object
  // are not written. " North " typed for "Region" becomes "Region=North", and blank texts are left
  // out.
  for (const QString& field : FFilterFields) {
    const QString text = FilterText(field).trimmed();
    if (!text.isEmpty()) link.Filters << field + "=" + text;
  }
  link.Write(FObject, FPath);
  MarkModified();
  accept();
}

// "None" marks the worksheet as Finish does: both are the user's decision about the link, even
// where it leaves the stored values as they were.
void TEditorDirectLinkForm::DoNone() {
  model::TIntDirectLink none;
  none.UseName = true;
  none.Write(FObject, FPath);
  MarkModified();
  accept();
}

void TEditorDirectLinkForm::MarkModified() {
  if (model::TFrame* f = FObject.Frame()) f->AddModified();
}

// QDialog's accept and reject both end in done, so the layout call is made whichever way the
// dialog closes.
void TEditorDirectLinkForm::done(int iResult) {
  KeepDialogLayout(*this, {GridObjectsView, GridFieldsView, GridFiltersView}, nullptr, true);
  TValueDialog::done(iResult);
}

bool TEditorDirectLinkForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() == QEvent::MouseButtonDblClick && (iObject == RadioSum || iObject == RadioValue)) {
    // The choice is set by hand because returning true keeps this event from the button, and it
    // has to stand before Next moves on.
    static_cast<QRadioButton*>(iObject)->setChecked(true);
    Next();
    return true;
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

}  // namespace zelq::studio
