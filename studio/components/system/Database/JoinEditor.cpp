/*
 * Edits a database join in a dialog: tables stand as windows on a canvas, fields are dragged
 * between them to join them, and three grids list tables, fields and joins. FDesign is the one
 * state behind it all; user actions change FDesign first, then the Fill methods rebuild the grids
 * from it and Repaint redraws connectors and bold fields. Grid row r therefore stands for entry r
 * of the matching FDesign vector, and a change to a vector needs a refill before the user can act
 * again. LoadJoin must run before the dialog is shown, and only DoOK writes back, through the
 * callback given to LoadJoin. FFilling mutes the editors' handlers while code, not the user, sets
 * their values.
 */
#include "JoinEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DatabaseDialogs.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// Marks a drag that carries one field as "table\nfield" in UTF-8. Tables dragged from the database
// list do not use it; the canvas knows those by their source widget.
const char* const kFieldMime = "application/x-zelq-join-field";

std::string Std(const QString& iText) { return iText.toStdString(); }
QString Qs(const std::string& iText) { return QString::fromStdString(iText); }

// Values and shown texts of the grids' choices.
struct TChoice {
  // Value goes into the design and is kept as the combo box's item data; Caption is only shown,
  // after translation. So "CountDistinct" is stored while "Count Distinct" is read on screen.
  const char* Value;
  const char* Caption;
};
// "None" must stay first: the first table's box offers only the first entry, and ChoiceBox falls
// back to index 0 for a value it does not know.
const TChoice kOuterJoins[] = {{"None", "None"}, {"Left", "Left"}, {"Right", "Right"}, {"Full", "Full"}};
const TChoice kKinds[] = {{"Field", "Field"}, {"Sum", "Sum"}, {"Count", "Count"}, {"CountDistinct", "Count Distinct"},
                          {"Min", "Min"},     {"Max", "Max"}, {"Avg", "Average"}};
const TChoice kOrders[] = {{"None", "None"}, {"Asc", "Ascending"}, {"Desc", "Descending"}};
// FillFields compares these values with "True" letter for letter, so changing their spelling here
// would turn every choice into false there.
const TChoice kBools[] = {{"True", "Yes"}, {"False", "No"}};
const TChoice kEscapes[] = {{"None", "None"}, {"Quotes", "Quotes"}, {"SquareBrackets", "Square Brackets"}};

// Offers the first iCount choices and selects the one whose value equals iValue, ignoring case. An
// unknown value selects the first choice: "Left" with iCount 1 shows "None". The index is set
// before the caller connects its handler, so building a box never writes to the design.
template <std::size_t N>
QComboBox* ChoiceBox(const TChoice (&iChoices)[N], const QString& iValue, std::size_t iCount = N) {
  auto* box = new QComboBox;
  for (std::size_t i = 0; i < iCount; ++i) box->addItem(LnStr(iChoices[i].Caption), QString(iChoices[i].Value));
  const int at = box->findData(iValue, Qt::UserRole, Qt::MatchFixedString);
  box->setCurrentIndex(at < 0 ? 0 : at);
  return box;
}

