// The dialogs of the presenter's visual formula boxes: Change, Field, Filter, List, Find and
// Lookup. Each is modal, freed by its caller's close, keeps its place under its own section and
// treats a double click in its list as OK.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/presenter/VisualScriptEditor.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using widgets::Named;

namespace {

// Q and S convert between the client's std::string, taken as UTF-8, and Qt's UTF-16 text.
QString Q(const std::string& iText) { return QString::fromStdString(iText); }
std::string S(const QString& iText) { return iText.toStdString(); }
// Used where names are compared without regard to case and outer blanks: " Sales " and "sales"
// both become "SALES".
QString Key(const QString& iText) { return iText.trimmed().toUpper(); }

// The first data role of a row or node. Entries that carry more than one value use the roles that
// follow, up to kValue + 3.
constexpr int kValue = Qt::UserRole;

// The settings section follows from the object name, for example "Form\EditorVisualFindForm". A
// dialog whose object name changes no longer finds the place it stored.
QString Section(const QDialog& iDialog) { return "Form\\" + iDialog.objectName(); }

// The frame every dialog shares: name and caption, size, stays on top, can be maximised, its
// content, OK (or iOKCaption) and Cancel, its place read now and written when it closes.
QVBoxLayout* DialogFrame(QDialog& ioDialog, const QString& iName, const QString& iCaption, QSize iSize,
                         QPushButton*& oOK, QPushButton*& oCancel, const QString& iOKCaption = "OK") {
  // The name has to be set before anything else, because Section reads it when the place is loaded
  // and saved.
  Named(&ioDialog, iName, iCaption);
  ioDialog.setWindowTitle(LnStr(iCaption));
  ioDialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ioDialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
  ioDialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  ioDialog.resize(iSize);
  auto* outer = new QVBoxLayout(&ioDialog);
  auto* content = new QVBoxLayout;
  outer->addLayout(content, 1);
  oOK = Named(new QPushButton(LnStr(iOKCaption), &ioDialog), "ButtonOK", iOKCaption);
  oCancel = Named(new QPushButton(LnStr("Cancel"), &ioDialog), "ButtonCancel", "Cancel");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(oOK);
  row->addWidget(oCancel);
  outer->addLayout(row);
  // Cancel is wired here but OK is not: each dialog connects its own handler, which checks the
  // input before it accepts.
  QObject::connect(oCancel, &QPushButton::clicked, &ioDialog, &QDialog::reject);
  // Centring comes before LoadPlace, so a place that is read back wins over the centred one.
  filters::CentreOnScreen(ioDialog);
  filters::LoadPlace(ioDialog, Section(ioDialog), true);
  // The finished signal follows accept as well as reject, so a cancelled dialog also keeps its
  // place.
  QObject::connect(&ioDialog, &QDialog::finished, &ioDialog, [d = &ioDialog] { filters::SavePlace(*d, Section(*d)); });
  return content;
}

QListWidget* List(const QString& iName, QWidget* iParent) {
  auto* list = Named(new QListWidget(iParent), iName);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// The shown text may be translated or decorated, so the raw value is kept under kValue for the
// code that writes results. The list given as parent owns the entry.
QListWidgetItem* Entry(QListWidget* iList, const QString& iText, const QString& iValue) {
  auto* e = new QListWidgetItem(iText, iList);
  e->setData(kValue, iValue);
  return e;
}

// The worksheet's items and tree filters: name, caption (name and reference).
std::vector<std::pair<QString, QString>> ChoosableFilters(model::TFrame* iFrame) {
  // Names and captions keep the order of LoadFormFilters, and filters of other kinds are left out.
  // A null frame gives an empty list.
  std::vector<std::pair<QString, QString>> out;
  if (!iFrame) return out;
  for (const auto& [caption, c] : inspector::LoadFormFilters(*iFrame))
    if (const model::IFilter* f = model::FilterOf(c);
        f && (f->FilterKind() == model::fkItemsFilter || f->FilterKind() == model::fkTreeFilter))
      out.emplace_back(c->Name(), caption);
  return out;
}

// An item can belong to one tree only, so the children are cloned. A clone takes its whole subtree
// and data with it, and the source tree is unchanged.
void CopyNodes(const QTreeWidgetItem* iFrom, QTreeWidgetItem* iTo) {
  for (int c = 0; c < iFrom->childCount(); ++c) {
    auto* n = iFrom->child(c)->clone();
    iTo->addChild(n);
  }
}

}  // namespace

// ---- Change ----

TEditorVisualChangeForm::TEditorVisualChangeForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  QVBoxLayout* content = DialogFrame(*this, "EditorVisualChangeForm", "Change", {272, 394}, ButtonOK, ButtonCancel);
  ListView = List("ListView", this);
  content->addWidget(ListView);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualChangeForm::ButtonOKClick);
  connect(ListView, &QListWidget::itemDoubleClicked, this, &TEditorVisualChangeForm::ButtonOKClick);
}

// The form keeps a pointer to iItem and writes to it on OK, so the item must outlive the dialog.
// The list offers the family of the item's present function, with that function preselected.
void TEditorVisualChangeForm::LoadItem(client::TVisualItem& iItem) {
  FItem = &iItem;
  ListView->clear();
  for (const client::TVisualFunction& f : client::VisualFamily(iItem.Name)) {
    QListWidgetItem* e = Entry(ListView, LnStr(Q(f.Function)), Q(f.Name));
    // The row's text is translated, so the untranslated function name is kept in a second role for
    // ButtonOKClick to use as the caption.
    e->setData(kValue + 1, Q(f.Function));
    if (f.Name == iItem.Name) ListView->setCurrentItem(e);
  }
}

