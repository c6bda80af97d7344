/*
 * Lets the user type a display format for one property of an inspected object or pick it from a
 * list of suggestions. LoadFormat takes the target, the property name and the current text, and
 * works out the suggestions from the object's classes, its Kind and the property. The grid holds
 * no texts itself but reads the suggestion list through a callback, so list and row count have to
 * be set together. Moving in the grid copies a suggestion into the edit, and OK writes the edit's
 * text to the target.
 */
#include "zelq/studio/FormatForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "zelq/model/PropertyLists.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using widgets::Named;

namespace {

bool IsAny(const QStringList& iClasses, std::initializer_list<const char*> iNames) {
  for (const char* n : iNames)
    if (iClasses.contains(QLatin1String(n))) return true;
  return false;
}

}  // namespace

// Both groups of formats are given by exclusion, so a class named in none of the lists gets the
// item formats and all the number formats. A TChartSeries gets no item formats; its Format gets
// the four plain number formats, its PercentFormat the three percent ones, and another property of
// it all seven.
QStringList FormatSuggestions(const QStringList& iClasses, const QString& iKind, const QString& iProperty) {
  // The grid items whose Kind decides.
  const bool kinded = IsAny(
      iClasses, {"TIntPivotField", "TIntSchedulerField", "TIntTableColumn", "TIntTreeColumn", "TIntVerticalTableRow"});
  const bool series = IsAny(iClasses, {"TChartSeries"});
  QStringList list;
  // A class with a Kind gets the item formats only as fkDimension, whatever the exclusion list
  // says of it.
  const bool items = !IsAny(iClasses, {"TChartAxis", "TChartSeries", "TIntChartHistogramAxisValue",
                                       "TIntChartPieDiagramValues", "TIntTableSummaryItem", "TIntColumnSummary",
                                       "TIntChartSeries", "TIntValueItem", "TIntSpreadSheetWaterfall"}) &&
                     (!kinded || iKind == "fkDimension");
  if (items) list << model::ItemFormats();
  const bool numbers =
      !IsAny(iClasses, {"TIntLabelItem", "TIntMap", "TIntSparkColumn"}) && (!kinded || IsNumberKind(iKind));
  if (numbers && !(series && iProperty == "PercentFormat"))
    list << "#,##0"
         << "#,##0.0"
         << "#,##0.00"
         << "#,##0.0000";
  if (numbers && !(series && iProperty == "Format"))
    list << "#,##0 %"
         << "#,##0.0 %"
         << "#,##0.00 %";
  return list;
}

TEditorFormatForm::TEditorFormatForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorFormatForm", "Format", iPrompt, iParent) {
  EditFormat = Named(new QLineEdit, "EditFormat", "Format");
  layout()->addWidget(EditFormat);
  GridFormatView = new TEditorGrid("GridFormatView", this);
  GridFormatView->SetReadOnly(true);
  GridFormatView->horizontalHeader()->hide();
  // The callback is asked for each row as it is needed; value() answers an empty text for a row
  // beyond the list.
  GridFormatView->AddColumn({"GridFormatViewFormat",
                             "Format",
                             ckReadOnly,
                             {},
                             {},
                             0,
                             0,
                             1,
                             0,
                             200,
                             [this](int iRow) { return QVariant(FSuggestions.value(iRow)); },
                             nullptr,
                             nullptr});
  layout()->addWidget(GridFormatView);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, true);
  // A suggestion chosen replaces what was typed, ready to be typed over.
  connect(GridFormatView, &TEditorGrid::FocusedRowChanged, this, [this](int iRow) {
    // The focused row can be -1, when no row has the focus, and that must not index the list.
    if (iRow < 0 || iRow >= FSuggestions.size()) return;
    EditFormat->setText(FSuggestions[iRow]);
    EditFormat->selectAll();
    EditFormat->setFocus();
  });
  connect(GridFormatView, &TEditorGrid::CellDoubleClicked, this, [this] { DoOK(); });
  GridFormatView->installEventFilter(this);
  setMinimumSize(305, 200);
  resize(305, 300);
  KeepDialogLayout(*this, {GridFormatView}, nullptr, false);
}

void TEditorFormatForm::LoadFormat(const model::TInspectorTarget& iObject, const QString& iName,
                                   const QString& iFormat) {
  FObject = iObject;
  FName = iName;
  EditFormat->setText(iFormat);
  FSuggestions = FormatSuggestions(iObject.Classes(), iObject.Value("Kind").toString(), iName);
  // Filled without taking a suggestion into the edit.
  const QSignalBlocker quiet(GridFormatView);
  GridFormatView->Fill(int(FSuggestions.size()));
  // No focused row is also the state eventFilter looks for when the user first tabs into the list.
  GridFormatView->FocusRow(-1);
  EditFormat->selectAll();
  EditFormat->setFocus();
}

void TEditorFormatForm::DoOK() {
  FObject.Write(FName, EditFormat->text());
  accept();
}

bool TEditorFormatForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  // Tabbing into the list focuses its first suggestion without taking it: what was typed stays
  // until the user moves in the list.
  if (iObject == GridFormatView && iEvent->type() == QEvent::FocusIn && GridFormatView->FocusedRow() < 0 &&
      GridFormatView->RowCount() > 0) {
    // Unblocked, the focus change would run the handler set up in the constructor, which
    // overwrites the edit and pulls the focus back to it.
    const QSignalBlocker quiet(GridFormatView);
    GridFormatView->FocusRow(0);
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

void TEditorFormatForm::done(int iResult) {
  // OK and Cancel both end here, so the layout is kept either way; it has to be read before the
  // base class closes the dialog.
  KeepDialogLayout(*this, {GridFormatView}, nullptr, true);
  TValueDialog::done(iResult);
}

}  // namespace zelq::studio
