/*
 * Builds and runs the dialog that edits a visual formula as a row of tabs, one TVisualGroup per
 * calculated field, between a tree of fields and a tree of commands. A caller constructs it, calls
 * one of LoadTable, LoadStep or LoadComponent, and then exec(). The loaders fill the two trees
 * first and the pages last, since reading formula lines looks up fields and commands by name.
 * Saving turns the pages back into lines and sends them to the server, or for a component writes
 * them to its worksheet property. FUpdate is shared by the page and description handlers: while it
 * is set, their signals are ignored.
 */
#include "zelq/studio/VisualScriptForm.h"
#include "VisualParts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

using namespace visualparts;

namespace {

// Column order and extra columns do not matter. The loaders call this before Text, which looks a
// column up by name and uses the index untested.
bool HasFields(const client::TCommandTable& iTable, std::initializer_list<const char*> iFields) {
  for (const char* f : iFields)
    if (iTable.FindIndex(f) < 0) return false;
  return true;
}

// The column must exist: FindIndex gives a negative index for an unknown name, so check with
// HasFields first.
QString Text(const client::TCommandTable& iTable, int iRecord, const char* iField) {
  return Q(iTable.Value(iRecord, iTable.FindIndex(iField)).AsString());
}

// The caption is a label placed before anything else on the bar, so actions and submenus added
// later stand to its right.
QToolBar* Bar(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* bar = Named(new QToolBar(iParent), iName, iCaption);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* label = new QLabel(LnStr(iCaption), bar);
  label->setStyleSheet("font-weight: bold; padding: 0 6px");
  bar->addWidget(label);
  return bar;
}

}  // namespace

// ---- the trees ----

TVisualTree::TVisualTree(const QString& iName, bool iCommands, QWidget* iParent)
    : QTreeWidget(iParent), FCommands(iCommands) {
  setObjectName(iName);
  setDragEnabled(true);
  setDragDropMode(DragOnly);
  setEditTriggers(NoEditTriggers);
  setRootIsDecorated(true);
}

// One private format is offered, so a row can be dropped just on targets that know it, such as the
// tab bar in eventFilter.
QStringList TVisualTree::mimeTypes() const { return {visual::kVisualRowMime}; }

// Describes the dragged row as a small JSON object. Only the first row counts, and top-level rows
// are group headings, for which the null result makes Qt start no drag. A variable row, for
// example, gives source "field" and name "Var3". Ownership of the returned object passes to Qt.
QMimeData* TVisualTree::mimeData(const QList<QTreeWidgetItem*>& iItems) const {
  if (iItems.isEmpty() || !iItems.front()->parent()) return nullptr;
  const QTreeWidgetItem* row = iItems.front();
  QJsonObject o;
  if (FCommands) {
    // The columns are those LoadCommands fills: caption in 0, name in 1, count in 2.
    o = {{"source", "command"}, {"name", row->text(1)}, {"caption", row->text(0)}, {"count", row->text(2).toInt()}};
  } else {
    if (row->text(TEditorVisualScriptForm::cKind) == "Header") return nullptr;
    o = {{"source", "field"}, {"name", row->text(TEditorVisualScriptForm::cField)}};
  }
  auto* data = new QMimeData;
  data->setData(visual::kVisualRowMime, QJsonDocument(o).toJson(QJsonDocument::Compact));
  return data;
}

// ---- the editor ----

