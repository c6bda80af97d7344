/*
 * Builds a dialog for editing one script, with the database tree on the left, the editor in the
 * middle and the script commands on the right. LoadScript fills it through a chain of requests in
 * which the language comes first, because the commands, quotes and comment marks depend on it. A
 * double click, Enter or a drag on either tree puts that node's text into the editor. Save sends
 * the editor's lines back and refuses while FLoaded is false. FModified records edits since the
 * last load or save, and the run command uses it to decide whether to save first.
 */
#include "zelq/studio/DatabaseScriptTextForm.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/client/ScriptLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/ResultModels.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/sourceedit/FindForm.h"
#include "zelq/sourceedit/SourceEdit.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The command tree's columns and the role of a group node's group as sent.
enum { ccName, ccSyntax, ccGroup };
// Holds the group name as sent, because the visible text of a group node is translated and can't
// serve as a key.
constexpr int kGroupRole = Qt::UserRole + 1;
constexpr int kFolderPicture = 178, kFieldPicture = 209, kCommandPicture = 134;
// AddCommand picks the field picture by the prefix "Fields:", so this name has to keep it.
constexpr const char* kFieldsGroup = "Fields: Output";

// The tree is a source for drags and takes no drops. Expanding on double click is off because a
// double click inserts text instead.
QTreeView* PaneTree(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* tree = Named(new QTreeView(iParent), iName, iCaption);
  tree->setHeaderHidden(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setExpandsOnDoubleClick(false);
  tree->setDragEnabled(true);
  tree->setDragDropMode(QAbstractItemView::DragOnly);
  return tree;
}

// A pane's bar iWhat with its Expand and Collapse ("Menu" + iWhat + "Expand" …).
QToolBar* ExpandBar(QWidget& iOwner, const QString& iWhat, QWidget* iPane, QAction*& oExpand, QAction*& oCollapse) {
  // The two actions come back unconnected; the constructor ties them to the tree once that exists.
  QToolBar* bar = AdminBar("Bar" + iWhat, iWhat, iPane);
  oExpand = AdminAction(iOwner, "Menu" + iWhat + "Expand", "Expand", bar);
  oCollapse = AdminAction(iOwner, "Menu" + iWhat + "Collapse", "Collapse", bar);
  return bar;
}

// Hands back the layout in oLayout so that the caller can stack a bar and a tree without a margin.
// The minimum width keeps a pane usable when the splitter is dragged.
QWidget* Pane(const QString& iName, QWidget* iParent, QVBoxLayout*& oLayout) {
  auto* pane = Named(new QWidget(iParent), iName);
  oLayout = new QVBoxLayout(pane);
  oLayout->setContentsMargins(0, 0, 0, 0);
  oLayout->setSpacing(0);
  pane->setMinimumWidth(100);
  return pane;
}

}  // namespace

