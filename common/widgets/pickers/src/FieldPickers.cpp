/*
 * Lets the user tick fields of a table and adds the ticked ones to a component, or tick
 * dimensions, each with an optional tree, and turns them into filters of a panel. A picker loads
 * its rows in its constructor and keeps the ticks and the current row of both pages; the dialog
 * shows them through models that refer to those same rows. Clicks and commands change the picker,
 * whose Changed signal resets the models, and OK runs Accept, which hands the ticked rows to the
 * component. A chosen tree comes back through the shared DialogResults, read right after the modal
 * dialog ends. A last, smaller dialog edits a filter's reference and kind without a picker.
 */
#include "zelq/pickers/FieldPickers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/model/FilterComponent.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/pickers/ListPicker.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::pickers {

using model::LnStr;
using widgets::Named;

namespace {

// One guarded pointer for the whole process: a new TTableFilterPicker empties it, its Accept sets
// it, and it turns null by itself when the filter is destroyed.
QPointer<model::TComponent>& LastAdded() {
  static QPointer<model::TComponent> last;
  return last;
}

// The kind word's caption: "Dimension", "Number", "Text".
QString KindCaption(const QString& iKind) {
  // A kind other than "Double" or "String" reads as a dimension, which is also how the rows of the
  // Converts page are labelled.
  return LnStr(iKind == "Double" ? "Number" : iKind == "String" ? "Text" : "Dimension");
}

// Translates the kind kept in a row into the word that the IFieldTarget methods are called with.
// Anything unknown becomes fkDimension, in step with KindCaption.
QString KindWord(const QString& iKind) {
  return iKind == "Double" ? "fkDouble" : iKind == "String" ? "fkString" : "fkDimension";
}

// A null component, or one whose frame is not a TFrame, is passed over silently, so callers need
// no check of their own.
void MarkModified(model::TComponent* iComponent) {
  if (auto* f = iComponent ? qobject_cast<model::TFrame*>(model::FrameOf(iComponent)) : nullptr) f->AddModified();
}

// One page of check rows as a table: the check box in the Selected column (or in the text of a
// one-column list).
class TCheckModel : public QAbstractTableModel {
public:
  // The model copies no rows: it reads the picker's vectors through a reference at every call, so
  // the picker has to outlive it.
  TCheckModel(TCheckLists& iLists, TCheckPage iPage, std::vector<TCheckColumn> iColumns, QStringList iHeaders,
              QObject* iParent)
      : QAbstractTableModel(iParent),
        FLists(iLists),
        FPage(iPage),
        FColumns(std::move(iColumns)),
        FHeaders(std::move(iHeaders)) {
    // Every change resets the whole model, even for one tick. A reset drops the view's selection
    // without a currentRowChanged signal, so the picker's Current keeps its row.
    connect(&iLists, &TCheckLists::Changed, this, [this] {
      beginResetModel();
      endResetModel();
    });
  }
  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(FLists.Rows[FPage].size()); }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(FColumns.size()); }
  QVariant data(const QModelIndex& i, int iRole) const override {
    // The row is tested against the live vector, since the rows belong to the picker and not to
    // the model.
    if (!i.isValid() || std::size_t(i.row()) >= FLists.Rows[FPage].size()) return {};
    const TCheckRow& r = FLists.Rows[FPage][std::size_t(i.row())];
    const TCheckColumn c = FColumns[std::size_t(i.column())];
    // Only one column of a page carries the check box: Selected in the studio's grids, the text
    // column itself in the presenter's lists. Other columns fall through to the next test and give
    // no check state.
    if (iRole == Qt::CheckStateRole && (c == ccSelected || c == ccNameKind))
      return r.Checked ? Qt::Checked : Qt::Unchecked;
    if (iRole != Qt::DisplayRole) return {};
    switch (c) {
      case ccSelected: return {};
      case ccName: return r.Name;
      case ccKind: return KindCaption(r.Kind);
      // The one-column form puts name and kind together: a row named Price of kind "Double" shows
      // as "Price (Number)", with the kind word translated.
      case ccNameKind: return r.Name + " (" + KindCaption(r.Kind) + ")";
      case ccTree: return r.Tree;
    }
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int iRole) const override {
    if (o != Qt::Horizontal || iRole != Qt::DisplayRole || s < 0 || s >= FHeaders.size()) return {};
    return FHeaders[s];
  }
  // Read-only: the checks change only through the click's toggle.
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

