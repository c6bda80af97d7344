/*
 * Edits the source of one script component in a dialog, with the code editor in the middle, trees
 * of the worksheet's objects and of the database on the left, and a catalogue of commands on the
 * right. EditSourceCode builds the form, lets LoadScript fill it and runs it modally;
 * InstallSourceCodeEditor makes the inspector's rows lead there. Double click, Enter and drop take
 * their text from the same three methods, which read the current row of a tree. The menus work on
 * the memo's text, and the component gets new source only in ButtonOKClick. Loading the database
 * runs a request during which the form may be deleted, hence the QPointer checks.
 */
#include "zelq/studio/SourceCodeForm.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ScriptCheck.h"
#include "zelq/client/Palette.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/ResultModels.h"
#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Component.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/sourceedit/FindForm.h"
#include "zelq/sourceedit/SourceEdit.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using widgets::Named;

namespace {

// Indexes into the plStudioMenus pictures for the commands tree: a group or list node, an ordinary
// entry, and an entry of the constants group.
constexpr int kGroupPicture = 178, kEntryPicture = 134, kConstantPicture = 209;
// Compared with the catalogue's untranslated group text in LoadCommands, so it has to match that
// text exactly or the constants get the ordinary picture.
constexpr const char* kConstantsGroup = "Constants and Variables";

// The main colours a row of the objects tree is drawn in; others keep the normal look.
constexpr const char* kRowColors[] = {"Blue", "Green", "Magenta", "Orange", "Purple", "Teal", "Red", "Yellow"};

// Trees are drag sources only and never edited. Expanding on double click is off because the
// double click inserts the row's text into the memo.
QTreeView* PaneTree(const QString& iName, QWidget* iParent) {
  auto* tree = Named(new QTreeView(iParent), iName);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setExpandsOnDoubleClick(false);
  tree->setDragEnabled(true);
  tree->setDragDropMode(QAbstractItemView::DragOnly);
  return tree;
}

QToolBar* PaneBar(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* bar = Named(new QToolBar(iParent), iName, iCaption);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setIconSize(QSize(16, 16));
  auto* label = new QLabel(LnStr(iCaption), bar);
  label->setStyleSheet("font-weight: bold; padding: 0 6px");
  bar->addWidget(label);
  return bar;
}

// Hands back the pane and, through oLayout, its empty layout, which the caller fills from top to
// bottom.
QWidget* Pane(const QString& iName, QWidget* iParent, QVBoxLayout*& oLayout) {
  auto* pane = Named(new QWidget(iParent), iName);
  oLayout = new QVBoxLayout(pane);
  oLayout->setContentsMargins(0, 0, 0, 0);
  oLayout->setSpacing(0);
  return pane;
}

// An action with a key is also added to iOwner, so that its shortcut belongs to a widget of the
// window and works while the menu holding it is closed. Without a key the action is only created,
// and the caller has to place it.
QAction* Action(QWidget& iOwner, const QString& iName, const QString& iCaption, const QString& iKey = {}) {
  auto* a = new QAction(LnStr(iCaption), &iOwner);
  a->setObjectName(iName);
  if (!iKey.isEmpty()) {
    a->setShortcut(QKeySequence(iKey));
    a->setShortcutContext(Qt::WindowShortcut);
    iOwner.addAction(a);
  }
  return a;
}

// A menu button of the script bar.
void BarMenu(QToolBar& iBar, QWidget& iOwner, const QString& iName, const QString& iCaption,
             std::initializer_list<QAction*> iActions) {
  auto* menu = new QMenu(&iOwner);
  menu->setObjectName(iName + "Menu");
  // A null action in the list stands for a separator.
  for (QAction* a : iActions) {
    if (a)
      menu->addAction(a);
    else
      menu->addSeparator();
  }
  QAction* entry = Action(iOwner, iName, iCaption);
  entry->setMenu(menu);
  iBar.addAction(entry);
  // The entry has nothing connected to its own trigger, so a click anywhere on its button has to
  // open the menu at once.
  if (auto* b = qobject_cast<QToolButton*>(iBar.widgetForAction(entry))) b->setPopupMode(QToolButton::InstantPopup);
}

// Strips the "mc" prefix: "mcRed" gives "Red". A value without that prefix, an empty one included,
// gives "Default", which is in no row colour and so stays untinted.
QString MainColorName(const TComponent& iComponent) {
  const QString color = iComponent.Value("MainColor").toString();
  return color.startsWith("mc") ? color.mid(2) : QString("Default");
}

// Builds one row in the column order of ObjectsModel: sort, name, colour. The caller appends it
// and hangs any children below its first item.
QList<QStandardItem*> ObjectRow(int iSort, const QString& iName, const QString& iColor, int iPicture) {
  auto* name = new QStandardItem(iName);
  // A negative index and 255 both mean that the component has no picture.
  if (iPicture >= 0 && iPicture != 255) name->setIcon(widgets::Picture(widgets::plStudioMenus, iPicture));
  for (const char* c : kRowColors)
    if (iColor == QLatin1String(c)) {
      // The prefix removed by MainColorName is put back for the lookup, "Red" becoming "mcRed"
      // again. The alpha of 90 out of 255 keeps the text readable on the tint.
      QColor tint = QColor::fromRgb(client::MainColorToRgb(client::TextToMainColor(("mc" + iColor).toStdString())));
      tint.setAlpha(90);
      name->setBackground(tint);
    }
  QList<QStandardItem*> row{new QStandardItem(QString::number(iSort)), name, new QStandardItem(iColor)};
  for (QStandardItem* i : row) i->setEditable(false);
  return row;
}

// The controls of iControl that are laid out on the worksheet, nested as they are.
void AddControls(QStandardItem& ioNode, TComponent& iControl) {
  for (TComponent* c : iControl.Children()) {
    // A child without the Layout option is skipped together with everything below it, since the
    // recursion is not reached.
    if (!c->HasIntOption("Layout")) continue;
    // The row shows the name, colour and picture of the held view, while the recursion below goes
    // on with the children of c itself.
    TComponent* shown = model::HeldViewOf(c);
    QList<QStandardItem*> row = ObjectRow(2, shown->Name(), MainColorName(*shown), dialogs::ComponentImageIndex(shown));
    ioNode.appendRow(row);
    // Children hang below the item of column 0, where Qt's tree view looks for them, although the
    // name is drawn in another column.
    AddControls(*row[0], *c);
  }
}

}  // namespace

