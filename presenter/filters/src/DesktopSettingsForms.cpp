#include "zelq/presenter/DesktopSettingsForms.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

TDesktopSettingsForm::TDesktopSettingsForm(const QString& iName, const QString& iCaption, bool iSave, QWidget* iParent)
    : TDesktopForm(iName, iCaption, {272, 394}, iParent) {
  MenuBar = FMenuBar;
  MenuSettingsDelete = new QAction(LnStr("Delete"), MenuBar);
  MenuSettingsDelete->setObjectName("MenuSettingsDelete");
  MenuBar->addAction(MenuSettingsDelete);
  TreeView = Named(new QTreeWidget(this), "TreeView", "Settings");
  TreeView->setHeaderHidden(true);
  TreeView->setRootIsDecorated(false);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuPopupSettingsDelete = PopupMenu->addAction(LnStr("Delete"));
  MenuPopupSettingsDelete->setObjectName("MenuPopupSettingsDelete");
  layout()->addWidget(TreeView);
  if (iSave) {
    EditName = Named(new QLineEdit(this), "EditName", "Name");
    auto* holder = new QWidget(this);
    auto* row = new QVBoxLayout(holder);
    row->setContentsMargins(6, 6, 6, 0);
    row->addWidget(EditName);
    layout()->addWidget(holder);
  }
  filters::OKCancel(*this, ButtonOK, ButtonCancel, !iSave);
  auto* bottom = Named(new QWidget(this), "PanelBottom");
  bottom->setFixedHeight(42);
  bottom->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout()->addWidget(bottom);
  for (QAction* a : {MenuSettingsDelete, MenuPopupSettingsDelete})
    connect(a, &QAction::triggered, this, &TDesktopSettingsForm::MenuSettingsDeleteClick);
  filters::PopupOn(*TreeView, *PopupMenu);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonOKClick(); });
}

void TDesktopSettingsForm::LoadFrame(TFrame& iFrame, const QString& iFolder) {
  FController = std::make_unique<filters::TSettingsFilesController>(iFrame, iFolder);
  filters::CentreOnScreen(*this);
  FillList();
  if (EditName) EditName->setFocus();
}

void TDesktopSettingsForm::FillList() {
  TreeView->clear();
  if (!FController) return;
  for (const QString& name : FController->Names()) {
    auto* item = new QTreeWidgetItem(TreeView, {name});
    item->setIcon(0, widgets::Picture(widgets::plPresenterMenus, 17));
  }
}

QString TDesktopSettingsForm::Selected() const {
  const QTreeWidgetItem* item = TreeView->currentItem();
  return item && item->isSelected() ? item->text(0) : QString();
}

void TDesktopSettingsForm::MenuSettingsDeleteClick() {
  const QString name = Selected();
  if (name.isEmpty() || !FController) return;
  FController->Delete(name);
  FillList();
}

TDesktopLoadSettingsForm::TDesktopLoadSettingsForm(QWidget* iParent)
    : TDesktopSettingsForm("DesktopLoadSettingsForm", "Open", false, iParent) {}

void TDesktopLoadSettingsForm::ButtonOKClick() {
  const QString name = Selected();
  if (name.isEmpty() || !FController) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  FController->Load(name, true);
  accept();
}

TDesktopSaveSettingsForm::TDesktopSaveSettingsForm(QWidget* iParent)
    : TDesktopSettingsForm("DesktopSaveSettingsForm", "Save", true, iParent) {
  connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* iItem) {
    EditName->setText(iItem->text(0));
    EditName->selectAll();
    EditName->setFocus();
  });
  connect(EditName, &QLineEdit::returnPressed, this, [this] { ButtonOKClick(); });
}

void TDesktopSaveSettingsForm::ButtonOKClick() {
  if (!FController || !FController->Save(EditName->text())) return;
  accept();
}

void TDesktopSaveSettingsForm::keyPressEvent(QKeyEvent* iEvent) {
  // Return in the name edit saves (its own signal); elsewhere as any dialog.
  if ((iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) && EditName->hasFocus()) return;
  TDesktopSettingsForm::keyPressEvent(iEvent);
}

}  // namespace zelq::presenter
