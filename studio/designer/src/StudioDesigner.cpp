/*
 * Connects the general designer classes to the studio's main window. The palette pane fills and
 * empties itself on the notices about logon, logoff and skin changes. TStudioDesigner builds the
 * selection from the callbacks in its context, then the context menu on top of it. An Edit command
 * from the menu or from PostEdit is posted as a private message, whose handler runs it on the
 * selection.
 */
#include "zelq/studio/StudioDesigner.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "Catalogue/Catalogue.h"
#include "Grid/GridDialog.h"
#include "zelq/model/Language.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

std::vector<designer::TDatabaseDrop> StudioDatabaseDrops() { return components::DatabaseDrops(widgets::prStudio); }

QStringList StudioDatabaseDragKinds() {
  return {"Calculation", "Dimension", "Double", "Script", "String", "Subtable", "Subtree", "Table", "Tree"};
}

namespace {
// In the order of their private messages.
const QStringList& EditCommands() {
  // The position is the offset from pmEditCut: "Duplicate" at index 3 is posted as 11034. The menu
  // and the registered handlers both count on this order, so a new command has to follow the
  // numbering of the messages.
  static const QStringList kCommands{"Cut", "Copy", "Paste", "Duplicate", "Clear"};
  return kCommands;
}
}  // namespace

// ---- palette ----

