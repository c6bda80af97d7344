/*
 * Runs an administration list window whose captions, grid columns, child windows and request kind
 * are all taken from FRow. LoadOwners sets the path of owner names and loads the grid; requests
 * and child windows then receive that path, so it has to be set before the actions are used. The
 * menu handlers post a pending cell edit first, then work on the focused or selected names, and
 * afterwards refresh a single row or reload the list. Bar, popup menu, double click and keys all
 * end in the same actions.
 */
#include "zelq/studio/AdminListWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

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

TAdminListWindow::TAdminListWindow(TListWindowRow iRow, QWidget* iParent) : QDialog(iParent), FRow(std::move(iRow)) {
  // iRow has been moved from by now, so everything below reads FRow. The plural is also part of
  // the object names: "Users" gives "BarUsers", "MenuUsersNew" and "GridUsersView", and the grid's
  // name is in turn part of the settings key for its columns.
  const QString plural = FRow.Plural;
  QVBoxLayout* layout = AdminWindow(*this, FRow.Window, plural, {720, 480}, true);
  Bar = AdminBar("Bar" + plural, plural, this);
  const QString menu = "Menu" + plural;
  MenuNew = AdminAction(*this, menu + "New", "New", Bar);
  MenuEdit = AdminAction(*this, menu + "Edit", "Edit", Bar);
  MenuCopy = AdminAction(*this, menu + "Copy", "Copy", Bar);
  MenuDelete = AdminAction(*this, menu + "Delete", "Delete", Bar);
  Bar->addSeparator();
  MenuMembers = AdminAction(*this, menu + FRow.MembersCaption.simplified().remove(' '), FRow.MembersCaption, Bar);
  for (const TListEntry& extra : FRow.Extras) {
    if (extra.SeparatorBefore) Bar->addSeparator();
    QAction* a = AdminAction(*this, menu + QString(extra.Caption).remove(' '), extra.Caption, Bar);
    a->setEnabled(HasOpener(extra.Window));
    // The lambda holds a reference to the element inside FRow.Extras, so that list must not be
    // replaced or resized while the window lives.
    connect(a, &QAction::triggered, this, [this, &extra] { RunExtra(extra); });
    MenuExtras << a;
  }
  Bar->addSeparator();
  MenuRefresh = AdminAction(*this, menu + "Refresh", "Refresh", Bar, "F5");
  // Entries whose window does not exist yet stay disabled.
  const std::pair<QAction*, QString> windows[] = {{MenuNew, FRow.NewWindow},
                                                  {MenuEdit, FRow.EditWindow},
                                                  {MenuCopy, FRow.CopyWindow},
                                                  {MenuMembers, FRow.MembersWindow}};
  // An empty window name hides the action altogether; a name that has no opener yet leaves it
  // visible but disabled.
  for (const auto& [action, window] : windows) {
    action->setVisible(!window.isEmpty());
    action->setEnabled(!window.isEmpty() && HasOpener(window));
  }
  layout->addWidget(Bar);
  FGrid = new TAdminGrid("Grid" + plural + "View", FRow.Columns, this, FRow.Key);
  layout->addWidget(FGrid->View(), 1);
  // The grid's menu: its entries run the bar's handlers.
  Popup = new QMenu(FGrid->View());
  Popup->setObjectName("Popup" + plural);
  // Enabled and visible states are copied once, so twin must run after the loop above has set
  // them, and a later change to a bar action does not reach its twin. mid(4) drops the leading
  // "Menu": "MenuUsers" with "Edit" becomes "MenuPopupUsersEdit".
  auto twin = [this, &menu](QAction* iOf, const QString& iCaption) {
    QAction* a = AdminAction(*this, "MenuPopup" + menu.mid(4) + QString(iCaption).remove(' '), iCaption);
    a->setEnabled(iOf->isEnabled());
    a->setVisible(iOf->isVisible());
    connect(a, &QAction::triggered, iOf, &QAction::trigger);
    Popup->addAction(a);
  };
  twin(MenuEdit, "Edit");
  twin(MenuCopy, "Copy");
  twin(MenuDelete, "Delete");
  Popup->addSeparator();
  twin(MenuMembers, FRow.MembersCaption);
  // MenuExtras received one action per entry of FRow.Extras in the same order, so i addresses both
  // lists.
  for (int i = 0; i < MenuExtras.size(); ++i)
    if (FRow.Extras[std::size_t(i)].Popup) {
      if (FRow.Extras[std::size_t(i)].SeparatorBefore) Popup->addSeparator();
      twin(MenuExtras[i], FRow.Extras[std::size_t(i)].Caption);
    }
  FGrid->View()->Records()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area Qt reports this position in viewport coordinates, hence the mapping through
  // the viewport and not through the view.
  connect(FGrid->View()->Records(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { Popup->popup(FGrid->View()->Records()->viewport()->mapToGlobal(iAt)); });
  // The grid hands over an edited text here; the result tells whether the server took it.
  FGrid->Validate = [this](int iRecord, int iColumn, const QString& iText) {
    return EditCell(iRecord, iColumn, iText);
  };
  FGrid->View()->Records()->installEventFilter(this);
  connect(FGrid, &TAdminGrid::DoubleClicked, this, [this] { DoubleClick(); });
  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonClose = filters::NamedButton("ButtonClose", "Close", status);
  // In a QDialog an auto-default button would be clicked by Enter, which this window uses to open
  // the focused record.
  ButtonClose->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonClose}));
  layout->addWidget(status);
  connect(ButtonClose, &QPushButton::clicked, this, &TAdminListWindow::ButtonCloseClick);
  connect(MenuNew, &QAction::triggered, this, &TAdminListWindow::MenuNewClick);
  connect(MenuEdit, &QAction::triggered, this, &TAdminListWindow::MenuEditClick);
  connect(MenuCopy, &QAction::triggered, this, &TAdminListWindow::MenuCopyClick);
  connect(MenuDelete, &QAction::triggered, this, &TAdminListWindow::MenuDeleteClick);
  connect(MenuMembers, &QAction::triggered, this, &TAdminListWindow::MenuMembersClick);
  connect(MenuRefresh, &QAction::triggered, this, &TAdminListWindow::MenuRefreshClick);
  filters::CentreOnScreen(*this);
  // Runs after the centring, so that a stored place can replace the centred one.
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*FGrid->View()->Records()->header(), Section() + "\\" + FGrid->View()->objectName(), 1);
}

