/*
 * Two dialogs that store and reload a worksheet's view settings as plain files in one folder, on a
 * shared base that lists the folder, deletes files and remembers the window's place. The caller
 * passes the folder, the prompt and the store callbacks, then calls LoadFrame, which sets the
 * worksheet and fills the list. OK and a double click both end in the derived DoOK, which works on
 * FFrame and accepts. Closing by accept or reject passes through done, where the layout is written
 * back.
 */
#include "zelq/studio/ViewSettingsForms.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TViewSettingsForm::TViewSettingsForm(TSettingsFolderAccess iAccess, const QString& iFormName, const char* iCaption,
                                     QWidget* iParent)
    : QDialog(iParent), FAccess(std::move(iAccess)) {
  Named(this, iFormName, iCaption);
  setWindowTitle(LnStr(iCaption));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  BarSettings = Named(new QToolBar(this), "BarSettings", "Settings");
  BarSettings->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuSettingsDelete = BarSettings->addAction(LnStr("Delete"));
  MenuSettingsDelete->setObjectName("MenuSettingsDelete");
  connect(MenuSettingsDelete, &QAction::triggered, this, &TViewSettingsForm::DeleteFocused);
  outer->addWidget(BarSettings);
  Model = new QStandardItemModel(this);
  Model->setHorizontalHeaderLabels({LnStr("Name")});
  Tree = Named(new QTreeView(this), "Tree");
  Tree->setModel(Model);
  Tree->setRootIsDecorated(false);
  // A row's text is the file name, so editing it in place would leave a row that points to no
  // file.
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setUniformRowHeights(true);
  PopupSettings = Named(new QMenu(this), "PopupSettings");
  QAction* remove = PopupSettings->addAction(LnStr("Delete"));
  remove->setObjectName("PopupSettingsDelete");
  connect(remove, &QAction::triggered, this, &TViewSettingsForm::DeleteFocused);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupSettings->popup(Tree->viewport()->mapToGlobal(iAt)); });
  // DoOK of the open dialog reads the current row, so the clicked row is made current first.
  connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
    Tree->setCurrentIndex(i);
    DoOK();
  });
  // Kept as a member because the save dialog inserts its name row here; adding it to outer gives
  // it its owner.
  FLayout = new QVBoxLayout;
  FLayout->setContentsMargins(8, 4, 8, 8);
  FLayout->addWidget(Tree, 1);
  outer->addLayout(FLayout, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = Named(new QPushButton(LnStr("OK"), this), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel"), this), "ButtonCancel", "Cancel");
  ButtonOK->setDefault(true);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { DoOK(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  FLayout->addLayout(buttons);
  resize(360, 400);
  // Comes last because the tree must exist with its model, and a stored place has to win over the
  // default size of 360 by 400.
  if (FAccess.LoadStore) {
    const client::TIniStore store = FAccess.LoadStore();
    files::LoadFormPlace(*this, store, files::PlaceSection(iFormName, true));
    files::LoadTreeLayout(*Tree, {"TreeName"}, store, files::TreeSection(iFormName, "Tree"));
  }
}

// Both accept and reject arrive here, so the layout is kept after Cancel too. The store is loaded
// afresh, not held since the constructor, so settings saved meanwhile are not overwritten. The
// section names must equal those the constructor reads from, which means the object name has to
// stay iFormName.
void TViewSettingsForm::done(int iResult) {
  if (FAccess.LoadStore && FAccess.SaveStore) {
    client::TIniStore store = FAccess.LoadStore();
    files::SaveFormPlace(*this, store, files::PlaceSection(objectName(), true));
    files::SaveTreeLayout(*Tree, {"TreeName"}, store, files::TreeSection(objectName(), "Tree"));
    FAccess.SaveStore(store);
  }
  QDialog::done(iResult);
}

// Keeps only the address, so the worksheet must outlive its use by the dialog. The list stays
// empty until this is called.
void TViewSettingsForm::LoadFrame(model::TFrame& iFrame) {
  FFrame = &iFrame;
  List();
}

void TViewSettingsForm::List() {
  // Rows are removed rather than the model cleared, which would drop the header label as well.
  Model->removeRows(0, Model->rowCount());
  // A folder that does not exist yet gives an empty list, not an error.
  const QDir folder(FAccess.Folder);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
    Model->appendRow(new QStandardItem(name));
}

// An empty result means that no row is current; a listed file never has an empty name.
QString TViewSettingsForm::FocusedName() const {
  const QModelIndex i = Tree->currentIndex();
  return i.isValid() ? i.data().toString() : QString();
}

// Joins folder and name without looking whether the file exists.
QString TViewSettingsForm::FileOf(const QString& iName) const { return QDir(FAccess.Folder).filePath(iName); }

void TViewSettingsForm::DeleteFocused() {
  const QString name = FocusedName();
  if (name.isEmpty()) return;
  QFile::remove(FileOf(name));
  // Listing again shows what the folder really holds, so a file that could not be removed keeps
  // its row.
  List();
}

TDesignLoadSettingsForm::TDesignLoadSettingsForm(TSettingsFolderAccess iAccess, QWidget* iParent)
    : TViewSettingsForm(std::move(iAccess), "DesignLoadSettingsForm", "Open", iParent) {}

void TDesignLoadSettingsForm::DoOK() {
  const QString name = FocusedName();
  if (name.isEmpty()) {
    if (FAccess.Prompt) FAccess.Prompt->ShowMessage(LnStr("Nothing selected."));
    // Returns without accept, so the dialog stays open for a choice.
    return;
  }
  // The outcome of loading is not consulted: the dialog closes with OK even if the file changed
  // nothing.
  if (FFrame) FFrame->LoadSettings(FileOf(name), true);
  accept();
}

TDesignSaveSettingsForm::TDesignSaveSettingsForm(TSettingsFolderAccess iAccess, QWidget* iParent)
    : TViewSettingsForm(std::move(iAccess), "DesignSaveSettingsForm", "Save", iParent) {
  auto* row = new QHBoxLayout;
  LabelName = Named(new QLabel(LnStr("Name"), this), "LabelName", "Name");
  EditName = Named(new QLineEdit(this), "EditName", "Name");
  LabelName->setBuddy(EditName);
  row->addWidget(LabelName);
  row->addWidget(EditName, 1);
  // The base leaves two items, tree and buttons, so count() - 1 is 1 and the row lands between
  // them.
  FLayout->insertLayout(FLayout->count() - 1, row);
  // The selection model belongs to the model set in the base constructor; setting another model on
  // the tree would leave this connection on the old one.
  connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    // Refilling the list can make the current index invalid; the typed name then stays.
    if (i.isValid()) EditName->setText(i.data().toString());
  });
}

void TDesignSaveSettingsForm::DoOK() {
  const QString name = EditName->text().trimmed();
  if (!files::AcceptFileName(name, FAccess.Prompt)) return;
  // The folder may not exist before the first save.
  QDir().mkpath(FAccess.Folder);
  const QString file = FileOf(name);
  // An old file goes first, so that nothing of its content is there when the worksheet writes.
  if (QFile::exists(file)) QFile::remove(file);
  if (FFrame) FFrame->SaveSettings(file);
  accept();
}

}  // namespace zelq::studio
