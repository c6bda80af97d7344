/*
 * Builds the dialog that edits a property holding a visual script, with one tab per calculated
 * field. LoadObject fills the field tree and the command palette, then reads the property's lines
 * into tabs; double-clicks, drops on the tab bar and the New dialog add further tabs through
 * AddGroup. FUpdate is the shared guard: while it is set, tab changes and memo edits made by the
 * code are not treated as the user's. SaveVisual checks the tabs, turns them back into lines and
 * writes them to the target only if they differ. OpenVisualScriptEditor runs the dialog and
 * reports whether the property changed.
 */
#include "zelq/presenter/VisualScriptEditor.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Component.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnFormat;
using model::LnStr;
using widgets::Named;

namespace {

QString Q(const std::string& iText) { return QString::fromStdString(iText); }
std::string S(const QString& iText) { return iText.toStdString(); }
// Comparison form of a name: " Sales " and "SALES" both become "SALES". It is meant for matching
// only; names are stored and shown as they came.
QString Key(const QString& iText) { return iText.trimmed().toUpper(); }

// Each node carries two values behind its text: an integer tag in UserRole and a name in UserRole
// + 1. Code must identify a node by that name, because UpdateFieldTexts rewrites the visible text
// and group captions are translated.
QTreeWidgetItem* Node(QTreeWidgetItem* iParent, const QString& iText, int iTag, const QString& iTagString) {
  auto* node = new QTreeWidgetItem(iParent, {iText});
  node->setData(0, Qt::UserRole, iTag);
  node->setData(0, Qt::UserRole + 1, iTagString);
  return node;
}

QTreeWidgetItem* TopNode(QTreeWidget* iTree, const QString& iText, const QString& iTagString) {
  auto* node = new QTreeWidgetItem(iTree, {iText});
  node->setData(0, Qt::UserRole, int(vtTop));
  node->setData(0, Qt::UserRole + 1, iTagString);
  // Top nodes are mere headings, so they lose the drag flag; mimeData also rejects them.
  node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
  return node;
}

// The tree's tag of a field kind.
int KindTag(const QString& iKind) {
  if (iKind == "Dimension") return vtDimension;
  if (iKind == "Double") return vtNumber;
  if (iKind == "String") return vtText;
  return vtOther;
}

}  // namespace

// Returns 0 for a null node, so callers can pass the result of a lookup without testing it first;
// NodeTagString gives an empty string likewise.
int NodeTag(const QTreeWidgetItem* iNode) { return iNode ? iNode->data(0, Qt::UserRole).toInt() : 0; }
QString NodeTagString(const QTreeWidgetItem* iNode) {
  return iNode ? iNode->data(0, Qt::UserRole + 1).toString() : QString();
}

// ---- the trees ----

TVisualScriptTree::TVisualScriptTree(const QString& iName, bool iCommands, QWidget* iParent)
    : QTreeWidget(iParent), FCommands(iCommands) {
  setObjectName(iName);
  setHeaderHidden(true);
  setDragEnabled(true);
  setDragDropMode(DragOnly);
  setEditTriggers(NoEditTriggers);
}

QStringList TVisualScriptTree::mimeTypes() const { return {visual::kVisualRowMime}; }

QMimeData* TVisualScriptTree::mimeData(const QList<QTreeWidgetItem*>& iItems) const {
  // Only a child of a top node drags: a field or a palette kind.
  if (iItems.isEmpty() || !iItems.front()->parent() || iItems.front()->parent()->parent()) return nullptr;
  const QTreeWidgetItem* node = iItems.front();
  QJsonObject o;
  if (FCommands) {
    // The integer tag means different things in the two trees: in the palette it is the command's
    // Count, in the field tree the kind from KindTag. The "source" entry tells a drop target which
    // one it has received.
    o = {{"source", "command"}, {"name", NodeTagString(node)}, {"caption", node->text(0)}, {"count", NodeTag(node)}};
  } else {
    o = {{"source", "field"}, {"name", NodeTagString(node)}, {"tag", NodeTag(node)}};
  }
  auto* data = new QMimeData;
  data->setData(visual::kVisualRowMime, QJsonDocument(o).toJson(QJsonDocument::Compact));
  return data;
}

// ---- the editor ----

