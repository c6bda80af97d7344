/*
 * Lets a phone user browse the server's "App" folder and load a worksheet into the tabs. Folders
 * holds the path below "App" as one name per level; every move changes it and calls Refresh, which
 * asks the server for that level, rebuilds Entries and has Show fill the list. Row numbers of the
 * list serve as indexes into Entries, so the two must stay in the same order. A click on a folder
 * opens it, a click on a file only selects it, and OK loads the selection.
 */
#include "zelq/presenter/AppLoadFileForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::presenter {

using model::LnStr;
using widgets::Named;

namespace {
constexpr int kFolder = 41, kFile = 17;
}

TAppLoadFileForm::TAppLoadFileForm(TAppGlobals& iGlobals, TDesignTabControl& iTabs, QWidget* iParent)
    : QDialog(iParent), FGlobals(iGlobals), FTabs(iTabs) {
  Named(this, "AppLoadFileForm", "Open");
  setWindowTitle(LnStr("Open"));
  // The dialog frees itself once closed, so a caller creates it with new and keeps no pointer to
  // it.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // On the default screen of 480 by 854 this gives 480 by 600.
  resize(iGlobals.FormFactor.Screen.width(), std::min(iGlobals.FormFactor.Screen.height(), 600));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(0);
  ButtonBack = Named(new QToolButton, "ButtonBack", "Back");
  ButtonRoot = Named(new QToolButton, "ButtonRoot", "Root");
  for (QToolButton* b : {ButtonBack, ButtonRoot}) {
    b->setFixedSize(96, 48);
    b->setText(LnStr(b == ButtonBack ? "Back" : "Root"));
    bar->addWidget(b);
  }
  ButtonRoot->hide();
  EditPath = Named(new QLineEdit, "EditPath", "Path");
  EditPath->setReadOnly(true);
  EditPath->setMinimumHeight(48);
  bar->addWidget(EditPath, 1);
  layout->addLayout(bar);
  ListViewFiles = Named(new QListWidget, "ListViewFiles", "Files");
  ListViewFiles->setIconSize({32, 32});
  ListViewFiles->setStyleSheet("QListWidget::item { min-height: 48px; }");
  layout->addWidget(ListViewFiles, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  for (QPushButton* b : {ButtonCancel, ButtonOK}) {
    b->setFixedHeight(48);
    b->setAutoDefault(false);
    buttons->addWidget(b, 1);
  }
  layout->addLayout(buttons);
  connect(ButtonBack, &QToolButton::clicked, this, &TAppLoadFileForm::Back);
  connect(ButtonRoot, &QToolButton::clicked, this, &TAppLoadFileForm::Root);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
  connect(ButtonOK, &QPushButton::clicked, this, &TAppLoadFileForm::DoOK);
  connect(ListViewFiles, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* iItem) { ChooseRow(ListViewFiles->row(iItem)); });
}

void TAppLoadFileForm::LoadFile(const QString& iFocus) {
  // Only the folders of the path are kept: "Sales\North\Plan" gives Sales and North. An empty name
  // leaves Folders empty, which starts at the top; writing i + 1 < size also avoids the unsigned
  // wrap of size - 1 on an empty list.
  const client::TStringArray parts = client::SplitText(iFocus.toStdString(), "\\", false, false);
  Folders.clear();
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) Folders << QString::fromStdString(parts[i]);
  Refresh();
}

void TAppLoadFileForm::Refresh() {
  const QString folder = Folders.join('\\');
  client::TCommand command(FGlobals.Connection, true);
  command.Input() = {"SHOW FILES",
                     "DIRECTORY=" + (folder.isEmpty() ? std::string("App") : "App\\" + folder.toStdString()),
                     "SUBDIRECTORIES=False"};
  if (FGlobals.Runner.Run(command, true)) {
    const client::TCommandTable& t = command.Table();
    const int kind = t.FindIndex("Kind"), name = t.FindIndex("Name"), file = t.FindIndex("File");
    // All three columns must be found before Entries is touched, as the rows are read by these
    // indexes.
    if (kind >= 0 && name >= 0 && file >= 0) {
      Entries.clear();
      for (int r = 0; r < t.RecordCount(); ++r) {
        const std::string k = t.Value(r, kind).AsString();
        const QString n = QString::fromStdString(t.Value(r, name).AsString());
        // Folders carry no path, because ChooseRow descends by name. A file's path is relative to
        // "App", the prefix used only in the request above. Rows of another kind are dropped.
        if (k == "Directory") Entries.push_back({n, true, {}});
        if (k == "File")
          Entries.push_back(
              {n, false, QString::fromStdString(client::JoinPath(folder.toStdString(), t.Value(r, file).AsString()))});
      }
      // Folders and files are mixed in one order by name, ignoring case; names equal but for case
      // keep the server's order.
      std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& a, const TEntry& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
      });
    }
  }
  EditPath->setText(folder);
  Show();
}

void TAppLoadFileForm::Show() {
  ListViewFiles->clear();
  for (const TEntry& e : Entries)
    ListViewFiles->addItem(
        new QListWidgetItem(widgets::Picture(widgets::plPresenterMenus, e.Folder ? kFolder : kFile), e.Name));
}

void TAppLoadFileForm::ChooseRow(int iRow) {
  // The row is checked as a signed number first, since -1 cast to size_t would become a huge
  // index.
  if (iRow < 0 || std::size_t(iRow) >= Entries.size()) return;
  ListViewFiles->setCurrentRow(iRow);
  if (!Entries[std::size_t(iRow)].Folder) return;
  // The name must be taken before Refresh, which replaces Entries.
  Folders << Entries[std::size_t(iRow)].Name;
  Refresh();
}

void TAppLoadFileForm::Back() {
  if (Folders.isEmpty()) return;
  Folders.removeLast();
  Refresh();
}

void TAppLoadFileForm::Root() {
  Folders.clear();
  Refresh();
}

// Opening a folder refills the list and so drops the selection, which makes OK report that nothing
// is selected until a file is clicked.
bool TAppLoadFileForm::DoOK() {
  const int row = ListViewFiles->currentRow();
  if (row < 0 || std::size_t(row) >= Entries.size()) {
    FGlobals.Prompt->ShowMessage(LnStr("Nothing selected."));
    return false;
  }
  // A copy, so that the path handed to the tabs does not hang on the dialog's own list once it has
  // been closed.
  const TEntry entry = Entries[std::size_t(row)];
  if (entry.Folder) return false;
  close();
  FTabs.Load(entry.Path, false);
  return true;
}

}  // namespace zelq::presenter
