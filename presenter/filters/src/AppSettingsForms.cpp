#include "zelq/presenter/AppSettingsForms.h"

#include <QVBoxLayout>

#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

TAppSettingsFileForm::TAppSettingsFileForm(const QString& iName, const QString& iCaption, bool iSave, QWidget* iParent)
    : TAppForm(iName, iCaption, iParent) {
  ButtonDelete = ToolButton("ButtonDelete", "Delete");
  if (iSave) {
    EditName = Named(new QLineEdit(this), "EditName", "Name");
    EditName->setMinimumHeight(40);
    layout()->addWidget(EditName);
  }
  ListView = Named(new QListWidget(this), "ListView", "Settings");
  ListView->setStyleSheet("QListView::item { min-height: 48px; }");
  layout()->addWidget(ListView);
  AddCancelOK(&TAppSettingsFileForm::ButtonOKClick);
  connect(ButtonDelete, &QToolButton::clicked, this, &TAppSettingsFileForm::ButtonDeleteClick);
}

void TAppSettingsFileForm::LoadFrame(TFrame& iFrame, const QString& iFolder) {
  FController = std::make_unique<filters::TSettingsFilesController>(iFrame, iFolder);
  FillList();
  if (EditName) EditName->setFocus();
}

void TAppSettingsFileForm::FillList() {
  QSignalBlocker block(ListView);
  ListView->clear();
  if (!FController) return;
  for (const QString& name : FController->Names())
    new QListWidgetItem(widgets::Picture(widgets::plPresenterMenus, 17), name, ListView);
}

QString TAppSettingsFileForm::Selected() const {
  const QListWidgetItem* item = ListView->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void TAppSettingsFileForm::ButtonDeleteClick() {
  const QString name = Selected();
  if (name.isEmpty() || !FController) return;
  FController->Delete(name);
  FillList();
}

TAppLoadSettingsForm::TAppLoadSettingsForm(QWidget* iParent)
    : TAppSettingsFileForm("AppLoadSettingsForm", "Load", false, iParent) {}

void TAppLoadSettingsForm::ButtonOKClick() {
  const QString name = Selected();
  if (name.isEmpty() || !FController) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  FController->Load(name, true);
  close();
}

TAppSaveSettingsForm::TAppSaveSettingsForm(QWidget* iParent)
    : TAppSettingsFileForm("AppSaveSettingsForm", "Save", true, iParent) {
  // The chosen entry's name is the one to save under.
  connect(ListView, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* iItem) {
    if (iItem) EditName->setText(iItem->text());
  });
}

void TAppSaveSettingsForm::ButtonOKClick() {
  // A refused name is said through the filters' prompt and the dialog stays.
  if (!FController || !FController->Save(EditName->text())) return;
  close();
}

}  // namespace zelq::presenter
