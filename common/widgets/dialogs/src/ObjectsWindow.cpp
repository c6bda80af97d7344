/*
 * Shows a worksheet's components as a sorted tree and passes the chosen one on for selection.
 * LoadFrame rebuilds the model through AddChildren, which calls itself for each level; every node
 * keeps its component's name in NameRole, apart from the text shown. DoSelect turns the current
 * node back into the worksheet or a name and hands it to the callbacks in the rules. The window
 * itself never touches the designer, and its place on screen is read in the constructor and
 * written in done().
 */
#include "zelq/dialogs/ObjectsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::dialogs {

// Wraps the one selection callback as the two that the window uses. IsPage, ViewOf and the two
// tool bar pictures keep their defaults here, for the caller to set.
TObjectsRules ObjectsRules(bool iStudio, std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                           std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                           std::function<client::TIniStore()> iLoadStore,
                           std::function<void(const client::TIniStore&)> iSaveStore) {
  TObjectsRules r;
  r.Studio = iStudio;
  r.Picture = std::move(iPicture);
  r.Prompt = iPrompt;
  r.SelectFrame = [iSelect](model::TFrame& iFrame) {
    if (iSelect) iSelect(iFrame, nullptr);
  };
  r.SelectName = [iSelect](model::TFrame& iFrame, const QString& iName) {
    // The name is looked up at the moment of choosing, so a component deleted or renamed since the
    // tree was built selects nothing.
    if (model::TComponent* c = iFrame.FindComponent(iName); c && iSelect) iSelect(iFrame, c);
  };
  r.LoadStore = std::move(iLoadStore);
  r.SaveStore = std::move(iSaveStore);
  return r;
}

using model::LnStr;
using model::TComponent;
using widgets::Named;