// Builds the widgets, then the connections, then restores place and pane sizes. No script is
// attached yet: until LoadScript runs, FScript is not set up by this code and the trees stay
// empty.
TEditorSourceCodeForm::TEditorSourceCodeForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  Named(this, "EditorSourceCodeForm", "Script");
  setWindowTitle(LnStr("Script"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(400, 300);
  resize(657, 425);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Splitter = Named(new QSplitter(this), "Splitter");
  Splitter->setChildrenCollapsible(false);

  // Left: the worksheet's objects over the database's.
  PanelLeft = Named(new QWidget(Splitter), "PanelLeft");
  auto* leftLayout = new QVBoxLayout(PanelLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  SplitterLeft = Named(new QSplitter(Qt::Vertical, PanelLeft), "SplitterLeft");
  SplitterLeft->setChildrenCollapsible(false);
  leftLayout->addWidget(SplitterLeft);
  QVBoxLayout* objects = nullptr;
  PanelObjects = Pane("PanelObjects", SplitterLeft, objects);
  BarObjects = PaneBar("BarObjects", "Objects", PanelObjects);
  MenuObjectsExpand = Action(*this, "MenuObjectsExpand", "Expand");
  MenuObjectsCollapse = Action(*this, "MenuObjectsCollapse", "Collapse");
  BarObjects->addAction(MenuObjectsExpand);
  BarObjects->addAction(MenuObjectsCollapse);
  objects->addWidget(BarObjects);
  TreeObjects = PaneTree("TreeObjects", PanelObjects);
  ObjectsModel = new QStandardItemModel(0, 3, this);
  ObjectsModel->setHorizontalHeaderLabels({LnStr("Sort"), LnStr("Object"), LnStr("Color")});
  TreeObjects->setModel(ObjectsModel);
  TreeObjects->setColumnHidden(ocSort, true);
  // The branches are normally drawn in column 0, which is hidden here, so they move to the name
  // column; otherwise rows could not be opened by their arrows.
  TreeObjects->setTreePosition(ocName);
  // With the last section stretching, the colour column would take the spare width; this leaves it
  // to the name column.
  TreeObjects->header()->setStretchLastSection(false);
  TreeObjects->header()->setSectionResizeMode(ocName, QHeaderView::Stretch);
  TreeObjects->header()->resizeSection(ocColor, 56);
  objects->addWidget(TreeObjects, 1);
  QVBoxLayout* database = nullptr;
  PanelDatabase = Pane("PanelDatabase", SplitterLeft, database);
  BarDatabase = PaneBar("BarDatabase", "Database", PanelDatabase);
  MenuDatabaseExpand = Action(*this, "MenuDatabaseExpand", "Expand");
  MenuDatabaseCollapse = Action(*this, "MenuDatabaseCollapse", "Collapse");
  BarDatabase->addAction(MenuDatabaseExpand);
  BarDatabase->addAction(MenuDatabaseCollapse);
  database->addWidget(BarDatabase);
  TreeDatabase = PaneTree("TreeDatabase", PanelDatabase);
  DatabaseModel = new data::TDatabaseTreeModel(this);
  TreeDatabase->setModel(DatabaseModel);
  // The database model gives its pictures as indexes under ImageRole, so a delegate has to draw
  // them from the plStudioMenus pictures.
  TreeDatabase->setItemDelegate(
      new widgets::TPictureDelegate(widgets::plStudioMenus, data::TDatabaseTreeModel::ImageRole, TreeDatabase));
  TreeDatabase->header()->setStretchLastSection(false);
  TreeDatabase->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  TreeDatabase->header()->resizeSection(1, 72);
  database->addWidget(TreeDatabase, 1);
  PanelLeft->setMinimumWidth(100);

  // Middle: the script with its menus.
  QVBoxLayout* script = nullptr;
  QWidget* panelScript = Pane("PanelScript", Splitter, script);
  BarScript = PaneBar("BarScript", "Script", panelScript);
  MenuFileOpen = Action(*this, "MenuFileOpen", "Open", "Ctrl+O");
  MenuFileSave = Action(*this, "MenuFileSave", "Save", "Ctrl+S");
  MenuEditUndo = Action(*this, "MenuEditUndo", "Undo");
  MenuEditCut = Action(*this, "MenuEditCut", "Cut");
  MenuEditCopy = Action(*this, "MenuEditCopy", "Copy");
  MenuEditPaste = Action(*this, "MenuEditPaste", "Paste");
  MenuEditClear = Action(*this, "MenuEditClear", "Clear");
  MenuEditSelectAll = Action(*this, "MenuEditSelectAll", "Select All");
  MenuEditFind = Action(*this, "MenuEditFind", "Find and Replace", "Ctrl+F");
  MenuEditChangeComment = Action(*this, "MenuEditChangeComment", "Change Comment", "Ctrl+M");
  MenuScriptCheck = Action(*this, "MenuScriptCheck", "Check");
  BarMenu(*BarScript, *this, "MenuFile", "File", {MenuFileOpen, MenuFileSave});
  BarMenu(*BarScript, *this, "MenuEdit", "Edit",
          {MenuEditUndo, nullptr, MenuEditCut, MenuEditCopy, MenuEditPaste, MenuEditClear, MenuEditSelectAll, nullptr,
           MenuEditFind, MenuEditChangeComment});
  BarMenu(*BarScript, *this, "MenuScript", "Script", {MenuScriptCheck});
  script->addWidget(BarScript);
  Memo = Named(new sourceedit::TSourceEdit(panelScript), "Memo", "Script");
  Memo->SetSourceColors(sourceedit::scClientScripts);
  script->addWidget(Memo, 1);

  // Right: the syntax of the focused command over the catalogue.
  QVBoxLayout* right = nullptr;
  PanelRight = Pane("PanelRight", Splitter, right);
  auto* panelSyntax = Named(new QWidget(PanelRight), "PanelSyntax");
  panelSyntax->setFixedHeight(72);
  auto* syntax = new QVBoxLayout(panelSyntax);
  syntax->setContentsMargins(4, 2, 4, 2);
  auto* heading = Named(new QLabel(LnStr("Syntax"), panelSyntax), "LabelSyntax", "Syntax");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  syntax->addWidget(heading);
  LabelDescription = Named(new QLabel(panelSyntax), "LabelDescription", "Description");
  LabelDescription->setWordWrap(true);
  LabelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  syntax->addWidget(LabelDescription, 1);
  right->addWidget(panelSyntax);
  BarCommands = PaneBar("BarCommands", "Commands", PanelRight);
  MenuCommandsExpand = Action(*this, "MenuCommandsExpand", "Expand");
  MenuCommandsCollapse = Action(*this, "MenuCommandsCollapse", "Collapse");
  BarCommands->addAction(MenuCommandsExpand);
  BarCommands->addAction(MenuCommandsCollapse);
  right->addWidget(BarCommands);
  TreeCommands = PaneTree("TreeCommands", PanelRight);
  CommandsModel = new QStandardItemModel(0, 3, this);
  CommandsModel->setHorizontalHeaderLabels({LnStr("Name"), LnStr("Syntax"), LnStr("Group")});
  TreeCommands->setModel(CommandsModel);
  // The group column is there for LoadCommands, which finds existing nodes by it, and is not meant
  // for the user.
  TreeCommands->setColumnHidden(ccGroup, true);
  right->addWidget(TreeCommands, 1);
  PanelRight->setMinimumWidth(100);
  Splitter->setStretchFactor(1, 1);
  layout->addWidget(Splitter, 1);

  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", status);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", status);
  // Enter and Escape belong to the editor.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonCancel, ButtonOK}));
  layout->addWidget(status);

  connect(ButtonOK, &QPushButton::clicked, this, &TEditorSourceCodeForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Ties a bar's Expand and Collapse actions straight to its tree, so no handler of the form is
  // involved.
  const auto expand = [this](QAction* iExpand, QAction* iCollapse, QTreeView* iTree) {
    connect(iExpand, &QAction::triggered, iTree, &QTreeView::expandAll);
    connect(iCollapse, &QAction::triggered, iTree, &QTreeView::collapseAll);
  };
  expand(MenuObjectsExpand, MenuObjectsCollapse, TreeObjects);
  expand(MenuDatabaseExpand, MenuDatabaseCollapse, TreeDatabase);
  expand(MenuCommandsExpand, MenuCommandsCollapse, TreeCommands);
  // The memo takes these six actions over, which is why they have no connection of their own
  // below.
  Memo->BindEditActions(MenuEditUndo, MenuEditCut, MenuEditCopy, MenuEditPaste, MenuEditClear, MenuEditSelectAll);
  connect(MenuFileOpen, &QAction::triggered, this, &TEditorSourceCodeForm::MenuFileOpenClick);
  connect(MenuFileSave, &QAction::triggered, this, &TEditorSourceCodeForm::MenuFileSaveClick);
  connect(MenuEditFind, &QAction::triggered, this, &TEditorSourceCodeForm::MenuEditFindClick);
  connect(MenuEditChangeComment, &QAction::triggered, this, &TEditorSourceCodeForm::MenuEditChangeCommentClick);
  connect(MenuScriptCheck, &QAction::triggered, this, &TEditorSourceCodeForm::MenuScriptCheckClick);
  connect(TreeObjects, &QAbstractItemView::doubleClicked, this, &TEditorSourceCodeForm::TreeObjectsDblClick);
  connect(TreeDatabase, &QAbstractItemView::doubleClicked, this, &TEditorSourceCodeForm::TreeDatabaseDblClick);
  connect(TreeCommands, &QAbstractItemView::doubleClicked, this, &TEditorSourceCodeForm::TreeCommandsDblClick);
  // The selection model comes into being with setModel, so this connection must follow it, and
  // another setModel would need it made again. A group row shows its own name, because its syntax
  // column repeats the name.
  connect(TreeCommands->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    const QModelIndex at = TreeCommands->currentIndex();
    LabelDescription->setText(at.isValid() ? at.siblingAtColumn(ccSyntax).data().toString() : QString());
  });
  // The filter sends Enter in a tree to the double click handlers; see eventFilter.
  for (QTreeView* t : {TreeObjects, TreeDatabase, TreeCommands}) t->installEventFilter(this);
  // The memo passes the source of a drag and inserts what comes back. The text is read from that
  // tree's current row, and a foreign source yields an empty string.
  Memo->DropText = [this](QObject* iSource) {
    if (iSource == TreeObjects) return ObjectText();
    if (iSource == TreeDatabase) return DatabaseText();
    if (iSource == TreeCommands) return CommandText();
    return QString();
  };

  // Centring comes first so that a stored place can override it.
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  // At least 100 for each side, like the panels' minimum widths. The script gets the rest: at a
  // width of 657 with the defaults of 180 and 170 that is 307.
  const int leftWidth = std::max(100, filters::ReadSetting(Section() + "\\PanelLeft", "Width", 180));
  const int rightWidth = std::max(100, filters::ReadSetting(Section() + "\\PanelRight", "Width", 170));
  Splitter->setSizes({leftWidth, std::max(width(), 400) - leftWidth - rightWidth, rightWidth});
  const int objectsHeight = std::max(50, filters::ReadSetting(Section() + "\\PanelObjects", "Height", 180));
  // The database pane takes what the objects leave, but at least 50: with the default height of
  // 425 and 180 for the objects it gets 245.
  SplitterLeft->setSizes({objectsHeight, std::max(50, height() - objectsHeight)});
  LabelDescription->clear();
  Memo->SetLines({});
}

TEditorSourceCodeForm::~TEditorSourceCodeForm() = default;

// Keeps a pointer to iScript without owning it, so the component must live as long as the form
// uses it. The name, language and source are read once, here.
void TEditorSourceCodeForm::LoadScript(TComponent& iScript) {
  FScript = &iScript;
  setWindowTitle(LnStr("Script") + ": " + iScript.Name());
  const bool basic = ScriptIsBasic(iScript);
  // The mark for ChangeComment and the memo's language are both chosen from the same test, so they
  // have to be changed together.
  FComment = basic ? "'" : "//";
  Memo->SetSourceLanguage(basic ? sourceedit::slBasic : sourceedit::slPascal);
  Memo->SetLines(iScript.Value("SourceCode").toStringList());
  // The name proposed by the first Open or Save, such as "ScriptMain.txt". Later file commands
  // replace it with the name last used.
  FFile = iScript.Name() + ".txt";
  // LoadDatabase can return after the form has been deleted. Members may be touched again only
  // once this pointer has been tested.
  QPointer<TEditorSourceCodeForm> self(this);
  LoadDatabase();
  if (!self) return;
  LoadObjects();
  LoadCommands();
}

// Leaves the tree empty when the request fails; LoadScript then still fills the objects and
// commands.
void TEditorSourceCodeForm::LoadDatabase() {
  DatabaseModel->Clear();
  client::TCommand command = model::DataCommand();
  command.Input() = client::DatabaseTreeRequest();
  QPointer<TEditorSourceCodeForm> self(this);
  // The request is run first and the pointer tested after it, so a form deleted meanwhile is
  // noticed before DatabaseModel is used.
  if (!model::RunDataRequest(command, true, this) || !self) return;
  DatabaseModel->Load(command.Table());
  // Opens the top level only, so the headers show their entries while deeper nodes stay closed.
  TreeDatabase->expandToDepth(0);
}

// Fills the tree with the frame at the root. A script whose parent is not a TFrame has no
// worksheet to show, and the tree stays empty.
void TEditorSourceCodeForm::LoadObjects() {
  ObjectsModel->removeRows(0, ObjectsModel->rowCount());
  auto* frame = FScript ? qobject_cast<model::TFrame*>(FScript->parent()) : nullptr;
  if (!frame) return;
  TreeObjects->setUpdatesEnabled(false);
  // The sort numbers tell the kinds apart: 1 for the frame, 2 for laid-out controls, 3 for system
  // components.
  QList<QStandardItem*> root =
      ObjectRow(1, frame->FileCaption(), MainColorName(*frame), dialogs::ComponentImageIndex(frame));
  ObjectsModel->appendRow(root);
  AddControls(*root[0], *frame);
  // System components are taken from the frame's direct children only and listed flat after the
  // controls. The script being edited is left out, while other scripts are shown.
  for (TComponent* c : frame->Children())
    if (c != FScript && c->HasIntOption("System"))
      root[0]->appendRow(ObjectRow(3, c->Name(), MainColorName(*c), dialogs::ComponentImageIndex(c)));
  TreeObjects->setUpdatesEnabled(true);
  TreeObjects->expandAll();
}

// Builds the tree and the memo's completions in one pass over the catalogue, creating group nodes
// when their first entry turns up, so the tree keeps the catalogue's order.
void TEditorSourceCodeForm::LoadCommands() {
  Memo->ClearCompletions();
  CommandsModel->removeRows(0, CommandsModel->rowCount());
  TreeCommands->setUpdatesEnabled(false);
  // Finds a node by the untranslated text in its group column, ignoring case and outer blanks. The
  // visible name will not do, as top groups are shown translated.
  const auto child = [](QStandardItem& iParent, const QString& iGroup) -> QStandardItem* {
    const std::string key = client::UpperTrim(iGroup.toStdString());
    for (int r = 0; r < iParent.rowCount(); ++r)
      if (client::UpperTrim(iParent.child(r, ccGroup)->text().toStdString()) == key) return iParent.child(r, ccName);
    return nullptr;
  };
  const auto row = [](QStandardItem* iName, const QString& iSyntax, const QString& iGroup) {
    QList<QStandardItem*> r{iName, new QStandardItem(iSyntax), new QStandardItem(iGroup)};
    for (QStandardItem* i : r) i->setEditable(false);
    return r;
  };
  for (const TSourceCatalogueRow& e : SourceCodeCatalogue()) {
    const qsizetype equal = e.Group.indexOf('=');
    // A group can name a list inside a group: "Mail=.CC" gives the top "Mail" and the sub ".CC",
    // while plain "Mail" leaves sub empty and its entries directly below the top node.
    const QString top = equal < 0 ? e.Group : e.Group.left(equal), sub = equal < 0 ? QString() : e.Group.mid(equal + 1);
    QStandardItem* node = child(*CommandsModel->invisibleRootItem(), top);
    if (!node) {
      node = new QStandardItem(widgets::Picture(widgets::plStudioMenus, kGroupPicture), LnStr(top));
      CommandsModel->appendRow(row(node, top, top));
    }
    if (!sub.isEmpty()) {
      // Entries directly in a group carry the top group's text in their group column, so a search
      // for ".CC" passes over them and meets the list node.
      QStandardItem* list = child(*node, sub);
      if (!list) {
        list = new QStandardItem(widgets::Picture(widgets::plStudioMenus, kGroupPicture), sub);
        node->appendRow(row(list, sub, sub));
      }
      node = list;
    }
    const int picture = e.Group == QLatin1String(kConstantsGroup) ? kConstantPicture : kEntryPicture;
    node->appendRow(
        row(new QStandardItem(widgets::Picture(widgets::plStudioMenus, picture), e.Name), e.Syntax, e.Group));
    // Names with a leading dot are members that follow an object, so they are shown in the tree
    // but not offered as completions.
    if (!e.Name.startsWith('.')) Memo->AddCompletion(e.Name, e.Syntax);
  }
  TreeCommands->setUpdatesEnabled(true);
  // Has to come after the last AddCompletion, as it prepares the list collected above.
  Memo->PrepareCompletions();
}

// Reads the name column whichever column is current. For the root this is the worksheet's file
// caption.
QString TEditorSourceCodeForm::ObjectText() const {
  const QModelIndex at = TreeObjects->currentIndex();
  return at.isValid() ? at.siblingAtColumn(ocName).data().toString() : QString();
}

// Header nodes only group others and give nothing. Other nodes give their name in brackets, so the
// table Sales becomes "[Sales]".
QString TEditorSourceCodeForm::DatabaseText() const {
  const QModelIndex at = TreeDatabase->currentIndex();
  if (!at.isValid()) return {};
  const auto path = DatabaseModel->NodePath(at);
  if (path.Kind.startsWith("Header")) return {};
  return "[" + path.Name + "]";
}

// Top groups have no parent and give nothing. A list node such as ".CC" gives its own name,
// because LoadCommands put that into its syntax column.
QString TEditorSourceCodeForm::CommandText() const {
  const QModelIndex at = TreeCommands->currentIndex();
  if (!at.isValid() || !at.parent().isValid()) return {};
  return at.siblingAtColumn(ccSyntax).data().toString();
}

void TEditorSourceCodeForm::TreeObjectsDblClick() {
  const QString text = ObjectText();
  if (!text.isEmpty()) Memo->InsertAtCaret(text);
}

void TEditorSourceCodeForm::TreeDatabaseDblClick() {
  const QString text = DatabaseText();
  if (!text.isEmpty()) Memo->InsertAtCaret(text);
}

void TEditorSourceCodeForm::TreeCommandsDblClick() {
  const QString text = CommandText();
  if (!text.isEmpty()) Memo->InsertAtCaret(text);
}

void TEditorSourceCodeForm::ButtonOKClick() {
  if (FScript) {
    const QStringList lines = Memo->Lines();
    auto* frame = qobject_cast<model::TFrame*>(FScript->parent());
    // Through the frame the change becomes an edit that can be undone and marks the frame as
    // modified. Without a frame the value is set directly.
    if (frame)
      frame->SetProperty(*FScript, "SourceCode", lines);
    else
      FScript->SetValue("SourceCode", lines);
  }
  accept();
}

void TEditorSourceCodeForm::MenuScriptCheckClick() {
  if (!FScript) return;
  QString error;
  int row = 0, column = 0;
  // Checks the lines now in the memo, not the component's stored source. On failure the check
  // reports through FPrompt itself, so the error text is not shown again here.
  if (CheckScriptSource(*FScript, Memo->Lines(), FPrompt, error, row, column)) {
    FPrompt.ShowMessage(LnStr("OK"));
    return;
  }
  // The check counts rows from 1 and SelectRow from 0, so an error in row 4 selects row 3. A
  // position outside the memo or without a column leaves the selection alone.
  if (row >= 1 && row <= Memo->lines() && column > 0) Memo->SelectRow(row - 1, 0);
}

void TEditorSourceCodeForm::MenuEditChangeCommentClick() { Memo->ChangeComment(FComment); }

void TEditorSourceCodeForm::MenuEditFindClick() { sourceedit::TEditorScriptFindForm::ShowFor(*Memo, this); }

// AskFile, when set, stands in for the file dialog; its first argument tells saving from opening.
// An empty name means cancelled, and a failed read leaves the memo and FFile as they were.
void TEditorSourceCodeForm::MenuFileOpenClick() {
  const QString name =
      AskFile ? AskFile(false, FFile)
              : QFileDialog::getOpenFileName(this, LnStr("Open"), FFile,
                                             LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*.*)", nullptr,
                                             QFileDialog::DontUseNativeDialog);
  if (name.isEmpty()) return;
  QString text, error;
  if (!sourceedit::ReadSourceFile(name, text, error)) {
    FPrompt.ShowMessage(error);
    return;
  }
  Memo->setText(text);
  // Only the name without its folder is kept, as the proposal for the next file command.
  FFile = QFileInfo(name).fileName();
  Memo->setFocus();
}

