/*
 * Gives the database tree its popup menu, its expand and collapse bar and its keys, and carries
 * out the chosen item on the focused node. Menu clicks, double clicks, Enter and Ctrl with an
 * arrow all lead to RunItem, which sends a request or opens a registered window. PrepareMenu sets
 * which items are shown and enabled for the node, and a double click consults it as well. The tree
 * is not edited here: after a change the Reload callback is asked to refresh it.
 */
#include "zelq/studio/DatabasePane.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTreeView>

#include "zelq/data/ResultModels.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminOpeners.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// Builds the object name by dropping the spaces: "Select All" would become
// "MenuPopupDatabaseSelectAll". The caption is copied first because remove changes the string in
// place.
QString ActionName(const QString& iCaption) { return "MenuPopupDatabase" + QString(iCaption).remove(' '); }

// The callback may be unset, which counts as logged off.
bool LoggedOn() { return AdminServices().LoggedOn && AdminServices().LoggedOn(); }

}  // namespace

// The pane is a child of the tree and is deleted with it, so FTree stays valid; the model has to
// outlive the pane by other means.
TDatabasePane::TDatabasePane(QTreeView& iTree, data::TDatabaseTreeModel& iModel, QWidget* iWindow)
    : QObject(&iTree), FTree(iTree), FModel(iModel), FWindow(iWindow) {
  PopupDatabase = new QMenu(&iTree);
  PopupDatabase->setObjectName("PopupDatabase");
  for (const std::string& entry : client::PaneMenuItems()) {
    QString caption = QString::fromStdString(entry);
    // A leading '-' asks for a separator above the item. It is cut off before the caption serves
    // as a key, so "-Delete" is found as "Delete".
    if (caption.startsWith('-')) {
      PopupDatabase->addSeparator();
      caption.remove(0, 1);
    }
    QAction* a = AdminAction(iTree, ActionName(caption), caption);
    PopupDatabase->addAction(a);
    // Keyed by the untranslated caption, the same string that RunItem and the client functions
    // compare.
    FItems[caption] = a;
    connect(a, &QAction::triggered, this, [this, caption] { RunItem(caption); });
  }
  BarDatabase = AdminBar("BarDatabase", "Database", iTree.parentWidget());
  MenuDatabaseExpand = AdminAction(iTree, "MenuDatabaseExpand", "Expand", BarDatabase);
  MenuDatabaseCollapse = AdminAction(iTree, "MenuDatabaseCollapse", "Collapse", BarDatabase);
  connect(MenuDatabaseExpand, &QAction::triggered, &iTree, &QTreeView::expandAll);
  connect(MenuDatabaseCollapse, &QAction::triggered, &iTree, &QTreeView::collapseAll);
  SetLoggedOn(false);
  // A double click runs NodeActivated, so it must not also open or close the branch.
  iTree.setExpandsOnDoubleClick(false);
  iTree.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&iTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    // The node under the mouse is the one the menu is about.
    const QModelIndex at = FTree.indexAt(iAt);
    if (at.isValid()) FTree.setCurrentIndex(at);
    if (PrepareMenu()) PopupDatabase->popup(FTree.viewport()->mapToGlobal(iAt));
  });
  connect(&iTree, &QAbstractItemView::doubleClicked, this, &TDatabasePane::NodeActivated);
  iTree.installEventFilter(this);
}

// Returns null for an unknown caption; callers have to test it.
QAction* TDatabasePane::Item(const QString& iCaption) const {
  const auto it = FItems.find(iCaption);
  return it == FItems.end() ? nullptr : it->second;
}

void TDatabasePane::SetLoggedOn(bool iOn) {
  MenuDatabaseExpand->setEnabled(iOn);
  MenuDatabaseCollapse->setEnabled(iOn);
}

// Returns copies of the strings, so a node taken here stays usable if the tree's focus moves
// during a prompt or a request.
client::TDatabaseNode TDatabasePane::FocusedNode() const {
  const data::TDatabaseTreeModel::TNodePath path = FModel.NodePath(FTree.currentIndex());
  return {path.Kind.toStdString(), path.Name.toStdString(), path.Owner.toStdString(), path.OwnerOwner.toStdString()};
}

bool TDatabasePane::Allowed() const { return LoggedOn() && AdminServices().Admin && AdminServices().Admin(); }