TEditorVisualScriptForm::TEditorVisualScriptForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent)
    : TVisualEditorBase(iPrompt, client::StudioVisualRules(), iParent), FServer(iServer) {
  Named(this, "EditorVisualScriptForm", "Visual Script");
  // With this attribute exec() deletes the dialog before it returns, so callers hold it in a
  // QPointer and must not read its members afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Visual Script"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(400, 300);
  resize(757, 525);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  layout->addWidget(splitter, 1);

  // The field tree.
  auto* left = Named(new QWidget(splitter), "PanelLeft");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  BarFields = Bar("BarFields", "Fields", left);
  leftLayout->addWidget(BarFields);
  TreeFields = new TVisualTree("TreeFields", false, left);
  TreeFields->setColumnCount(4);
  TreeFields->setHeaderLabels({"Sort", "Kind", LnStr("Field"), LnStr("Infos")});
  TreeFields->hideColumn(cSort);
  TreeFields->hideColumn(cKind);
  TreeFields->setTreePosition(cField);
  // Rows are ordered by the hidden key in cSort, not by the visible name. The keys are compared as
  // text, which is why AddFieldRow and AddVariables build them with a fixed number of digits.
  TreeFields->sortByColumn(cSort, Qt::AscendingOrder);
  TreeFields->setSortingEnabled(true);
  leftLayout->addWidget(TreeFields, 1);
  left->setMinimumWidth(100);
  auto* fieldsMenu = new QMenu(this);
  AddAction(
      nullptr, "MenuFieldsFind", "Find", [this] { FieldFind(); }, QKeySequence("Ctrl+F"));
  AddAction(nullptr, "MenuFieldsExpand", "Expand", [this] { TreeFields->expandAll(); });
  AddAction(nullptr, "MenuFieldsCollapse", "Collapse", [this] { TreeFields->collapseAll(); });
  // These actions were made without a menu, so they are fetched by object name. A name changed
  // above must be changed here and in the context menu below too.
  for (const char* n : {"MenuFieldsFind", "MenuFieldsExpand", "MenuFieldsCollapse"})
    BarFields->addAction(findChild<QAction*>(n));
  fieldsMenu->addAction(findChild<QAction*>("MenuFieldsFind"));
  TreeFields->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeFields, &QWidget::customContextMenuRequested, this,
          [this, fieldsMenu](const QPoint& p) { fieldsMenu->popup(TreeFields->viewport()->mapToGlobal(p)); });
  connect(TreeFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { FieldDoubleClick(i); });

  // The pages with their bar and the description.
  auto* middle = Named(new QWidget(splitter), "PanelGroups");
  auto* midLayout = new QVBoxLayout(middle);
  midLayout->setContentsMargins(0, 0, 0, 0);
  midLayout->setSpacing(0);
  BarGroups = Bar("BarGroups", "Groups", middle);
  midLayout->addWidget(BarGroups);
  QMenu* file = BarMenu(BarGroups, "MenuFile", "File");
  FSave = AddAction(
      file, "MenuFileSave", "Save", [this] { SaveVisualScript(); }, QKeySequence::Save);
  AddAction(file, "MenuFileShowAllCommands", "Show All Commands", [this] {
    if (PageControlGroups->count() > 0) FPrompt.ShowMessage(VisualScriptLines().join("\n"));
  })->setVisible(false);
  AddAction(file, "MenuFileShowSelectedCommand", "Show Selected Command", [this] {
    if (visual::TVisualGroup* g = ActiveGroup()) {
      std::vector<std::string> lines;
      g->SaveVisual(lines);
      QStringList l;
      for (const std::string& s : lines) l << Q(s);
      FPrompt.ShowMessage(l.join("\n"));
    }
  })->setVisible(false);
  AddAction(
      file, "MenuFilePrintAll", "Print All", [this] { PrintPages(true); }, QKeySequence::Print);
  AddAction(file, "MenuFilePrintSelection", "Print Selection", [this] { PrintPages(false); });
  QMenu* edit = BarMenu(BarGroups, "MenuEdit", "Edit");
  MenuCanvas = Named(new QMenu(this), "MenuCanvas");
  MenuCanvas->addSection(LnStr("Edit"));
  // The returned lambda asks for the active page when the action runs, not when the menu is built,
  // because pages are added, moved and deleted in between. Without a page it does nothing.
  auto canvasDo = [this](void (visual::TVisualGroup::*iDo)()) {
    return [this, iDo] {
      if (visual::TVisualGroup* g = ActiveGroup()) (g->*iDo)();
    };
  };
  // Cut, Copy and Paste serve two places: the description when it has the keyboard focus,
  // otherwise the canvas. Without the focus test Ctrl+V while typing a description would paste
  // into the formula.
  auto memoOr = [this, canvasDo](void (QPlainTextEdit::*iMemo)(), void (visual::TVisualGroup::*iDo)()) {
    return [this, iMemo, f = canvasDo(iDo)] {
      if (MemoFocused()) {
        (MemoInfos->*iMemo)();
      } else {
        f();
      }
    };
  };
  for (QMenu* m : {edit, MenuCanvas}) {
    const QString prefix = m == edit ? "MenuEdit" : "MenuCanvas";
    // Both menus get the same commands, but only the Edit menu's carry shortcuts. Qt treats a
    // shortcut shared by two active actions as ambiguous and triggers neither.
    const bool bar = m == edit;
    AddAction(m, prefix + "Cut", "Cut", memoOr(&QPlainTextEdit::cut, &visual::TVisualGroup::DoCut),
              bar ? QKeySequence::Cut : QKeySequence());
    AddAction(m, prefix + "Copy", "Copy", memoOr(&QPlainTextEdit::copy, &visual::TVisualGroup::DoCopy),
              bar ? QKeySequence::Copy : QKeySequence());
    AddAction(m, prefix + "Paste", "Paste", memoOr(&QPlainTextEdit::paste, &visual::TVisualGroup::DoPaste),
              bar ? QKeySequence::Paste : QKeySequence());
    // The text editor has no counterpart to Duplicate, so with the focus in the description the
    // command does nothing instead of changing the canvas behind it.
    AddAction(
        m, prefix + "Duplicate", "Duplicate",
        [this, f = canvasDo(&visual::TVisualGroup::DoDuplicate)] {
          if (!MemoFocused()) f();
        },
        bar ? QKeySequence("Ctrl+D") : QKeySequence());
    // Clear has no shortcut here; the Delete key is handled in eventFilter, which makes the same
    // choice between text and canvas.
    AddAction(m, prefix + "Clear", "Clear", [this, f = canvasDo(&visual::TVisualGroup::DoClear)] {
      if (MemoFocused()) {
        MemoInfos->textCursor().removeSelectedText();
      } else {
        f();
      }
    });
    if (bar) {
      AddAction(
          m, "MenuEditSelectAll", "Select All",
          [this, f = canvasDo(&visual::TVisualGroup::SelectAll)] {
            if (MemoFocused()) {
              MemoInfos->selectAll();
            } else {
              f();
            }
          },
          QKeySequence::SelectAll);
    }
  }
  MenuCanvas->addSection(LnStr("Color"));
  QMenu* field = BarMenu(BarGroups, "MenuField", "Field");
  AddAction(
      field, "MenuFieldNew", "New", [this] { FieldNew(); }, QKeySequence::New);
  AddAction(field, "MenuFieldDelete", "Delete", [this] {
    if (PageControlGroups->count() > 0 && Yes(LnStr("Delete field?"))) DeletePage(PageControlGroups->currentIndex());
  });
  QMenu* color = BarMenu(BarGroups, "MenuColor", "Color");
  AddColorActions(color, MenuCanvas, "MenuCanvasColor");
  QMenu* grid = BarMenu(BarGroups, "MenuGrid", "Grid");
  AddGridActions(grid);
  EditCopy = Named(new QComboBox(BarGroups), "EditCopy", "Copy");
  EditCopy->setPlaceholderText(LnStr("Copy"));
  EditCopy->setMinimumWidth(120);
  BarGroups->addWidget(EditCopy);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so resetting
  // the box in CopyFrom does not call CopyFrom again.
  connect(EditCopy, &QComboBox::activated, this, [this](int i) { CopyFrom(i); });
  AddAction(nullptr, "MenuGroupsFirst", "First", [this] { MoveTab(0); });
  // On the first tab this passes -1, and Right on the last tab passes the page count; MoveTab
  // ignores both.
  AddAction(nullptr, "MenuGroupsLeft", "Left", [this] { MoveTab(PageControlGroups->currentIndex() - 1); });
  AddAction(nullptr, "MenuGroupsRight", "Right", [this] { MoveTab(PageControlGroups->currentIndex() + 1); });
  AddAction(nullptr, "MenuGroupsLast", "Last", [this] { MoveTab(PageControlGroups->count() - 1); });
  for (const char* n : {"MenuGroupsFirst", "MenuGroupsLeft", "MenuGroupsRight", "MenuGroupsLast"})
    BarGroups->addAction(findChild<QAction*>(n));
  auto* pagesSplitter = Named(new QSplitter(Qt::Vertical, middle), "SplitterInfos");
  PageControlGroups = Named(new QTabWidget(pagesSplitter), "PageControlGroups");
  PageControlGroups->setMovable(true);
  PageControlGroups->setTabsClosable(true);
  // Fields dropped on the tab bar become new pages. QTabBar does not do that itself, so the drag
  // events are caught in eventFilter.
  PageControlGroups->tabBar()->setAcceptDrops(true);
  PageControlGroups->tabBar()->installEventFilter(this);
  MemoInfos = Named(new QPlainTextEdit(pagesSplitter), "MemoInfos");
  MemoInfos->setMinimumHeight(100);
  MemoInfos->setEnabled(false);
  pagesSplitter->setStretchFactor(0, 1);
  midLayout->addWidget(pagesSplitter, 1);
  connect(PageControlGroups, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  connect(PageControlGroups, &QTabWidget::tabCloseRequested, this, [this](int i) {
    if (Yes(LnStr("Delete field?"))) DeletePage(i);
  });
  connect(MemoInfos, &QPlainTextEdit::textChanged, this, [this] {
    // PageChanged sets FUpdate while it fills the memo. Without this test, merely showing a page
    // would write the shortened text back into its group.
    if (FUpdate) return;
    if (visual::TVisualGroup* g = ActiveGroup()) {
      // Each line of text is one entry: "Sum\nper month" gives two. RefreshInfos then shows the
      // first one beside the field while the user is still typing.
      g->Infos() = MemoInfos->toPlainText().split('\n');
      RefreshInfos();
    }
  });

  // The command tree.
  auto* right = Named(new QWidget(splitter), "PanelRight");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  BarCommands = Bar("BarCommands", "Commands", right);
  rightLayout->addWidget(BarCommands);
  // The tree is created a few lines further down; the lambda reads TreeCommands when triggered, so
  // that order does no harm.
  BarCommands->addAction(AddAction(nullptr, "MenuCommandsExpand", "Expand", [this] { TreeCommands->expandAll(); }));
  BarCommands->addAction(
      AddAction(nullptr, "MenuCommandsCollapse", "Collapse", [this] { TreeCommands->collapseAll(); }));
  TreeCommands = new TVisualTree("TreeCommands", true, right);
  TreeCommands->setColumnCount(4);
  TreeCommands->setHeaderHidden(true);
  // Columns 1 to 3 hold name, count and group. They are data for the drag and for lookups, not for
  // display.
  for (int c = 1; c < 4; ++c) TreeCommands->hideColumn(c);
  TreeCommands->sortByColumn(0, Qt::AscendingOrder);
  TreeCommands->setSortingEnabled(true);
  rightLayout->addWidget(TreeCommands, 1);
  right->setMinimumWidth(100);
  FSplitter = splitter;
  FSplitterInfos = pagesSplitter;
  // No panel starts narrower than 100. With the default widths of 200 on either side the middle
  // gets 757 - 200 - 200 = 357; with stored widths of 400 and 400 the difference is negative and
  // the middle gets 100. The sections and keys must match those written in done().
  const int leftWidth = std::max(100, filters::ReadSetting(Section() + "\\PanelLeft", "Width", 200));
  const int rightWidth = std::max(100, filters::ReadSetting(Section() + "\\PanelRight", "Width", 200));
  splitter->setSizes({leftWidth, std::max(100, 757 - leftWidth - rightWidth), rightWidth});
  const int memoHeight = std::max(100, filters::ReadSetting(Section() + "\\MemoInfos", "Height", 100));
  pagesSplitter->setSizes({std::max(100, 480 - memoHeight), memoHeight});
  // The middle panel takes the extra width when the window grows, while the trees keep theirs.
  splitter->setStretchFactor(1, 1);

  auto* status = Named(new QWidget(this), "StatusBar");
  LabelStatus = Named(new QLabel(status), "LabelStatus");
  ButtonOK = filters::NamedButton("ButtonOK", "OK", status);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", status);
  // QDialog lets Enter press an auto-default button. Switching that off keeps Enter from ending
  // the dialog by this route while the user works in a tree or on the canvas.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  QHBoxLayout* row = filters::ButtonRow({ButtonOK, ButtonCancel});
  row->insertWidget(0, LabelStatus);
  status->setLayout(row);
  layout->addWidget(status);
  // A refused or failed save leaves the dialog open, so the user's changes are not lost.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (SaveVisualScript()) accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The "Fields" header row.
  auto* header = new QTreeWidgetItem(TreeFields, {"100000", "Header", LnStr("Fields"), ""});
  // This row has to exist before any loader runs, because AddFieldRow hangs its rows under
  // topLevelItem(0). Its key "100000" sorts before the "200000" of the variables, which keeps it
  // at that position.
  header->setFlags(header->flags() & ~Qt::ItemIsDragEnabled);
  // The dialog filters its own events to catch the Delete key. This comes late in the constructor
  // because eventFilter reads PageControlGroups and MemoInfos, which must exist by then.
  installEventFilter(this);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  ReadGridSwitches(
      [this](const QString& iKey, int iDefault) { return filters::ReadSetting(Section(), iKey, iDefault); });
}