// Name and caption are written together, so the item's label stays in step with its function. With
// no choice the item is unchanged and the dialog stays open.
void TEditorVisualChangeForm::ButtonOKClick() {
  QListWidgetItem* e = ListView->currentItem();
  if (!e || !FItem) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  FItem->Name = S(e->data(kValue).toString());
  FItem->Caption = S(e->data(kValue + 1).toString());
  accept();
}

// ---- Field ----

TEditorVisualFieldForm::TEditorVisualFieldForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  QVBoxLayout* content = DialogFrame(*this, "EditorVisualFieldForm", "Field", {272, 394}, ButtonOK, ButtonCancel);
  TabControl = Named(new QTabWidget(this), "TabControl");
  auto* fields = new QWidget(TabControl);
  auto* fieldsLayout = new QVBoxLayout(fields);
  fieldsLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = Named(new QMenuBar(fields), "MenuBar");
  QAction* expand = bar->addAction(LnStr("Expand"));
  expand->setObjectName("MenuExpand");
  QAction* collapse = bar->addAction(LnStr("Collapse"));
  collapse->setObjectName("MenuCollapse");
  fieldsLayout->addWidget(bar);
  TreeViewFields = Named(new QTreeWidget(fields), "TreeViewFields");
  TreeViewFields->setHeaderHidden(true);
  TreeViewFields->setDragEnabled(true);
  fieldsLayout->addWidget(TreeViewFields, 1);
  TabControl->addTab(fields, LnStr("Fields"));
  auto* format = new QWidget(TabControl);
  auto* formatLayout = new QVBoxLayout(format);
  EditFormat = Named(new QLineEdit(format), "EditFormat");
  ListViewFormat = List("ListViewFormat", format);
  ListViewFormat->addItems({"Name", "Caption1", "Caption2", "Caption3", "Attribute="});
  formatLayout->addWidget(EditFormat);
  formatLayout->addWidget(ListViewFormat, 1);
  TabControl->addTab(format, LnStr("Dimension Format"));
  content->addWidget(TabControl);
  connect(expand, &QAction::triggered, TreeViewFields, &QTreeWidget::expandAll);
  connect(collapse, &QAction::triggered, TreeViewFields, &QTreeWidget::collapseAll);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFieldForm::ButtonOKClick);
  connect(TreeViewFields, &QTreeWidget::itemDoubleClicked, this, &TEditorVisualFieldForm::ButtonOKClick);
  // The text arrives selected and focused, so it can be typed over at once, or extended after
  // moving the cursor, as "Attribute=" invites.
  connect(ListViewFormat, &QListWidget::itemClicked, this, [this](QListWidgetItem* e) {
    EditFormat->setText(e->text());
    EditFormat->selectAll();
    EditFormat->setFocus();
  });
}

// Works on a copy of iTreeView, so choosing here does not touch the caller's tree. iVisible
// decides whether the format page is offered.
void TEditorVisualFieldForm::LoadField(const QTreeWidget& iTreeView, const QString& iField, bool iVisible,
                                       const QString& iFormat) {
  TreeViewFields->setUpdatesEnabled(false);
  TreeViewFields->clear();
  for (int t = 0; t < iTreeView.topLevelItemCount(); ++t) {
    const QTreeWidgetItem* from = iTreeView.topLevelItem(t);
    auto* top = new QTreeWidgetItem(TreeViewFields, {from->text(0)});
    // The top nodes are built anew instead of cloned, so their three user roles have to be carried
    // over by hand. ButtonOKClick tells a top node from a field by its tag.
    for (int r = Qt::UserRole; r <= Qt::UserRole + 2; ++r) top->setData(0, r, from->data(0, r));
    CopyNodes(from, top);
  }
  TreeViewFields->expandAll();
  TreeViewFields->setUpdatesEnabled(true);
  for (int t = 0; t < TreeViewFields->topLevelItemCount(); ++t)
    for (int c = 0; c < TreeViewFields->topLevelItem(t)->childCount(); ++c) {
      QTreeWidgetItem* n = TreeViewFields->topLevelItem(t)->child(c);
      // The search covers the direct children of the top nodes, not deeper ones. If several match,
      // the last becomes current; an empty iField selects nothing.
      if (!iField.isEmpty() && Key(NodeTagString(n)) == Key(iField)) TreeViewFields->setCurrentItem(n);
    }
  EditFormat->setText(iFormat);
  FVisible = iVisible;
  // Without the format page the tab bar is hidden too, and the first page is forced. Otherwise the
  // page used last comes back, limited to the two that exist: a stored 5 gives 1 and a stored -1
  // gives 0.
  if (!iVisible) {
    TabControl->setCurrentIndex(0);
    TabControl->tabBar()->hide();
    TabControl->setTabVisible(1, false);
  } else {
    TabControl->setCurrentIndex(std::clamp(filters::ReadSetting(Section(*this) + "\\TabControl", "Index", 0), 0, 1));
  }
}

// A top node is a heading, so it is refused with its own message. The format is taken from the
// edit whichever page is open.
void TEditorVisualFieldForm::ButtonOKClick() {
  QTreeWidgetItem* n = TreeViewFields->currentItem();
  if (!n) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  if (NodeTag(n) == vtTop) {
    FPrompt.ShowMessage(LnStr("No field selected."));
    return;
  }
  DialogResultText = NodeTagString(n);
  DialogResultFormat = EditFormat->text();
  accept();
}