// Makes an empty grid whose captions are translated. Selection by whole rows matters to
// DeleteRows, which asks the selection model for fully selected rows.
QTableWidget* Grid(const char* iName, const QStringList& iCaptions) {
  auto* grid = Named(new QTableWidget(0, int(iCaptions.size())), iName);
  QStringList shown;
  for (const QString& c : iCaptions) shown << LnStr(c);
  grid->setHorizontalHeaderLabels(shown);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->verticalHeader()->setVisible(false);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// The caller hands the item to a grid with setItem, which then owns it.
QTableWidgetItem* Cell(const QString& iText, bool iEditable) {
  auto* item = new QTableWidgetItem(iText);
  if (!iEditable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// A table window's list: its fields are dragged onto another window's fields to join them.
class TFieldList : public QListWidget {
public:
  // Both references are kept for the list's whole life, so the dialog and the table window must
  // outlive it; the window does so as the list's ancestor.
  TFieldList(TEditorADOJoinForm& iForm, TEditorADOJoinTableForm& iWindow) : FForm(iForm), FWindow(iWindow) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }

protected:
  // Replaces the view's own drag, so the rows stay in the list whatever the drop does. The drag
  // takes over the mime data, and Qt deletes the drag object itself.
  void startDrag(Qt::DropActions) override {
    QListWidgetItem* item = currentItem();
    if (!item) return;
    auto* mime = new QMimeData;
    mime->setData(kFieldMime, (FWindow.Table() + '\n' + item->text()).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::LinkAction);
  }
  // Only from another window's list, onto an item.
  bool Takes(QDropEvent* iEvent) const {
    return iEvent->mimeData()->hasFormat(kFieldMime) && iEvent->source() != this &&
           itemAt(iEvent->position().toPoint());
  }
  // Accepts anywhere over the list, even between items, because Qt sends no move events after a
  // refused enter. Whether an item lies under the pointer is judged later, on each move, by Takes.
  void dragEnterEvent(QDragEnterEvent* iEvent) override {
    if (iEvent->mimeData()->hasFormat(kFieldMime) && iEvent->source() != this) iEvent->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* iEvent) override {
    if (Takes(iEvent))
      iEvent->acceptProposedAction();
    else
      iEvent->ignore();
  }
  // The dragged field becomes side A of the join and the field under the pointer side B.
  void dropEvent(QDropEvent* iEvent) override {
    if (!Takes(iEvent)) return;
    const QStringList source = QString::fromUtf8(iEvent->mimeData()->data(kFieldMime)).split('\n');
    // Exactly two parts are expected, table and field. A name holding a line break would give
    // three and is ignored rather than split wrongly.
    if (source.size() != 2) return;
    FForm.AddJoin(source[0], source[1], FWindow.Table(), itemAt(iEvent->position().toPoint())->text());
    iEvent->acceptProposedAction();
  }
  void paintEvent(QPaintEvent* iEvent) override {
    QListWidget::paintEvent(iEvent);
    // The connectors follow the list's scrolling.
    if (auto* canvas = FForm.Canvas) canvas->viewport()->update();
  }

private:
  TEditorADOJoinForm& FForm;
  TEditorADOJoinTableForm& FWindow;
};

}  // namespace

// ---- a table window ----

TEditorADOJoinTableForm::TEditorADOJoinTableForm(TEditorADOJoinForm& iForm, QWidget* iParent)
    : QMdiSubWindow(iParent), FForm(iForm) {
  setObjectName("EditorADOJoinTableForm");
  setWindowTitle(LnStr("Table"));
  // Closing the window deletes it, so a pointer to it must not be kept across a close; the dialog
  // looks windows up by name each time instead.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // No picture in its title: only the table's name and the close button.
  QPixmap none(16, 16);
  none.fill(Qt::transparent);
  setWindowIcon(QIcon(none));
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ListFields = Named(new TFieldList(iForm, *this), "ListFields");
  LabelStatus = Named(new QLabel, "StatusBar");
  layout->addWidget(ListFields);
  layout->addWidget(LabelStatus);
  setWidget(body);
  setMinimumSize(100, 150);
  // The size of a window whose design entry has none: AddTable resizes only when both stored sizes
  // differ from -1.
  resize(154, 211);
  // A double click inserts one field and asks first when it is already there; Insert All below
  // goes through AddFields, which asks nothing.
  connect(ListFields, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* i) { FForm.AddField(FTable, i->text(), true); });
  // The window's menu: every field at once, or the list in name order.
  ListFields->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* insertAll = new QAction(LnStr("Insert All"), this);
  insertAll->setObjectName("MenuTableInsertAll");
  auto* sort = new QAction(LnStr("Sort"), this);
  sort->setObjectName("MenuTableSort");
  ListFields->addActions({insertAll, sort});
  connect(insertAll, &QAction::triggered, this, [this] {
    QStringList fields;
    // Takes the fields in the order the list shows them, so after Sort they are inserted by name.
    for (int i = 0; i < ListFields->count(); ++i) fields << ListFields->item(i)->text();
    FForm.AddFields(FTable, fields);
  });
  connect(sort, &QAction::triggered, this, [this] { ListFields->sortItems(); });
}

// The name is kept even without a database, so TableWindow still finds the window. Its list is
// then empty, FindField returns null and the canvas draws no connector to it.
void TEditorADOJoinTableForm::LoadTable(TIntADODatabase* iDatabase, const QString& iTable) {
  FTable = iTable;
  setWindowTitle(iTable);
  ListFields->clear();
  if (!iDatabase) return;
  ListFields->addItems(iDatabase->SchemaFieldNames(iTable));
  LabelStatus->setText(LnStr("Fields") + ": " + QString::number(ListFields->count()));
}

// Finds a field ignoring case and surrounding blanks, as TableWindow does for tables: " ID"
// matches "id". Returns null when there is none; the item belongs to the list and is gone after
// the next LoadTable.
QListWidgetItem* TEditorADOJoinTableForm::FindField(const QString& iField) const {
  for (int i = 0; i < ListFields->count(); ++i)
    if (ListFields->item(i)->text().trimmed().compare(iField.trimmed(), Qt::CaseInsensitive) == 0)
      return ListFields->item(i);
  return nullptr;
}

void TEditorADOJoinTableForm::closeEvent(QCloseEvent* iEvent) {
  // Its rows go only while the dialog is shown: closing the dialog keeps the design.
  if (FForm.isVisible()) FForm.DeleteTable(FTable);
  QMdiSubWindow::closeEvent(iEvent);
}

// The connectors are painted by the canvas, not by the window, so a window that moves or changes
// size has to ask the canvas to draw them again.
void TEditorADOJoinTableForm::moveEvent(QMoveEvent* iEvent) {
  QMdiSubWindow::moveEvent(iEvent);
  if (FForm.Canvas) FForm.Canvas->viewport()->update();
}

void TEditorADOJoinTableForm::resizeEvent(QResizeEvent* iEvent) {
  QMdiSubWindow::resizeEvent(iEvent);
  if (FForm.Canvas) FForm.Canvas->viewport()->update();
}

// ---- the canvas ----