TObjectsWindow::TObjectsWindow(TObjectsRules iRules, QWidget* iParent) : QDialog(iParent), FRules(std::move(iRules)) {
  Named(this, "EditorObjectsForm", "Objects");
  setWindowTitle(LnStr("Objects"));
  setSizeGripEnabled(true);
  if (FRules.Studio) {
    setMinimumSize(305, 200);
  } else {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // One tool bar serves both programs; only its object name differs.
  BarObjects = Named(new QToolBar(this), FRules.Studio ? "BarObjects" : "MenuBar", "Objects");
  BarObjects->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  MenuObjectsExpand = BarObjects->addAction(LnStr("Expand"));
  MenuObjectsExpand->setObjectName("MenuObjectsExpand");
  MenuObjectsCollapse = BarObjects->addAction(LnStr("Collapse"));
  MenuObjectsCollapse->setObjectName("MenuObjectsCollapse");
  if (FRules.Picture) {
    MenuObjectsExpand->setIcon(FRules.Picture(FRules.ExpandPicture));
    MenuObjectsCollapse->setIcon(FRules.Picture(FRules.CollapsePicture));
  }
  connect(MenuObjectsExpand, &QAction::triggered, this, &TObjectsWindow::ExpandAll);
  connect(MenuObjectsCollapse, &QAction::triggered, this, &TObjectsWindow::CollapseAll);
  layout->addWidget(BarObjects);
  // FindPanel stays null in the presenter, so code that uses it has to check.
  if (FRules.Studio) {
    FindPanel = Named(new QLineEdit(this), "FindPanel", "Find");
    FindPanel->setPlaceholderText(LnStr("Find"));
    FindPanel->setClearButtonEnabled(true);
    connect(FindPanel, &QLineEdit::textChanged, this, &TObjectsWindow::FindText);
    auto* find = new QHBoxLayout;
    find->setContentsMargins(4, 4, 4, 4);
    find->addWidget(FindPanel);
    layout->addLayout(find);
  }
  Model = new QStandardItemModel(this);
  TreeObjects = Named(new QTreeView(this), FRules.Studio ? "TreeObjects" : "TreeView");
  TreeObjects->setModel(Model);
  TreeObjects->setHeaderHidden(true);
  TreeObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click chooses the node and closes the window, so it must not open or close a branch
  // as well.
  TreeObjects->setExpandsOnDoubleClick(false);
  // AddChildren has put the nodes in order already.
  TreeObjects->setSortingEnabled(false);
  TreeObjects->setSelectionMode(FRules.Studio ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
  connect(TreeObjects, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
    // DoSelect reads the current index, so it is set to the clicked node first.
    TreeObjects->setCurrentIndex(i);
    DoSelect();
  });
  layout->addWidget(TreeObjects, 1);
  // The buttons are made without a parent; the status bar or the window's layout below takes them
  // over.
  ButtonSelect = FRules.Studio ? Named(new QPushButton(LnStr("Select")), "ButtonSelect", "Select")
                               : Named(new QPushButton(LnStr("Find")), "ButtonFind", "Find");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonSelect->setDefault(true);
  connect(ButtonSelect, &QPushButton::clicked, this, &TObjectsWindow::DoSelect);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  if (FRules.Studio) {
    auto* status = Named(new QStatusBar(this), "StatusBar");
    status->setSizeGripEnabled(false);
    status->addPermanentWidget(ButtonSelect);
    status->addPermanentWidget(ButtonCancel);
    layout->addWidget(status);
  } else {
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
  }
  resize(FRules.Studio ? 360 : 400, 480);
  // Comes after resize so that a stored place overrides the default size. The section is built
  // from objectName() here and in done(), so both must see the same name.
  if (FRules.LoadStore)
    files::LoadFormPlace(*this, FRules.LoadStore(), files::PlaceSection(objectName(), FRules.Studio));
}

// Accepting and rejecting both end here, so the place is saved either way, and before
// QDialog::done hides the window. The store is loaded afresh, so settings changed while the window
// was open are not written back with old values.
void TObjectsWindow::done(int iResult) {
  if (FRules.LoadStore && FRules.SaveStore) {
    client::TIniStore store = FRules.LoadStore();
    files::SaveFormPlace(*this, store, files::PlaceSection(objectName(), FRules.Studio));
    FRules.SaveStore(store);
  }
  QDialog::done(iResult);
}

// The node belongs to nobody until appendRow hands it to its parent or the model.
QStandardItem* TObjectsWindow::NodeOf(const QString& iName, const QString& iText, int iImage) {
  auto* node = new QStandardItem(iText);
  node->setData(iName, NameRole);
  node->setData(iImage, ImageRole);
  node->setToolTip(iName);
  if (FRules.Picture) node->setIcon(FRules.Picture(iImage));
  return node;
}

// Collects the nodes of one level, sorts them and only then appends them. Each child's own level
// is filled before the child is added.
void TObjectsWindow::AddChildren(QStandardItem& ioNode, TComponent& iControl) {
  std::vector<QStandardItem*> nodes;
  for (TComponent* child : iControl.Children()) {
    // Tested before the Layout option, so a page is listed without it. A page "Page1" with caption
    // "Sales" reads "Page1 (Sales)" while NameRole holds "Page1", which is what DoSelect needs.
    if (FRules.IsPage && FRules.IsPage(*child)) {
      const QString caption = child->Value(child->Class().Find("Caption") ? "Caption" : "Text").toString();
      QStandardItem* node = NodeOf(child->Name(), child->Name() + " (" + caption + ")", ComponentImageIndex(child));
      AddChildren(*node, *child);
      nodes.push_back(node);
      continue;
    }
    // Skipping the child also skips the recursion, so nothing inside it is listed, even components
    // that have the option.
    if (!child->HasIntOption("Layout")) continue;
    // With a view, the node takes the view's name, picture and children instead of the holder's. A
    // null answer falls back to the component itself.
    TComponent* shown = FRules.ViewOf ? FRules.ViewOf(*child) : child;
    if (!shown) shown = child;
    QStandardItem* node = NodeOf(shown->Name(), shown->Name(), ComponentImageIndex(shown));
    AddChildren(*node, *shown);
    nodes.push_back(node);
  }
  // Siblings whose texts differ only in case keep the order of Children().
  std::stable_sort(nodes.begin(), nodes.end(), [](QStandardItem* a, QStandardItem* b) {
    return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
  });
  for (QStandardItem* n : nodes) ioNode.appendRow(n);
}

void TObjectsWindow::LoadFrame(model::TFrame& iFrame) {
  // Held by a QPointer: if the worksheet is destroyed while the window is open, DoSelect finds
  // null and shows its message.
  FFrame = &iFrame;
  TreeObjects->setUpdatesEnabled(false);
  Model->clear();
  QStandardItem* root = NodeOf(iFrame.FileCaption(), iFrame.FileCaption(), ComponentImageIndex(&iFrame));
  AddChildren(*root, iFrame);
  Model->appendRow(root);
  TreeObjects->setUpdatesEnabled(true);
  ExpandAll();
}

bool TObjectsWindow::DoSelect() {
  const QModelIndex current = TreeObjects->currentIndex();
  if (!current.isValid() || !FFrame) {
    if (FRules.Prompt) FRules.Prompt->ShowMessage(LnStr("Nothing selected."));
    return false;
  }
  // The root is known by having no parent, not by its name, so a component named like the
  // worksheet's caption is not mistaken for it.
  if (!current.parent().isValid()) {
    if (FRules.SelectFrame) FRules.SelectFrame(*FFrame);
  } else if (FRules.SelectName) {
    FRules.SelectName(*FFrame, current.data(NameRole).toString());
  }
  // Runs after the selection callback and closes the window through done().
  accept();
  return true;
}

void TObjectsWindow::ExpandAll() { TreeObjects->expandAll(); }
void TObjectsWindow::CollapseAll() { TreeObjects->collapseAll(); }

// Blank text shows every node again. Rows are only hidden, so the model and the current node's
// data stay as they are.
void TObjectsWindow::FindText(const QString& iText) {
  const QString text = iText.trimmed();
  // A std::function, because the lambda has to call itself by name. It returns whether any row
  // under the parent stays visible.
  std::function<bool(const QModelIndex&)> show = [&](const QModelIndex& iParent) {
    bool any = false;
    for (int r = 0; r < Model->rowCount(iParent); ++r) {
      const QModelIndex i = Model->index(r, 0, iParent);
      // Visited before the node's own text is tested, so that the rows below are updated even when
      // the node itself matches. With "sal", "Page1 (Sales)" stays but a child "Grid1" is hidden;
      // with "grid", the page stays because of its child.
      const bool below = show(i);
      const bool shown = text.isEmpty() || below || i.data().toString().contains(text, Qt::CaseInsensitive);
      TreeObjects->setRowHidden(r, iParent, !shown);
      any = any || shown;
    }
    return any;
  };
  show(QModelIndex());
  // Opens the branches, as a match inside a collapsed one would not be seen.
  ExpandAll();
}

}  // namespace zelq::dialogs