TEditorVisualScriptForm::~TEditorVisualScriptForm() = default;

// Sends the lines as one command and leaves the answer in ioCommand, where the callers read its
// table. A missing runner or connection counts as a failed command.
bool TEditorVisualScriptForm::Run(client::TCommand& ioCommand, const std::vector<std::string>& iLines) {
  if (!FServer.Runner || !FServer.Connection) return false;
  ioCommand.Input() = iLines;
  return FServer.Runner->Run(ioCommand, true);
}

// Called when the server refuses the fields, the commands or the formula. It blocks saving so that
// an empty or partly read formula cannot replace the stored one; a later load that succeeds does
// not lift the block.
void TEditorVisualScriptForm::NotLoaded() {
  FLoaded = false;
  ButtonOK->setEnabled(false);
  FSave->setEnabled(false);
  LabelStatus->setText(LnStr("Not loaded."));
}

// Asks the server for the table's fields and adds the variables after them. The variables are
// added even when the query fails, so the tree has its usual shape although saving is then
// blocked.
void TEditorVisualScriptForm::LoadFieldTree(const QString& iTable) {
  if (FServer.Connection) {
    client::TCommand command(*FServer.Connection, true);
    if (Run(command, {"SHOW TABLE FIELDS", "TABLE=[" + S(iTable) + "]"})) {
      const client::TCommandTable& t = command.Table();
      if (HasFields(t, {"Name", "Kind", "Fixed"})) {
        for (int r = 0; r < t.RecordCount(); ++r) AddFieldRow(Text(t, r, "Name"), Text(t, r, "Kind"), r);
      }
    } else {
      NotLoaded();
    }
  }
  AddVariables();
  TreeFields->expandAll();
  TreeFields->setCurrentItem(TreeFields->topLevelItem(0));
}