TJoinCanvas::TJoinCanvas(TEditorADOJoinForm& iForm) : FForm(iForm) {
  setObjectName("Canvas");
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setBackground(palette().base());
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

// Draws each join as a line of three pieces between the two fields. It paints on the viewport,
// whose children the table windows are, so the windows cover the lines where they cross. A join is
// passed over while either of its windows or fields is not found.
void TJoinCanvas::paintEvent(QPaintEvent* iEvent) {
  QMdiArea::paintEvent(iEvent);
  // While Moving() holds, no connectors are drawn; SetMoving repaints at both changes, so they
  // vanish and return at once.
  if (FForm.Moving()) return;
  QPainter p(viewport());
  p.setPen(QPen(palette().text().color(), 2));
  for (const sqljoin::TJoinLink& j : FForm.Design().Joins) {
    TEditorADOJoinTableForm* a = FForm.TableWindow(Qs(j.TableA));
    TEditorADOJoinTableForm* b = FForm.TableWindow(Qs(j.TableB));
    QListWidgetItem* fa = a ? a->FindField(Qs(j.FieldA)) : nullptr;
    QListWidgetItem* fb = b ? b->FindField(Qs(j.FieldB)) : nullptr;
    if (!fa || !fb) continue;
    // Each side's anchor at its item's middle, on the edge facing the other window, and a
    // point outside it towards the other.
    auto anchor = [&](TEditorADOJoinTableForm* iWindow, QListWidgetItem* iItem, TEditorADOJoinTableForm* iOther,
                      QPoint& oOuter) {
      QListWidget* list = iWindow->ListFields;
      const QRect r = list->visualItemRect(iItem);
      // A field scrolled out of sight keeps its connector at the list's upper or lower edge: an
      // item centre at -30 gives -28, held to 0.
      const int y = std::clamp(r.center().y() + 2, 0, std::max(0, list->viewport()->height()));
      // The window further left uses its right edge and the other its left edge. With equal x both
      // use their right edge, so the line runs round the outside of the two.
      const bool right = iWindow->x() <= iOther->x();
      const QPoint local(right ? list->viewport()->width() : 0, y);
      const QPoint at = list->viewport()->mapTo(viewport(), local);
      // Half the width the list does not fill, taken as the window's side frame. The outer point
      // lies 8 pixels beyond it: a window 154 wide with a list of 146 gives 4, so the line bends
      // 12 pixels from the list's edge.
      const int frame = (iWindow->width() - list->width()) / 2;
      oOuter = at + QPoint((right ? 1 : -1) * (8 + frame), 0);
      return at;
    };
    QPoint outerA, outerB;
    const QPoint pa = anchor(a, fa, b, outerA), pb = anchor(b, fb, a, outerB);
    p.drawPolyline(QPolygon{pa, outerA, outerB, pb});
  }
}

// Only the dialog's own table list may drop here; fields dragged between table windows have a
// different source and are left to the lists.
void TJoinCanvas::dragEnterEvent(QDragEnterEvent* iEvent) {
  if (iEvent->source() == FForm.GridDatabaseTablesView) iEvent->acceptProposedAction();
}

void TJoinCanvas::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (iEvent->source() == FForm.GridDatabaseTablesView) iEvent->acceptProposedAction();
}

void TJoinCanvas::dropEvent(QDropEvent* iEvent) {
  if (iEvent->source() != FForm.GridDatabaseTablesView) return;
  FForm.DropTables(iEvent->position().toPoint());
  iEvent->acceptProposedAction();
}

// ---- the dialog ----

