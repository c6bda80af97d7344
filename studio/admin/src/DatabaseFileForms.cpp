#include "zelq/studio/DatabaseFileForms.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/FileLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

QString Text(const client::TValue& iValue) { return QString::fromStdString(iValue.AsString()); }

void ShowInfo(const char* iText) {
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr(iText));
}

// A request of iSource with its refusal shown.
bool Run(client::TCommand& ioCommand, const client::TLines& iLines, const QObject* iSource) {
  ioCommand.Input() = iLines;
  return model::RunDataRequest(ioCommand, true, iSource);
}

}  // namespace

// ---- the text file editor ----

TDatabaseFileForm::TDatabaseFileForm(QWidget* iParent)
    : TAdminMemoWindow("DatabaseFileForm", "File", "File", false, iParent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(400, 300);
  resize(640, 480);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  Memo->setFont(font);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setTabChangesFocus(false);
  Memo->clear();
  filters::LoadPlace(*this, Section(), true);
}

void TDatabaseFileForm::LoadFile(const QString& iFile) {
  FFile = iFile;
  setWindowTitle(LnStr("File") + ": " + iFile);
  client::TCommand command = model::DataCommand();
  int field = -1;
  if (!Run(command, client::GetFileRequest(iFile.toStdString()), this) || !command.Table().FindIndex("Text", field)) {
    NotLoaded(*ButtonOK);
    return;
  }
  QStringList lines;
  for (int r = 0; r < command.Table().RecordCount(); ++r) lines << Text(command.Table().Value(r, field));
  Memo->setPlainText(lines.join('\n'));
}

void TDatabaseFileForm::ButtonOKClick() {
  if (!ButtonOK->isEnabled()) return;
  client::TCommand command = model::DataCommand();
  // The memo's lines are the request's lines: an empty line is "TEXT=" alone.
  if (!Run(command, client::SetFileRequest(FFile.toStdString(), Memo->toPlainText().toStdString()), this)) return;
  DialogResultText() = FFile;
  accept();
}

// ---- the directory dialog ----

TDatabaseNewDirectoryForm::TDatabaseNewDirectoryForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseNewDirectoryForm", "New Directory");
  setWindowTitle(LnStr("New Directory"));
  setMinimumSize(305, 200);
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  EditDirectory = Named(new files::TBreadcrumbBar(this), "EditDirectory", "Directory");
  // The first node stands for the repository's top: the directory is the names below it.
  EditDirectory->Reset(LnStr("Files"));
  layout->addWidget(EditDirectory);
  Tree = Named(new QTreeView(this), "Tree", "Directories");
  Directories = new QStandardItemModel(0, 1, this);
  Directories->setHorizontalHeaderLabels({LnStr("Name")});
  Tree->setModel(Directories);
  Tree->setRootIsDecorated(false);
  Tree->setItemsExpandable(false);
  Tree->setExpandsOnDoubleClick(false);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setSortingEnabled(false);
  Tree->installEventFilter(this);
  layout->addWidget(Tree, 1);
  auto* nameRow = new QHBoxLayout;
  auto* label = Named(new QLabel(LnStr("Name"), this), "LabelName", "Name");
  EditName = Named(new QLineEdit(this), "EditName", "Name");
  NameKeys(*EditName);
  label->setBuddy(EditName);
  nameRow->addWidget(label);
  nameRow->addWidget(EditName, 1);
  layout->addLayout(nameRow);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK->setDefault(true);
  layout->addLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseNewDirectoryForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& iIndex) {
    if (iIndex.isValid()) EnterDirectory(iIndex.siblingAtColumn(0).data().toString());
  });
  // The nodes below the chosen one go; the deepest node chosen again changes nothing.
  connect(EditDirectory, &files::TBreadcrumbBar::Selected, this, [this] {
    if (EditDirectory->CutAtSelected()) ListDirectories();
  });
  filters::LoadPlace(*this, "Form\\DatabaseNewDirectoryForm", true);
  filters::LoadColumns(*Tree->header(), "Form\\DatabaseNewDirectoryForm\\Tree", 1);
}

QString TDatabaseNewDirectoryForm::Directory() const { return EditDirectory->Names().mid(1).join('\\'); }