// Returns false, and leaves the items as they were, when the user has no rights or the focused
// node is neither a header nor an object.
bool TDatabasePane::PrepareMenu() {
  if (!Allowed() || !FTree.currentIndex().isValid()) return false;
  const client::TDatabaseNode node = FocusedNode();
  if (!client::IsHeaderKind(node.Kind) && !client::IsObjectKind(node.Kind)) return false;
  for (const auto& [caption, action] : FItems) {
    const std::string item = caption.toStdString();
    const bool shown = client::PaneItemShown(item, node);
    action->setVisible(shown);
    // A window that does not exist yet leaves its item disabled.
    client::TPaneWindow window;
    // An item that opens no window needs no opener and is enabled whenever it is shown.
    const bool opens = client::PaneWindow(item, node, window);
    action->setEnabled(shown && (!opens || HasOpener(QString::fromStdString(window.Window))));
  }
  return true;
}

bool TDatabasePane::Send(const client::TLines& iLines) {
  client::TCommand command = model::DataCommand();
  command.Input() = iLines;
  return model::RunDataRequest(command, true, this);
}

// Tries three ways in turn and stops at the first that fits: a request, the renaming of a field,
// then a window. The arrow keys come here without PrepareMenu, so the conditions are tested again.
void TDatabasePane::RunItem(const QString& iItem) {
  if (!FTree.currentIndex().isValid()) return;
  const client::TDatabaseNode node = FocusedNode();
  const std::string item = iItem.toStdString();
  // Prompts, dialogs and requests can run events that destroy the pane, so reload goes through a
  // guarded pointer.
  QPointer<TDatabasePane> self(this);
  auto reload = [&self] {
    if (self && self->Reload) self->Reload();
  };
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  client::TPaneRequest request;
  if (client::PaneRequest(item, node, request)) {
    // Ask answers 0 for consent. With no prompt available, a request that carries a question is
    // not sent.
    if (!request.Question.empty() &&
        (!prompt || prompt->Ask(LnStr(QString::fromStdString(request.Question)), false) != 0))
      return;
    if (Send(request.Lines)) reload();
    return;
  }
  if (iItem == "Edit" && (node.Kind == "Double" || node.Kind == "String")) {
    if (!prompt) return;
    auto* dialog = new inspector::TEditorStringForm(inspector::dpStudio, *prompt, FWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->LoadString(LnStr("Edit Field"), QString::fromStdString(node.Name), false);
    NameKeys(*dialog->EditString);
    if (dialog->exec() != QDialog::Accepted) return;
    // The dialog deletes itself on closing, so the text is taken from DialogResults and not from
    // the dialog.
    const QString name = inspector::DialogResults().Text;
    if (name.trimmed().isEmpty()) return;
    if (Send(client::FieldRenameRequest(node, name.toStdString()))) reload();
    return;
  }
  client::TPaneWindow window;
  if (!client::PaneWindow(item, node, window)) return;
  QStringList names;
  for (const std::string& n : window.Names) names << QString::fromStdString(n);
  const QString name = QString::fromStdString(window.Window);
  if (!HasOpener(name)) return;
  const bool ok = OpenWindow(name, names, FWindow);
  // ReloadAlways refreshes the tree even after Cancel; ReloadOnOK does so only if the window was
  // accepted.
  if (window.ReloadAlways || (window.ReloadOnOK && ok)) reload();
}

void TDatabasePane::NodeActivated(const QModelIndex& iIndex) {
  if (!iIndex.isValid() || !Allowed()) return;
  // FocusedNode and PrepareMenu both read the current index, so it is set first.
  FTree.setCurrentIndex(iIndex);
  const client::TDatabaseNode node = FocusedNode();
  if (client::IsHeaderKind(node.Kind)) {
    if (AdminServices().ShowManager) AdminServices().ShowManager(QString::fromStdString(node.Kind));
    return;
  }
  const std::string item = client::PaneDoubleClickItem(node.Kind);
  // PrepareMenu also refreshes the enabled state read below, which would otherwise belong to the
  // node the menu was last prepared for.
  if (item.empty() || !PrepareMenu()) return;
  if (QAction* action = Item(QString::fromStdString(item)); action && action->isEnabled())
    RunItem(QString::fromStdString(item));
}

bool TDatabasePane::eventFilter(QObject* iWatched, QEvent* iEvent) {
  if (iWatched == &FTree && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    // Ctrl alone with an arrow moves a table's field; the server checks the rights.
    if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      RunItem(key->key() == Qt::Key_Up ? "Up" : "Down");
      // True keeps the key from the tree, which would otherwise act on the arrow itself.
      // Ctrl+Shift with an arrow does not match above and passes on.
      return true;
    }
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      NodeActivated(FTree.currentIndex());
      return true;
    }
  }
  return QObject::eventFilter(iWatched, iEvent);
}

}  // namespace zelq::studio