private:
  TCheckLists& FLists;
  TCheckPage FPage;
  std::vector<TCheckColumn> FColumns;
  QStringList FHeaders;
};

// Builds the view of one page. The headers are translated here, so callers pass the plain names; a
// single header means the list form, with taller rows (24 instead of 20) and no narrow first
// column for the check box.
QTableView* NewCheckView(TCheckLists& iLists, TCheckPage iPage, const QString& iName,
                         std::vector<TCheckColumn> iColumns, const QStringList& iHeaders,
                         const QStringList& iColumnNames, QWidget* iParent = nullptr) {
  auto* view = Named(new QTableView(iParent), iName);
  QStringList headers;
  for (const QString& h : iHeaders) headers << LnStr(h);
  // The view is the model's parent, so both are deleted together.
  view->setModel(new TCheckModel(iLists, iPage, std::move(iColumns), headers, view));
  view->setProperty("ColumnNames", iColumnNames);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(iHeaders.size() == 1 ? 24 : 20);
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setHighlightSections(false);
  if (iHeaders.size() > 1) view->setColumnWidth(0, 70);
  // Has to follow setModel, which gives the view a new selection model. From here on the view's
  // current row is mirrored into the picker, where commands without a clicked row, such as Tree,
  // find it.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                   [&iLists, iPage](const QModelIndex& c) { iLists.Current[iPage] = c.isValid() ? c.row() : -1; });
  return view;
}

// The tree cell: its text and, at its right, the button that chooses the tree.
class TTreeCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The button is only painted, not a widget, so it receives no clicks; the dialog reacts to a
  // click on the cell instead. It is a square of the row's height at the right edge: in a cell 100
  // wide and 20 high that starts at 0, it begins at 79.
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    QStyledItemDelegate::paint(iPainter, iOption, iIndex);
    QStyleOptionButton button;
    button.rect = QRect(iOption.rect.right() - iOption.rect.height(), iOption.rect.top(), iOption.rect.height(),
                        iOption.rect.height());
    button.text = "...";
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = iOption.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, iPainter, w);
  }
};

// Makes one tab with its command bar above the view and an empty popup menu. iName must start with
// a three-letter prefix, since the rest names the bar and the menu: "TabConverts" gives
// "BarConverts" and "PopupConverts".
QWidget* Page(QTabWidget* iTabs, const QString& iName, const QString& iCaption, QToolBar*& oBar, QMenu*& oMenu,
              QTableView* iView) {
  auto* page = Named(new QWidget, iName, iCaption);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const QString base = iName.mid(3);  // TabFields -> Fields
  oBar = Named(new QToolBar(page), "Bar" + base);
  oBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  oMenu = Named(new QMenu(page), "Popup" + base);
  layout->addWidget(oBar);
  // The view arrives without a parent; from here the page owns it, so deleting the tab control
  // also deletes the view and its model.
  iView->setParent(page);
  layout->addWidget(iView, 1);
  iTabs->addTab(page, LnStr(iCaption));
  return page;
}

// Connects Cancel and Escape only. The caller connects OK, because each dialog checks and writes
// something of its own before it closes.
void AddOkCancel(QDialog* iDialog, QVBoxLayout* iLayout, QPushButton*& oOK, QPushButton*& oCancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  oOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  oCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  // Push buttons in a dialog are auto-default, and Enter would click one of them. With this off,
  // Enter confirms only where a dialog connects it itself.
  oOK->setAutoDefault(false);
  oCancel->setAutoDefault(false);
  row->addWidget(oOK);
  row->addWidget(oCancel);
  iLayout->addLayout(row);
  QObject::connect(oCancel, &QPushButton::clicked, iDialog, &QDialog::reject);
  // A shortcut of the dialog works whichever child has the focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), iDialog);
  QObject::connect(escape, &QShortcut::activated, iDialog, &QDialog::reject);
}

}  // namespace

// ---- check lists ----

void TCheckLists::Toggle(TCheckPage iPage, int iRow) {
  // Rows outside the page are ignored, including -1 for no row. This matters because the dialogs
  // call Toggle a turn of the event loop after the click.
  if (iRow < 0 || std::size_t(iRow) >= Rows[iPage].size()) return;
  Rows[iPage][std::size_t(iRow)].Checked = !Rows[iPage][std::size_t(iRow)].Checked;
  emit Changed();
}