TEditorADOJoinForm::TEditorADOJoinForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorADOJoinForm", "ADO Join", iPrompt, iParent) {
  // The cast is unchecked: the base class must already have given the dialog a box layout.
  auto* body = static_cast<QBoxLayout*>(layout());
  auto* split = SplitterPages = Named(new QSplitter(Qt::Vertical), "Splitter");
  auto* top = SplitterTables = Named(new QSplitter(Qt::Horizontal), "SplitterTables");
  GridDatabaseTablesView = Grid("GridDatabaseTablesView", {"Table"});
  GridDatabaseTablesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridDatabaseTablesView->setSortingEnabled(true);
  GridDatabaseTablesView->setDragEnabled(true);
  Canvas = new TJoinCanvas(*this);
  // The list's find panel, always shown: the tables holding its text stay.
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  FindPanel = Named(new QLineEdit, "FindPanel", "Find");
  FindPanel->setPlaceholderText(LnStr("Find"));
  FindPanel->setClearButtonEnabled(true);
  listLayout->addWidget(FindPanel);
  listLayout->addWidget(GridDatabaseTablesView, 1);
  // Hides rows instead of removing them, so the table list is read only in LoadJoin. Blanks around
  // the text are ignored, and an empty text shows every table again.
  connect(FindPanel, &QLineEdit::textChanged, this, [this](const QString& iText) {
    for (int r = 0; r < GridDatabaseTablesView->rowCount(); ++r)
      GridDatabaseTablesView->setRowHidden(
          r, !GridDatabaseTablesView->item(r, 0)->text().contains(iText.trimmed(), Qt::CaseInsensitive));
  });
  top->addWidget(list);
  top->addWidget(Canvas);
  top->setStretchFactor(1, 1);
  top->setSizes({180, 700});
  PageControl = Named(new QTabWidget, "PageControl");
  GridTablesView = Grid("GridTablesView", {"Table", "Outer Join"});
  GridFieldsView = Grid("GridFieldsView", {"Table", "Field", "Alias", "Kind", "Sort", "Visible", "Invert", "Filter"});
  GridJoinsView = Grid("GridJoinsView", {"Source Table", "Source Field", "Destination Table", "Destination Field"});
  GridJoinsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PageControl->addTab(Bar(GridTablesView), LnStr("Tables"));
  PageControl->addTab(Bar(GridFieldsView), LnStr("Fields"));
  PageControl->addTab(Bar(GridJoinsView), LnStr("Joins"));
  auto* options = Named(new QWidget, "PageOptions");
  auto* optionsLayout = new QVBoxLayout(options);
  EditDistinct = Named(new QCheckBox(LnStr("Distinct")), "EditDistinct", "Distinct");
  EditFromBrackets = Named(new QCheckBox("\"From\" " + LnStr("with brackets")), "EditFromBrackets", "From");
  EditEscapeChars = Named(ChoiceBox(kEscapes, "None"), "EditEscapeChars", "Escape Chars");
  auto* escapeRow = new QHBoxLayout;
  escapeRow->addWidget(new QLabel(LnStr("Escape Chars")));
  escapeRow->addWidget(EditEscapeChars, 1);
  optionsLayout->addWidget(EditDistinct);
  optionsLayout->addWidget(EditFromBrackets);
  optionsLayout->addLayout(escapeRow);
  optionsLayout->addStretch(1);
  PageControl->addTab(options, LnStr("Options"));
  split->addWidget(top);
  split->addWidget(PageControl);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  body->addWidget(split, 1);
  MenuJoinShowSQL = Named(new QPushButton(LnStr("Show SQL")), "MenuJoinShowSQL", "Show SQL");
  // Without this the button could become the dialog's default and be pressed by Enter in an edit
  // field.
  MenuJoinShowSQL->setAutoDefault(false);
  AddDialogButtons(*this, {MenuJoinShowSQL, ButtonOK, ButtonCancel}, false);
  connect(MenuJoinShowSQL, &QPushButton::clicked, this, [this] { ShowSQL(); });
  for (QWidget* w : {static_cast<QWidget*>(EditDistinct), static_cast<QWidget*>(EditFromBrackets)})
    connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this] { TakeOptions(); });
  connect(EditEscapeChars, &QComboBox::currentIndexChanged, this, [this] { TakeOptions(); });
  connect(GridDatabaseTablesView, &QTableWidget::itemDoubleClicked, this,
          [this](QTableWidgetItem* i) { AddTable(GridDatabaseTablesView->item(i->row(), 0)->text()); });
  // Typed cells go into the design at once.
  connect(GridFieldsView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
    if (FFilling || i->row() >= int(FDesign.Fields.size())) return;
    sqljoin::TJoinField& f = FDesign.Fields[std::size_t(i->row())];
    if (i->column() == 2) f.Alias = Std(i->text());
    if (i->column() == 7) f.Filter = Std(i->text());
  });
  resize(900, 640);
  // Must come last: it reads or sets the splitters, the pages and all four grids, which have to
  // exist by then.
  KeepLayout(false);
}

// Saves or restores the layout. Saving writes the pane sizes directly; restoring only remembers
// them, since the splitters have no real sizes until showEvent applies them. A stored size of 0
// stands for none.
void TEditorADOJoinForm::KeepLayout(bool iSave) {
  const std::vector<QAbstractItemView*> grids{GridDatabaseTablesView, GridTablesView, GridFieldsView, GridJoinsView};
  KeepDialogLayout(*this, grids, nullptr, iSave);
  const std::string section = "Form\\" + objectName().toStdString();
  client::TIniStore store = inspector::LoadEditorStore();
  if (iSave) {
    store.WriteInteger(section, "GridDatabaseTables\\Width", SplitterTables->sizes()[0]);
    store.WriteInteger(section, "PageControl\\Height", SplitterPages->sizes()[1]);
    store.WriteInteger(section, "PageControl\\ActivePage", PageControl->currentIndex());
    inspector::SaveEditorStore(store);
    return;
  }
  const int page = store.ReadInteger(section, "PageControl\\ActivePage", 0);
  // The stored page is used only if such a page exists, so a changed or damaged value leaves the
  // first page in front.
  if (page >= 0 && page < PageControl->count()) PageControl->setCurrentIndex(page);
  FStoredWidth = store.ReadInteger(section, "GridDatabaseTables\\Width", 0);
  FStoredHeight = store.ReadInteger(section, "PageControl\\Height", 0);
}

void TEditorADOJoinForm::showEvent(QShowEvent* iEvent) {
  TValueDialog::showEvent(iEvent);
  // The splitters know their room only once shown; stored sizes are input, taken only where
  // they leave the canvas some room.
  if (FSized) return;
  FSized = true;
  const QList<int> tables = SplitterTables->sizes(), pages = SplitterPages->sizes();
  const int across = tables[0] + tables[1], down = pages[0] + pages[1];
  // With 880 pixels across, a stored width of 300 gives 300 and 580, while 830 or more is refused
  // and the constructor's proportions stay.
  if (FStoredWidth > 0 && FStoredWidth < across - 50) SplitterTables->setSizes({FStoredWidth, across - FStoredWidth});
  if (FStoredHeight > 0 && FStoredHeight < down - 50) SplitterPages->setSizes({down - FStoredHeight, FStoredHeight});
}

