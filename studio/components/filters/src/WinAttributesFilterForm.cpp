/*
 * Shows an attributes filter as a two-column grid of attribute and value, with a Clear command on
 * the bar and in the context menu. LoadFilter has the controller load and fills the grid; edits
 * stay in the grid until OK reads them back into the controller and hands its lines to the filter.
 * RunFilterDialog then updates the filter, so Cancel leaves the selection as it was.
 */
#include "zelq/studio/WinAttributesFilterForm.h"

#include <QHeaderView>
#include <QPointer>
#include <QVBoxLayout>

#include "RunFilterDialog.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::Named;

namespace {
const QString kForm = "Form\\WinAttributesFilterForm";
}

TWinAttributesFilterForm::TWinAttributesFilterForm(TAttributesFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FController(iFilter) {
  FController.SetSource(this);
  Named(this, "WinAttributesFilterForm", "Filter");
  // exec() frees the dialog once it ends. A dialog that is never run has to be deleted by its
  // opener, as RunFilterDialog does when loading fails.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  BarAttributes = Named(new QToolBar(this), "BarAttributes", "Attributes");
  BarAttributes->setWindowTitle(LnStr("Attributes"));
  ButtonClear = filters::NamedToolButton("ButtonClear", "Clear", BarAttributes);
  BarAttributes->addWidget(ButtonClear);
  layout->addWidget(BarAttributes);
  Grid = Named(new QTableWidget(0, 2, this), "Grid", "Attributes");
  Grid->setHorizontalHeaderLabels({LnStr("Attribute"), LnStr("Value")});
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setColumnWidth(0, 150);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(Grid, 1);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuClear = PopupMenu->addAction(LnStr("Clear"));
  MenuClear->setObjectName("MenuClear");
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  connect(ButtonClear, &QToolButton::clicked, this, &TWinAttributesFilterForm::MenuClearClick);
  connect(MenuClear, &QAction::triggered, this, &TWinAttributesFilterForm::MenuClearClick);
  filters::PopupOn(*Grid, *PopupMenu);
  connect(ButtonOK, &QPushButton::clicked, this, &TWinAttributesFilterForm::ButtonOKClick);
  filters::LoadPlace(*this, kForm, true);
}

// False when the controller could not load; the grid is then still empty and the dialog is not
// shown. Without a control, the dialog is placed by the filter itself.
bool TWinAttributesFilterForm::LoadFilter(QObject* iControl) {
  TAttributesFilter& filter = FController.Filter();
  setWindowTitle(filter.Value("Caption").toString());
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  if (!FController.Load()) return false;
  filters::FillAttributeRows(*Grid, FController);
  return true;
}

// Empties both the controller and the edits, since OK reads the grid again and would bring old
// texts back. The filter itself is untouched until OK.
void TWinAttributesFilterForm::MenuClearClick() {
  FController.Clear();
  for (int r = 0; r < Grid->rowCount(); ++r)
    if (auto* edit = qobject_cast<QLineEdit*>(Grid->cellWidget(r, 1))) edit->clear();
}

void TWinAttributesFilterForm::ButtonOKClick() {
  // The grid must be read first, because Lines() is made from what the controller holds.
  filters::TakeAttributeRows(*Grid, FController);
  FController.Filter().TakeSelection(FController.Lines());
  accept();
}

// Accept and reject both end here, so the place is saved on Cancel too.
void TWinAttributesFilterForm::done(int iResult) {
  filters::SavePlace(*this, kForm);
  QDialog::done(iResult);
}

bool OpenAttributesFilterDialog(TFilterComponent& iFilter, QObject* iControl) {
  return RunFilterDialog<TWinAttributesFilterForm, TAttributesFilter>(iFilter, iControl);
}

}  // namespace zelq::studio