// Both accept and reject end here, so the page index is saved either way. It is skipped when the
// format page was hidden, as the forced first page would otherwise replace the user's last choice.
void TEditorVisualFieldForm::done(int iResult) {
  if (FVisible) filters::WriteSetting(Section(*this) + "\\TabControl", "Index", TabControl->currentIndex());
  QDialog::done(iResult);
}

// ---- Filter ----

TEditorVisualFilterForm::TEditorVisualFilterForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  QVBoxLayout* content = DialogFrame(*this, "EditorVisualFilterForm", "Filter", {336, 394}, ButtonOK, ButtonCancel);
  ListView = List("ListView", this);
  ListView->setSortingEnabled(true);
  content->addWidget(ListView);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFilterForm::ButtonOKClick);
  connect(ListView, &QListWidget::itemDoubleClicked, this, &TEditorVisualFilterForm::ButtonOKClick);
}

// The rows show captions but carry filter names, and the item's present filter is looked up by
// name. The item must outlive the dialog, since OK writes to it.
void TEditorVisualFilterForm::LoadFilter(client::TVisualItem& iItem, model::TFrame* iFrame) {
  FItem = &iItem;
  ListView->clear();
  for (const auto& [name, caption] : ChoosableFilters(iFrame)) Entry(ListView, caption, name);
  // Sorted before the search, which selects by row number and so needs the final order.
  ListView->sortItems();
  for (int i = 0; i < ListView->count(); ++i)
    if (Key(ListView->item(i)->data(kValue).toString()) == Key(Q(iItem.Filter))) ListView->setCurrentRow(i);
}

void TEditorVisualFilterForm::ButtonOKClick() {
  QListWidgetItem* e = ListView->currentItem();
  if (!e || !FItem) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  // The item gets the filter's name from the row's data, not the caption shown.
  FItem->Filter = S(e->data(kValue).toString());
  accept();
}

// ---- List ----

TEditorVisualListForm::TEditorVisualListForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* content = DialogFrame(*this, "EditorVisualListForm", "List", {272, 394}, ButtonOK, ButtonCancel);
  Memo = Named(new QPlainTextEdit(this), "Memo");
  QFont font("Courier New");
  // The hint makes Qt choose another typewriter font where this family is not installed.
  font.setStyleHint(QFont::TypeWriter);
  Memo->setFont(font);
  auto* bar = Named(new QMenuBar(this), "MenuBar");
  QMenu* edit = Named(bar->addMenu(LnStr("Edit")), "MenuEdit");
  struct TRow {
    const char* Name;
    std::function<void()> Do;
  };
  const TRow rows[] = {{"Undo", [this] { Memo->undo(); }},
                       {nullptr, nullptr},
                       {"Cut", [this] { Memo->cut(); }},
                       {"Copy", [this] { Memo->copy(); }},
                       {"Paste", [this] { Memo->paste(); }},
                       {"Clear", [this] { Memo->textCursor().removeSelectedText(); }},
                       {"Select All", [this] { Memo->selectAll(); }}};
  for (const TRow& r : rows) {
    // An entry without a name stands for a separator and has no command to connect.
    if (!r.Name) {
      edit->addSeparator();
      continue;
    }
    QAction* a = edit->addAction(LnStr(r.Name));
    // Blanks are dropped from the caption, so "Select All" gives MenuEditSelectAll.
    a->setObjectName(QString("MenuEdit") + QString(r.Name).remove(' '));
    // The command is copied into the closure because the rows array ends with the constructor. The
    // memo gets the focus first, so editing goes on there after a menu choice.
    connect(a, &QAction::triggered, this, [this, f = r.Do] {
      Memo->setFocus();
      f();
    });
  }
  content->setMenuBar(bar);
  content->addWidget(Memo);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualListForm::ButtonOKClick);
}

// The dialog keeps a pointer to the caller's vector, shown as one entry per line, and changes it
// only on OK. The vector must therefore outlive the dialog.
void TEditorVisualListForm::LoadList(const QString& iCaption, std::vector<std::string>& ioList) {
  setWindowTitle(iCaption);
  FList = &ioList;
  QStringList lines;
  for (const std::string& l : ioList) lines << Q(l);
  Memo->setPlainText(lines.join('\n'));
}

// The vector is emptied and filled again from the memo. Empty lines are dropped, so "A", an empty
// line and "B" give two entries, while a line of blanks is kept. An empty memo gives an empty
// list.
void TEditorVisualListForm::ButtonOKClick() {
  if (FList) {
    FList->clear();
    for (const QString& l : Memo->toPlainText().split('\n'))
      if (!l.isEmpty()) FList->push_back(S(l));
  }
  accept();
}

// ---- Find ----

TEditorVisualFindForm::TEditorVisualFindForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  QVBoxLayout* content =
      DialogFrame(*this, "EditorVisualFindForm", "Find", {272, 394}, ButtonOK, ButtonCancel, "Select");
  ListView = List("ListView", this);
  content->addWidget(ListView);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFindForm::ButtonOKClick);
  connect(ListView, &QListWidget::itemDoubleClicked, this, &TEditorVisualFindForm::ButtonOKClick);
}

