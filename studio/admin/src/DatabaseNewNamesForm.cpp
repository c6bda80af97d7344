/*
 * Turns text typed or pasted into a memo into a single request that creates several dimensions, or
 * several items of one dimension. A flag fixed at construction picks the request, and in items
 * mode LoadDimension has to name the dimension before OK. A menu of exclusive, checkable actions
 * chooses the separator the text is split by. That choice is read from the data store on opening
 * and written back on closing.
 */
#include "zelq/studio/DatabaseNewNamesForm.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TDatabaseNewNamesForm::TDatabaseNewNamesForm(bool iItems, QWidget* iParent)
    // The lines are pasted as they come: what would break a request is dropped when it is built.
    : TAdminMemoWindow(iItems ? "DatabaseNewItemsForm" : "DatabaseNewDimensionsForm", "Create several", "Strings",
                       false, iParent),
      FItems(iItems) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(305, 200);
  resize(480, 360);
  auto* separators = new QMenu(LnStr("Separator"), Bar);
  separators->setObjectName("MenuSeparator");
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  // The actions are appended in the order of SeparatorRows, so a position in MenuSeparators is
  // also a row number there. Separator() and its callers rely on this.
  for (const client::TSeparatorRow& row : client::SeparatorRows()) {
    QAction* a = AdminAction(*this, QString::fromStdString(row.Button), QString::fromStdString(row.Caption));
    a->setCheckable(true);
    group->addAction(a);
    separators->addAction(a);
    MenuSeparators << a;
  }
  QAction* separatorMenu = separators->menuAction();
  separatorMenu->setObjectName("MenuSeparatorMenu");
  Bar->addAction(separatorMenu);
  // The tool bar makes the button when the action is added, so it can only be fetched afterwards.
  // InstantPopup opens the menu on a plain click.
  if (auto* b = qobject_cast<QToolButton*>(Bar->widgetForAction(separatorMenu))) {
    b->setPopupMode(QToolButton::InstantPopup);
    Named(b, "MenuSeparatorButton", "Separator");
  }
  filters::LoadPlace(*this, Section(), true);
  const client::TIniStore store = model::DataStore();
  // The row's word is stored rather than its number, so a saved choice survives a new order of the
  // rows. With nothing saved, "Tabulator" is used.
  const std::string word = store.ReadString((Section() + "\\Items").toStdString(), "Separator", "Tabulator");
  MenuSeparators[client::SeparatorOfWord(word)]->setChecked(true);
  Memo->clear();
}

// Appends to the title as it stands, so it is meant to be called once per window.
void TDatabaseNewNamesForm::LoadDimension(const QString& iDimension) {
  FDimension = iDimension;
  setWindowTitle(windowTitle() + ": " + iDimension);
}

// Returns the row number of the checked separator, or 0, the first row, when none is checked.
int TDatabaseNewNamesForm::Separator() const {
  for (int i = 0; i < MenuSeparators.size(); ++i)
    if (MenuSeparators[i]->isChecked()) return i;
  return 0;
}

void TDatabaseNewNamesForm::ButtonOKClick() {
  const char separator = client::SeparatorRows()[std::size_t(Separator())].Char;
  const std::string text = Memo->toPlainText().toStdString();
  client::TCommand command = model::DataCommand();
  command.Input() = FItems ? client::CreateItemsRequest(FDimension.toStdString(), text, separator)
                           : client::CreateDimensionsRequest(text, separator);
  QPointer<TDatabaseNewNamesForm> self(this);
  // A refused request leaves the window open with its text for another try. The window may also go
  // while the request runs, so self is tested before accept.
  if (model::RunDataRequest(command, true, this) && self) accept();
}

// Both accept and reject end here, so the separator is remembered after Cancel too.
void TDatabaseNewNamesForm::done(int iResult) {
  client::TIniStore store = model::DataStore();
  store.WriteString((Section() + "\\Items").toStdString(), "Separator",
                    client::SeparatorRows()[std::size_t(Separator())].Word);
  model::SaveDataStore(store);
  TAdminMemoWindow::done(iResult);
}

void InstallNewNamesWindows() {
  SetOpener("DatabaseNewDimensionsForm", [](const QStringList&, QWidget* iParent) {
    return (new TDatabaseNewNamesForm(false, iParent))->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseNewItemsForm.LoadDimension", [](const QStringList& iNames, QWidget* iParent) {
    // Items need a dimension to belong to; only the first name is used.
    if (iNames.isEmpty()) return false;
    auto* form = new TDatabaseNewNamesForm(true, iParent);
    form->LoadDimension(iNames.front());
    return form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