// Adds a row under "Fields" and sorts it by kind, then by position. Index 2 of kind "Dimension"
// gets the key "Dimension_100002" and index 10 "Dimension_100010"; without the offset "10" would
// sort before "2" as text. Dimensions go to FLookupFields, which the Lookup dialog offers, and
// other kinds to FFields, the names handed to the formula check.
void TEditorVisualScriptForm::AddFieldRow(const QString& iName, const QString& iKind, int iIndex) {
  auto* row = new QTreeWidgetItem(TreeFields->topLevelItem(0),
                                  {iKind + "_" + QString::number(100000 + iIndex), iKind, iName, ""});
  if (iKind == "Dimension") {
    FLookupFields.push_back(row);
  } else {
    FFields << iName;
  }
}

// Adds Var1 to Var20 with the keys 200000 to 200019. They join FFields, so the check treats them
// like table fields.
void TEditorVisualScriptForm::AddVariables() {
  auto* header = new QTreeWidgetItem(TreeFields, {"200000", "Header", LnStr("Variables"), ""});
  for (int n = 1; n <= 20; ++n) {
    const QString name = "Var" + QString::number(n);
    new QTreeWidgetItem(header, {QString::number(200000 + n - 1), "Variable", name, ""});
    FFields << name;
  }
}

// Fills the command tree with what the server offers for one use: the loaders pass "TABLE", "STEP"
// or "SELECT". FComponent must be set beforehand if kinds are to be hidden for it.
void TEditorVisualScriptForm::LoadCommands(const QString& iFilter) {
  if (!FServer.Connection) return;
  client::TCommand command(*FServer.Connection, true);
  if (!Run(command, {"SHOW VISUAL COMMANDS", "FILTER=[" + S(iFilter) + "]"})) {
    NotLoaded();
    return;
  }
  const client::TCommandTable& t = command.Table();
  if (!HasFields(t, {"Name", "Caption", "Count", "Group"})) return;
  // Sorting is off while rows are added, so they are not sorted in one by one; switching it on
  // again below sorts the finished tree once.
  TreeCommands->setSortingEnabled(false);
  std::map<QString, QTreeWidgetItem*> groups;
  for (int r = 0; r < t.RecordCount(); ++r) {
    client::TVisualItemCommand c{S(Text(t, r, "Name")), S(Text(t, r, "Caption")), Text(t, r, "Count").toInt(),
                                 S(Text(t, r, "Group"))};
    // Stored before the test for hidden kinds: FCommands keeps such a command, and only the tree
    // leaves it out.
    FCommands.push_back(c);
    if (FComponent && visual::HiddenVisualKinds(FComponent->ClassName()).contains(Q(c.Name).trimmed().toUpper()))
      continue;
    const QString key = Q(c.Group).trimmed().toUpper();
    // The reference points into the map, so assigning it below also stores the new heading. The
    // key ignores case and outer spaces: "Math" and " MATH" share one heading, which takes its
    // caption from the first row met.
    QTreeWidgetItem*& group = groups[key];
    if (!group) group = new QTreeWidgetItem(TreeCommands, {LnStr(Q(c.Group)), "", "", Q(c.Group)});
    new QTreeWidgetItem(group, {Q(c.Caption), Q(c.Name), QString::number(c.Count), Q(c.Group)});
  }
  TreeCommands->setSortingEnabled(true);
  TreeCommands->expandAll();
}

// Reads a formula from the server and appends its pages. With iCopy the source is another table,
// whatever is being edited: a failure then leaves saving enabled, and an empty result is reported.
// Without iCopy a failure goes through NotLoaded. An empty formula still returns true.
bool TEditorVisualScriptForm::LoadFormula(const QString& iTable, bool iCopy) {
  if (!FServer.Connection) return false;
  client::TCommand command(*FServer.Connection, true);
  // For a step's own formula iTable is not used: calculation and step name it.
  const std::vector<std::string> lines =
      FKind == vkStep && !iCopy ? std::vector<std::string>{"SHOW STEP VISUAL", "CALCULATION=[" + S(FCalculation) + "]",
                                                           "STEP=[" + S(FStep) + "]"}
                                : std::vector<std::string>{"SHOW TABLE VISUAL", "TABLE=[" + S(iTable) + "]"};
  if (!Run(command, lines)) {
    if (!iCopy) NotLoaded();
    return false;
  }
  const client::TCommandTable& t = command.Table();
  QStringList formula;
  // Each record becomes one "Name=Value" line, the form LoadVisualLines takes.
  if (HasFields(t, {"Name", "Value"}))
    for (int r = 0; r < t.RecordCount(); ++r) formula << Text(t, r, "Name") + "=" + Text(t, r, "Value");
  LoadVisualLines(formula);
  if (iCopy && t.RecordCount() == 0)
    FPrompt.ShowMessage(model::LnFormat("No visual script in table \"%S\".", {iTable}));
  return true;
}