// Builds the three panes, then connects the signals, and only then restores the place and widths.
// No request is sent here: the trees and the editor stay empty until LoadScript.
TDatabaseScriptTextForm::TDatabaseScriptTextForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseScriptTextForm", "Script", {960, 600}, false);
  Splitter = Named(new QSplitter(this), "Splitter");
  Splitter->setChildrenCollapsible(false);

  QVBoxLayout* left = nullptr;
  PanelLeft = Pane("PanelLeft", Splitter, left);
  BarDatabase = ExpandBar(*this, "Database", PanelLeft, MenuDatabaseExpand, MenuDatabaseCollapse);
  left->addWidget(BarDatabase);
  TreeDatabase = PaneTree("TreeDatabase", "Database", PanelLeft);
  DatabaseModel = new data::TDatabaseTreeModel(this);
  TreeDatabase->setModel(DatabaseModel);
  TreeDatabase->setItemDelegate(
      new widgets::TPictureDelegate(widgets::plStudioMenus, data::TDatabaseTreeModel::ImageRole, TreeDatabase));
  // Only the first column is for the user. LoadDatabase hides the others again after each
  // successful load.
  for (int c = 1; c < DatabaseModel->columnCount(); ++c) TreeDatabase->setColumnHidden(c, true);
  left->addWidget(TreeDatabase, 1);

  QVBoxLayout* middle = nullptr;
  QWidget* panelMemo = Pane("PanelMemo", Splitter, middle);
  BarText = AdminBar("BarText", "Text", panelMemo);
  // The local files: not the server's text, a copy of it or a draft.
  MenuFile = new QMenu(this);
  MenuFile->setObjectName("MenuFileMenu");
  MenuFileOpen = AdminAction(*this, "MenuFileOpen", "Open", nullptr, "Ctrl+O");
  MenuFileSave = AdminAction(*this, "MenuFileSave", "Save", nullptr, "Ctrl+S");
  MenuFile->addAction(MenuFileOpen);
  MenuFile->addAction(MenuFileSave);
  QAction* file = AdminAction(*this, "MenuFile", "File", BarText);
  file->setMenu(MenuFile);
  // The tool button exists only once the action is on the bar, so it is looked up here.
  // InstantPopup opens the menu on a plain click, since the action itself has no handler.
  if (auto* b = qobject_cast<QToolButton*>(BarText->widgetForAction(file))) b->setPopupMode(QToolButton::InstantPopup);
  MenuEdit = new QMenu(this);
  MenuEdit->setObjectName("MenuEditMenu");
  MenuEditUndo = AdminAction(*this, "MenuEditUndo", "Undo");
  MenuEditCut = AdminAction(*this, "MenuEditCut", "Cut");
  MenuEditCopy = AdminAction(*this, "MenuEditCopy", "Copy");
  MenuEditPaste = AdminAction(*this, "MenuEditPaste", "Paste");
  MenuEditClear = AdminAction(*this, "MenuEditClear", "Clear");
  MenuEditSelectAll = AdminAction(*this, "MenuEditSelectAll", "Select All");
  MenuEditFind = AdminAction(*this, "MenuEditFind", "Find and Replace", nullptr, "Ctrl+F");
  MenuEditChangeComment = AdminAction(*this, "MenuEditChangeComment", "Change Comment", nullptr, "Ctrl+M");
  MenuEdit->addAction(MenuEditUndo);
  MenuEdit->addSeparator();
  for (QAction* a : {MenuEditCut, MenuEditCopy, MenuEditPaste, MenuEditClear, MenuEditSelectAll})
    MenuEdit->addAction(a);
  MenuEdit->addSeparator();
  MenuEdit->addAction(MenuEditFind);
  MenuEdit->addAction(MenuEditChangeComment);
  QAction* edit = AdminAction(*this, "MenuEdit", "Edit", BarText);
  edit->setMenu(MenuEdit);
  if (auto* b = qobject_cast<QToolButton*>(BarText->widgetForAction(edit))) b->setPopupMode(QToolButton::InstantPopup);
  BarText->addSeparator();
  MenuTextRun = AdminAction(*this, "MenuTextRun", "Run", BarText, "F9");
  // The run window is reached by its opener's name, so the entry is grey if that opener is not
  // installed when this form is built.
  MenuTextRun->setEnabled(HasOpener("DatabaseScriptRunForm.LoadScript"));
  MenuTextCheck = AdminAction(*this, "MenuTextCheck", "Check", BarText);
  middle->addWidget(BarText);
  Memo = Named(new sourceedit::TSourceEdit(panelMemo), "Memo", "Text");
  middle->addWidget(Memo, 1);

  QVBoxLayout* right = nullptr;
  PanelRight = Pane("PanelRight", Splitter, right);
  BarCommands = ExpandBar(*this, "Commands", PanelRight, MenuCommandsExpand, MenuCommandsCollapse);
  right->addWidget(BarCommands);
  TreeCommands = PaneTree("TreeCommands", "Commands", PanelRight);
  CommandModel = new QStandardItemModel(0, 3, this);
  CommandModel->setHorizontalHeaderLabels({LnStr("Name"), LnStr("Syntax"), LnStr("Group")});
  TreeCommands->setModel(CommandModel);
  // Hidden, but still read: CommandText takes the text to insert from this column.
  TreeCommands->setColumnHidden(ccSyntax, true);
  TreeCommands->setColumnHidden(ccGroup, true);
  right->addWidget(TreeCommands, 1);
  auto* panelSyntax = Named(new QWidget(PanelRight), "PanelDescription");
  panelSyntax->setFixedHeight(72);
  auto* syntax = new QVBoxLayout(panelSyntax);
  syntax->setContentsMargins(4, 2, 4, 2);
  auto* heading = Named(new QLabel(LnStr("Syntax"), panelSyntax), "LabelSyntax", "Syntax");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  syntax->addWidget(heading);
  LabelDescription = Named(new QLabel(panelSyntax), "LabelDescription");
  LabelDescription->setWordWrap(true);
  LabelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  syntax->addWidget(LabelDescription, 1);
  right->addWidget(panelSyntax);
  // The order fixes the splitter's indexes: 0 is the database, 1 the editor, 2 the commands. The
  // stretch factor below, setSizes and done all count on it.
  Splitter->addWidget(PanelLeft);
  Splitter->addWidget(panelMemo);
  Splitter->addWidget(PanelRight);
  // Extra width goes to the editor when the window grows, as the side panes keep a factor of 0.
  Splitter->setStretchFactor(1, 1);
  layout->addWidget(Splitter, 1);

  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  // Enter and Escape belong to the editor.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonCancel, ButtonOK}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseScriptTextForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseScriptTextForm::ButtonCancelClick);
  connect(MenuDatabaseExpand, &QAction::triggered, TreeDatabase, &QTreeView::expandAll);
  connect(MenuDatabaseCollapse, &QAction::triggered, TreeDatabase, &QTreeView::collapseAll);
  connect(MenuCommandsExpand, &QAction::triggered, TreeCommands, &QTreeView::expandAll);
  connect(MenuCommandsCollapse, &QAction::triggered, TreeCommands, &QTreeView::collapseAll);
  Memo->BindEditActions(MenuEditUndo, MenuEditCut, MenuEditCopy, MenuEditPaste, MenuEditClear, MenuEditSelectAll);
  connect(MenuEditFind, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuEditFindClick);
  connect(MenuFileOpen, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuFileOpenClick);
  connect(MenuFileSave, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuFileSaveClick);
  connect(MenuEditChangeComment, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuEditChangeCommentClick);
  connect(MenuTextRun, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuTextRunClick);
  connect(MenuTextCheck, &QAction::triggered, this, &TDatabaseScriptTextForm::MenuTextCheckClick);
  connect(TreeDatabase, &QAbstractItemView::doubleClicked, this, &TDatabaseScriptTextForm::TreeDatabaseDblClick);
  connect(TreeCommands, &QAbstractItemView::doubleClicked, this, &TDatabaseScriptTextForm::TreeCommandsDblClick);
  // This has to follow setModel, which gives the view a new selection model; a connection made
  // earlier would hang on the old one.
  connect(TreeCommands->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { LabelDescription->setText(CommandText()); });
  // Fires for text set by code as well as for typing, so the loading code has to reset the flag
  // afterwards.
  connect(Memo, &QsciScintilla::textChanged, this, [this] { FModified = true; });
  TreeDatabase->installEventFilter(this);
  TreeCommands->installEventFilter(this);
  // The editor asks here for the text of a drop. The answer comes from the source tree's current
  // node, not from the dragged data, and is empty for any other source.
  Memo->DropText = [this](QObject* iSource) {
    if (iSource == TreeDatabase) return DatabaseText();
    if (iSource == TreeCommands) return CommandText();
    return QString();
  };

  filters::CentreOnScreen(*this);
  // Comes after the centring, so that a stored place can replace the centred one.
  filters::LoadPlace(*this, Section(), true);
  const int leftWidth = filters::ReadSetting(Section() + "\\PanelLeft", "Width", 200);
  const int rightWidth = filters::ReadSetting(Section() + "\\PanelRight", "Width", 200);
  // The editor gets what the side panes leave: a window 960 wide with both defaults gives 960 -
  // 200 - 200 = 560. The floor of 400 keeps that from going below 0 with the default widths in a
  // narrow window.
  Splitter->setSizes({leftWidth, std::max(width(), 400) - leftWidth - rightWidth, rightWidth});
  LabelDescription->clear();
  Memo->SetLines({});
  FModified = false;
}