// Each hit keeps the number of its tab, so tabs must not be added, removed or moved while the
// dialog is open. Pages that are not a TVisualGroup fail the cast and are passed over.
void TEditorVisualFindForm::LoadField(const QString& iField, QTabWidget& iTabControl) {
  setWindowTitle(LnStr("Find") + ": " + iField);
  FTabControl = &iTabControl;
  ListView->clear();
  for (int t = 0; t < iTabControl.count(); ++t)
    if (auto* g = qobject_cast<visual::TVisualGroup*>(iTabControl.widget(t)); g && g->FindUsedField(iField))
      Entry(ListView, iTabControl.tabText(t), QString::number(t));
  // The first hit is preselected, so Select works at once. With no hits the list stays empty and
  // ButtonOKClick shows its message.
  if (ListView->count() > 0) ListView->setCurrentRow(0);
}

void TEditorVisualFindForm::ButtonOKClick() {
  QListWidgetItem* e = ListView->currentItem();
  if (!e || !FTabControl) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  // The tab number was stored as text and is turned back here: "3" brings the fourth tab to the
  // front.
  FTabControl->setCurrentIndex(e->data(kValue).toInt());
  accept();
}

// ---- Lookup ----

namespace {

// A tree that hands its nodes to the conditions list (a drop there copies them), never to itself.
class TLookupTree : public QTreeWidget {
public:
  TLookupTree(const QString& iName, QWidget* iParent) : QTreeWidget(iParent) {
    setObjectName(iName);
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
  }
};

// The conditions list: takes drops from the four trees.
class TLookupList : public QListWidget {
public:
  TLookupList(TEditorVisualLookupForm& iForm, QWidget* iParent) : QListWidget(iParent), FForm(iForm) {
    setObjectName("ListViewLookups");
    setAcceptDrops(true);
    setDragDropMode(DropOnly);
  }

protected:
  // Qt asks for acceptance on entering and again while moving. QDragEnterEvent derives from
  // QDragMoveEvent, so one Accept serves both.
  void dragEnterEvent(QDragEnterEvent* iEvent) override { Accept(iEvent); }
  void dragMoveEvent(QDragMoveEvent* iEvent) override { Accept(iEvent); }
  // The dragged data is not read; AddNode takes the source tree's current node. The base class is
  // not called, so Qt inserts no row of its own, and the copy action leaves the node in its tree.
  // The event is accepted even when AddNode refuses a duplicate.
  void dropEvent(QDropEvent* iEvent) override {
    if (auto* tree = qobject_cast<QTreeWidget*>(iEvent->source())) {
      FForm.AddNode(tree);
      iEvent->setDropAction(Qt::CopyAction);
      iEvent->accept();
    }
  }
  // The Delete key ends here, and other keys go on to the list for its usual navigation.
  void keyPressEvent(QKeyEvent* iEvent) override {
    if (iEvent->key() == Qt::Key_Delete) {
      FForm.DeleteSelected();
      return;
    }
    QListWidget::keyPressEvent(iEvent);
  }

private:
  void Accept(QDragMoveEvent* iEvent) {
    // The source is null for a drag from another application, so that is not accepted. A tree
    // outside the form passes this test, but AddNode refuses it.
    if (qobject_cast<QTreeWidget*>(iEvent->source())) {
      iEvent->setDropAction(Qt::CopyAction);
      iEvent->accept();
    }
  }
  TEditorVisualLookupForm& FForm;
};

// Dereferences both the runner and the connection, so HasServer has to be true before this is
// called.
inspector::TLookup Lookup() {
  return {*model::DataHost().Runner, *model::DataHost().Connection, inspector::hpPresenterRules};
}
bool HasServer() { return model::DataHost().Runner && model::DataHost().Connection; }

// Serves as the text shown and as the sort key, so conditions of one kind stand together.
QString RowText(const client::TLookupRow& iRow) { return LnStr(Q(iRow.KindText())) + ": " + Q(iRow.Caption()); }

// The menu's entries, one per name, the one equal to iChecked checked.
void FillMenu(QMenu* iMenu, const QStringList& iNames, const QString& iChecked,
              const std::function<void(const QString&)>& iChoose) {
  // Clearing deletes the menu's own actions. The menu must not be refilled from one of its own
  // entries, whose action would vanish while its signal is still being handled.
  iMenu->clear();
  for (const QString& n : iNames) {
    QAction* a = iMenu->addAction(n);
    a->setCheckable(true);
    a->setChecked(n == iChecked);
    // The function and the name are captured by copy, as both references end before the entry is
    // triggered.
    QObject::connect(a, &QAction::triggered, iMenu, [iChoose, n] { iChoose(n); });
  }
}

}  // namespace