// Only adds ticks and never removes one, so running it for "Dimension" and then for "Double"
// leaves both kinds ticked. An empty kind matches every row.
void TCheckLists::CheckKind(TCheckPage iPage, const QString& iKind) {
  for (TCheckRow& r : Rows[iPage])
    if (iKind.isEmpty() || r.Kind == iKind) r.Checked = true;
  emit Changed();
}

// Clears the ticks but not the trees of the rows; a caller that wants those gone clears them
// first.
void TCheckLists::UncheckAll(TCheckPage iPage) {
  for (TCheckRow& r : Rows[iPage]) r.Checked = false;
  emit Changed();
}

// ---- the field picker ----

TFieldPicker::TFieldPicker(const TPickerContext& iContext, model::TComponent* iObject, const QString& iTable)
    : FContext(iContext), FObject(iObject), FTable(iTable) {
  // The rule of the object's class says which kinds of field it takes and how they are added. An
  // object that is no IFieldTarget gets no rule, so no request is sent and both pages stay empty.
  if (iObject && qobject_cast<model::IFieldTarget*>(iObject)) FRule = iObject->Class().Fields;
  if (!FRule) return;
  const inspector::TTableFields fields = inspector::LoadTableFields(iContext.Lookup(), iTable, FRule->Converts, false);
  auto add = [this](const QStringList& iNames, const char* iKind) {
    for (const QString& n : iNames) Rows[cpFields].push_back({n, iKind, {}, false});
  };
  // The order of these three lines is the order of the rows, and later the order in which Accept
  // adds them: dimensions, then numbers, then texts.
  if (FRule->Dimensions) add(fields.Dimensions, "Dimension");
  if (FRule->Numbers) add(fields.Doubles, "Double");
  if (FRule->Texts) add(fields.Strings, "String");
  if (FRule->Converts)
    for (const QStringList* list : {&fields.Dates, &fields.Times})
      for (const QString& d : *list) {
        // The studio leaves out what the table holds as a dimension already.
        if (iContext.Program == dpStudio && fields.Dimensions.contains(d)) continue;
        // A converted date or time counts as a dimension, so Accept passes it on as fkDimension.
        // The test above looks at the dimensions loaded for the table, even when the rule keeps
        // them off the Fields page.
        Rows[cpConverts].push_back({d, "Dimension", {}, false});
      }
  // The first row starts as the current one; -1 stands for an empty page.
  for (int p : {cpFields, cpConverts}) Current[p] = Rows[p].empty() ? -1 : 0;
}

QString TFieldPicker::Caption() const { return LnStr("Table") + ": " + FTable; }

// Adds the ticked rows of Converts first and then those of Fields, each in row order. With Day
// ticked on Converts, and City and Price (a number) on Fields, the target gets Day and City as
// fkDimension and then Price as fkDouble. With no target nothing is added, yet the dialog still
// closes.
bool TFieldPicker::Accept() {
  model::TComponent* object = FObject;
  auto* target = object ? qobject_cast<model::IFieldTarget*>(object) : nullptr;
  bool added = false;
  if (target && FRule)
    for (int page : {cpConverts, cpFields})
      for (const TCheckRow& r : Rows[page]) {
        if (!r.Checked) continue;
        const QString kind = KindWord(r.Kind);
        // The rule picks the one method used for all rows. Each is given fcSum whatever the row's
        // kind, except AddColumnOrValue, which takes no function.
        switch (FRule->Add) {
          case model::faField: target->AddField(kind, "fcSum", r.Name, {}); break;
          case model::faValue: target->AddValue(kind, "fcSum", r.Name, {}); break;
          case model::faColumn: target->AddColumn(kind, "fcSum", r.Name, {}); break;
          case model::faRow: target->AddRow(kind, "fcSum", r.Name, {}); break;
          case model::faColumnOrValue: target->AddColumnOrValue(kind, r.Name, {}); break;
        }
        added = true;
      }
  // Reached only if something was added, which also proves that target is not null.
  if (added && FRule->Connect && FObject) {
    const model::TPropertyInfo* filters = FObject->Class().Find("Filters");
    const bool empty = filters && filters->Kind == model::pkCollection && FObject->Value("Filters").toList().isEmpty();
    // The question comes only when the object has a Filters collection and it is empty; without
    // such a collection it connects at once. Any answer but 0 skips the connecting, while the
    // fields added above stay.
    if (!empty || FContext.Prompt->Ask(LnStr("No filters. Connect anyway?"), false) == 0) target->ConnectPicked();
  }
  MarkModified(FObject);
  return true;
}