// Fills the form for one script. The order matters: LoadCommands needs FLanguage and LoadFields
// needs FQuote, both set by LoadLanguage, and LoadCommands empties the tree and the completions
// that LoadFields then adds to.
void TDatabaseScriptTextForm::LoadScript(const QString& iScript) {
  FScript = iScript;
  setWindowTitle(LnStr("Script") + ": " + iScript);
  // The name first offered by the file dialogs; opening or saving a file replaces it.
  FFile = iScript + ".txt";
  // The form can be destroyed while a request runs, so each later step first asks whether it still
  // exists.
  QPointer<TDatabaseScriptTextForm> self(this);
  LoadLanguage();
  if (self) LoadText();
  if (self) LoadDatabase();
  if (self) LoadCommands();
  if (self) LoadFields();
  if (!self) return;
  // Filling the editor is no change of the text.
  FModified = false;
}

// Reads the script's record for its language and derives the quote, the comment mark and the
// editor's highlighting from it. If the request fails or brings no record, these keep their former
// values and loading goes on.
void TDatabaseScriptTextForm::LoadLanguage() {
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akScript), {}, FScript.toStdString());
  if (!model::RunDataRequest(command, true, this)) return;
  const int field = command.Table().FindIndex("Language");
  if (field < 0 || command.Table().RecordCount() < 1) return;
  FLanguage = QString::fromStdString(command.Table().Value(0, field).AsString());
  const client::TScriptMarkers markers = client::ScriptMarkers(FLanguage.toStdString());
  FQuote = QString::fromStdString(markers.Quote);
  FComment = QString::fromStdString(markers.Comment);
  // Everything that is not marked as Basic is shown as Pascal.
  Memo->SetSourceLanguage(markers.Basic ? sourceedit::slBasic : sourceedit::slPascal);
}