std::vector<std::string> TAdminListWindow::Owners() const {
  std::vector<std::string> owners;
  for (const QString& o : FOwners) owners.push_back(o.toStdString());
  return owners;
}

// The title joins the owners with slashes: plural "Members" with owners "A" and "B" reads
// "Members: A/B" when the caption has no translation.
void TAdminListWindow::LoadOwners(const QStringList& iOwners) {
  FOwners = iOwners;
  setWindowTitle(LnStr(FRow.Plural) + ": " + iOwners.join('/'));
  LoadList();
}

bool TAdminListWindow::LoadList(const QString& iKeep) {
  return FGrid->Load(client::ListRequest(client::AdminKind(FRow.Kind), Owners()), iKeep, this);
}

// Sends one cell to the server, addressed by the owners and the record's name as the grid holds
// it. iColumn indexes FRow.Columns, the same list the grid was built from, so the two must keep
// the same order.
bool TAdminListWindow::EditCell(int iRecord, int iColumn, const QString& iText) {
  const TAdminColumn& c = FRow.Columns[std::size_t(iColumn)];
  client::TCommand command = model::DataCommand();
  command.Input() = client::EditCellRequest(client::AdminKind(FRow.Kind), Owners(), FGrid->Name(iRecord).toStdString(),
                                            AdminCellLine(c, iText));
  // The refusal is shown as the server wrote it, and the cell keeps its value.
  if (model::RunDataRequest(command, false, this)) return true;
  // When the command was dropped or no prompt is installed, no message appears, but the edit still
  // counts as refused.
  if (!model::Dropped(command) && model::DataHost().Prompt) {
    QStringList lines;
    for (const std::string& l : command.Output()) lines << QString::fromStdString(l);
    model::DataHost().Prompt->ShowMessage(lines.join('\n'));
  }
  return false;
}

// Adds the record a child window has just created without reloading the list. The record is asked
// for by the name that window left in DialogResultText, and it fills the focused row, so this
// relies on AppendEmpty leaving the focus on the new row.
void TAdminListWindow::ShowNew(bool iOK) {
  if (!iOK) return;
  FGrid->AppendEmpty();
  FGrid->RefreshFocused(client::RecordRequest(client::AdminKind(FRow.Kind), Owners(), DialogResultText().toStdString()),
                        this);
}

void TAdminListWindow::MenuNewClick() {
  FGrid->PostEdit();
  ShowNew(OpenWindow(FRow.NewWindow, FOwners, this));
}