TEditorVisualLookupForm::TEditorVisualLookupForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  // The presenter's lookup dialog reads "Lookup", like its box.
  QVBoxLayout* content = DialogFrame(*this, "EditorVisualLookupForm", "Lookup", {496, 520}, ButtonOK, ButtonCancel);
  auto* top = new QFormLayout;
  EditTable = Named(new QComboBox(this), "EditTable");
  EditField = Named(new QComboBox(this), "EditField");
  EditRule = Named(new QComboBox(this), "EditRule");
  EditDateOffset = Named(new QSpinBox(this), "EditDateOffset");
  // A spin box starts with a range of 0 to 99, which would cut off negative and large offsets when
  // LoadLookup sets the value.
  EditDateOffset->setRange(-100000, 100000);
  top->addRow(LnStr("Table"), EditTable);
  top->addRow(LnStr("Field"), EditField);
  top->addRow(LnStr("Calculation"), EditRule);
  top->addRow(LnStr("Date Offset"), EditDateOffset);
  content->addLayout(top);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  PanelDimensions = Named(new QWidget(splitter), "PanelDimensions");
  auto* left = new QVBoxLayout(PanelDimensions);
  left->setContentsMargins(0, 0, 0, 0);
  auto* leftBar = Named(new QMenuBar(PanelDimensions), "MenuBarDimensions");
  MenuDimensions = Named(leftBar->addMenu(LnStr("Dimensions")), "MenuDimensions");
  MenuConverts = Named(leftBar->addMenu(LnStr("Converts")), "MenuConverts");
  left->addWidget(leftBar);
  LabelDimension = Named(new QLabel(PanelDimensions), "LabelDimension");
  left->addWidget(LabelDimension);
  TabControlDimensions = Named(new QTabWidget(PanelDimensions), "TabControlDimensions");
  // Makes a tab with its tree but leaves the tree out of the layout, so that the caller can put a
  // menu bar or the find edit above it first. The tree must be added by the caller, as each of the
  // four calls leads to.
  auto page = [this](const QString& iCaption, QTreeWidget*& oTree, const QString& iName) {
    auto* w = new QWidget(TabControlDimensions);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    oTree = new TLookupTree(iName, w);
    TabControlDimensions->addTab(w, LnStr(iCaption));
    // The pointer is copied into the closure, because oTree is a reference parameter that ends
    // with this call.
    connect(oTree, &QTreeWidget::itemDoubleClicked, this, [this, t = oTree] { AddNode(t); });
    return l;
  };
  QVBoxLayout* fieldsPage = page("Fields", TreeViewFields, "TreeViewFields");
  auto* fieldsBar = Named(new QMenuBar(TabControlDimensions), "MenuBarFields");
  connect(fieldsBar->addAction(LnStr("Expand")), &QAction::triggered, TreeViewFields, &QTreeWidget::expandAll);
  connect(fieldsBar->addAction(LnStr("Collapse")), &QAction::triggered, TreeViewFields, &QTreeWidget::collapseAll);
  fieldsPage->addWidget(fieldsBar);
  fieldsPage->addWidget(TreeViewFields, 1);
  QVBoxLayout* itemsPage = page("Items", TreeViewItems, "TreeViewItems");
  EditFind = Named(new QLineEdit(TabControlDimensions), "EditFind");
  itemsPage->addWidget(EditFind);
  itemsPage->addWidget(TreeViewItems, 1);
  QVBoxLayout* treesPage = page("Trees", TreeViewTrees, "TreeViewTrees");
  auto* treesBar = Named(new QMenuBar(TabControlDimensions), "MenuBarTrees");
  MenuTrees = Named(treesBar->addMenu(LnStr("Trees")), "MenuTrees");
  connect(treesBar->addAction(LnStr("Expand")), &QAction::triggered, TreeViewTrees, &QTreeWidget::expandAll);
  connect(treesBar->addAction(LnStr("Collapse")), &QAction::triggered, TreeViewTrees, &QTreeWidget::collapseAll);
  treesPage->addWidget(treesBar);
  treesPage->addWidget(TreeViewTrees, 1);
  page("Filters", TreeViewFilters, "TreeViewFilters")->addWidget(TreeViewFilters, 1);
  left->addWidget(TabControlDimensions, 1);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* rightBar = Named(new QMenuBar(right), "MenuBarLookups");
  QAction* del = rightBar->addAction(LnStr("Delete"));
  del->setObjectName("MenuDelete");
  rightLayout->addWidget(rightBar);
  ListViewLookups = new TLookupList(*this, right);
  ListViewLookups->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* popup = new QAction(LnStr("Delete"), ListViewLookups);
  popup->setObjectName("PopupDelete");
  ListViewLookups->addAction(popup);
  rightLayout->addWidget(ListViewLookups, 1);
  content->addWidget(splitter, 1);
  // Neither side starts below 100. The default 240 leaves 256 for the conditions; a stored 450
  // would leave 46, so the right side asks for 100 and the splitter shares out the space.
  const int width = std::max(100, filters::ReadSetting(Section(*this), "DimensionsWidth", 240));
  splitter->setSizes({width, std::max(100, 496 - width)});
  // The stored index is limited to the four tabs, so a stored 7 opens the last one.
  TabControlDimensions->setCurrentIndex(
      std::clamp(filters::ReadSetting(Section(*this) + "\\TabControlDimensions", "Index", 0), 0, 3));
  client::TIniStore store = model::DataStore();
  // These are names remembered from the last use. Whether they fit is decided later, by
  // DimensionValid and TreeValid, once the table's lists are loaded.
  FDimension = Q(store.ReadString(S(Section(*this)), "Dimension", ""));
  FTree = Q(store.ReadString(S(Section(*this)), "Tree", ""));
  connect(del, &QAction::triggered, this, &TEditorVisualLookupForm::DeleteSelected);
  connect(popup, &QAction::triggered, this, &TEditorVisualLookupForm::DeleteSelected);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualLookupForm::ButtonOKClick);
  // FShown is false until LoadLookup has finished, so filling the controls does not start loads of
  // its own. Later each change of table reloads the fields first and then the dimensions, with
  // their items and trees.
  connect(EditTable, &QComboBox::currentIndexChanged, this, [this] {
    if (!FShown) return;
    LoadFields();
    LoadDimensions();
  });
  // Each change of the find text loads the items again, which sends a request when the dimension
  // is valid.
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    if (FShown) LoadItems();
  });
}