void TDatabaseNewDirectoryForm::LoadDirectory(const QString& iFocused) {
  EditDirectory->Reset(LnStr("Files"));
  for (const std::string& part : client::ProposedDirectories(iFocused.toStdString()))
    EditDirectory->Add(QString::fromStdString(part));
  ListDirectories();
}

void TDatabaseNewDirectoryForm::ListDirectories() {
  Directories->removeRows(0, Directories->rowCount());
  client::TCommand command = model::DataCommand();
  if (!Run(command, client::DirectoryListRequest(Directory().toStdString()), this)) return;
  const client::TCommandTable& t = command.Table();
  int kind = -1, name = -1;
  if (!t.FindIndex("Kind", kind) || !t.FindIndex("Name", name)) return;
  QList<QStandardItem*> rows;
  for (int r = 0; r < t.RecordCount(); ++r)
    if (Text(t.Value(r, kind)) == "Directory") rows << new QStandardItem(Text(t.Value(r, name)));
  for (QStandardItem* row : rows) {
    row->setEditable(false);
    row->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    Directories->appendRow(row);
  }
  Directories->sort(0);
}

void TDatabaseNewDirectoryForm::EnterDirectory(const QString& iName) {
  EditDirectory->Add(iName);
  ListDirectories();
}

void TDatabaseNewDirectoryForm::BreadcrumbSelected(int iIndex) { EditDirectory->Select(iIndex); }

void TDatabaseNewDirectoryForm::ButtonOKClick() {
  const QString name = EditName->text().trimmed();
  if (name.isEmpty()) {
    ShowInfo("Directory name is empty.");
    return;
  }
  const QString path = QString::fromStdString(client::JoinPath(Directory().toStdString(), name.toStdString()));
  client::TCommand command = model::DataCommand();
  // A check that fails counts as a name that is free: the server refuses a taken one later.
  if (Run(command, client::CheckFileRequest(path.toStdString()), this) && command.Table().RecordCount() > 0 &&
      command.Table().Value(0, "Exists").AsBoolean()) {
    ShowInfo("Name already exists.");
    return;
  }
  DialogResultText() = path;
  accept();
}

bool TDatabaseNewDirectoryForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Enter clicks OK wherever the focus is, also in the list.
  if (iWatched == Tree && iEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(iEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ButtonOKClick();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

void TDatabaseNewDirectoryForm::done(int iResult) {
  filters::SavePlace(*this, "Form\\DatabaseNewDirectoryForm");
  filters::SaveColumns(*Tree->header(), "Form\\DatabaseNewDirectoryForm\\Tree");
  QDialog::done(iResult);
}

// ---- the permission window ----

namespace {

// A tab of names and their ticks under a bar with All and Delete, a find box over the rows.
struct TPermissionTab {
  QTableView* View;
  QStandardItemModel* Model;
  QSortFilterProxyModel* Shown;
  QLineEdit* Find;
  QAction *All, *Delete;
};

TPermissionTab PermissionTab(QDialog& ioOwner, QTabWidget& ioPages, const QString& iPlural, const QString& iName) {
  auto* page = Named(new QWidget(&ioPages), "Tab" + iPlural, iPlural);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = AdminBar("Bar" + iPlural, iPlural, page);
  layout->addWidget(bar);
  TPermissionTab tab;
  tab.All = AdminAction(ioOwner, "Menu" + iPlural + "All", "All", bar);
  tab.Delete = AdminAction(ioOwner, "Menu" + iPlural + "Delete", "Delete", bar);
  tab.Find = Named(new QLineEdit(page), "Find" + iPlural, "Find");
  tab.Find->setPlaceholderText(LnStr("Find"));
  tab.Find->setClearButtonEnabled(true);
  layout->addWidget(tab.Find);
  tab.Model = new QStandardItemModel(0, 2, &ioOwner);
  tab.Model->setHorizontalHeaderLabels({LnStr(iName), LnStr("Permission")});
  tab.Shown = new QSortFilterProxyModel(&ioOwner);
  tab.Shown->setSourceModel(tab.Model);
  tab.Shown->setFilterKeyColumn(0);
  tab.Shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
  QObject::connect(tab.Find, &QLineEdit::textChanged, tab.Shown, &QSortFilterProxyModel::setFilterFixedString);
  tab.View = Named(new QTableView(page), "Grid" + iPlural + "View", iPlural);
  tab.View->setModel(tab.Shown);
  tab.View->setSortingEnabled(false);
  tab.View->setSelectionBehavior(QAbstractItemView::SelectRows);
  tab.View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tab.View->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tab.View->verticalHeader()->setDefaultSectionSize(tab.View->fontMetrics().height() + 6);
  tab.View->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(tab.View);
  popup->setObjectName("Popup" + iPlural);
  popup->addAction(tab.All);
  popup->addAction(tab.Delete);
  filters::PopupOn(*tab.View, *popup);
  layout->addWidget(tab.View, 1);
  ioPages.addTab(page, LnStr(iPlural));
  return tab;
}

void AddNameRow(QStandardItemModel& ioModel, const QString& iName, bool iTicked) {
  auto* name = new QStandardItem(iName);
  name->setEditable(false);
  auto* tick = new QStandardItem;
  tick->setCheckable(true);
  tick->setEditable(false);
  tick->setCheckState(iTicked ? Qt::Checked : Qt::Unchecked);
  ioModel.appendRow({name, tick});
}

bool Holds(const QStringList& iNames, const QString& iName) { return iNames.contains(iName, Qt::CaseInsensitive); }

}  // namespace

TDatabaseFilePermissionForm::TDatabaseFilePermissionForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseFilePermissionForm", "Permissions");
  setWindowTitle(LnStr("Permissions"));
  setMinimumSize(305, 200);
  resize(420, 420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = Named(new QTabWidget(this), "PageControl");
  const TPermissionTab users = PermissionTab(*this, *PageControl, "Users", "User");
  const TPermissionTab roles = PermissionTab(*this, *PageControl, "Roles", "Role");
  GridUsersView = users.View;
  Users = users.Model;
  UsersShown = users.Shown;
  FindUsers = users.Find;
  MenuUsersAll = users.All;
  MenuUsersDelete = users.Delete;
  GridRolesView = roles.View;
  Roles = roles.Model;
  RolesShown = roles.Shown;
  FindRoles = roles.Find;
  MenuRolesAll = roles.All;
  MenuRolesDelete = roles.Delete;
  connect(MenuUsersAll, &QAction::triggered, this, [this] { TickShown(false, true); });
  connect(MenuUsersDelete, &QAction::triggered, this, [this] { TickShown(false, false); });
  connect(MenuRolesAll, &QAction::triggered, this, [this] { TickShown(true, true); });
  connect(MenuRolesDelete, &QAction::triggered, this, [this] { TickShown(true, false); });
  // A click on a tick turns it at once.
  for (QTableView* view : {GridUsersView, GridRolesView})
    connect(view, &QAbstractItemView::clicked, this, [view](const QModelIndex& iIndex) {
      if (iIndex.column() != 1) return;
      auto* proxy = static_cast<QSortFilterProxyModel*>(view->model());
      QStandardItem* item =
          static_cast<QStandardItemModel*>(proxy->sourceModel())->itemFromIndex(proxy->mapToSource(iIndex));
      if (item) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
  layout->addWidget(PageControl, 1);
  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonOK = filters::NamedButton("ButtonOK", "OK", status);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", status);
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout->addWidget(status);
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseFilePermissionForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  filters::LoadPlace(*this, "Form\\DatabaseFilePermissionForm", true);
  PageControl->setCurrentIndex(
      std::clamp(filters::ReadSetting("Form\\DatabaseFilePermissionForm", "Page", 0), 0, PageControl->count() - 1));
}

void TDatabaseFilePermissionForm::LoadFile(const QString& iFile) {
  FFile = iFile;
  setWindowTitle(LnStr("Permissions") + ": " + iFile);
  client::TCommand command = model::DataCommand();
  int kind = -1, name = -1;
  if (!Run(command, client::ShowFilePermissionRequest(iFile.toStdString()), this) ||
      !command.Table().FindIndex("Kind", kind) || !command.Table().FindIndex("Name", name)) {
    NotLoaded(*ButtonOK);
    return;
  }
  QStringList users, roles;
  for (int r = 0; r < command.Table().RecordCount(); ++r) {
    const QString k = Text(command.Table().Value(r, kind));
    if (k == "User") users << Text(command.Table().Value(r, name));
    if (k == "Role") roles << Text(command.Table().Value(r, name));
  }
  // Administrators may use every file: they are not listed, and so not sent again.
  int user = -1, admin = -1;
  if (Run(command, client::ManagerListRequest(client::mpUsers), this) && command.Table().FindIndex("User", user) &&
      command.Table().FindIndex("Admin", admin))
    for (int r = 0; r < command.Table().RecordCount(); ++r)
      if (!command.Table().Value(r, admin).AsBoolean()) {
        const QString n = Text(command.Table().Value(r, user));
        AddNameRow(*Users, n, Holds(users, n));
      }
  int role = -1;
  if (Run(command, client::ManagerListRequest(client::mpRoles), this) && command.Table().FindIndex("Role", role))
    for (int r = 0; r < command.Table().RecordCount(); ++r) {
      const QString n = Text(command.Table().Value(r, role));
      AddNameRow(*Roles, n, Holds(roles, n));
    }
}

void TDatabaseFilePermissionForm::TickShown(bool iRoles, bool iTick) {
  QSortFilterProxyModel* shown = iRoles ? RolesShown : UsersShown;
  QStandardItemModel* model = iRoles ? Roles : Users;
  for (int r = 0; r < shown->rowCount(); ++r)
    model->itemFromIndex(shown->mapToSource(shown->index(r, 1)))->setCheckState(iTick ? Qt::Checked : Qt::Unchecked);
}

QStringList TDatabaseFilePermissionForm::Ticked(bool iRoles) const {
  const QStandardItemModel* model = iRoles ? Roles : Users;
  QStringList names;
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->item(r, 1)->checkState() == Qt::Checked) names << model->item(r, 0)->text();
  return names;
}

void TDatabaseFilePermissionForm::ButtonOKClick() {
  if (!ButtonOK->isEnabled()) return;
  ButtonOK->setFocus();
  std::vector<std::string> users, roles;
  for (const QString& n : Ticked(false)) users.push_back(n.toStdString());
  for (const QString& n : Ticked(true)) roles.push_back(n.toStdString());
  client::TCommand command = model::DataCommand();
  // A refusal has been shown; the window closes either way.
  Run(command, client::SetFilePermissionRequest(FFile.toStdString(), users, roles), this);
  accept();
}

void TDatabaseFilePermissionForm::done(int iResult) {
  filters::SavePlace(*this, "Form\\DatabaseFilePermissionForm");
  filters::WriteSetting("Form\\DatabaseFilePermissionForm", "Page", PageControl->currentIndex());
  QDialog::done(iResult);
}

// ---- the opener table ----

void InstallFileWindows(std::function<const files::TFilesRules*()> iRules,
                        std::function<files::TServerAccess()> iAccess) {
  SetOpener("DatabaseFileForm.LoadFile", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    auto* form = new TDatabaseFileForm(iParent);
    form->LoadFile(iNames.front());
    return form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseNewDirectoryForm.LoadDirectory", [](const QStringList& iNames, QWidget* iParent) {
    TDatabaseNewDirectoryForm form(iParent);
    form.LoadDirectory(iNames.value(0));
    return form.exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseFilePermissionForm.LoadFile", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    TDatabaseFilePermissionForm form(iParent);
    form.LoadFile(iNames.front());
    return form.exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseRenameFileForm.LoadFile", [iRules, iAccess](const QStringList& iNames, QWidget* iParent) {
    const files::TFilesRules* rules = iRules ? iRules() : nullptr;
    if (iNames.isEmpty() || !rules) return false;
    files::TRenameFileDialog form(*rules, iAccess(), "DatabaseRenameFileForm", iParent);
    form.LoadFile(iNames.front());
    if (form.exec() != QDialog::Accepted) return false;
    DialogResultText() = form.Result();
    return true;
  });
  SetOpener("DesignSaveFileForm.LoadFile", [iRules, iAccess](const QStringList& iNames, QWidget* iParent) {
    const files::TFilesRules* rules = iRules ? iRules() : nullptr;
    if (!rules) return false;
    // The repository as a whole: a proposal in another top directory than the worksheets' is
    // browsed below that one, so that the file is made where the proposal says.
    files::TFilesRules repository = *rules;
    const QString proposal = iNames.value(0);
    if (const int cut = int(proposal.indexOf('\\')); cut > 0) repository.Top = proposal.left(cut);
    files::TSaveFileDialog form(repository, iAccess(), iParent);
    form.LoadFile(proposal, false, false);
    if (form.exec() != QDialog::Accepted) return false;
    DialogResultText() = form.Result();
    return true;
  });
}

}  // namespace zelq::studio