void TAdminListWindow::MenuCopyClick() {
  FGrid->PostEdit();
  const QString name = FGrid->FocusedName();
  if (FGrid->View()->FocusedRecord() < 0) return;
  // The copied record's name goes last, after the owners: owners {"A"} and focused "x" are passed
  // as {"A", "x"}. Edit, members and the extra entries build their lists the same way.
  ShowNew(OpenWindow(FRow.CopyWindow, FOwners + QStringList{name}, this));
}

void TAdminListWindow::MenuEditClick() {
  FGrid->PostEdit();
  if (FGrid->View()->FocusedRecord() < 0) return;
  // The record is fetched again under the name in DialogResultText, not the focused one, since the
  // edit may have renamed it. After a cancel the row stays as it is.
  if (OpenWindow(FRow.EditWindow, FOwners + QStringList{FGrid->FocusedName()}, this))
    FGrid->RefreshFocused(
        client::RecordRequest(client::AdminKind(FRow.Kind), Owners(), DialogResultText().toStdString()), this);
}

void TAdminListWindow::MenuMembersClick() {
  FGrid->PostEdit();
  if (FGrid->View()->FocusedRecord() < 0) return;
  // The child window runs its own event loop, during which this window may be destroyed; self must
  // be tested before any member is read again.
  QPointer<TAdminListWindow> self(this);
  const bool ok = OpenWindow(FRow.MembersWindow, FOwners + QStringList{FGrid->FocusedName()}, this);
  // Without MembersReload the list is not reloaded. With it, MembersReloadOnOK limits the reload
  // to an accepted window; otherwise a cancelled one reloads too.
  if (self && FRow.MembersReload && (ok || !FRow.MembersReloadOnOK)) LoadList();
}

void TAdminListWindow::RunExtra(const TListEntry& iEntry) {
  FGrid->PostEdit();
  if (FGrid->View()->FocusedRecord() < 0) return;
  // A missing Admin service counts as not being an administrator, so the entry is refused in that
  // case as well.
  if (iEntry.Admin && !(AdminServices().Admin && AdminServices().Admin())) {
    if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr("Not admin."));
    return;
  }
  QPointer<TAdminListWindow> self(this);
  OpenWindow(iEntry.Window, FOwners + QStringList{FGrid->FocusedName()}, this);
  // The window's result is not looked at: with Reload set, the list is loaded again even after a
  // cancel.
  if (self && iEntry.Reload) LoadList();
}

void TAdminListWindow::MenuDeleteClick() {
  FGrid->PostEdit();
  const QStringList names = FGrid->SelectedNames();
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  // Only the answer 0 goes on. Without a prompt nothing can be confirmed, so nothing is deleted.
  if (names.isEmpty() || !prompt || prompt->Ask(LnStr(FRow.Question), false) != 0) return;
  std::vector<std::string> lines;
  for (const QString& n : names) lines.push_back(n.toStdString());
  client::TCommand command = model::DataCommand();
  // All selected names travel in one request, and the rows leave the grid only after it has
  // succeeded.
  command.Input() = client::DeleteRequest(client::AdminKind(FRow.Kind), Owners(), lines);
  if (!model::RunDataRequest(command, true, this)) return;
  if (FRow.DeleteReload)
    LoadList();
  else
    FGrid->RemoveSelected();
}

void TAdminListWindow::DoubleClick() { (FRow.DoubleClickMembers ? MenuMembers : MenuEdit)->trigger(); }

void TAdminListWindow::MenuRefreshClick() {
  // Sends a pending edit before the reload replaces the rows it belongs to.
  FGrid->PostEdit();
  LoadList();
}

bool TAdminListWindow::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // The Delete key of the grid (not of a cell being edited) clicks Delete.
  if (iWatched == FGrid->View()->Records() && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    // A cell being edited takes its keys itself: they never reach the rows.
    if (key->modifiers() == Qt::NoModifier) {
      if (key->key() == Qt::Key_Delete) {
        MenuDelete->trigger();
        return true;
      }
      // While a cell is being edited, Enter is passed on to the base class and does not open the
      // record.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !CellEditing(*FGrid->View()->Records())) {
        DoubleClick();
        return true;
      }
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// Accepting and rejecting a QDialog both pass through here, so a pending edit is posted and the
// layout stored however the window is closed. The keys must match those the constructor loads
// from.
void TAdminListWindow::done(int iResult) {
  FGrid->PostEdit();
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*FGrid->View()->Records()->header(), Section() + "\\" + FGrid->View()->objectName());
  QDialog::done(iResult);
}

}  // namespace zelq::studio