// OK, Cancel and closing the dialog all end here, so the layout is kept even when the join is not.
// It is saved before the base class hides the dialog.
void TEditorADOJoinForm::done(int iResult) {
  KeepLayout(true);
  TValueDialog::done(iResult);
}

// Wraps a grid in a page with its move and delete buttons. The buttons' object names are cut from
// the grid's: "GridTablesView" without its first four and last four letters gives "Tables", hence
// "MenuTablesFirst". A grid passed here must follow that pattern.
QWidget* TEditorADOJoinForm::Bar(QTableWidget* iGrid) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout;
  const QString base = iGrid->objectName().mid(4).chopped(4);  // "Tables", "Fields", "Joins"
  // The order is a contract with MoveRow, which gets the index and not the word: 0 First, 1 Up, 2
  // Down, 3 Last.
  const char* const moves[] = {"First", "Up", "Down", "Last"};
  for (int m = 0; m < 4; ++m) {
    auto* b = Named(new QPushButton(LnStr(moves[m])), "Menu" + base + moves[m], moves[m]);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, iGrid, m] { MoveRow(iGrid, m); });
    bar->addWidget(b);
  }
  auto* remove = Named(new QPushButton(LnStr("Delete")), "Menu" + base + "Delete", "Delete");
  remove->setAutoDefault(false);
  connect(remove, &QPushButton::clicked, this, [this, iGrid] { DeleteRows(iGrid); });
  bar->addWidget(remove);
  bar->addStretch(1);
  layout->addLayout(bar);
  layout->addWidget(iGrid, 1);
  return page;
}

// Fills the dialog from the join's stored values. The join is kept by address and used again in
// DoOK, so it must outlive the dialog.
void TEditorADOJoinForm::LoadJoin(TIntADOJoin& iJoin, std::function<bool(const QString&, const QVariant&)> iWrite) {
  FJoin = &iJoin;
  FWrite = std::move(iWrite);
  FDatabase = iJoin.Database();
  setWindowTitle(LnStr("ADO Join") + ": " + iJoin.Name());
  // Sorting is off while rows are added, because a sorted grid may move a row as soon as its item
  // is set, and r would then name another row.
  GridDatabaseTablesView->setSortingEnabled(false);
  GridDatabaseTablesView->setRowCount(0);
  if (FDatabase) {
    for (const QString& line : FDatabase->Value("Tables").toStringList()) {
      if (line.trimmed().isEmpty()) continue;
      const int r = GridDatabaseTablesView->rowCount();
      GridDatabaseTablesView->insertRow(r);
      GridDatabaseTablesView->setItem(r, 0, Cell(line.trimmed(), false));
    }
    // The table windows list the columns: the connection opens for them.
    FDatabase->SetActive(true);
  }
  GridDatabaseTablesView->setSortingEnabled(true);
  GridDatabaseTablesView->sortByColumn(0, Qt::AscendingOrder);
  auto lines = [&](const char* iName) {
    sqljoin::TLines out;
    for (const QString& l : iJoin.Value(iName).toStringList()) out.push_back(Std(l));
    return out;
  };
  // Windows of an earlier load go first: AddTable refuses a name that still has a window. They are
  // deleted rather than closed, so closeEvent does not run and touch the design.
  for (TEditorADOJoinTableForm* w : TableWindows()) delete w;
  FDesign = sqljoin::TJoinDesign();
  // Each table goes through AddTable, which makes both its design entry and its window. A name
  // stored twice brings up the message and only its first entry is kept.
  for (const sqljoin::TJoinTable& t : sqljoin::ReadTables(lines("Tables")))
    AddTable(Qs(t.Table), Qs(t.OuterJoin), t.Top, t.Left, t.Height, t.Width);
  FDesign.Fields = sqljoin::ReadFields(lines("Fields"));
  for (const sqljoin::TJoinLink& j : sqljoin::ReadJoins(lines("Joins"))) FDesign.AddJoin(j);
  // Set only after the AddTable calls, since each of them refills the grids and thereby sets
  // FFilling back to false.
  FFilling = true;
  EditDistinct->setChecked(iJoin.Value("Distinct").toBool());
  EditFromBrackets->setChecked(iJoin.Value("FromBrackets").toBool());
  const int escape =
      EditEscapeChars->findData(iJoin.Value("EscapeChars").toString(), Qt::UserRole, Qt::MatchFixedString);
  // An unknown value gives -1, which leaves the box without a choice; TakeOptions then stores an
  // empty string rather than the first entry.
  EditEscapeChars->setCurrentIndex(escape);
  FFilling = false;
  // The handlers were muted above, so the options are copied into the design here by hand.
  TakeOptions();
  FillGrids();
  for (QTableWidget* g : {GridTablesView, GridFieldsView, GridJoinsView})
    if (g->rowCount()) g->setCurrentCell(0, 0);
}