// Fetches the script's text, one record for each line. FLoaded becomes true only at the end, and
// Save depends on it.
void TDatabaseScriptTextForm::LoadText() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"GET SCRIPT", client::NameLine("SCRIPT", FScript.toStdString())};
  QPointer<TDatabaseScriptTextForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  // Has to stand before the failure branch, which touches ButtonOK.
  if (!self) return;
  const int field = command.Table().FindIndex("Text");
  if (!ok || field < 0) {
    // OK would store the empty editor over the script's text.
    NotLoaded(*ButtonOK);
    return;
  }
  QStringList lines;
  // No records is a valid answer: the script is empty, counts as loaded and can be saved.
  for (int r = 0; r < command.Table().RecordCount(); ++r)
    lines << QString::fromStdString(command.Table().Value(r, field).AsString());
  Memo->SetLines(lines);
  FLoaded = true;
}

// Clears the tree before asking, so a failed request leaves it empty rather than showing old
// nodes. The rest of the form works without it.
void TDatabaseScriptTextForm::LoadDatabase() {
  DatabaseModel->Clear();
  client::TCommand command = model::DataCommand();
  command.Input() = client::DatabaseTreeRequest();
  QPointer<TDatabaseScriptTextForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  DatabaseModel->Load(command.Table());
  for (int c = 1; c < DatabaseModel->columnCount(); ++c) TreeDatabase->setColumnHidden(c, true);
  // Depth 0 opens the top nodes only; their children stay closed.
  TreeDatabase->expandToDepth(0);
}