TWorkObjectsFrame::TWorkObjectsFrame(std::function<bool()> iDesigner, std::function<bool()> iLoggedOn,
                                     std::function<QIcon(int)> iPicture, QWidget* iParent)
    : QWidget(iParent), FDesigner(std::move(iDesigner)), FLoggedOn(std::move(iLoggedOn)) {
  setObjectName("WorkObjectsFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setObjectName("BarObjects");
  bar->setWindowTitle(LnStr("Objects"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuObjectsExpand = bar->addAction(LnStr("Expand"));
  MenuObjectsExpand->setObjectName("MenuObjectsExpand");
  MenuObjectsCollapse = bar->addAction(LnStr("Collapse"));
  MenuObjectsCollapse->setObjectName("MenuObjectsCollapse");
  connect(MenuObjectsExpand, &QAction::triggered, this, &TWorkObjectsFrame::ExpandAll);
  connect(MenuObjectsCollapse, &QAction::triggered, this, &TWorkObjectsFrame::CollapseAll);
  layout->addWidget(bar);
  // The model starts without entries; Messenger fills it at logon.
  FModel = new designer::TPaletteModel(true, std::move(iPicture), this);
  FTree = new QTreeView(this);
  FTree->setObjectName("Tree");
  FTree->setModel(FModel);
  // A drag leaves the palette, nothing is dropped into it.
  FTree->setDragEnabled(true);
  // setDragEnabled alone leaves dropping to other settings; this mode rules it out.
  FTree->setDragDropMode(QAbstractItemView::DragOnly);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  // All rows have the same height, so the view measures one instead of each.
  FTree->setUniformRowHeights(true);
  FTree->header()->setObjectName("TreeHeader");
  layout->addWidget(FTree, 1);
  // Comes last because it reads both actions, which must exist by then.
  UpdateButtons();
}

bool TWorkObjectsFrame::FocusedName(QString& oName) const {
  oName = FModel->EntryName(FTree->currentIndex());
  return !oName.isEmpty();
}

void TWorkObjectsFrame::ExpandAll() { FTree->expandAll(); }
void TWorkObjectsFrame::CollapseAll() { FTree->collapseAll(); }

void TWorkObjectsFrame::UpdateButtons() {
  // A missing callback counts as logged off.
  const bool on = FLoggedOn && FLoggedOn();
  for (QAction* a : {MenuObjectsExpand, MenuObjectsCollapse}) {
    if (a->isEnabled() != on) a->setEnabled(on);
  }
}

void TWorkObjectsFrame::Messenger(const model::TMessenger& iNotice) {
  if (!FDesigner || !FDesigner()) return;
  // A new look draws the pictures anew: the entries take them (a shown palette only).
  const bool look = iNotice.Kind == model::mkSkinChange && FModel->rowCount() > 0;
  // A logon fills the palette whether or not it has entries. A skin change refills it only if rows
  // are there, so changing the skin while logged off leaves it empty.
  if (iNotice.Kind == model::mkDatabaseLogon || look) {
    // Holds back painting until the tree is filled and expanded, so that no half-built state is
    // shown.
    FTree->setUpdatesEnabled(false);
    FModel->Fill(StudioRegistry(), 178);
    FTree->expandAll();
    FTree->setUpdatesEnabled(true);
    // The widths are measured after expanding, because rows in collapsed groups don't count
    // towards them.
    for (int c = 0; c < FModel->columnCount(); ++c) FTree->resizeColumnToContents(c);
    MenuObjectsExpand->setVisible(true);
    MenuObjectsCollapse->setVisible(true);
    UpdateButtons();
  } else if (iNotice.Kind == model::mkDatabaseLogoff) {
    FModel->removeRows(0, FModel->rowCount());
    UpdateButtons();
  }
}

// ---- context menu ----

TDesignPopupMenu::TDesignPopupMenu(designer::TDesignSelection& iSelection, designer::TPrivateMessages& iMessages,
                                   QWidget* iParent)
    : TDesignPopup("DesignPopupMenu", designer::StudioPopupRows(), iSelection, iParent) {
  // Posts the command instead of running it, so the menu's own handler has ended before the
  // selection changes. A command not in the list has index -1 and is ignored. The lambda keeps a
  // reference to iMessages, which must outlive the menu.
  RunEdit = [&iMessages](const QString& iCommand) {
    if (const qsizetype i = EditCommands().indexOf(iCommand); i >= 0) iMessages.Post(designer::pmEditCut + int(i));
  };
  // Its entries are the main window's own buttons, with their pictures.
  const std::pair<const char*, int> pictures[] = {{"MenuPopupEditCut", 2},   {"MenuPopupEditCopy", 3},
                                                  {"MenuPopupEditPaste", 4}, {"MenuPopupEditDuplicate", 34},
                                                  {"MenuPopupEditClear", 5}, {"MenuPopupObjectPrint", 9}};
  for (const auto& [name, image] : pictures)
    if (QAction* a = ActionOf(name)) a->setIcon(widgets::Picture(widgets::plStudioMenus, image));
}

// ---- the designer of the main window ----

TStudioDesigner::TStudioDesigner(TStudioDesignerContext iContext, QObject* iParent)
    : QObject(iParent), FContext(std::move(iContext)) {
  designer::TDesignProgram program;
  program.Presenter = false;
  program.Host = FContext.Host;
  // The selection reaches the system clipboard only through these two callbacks, as plain text.
  program.ReadClipboard = [] { return QGuiApplication::clipboard()->text(); };
  program.WriteClipboard = [](const QString& iText) { QGuiApplication::clipboard()->setText(iText); };
  program.Inspect = FContext.Inspect;
  program.CloseEditors = FContext.CloseEditors;
  program.RefreshInspector = FContext.RefreshInspector;
  program.AskGridSize = [this] { return AskGridSize(); };
  program.DirectRefreshClasses = StudioDirectClasses();
  program.DatabaseDrops = StudioDatabaseDrops();
  program.DirectDrops = components::DirectDrops(widgets::prStudio);
  program.FileClass = "TIntButton";
  program.FileSettings = {{"Action", "baOpen"}, {"Caption", "{Caption}"}, {"Parameter1", "{Path}"}};
  // The menu is made after the selection, so the lambda takes FPopup when it is called, not now.
  program.OpenPopup = [this](model::TComponent& iControl, const QPoint& iAt) { FPopup->OpenPopup(iControl, iAt); };
  // The selection must exist before the menu, which keeps a reference to it; program is moved from
  // and must not be used afterwards.
  FSelection = std::make_unique<designer::TDesignSelection>(std::move(program), this);
  FPopup = std::make_unique<TDesignPopupMenu>(*FSelection, FMessages, FContext.Window);
  // The Edit commands run as the private messages 11031 to 11035, after the click that posted them.
  designer::TDesignSelection* s = FSelection.get();
  for (int i = 0; i < int(EditCommands().size()); ++i)
    FMessages.Register(designer::pmEditCut + i, [s, i](QObject*, qintptr) { s->RunEdit(EditCommands()[i]); });
}

TStudioDesigner::~TStudioDesigner() {
  // The menu refers to the selection: it goes first.
  FPopup.reset();
  FSelection.reset();
}

// Uses the menu's own RunEdit, so a button and the menu entry take the same posted path.
void TStudioDesigner::PostEdit(const QString& iCommand) {
  if (FPopup && FPopup->RunEdit) FPopup->RunEdit(iCommand);
}

// The dialog works on a loaded copy of the settings, which is written back only when it is
// accepted; after a cancel the stored settings stay as they were. Without LoadStore it starts from
// an empty store, and without SaveStore an accepted dialog still returns true.
bool TStudioDesigner::AskGridSize() {
  client::TIniStore store = FContext.LoadStore ? FContext.LoadStore() : client::TIniStore();
  if (!components::RunGridDialog(store, false, FContext.Window)) return false;
  if (FContext.SaveStore) FContext.SaveStore(store);
  return true;
}

}  // namespace zelq::studio