// Called from the constructors of the derived dialogs, before AddCommands, because it fills the
// Views, Bars and Popups that AddCommands uses. iPages needs two entries; entry p is the look of
// TCheckPage(p).
void TCheckPagesDialog::Build(const QString& iForm, const QString& iCaption, const std::vector<TPageLook>& iPages,
                              bool iConverts) {
  Named(this, iForm, "Table");
  setWindowTitle(iCaption);
  auto* layout = new QVBoxLayout(this);
  PageControl = Named(new QTabWidget(this), "PageControl");
  for (int p = 0; p < 2; ++p) {
    const TPageLook& look = iPages[std::size_t(p)];
    Views[p] = NewCheckView(*FLists, TCheckPage(p), look.View, look.Columns, look.Headers, look.ColumnNames);
    Tabs[p] = Page(PageControl, look.Tab, look.Caption, Bars[p], Popups[p], Views[p]);
  }
  // The second tab is hidden rather than left out, so its view and bar exist and callers can treat
  // both pages alike.
  PageControl->setTabVisible(1, iConverts);
  PageControl->setCurrentIndex(0);
  layout->addWidget(PageControl, 1);
  AddOkCancel(this, layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TCheckPagesDialog::DoOK);
  // The counterpart of the call in done(), which passes true. The size it leaves is then raised to
  // at least 420 by 440: 300 by 600 becomes 420 by 600.
  inspector::PlaceForm(*this, false);
  resize(std::max(width(), 420), std::max(height(), 440));
}

TCheckPagesDialog::~TCheckPagesDialog() {
  // The lists show the picker's rows: they go while it is there.
  hide();
  // Takes the pages, views and models with it. Left to QWidget's destructor, they would go only
  // after this class's members, and the models refer to the rows held there.
  delete PageControl;
}