// Adds one node below its group and creates the group on first use. With iComplete the name is
// also offered by the editor's completion, which needs PrepareCompletions after the last addition.
void TDatabaseScriptTextForm::AddCommand(const QString& iName, const QString& iSyntax, const QString& iGroup,
                                         bool iComplete) {
  QStandardItem* group = nullptr;
  // Groups are compared trimmed and in upper case, so "Math" and " math " share one node, which
  // keeps the spelling that came first.
  const std::string key = client::UpperTrim(iGroup.toStdString());
  for (int r = 0; r < CommandModel->rowCount() && !group; ++r)
    if (client::UpperTrim(CommandModel->item(r)->data(kGroupRole).toString().toStdString()) == key)
      group = CommandModel->item(r);
  if (!group) {
    group = new QStandardItem(widgets::Picture(widgets::plStudioMenus, kFolderPicture), LnStr(iGroup));
    group->setData(iGroup, kGroupRole);
    // The syntax cell of a group stays empty, as a group is not something to insert.
    CommandModel->appendRow({group, new QStandardItem(), new QStandardItem(iGroup)});
  }
  const bool field = iGroup.startsWith("Fields:");
  auto* node =
      new QStandardItem(widgets::Picture(widgets::plStudioMenus, field ? kFieldPicture : kCommandPicture), iName);
  group->appendRow({node, new QStandardItem(iSyntax), new QStandardItem(iGroup)});
  if (iComplete) Memo->AddCompletion(iName, iSyntax);
}

// Rebuilds the command tree and the completions for FLanguage. Both are emptied before the
// request, so a failure leaves no commands of another language behind.
void TDatabaseScriptTextForm::LoadCommands() {
  Memo->ClearCompletions();
  CommandModel->removeRows(0, CommandModel->rowCount());
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW SCRIPT COMMANDS", client::NameLine("LANGUAGE", FLanguage.toStdString())};
  QPointer<TDatabaseScriptTextForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& t = command.Table();
  const int name = t.FindIndex("Name"), syntax = t.FindIndex("Syntax"), group = t.FindIndex("Group");
  if (name < 0 || syntax < 0 || group < 0) return;
  // Painting is held back while the rows are added. No return lies between here and the line that
  // turns it on again; keep it so, or the tree would stay frozen.
  TreeCommands->setUpdatesEnabled(false);
  for (int r = 0; r < t.RecordCount(); ++r) {
    const QString n = QString::fromStdString(t.Value(r, name).AsString());
    // A name with a leading dot, such as ".Count", appears in the tree but is kept out of the
    // completions.
    AddCommand(n, QString::fromStdString(t.Value(r, syntax).AsString()),
               QString::fromStdString(t.Value(r, group).AsString()), !n.startsWith('.'));
  }
  // Sorts the groups and, within each, the nodes by name.
  CommandModel->sort(ccName);
  TreeCommands->setUpdatesEnabled(true);
  Memo->PrepareCompletions();
}

// Adds the script's output fields as one more group in the command tree. It doesn't clear
// anything, so running it twice without LoadCommands in between would list the fields twice.
void TDatabaseScriptTextForm::LoadFields() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW SCRIPT FIELDS", client::NameLine("SCRIPT", FScript.toStdString())};
  QPointer<TDatabaseScriptTextForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const int name = command.Table().FindIndex("Name");
  if (name < 0) return;
  TreeCommands->setUpdatesEnabled(false);
  for (int r = 0; r < command.Table().RecordCount(); ++r) {
    const QString n = QString::fromStdString(command.Table().Value(r, name).AsString());
    // The syntax is the quoted name: with ' as FQuote the field Amount is inserted as 'Amount'.
    AddCommand(n, FQuote + n + FQuote, kFieldsGroup, true);
  }
  // The new group was appended at the end, so the whole tree is sorted again.
  CommandModel->sort(ccName);
  TreeCommands->setUpdatesEnabled(true);
  Memo->PrepareCompletions();
}