// Edits a table's formula, and is the one loader that fills the Copy box. Fields and commands must
// be loaded before the formula, which is read with their help.
void TEditorVisualScriptForm::LoadTable(const QString& iTable) {
  FKind = vkTable;
  FTable = iTable;
  setWindowTitle(LnStr("Visual Script") + ": " + iTable);
  if (FServer.Runner && FServer.Connection) {
    const QStringList tables = inspector::LoadTables({*FServer.Runner, *FServer.Connection, inspector::hpStudioRules});
    // The table itself is left out: copying appends pages, so choosing it would double its own.
    for (const QString& t : tables)
      if (t != iTable) EditCopy->addItem(t);
  }
  // With nothing selected the box shows its placeholder "Copy".
  EditCopy->setCurrentIndex(-1);
  LoadFieldTree(iTable);
  LoadCommands("TABLE");
  LoadFormula(iTable, false);
}

// Edits the formula of one step of a calculation. iTable supplies the fields, while the formula is
// found by iCalculation and iStep.
void TEditorVisualScriptForm::LoadStep(const QString& iCalculation, const QString& iStep, const QString& iTable) {
  FKind = vkStep;
  FCalculation = iCalculation;
  FStep = iStep;
  FTable = iTable;
  setWindowTitle(LnStr("Visual Script") + ": " + iStep);
  EditCopy->setEnabled(false);
  LoadFieldTree(iTable);
  LoadCommands("STEP");
  LoadFormula(iTable, false);
}

// Edits a formula held in a worksheet property. The target may be a part of the data component,
// such as a column: fields and hidden commands come from FComponent, but the lines are read from
// and written to the target itself. iField names the page to show first and may be empty.
void TEditorVisualScriptForm::LoadComponent(const model::TInspectorTarget& iTarget, const QString& iPropName,
                                            const QString& iField) {
  FKind = vkComponent;
  FTarget = iTarget;
  FComponent = visual::VisualDataComponent(iTarget.Component());
  FPropName = iPropName;
  FField = iField;
  if (FComponent) setWindowTitle(LnStr("Visual Script") + ": " + FComponent->Name());
  EditCopy->setEnabled(false);
  QStringList fixed;
  if (FServer.Runner && FServer.Connection)
    fixed = inspector::LoadFixedDimensions({*FServer.Runner, *FServer.Connection, inspector::hpStudioRules});
  // The rows come from the component, not from a server query for a table, but pass through
  // AddFieldRow and so get the same sort keys and lists.
  for (const visual::TVisualField& f : visual::ComponentVisualFields(FComponent, fixed, false))
    AddFieldRow(f.Name, f.Kind, f.Index);
  AddVariables();
  TreeFields->expandAll();
  TreeFields->setCurrentItem(TreeFields->topLevelItem(0));
  LoadCommands("SELECT");
  LoadVisualLines(iTarget.Value(iPropName).toStringList());
}

// Adds a page for iField at the end and returns it so that the caller can load a calculation into
// it. The tab widget owns the page. FComponent must already be set, as the page receives it here.
visual::TVisualGroup* TEditorVisualScriptForm::AddGroupPage(const QString& iField) {
  visual::TVisualHost host = CanvasHost(MenuCanvas, false);
  auto* group = new visual::TVisualGroup(std::move(host), PageControlGroups);
  group->SetField(iField);
  group->SetComponent(FComponent);
  const bool wasUpdate = FUpdate;
  // addTab can change the current page and so call PageChanged. Before the dialog is shown this is
  // held back; the loaders refresh once at the end. The old value is restored, not cleared,
  // because LoadVisualLines calls this with FUpdate already set.
  FUpdate = FUpdate || !isVisible();
  const int index = PageControlGroups->addTab(group, iField);
  FUpdate = wasUpdate;
  if (isVisible()) {
    PageControlGroups->setCurrentIndex(index);
    // The first tab becomes current inside addTab, so setCurrentIndex has nothing to change and
    // sends no signal. The refresh is therefore called directly; during a load FUpdate makes it
    // return at once.
    if (PageControlGroups->count() == 1) PageChanged();
  }
  return group;
}

// Returns null for an index outside the tabs. ActiveGroup relies on this when there is no page and
// the current index is -1.
visual::TVisualGroup* TEditorVisualScriptForm::Group(int iPage) const {
  return qobject_cast<visual::TVisualGroup*>(PageControlGroups->widget(iPage));
}

visual::TVisualGroup* TEditorVisualScriptForm::ActiveGroup() const { return Group(PageControlGroups->currentIndex()); }

int TEditorVisualScriptForm::PageCount() const { return PageControlGroups->count(); }

// Turns formula lines into pages, appended to those already open, which is how copying from
// another table adds to the present formula. No lines means no change. FUpdate is held for the
// whole load so that the description is filled once, not for each page.
void TEditorVisualScriptForm::LoadVisualLines(const QStringList& iLines) {
  if (iLines.isEmpty()) return;
  FUpdate = true;
  std::vector<std::string> lines;
  for (const QString& l : iLines) lines.push_back(S(l));
  const std::vector<client::TVisualCalculation> calcs = client::ReadVisualLines(
      lines, [this](std::string_view f) { return S(FindField(Q(std::string(f)))); },
      [this](std::string_view n) { return FindCommand(Q(std::string(n))); });
  for (const client::TVisualCalculation& c : calcs) AddGroupPage(Q(c.Field))->LoadCalculation(c);
  // FField is set when the editor was opened from a column, series or item; the first page with
  // that caption is brought to the front. Case and outer spaces are ignored, so " sales" finds
  // "Sales".
  if (!FField.isEmpty())
    for (int p = 0; p < PageControlGroups->count(); ++p)
      if (PageControlGroups->tabText(p).trimmed().compare(FField.trimmed(), Qt::CaseInsensitive) == 0) {
        PageControlGroups->setCurrentIndex(p);
        break;
      }
  FUpdate = false;
  PageChanged();
}