TEditorVisualLookupForm::~TEditorVisualLookupForm() = default;

// The remembered dimension counts only while the chosen table has it, as a dimension or as a
// convert. FDimension itself is kept when it does not fit, so it applies again when the user
// returns to a table that has it.
bool TEditorVisualLookupForm::DimensionValid() const {
  return !FDimension.isEmpty() && (FDimensions.contains(FDimension) || FConverts.contains(FDimension));
}

// FTrees belongs to the current dimension, so a tree name remembered from another one fails here
// unless both have it.
bool TEditorVisualLookupForm::TreeValid() const { return !FTree.isEmpty() && FTrees.contains(FTree); }

// Fills the dialog from iItem, which must outlive it, as OK writes there. The order matters: the
// table comes first, since the fields and the dimensions are loaded for it, and FShown is set
// last.
void TEditorVisualLookupForm::LoadLookup(const std::vector<QTreeWidgetItem*>& iItems, client::TVisualItem& iItem,
                                         model::TFrame* iFrame) {
  FItem = &iItem;
  // Clearing and filling the box would fire its change signal several times. The signals are
  // blocked, and LoadFields and LoadDimensions are called by hand below.
  EditTable->blockSignals(true);
  EditTable->clear();
  if (HasServer()) EditTable->addItems(inspector::LoadTables(Lookup()));
  // A table that is not in the list gives -1, so nothing is selected and OK asks for a table.
  EditTable->setCurrentIndex(EditTable->findText(Q(iItem.Table)));
  EditTable->blockSignals(false);
  LoadFields();
  // The box shows names with a type suffix, so the position is looked up in FFieldNames, which
  // LoadFields has just filled.
  EditField->setCurrentIndex(FFieldNames.indexOf(Q(iItem.Field)));
  EditRule->clear();
  // The box shows the translated rule, and the untranslated one is kept as data for finding the
  // stored rule and for writing it back.
  for (const char* r : {"Count", "Min", "Max", "Sum"}) EditRule->addItem(LnStr(r), QString(r));
  EditRule->setCurrentIndex(EditRule->findData(Q(iItem.Rule)));
  EditDateOffset->setValue(iItem.DateOffset);
  TreeViewFields->clear();
  // New nodes are made from the texts alone, so the caller keeps its own items.
  for (const QTreeWidgetItem* n : iItems) TreeViewFields->addTopLevelItem(new QTreeWidgetItem({n->text(0)}));
  TreeViewFields->expandAll();
  LoadDimensions();
  TreeViewFilters->clear();
  for (const auto& [name, caption] : ChoosableFilters(iFrame)) {
    auto* n = new QTreeWidgetItem(TreeViewFilters, {caption});
    n->setData(0, kValue, name);
  }
  ListViewLookups->clear();
  std::vector<client::TLookupRow> rows = client::ParseLookupRows(iItem.Fields, iItem.Items, iItem.Filters);
  // This order is by case and only sets the order of insertion. AddRow then places rows without
  // regard to case, and rows equal in that sense keep the order made here.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return RowText(a) < RowText(b); });
  for (const client::TLookupRow& r : rows) AddRow(r);
  FShown = true;
}

// EditField and FFieldNames run in parallel: entry i of the one is field i of the other. Each
// entry must go into both, or OK would write the wrong field. Without a table or a server both
// stay empty.
void TEditorVisualLookupForm::LoadFields() {
  EditField->clear();
  FFieldNames.clear();
  const QString table = EditTable->currentText();
  if (table.isEmpty() || !HasServer()) return;
  const inspector::TTableFields fields = inspector::LoadTableFields(Lookup(), table, false, false);
  for (const QString& f : fields.Doubles) {
    // A number field Amount is shown as "Amount (Number)", while FFieldNames keeps plain "Amount".
    EditField->addItem(f + " (" + LnStr("Number") + ")");
    FFieldNames << f;
  }
  for (const QString& f : fields.Strings) {
    EditField->addItem(f + " (" + LnStr("Text") + ")");
    FFieldNames << f;
  }
  // The box selects its first entry by itself when it is filled. The reset makes the user choose a
  // field, or LoadLookup select the stored one.
  EditField->setCurrentIndex(-1);
}

// The lists are emptied first, so without a table or a server no dimension is valid and the pages
// that depend on one are cleared as well.
void TEditorVisualLookupForm::LoadDimensions() {
  FDimensions.clear();
  FConverts.clear();
  const QString table = EditTable->currentText();
  if (!table.isEmpty() && HasServer()) {
    FDimensions = inspector::LoadTableDimensions(Lookup(), table);
    FConverts = inspector::LoadTableDateDimensions(Lookup(), table);
  }
  FillMenu(MenuDimensions, FDimensions, FDimension, [this](const QString& d) { ChooseDimension(d); });
  FillMenu(MenuConverts, FConverts, FDimension, [this](const QString& d) { ChooseDimension(d); });
  LabelDimension->setText(DimensionValid() ? FDimension : QString());
  // Items and trees come last, because both test DimensionValid against the lists loaded above.
  LoadItems();
  LoadTrees();
}