void TEditorSourceCodeForm::MenuFileSaveClick() {
  QString name = AskFile ? AskFile(true, FFile)
                         : QFileDialog::getSaveFileName(this, LnStr("Save"), FFile, LnStr("Text File") + " (*.txt)",
                                                        nullptr, QFileDialog::DontUseNativeDialog);
  if (name.isEmpty()) return;
  // A name without a suffix gets one before writing: "saved" becomes "saved.txt", while "a.pas"
  // stays as it is.
  if (QFileInfo(name).suffix().isEmpty()) name += ".txt";
  QString error;
  if (!sourceedit::WriteSourceFile(name, Memo->Lines(), error)) {
    // The error as the system gives it, untranslated.
    FPrompt.ShowMessage(error);
    return;
  }
  // Reached only after a successful write, so a refused file does not become the next proposal.
  FFile = QFileInfo(name).fileName();
  Memo->setFocus();
}

bool TEditorSourceCodeForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Enter on a node is its double click.
  if (iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (iWatched == TreeObjects) TreeObjectsDblClick();
      if (iWatched == TreeDatabase) TreeDatabaseDblClick();
      if (iWatched == TreeCommands) TreeCommandsDblClick();
      // Returning true keeps the key from the tree and the dialog, even where the row had nothing
      // to insert. Enter with a modifier is passed on.
      if (iWatched == TreeObjects || iWatched == TreeDatabase || iWatched == TreeCommands) return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// OK and Cancel both end here, so the place and pane sizes are stored either way. Closing the form
// has to come last, since it can lead to its deletion.
void TEditorSourceCodeForm::done(int iResult) {
  sourceedit::TEditorScriptFindForm::CloseFindForm();
  filters::SavePlace(*this, Section());
  const QList<int> sizes = Splitter->sizes(), left = SplitterLeft->sizes();
  // The sections and names must equal those read in the constructor. Index 0 is the left panel, 1
  // the script and 2 the right panel, in the order they were added to the splitter.
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", sizes.value(0));
  filters::WriteSetting(Section() + "\\PanelRight", "Width", sizes.value(2));
  filters::WriteSetting(Section() + "\\PanelObjects", "Height", left.value(0));
  QDialog::done(iResult);
}

// Returns true only if OK was pressed and the stored source differs afterwards. The comparison
// uses what the component kept, so an edit that the component normalises away counts as no change.
bool EditSourceCode(TComponent& iScript, model::IUserPrompt& iPrompt, QWidget* iParent) {
  const QStringList before = iScript.Value("SourceCode").toStringList();
  QPointer<TEditorSourceCodeForm> form = new TEditorSourceCodeForm(iPrompt, iParent);
  // With this attribute exec deletes the form when it ends, so there is no delete here and form
  // must not be used after the call.
  form->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<TComponent> script(&iScript);
  form->LoadScript(iScript);
  // The form can be gone after LoadScript and the script can be gone after the modal loop; both
  // cases count as unchanged.
  if (!form || form->exec() != QDialog::Accepted || !script) return false;
  return script->Value("SourceCode").toStringList() != before;
}

void InstallSourceCodeEditor(widgets::TGuiRegistry& ioGui) {
  // The matching rows are copied first, so that RegisterEditor does not alter the registry while
  // its rows are being walked.
  std::vector<widgets::TEditorRow> rows;
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor == "TInspectorSourceCode") rows.push_back(row);
  for (widgets::TEditorRow& row : rows) {
    row.Open = [](const widgets::TEditorCall& iCall) {
      TComponent* script = iCall.Target.Component();
      // A row without a component or a prompt opens nothing and reports no change.
      if (!script || !iCall.Prompt) return false;
      return EditSourceCode(*script, *iCall.Prompt, iCall.Parent);
    };
    ioGui.RegisterEditor(std::move(row));
  }
}

}  // namespace zelq::studio
