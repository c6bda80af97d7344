/*
 * Lets the user edit four kinds of component property in dialogs: replacement pairs, a container's
 * object list, a command text and a list of files. A form's Load method keeps the component
 * pointer and copies the property into the form's own state, and a null component leaves that
 * state empty. The Replaces form holds its state as rows behind a grid, while the other three use
 * the text of a memo and read it back through MemoLines. The component is written only in DoOK,
 * through TInspectorTarget, so closing a form by Cancel leaves the property as it was.
 */
#include "zelq/studio/NonVisualForms.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/ResultModels.h"
#include "zelq/files/TreeSettings.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/MemoText.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;
using widgets::Named;

namespace {

// The memo's lines; a text that ends with a line break has no empty last line.
QStringList MemoLines(const QPlainTextEdit& iMemo) {
  QString text = iMemo.toPlainText();
  // An empty memo must give no lines at all, because splitting an empty string would give one
  // empty line and the property would be written with it.
  if (text.isEmpty()) return {};
  // Only one final break is dropped, so blank lines the user typed survive: "a\n\nb\n" gives "a",
  // "" and "b", and "a\n\n" gives "a" and "".
  if (text.endsWith('\n')) text.chop(1);
  return text.split('\n');
}

// Compares without regard to case or outer blanks, so " button1 " counts as already present when
// the list holds "Button1". AddObject and AddFiles use it to keep duplicates out.
bool HasLine(const QStringList& iLines, const QString& iText) {
  for (const QString& line : iLines)
    if (line.trimmed().compare(iText.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QPlainTextEdit* NewMemo(QWidget* iParent, const QString& iName) {
  auto* memo = Named(new QPlainTextEdit(iParent), iName);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

// A bar entry that opens a menu of commands (File, Edit).
QMenu* BarMenu(QToolBar* iBar, const QString& iName, const QString& iCaption) {
  auto* menu = new QMenu(LnStr(iCaption), iBar);
  menu->setObjectName(iName);
  QAction* entry = menu->menuAction();
  entry->setObjectName(iName + "Entry");
  iBar->addAction(entry);
  // Without InstantPopup a click on the button would trigger the menu's own action, which is
  // connected to nothing here, instead of opening the menu.
  if (auto* button = qobject_cast<QToolButton*>(iBar->widgetForAction(entry)))
    button->setPopupMode(QToolButton::InstantPopup);
  return menu;
}

// Makes a named action that runs iRun and belongs to iOwner. With a null iMenu the action is only
// returned, and the caller places it on a tool bar itself.
QAction* Command(QWidget* iOwner, QMenu* iMenu, const QString& iName, const QString& iCaption,
                 std::function<void()> iRun, const QString& iShortcut = {}) {
  auto* a = new QAction(LnStr(iCaption), iOwner);
  a->setObjectName(iName);
  a->setToolTip(LnStr(iCaption));
  if (!iShortcut.isEmpty()) {
    a->setShortcut(QKeySequence(iShortcut));
    // This context limits the shortcut to times when the focus is in the owner or one of its
    // children. It works only for an action that has been added to that widget, hence the
    // addAction on the owner besides the one on the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    iOwner->addAction(a);
  }
  QObject::connect(a, &QAction::triggered, iOwner, [run = std::move(iRun)] { run(); });
  if (iMenu) iMenu->addAction(a);
  return a;
}

// A text file's lines in the encoding its byte-order mark gives, the 8-bit code page without one.
QString ReadTextFile(const QString& iFile, bool& oOk) {
  QFile f(iFile);
  // oOk tells a file that can't be opened from an empty one, since both give an empty string.
  oOk = f.open(QIODevice::ReadOnly);
  if (!oOk) return {};
  // At most the first four bytes are examined for the mark. The mark is then cut off before
  // decoding, three bytes for UTF-8 and two for either UTF-16 order, so that it doesn't end up as
  // a character in the memo.
  const QByteArray bytes = f.readAll();
  switch (
      client::EncodingOfBytes(std::string_view(bytes.constData(), std::size_t(std::min<qsizetype>(bytes.size(), 4))))) {
    case client::feUTF8: return QString::fromUtf8(bytes.mid(3));
    case client::feUnicode: return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    case client::feBigEndianUnicode: return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    default: return QString::fromLatin1(bytes);
  }
}

// Walks up the parent chain starting with the component itself, so a frame is its own answer. A
// null component, or one with no frame above it, gives null.
model::TFrame* FrameOfComponent(TComponent* iComponent) {
  for (QObject* o = iComponent; o; o = o->parent())
    if (auto* frame = qobject_cast<model::TFrame*>(o)) return frame;
  return nullptr;
}

}  // namespace

// Adds the five usual edit commands for one memo. iPrefix goes in front of the object names, so
// the forms can each give their actions names of their own, such as "MenuInputCut" and
// "MenuFilesCut".
void AddMemoEdit(QWidget* iOwner, QMenu* iMenu, QPlainTextEdit* iMemo, const QString& iPrefix) {
  // Builds the handler for a memo slot that takes no arguments. The memo gets the focus first, so
  // the user can go on typing there after choosing a command from the menu.
  auto on = [iMemo](void (QPlainTextEdit::*iDo)()) {
    return [iMemo, iDo] {
      iMemo->setFocus();
      (iMemo->*iDo)();
    };
  };
  Command(iOwner, iMenu, iPrefix + "Cut", "Cut", on(&QPlainTextEdit::cut));
  Command(iOwner, iMenu, iPrefix + "Copy", "Copy", on(&QPlainTextEdit::copy));
  Command(iOwner, iMenu, iPrefix + "Paste", "Paste", on(&QPlainTextEdit::paste));
  Command(iOwner, iMenu, iPrefix + "Clear", "Clear", [iMemo] {
    iMemo->setFocus();
    // Removes the selection only, not the whole text. textCursor() returns a copy, but editing
    // through the copy still changes the memo's document.
    iMemo->textCursor().removeSelectedText();
  });
  Command(iOwner, iMenu, iPrefix + "SelectAll", "Select All", on(&QPlainTextEdit::selectAll));
}

// Gives the character between name and value in a "Replaces" line: a tab for a component whose
// class has an "Attachments" property, an equals sign for the others. Loading and saving must use
// the same one, or the pairs would be split in the wrong place.
QChar ReplacesSeparator(const TComponent& iComponent) {
  return iComponent.Class().Find("Attachments") ? QChar('\t') : QChar('=');
}

// ---- Replaces ----

TEditorReplacesForm::TEditorReplacesForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorReplacesForm", "Replaces", iPrompt, iParent) {
  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  GridReplacesView = new TEditorGrid("GridReplacesView", body);
  GridReplacesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int column = 0; column < 2; ++column) {
    TGridColumn c{column == 0 ? "GridReplacesViewName" : "GridReplacesViewValue", column == 0 ? "Name" : "Value",
                  ckText};
    c.Width = column == 0 ? 160 : 240;
    // The grid holds no texts of its own: Get and Set work straight on FRows by row number. Both
    // check the range, so a row number that no longer exists reads as an empty value and a write
    // to it is dropped.
    c.Get = [this, column](int r) {
      if (r < 0 || r >= int(FRows.size())) return QVariant();
      return QVariant(column == 0 ? FRows[std::size_t(r)].Name : FRows[std::size_t(r)].Value);
    };
    c.Set = [this, column](int r, const QVariant& v) {
      if (r >= 0 && r < int(FRows.size()))
        (column == 0 ? FRows[std::size_t(r)].Name : FRows[std::size_t(r)].Value) = v.toString();
      return QString();
    };
    GridReplacesView->AddColumn(c);
  }
  row->addWidget(GridReplacesView, 1);
  TListButtons b{};
  QVBoxLayout* buttons = ListButtons("ButtonNew", "New", b);
  ButtonNew = b.Add;
  ButtonDelete = b.Delete;
  ButtonFirst = b.First;
  ButtonUp = b.Up;
  ButtonDown = b.Down;
  ButtonLast = b.Last;
  row->addLayout(buttons);
  layout()->addWidget(body);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  // Button and popup menu share DeleteSelected, so both ways of deleting choose the next focused
  // row alike.
  GridReplacesView->DeleteAction = new QAction(LnStr("Delete"), GridReplacesView);
  GridReplacesView->DeleteAction->setObjectName("MenuPopupDelete");
  auto* popup = new QMenu(GridReplacesView);
  popup->setObjectName("PopupReplaces");
  popup->addAction(GridReplacesView->DeleteAction);
  GridReplacesView->Popup = popup;
  connect(GridReplacesView->DeleteAction, &QAction::triggered, this, &TEditorReplacesForm::DeleteSelected);
  connect(ButtonNew, &QPushButton::clicked, this, &TEditorReplacesForm::New);
  connect(ButtonDelete, &QPushButton::clicked, this, &TEditorReplacesForm::DeleteSelected);
  // The numbers are the move kinds Exchange understands: 0 first, 1 up, 2 down, 3 last.
  connect(ButtonFirst, &QPushButton::clicked, this, [this] { Exchange(0); });
  connect(ButtonUp, &QPushButton::clicked, this, [this] { Exchange(1); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { Exchange(2); });
  connect(ButtonLast, &QPushButton::clicked, this, [this] { Exchange(3); });
  setMinimumSize(420, 260);
  resize(560, 360);
  KeepDialogLayout(*this, {GridReplacesView}, nullptr, false);
}

// Splits the property's lines into rows and remembers the separator for DoOK. A class without a
// "Replaces" property of the strings kind leaves the grid empty, and DoOK makes the same test
// before it writes.
void TEditorReplacesForm::LoadComponent(TComponent* iComponent) {
  FComponent = iComponent;
  FRows.clear();
  if (iComponent) {
    setWindowTitle(LnStr("Replaces") + ": " + iComponent->Name());
    FSeparator = ReplacesSeparator(*iComponent);
    const model::TPropertyInfo* info = iComponent->Class().Find("Replaces");
    if (info && info->Kind == model::pkStrings)
      for (const QString& line : iComponent->Value("Replaces").toStringList()) {
        // Only the first separator cuts, so with an equals sign "a=b=c" becomes the name "a" and
        // the value "b=c". A line without a separator becomes a name with an empty value.
        const int cut = int(line.indexOf(FSeparator));
        FRows.push_back(cut < 0 ? TRow{line, {}} : TRow{line.left(cut), line.mid(cut + 1)});
      }
  }
  Fill(FRows.empty() ? -1 : 0);
}

// Must follow each change to the number or order of FRows, because the grid is told only the row
// count here. An iFocus of -1 stands for no row and is passed when the list is empty.
void TEditorReplacesForm::Fill(int iFocus) {
  GridReplacesView->Fill(int(FRows.size()));
  GridReplacesView->clearSelection();
  GridReplacesView->FocusRow(iFocus);
}

void TEditorReplacesForm::New() {
  // The new row is blank and is focused at the end of the list. If its name stays empty, DoOK
  // leaves it out.
  FRows.push_back({});
  Fill(int(FRows.size()) - 1);
}

void TEditorReplacesForm::DeleteSelected() {
  const std::vector<int> rows = GridReplacesView->SelectedRows();
  if (rows.empty()) return;
  // Erasing from the back keeps the remaining row numbers valid, which relies on SelectedRows
  // giving them in ascending order. With rows 1 and 3 of five selected, 3 goes first and then 1.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < int(FRows.size())) FRows.erase(FRows.begin() + *it);
  // The focus goes to the row that moved into the first deleted place, or to the new last row if
  // the end was deleted. Deleting rows 3 and 4 of five leaves three rows, so min(3, 2) focuses row
  // 2.
  Fill(FRows.empty() ? -1 : std::min(rows.front(), int(FRows.size()) - 1));
}

// Swaps the focused row with the target row and lets the focus follow it. The rows between keep
// their places: kind 0 on row 3 trades rows 0 and 3 and leaves 1 and 2 alone. Up on the first row
// and down on the last give a target outside the list and do nothing.
void TEditorReplacesForm::Exchange(int iKind) {
  const int row = GridReplacesView->FocusedRow(), count = int(FRows.size());
  if (row < 0 || row >= count) return;
  const int to = iKind == 0 ? 0 : iKind == 1 ? row - 1 : iKind == 2 ? row + 1 : count - 1;
  if (to < 0 || to >= count || to == row) return;
  std::swap(FRows[std::size_t(row)], FRows[std::size_t(to)]);
  Fill(to);
}

void TEditorReplacesForm::DoOK() {
  if (GridReplacesView->Editing()) GridReplacesView->setFocus();  // a typed cell is committed first
  const model::TPropertyInfo* info = FComponent ? FComponent->Class().Find("Replaces") : nullptr;
  if (info && info->Kind == model::pkStrings) {
    QStringList lines;
    for (const TRow& r : FRows)
      if (!r.Name.isEmpty()) lines << r.Name + FSeparator + r.Value;
    TInspectorTarget(FComponent).Write("Replaces", lines);
  }
  accept();
}

// QDialog sends both accept and reject through done, so the layout call with true runs for either
// result and while the grid is still there.
void TEditorReplacesForm::done(int iResult) {
  KeepDialogLayout(*this, {GridReplacesView}, nullptr, true);
  TValueDialog::done(iResult);
}

// ---- Container ----

TEditorContainerForm::TEditorContainerForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorContainerForm", "Container", iPrompt, iParent) {
  Splitter = Named(new QSplitter(this), "Splitter");
  GridObjectsView = new TEditorGrid("GridObjectsView", Splitter);
  GridObjectsView->SetReadOnly(true);
  TGridColumn name{"GridObjectsViewName", "Name", ckReadOnly};
  name.Width = 160;
  // The name, kind and image lists run in parallel, one entry per grid row. QStringList::value
  // gives an empty string for a row out of range, while the image vector needs the explicit check
  // below.
  name.Get = [this](int r) { return QVariant(FCandidates.value(r)); };
  GridObjectsView->AddColumn(name);
  TGridColumn kind{"GridObjectsViewKind", "Kind", ckReadOnly};
  kind.Width = 140;
  kind.Get = [this](int r) { return QVariant(FKinds.value(r)); };
  kind.Picture = [this](int r) {
    const int image = r >= 0 && r < int(FImages.size()) ? FImages[std::size_t(r)] : -1;
    return image >= 0 ? widgets::Picture(widgets::plStudioMenus, image) : QIcon();
  };
  GridObjectsView->AddColumn(kind);
  // A dragged row travels as its plain name, which is what eventFilter compares with the
  // candidates.
  GridObjectsView->SetDragText([this](int r) { return FCandidates.value(r); });
  auto* right = Named(new QWidget(Splitter), "PanelMemo");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  BarMemo = Named(new QToolBar(LnStr("Memo"), right), "BarMemo");
  rightLayout->addWidget(BarMemo);
  MemoObjects = NewMemo(right, "MemoObjects");
  // A scroll area gets its drag and drop events on the viewport, so the filter has to be installed
  // there and not on the memo.
  MemoObjects->viewport()->installEventFilter(this);
  rightLayout->addWidget(MemoObjects, 1);
  AddMemoEdit(this, BarMenu(BarMemo, "MenuMemoEdit", "Edit"), MemoObjects, "MenuMemo");
  // Only the grid's rows are taken: their names become lines.
  MemoObjects->setAcceptDrops(true);
  GridObjectsView->setDragEnabled(true);
  connect(GridObjectsView, &TEditorGrid::CellDoubleClicked, this, [this](int r) { AddObject(FCandidates.value(r)); });
  Splitter->addWidget(GridObjectsView);
  Splitter->addWidget(right);
  Splitter->setSizes({300, 300});
  layout()->addWidget(Splitter);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  resize(640, 380);
  KeepDialogLayout(*this, {GridObjectsView}, Splitter, false);
}

// Fills the memo from "Objects" and offers the components that may be added. The old lists are
// cleared first, so the form can be loaded again for another container, and a container outside
// any frame gets no candidates.
void TEditorContainerForm::LoadContainer(TComponent* iContainer) {
  FContainer = iContainer;
  FCandidates.clear();
  FKinds.clear();
  FImages.clear();
  MemoObjects->clear();
  if (iContainer) {
    setWindowTitle(LnStr("Container") + ": " + iContainer->Name());
    MemoObjects->setPlainText(iContainer->Value("Objects").toStringList().join('\n'));
    if (model::TFrame* frame = FrameOfComponent(iContainer))
      for (TComponent* c : frame->Tree())
        if (c != iContainer && c != frame && c->HasIntOption("System") && c->HasIntOption("ObjectRun")) {
          FCandidates << c->Name();
          FKinds << LnStr(c->Class().Caption);
          FImages.push_back(c->Class().Image);
        }
  }
  GridObjectsView->Fill(int(FCandidates.size()));
  GridObjectsView->FocusRow(FCandidates.isEmpty() ? -1 : 0);
}

// Appends one name unless it is blank or already listed. It serves both the double click and the
// drop, so the two follow the same rule.
void TEditorContainerForm::AddObject(const QString& iName) {
  if (iName.trimmed().isEmpty() || HasLine(MemoLines(*MemoObjects), iName)) return;
  QStringList lines = MemoLines(*MemoObjects);
  lines << iName;
  // Joining the parsed lines again, rather than appending to the raw text, keeps a final line
  // break in the memo from becoming a blank line before the new name.
  MemoObjects->setPlainText(lines.join('\n'));
}

// Decides on drags over the memo before QPlainTextEdit sees them. Returning true for these events
// keeps the memo from inserting the dragged text at the cursor by itself; other events go on to
// the base class.
bool TEditorContainerForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  if (iObject == MemoObjects->viewport() &&
      (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
    // The enter and move events both derive from QDropEvent, so one cast serves all three types.
    auto* e = static_cast<QDropEvent*>(iEvent);
    // The grid's rows travel as their names: a text whose every line is a candidate.
    const QStringList names =
        e->mimeData()->hasText() ? e->mimeData()->text().split('\n', Qt::SkipEmptyParts) : QStringList();
    bool candidates = !names.isEmpty();
    // One line that isn't a candidate refuses the whole drag. A drag of "A\nB" is taken only if
    // both names are in the grid, and here, unlike in HasLine, upper and lower case must match.
    for (const QString& n : names) candidates = candidates && FCandidates.contains(n.trimmed());
    if (!candidates) {
      e->ignore();
      return true;
    }
    e->acceptProposedAction();
    if (type == QEvent::Drop)
      for (const QString& n : names) AddObject(n.trimmed());
    return true;
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

void TEditorContainerForm::DoOK() {
  if (FContainer) TInspectorTarget(FContainer).Write("Objects", MemoLines(*MemoObjects));
  accept();
}

void TEditorContainerForm::done(int iResult) {
  KeepDialogLayout(*this, {GridObjectsView}, Splitter, true);
  TValueDialog::done(iResult);
}

// ---- Command ----

TEditorCommandForm::TEditorCommandForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorCommandForm", "Command", iPrompt, iParent),
      FFile(LnStr("Command") + ".txt") {
  Splitter = Named(new QSplitter(this), "Splitter");
  PanelLeft = Named(new QWidget(Splitter), "PanelLeft");
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarDatabase = Named(new QToolBar(LnStr("Database"), PanelLeft), "BarDatabase");
  left->addWidget(BarDatabase);
  TreeDatabase = Named(new QTreeView(PanelLeft), "TreeDatabase");
  // The model belongs to the form, and LoadDatabase refills this one object, so the view never
  // needs a new model.
  DatabaseModel = new data::TDatabaseTreeModel(this);
  TreeDatabase->setModel(DatabaseModel);
  TreeDatabase->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeDatabase->setDragEnabled(true);
  left->addWidget(TreeDatabase, 1);
  BarDatabase->addAction(Command(this, nullptr, "MenuDatabaseExpand", "Expand", [this] { TreeDatabase->expandAll(); }));
  BarDatabase->addAction(
      Command(this, nullptr, "MenuDatabaseCollapse", "Collapse", [this] { TreeDatabase->collapseAll(); }));
  BarDatabase->addAction(Command(this, nullptr, "MenuDatabaseRefresh", "Refresh", [this] { LoadDatabase(true); }));

  auto* middle = Named(new QWidget(Splitter), "PanelInput");
  auto* center = new QVBoxLayout(middle);
  center->setContentsMargins(0, 0, 0, 0);
  BarInput = Named(new QToolBar(LnStr("Input"), middle), "BarInput");
  center->addWidget(BarInput);
  MemoInput = NewMemo(middle, "MemoInput");
  // The filter is set on the memo and on its viewport, and eventFilter treats drags that reach
  // either one alike.
  MemoInput->installEventFilter(this);
  MemoInput->viewport()->installEventFilter(this);
  MemoInput->setAcceptDrops(true);
  center->addWidget(MemoInput, 1);
  QMenu* file = BarMenu(BarInput, "MenuInputFile", "File");
  Command(
      this, file, "MenuInputOpen", "Open", [this] { OpenFile(); }, "Ctrl+O");
  Command(
      this, file, "MenuInputSave", "Save", [this] { SaveFile(); }, "Ctrl+S");
  QMenu* edit = BarMenu(BarInput, "MenuInputEdit", "Edit");
  AddMemoEdit(this, edit, MemoInput, "MenuInput");
  Command(
      this, edit, "MenuInputComment", "Change Comment", [this] { widgets::ToggleMemoComment(*MemoInput, "//"); },
      "Ctrl+M");

  PanelRight = Named(new QWidget(Splitter), "PanelRight");
  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  BarCommands = Named(new QToolBar(LnStr("Commands"), PanelRight), "BarCommands");
  right->addWidget(BarCommands);
  TreeCommands = Named(new QTreeView(PanelRight), "TreeCommands");
  CommandsModel = new QStandardItemModel(this);
  CommandsModel->setHorizontalHeaderLabels({LnStr("Name")});
  TreeCommands->setModel(CommandsModel);
  TreeCommands->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeCommands->setDragEnabled(true);
  right->addWidget(TreeCommands, 1);
  BarCommands->addAction(Command(this, nullptr, "MenuCommandsExpand", "Expand", [this] { TreeCommands->expandAll(); }));
  BarCommands->addAction(
      Command(this, nullptr, "MenuCommandsCollapse", "Collapse", [this] { TreeCommands->collapseAll(); }));
  BarCommands->addAction(Command(this, nullptr, "MenuCommandsRefresh", "Refresh", [this] { LoadCommands(true); }));

  connect(TreeDatabase, &QTreeView::doubleClicked, this, &TEditorCommandForm::InsertDatabaseNode);
  connect(TreeCommands, &QTreeView::doubleClicked, this, &TEditorCommandForm::InsertCommandNode);
  Splitter->setSizes({220, 420, 220});
  layout()->addWidget(Splitter);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  resize(960, 520);
  KeepDialogLayout(*this, {}, Splitter, false);
  // The file choosers are replaceable functions, so a caller can supply a name without a file
  // dialog opening. Their users test for an empty function and treat it like a cancelled choice.
  ChooseOpenFile = [this] {
    return QFileDialog::getOpenFileName(this, LnStr("Open"), {},
                                        LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*.*)");
  };
  ChooseSaveFile = [this](const QString& iProposal) {
    return QFileDialog::getSaveFileName(this, LnStr("Save"), iProposal, LnStr("Text File") + " (*.txt)");
  };
}

// Shows the command's text and fills both trees. Without a connection the title has an empty
// database name. The trees are loaded with false because there is no earlier state to keep at this
// point.
void TEditorCommandForm::LoadCommand(TComponent* iCommand) {
  FCommand = iCommand;
  const std::string database = model::DataHost().Connection ? model::DataHost().Connection->Database : std::string();
  setWindowTitle(LnStr("Command") + ": " + QString::fromStdString(database));
  MemoInput->setPlainText(iCommand ? iCommand->Value("Text").toStringList().join('\n') : QString());
  LoadDatabase(false);
  LoadCommands(false);
}

// Fetches the database tree from the server. With iKeep the view's state is saved before the model
// is refilled and loaded afterwards, an order that matters because refilling replaces the nodes. A
// failed request clears the tree, so no outdated nodes stay on show.
void TEditorCommandForm::LoadDatabase(bool iKeep) {
  files::TTreeSettings state(*TreeDatabase, true, false, true, true, 0);
  if (iKeep) state.Save();
  client::TCommand request = model::DataCommand();
  request.Input() = client::DatabaseTreeRequest();
  if (model::RunDataRequest(request, true, this))
    DatabaseModel->Load(request.Table());
  else
    DatabaseModel->Clear();
  if (iKeep) state.Load();
}

// Builds a tree of two levels, groups with their commands below. The old rows go before the
// request is sent, so a failed request or a result without the "Group" or "Name" column leaves the
// tree empty.
void TEditorCommandForm::LoadCommands(bool iKeep) {
  files::TTreeSettings state(*TreeCommands, true, false, true, true, 0);
  if (iKeep) state.Save();
  CommandsModel->removeRows(0, CommandsModel->rowCount());
  client::TCommand request = model::DataCommand();
  request.Input() = {"SHOW COMMANDS"};
  if (model::RunDataRequest(request, true, this)) {
    const client::TCommandTable& t = request.Table();
    const int group = t.FindIndex("Group"), name = t.FindIndex("Name");
    if (group >= 0 && name >= 0) {
      std::string scratch;
      for (int r = 0; r < t.RecordCount(); ++r) {
        // The text is copied into a std::string at once, because scratch is used again by the next
        // AsText call.
        const QString g = QString::fromStdString(std::string(t.AsText(r, group, scratch)));
        const QString n = QString::fromStdString(std::string(t.AsText(r, name, scratch)));
        QStandardItem* top = nullptr;
        // Looks for a group already in the tree, so the rows needn't arrive sorted. The rows (A,
        // x), (B, y), (A, z) give A with x and z, and B with y.
        for (int i = 0; i < CommandsModel->rowCount() && !top; ++i)
          if (CommandsModel->item(i)->text() == g) top = CommandsModel->item(i);
        if (!top) {
          top = new QStandardItem(g);
          CommandsModel->appendRow(top);
        }
        top->appendRow(new QStandardItem(n));
      }
    }
  }
  if (iKeep) state.Load();
}

// Inserts the node's name in square brackets at the memo's cursor. Top-level nodes and those whose
// kind starts with "Header" insert nothing. The path is read from column 0 whichever column was
// clicked.
void TEditorCommandForm::InsertDatabaseNode(const QModelIndex& iIndex) {
  if (!iIndex.isValid() || !iIndex.parent().isValid()) return;
  const data::TDatabaseTreeModel::TNodePath path = DatabaseModel->NodePath(iIndex.siblingAtColumn(0));
  if (path.Name.isEmpty() || path.Kind.startsWith("Header")) return;
  widgets::InsertMemoText(*MemoInput, "[" + path.Name + "]");
}

// Inserts a template of the chosen command, built from the parameters the server reports for it.
// Group nodes have no parent and are skipped, and if the request fails or a column is missing the
// memo stays unchanged.
void TEditorCommandForm::InsertCommandNode(const QModelIndex& iIndex) {
  if (!iIndex.isValid() || !iIndex.parent().isValid()) return;
  const QString name = iIndex.siblingAtColumn(0).data().toString();
  client::TCommand request = model::DataCommand();
  request.Input() = {"SHOW COMMAND", "COMMAND=[" + name.toStdString() + "]"};
  if (!model::RunDataRequest(request, true, this)) return;
  const client::TCommandTable& t = request.Table();
  const int parameter = t.FindIndex("Parameter"), properties = t.FindIndex("Properties");
  if (parameter < 0 || properties < 0) return;
  QString text = name + "\n";
  std::string scratch;
  // One line per parameter, with a mark on those whose properties contain "Needed". A command Run
  // with a needed File and an optional Mode gives "Run\nFile=[Needed]\nMode=\n".
  for (int r = 0; r < t.RecordCount(); ++r) {
    text += QString::fromStdString(std::string(t.AsText(r, parameter, scratch))) + "=";
    if (client::PosText("Needed", t.AsText(r, properties, scratch)) != std::string::npos) text += "[Needed]";
    text += "\n";
  }
  widgets::InsertMemoText(*MemoInput, text);
}

// Takes over drags onto the input memo and turns a dropped tree node into the same text a double
// click inserts. The drop's own data is never inserted.
bool TEditorCommandForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == MemoInput->viewport() || iObject == MemoInput) {
    // A node of one of the two trees, known by its drag's source, or by the kind of its model's
    // data when the drag names no source (a drag the test driver hands over).
    auto from = [this](const QDropEvent* e) -> QTreeView* {
      QObject* source = e->source();
      const std::pair<QTreeView*, const char*> trees[] = {{TreeDatabase, "application/x-qabstractitemmodeldatalist"},
                                                          {TreeCommands, "application/x-qstandarditemmodeldatalist"}};
      for (const auto& [tree, format] : trees) {
        const bool ours = source ? source == tree || source == tree->viewport() : e->mimeData()->hasFormat(format);
        // The drop acts on the tree's current node, so that node is what gets tested: a group or
        // other top-level node is refused while it is still being dragged.
        if (ours && tree->currentIndex().isValid() && tree->currentIndex().parent().isValid()) return tree;
      }
      return nullptr;
    };
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      auto* e = static_cast<QDropEvent*>(iEvent);
      if (from(e)) {
        e->acceptProposedAction();
        return true;
      }
      // What publishes a command text may be dragged over; only the trees' nodes are taken.
      e->ignore();
      return true;
    }
    if (iEvent->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(iEvent);
      if (QTreeView* tree = from(e)) {
        e->acceptProposedAction();
        if (tree == TreeDatabase)
          InsertDatabaseNode(tree->currentIndex());
        else
          InsertCommandNode(tree->currentIndex());
      }
      // The drop counts as handled even when no tree was recognised, which keeps the memo from
      // inserting the foreign data itself.
      return true;
    }
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

// Replaces the memo's text with a file's. An empty name means the choice was cancelled, and a file
// that can't be read is reported and leaves the memo as it was.
void TEditorCommandForm::OpenFile() {
  const QString file = ChooseOpenFile ? ChooseOpenFile() : QString();
  if (file.isEmpty()) return;
  bool ok = false;
  const QString text = ReadTextFile(file, ok);
  if (!ok) {
    FPrompt.ShowMessage(model::LnFormat("Error loading file \"%S\".", {file}));
    return;
  }
  // Carriage returns are removed so that Windows line ends become the single "\n" that MemoLines
  // splits at. The file's name, without its folder, is then kept as the proposal for the next
  // save.
  MemoInput->setPlainText(QString(text).remove('\r'));
  FFile = QFileInfo(file).fileName();
}

void TEditorCommandForm::SaveFile() {
  QString file = ChooseSaveFile ? ChooseSaveFile(FFile) : QString();
  if (file.isEmpty()) return;
  // The extension is added only when the name has none: "Job" becomes "Job.txt", while "Job.sql"
  // stays as it is.
  if (QFileInfo(file).suffix().isEmpty()) file += ".txt";
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    FPrompt.ShowMessage(model::LnFormat("Unable to save file \"%S\".", {file}));
    return;
  }
  // The file is opened without text mode, so "\r\n" reaches the disk unchanged on each platform.
  // The last line gets a break too, and an empty memo writes an empty file.
  for (const QString& line : MemoLines(*MemoInput)) f.write((line + "\r\n").toUtf8());
  FFile = QFileInfo(file).fileName();
  MemoInput->setFocus();
}

void TEditorCommandForm::DoOK() {
  if (FCommand) TInspectorTarget(FCommand).Write("Text", MemoLines(*MemoInput));
  accept();
}

// Runs for OK and Cancel alike, as in the other forms; only the splitter is passed, since this
// form has no grid.
void TEditorCommandForm::done(int iResult) {
  KeepDialogLayout(*this, {}, Splitter, true);
  TValueDialog::done(iResult);
}

// ---- Attachments ----

TEditorAttachmentsForm::TEditorAttachmentsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorAttachmentsForm", "Attachments", iPrompt, iParent) {
  BarFiles = Named(new QToolBar(LnStr("Files"), this), "BarFiles");
  layout()->addWidget(BarFiles);
  MemoFiles = NewMemo(this, "MemoFiles");
  layout()->addWidget(MemoFiles);
  QMenu* file = BarMenu(BarFiles, "MenuFilesFile", "File");
  // ChooseFiles is looked up when the command runs, not when the menu is built, so it may be
  // assigned later, as it is at the end of this constructor.
  Command(
      this, file, "MenuFilesOpen", "Open", [this] { AddFiles(ChooseFiles ? ChooseFiles() : QStringList()); }, "Ctrl+O");
  Command(this, file, "MenuFilesCheck", "Check", [this] { Check(); });
  AddMemoEdit(this, BarMenu(BarFiles, "MenuFilesEdit", "Edit"), MemoFiles, "MenuFiles");
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  resize(560, 340);
  ChooseFiles = [this] {
    return QFileDialog::getOpenFileNames(this, LnStr("Open"), {}, LnStr("All Files") + " (*.*)");
  };
}

// The property name is given by the caller and kept, so DoOK writes back to the same property the
// lines came from.
void TEditorAttachmentsForm::LoadFiles(TComponent* iComponent, const QString& iProperty) {
  FComponent = iComponent;
  FProperty = iProperty;
  MemoFiles->setPlainText(iComponent ? iComponent->Value(iProperty).toStringList().join('\n') : QString());
}

void TEditorAttachmentsForm::AddFiles(const QStringList& iFiles) {
  QStringList lines = MemoLines(*MemoFiles);
  const int before = int(lines.size());
  for (const QString& f : iFiles)
    if (!f.isEmpty() && !HasLine(lines, f)) lines << f;
  // The memo is set only when something was added, because setPlainText resets the cursor and the
  // undo history.
  if (lines.size() != before) MemoFiles->setPlainText(lines.join('\n'));
}

// Drops the lines that don't name an existing file. Lines starting with "//" are kept as comments,
// while blank lines and folders go. A relative path is looked up from the program's current
// directory.
void TEditorAttachmentsForm::Check() {
  QStringList lines = MemoLines(*MemoFiles);
  // Going from the last line to the first keeps the indexes still to be visited valid after
  // removeAt.
  for (int i = int(lines.size()) - 1; i >= 0; --i)
    if (!lines[i].startsWith("//") && !QFileInfo(lines[i]).isFile()) lines.removeAt(i);
  MemoFiles->setPlainText(lines.join('\n'));
}

void TEditorAttachmentsForm::DoOK() {
  if (FComponent) TInspectorTarget(FComponent).Write(FProperty, MemoLines(*MemoFiles));
  accept();
}

}  // namespace zelq::studio