// Only the check marks change. Refilling the menus would delete the action whose signal led here.
// Both menus are gone through, since a choice in one must uncheck the entry in the other.
void TEditorVisualLookupForm::ChooseDimension(const QString& iDimension) {
  FDimension = iDimension;
  for (QMenu* m : {MenuDimensions, MenuConverts})
    for (QAction* a : m->actions()) a->setChecked(a->text() == FDimension);
  LabelDimension->setText(DimensionValid() ? FDimension : QString());
  LoadItems();
  LoadTrees();
}

// Only the tree's nodes depend on this choice, so the items stay loaded. The menu is not refilled,
// for the same reason as in ChooseDimension.
void TEditorVisualLookupForm::ChooseTree(const QString& iTree) {
  FTree = iTree;
  for (QAction* a : MenuTrees->actions()) a->setChecked(a->text() == FTree);
  LoadTreeItems();
}

void TEditorVisualLookupForm::LoadItems() {
  TreeViewItems->clear();
  // The tree is already empty here, so an invalid dimension, a failed request or a missing column
  // leaves an empty page instead of items from the previous dimension.
  if (!DimensionValid()) return;
  client::TCommand c = model::DataCommand();
  // With the dimension Region and " no " in the find edit, the lines read "DIMENSION=[Region]" and
  // "FIND=no". At most 1000 items are asked for, and the find text is the way to narrow a longer
  // list.
  c.Input() = {"SHOW ITEMS", "DIMENSION=[" + S(FDimension) + "]", "FIND=" + S(EditFind->text().trimmed()),
               "MAXRECORDS=1000"};
  if (!model::RunDataRequest(c, true, this)) return;
  const int item = c.Table().FindIndex("Item"), caption = c.Table().FindIndex("Caption1");
  if (item < 0 || caption < 0) return;
  for (int r = 0; r < c.Table().RecordCount(); ++r) {
    const QString name = Q(c.Table().Value(r, item).AsString()), cap = Q(c.Table().Value(r, caption).AsString());
    // Item N01 with the caption North is shown as "N01 (North)", and without a caption as "N01".
    // The bare name goes into the data, where AddNode reads it.
    auto* n = new QTreeWidgetItem(TreeViewItems, {cap.isEmpty() ? name : name + " (" + cap + ")"});
    n->setData(0, kValue, name);
  }
}

// Without a valid dimension the menu and the nodes are cleared, but FTree is kept for a later
// dimension that has it.
void TEditorVisualLookupForm::LoadTrees() {
  FTrees.clear();
  if (DimensionValid() && HasServer()) FTrees = inspector::LoadTrees(Lookup(), FDimension);
  if (!DimensionValid()) {
    MenuTrees->clear();
    TreeViewTrees->clear();
    return;
  }
  // A remembered tree that this dimension lacks is replaced by its first tree. If there are none,
  // FTree stays as it was and LoadTreeItems stops at TreeValid.
  if (!TreeValid() && !FTrees.isEmpty()) FTree = FTrees.front();
  FillMenu(MenuTrees, FTrees, FTree, [this](const QString& t) { ChooseTree(t); });
  LoadTreeItems();
}

// Builds the nodes from a flat list in which each record has a level. The records must come with
// parents before their children, as a parent is looked up among the nodes already made.
void TEditorVisualLookupForm::LoadTreeItems() {
  TreeViewTrees->clear();
  if (!DimensionValid() || !TreeValid()) return;
  client::TCommand c = model::DataCommand();
  c.Input() = {"SHOW TREE ITEMS", "DIMENSION=[" + S(FDimension) + "]", "TREE=[" + S(FTree) + "]"};
  if (!model::RunDataRequest(c, true, this)) return;
  const int level = c.Table().FindIndex("Level"), type = c.Table().FindIndex("Type"),
            name = c.Table().FindIndex("Name");
  if (level < 0 || type < 0 || name < 0) return;
  // Position i holds the latest node of level i + 1 on the current branch.
  std::vector<QTreeWidgetItem*> last;
  for (int r = 0; r < c.Table().RecordCount(); ++r) {
    // Levels below 1 count as 1, which keeps the positions in the vector from going negative.
    const int l = std::max(1, int(c.Table().Value(r, level).AsInteger()));
    // For the levels 1, 2, 3, 2 the fourth record finds its parent at position 0, the node of
    // level 1. A record whose parent level is absent becomes a top node: after a single level 1, a
    // level 3 needs two entries and finds one.
    QTreeWidgetItem* parent = l >= 2 && int(last.size()) >= l - 1 ? last[std::size_t(l - 2)] : nullptr;
    auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeViewTrees);
    n->setText(0, Q(c.Table().Value(r, name).AsString()));
    // The type is kept because AddNode makes a tree condition from a "Sum" node and an item
    // condition from another.
    n->setData(0, kValue, Q(c.Table().Value(r, type).AsString()));
    // Shrinking drops deeper nodes of the branch just left, so they cannot become parents later.
    // Growing over a skipped level fills in null, which makes further records at that depth top
    // nodes as well.
    last.resize(std::size_t(l));
    last[std::size_t(l - 1)] = n;
  }
  TreeViewTrees->expandAll();
}