// Looks a window up by table name, ignoring case and surrounding blanks, and returns null when
// there is none. The windows themselves are the register, so no separate list has to be kept in
// step.
TEditorADOJoinTableForm* TEditorADOJoinForm::TableWindow(const QString& iTable) const {
  for (TEditorADOJoinTableForm* w : TableWindows())
    if (w->Table().trimmed().compare(iTable.trimmed(), Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

std::vector<TEditorADOJoinTableForm*> TEditorADOJoinForm::TableWindows() const {
  std::vector<TEditorADOJoinTableForm*> out;
  for (QMdiSubWindow* w : Canvas->subWindowList())
    if (auto* t = qobject_cast<TEditorADOJoinTableForm*>(w)) out.push_back(t);
  return out;
}

// Adds a table to the design and opens its window. False means nothing was added: either a window
// of that name is open, which is told to the user, or the design refused the table, which is not.
bool TEditorADOJoinForm::AddTable(const QString& iTable, const QString& iOuterJoin, int iTop, int iLeft, int iHeight,
                                  int iWidth) {
  if (TableWindow(iTable)) {
    FPrompt.ShowMessage(LnStr("Table already exists."));
    return false;
  }
  // iTop and iLeft count from the canvas's scrolled origin, not from its visible corner.
  sqljoin::TJoinTable t;
  t.Table = Std(iTable);
  t.OuterJoin = Std(iOuterJoin);
  t.Top = iTop;
  t.Left = iLeft;
  t.Height = iHeight;
  t.Width = iWidth;
  if (!FDesign.AddTable(t)) return false;
  // The position is read back from the design entry, not from the arguments. The reference points
  // into the Tables vector, so no table may be added or removed while it is in use.
  const sqljoin::TJoinTable& placed = FDesign.Tables.back();
  auto* window = new TEditorADOJoinTableForm(*this, nullptr);
  Canvas->addSubWindow(window);
  window->LoadTable(FDatabase, iTable);
  // Turns canvas coordinates into visible ones: Left 300 with the canvas scrolled by 120 puts the
  // window at x 180. DoOK adds the scroll value back and so stores 300 again.
  const int x = placed.Left - Canvas->horizontalScrollBar()->value(),
            y = placed.Top - Canvas->verticalScrollBar()->value();
  window->move(x, y);
  if (placed.Height != -1 && placed.Width != -1)
    window->resize(std::max(100, placed.Width), std::max(150, placed.Height));
  window->show();
  FillGrids();
  // While LoadJoin fills a dialog not yet shown, the restored page must stay in front; only a
  // table the user adds brings up its row.
  if (isVisible()) {
    GridTablesView->setCurrentCell(GridTablesView->rowCount() - 1, 0);
    PageControl->setCurrentIndex(0);
  }
  return true;
}

void TEditorADOJoinForm::DeleteTable(const QString& iTable) {
  // Nothing is deleted while the dialog is hidden, so windows that go down with it leave the
  // design whole.
  if (!isVisible()) return;
  FDesign.DeleteTable(Std(iTable));
  FillGrids();
}

void TEditorADOJoinForm::AddField(const QString& iTable, const QString& iField, bool iFind) {
  // Answer 0 means insert; any other leaves the design as it was. The question comes only with
  // iFind set and the field already listed.
  if (iFind && FDesign.FindField(Std(iTable), Std(iField)) >= 0 &&
      FPrompt.Ask(LnStr("Field already exists. Insert anyway?"), false) != 0)
    return;
  sqljoin::TJoinField f;
  f.Table = Std(iTable);
  f.Field = Std(iField);
  FDesign.AddField(f);
  FillFields();
  if (isVisible()) {
    GridFieldsView->setCurrentCell(GridFieldsView->rowCount() - 1, 1);
    PageControl->setCurrentIndex(1);
  }
}

void TEditorADOJoinForm::AddFields(const QString& iTable, const QStringList& iFields) {
  if (iFields.isEmpty()) return;
  std::vector<std::string> names;
  for (const QString& f : iFields) names.push_back(Std(f));
  const int last = FDesign.AddFields(Std(iTable), names);
  FillFields();
  // The index returned by the design is held at 0 or above, so that a negative one still selects
  // the first row.
  GridFieldsView->setCurrentCell(std::max(0, last), 1);
  PageControl->setCurrentIndex(1);
}

void TEditorADOJoinForm::DropTables(const QPoint& iAt) {
  // The names are collected before any table is added, because AddTable may show a message and let
  // the selection change meanwhile.
  QStringList tables;
  for (const QModelIndex& i : GridDatabaseTablesView->selectionModel()->selectedRows())
    tables << GridDatabaseTablesView->item(i.row(), 0)->text();
  // The window stands where the table fell, in the canvas's own coordinates.
  for (const QString& t : tables)
    AddTable(t, "None", iAt.y() + Canvas->verticalScrollBar()->value(),
             iAt.x() + Canvas->horizontalScrollBar()->value());
}

void TEditorADOJoinForm::AddJoin(const QString& iTableA, const QString& iFieldA, const QString& iTableB,
                                 const QString& iFieldB) {
  // A negative result selects no row; the grid is refilled either way.
  const int at = FDesign.AddJoin({Std(iTableA), Std(iFieldA), Std(iTableB), Std(iFieldB)});
  FillJoins();
  if (at >= 0 && isVisible()) {
    GridJoinsView->setCurrentCell(at, 0);
    PageControl->setCurrentIndex(2);
  }
  Repaint();
}

void TEditorADOJoinForm::MoveRow(QTableWidget* iGrid, int iWhere) {
  const int row = iGrid->currentRow();
  const int count = iGrid->rowCount();
  if (row < 0 || count == 0) return;
  // For row 2 of five, First, Up, Down and Last give 0, 1, 3 and 4. Up on the first row and Down
  // on the last fall outside and are dropped by the next line.
  const int target = iWhere == 0 ? 0 : iWhere == 1 ? row - 1 : iWhere == 2 ? row + 1 : count - 1;
  if (target < 0 || target >= count) return;
  if (iGrid == GridTablesView)
    FDesign.ExchangeTables(row, target);
  else if (iGrid == GridFieldsView)
    FDesign.ExchangeFields(row, target);
  else
    FDesign.ExchangeJoins(row, target);
  FillGrids();
  // The current cell follows the moved entry, so pressing Up or Down repeatedly carries the same
  // one along.
  iGrid->setCurrentCell(target, iGrid->currentColumn() < 0 ? 0 : iGrid->currentColumn());
}

void TEditorADOJoinForm::DeleteRows(QTableWidget* iGrid) {
  std::vector<int> rows;
  for (const QModelIndex& i : iGrid->selectionModel()->selectedRows()) rows.push_back(i.row());
  // Without a fully selected row the current one is deleted, as after a move by keyboard or from
  // code.
  if (rows.empty() && iGrid->currentRow() >= 0) rows.push_back(iGrid->currentRow());
  // Highest row first, so that an erase does not shift the rows still to come: for 1 and 3, row 3
  // goes before row 1.
  std::sort(rows.rbegin(), rows.rend());
  if (iGrid == GridTablesView) {
    // The names first: closing a window changes the rows.
    QStringList names;
    for (int r : rows) names << Qs(FDesign.Tables[std::size_t(r)].Table);
    for (const QString& n : names) {
      FDesign.DeleteTable(Std(n));
      // Deleted, not closed: closeEvent would call DeleteTable a second time for a table already
      // taken from the design.
      if (TEditorADOJoinTableForm* w = TableWindow(n)) delete w;
    }
  } else if (iGrid == GridFieldsView) {
    for (int r : rows) FDesign.Fields.erase(FDesign.Fields.begin() + r);
  } else {
    for (int r : rows) FDesign.Joins.erase(FDesign.Joins.begin() + r);
  }
  FillGrids();
  Repaint();
}

// Copies all three options whichever of them changed, so one handler serves every control.
void TEditorADOJoinForm::TakeOptions() {
  if (FFilling) return;
  FDesign.Options.Distinct = EditDistinct->isChecked();
  FDesign.Options.FromBrackets = EditFromBrackets->isChecked();
  FDesign.Options.EscapeChars =
      EditEscapeChars->currentIndex() < 0 ? "" : Std(EditEscapeChars->currentData().toString());
}

QStringList TEditorADOJoinForm::BuildSQL() const {
  QStringList lines;
  for (const std::string& l : FDesign.BuildSQL()) lines << Qs(l);
  return lines;
}

void TEditorADOJoinForm::ShowSQL() {
  const QString sql = BuildSQL().join("\n");
  // The text also replaces the clipboard's content, ready to be pasted elsewhere.
  QApplication::clipboard()->setText(sql);
  FPrompt.ShowMessage(sql);
}

void TEditorADOJoinForm::SetMoving(bool iMove) {
  FMove = iMove;
  Repaint();
}

// Must follow each change to the joins: the connectors are drawn from FDesign, but the bold fonts
// are stored in the list items and stay as they are until set again here.
void TEditorADOJoinForm::Repaint() {
  Canvas->viewport()->update();
  for (TEditorADOJoinTableForm* w : TableWindows()) {
    // A field of any join is bold.
    for (int i = 0; i < w->ListFields->count(); ++i) {
      QListWidgetItem* item = w->ListFields->item(i);
      QFont f = item->font();
      f.setBold(FDesign.FindJoin(Std(w->Table()), Std(item->text())));
      item->setFont(f);
    }
  }
}

void TEditorADOJoinForm::FillGrids() {
  FillTables();
  FillFields();
  FillJoins();
  Repaint();
}

void TEditorADOJoinForm::FillTables() {
  FFilling = true;
  GridTablesView->setRowCount(int(FDesign.Tables.size()));
  for (int r = 0; r < int(FDesign.Tables.size()); ++r) {
    const sqljoin::TJoinTable& t = FDesign.Tables[std::size_t(r)];
    // setItem and setCellWidget replace what the cell held before, and the grid deletes the old
    // item or box.
    GridTablesView->setItem(r, 0, Cell(Qs(t.Table), false));
    // The first table is never outer-joined: its editor offers only "None".
    QComboBox* box = ChoiceBox(kOuterJoins, Qs(t.OuterJoin), r == 0 ? 1 : std::size(kOuterJoins));
    box->setObjectName("EditOuterJoin");
    // The row number is captured, not a reference to the table, since the vector may move its
    // entries when it grows. It stays right because every change of order refills the grid with
    // new boxes.
    connect(box, &QComboBox::currentIndexChanged, this, [this, r, box] {
      if (!FFilling && r < int(FDesign.Tables.size()))
        FDesign.Tables[std::size_t(r)].OuterJoin = Std(box->currentData().toString());
    });
    GridTablesView->setCellWidget(r, 1, box);
  }
  FFilling = false;
}

void TEditorADOJoinForm::FillFields() {
  FFilling = true;
  GridFieldsView->setRowCount(int(FDesign.Fields.size()));
  for (int r = 0; r < int(FDesign.Fields.size()); ++r) {
    // This reference serves only to fill the row; the handlers below look the entry up again by
    // number when the user chooses.
    const sqljoin::TJoinField& f = FDesign.Fields[std::size_t(r)];
    GridFieldsView->setItem(r, 0, Cell(Qs(f.Table), false));
    GridFieldsView->setItem(r, 1, Cell(Qs(f.Field), false));
    GridFieldsView->setItem(r, 2, Cell(Qs(f.Alias), true));
    GridFieldsView->setItem(r, 7, Cell(Qs(f.Filter), true));
    // Puts a box into a column and ties it to one member of the field through iSet, so the four
    // choice columns share the same guards.
    auto choice = [&](int iColumn, QComboBox* iBox, std::function<void(sqljoin::TJoinField&, const QString&)> iSet) {
      connect(iBox, &QComboBox::currentIndexChanged, this, [this, r, iBox, iSet] {
        if (!FFilling && r < int(FDesign.Fields.size()))
          iSet(FDesign.Fields[std::size_t(r)], iBox->currentData().toString());
      });
      GridFieldsView->setCellWidget(r, iColumn, iBox);
    };
    choice(3, ChoiceBox(kKinds, Qs(f.Kind)), [](sqljoin::TJoinField& o, const QString& v) { o.Kind = Std(v); });
    choice(4, ChoiceBox(kOrders, Qs(f.Order)), [](sqljoin::TJoinField& o, const QString& v) { o.Order = Std(v); });
    choice(5, ChoiceBox(kBools, f.Visible ? "True" : "False"),
           [](sqljoin::TJoinField& o, const QString& v) { o.Visible = v == "True"; });
    choice(6, ChoiceBox(kBools, f.Invert ? "True" : "False"),
           [](sqljoin::TJoinField& o, const QString& v) { o.Invert = v == "True"; });
  }
  FFilling = false;
}

// Sets no FFilling: the joins grid is read-only and has no change handler that filling could wake.
void TEditorADOJoinForm::FillJoins() {
  GridJoinsView->setRowCount(int(FDesign.Joins.size()));
  for (int r = 0; r < int(FDesign.Joins.size()); ++r) {
    const sqljoin::TJoinLink& j = FDesign.Joins[std::size_t(r)];
    const std::string* parts[] = {&j.TableA, &j.FieldA, &j.TableB, &j.FieldB};
    for (int c = 0; c < 4; ++c) GridJoinsView->setItem(r, c, Cell(Qs(*parts[c]), false));
  }
}

// Writes the design back and closes the dialog. Any answer but 0 to the question about tables not
// joined returns to the dialog with nothing written.
void TEditorADOJoinForm::DoOK() {
  if (FDesign.SomeTableNotJoined() && FPrompt.Ask(LnStr("Some tables are not joined. Save anyway?"), false) != 0)
    return;
  if (FJoin && FWrite) {
    // The dataset is closed before the first value changes, so it is not open while its definition
    // is replaced piece by piece.
    FJoin->CloseDataset();
    // Where each window stands on the canvas now.
    std::vector<sqljoin::TJoinTable> tables;
    // Works on copies, leaving the design's own positions alone. A table without a window is left
    // out of what is written.
    for (sqljoin::TJoinTable t : FDesign.Tables) {
      TEditorADOJoinTableForm* w = TableWindow(Qs(t.Table));
      if (!w) continue;
      // The reverse of the conversion in AddTable, so a window comes back to the same spot however
      // far the canvas is scrolled now.
      t.Top = w->y() + Canvas->verticalScrollBar()->value();
      t.Left = w->x() + Canvas->horizontalScrollBar()->value();
      t.Height = w->height();
      t.Width = w->width();
      tables.push_back(std::move(t));
    }
    auto lines = [](const sqljoin::TLines& iLines) {
      QStringList out;
      for (const std::string& l : iLines) out << Qs(l);
      return out;
    };
    FWrite("Tables", lines(sqljoin::WriteTables(tables)));
    FWrite("Fields", lines(sqljoin::WriteFields(FDesign.Fields)));
    FWrite("Joins", lines(sqljoin::WriteJoins(FDesign.Joins)));
    FWrite("Distinct", FDesign.Options.Distinct);
    FWrite("FromBrackets", FDesign.Options.FromBrackets);
    FWrite("EscapeChars", Qs(FDesign.Options.EscapeChars));
    // The SQL is written last, after the parts it is built from. It comes from the same FDesign,
    // so it agrees with them.
    FWrite("Text", BuildSQL());
  }
  accept();
}

// Runs the dialog on the join and returns true only when it was accepted. The dialog lives inside
// this call, so iJoin and iPrompt need to last no longer than that. ShowDatabaseDialog supplies
// the function that shows it.
bool EditJoin(TIntADOJoin& iJoin, model::IUserPrompt& iPrompt, QWidget* iParent,
              std::function<bool(const QString&, const QVariant&)> iWrite) {
  TEditorADOJoinForm dialog(iPrompt, iParent);
  dialog.LoadJoin(iJoin, std::move(iWrite));
  return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
}

}  // namespace zelq::studio