// Shows the active page's description, or an empty, disabled memo when there is none. FUpdate is
// tested on entry and set while the memo is filled, since setPlainText fires textChanged.
void TEditorVisualScriptForm::PageChanged() {
  if (FUpdate) return;
  FUpdate = true;
  if (visual::TVisualGroup* g = ActiveGroup()) {
    QString text = g->Infos().join('\n');
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    MemoInfos->setPlainText(text);
    MemoInfos->setEnabled(true);
  } else {
    MemoInfos->clear();
    MemoInfos->setEnabled(false);
  }
  FUpdate = false;
  RefreshInfos();
}

// Shows the first description line of each page beside its field in the tree. Every row is cleared
// first, so the text of a deleted page disappears. If several pages share a field, the last one
// with a non-empty first line is shown. Rows do not move during the walk, as the sort key is in
// another column.
void TEditorVisualScriptForm::RefreshInfos() {
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* iRow) {
    iRow->setText(cInfos, "");
    if (iRow->text(cKind) != "Header")
      for (int p = 0; p < PageControlGroups->count(); ++p)
        if (Group(p)->Field() == iRow->text(cField)) {
          const QString first = Group(p)->Infos().value(0).trimmed();
          if (!first.isEmpty()) iRow->setText(cInfos, first);
        }
    for (int c = 0; c < iRow->childCount(); ++c) walk(iRow->child(c));
  };
  for (int t = 0; t < TreeFields->topLevelItemCount(); ++t) walk(TreeFields->topLevelItem(t));
}

// Hands the pages, the allowed names in FFields and the means to report or ask to the common
// check. Dimensions are not in FFields.
bool TEditorVisualScriptForm::CheckVisualScript() {
  const visual::TVisualCheckTexts texts{model::LnFormat, [this](const QString& t) { FPrompt.ShowMessage(t); },
                                        [this](const QString& t) { return Yes(t); }, "Invalid visual script"};
  return visual::CheckVisualTabs(*PageControlGroups, FFields, texts);
}

// The lines follow the order of the tabs, so moving a tab changes what is saved. Each page appends
// to the same vector.
QStringList TEditorVisualScriptForm::VisualScriptLines() const {
  std::vector<std::string> lines;
  for (int p = 0; p < PageControlGroups->count(); ++p) Group(p)->SaveVisual(lines);
  QStringList out;
  for (const std::string& l : lines) out << Q(l);
  return out;
}

// Checks the pages and stores them without closing the dialog; OK and File > Save both come here.
// A component's lines go to its worksheet property, a table's or step's to the server. False means
// that nothing was confirmed as saved, and OK then keeps the dialog open.
bool TEditorVisualScriptForm::SaveVisualScript() {
  if (FKind == vkComponent) {
    if (!CheckVisualScript()) return false;
    // Through the worksheet's edit API: the component takes the lines, the worksheet is marked.
    const QStringList lines = VisualScriptLines();
    // Equal lines are not written, so an OK without changes leaves the worksheet unmarked.
    if (FTarget.Valid() && lines != FTarget.Value(FPropName).toStringList()) FTarget.Write(FPropName, lines);
    return true;
  }
  // FLoaded is tested first: after a failed load the pages do not show the stored formula and must
  // not replace it. The check, which may put questions to the user, runs only after that.
  if (!FLoaded || !CheckVisualScript() || !FServer.Connection) return false;
  std::vector<std::string> lines =
      FKind == vkStep ? std::vector<std::string>{"SET STEP VISUAL", "CALCULATION=[" + S(FCalculation) + "]",
                                                 "STEP=[" + S(FStep) + "]"}
                      : std::vector<std::string>{"SET TABLE VISUAL", "TABLE=[" + S(FTable) + "]"};
  for (const QString& l : VisualScriptLines()) lines.push_back(S(l));
  client::TCommand command(*FServer.Connection, true);
  return Run(command, lines);
}

// removeTab takes the page out but does not free it, hence the delete. Removing a tab that is not
// current sends no currentChanged, so PageChanged is called directly to clear the field's text in
// the tree.
void TEditorVisualScriptForm::DeletePage(int iIndex) {
  QWidget* page = PageControlGroups->widget(iIndex);
  if (!page) return;
  PageControlGroups->removeTab(iIndex);
  delete page;
  PageChanged();
}

// Moves the current tab to iTo. The test also covers the case without pages, where the current
// index is -1.
void TEditorVisualScriptForm::MoveTab(int iTo) {
  const int from = PageControlGroups->currentIndex();
  if (from < 0 || iTo < 0 || iTo >= PageControlGroups->count() || iTo == from) return;
  PageControlGroups->tabBar()->moveTab(from, iTo);
}

// Appends the chosen table's pages and then clears the choice, so that the box shows its caption
// again.
void TEditorVisualScriptForm::CopyFrom(int iIndex) {
  if (iIndex < 0) return;
  LoadFormula(EditCopy->itemText(iIndex), true);
  EditCopy->setCurrentIndex(-1);
}

void TEditorVisualScriptForm::FieldNew() {
  QPointer<TEditorVisualFieldForm> d = new TEditorVisualFieldForm(FPrompt, this);
  d->LoadField(*TreeFields, "", "", false);
  // A dialog run by exec() is freed when it returns: its result is taken on the way out.
  QString chosen;
  // The reference to chosen stays valid: the signal comes while exec() is still running, and the
  // connection ends with the dialog.
  connect(d, &QDialog::accepted, this, [&chosen, d] { chosen = d->ResultText; });
  if (d->exec() != QDialog::Accepted) return;
  // The dialog returns free text; FindField turns it into a known name, and an empty result
  // refuses it.
  const QString field = FindField(chosen);
  if (field.isEmpty()) {
    FPrompt.ShowMessage(LnStr("Invalid field selected."));
    return;
  }
  AddGroupPage(field);
}

// Passes the selected field and all pages to the find dialog. Headings name no field and are
// ignored.
void TEditorVisualScriptForm::FieldFind() {
  QTreeWidgetItem* row = TreeFields->currentItem();
  if (!row || row->text(cKind) == "Header") return;
  QPointer<TEditorVisualFindForm> d = new TEditorVisualFindForm(FPrompt, this);
  d->LoadField(row->text(cField), *PageControlGroups);
  d->exec();
}