TEditorVisualScriptForm::TEditorVisualScriptForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TVisualEditorBase(iPrompt, client::PresenterVisualRules(), iParent) {
  Named(this, "EditorVisualScriptForm", "Visual Script");
  setWindowTitle(LnStr("Visual Script"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(724, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FSplitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  layout->addWidget(FSplitter, 1);

  // Left: the component's fields and the variables.
  auto* left = Named(new QWidget(FSplitter), "PanelLeft");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* leftBar = Named(new QMenuBar(left), "MenuBarFields");
  // These actions have no menu as parent and sit directly on the bar, so a click runs them at
  // once.
  leftBar->addAction(AddAction(
      nullptr, "MenuFind", "Find", [this] { FieldFind(); }, QKeySequence("Ctrl+F")));
  leftBar->addAction(AddAction(nullptr, "MenuFieldsExpand", "Expand", [this] { TreeViewFields->expandAll(); }));
  leftBar->addAction(AddAction(nullptr, "MenuFieldsCollapse", "Collapse", [this] { TreeViewFields->collapseAll(); }));
  leftLayout->addWidget(leftBar);
  TreeViewFields = new TVisualScriptTree("TreeViewFields", false, left);
  leftLayout->addWidget(TreeViewFields, 1);
  left->setMinimumWidth(100);
  connect(TreeViewFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* n) { FieldDoubleClick(n); });

  // Middle: the menus, the tabs and the description.
  auto* middle = Named(new QWidget(FSplitter), "PanelGroups");
  auto* midLayout = new QVBoxLayout(middle);
  midLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = Named(new QMenuBar(middle), "MenuBar");
  midLayout->addWidget(bar);
  QMenu* file = Named(bar->addMenu(LnStr("File")), "MenuFile");
  AddAction(
      file, "MenuFileSave", "Save", [this] { SaveVisual(); }, QKeySequence("Ctrl+S"));
  QMenu* edit = Named(bar->addMenu(LnStr("Edit")), "MenuEdit");
  MenuItem = Named(new QMenu(this), "PopupMenuItem");
  // Wraps a canvas method so that the active tab is looked up when the action fires, not when the
  // menu is built. The same action therefore serves tabs added later and does nothing when there
  // is no tab.
  auto canvasDo = [this](void (visual::TVisualGroup::*iDo)()) {
    return [this, iDo] {
      if (visual::TVisualGroup* g = ActiveGroup()) (g->*iDo)();
    };
  };
  // One shortcut serves two targets: with the focus in the description the memo's version runs,
  // otherwise the canvas's. A null memo function, as for Duplicate, means the key does nothing
  // while the memo has the focus, and does not fall through to the canvas.
  auto memoOr = [this, canvasDo](std::function<void()> iMemo, void (visual::TVisualGroup::*iDo)()) {
    return [this, iMemo, f = canvasDo(iDo)] {
      if (MemoFocused()) {
        if (iMemo) iMemo();
      } else {
        f();
      }
    };
  };
  struct TEditRow {
    const char* Name;
    const char* Key;
    std::function<void()> Memo;
    void (visual::TVisualGroup::*Canvas)();
  };
  // Name is used both for the caption and for the object name, so "Cut" yields MenuEditCut and
  // PopupItemCut. Clear has an empty key sequence; the Delete key is handled in eventFilter
  // instead.
  const TEditRow editRows[] = {
      {"Cut", "Ctrl+X", [this] { MemoInfos->cut(); }, &visual::TVisualGroup::DoCut},
      {"Copy", "Ctrl+C", [this] { MemoInfos->copy(); }, &visual::TVisualGroup::DoCopy},
      {"Paste", "Ctrl+V", [this] { MemoInfos->paste(); }, &visual::TVisualGroup::DoPaste},
      {"Duplicate", "Ctrl+D", nullptr, &visual::TVisualGroup::DoDuplicate},
      {"Clear", "", [this] { MemoInfos->textCursor().removeSelectedText(); }, &visual::TVisualGroup::DoClear}};
  for (const TEditRow& r : editRows) {
    AddAction(edit, QString("MenuEdit") + r.Name, r.Name, memoOr(r.Memo, r.Canvas), QKeySequence(r.Key));
    // The popup copy gets no key sequence. Two actions of one window with the same shortcut would
    // be ambiguous to Qt, and neither would fire normally.
    AddAction(MenuItem, QString("PopupItem") + r.Name, r.Name, memoOr(r.Memo, r.Canvas));
  }
  AddAction(
      edit, "MenuEditSelectAll", "Select All",
      [this] {
        if (MemoFocused()) {
          MemoInfos->selectAll();
        } else if (visual::TVisualGroup* g = ActiveGroup()) {
          // The canvas takes the focus so that a following Copy or Cut acts on the selection just
          // made.
          g->setFocus();
          g->SelectAll();
        }
      },
      QKeySequence("Ctrl+A"));
  MenuItem->addSeparator();
  QMenu* field = Named(bar->addMenu(LnStr("Field")), "MenuField");
  AddAction(
      field, "MenuFieldNew", "New", [this] { FieldNew(); }, QKeySequence("Ctrl+N"));
  AddAction(field, "MenuFieldDelete", "Delete", [this] { DeleteTab(); });
  QMenu* color = Named(bar->addMenu(LnStr("Color")), "MenuColor");
  AddColorActions(color, MenuItem, "PopupItemColor");
  QMenu* grid = Named(bar->addMenu(LnStr("Grid")), "MenuGrid");
  AddGridActions(grid);
  bar->addAction(AddAction(nullptr, "MenuFirst", "First", [this] { MoveTab(0); }));
  // No range check is needed here: on the first tab this passes -1, which MoveTab ignores, and
  // Right on the last tab passes the count, which it ignores too.
  bar->addAction(AddAction(nullptr, "MenuLeft", "Left", [this] { MoveTab(TabControlGroups->currentIndex() - 1); }));
  bar->addAction(AddAction(nullptr, "MenuRight", "Right", [this] { MoveTab(TabControlGroups->currentIndex() + 1); }));
  bar->addAction(AddAction(nullptr, "MenuLast", "Last", [this] { MoveTab(TabControlGroups->count() - 1); }));
  FSplitterInfos = Named(new QSplitter(Qt::Vertical, middle), "SplitterInfos");
  TabControlGroups = Named(new QTabWidget(FSplitterInfos), "TabControlGroups");
  // The tab bar must accept drops to receive drag events at all; the event filter installed next
  // decides which rows it takes and adds the tab.
  TabControlGroups->tabBar()->setAcceptDrops(true);
  TabControlGroups->tabBar()->installEventFilter(this);
  TabControlGroups->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  MenuTab = Named(new QMenu(this), "PopupMenuTab");
  AddAction(MenuTab, "PopupTabDelete", "Delete", [this] { DeleteTab(); });
  connect(TabControlGroups->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const int tab = TabControlGroups->tabBar()->tabAt(p);
    if (tab < 0) return;
    // DeleteTab works on the current tab, so the tab under the pointer has to become current
    // before the menu opens. Otherwise Delete would remove another one.
    TabControlGroups->setCurrentIndex(tab);
    MenuTab->popup(TabControlGroups->tabBar()->mapToGlobal(p));
  });
  MemoInfos = Named(new QPlainTextEdit(FSplitterInfos), "MemoInfos");
  MemoInfos->setMinimumHeight(50);
  MemoInfos->setEnabled(false);
  FSplitterInfos->setStretchFactor(0, 1);
  midLayout->addWidget(FSplitterInfos, 1);
  connect(TabControlGroups, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
  // Typed text goes straight into the active group, so saving needs no separate step to collect
  // it. The FUpdate test keeps UpdateMemo's own setPlainText from being written back as if typed.
  connect(MemoInfos, &QPlainTextEdit::textChanged, this, [this] {
    if (FUpdate) return;
    if (visual::TVisualGroup* g = ActiveGroup()) {
      g->Infos() = MemoInfos->toPlainText().split('\n');
      // The first line of the description is shown behind the field's name in the tree, so the
      // tree is refreshed with each edit.
      UpdateFieldTexts();
    }
  });

  // Right: the palette.
  auto* right = Named(new QWidget(FSplitter), "PanelRight");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* rightBar = Named(new QMenuBar(right), "MenuBarCommands");
  rightBar->addAction(AddAction(nullptr, "MenuCommandsExpand", "Expand", [this] { TreeViewCommands->expandAll(); }));
  rightBar->addAction(
      AddAction(nullptr, "MenuCommandsCollapse", "Collapse", [this] { TreeViewCommands->collapseAll(); }));
  rightLayout->addWidget(rightBar);
  TreeViewCommands = new TVisualScriptTree("TreeViewCommands", true, right);
  rightLayout->addWidget(TreeViewCommands, 1);
  right->setMinimumWidth(100);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->addStretch(1);
  ButtonOK = Named(new QPushButton(LnStr("OK"), this), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel"), this), "ButtonCancel", "Cancel");
  for (QPushButton* b : {ButtonOK, ButtonCancel}) {
    // Without this Qt could treat either button as the one that Enter presses, and Enter in the
    // dialog could close it.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    // A failed check leaves the dialog open with the tabs untouched, so the user can correct them.
    if (SaveVisual()) accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The dialog filters its own events, so that a Delete key that no child widget has consumed ends
  // up in eventFilter.
  installEventFilter(this);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  ReadGridSwitches(
      [this](const QString& iKey, int iDefault) { return filters::ReadSetting(Section(), iKey, iDefault); });
  // The floor of 100 matches the panels' minimum width, so a smaller stored value cannot ask for
  // less.
  const int leftWidth = std::max(100, filters::ReadSetting(Section(), "PanelLeftWidth", 200));
  const int rightWidth = std::max(100, filters::ReadSetting(Section(), "PanelRightWidth", 200));
  // The middle panel gets what the side panels leave. At a width of 724 with both sides at 200
  // that is 324; in a narrow window it is held at 100 and the splitter scales the sizes to fit.
  FSplitter->setSizes({leftWidth, std::max(100, width() - leftWidth - rightWidth), rightWidth});
  FSplitter->setStretchFactor(1, 1);
  const int memoHeight = std::max(50, filters::ReadSetting(Section(), "MemoInfosHeight", 100));
  // The tabs get the height left after the memo and an allowance of 80: with a height of 520 and a
  // memo of 100 they get 340.
  FSplitterInfos->setSizes({std::max(100, height() - 80 - memoHeight), memoHeight});
}

TEditorVisualScriptForm::~TEditorVisualScriptForm() = default;

model::TFrame* TEditorVisualScriptForm::Frame() const { return FTarget.Frame(); }

// The two lists are filled before the lines are read, because LoadLines resolves the names in the
// script through FindField and FindCommand.
void TEditorVisualScriptForm::LoadObject(const model::TInspectorTarget& iTarget, const QString& iPropName,
                                         const QString& iField) {
  FTarget = iTarget;
  FObject = visual::VisualDataComponent(iTarget.Component());
  // When no data component is found, the target's own component supplies the fields and the class
  // name that selects the hidden kinds.
  if (!FObject) FObject = iTarget.Component();
  FPropName = iPropName;
  FField = iField;
  if (FObject) setWindowTitle(LnStr("Visual Script") + ": " + FObject->Name());
  UpdateFields();
  UpdateCommands();
  LoadLines(iTarget.Value(iPropName).toStringList());
}

void TEditorVisualScriptForm::UpdateFields() {
  TreeViewFields->clear();
  FFields.clear();
  // FLookupFields holds pointers to nodes that the clear() above has deleted, so the list must be
  // emptied along with the tree.
  FLookupFields.clear();
  QTreeWidgetItem* fields = TopNode(TreeViewFields, LnStr("Fields"), "Fields");
  QStringList fixed;
  // The request needs both a runner and a connection; without them the list of fixed dimensions
  // stays empty and the fields are still listed.
  if (model::DataHost().Runner && model::DataHost().Connection)
    fixed = inspector::LoadFixedDimensions(
        {*model::DataHost().Runner, *model::DataHost().Connection, inspector::hpPresenterRules});
  for (const visual::TVisualField& f : visual::ComponentVisualFields(FObject.data(), fixed, true)) {
    const int tag = KindTag(f.Kind);
    QTreeWidgetItem* node = Node(fields, f.Name, tag, f.Name);
    // Dimensions go to FLookupFields, which serves the lookup dialog, and not to FFields, which
    // SaveVisual hands to the check of the tabs.
    if (tag == vtDimension) {
      node->setData(0, Qt::UserRole + 2, f.Fixed);
      FLookupFields.push_back(node);
    } else {
      FFields << f.Name;
    }
  }
  QTreeWidgetItem* variables = TopNode(TreeViewFields, LnStr("Variables"), "Variables");
  // Var1 to Var20 are offered for every component. They join FFields like real fields, so a
  // calculation can be stored under a variable.
  for (int n = 1; n <= 20; ++n) {
    const QString name = "Var" + QString::number(n);
    Node(variables, name, vtOther, name);
    FFields << name;
  }
  TreeViewFields->expandAll();
}

void TEditorVisualScriptForm::UpdateCommands() {
  TreeViewCommands->clear();
  FCommands.clear();
  client::TCommand c = model::DataCommand();
  c.Input() = {"SHOW VISUAL COMMANDS", "FILTER=[SELECT]"};
  // Both the palette and FCommands are already empty here, so a failed request leaves them empty
  // and not out of step with each other.
  if (!model::RunDataRequest(c, true, this)) return;
  const client::TCommandTable& t = c.Table();
  const int name = t.FindIndex("Name"), caption = t.FindIndex("Caption"), count = t.FindIndex("Count"),
            group = t.FindIndex("Group");
  // Columns are found by name, so their order in the reply does not matter, but all four must be
  // present; otherwise no command is loaded.
  if (name < 0 || caption < 0 || count < 0 || group < 0) return;
  const QStringList& hidden = visual::HiddenVisualKinds(FObject ? FObject->ClassName() : QString());
  for (int r = 0; r < t.RecordCount(); ++r) {
    client::TVisualItemCommand k{t.Value(r, name).AsString(), t.Value(r, caption).AsString(),
                                 int(t.Value(r, count).AsInteger()), t.Value(r, group).AsString()};
    FCommands.push_back(k);
    // The test comes after the push on purpose: a hidden kind stays in FCommands and is only left
    // out of the palette.
    if (hidden.contains(Key(Q(k.Name)))) continue;
    QTreeWidgetItem* top = nullptr;
    // Groups are matched on the stored name, not the translated caption, and regardless of case
    // and outer spaces. Rows with "Math" and "MATH" thus share one top node, captioned after the
    // first of them.
    for (int i = 0; i < TreeViewCommands->topLevelItemCount() && !top; ++i)
      if (Key(NodeTagString(TreeViewCommands->topLevelItem(i))) == Key(Q(k.Group)))
        top = TreeViewCommands->topLevelItem(i);
    if (!top) top = TopNode(TreeViewCommands, LnStr(Q(k.Group)), Q(k.Group));
    Node(top, Q(k.Caption), k.Count, Q(k.Name));
  }
  // Sorts the groups and the commands inside each of them by visible text, so the order follows
  // the translated group names and the captions, not the reply.
  TreeViewCommands->sortItems(0, Qt::AscendingOrder);
  TreeViewCommands->expandAll();
}

visual::TVisualGroup* TEditorVisualScriptForm::AddGroup(const QString& iName) {
  auto* group = new visual::TVisualGroup(CanvasHost(MenuItem, true), TabControlGroups);
  group->SetField(iName);
  group->SetComponent(FObject);
  const bool was = FUpdate;
  // Qt makes the first tab added to an empty widget current and signals it. While the dialog is
  // still hidden that signal must not reach TabChanged. The old value is restored afterwards,
  // since LoadLines calls this with the guard already set.
  FUpdate = FUpdate || !isVisible();
  const int tab = TabControlGroups->addTab(group, iName);
  FUpdate = was;
  // In an open dialog a new tab comes to the front, and the change signal brings the memo up to
  // date. While lines are being loaded the dialog is hidden, and LoadLines picks the tab itself.
  if (isVisible()) TabControlGroups->setCurrentIndex(tab);
  // The first tab may have become current with its signal suppressed, so the memo is enabled and
  // filled here.
  if (TabControlGroups->count() == 1) UpdateMemo();
  return group;
}

visual::TVisualGroup* TEditorVisualScriptForm::Group(int iTab) const {
  // Qt returns null for an index out of range, and the cast passes it on. With no tabs the current
  // index is -1, so ActiveGroup returns null and callers must test for it.
  return qobject_cast<visual::TVisualGroup*>(TabControlGroups->widget(iTab));
}

visual::TVisualGroup* TEditorVisualScriptForm::ActiveGroup() const { return Group(TabControlGroups->currentIndex()); }

int TEditorVisualScriptForm::PageCount() const { return TabControlGroups->count(); }

void TEditorVisualScriptForm::LoadLines(const QStringList& iLines) {
  if (iLines.isEmpty()) {
    // An empty script creates no tabs; the call clears and disables the memo.
    UpdateMemo();
    return;
  }
  // The guard covers the whole load, so no added or selected tab refreshes the memo or the tree.
  // Both are refreshed once at the end, after the guard is cleared.
  FUpdate = true;
  std::vector<std::string> lines;
  for (const QString& l : iLines) lines.push_back(S(l));
  const std::vector<client::TVisualCalculation> groups = client::ReadVisualLines(
      lines, [this](std::string_view f) { return S(FindField(Q(std::string(f)))); },
      [this](std::string_view n) { return FindCommand(Q(std::string(n))); });
  for (const client::TVisualCalculation& g : groups) AddGroup(Q(g.Field))->LoadCalculation(g);
  // FField names the tab to show first. If it is empty or matches no tab, the current tab stays as
  // Qt set it.
  if (!FField.isEmpty())
    for (int t = 0; t < TabControlGroups->count(); ++t)
      if (Key(TabControlGroups->tabText(t)) == Key(FField)) {
        TabControlGroups->setCurrentIndex(t);
        break;
      }
  FUpdate = false;
  UpdateMemo();
  UpdateFieldTexts();
}

void TEditorVisualScriptForm::TabChanged() {
  if (FUpdate) return;
  TabControlGroups->setFocus();
  UpdateMemo();
  UpdateFieldTexts();
}

void TEditorVisualScriptForm::UpdateMemo() {
  // The earlier value is saved instead of simply clearing the guard, because this also runs from
  // AddGroup while LoadLines holds it.
  const bool was = FUpdate;
  FUpdate = true;
  if (visual::TVisualGroup* g = ActiveGroup()) {
    MemoInfos->setPlainText(g->Infos().join('\n'));
    MemoInfos->setEnabled(true);
  } else {
    MemoInfos->clear();
    MemoInfos->setEnabled(false);
  }
  FUpdate = was;
}

void TEditorVisualScriptForm::UpdateFieldTexts() {
  for (int t = 0; t < TreeViewFields->topLevelItemCount(); ++t) {
    QTreeWidgetItem* top = TreeViewFields->topLevelItem(t);
    for (int c = 0; c < top->childCount(); ++c) {
      QTreeWidgetItem* node = top->child(c);
      QString text = NodeTagString(node);
      // The text is rebuilt from the stored name each time, so a removed tab or an emptied
      // description drops its suffix. A field "Sales" whose description starts with "Net of tax"
      // shows as "Sales (Net of tax)"; only the first tab with that field counts.
      for (int p = 0; p < TabControlGroups->count(); ++p)
        if (Group(p)->Field() == NodeTagString(node)) {
          const QString first = Group(p)->Infos().value(0).trimmed();
          if (!first.isEmpty()) text += " (" + first + ")";
          break;
        }
      node->setText(0, text);
    }
  }
}

// Each group appends its lines to the same list, so the order of the tabs is the order of the
// calculations in the script.
QStringList TEditorVisualScriptForm::VisualLines() const {
  std::vector<std::string> lines;
  for (int t = 0; t < TabControlGroups->count(); ++t) Group(t)->SaveVisual(lines);
  QStringList out;
  for (const std::string& l : lines) out << Q(l);
  return out;
}

bool TEditorVisualScriptForm::SaveVisual() {
  const visual::TVisualCheckTexts texts{LnFormat, [this](const QString& t) { FPrompt.ShowMessage(t); },
                                        [this](const QString& t) { return Yes(t); }, "Invalid visual script."};
  if (!visual::CheckVisualTabs(*TabControlGroups, FFields, texts)) return false;
  // Through the worksheet's edit API: the component takes the lines and the worksheet is marked.
  const QStringList lines = VisualLines();
  // An unchanged script is not written, so saving without edits does not mark the worksheet.
  if (lines != FTarget.Value(FPropName).toStringList()) FTarget.Write(FPropName, lines);
  return true;
}

void TEditorVisualScriptForm::DeleteTab() {
  const int tab = TabControlGroups->currentIndex();
  if (tab < 0 || !Yes(LnStr("Delete field?"))) return;
  QWidget* page = TabControlGroups->widget(tab);
  TabControlGroups->removeTab(tab);
  // removeTab only detaches the page and does not destroy it, so the page is deleted here, after
  // the tab widget has let go of it.
  delete page;
  if (TabControlGroups->count() > 0) TabControlGroups->setCurrentIndex(0);
  // Called directly because setCurrentIndex(0) signals nothing if that tab is already current, and
  // nothing selects a tab when the last one has gone.
  UpdateMemo();
  UpdateFieldTexts();
}

void TEditorVisualScriptForm::MoveTab(int iTo) {
  const int from = TabControlGroups->currentIndex();
  if (from < 0 || iTo < 0 || iTo >= TabControlGroups->count() || iTo == from) return;
  // Moving the tab in the bar moves its page with it, so Group(t) still matches tab t. The new
  // position also changes the order in which VisualLines writes the calculations.
  TabControlGroups->tabBar()->moveTab(from, iTo);
  TabControlGroups->setCurrentIndex(iTo);
}

void TEditorVisualScriptForm::FieldNew() {
  QPointer<TEditorVisualFieldForm> d = new TEditorVisualFieldForm(FPrompt, this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->LoadField(*TreeViewFields, "", false, "");
  QString chosen;
  // exec destroys a dialog that has WA_DeleteOnClose before it returns, so the chosen text is
  // copied out in the accepted signal, while the form still exists.
  connect(d, &QDialog::accepted, this, [&chosen, d] { chosen = d->DialogResultText; });
  if (d->exec() != QDialog::Accepted) return;
  // The text from the form is resolved to a known field first; an empty result means there is no
  // match, and no tab is added.
  const QString field = FindField(chosen);
  if (field.isEmpty()) {
    FPrompt.ShowMessage(LnStr("Invalid field selected."));
    return;
  }
  AddGroup(field);
}

void TEditorVisualScriptForm::FieldFind() {
  QTreeWidgetItem* node = TreeViewFields->currentItem();
  // Find needs a field or a variable as the current node; on a heading, or with nothing selected,
  // it does nothing.
  if (!node || !node->parent()) return;
  QPointer<TEditorVisualFindForm> d = new TEditorVisualFindForm(FPrompt, this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->LoadField(NodeTagString(node), *TabControlGroups);
  d->exec();
}

// Goes to the field's tab if there is one and otherwise offers to create it. The dimension test
// comes after the search, so a dimension that already has a tab can still be opened, but none is
// created for it.
void TEditorVisualScriptForm::FieldDoubleClick(QTreeWidgetItem* iNode) {
  if (!iNode || !iNode->parent()) return;
  const QString field = NodeTagString(iNode);
  for (int t = 0; t < TabControlGroups->count(); ++t)
    if (Key(TabControlGroups->tabText(t)) == Key(field)) {
      TabControlGroups->setCurrentIndex(t);
      return;
    }
  if (NodeTag(iNode) == vtDimension) return;
  if (Yes(LnFormat("Field \"%S\" not found. Create calculation?", {field}))) AddGroup(field);
}

bool TEditorVisualScriptForm::MemoFocused() const { return MemoInfos->hasFocus(); }

// Picks the dialog by the item's kind and returns true only if the user accepted it. False covers
// both a cancel and an item that has no dialog.
bool TEditorVisualScriptForm::ItemDialog(visual::TVisualGroup&, visual::TVisualItem& iItem, bool iNew) {
  client::TVisualItem& d = iItem.Data();
  const QString kind = Q(d.Name);
  // Each dialog is freed when it closes; its results are taken on the way out.
  auto run = [](QDialog* iDialog) {
    iDialog->setAttribute(Qt::WA_DeleteOnClose);
    return iDialog->exec() == QDialog::Accepted;
  };
  // Items of a family are handled before the switch. A new one needs no question and returns false
  // at once; an existing one opens the dialog for changing it.
  if (!client::VisualFamily(S(kind)).empty()) {
    if (iNew) return false;
    auto* f = new TEditorVisualChangeForm(FPrompt, this);
    f->LoadItem(d);
    return run(f);
  }
  switch (d.Kind()) {
    case client::vkCase:
    case client::vkIn: {
      // The kind alone is not enough here: only items named exactly Case or In open the list
      // dialog.
      if (kind != "Case" && kind != "In") return false;
      auto* f = new TEditorVisualListForm(this);
      f->LoadList(kind, d.List);
      return run(f);
    }
    case client::vkCumulatedSum:
    case client::vkField:
    case client::vkFieldMax:
    case client::vkFieldMin:
    case client::vkFieldSum: {
      auto* f = new TEditorVisualFieldForm(FPrompt, this);
      f->LoadField(*TreeViewFields, Q(d.Field), true, Q(d.Format));
      // Capturing the item by reference is sound because exec blocks, so the handler runs before
      // this method returns. On a cancel it never runs and the item keeps its old field and
      // format.
      connect(f, &QDialog::accepted, this, [&d, f] {
        d.Field = S(f->DialogResultText);
        d.Format = S(f->DialogResultFormat);
      });
      return run(f);
    }
    case client::vkFilter: {
      auto* f = new TEditorVisualFilterForm(FPrompt, this);
      f->LoadFilter(d, Frame());
      return run(f);
    }
    case client::vkLookup: {
      auto* f = new TEditorVisualLookupForm(FPrompt, this);
      f->LoadLookup(FLookupFields, d, Frame());
      return run(f);
    }
    case client::vkNumber: {
      auto* f = new inspector::TEditorDoubleForm(inspector::dpPresenter, FPrompt, this);
      f->LoadDouble("Number", d.Double);
      connect(f, &QDialog::accepted, this, [&d, f] { d.Double = f->EditDouble->value(); });
      return run(f);
    }
    case client::vkText: {
      auto* f = new inspector::TEditorStringForm(inspector::dpPresenter, FPrompt, this);
      f->LoadString("Text", Q(d.String), true);
      connect(f, &QDialog::accepted, this, [&d, f] { d.String = S(f->EditString->text()); });
      return run(f);
    }
    case client::vkOther: break;
  }
  return false;
}

bool TEditorVisualScriptForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == TabControlGroups->tabBar()) {
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      auto* e = static_cast<QDragMoveEvent*>(iEvent);
      const QJsonObject row = QJsonDocument::fromJson(e->mimeData()->data(visual::kVisualRowMime)).object();
      // Data in another format parses to an empty object, whose source is not "field", so it is
      // refused along with commands and dimensions. Returning true keeps the tab bar from handling
      // the event itself.
      if (row["source"].toString() == "field" && row["tag"].toInt() != vtDimension) e->acceptProposedAction();
      return true;
    }
    if (iEvent->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(iEvent);
      const QJsonObject row = QJsonDocument::fromJson(e->mimeData()->data(visual::kVisualRowMime)).object();
      const QString field = row["name"].toString();
      // The drop repeats the test and also demands a name, since a tab is created from it.
      if (row["source"].toString() == "field" && row["tag"].toInt() != vtDimension && !field.isEmpty()) {
        AddGroup(field);
        e->acceptProposedAction();
      }
      return true;
    }
  }
  if (iObject == this && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    // With the focus in the memo, Delete stays a text key; otherwise it clears the selection on
    // the canvas.
    if ((key->key() == Qt::Key_Delete) && !MemoFocused()) {
      if (visual::TVisualGroup* g = ActiveGroup()) g->DoClear();
      return true;
    }
  }
  return QDialog::eventFilter(iObject, iEvent);
}

// OK, Cancel, Escape and the window's close button all end here, so the layout is stored whatever
// the result. Sizes are read before QDialog::done hides the window.
void TEditorVisualScriptForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  WriteGridSwitches([this](const QString& iKey, int iValue) { filters::WriteSetting(Section(), iKey, iValue); });
  filters::WriteSetting(Section(), "PanelLeftWidth", FSplitter->widget(0)->width());
  // Index 2 is the right panel. The middle one is not stored, as the constructor works out its
  // width from the other two.
  filters::WriteSetting(Section(), "PanelRightWidth", FSplitter->widget(2)->width());
  filters::WriteSetting(Section(), "MemoInfosHeight", MemoInfos->height());
  QDialog::done(iResult);
}

bool OpenVisualScriptEditor(const model::TInspectorTarget& iTarget, const QString& iPropName,
                            model::IUserPrompt& iPrompt, QWidget* iParent) {
  if (!iTarget.Valid() || !iTarget.Frame()) return false;
  // The caption of the column, series or item the editor opens from, when it is one.
  const QString field = iTarget.Find("FieldCaption") ? iTarget.Value("FieldCaption").toString() : QString();
  QPointer<TEditorVisualScriptForm> w = new TEditorVisualScriptForm(iPrompt, iParent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->LoadObject(iTarget, iPropName, field);
  // The dialog's result cannot tell whether the script changed, so the value is noted before exec
  // and compared afterwards. OK without edits thus returns false.
  const QStringList before = iTarget.Value(iPropName).toStringList();
  w->exec();
  // File > Save may have written before Cancel: what it wrote stays.
  return iTarget.Value(iPropName).toStringList() != before;
}

}  // namespace zelq::presenter