// Stores the condition in the row itself: kind, then the three parameters, in the roles from
// kValue on. Rows reads them back in the same order, so the two must change together.
void TEditorVisualLookupForm::AddRow(const client::TLookupRow& iRow) {
  auto* e = new QListWidgetItem(RowText(iRow));
  e->setData(kValue, int(iRow.Kind));
  e->setData(kValue + 1, Q(iRow.Param1));
  e->setData(kValue + 2, Q(iRow.Param2));
  e->setData(kValue + 3, Q(iRow.Param3));
  // The row goes before the first one with a greater text, ignoring case, or at the end if there
  // is none. Between "Item: A" and "Item: C" a new "Item: b" gets position 1.
  int at = ListViewLookups->count();
  for (int i = 0; i < ListViewLookups->count(); ++i)
    if (ListViewLookups->item(i)->text().compare(e->text(), Qt::CaseInsensitive) > 0) {
      at = i;
      break;
    }
  ListViewLookups->insertItem(at, e);
  // The new row becomes current, so the Delete key or command applies to it right away.
  ListViewLookups->setCurrentItem(e);
}

// The list widget is the only place where the conditions live while the dialog is open, so
// duplicates are checked and results built from here.
std::vector<client::TLookupRow> TEditorVisualLookupForm::Rows() const {
  std::vector<client::TLookupRow> rows;
  for (int i = 0; i < ListViewLookups->count(); ++i) {
    const QListWidgetItem* e = ListViewLookups->item(i);
    rows.push_back({client::TLookupKind(e->data(kValue).toInt()), S(e->data(kValue + 1).toString()),
                    S(e->data(kValue + 2).toString()), S(e->data(kValue + 3).toString())});
  }
  return rows;
}

// Turns the current node of one of the form's four trees into a condition. Double clicks and drops
// both arrive here. True means a row was added; no current node, an invalid dimension or tree, a
// foreign tree or a duplicate gives false.
bool TEditorVisualLookupForm::AddNode(QTreeWidget* iTree) {
  QTreeWidgetItem* n = iTree ? iTree->currentItem() : nullptr;
  if (!n) return false;
  client::TLookupRow row;
  if (iTree == TreeViewFields) {
    row = {client::lkField, S(n->text(0)), {}, {}};
  } else if (iTree == TreeViewItems) {
    if (!DimensionValid()) return false;
    // The name is read from the data, as the node's text may also contain a caption.
    row = {client::lkItem, S(FDimension), S(n->data(0, kValue).toString()), {}};
  } else if (iTree == TreeViewTrees) {
    if (!DimensionValid() || !TreeValid()) return false;
    // A "Sum" node is kept as dimension, tree and node name. Another node of the tree is an item
    // of the dimension, so it gives the same condition as that item picked on the items page, and
    // the two count as duplicates.
    if (n->data(0, kValue).toString() == "Sum") {
      row = {client::lkTree, S(FDimension), S(FTree), S(n->text(0))};
    } else {
      row = {client::lkItem, S(FDimension), S(n->text(0)), {}};
    }
  } else if (iTree == TreeViewFilters) {
    row = {client::lkFilter, S(n->data(0, kValue).toString()), {}, {}};
  } else {
    return false;
  }
  // Compared through Same with the conditions already listed, so dropping a node twice adds one
  // row.
  for (const client::TLookupRow& r : Rows())
    if (r.Same(row)) return false;
  AddRow(row);
  return true;
}

void TEditorVisualLookupForm::DeleteSelected() {
  const int row = ListViewLookups->currentRow();
  if (row < 0) return;
  // Taking an item out of the list hands over its ownership, so it has to be deleted here.
  delete ListViewLookups->takeItem(row);
  // The row above becomes current: after row 2 goes, row 1 is selected, so pressing Delete again
  // works upwards through the list.
  if (row > 0) ListViewLookups->setCurrentRow(row - 1);
}

// Table, field and calculation are required, and the first one missing gives its message and keeps
// the dialog open. The item is written only after all checks, so a refused OK leaves it unchanged.
// The conditions may be empty.
void TEditorVisualLookupForm::ButtonOKClick() {
  if (EditTable->currentIndex() < 0) {
    FPrompt.ShowMessage(LnStr("No table selected."));
    return;
  }
  if (EditField->currentIndex() < 0) {
    FPrompt.ShowMessage(LnStr("No field selected."));
    return;
  }
  if (EditRule->currentIndex() < 0) {
    FPrompt.ShowMessage(LnStr("No calculation selected."));
    return;
  }
  if (!FItem) return;
  FItem->Table = S(EditTable->currentText());
  // The name comes from FFieldNames, since the box's text carries the type suffix.
  FItem->Field = S(FFieldNames.value(EditField->currentIndex()));
  FItem->Rule = S(EditRule->currentData().toString());
  FItem->DateOffset = EditDateOffset->value();
  // Splits the listed conditions into the three lists of the item that LoadLookup parses when the
  // dialog is opened again.
  client::BuildLookupLists(Rows(), FItem->Fields, FItem->Items, FItem->Filters);
  accept();
}

// Runs for OK and Cancel alike, so the open tab, the width and the last dimension and tree are
// remembered even when the lookup is dropped. They are saved under the names the constructor
// reads. The base call comes last, as it closes the dialog.
void TEditorVisualLookupForm::done(int iResult) {
  filters::WriteSetting(Section(*this) + "\\TabControlDimensions", "Index", TabControlDimensions->currentIndex());
  filters::WriteSetting(Section(*this), "DimensionsWidth", PanelDimensions->width());
  client::TIniStore store = model::DataStore();
  store.WriteString(S(Section(*this)), "Dimension", S(FDimension));
  store.WriteString(S(Section(*this)), "Tree", S(FTree));
  model::SaveDataStore(store);
  QDialog::done(iResult);
}

}  // namespace zelq::presenter
