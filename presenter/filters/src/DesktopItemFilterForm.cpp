#include "zelq/presenter/DesktopItemFilterForm.h"

#include "FilterDialogKit.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/presenter/AppFilterForms.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {
QString& LastCreatedName() {
  static QString name;
  return name;
}
}  // namespace

TIntItemFilter::TIntItemFilter(QWidget* iParent) : TFlatFace(iParent) {
  connect(this, &QPushButton::clicked, this,
          [this] { QMetaObject::invokeMethod(this, &TIntItemFilter::Open, Qt::QueuedConnection); });
  UpdateText();
}

void TIntItemFilter::SetReference(const QString& iReference) {
  if (FValue.SetReference(iReference)) UpdateText();
}

void TIntItemFilter::SetItem(const QString& iItem) {
  if (FValue.SetItem(iItem)) UpdateText();
}

bool TIntItemFilter::Open() {
  if (DataHost().Phone) {
    // The phone's shows without waiting; its OK tells the input window.
    auto* phone = new TAppItemFilterForm(*this, window());
    if (phone->LoadFilter())
      phone->show();
    else
      phone->close();
    return false;
  }
  auto* dialog = new TDesktopItemFilterForm(*this, window());
  if (!dialog->LoadFilter()) {
    delete dialog;
    return false;
  }
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (ok) emit ItemChosen();
  return ok;
}

bool TIntItemFilter::Pick(const QString& iDimension, QString& ioItem, QWidget* iButton) {
  // A stand-in over the button, so that the dialog stands where the button does; it goes with
  // the button should the window close while the dialog is open.
  QPointer<TIntItemFilter> filter = new TIntItemFilter(iButton);
  filter->setGeometry(iButton ? iButton->rect() : QRect());
  filter->hide();
  filter->SetReference(iDimension);
  filter->SetItem(ioItem);
  bool chosen = false;
  connect(filter, &TIntItemFilter::ItemChosen, filter, [&chosen] { chosen = true; });
  if (DataHost().Phone) {
    auto* phone = new TAppItemFilterForm(*filter, filter->window());
    if (phone->LoadFilter()) {
      QEventLoop wait;
      connect(phone, &QObject::destroyed, &wait, &QEventLoop::quit);
      phone->show();
      wait.exec();
    } else {
      phone->close();
    }
  } else {
    filter->Open();
  }
  if (!filter) return false;
  if (chosen) ioItem = filter->Item();
  delete filter;
  return chosen;
}

// ---- the picker ----

TDesktopItemFilterForm::TDesktopItemFilterForm(TIntItemFilter& iFilter, QWidget* iParent)
    : TDesktopForm("DesktopItemFilterForm", "Filter", {272, 394}, iParent),
      FFilter(iFilter),
      FController(filters::pkPresenterItems, iFilter.Reference()) {
  FController.SetSource(this);
  MenuBar = FMenuBar;
  MenuNew = new QAction(LnStr("New"), MenuBar);
  MenuNew->setObjectName("MenuNew");
  MenuBar->addAction(MenuNew);
  EditFind = Named(new QLineEdit(this), "EditFind", "Find");
  EditFind->setPlaceholderText(LnStr("Find"));
  EditFind->setClearButtonEnabled(true);
  FModel = new filters::TPickerModel(FController, {LnStr("Item")}, true, this);
  ListView = Named(new QListView(this), "ListView", "Items");
  ListView->setModel(FModel);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  auto* bottom = Named(new QWidget(this), "PanelBottom");
  bottom->setFixedHeight(42);
  bottom->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout()->addWidget(EditFind);
  layout()->addWidget(ListView);
  layout()->addWidget(bottom);
  connect(MenuNew, &QAction::triggered, this, &TDesktopItemFilterForm::MenuNewClick);
  connect(EditFind, &QLineEdit::textChanged, this, &TDesktopItemFilterForm::EditFindChange);
  connect(ListView, &QListView::doubleClicked, this, &TDesktopItemFilterForm::ButtonOKClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopItemFilterForm::ButtonOKClick);
}

bool TDesktopItemFilterForm::LoadFilter() {
  setWindowTitle(FFilter.Reference());
  filters::PlaceAt(*this, &FFilter);
  // Where the user may not write to the dimension, nothing can be made.
  if (!FController.CheckNew()) MenuBar->hide();
  return UpdateList(FFilter.Item());
}

bool TDesktopItemFilterForm::UpdateList(const QString& iSelected) {
  FUpdate = true;
  const QPointer<QObject> alive(this);  // closed while the list was out: untouched
  const bool ok = kit::LoadPickerList(FController, *FModel, *ListView, EditFind->text(), iSelected);
  if (!alive) return false;
  FUpdate = false;
  return ok;
}

QString TDesktopItemFilterForm::SelectedText() const { return FController.ItemText(ListView->currentIndex().row()); }

void TDesktopItemFilterForm::EditFindChange() {
  if (isVisible() && !FUpdate) UpdateList(SelectedText());
}

void TDesktopItemFilterForm::MenuNewClick() {
  auto* dialog = new TDesktopNewItemForm(this);
  dialog->LoadDimension(FFilter.Reference());
  if (dialog->exec() == QDialog::Accepted) UpdateList(TDesktopNewItemForm::LastCreated());
}

void TDesktopItemFilterForm::ButtonOKClick() {
  if (!ListView->currentIndex().isValid()) {
    ShowDataMessage(LnStr("Filter is empty."));
    return;
  }
  FFilter.SetItem(SelectedText());
  accept();
}

// ---- a new item ----

TDesktopNewItemForm::TDesktopNewItemForm(QWidget* iParent)
    : TDesktopForm("DesktopNewItemForm", "New Item", {312, 410}, iParent) {
  FMenuBar->hide();
  auto* form = new QFormLayout;
  form->setContentsMargins(8, 8, 8, 8);
  EditItem = Named(new filters::TValueEdit(this), "EditItem", "Item");
  form->addRow(Named(new QLabel(LnStr("Item")), "LabelItem", "Item"), EditItem);
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const QString caption = "Caption " + QString::number(i);
    auto* edit = Named(new filters::TValueEdit(this), "EditCaption" + QString::number(i), caption);
    form->addRow(
        Named(new QLabel(LnStr("Caption") + " " + QString::number(i)), "LabelCaption" + QString::number(i), caption),
        edit);
    EditCaptions << edit;
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(form);
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  auto* bottom = Named(new QWidget(this), "PanelBottom");
  bottom->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout()->addWidget(bottom);
  setFixedSize(312, 410);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopNewItemForm::ButtonOKClick);
}

void TDesktopNewItemForm::LoadDimension(const QString& iDimension) {
  FController = std::make_unique<filters::TNewItemController>(iDimension);
  filters::CentreOnScreen(*this);
  EditItem->setFocus();
}

QString TDesktopNewItemForm::LastCreated() { return LastCreatedName(); }

void TDesktopNewItemForm::ButtonOKClick() {
  if (!FController) return;
  ButtonOK->setFocus();
  FController->SetText(0, EditItem->text());
  for (int i = 0; i < EditCaptions.size(); ++i) FController->SetText(i + 1, EditCaptions[i]->text());
  // A refusal of the server is shown and the texts stay.
  if (!FController->Create()) return;
  LastCreatedName() = FController->Text(0);
  accept();
}

}  // namespace zelq::presenter