// Returns the current node's name in brackets, so a node Sales gives "[Sales]". It is empty
// without a current node and for nodes whose kind begins with "Header", which only group others.
QString TDatabaseScriptTextForm::DatabaseText() const {
  const QModelIndex at = TreeDatabase->currentIndex();
  if (!at.isValid()) return {};
  const auto path = DatabaseModel->NodePath(at);
  if (path.Kind.startsWith("Header")) return {};
  return "[" + path.Name + "]";
}

// Returns the syntax of the current command or field. A node without a parent is a group and gives
// an empty text, which clears the description and inserts nothing.
QString TDatabaseScriptTextForm::CommandText() const {
  const QModelIndex at = TreeCommands->currentIndex();
  if (!at.isValid() || !at.parent().isValid()) return {};
  // The current index may lie in another column, so the syntax is read from the same row.
  return at.siblingAtColumn(ccSyntax).data().toString();
}

void TDatabaseScriptTextForm::TreeDatabaseDblClick() {
  const QString text = DatabaseText();
  if (!text.isEmpty()) Memo->InsertAtCaret(text);
}

void TDatabaseScriptTextForm::TreeCommandsDblClick() {
  const QString text = CommandText();
  if (!text.isEmpty()) Memo->InsertAtCaret(text);
}

// Sends the editor's lines as the script's new text. True means the request succeeded and the form
// still exists; after false a caller has to check its own pointer before touching the form.
bool TDatabaseScriptTextForm::Save() {
  if (!FLoaded) {
    // Never the empty editor over a text that did not load.
    model::ShowDataMessage(LnStr("Not loaded."));
    return false;
  }
  std::vector<std::string> lines;
  for (const QString& l : Memo->Lines()) lines.push_back(l.toStdString());
  client::TCommand command = model::DataCommand();
  command.Input() = client::ScriptTextRequest("SET SCRIPT", FScript.toStdString(), lines);
  QPointer<TDatabaseScriptTextForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  FModified = false;
  return true;
}

// The dialog closes only after a successful save. If that fails it stays open with the text
// intact.
void TDatabaseScriptTextForm::ButtonOKClick() {
  QPointer<TDatabaseScriptTextForm> self(this);
  if (Save() && self) accept();
}

// Sends the text as it stands in the editor, saved or not, and leaves FModified alone. Success
// shows a message; a failure moves the selection to the reported place, if there is one.
void TDatabaseScriptTextForm::MenuTextCheckClick() {
  std::vector<std::string> lines;
  for (const QString& l : Memo->Lines()) lines.push_back(l.toStdString());
  client::TCommand command = model::DataCommand();
  command.Input() = client::ScriptTextRequest("CHECK SCRIPT", FScript.toStdString(), lines);
  QPointer<TDatabaseScriptTextForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  // A dropped command has no result to report, so neither the message nor the selection follows.
  if (!self || model::Dropped(command)) return;
  if (ok) {
    model::ShowDataMessage(LnStr("OK"));
    return;
  }
  int row = -1, column = -1;
  if (Memo->lines() < 1 || !client::ScriptErrorPlace(command.Output(), row, column)) return;
  // The reported place counts from 1 and the editor from 0: row 3, column 5 selects at 2, 4. A row
  // outside the text is ignored, and a column below 1 becomes 0.
  if (row >= 1 && row <= Memo->lines()) Memo->SelectRow(row - 1, std::max(0, column - 1));
}