// Jumps to the field's page, or offers to create one. The search comes before the test for
// dimensions: a dimension can be jumped to if it has a page, but none is created for it.
void TEditorVisualScriptForm::FieldDoubleClick(QTreeWidgetItem* iItem) {
  if (!iItem || iItem->text(cKind) == "Header") return;
  const QString field = iItem->text(cField);
  for (int p = 0; p < PageControlGroups->count(); ++p)
    if (PageControlGroups->tabText(p).trimmed().compare(field.trimmed(), Qt::CaseInsensitive) == 0) {
      PageControlGroups->setCurrentIndex(p);
      return;
    }
  if (iItem->text(cKind) == "Dimension") return;
  if (Yes(model::LnFormat("Field \"%S\" not found. Create calculation?", {field}))) AddGroupPage(field);
}

// Draws the pages into pictures, all or just the active one, and shows them in the print preview
// with their field name and description.
void TEditorVisualScriptForm::PrintPages(bool iAll) {
  std::vector<std::unique_ptr<widgets::TPicturePageSource>> pages;
  for (int p = 0; p < PageControlGroups->count(); ++p) {
    visual::TVisualGroup* g = Group(p);
    if (!iAll && g != ActiveGroup()) continue;
    // Selection marks belong to the scene and would be printed too. The user's selection is gone
    // afterwards.
    g->scene()->clearSelection();
    // The extra rectangle gives an empty scene a size and makes the area reach the origin. Items
    // spanning (10,10) to (310,210) give an area of 310 by 210 and a picture of 311 by 211; the
    // added pixel leaves room for rounding and edge lines.
    const QRectF area = g->scene()->itemsBoundingRect().united(QRectF(0, 0, 1, 1));
    QImage picture(area.size().toSize() + QSize(1, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    g->RenderTo(painter, QRectF(QPointF(0, 0), area.size()));
    // Painting must be finished before the picture is passed on, since an image should not be
    // copied while a painter is active on it.
    painter.end();
    const QString infos = g->Infos().join('\n').trimmed();
    pages.push_back(std::make_unique<widgets::TPicturePageSource>(
        picture, infos.isEmpty() ? g->Field() : g->Field() + "\n\r\n\r" + infos));
  }
  if (pages.empty()) return;
  // These are bare pointers into pages, which must therefore live until PreviewAll returns.
  // Sources and setups go together by position.
  std::vector<const widgets::IPageSource*> sources;
  std::vector<widgets::TPageSetup> setups;
  for (const auto& p : pages) {
    sources.push_back(p.get());
    widgets::TPageSetup setup;
    setup.Orientation = widgets::TPageSetup::poLandscape;
    setup.Header = windowTitle();
    setups.push_back(setup);
  }
  widgets::TPrintTexts texts;
  texts.Page = LnStr("Page");
  texts.Title = windowTitle();
  widgets::PreviewAll(sources, setups, true, this, texts);
}

// Lists the worksheet's items and tree filters as name, reference and translated caption, for the
// Filter and Lookup dialogs. Without a worksheet behind the formula the list is empty.
std::vector<std::array<QString, 3>> TEditorVisualScriptForm::WorksheetFilters() const {
  std::vector<std::array<QString, 3>> filters;
  if (FKind != vkComponent || !FTarget.Frame()) return filters;
  for (const auto& [caption, c] : inspector::LoadFormFilters(*FTarget.Frame()))
    if (const model::IFilter* f = model::FilterOf(c);
        f && (f->FilterKind() == model::fkItemsFilter || f->FilterKind() == model::fkTreeFilter))
      filters.push_back({c->Name(), c->Value("Reference").toString(), LnStr(c->Class().Caption)});
  return filters;
}

bool TEditorVisualScriptForm::MemoFocused() const { return MemoInfos->hasFocus(); }

// Opens the dialog that fits the item's kind and returns true if the user accepted it. The dialogs
// change iItem's data either through the reference they are given or in a handler for accepted. A
// kind without a dialog returns false.
bool TEditorVisualScriptForm::ItemDialog(visual::TVisualGroup&, visual::TVisualItem& iItem, bool iNew) {
  client::TVisualItem& d = iItem.Data();
  const QString kind = Q(d.Name);
  static const QStringList kOperators = {
      "Addition", "Subtraction", "Multiplication", "Division",     "Percent", "PercentDeviation",
      "Equal",    "Unequal",     "Greater",        "GreaterEqual", "Lower",   "LowerEqual",
      "And",      "Or"};
  if (kOperators.contains(kind)) {
    // A new operator has nothing to ask for, so no dialog opens; an existing one can be exchanged.
    if (iNew) return false;
    QPointer<TEditorVisualChangeForm> f = new TEditorVisualChangeForm(FPrompt, this);
    f->LoadItem(d);
    return f->exec() == QDialog::Accepted;
  }
  if (QStringList{"Field", "CumulatedSum", "FieldMax", "FieldMin", "FieldSum"}.contains(kind)) {
    QPointer<TEditorVisualFieldForm> f = new TEditorVisualFieldForm(FPrompt, this);
    f->LoadField(*TreeFields, Q(d.Field), Q(d.Format), true);
    // The results are copied while the dialog still exists, because exec() frees it before
    // returning. The handlers for "Number" and "Text" below do the same.
    connect(f, &QDialog::accepted, this, [&d, f] {
      d.Field = S(f->ResultText);
      d.Format = S(f->ResultFormat);
    });
    return f->exec() == QDialog::Accepted;
  }
  if (kind == "Filter") {
    // Table and step formulas belong to no worksheet: there are no filter components to offer.
    QPointer<TEditorVisualFilterForm> f = new TEditorVisualFilterForm(FPrompt, this);
    f->LoadFilter(d, WorksheetFilters());
    return f->exec() == QDialog::Accepted;
  }
  if (kind == "Case" || kind == "In") {
    QPointer<TEditorVisualListForm> f = new TEditorVisualListForm(this);
    f->LoadList(kind, d.List);
    return f->exec() == QDialog::Accepted;
  }
  if (kind == "Lookup") {
    QStringList fields;
    // FLookupFields holds tree rows, not names, so the text is taken from the column that
    // LookupIndex() names.
    for (const QTreeWidgetItem* r : FLookupFields) fields << r->text(LookupIndex());
    QPointer<TEditorVisualLookupForm> f = new TEditorVisualLookupForm(FPrompt, FServer, this);
    f->LoadLookup(fields, d, WorksheetFilters(), FKind == vkComponent);
    return f->exec() == QDialog::Accepted;
  }
  if (kind == "Number") {
    QPointer<inspector::TEditorDoubleForm> f = new inspector::TEditorDoubleForm(inspector::dpStudio, FPrompt, this);
    f->LoadDouble("Number", d.Double);
    connect(f, &QDialog::accepted, this, [&d, f] { d.Double = f->EditDouble->value(); });
    return f->exec() == QDialog::Accepted;
  }
  if (kind == "Text") {
    QPointer<inspector::TEditorStringForm> f = new inspector::TEditorStringForm(inspector::dpStudio, FPrompt, this);
    f->LoadString("Text", Q(d.String), true);
    connect(f, &QDialog::accepted, this, [&d, f] { d.String = S(f->EditString->text()); });
    return f->exec() == QDialog::Accepted;
  }
  return false;
}

// Handles two things: fields dragged onto the tab bar, and the Delete key for the canvas. Other
// events go on to QDialog.
bool TEditorVisualScriptForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == PageControlGroups->tabBar()) {
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Data of another kind
      // parses to an empty object, whose source is not "field", and is not accepted.
      auto* e = static_cast<QDragMoveEvent*>(iEvent);
      const QJsonObject row = QJsonDocument::fromJson(e->mimeData()->data(visual::kVisualRowMime)).object();
      if (row["source"].toString() == "field") e->acceptProposedAction();
      // The event ends here even when refused, so QTabBar's own drag handling does not run.
      return true;
    }
    if (iEvent->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(iEvent);
      const QJsonObject row = QJsonDocument::fromJson(e->mimeData()->data(visual::kVisualRowMime)).object();
      const QString field = row["name"].toString();
      // A dimension can be looked up but not calculated, so dropping one adds no page.
      for (QTreeWidgetItem* d : FLookupFields)
        if (d->text(cField) == field) return true;
      if (row["source"].toString() == "field" && !field.isEmpty()) AddGroupPage(field);
      e->acceptProposedAction();
      return true;
    }
  }
  if (iObject == this && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    // In the description Delete has to remain a text key. Elsewhere it clears the selection on the
    // active page, and the key is used up even when there is no page.
    if (key->key() == Qt::Key_Delete && !MemoFocused()) {
      if (visual::TVisualGroup* g = ActiveGroup()) g->DoClear();
      return true;
    }
  }
  return QDialog::eventFilter(iObject, iEvent);
}