// Each command is one action shared by the page's bar and its popup menu, so both run the same
// function.
void TCheckPagesDialog::AddCommands(TCheckPage iPage,
                                    const std::vector<std::pair<QString, std::function<void()>>>& iCommands) {
  for (const auto& [caption, run] : iCommands) {
    auto* a = new QAction(LnStr(caption), Bars[iPage]);
    // The name comes from the untranslated caption, so it is the same in every language: "Delete"
    // gives "MenuDelete". Both pages may hold the same name, each under its own bar.
    a->setObjectName("Menu" + QString(caption).remove(' '));
    QObject::connect(a, &QAction::triggered, Bars[iPage], run);
    Bars[iPage]->addAction(a);
    Popups[iPage]->addAction(a);
  }
  QTableView* view = Views[iPage];
  QMenu* menu = Popups[iPage];
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table view reports this position in the coordinates of its viewport, so the viewport maps it
  // to the screen; mapping with the view itself would be off by the header's height.
  connect(view, &QWidget::customContextMenuRequested, view,
          [menu, view](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
}

void TCheckPagesDialog::DoOK() {
  // A pending cell edit is posted first.
  ButtonOK->setFocus();
  // Accept() writes the choice and accept() closes the dialog; when the first gives false the
  // window stays open.
  if (Accept()) accept();
}

// QDialog sends both accept() and reject() through here, so PlaceForm runs for OK, Cancel and
// Escape alike.
void TCheckPagesDialog::done(int iResult) {
  inspector::PlaceForm(*this, true);
  QDialog::done(iResult);
}

TFieldPickerDialog::TFieldPickerDialog(std::unique_ptr<TFieldPicker> iPicker, QWidget* iParent)
    : TCheckPagesDialog(std::move(iPicker), iParent) {
  // A borrowed pointer that the command functions capture; the picker belongs to the dialog.
  TFieldPicker* p = &Picker();
  // The studio gets three-column grids with named columns. The presenter gets a one-column list
  // whose check box and kind sit in the text, so it has no column names.
  if (p->Context().Program == dpStudio)
    Build("EditorFieldReferenceForm", p->Caption(),
          {{"TabFields",
            "Fields",
            "GridFieldsView",
            {ccSelected, ccName, ccKind},
            {"Selected", "Field", "Kind"},
            {"GridFieldsViewSelected", "GridFieldsViewField", "GridFieldsViewKind"}},
           {"TabConverts",
            "Converts",
            "GridConvertsView",
            {ccSelected, ccName, ccKind},
            {"Selected", "Field", "Kind"},
            {"GridConvertsViewSelected", "GridConvertsViewField", "GridConvertsViewKind"}}},
          p->ConvertsShown());
  else
    Build("EditorFieldReferenceForm", p->Caption(),
          {{"TabFields", "Fields", "ListViewFields", {ccNameKind}, {"Field"}, {}},
           {"TabConverts", "Converts", "ListViewConverts", {ccNameKind}, {"Field"}, {}}},
          p->ConvertsShown());
  // The kind commands add to the ticks already set, and Delete unticks every row without removing
  // any. Converts has no kind commands because its rows are all of kind "Dimension".
  AddCommands(cpFields, {{"Dimensions", [p] { p->CheckKind(cpFields, "Dimension"); }},
                         {"Numbers", [p] { p->CheckKind(cpFields, "Double"); }},
                         {"Texts", [p] { p->CheckKind(cpFields, "String"); }},
                         {"All", [p] { p->CheckKind(cpFields, {}); }},
                         {"Delete", [p] { p->UncheckAll(cpFields); }}});
  AddCommands(cpConverts,
              {{"All", [p] { p->CheckKind(cpConverts, {}); }}, {"Delete", [p] { p->UncheckAll(cpConverts); }}});
  for (TCheckPage page : {cpFields, cpConverts})
    connect(Views[page], &QAbstractItemView::clicked, this,
            [this, page](const QModelIndex& i) { ClickRow(page, i.row()); });
}

void TFieldPickerDialog::ClickRow(TCheckPage iPage, int iRow) {
  // The grid moves its current row first; the toggle follows on the next turn of the loop.
  QTimer::singleShot(0, this, [this, iPage, iRow] {
    // Read before the toggle, whose model reset clears the view's selection; the row is then
    // selected again. With the dialog as the timer's context, the call is dropped if the dialog is
    // destroyed first.
    const int current = Picker().Current[iPage];
    Picker().Toggle(iPage, iRow);
    if (current >= 0) Views[iPage]->selectRow(current);
  });
}

// ---- the table filter dialog ----

std::unique_ptr<TPicker> TableFilterTreeReference(const TPickerContext& iContext, const QString& iDimension,
                                                  const QString& iTree) {
  // Builds a picker that writes to no object: its target is empty, and the chosen tree is left in
  // DialogResults().Text for the caller.
  const bool studio = iContext.Program == dpStudio;
  TPickerLook look;
  look.FormName = "EditorTableFilterTreeReferenceForm";
  look.Caption = iDimension;
  look.View = studio ? "GridTreesView" : "ListViewTrees";
  look.Column = studio ? "GridTreesViewTree" : QString();
  look.Header = "Tree";
  look.None = true;
  auto p = std::make_unique<TListPicker>(iContext, look, model::TInspectorTarget());
  // With the trees Zone and Area and iTree "area", the studio selects Area in the second row. The
  // presenter lists Area, Zone and selects nothing, so OK is refused until the user picks one.
  // When nothing matches, the studio falls back to the first tree.
  std::vector<TChoice> trees = Choices(inspector::LoadTrees(iContext.Lookup(), iDimension));
  // The studio finds the tree without regard to case in the server's order; the presenter sorts
  // and finds it exactly.
  if (studio)
    p->List.Fill(std::move(trees), iTree, mtCaseless, true);
  else
    p->List.Fill(Sorted(std::move(trees)), iTree, mtExact, false);
  p->OnAccept = [](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith("Nothing selected.");
    inspector::DialogResults().Text = c->Value;
    return true;
  };
  // None also confirms, but with an empty text; the caller tells it from Cancel by the dialog's
  // result.
  p->OnNone = [](TListPicker&) {
    inspector::DialogResults().Text.clear();
    return true;
  };
  return p;
}

// The filter made from the last ticked row of the Fields page. Null after a cancelled dialog, when
// only Converts rows were ticked, or once that filter is destroyed.
model::TComponent* LastAddedTableFilter() { return LastAdded(); }

TTableFilterPicker::TTableFilterPicker(const TPickerContext& iContext, model::TComponent* iPanel)
    : FContext(iContext), FPanel(iPanel) {
  // Emptied at the start, so that a cancelled dialog does not leave the filter of an earlier one.
  LastAdded() = nullptr;
  // Kept as a replaceable function, so the tree can be chosen without a window. It must give false
  // and leave ioTree alone when the user cancels, and give true with an empty tree for None.
  AskTree = [this](const QString& iDimension, QString& ioTree) {
    TPickerDialog dialog(TableFilterTreeReference(FContext, iDimension, ioTree), nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
    ioTree = inspector::DialogResults().Text;
    return true;
  };
  auto* panel = qobject_cast<model::TTableFilterPanel*>(iPanel);
  if (!panel) return;
  const inspector::TTableFields fields = inspector::LoadTableFields(iContext.Lookup(), panel->Table(), true, false);
  // Dimensions the panel already filters are not offered again. If the table has the dimensions
  // City and Day and the dates Day and Month, and the panel filters City, then Fields lists Day
  // and Converts lists Month. Unlike the field picker, this leaves out such doubled dates in both
  // programs.
  for (const QString& d : fields.Dimensions)
    if (panel->FindFilter(d) < 0) Rows[cpFields].push_back({d, "Dimension", {}, false});
  for (const QStringList* list : {&fields.Dates, &fields.Times})
    for (const QString& d : *list)
      if (!fields.Dimensions.contains(d) && panel->FindFilter(d) < 0)
        Rows[cpConverts].push_back({d, "Dimension", {}, false});
  for (int p : {cpFields, cpConverts}) Current[p] = Rows[p].empty() ? -1 : 0;
}

// Without a panel, or with a panel that has no table yet, the caption is the bare word.
QString TTableFilterPicker::Caption() const {
  auto* panel = qobject_cast<model::TTableFilterPanel*>(FPanel.data());
  const QString table = panel ? panel->Table() : QString();
  return table.isEmpty() ? LnStr("Table") : LnStr("Table") + ": " + table;
}

void TTableFilterPicker::ChooseTree(TCheckPage iPage, int iRow) {
  // The Tree command passes the page's current row, which is -1 on an empty page.
  if (iRow < 0 || std::size_t(iRow) >= Rows[iPage].size() || !AskTree) return;
  // The reference is held while the tree dialog runs, so nothing called from there may add or
  // remove rows.
  TCheckRow& row = Rows[iPage][std::size_t(iRow)];
  // The dialog works on a copy, so cancelling leaves the row's tree as it was.
  QString tree = row.Tree;
  if (!AskTree(row.Name, tree)) return;
  row.Tree = tree;
  // None clears the tree and leaves the tick as it was.
  if (!tree.isEmpty()) row.Checked = true;
  emit Changed();
}

// Converts rows are added first and not remembered; Fields rows follow, and each replaces the
// remembered filter. With A and B ticked on Fields, LastAddedTableFilter() gives the one for B. If
// the panel is gone, nothing is added and the dialog closes.
bool TTableFilterPicker::Accept() {
  auto* panel = qobject_cast<model::TTableFilterPanel*>(FPanel.data());
  if (panel) {
    for (const TCheckRow& r : Rows[cpConverts])
      if (r.Checked) panel->AddFilter(r.Name, r.Tree);
    for (const TCheckRow& r : Rows[cpFields])
      if (r.Checked) LastAdded() = panel->AddFilter(r.Name, r.Tree);
  }
  MarkModified(FPanel);
  return true;
}

TTableFilterDialog::TTableFilterDialog(std::unique_ptr<TTableFilterPicker> iPicker, QWidget* iParent)
    : TCheckPagesDialog(std::move(iPicker), iParent) {
  TTableFilterPicker* p = &Picker();
  Build("EditorTableFilterReferenceForm", p->Caption(),
        {{"TabDimensions",
          "Dimensions",
          "GridDimensionsView",
          {ccSelected, ccName, ccTree},
          {"Selected", "Field", "Tree"},
          {"GridDimensionsViewSelected", "GridDimensionsViewDimension", "GridDimensionsViewTree"}},
         {"TabConverts",
          "Converts",
          "GridConvertsView",
          {ccSelected, ccName, ccTree},
          {"Selected", "Dimension", "Tree"},
          {"GridConvertsViewSelected", "GridConvertsViewDimension", "GridConvertsViewTree"}}},
        p->ConvertsShown());
  for (TCheckPage page : {cpFields, cpConverts}) {
    // The view does not take ownership of a column's delegate, so the delegate is made a child of
    // the view.
    Views[page]->setItemDelegateForColumn(2, new TTreeCellDelegate(Views[page]));
    AddCommands(page, {{"Tree", [p, page] { p->ChooseTree(page, p->Current[page]); }},
                       {"All", [p, page] { p->CheckKind(page, {}); }},
                       {"Delete", [p, page] {
                          // Unticks every row and forgets its tree.
                          for (TCheckRow& r : p->Rows[page]) r.Tree.clear();
                          // Runs after the trees are cleared, because its Changed signal is what
                          // makes the view show both changes.
                          p->UncheckAll(page);
                        }}});
    // The tree cell's button chooses the row's tree; a click elsewhere on the row toggles its tick.
    connect(Views[page], &QAbstractItemView::clicked, this, [this, p, page](const QModelIndex& i) {
      // The test is on the column, so a click on the cell's text opens the tree choice just like
      // one on the painted button.
      if (i.column() == 2) {
        p->ChooseTree(page, i.row());
        return;
      }
      // The row number is copied, since a model index must not be kept past the handler. The delay
      // lets the view finish its own handling of the click before the toggle resets the model.
      QTimer::singleShot(0, this, [p, page, row = i.row()] { p->Toggle(page, row); });
    });
  }
}

// ---- the field filter's reference ----

TFieldFilterDialog::TFieldFilterDialog(TDialogProgram iProgram, model::IUserPrompt& iPrompt, model::TComponent* iFilter,
                                       QWidget* iParent)
    : QDialog(iParent), FProgram(iProgram), FPrompt(iPrompt), FFilter(iFilter) {
  Named(this, "EditorFieldFilterReferenceForm", "Reference");
  setWindowTitle(LnStr("Reference"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditField = Named(new QLineEdit, "EditField", "Field");
  form->addRow(LnStr("Field"), EditField);
  EditNumber = Named(new QRadioButton(LnStr("Number")), "EditNumber", "Number");
  EditText = Named(new QRadioButton(LnStr("Text")), "EditText", "Text");
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(EditNumber);
  kinds->addWidget(EditText);
  kinds->addStretch(1);
  form->addRow(QString(), kinds);
  layout->addLayout(form);
  AddOkCancel(this, layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TFieldFilterDialog::DoOK);
  // OK is not an auto-default button, so this connection is what makes Enter in the field confirm.
  connect(EditField, &QLineEdit::returnPressed, this, &TFieldFilterDialog::DoOK);
  if (iFilter) {
    EditField->setText(iFilter->Value("Reference").toString());
    const QString kind = iFilter->Value("FilterKind").toString();
    // A filter of any other kind leaves both buttons off, and OK then keeps its FilterKind unless
    // the user picks one.
    EditNumber->setChecked(kind == "fkNumber");
    EditText->setChecked(kind == "fkText");
  }
  setFixedSize(340, 130);
  EditField->setFocus();
}

// A field of blanks only is refused and the dialog stays open. Otherwise " Price " is written as
// "Price" in the studio and with its blanks in the presenter. Without a filter it closes and
// writes nothing.
bool TFieldFilterDialog::DoOK() {
  const QString text = EditField->text();
  if (text.trimmed().isEmpty()) {
    FPrompt.ShowMessage(LnStr("Field is empty."));
    return false;
  }
  if (FFilter) {
    const model::TInspectorTarget target(FFilter);
    // The studio's filter keeps its reference trimmed, the presenter's as typed.
    target.Write("Reference", FProgram == dpStudio ? text.trimmed() : text);
    // The two buttons exclude each other, so at most one of these writes happens. It is a separate
    // write from the reference, and so an undo step of its own.
    if (EditNumber->isChecked()) target.Write("FilterKind", "fkNumber");
    if (EditText->isChecked()) target.Write("FilterKind", "fkText");
  }
  accept();
  return true;
}

}  // namespace zelq::pickers