// Runs the stored script, not the editor's text, so changes have to be saved first. Declining or a
// failed save ends it without a run.
void TDatabaseScriptTextForm::MenuTextRunClick() {
  if (!HasOpener("DatabaseScriptRunForm.LoadScript")) return;
  QPointer<TDatabaseScriptTextForm> self(this);
  if (FModified) {
    model::IUserPrompt* prompt = model::DataHost().Prompt;
    // Only the answer 0 goes on. Without a prompt nobody can agree, so nothing is saved or run.
    if (!prompt || prompt->Ask(LnStr("Save changes and run?"), false) != 0 || !self) return;
    if (!Save() || !self) return;
  }
  // Only the script's name is handed over, which is why the save has to come before this line.
  OpenWindow("DatabaseScriptRunForm.LoadScript", {FScript, "True"}, this);
}

void TDatabaseScriptTextForm::MenuEditChangeCommentClick() { Memo->ChangeComment(FComment); }

void TDatabaseScriptTextForm::MenuEditFindClick() { sourceedit::TEditorScriptFindForm::ShowFor(*Memo, this); }

// Replaces the editor's text with a local file. AskFile, if set, takes the place of the file
// dialog; an empty name means the user cancelled.
void TDatabaseScriptTextForm::MenuFileOpenClick() {
  const QString name =
      AskFile ? AskFile(false, FFile)
              : QFileDialog::getOpenFileName(this, LnStr("Open"), FFile,
                                             LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*.*)", nullptr,
                                             QFileDialog::DontUseNativeDialog);
  if (name.isEmpty()) return;
  QString text, error;
  if (!sourceedit::ReadSourceFile(name, text, error)) {
    model::ShowDataMessage(model::LnFormat("Error loading file \"%S\".", {name}));
    return;
  }
  // Raises textChanged and so sets FModified: the file's text is a draft until Save sends it.
  Memo->setText(text);
  // Keeps the bare file name: after "work/a.txt" the next dialog offers "a.txt".
  FFile = QFileInfo(name).fileName();
  Memo->setFocus();
}

// Writes a local copy. FModified stays as it is, because the script on the server has not changed.
void TDatabaseScriptTextForm::MenuFileSaveClick() {
  const QString name = AskFile
                           ? AskFile(true, FFile)
                           : QFileDialog::getSaveFileName(this, LnStr("Save"), FFile, LnStr("Text File") + " (*.txt)",
                                                          nullptr, QFileDialog::DontUseNativeDialog);
  if (name.isEmpty()) return;
  QString error;
  if (!sourceedit::WriteSourceFile(name, Memo->Lines(), error)) {
    model::ShowDataMessage(model::LnFormat("Unable to save file \"%S\".", {name}) + "\n" + error);
    return;
  }
  FFile = QFileInfo(name).fileName();
  Memo->setFocus();
}

bool TDatabaseScriptTextForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Enter on a node is its double click.
  if ((iWatched == TreeDatabase || iWatched == TreeCommands) && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (iWatched == TreeDatabase)
        TreeDatabaseDblClick();
      else
        TreeCommandsDblClick();
      // Stops the key here, so the tree doesn't act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// QDialog's accept and reject both end here, so the place and the pane widths are stored whether
// the text was saved or not.
void TDatabaseScriptTextForm::done(int iResult) {
  sourceedit::TEditorScriptFindForm::CloseFindForm();
  filters::SavePlace(*this, Section());
  const QList<int> sizes = Splitter->sizes();
  // Indexes 0 and 2 are the side panes. The editor's width is not stored, as the constructor works
  // it out from the other two.
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", sizes.value(0));
  filters::WriteSetting(Section() + "\\PanelRight", "Width", sizes.value(2));
  QDialog::done(iResult);
}

// Registers the form under a name, so that other windows can open it without knowing its class.
// The opener needs the script's name first in the list and returns true only if the dialog was
// accepted.
void InstallScriptTextWindows() {
  SetOpener("DatabaseScriptTextForm.LoadScript", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseScriptTextForm> form = new TDatabaseScriptTextForm(iParent);
    form->LoadScript(iNames.front());
    // Loading may have outlived the form, so the pointer is tested before exec.
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