// Accepting, rejecting and closing all pass through here, so the layout is stored whichever way
// the dialog ends. The sizes are read before QDialog::done hides the window.
void TEditorVisualScriptForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  WriteGridSwitches([this](const QString& iKey, int iValue) { filters::WriteSetting(Section(), iKey, iValue); });
  // The splitter's children are counted in order of creation: 0 is the field panel, 1 the pages, 2
  // the commands.
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", FSplitter->widget(0)->width());
  filters::WriteSetting(Section() + "\\PanelRight", "Width", FSplitter->widget(2)->width());
  filters::WriteSetting(Section() + "\\MemoInfos", "Height", MemoInfos->height());
  QDialog::done(iResult);
}

// Registers the openers through which other windows reach the table and step editors by name. They
// keep a pointer to iPrompt, which must outlive them.
void InstallVisualScriptWindows(model::IUserPrompt& iPrompt) {
  model::IUserPrompt* prompt = &iPrompt;
  SetOpener("EditorVisualScriptForm.LoadTable", [prompt](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TEditorVisualScriptForm> w = new TEditorVisualScriptForm(*prompt, GroupsServer(), iParent);
    w->LoadTable(iNames.front());
    // The QPointer becomes null if the dialog is destroyed while loading, for example together
    // with its parent while a message is open.
    return w && w->exec() == QDialog::Accepted;
  });
  SetOpener("EditorVisualScriptForm.LoadStep", [prompt](const QStringList& iNames, QWidget* iParent) {
    // Three names are needed, in this order: calculation, step, table.
    if (iNames.size() < 3) return false;
    QPointer<TEditorVisualScriptForm> w = new TEditorVisualScriptForm(*prompt, GroupsServer(), iParent);
    w->LoadStep(iNames[0], iNames[1], iNames[2]);
    return w && w->exec() == QDialog::Accepted;
  });
}

// Opens the editor on a worksheet property and returns whether its lines changed, not whether OK
// was pressed. Nothing opens, and the result is false, if the target is invalid or no data
// component belongs to it.
bool OpenVisualScriptEditor(const model::TInspectorTarget& iTarget, const QString& iPropName,
                            model::IUserPrompt& iPrompt, QWidget* iParent) {
  if (!iTarget.Valid() || !visual::VisualDataComponent(iTarget.Component())) return false;
  // The caption of the column, series or item the editor opens from; none for the component's own.
  const QString field =
      iTarget.Component() != visual::VisualDataComponent(iTarget.Component()) && iTarget.Find("FieldCaption")
          ? iTarget.Value("FieldCaption").toString()
          : QString();
  // Taken before the dialog opens, since the dialog writes straight into the property; comparing
  // the two is how a change is found after the dialog has been freed.
  const QStringList before = iTarget.Value(iPropName).toStringList();
  QPointer<TEditorVisualScriptForm> w = new TEditorVisualScriptForm(iPrompt, GroupsServer(), iParent);
  w->LoadComponent(iTarget, iPropName, field);
  if (w) w->exec();
  // File > Save may have written before Cancel: what it wrote stays.
  return iTarget.Value(iPropName).toStringList() != before;
}

}  // namespace zelq::studio
