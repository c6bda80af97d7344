/*
 * Creates or edits a table: its name, its captions and its fields, which are picked from the
 * dimensions on the left or typed in as numbers and texts. FRows holds the fields, and ShowRows()
 * brings the grid in line with it. FNew decides how changes travel: for a new table they alter
 * FRows alone and OK sends them together, while for an existing table a field change goes out at
 * once through Send(), which then reloads FRows. LoadNewTable() or LoadEditTable() has to run
 * before the window is used, as they set FNew.
 */
#include "zelq/studio/DatabaseTableForm.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseFieldForm.h"
#include "zelq/studio/DatabaseFieldsForm.h"
#include "zelq/studio/FieldGrid.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The field grid as shown: kind word and name.
class TFieldsExport : public data::IExportSource {
public:
  // Keeps a reference, so the rows have to outlive the export.
  explicit TFieldsExport(const std::vector<client::TFieldRow>& iRows) : FRows(iRows) {}
  int ColumnCount() const override { return 2; }
  std::string Header(int iColumn) const override { return LnStr(iColumn ? "Name" : "Kind").toStdString(); }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return int(FRows.size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  // Column 0 is the word for the kind, column 1 the name. Both are copied to iScratch, and the
  // view returned is valid as long as that string is unchanged.
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    const client::TFieldRow& r = FRows[std::size_t(iRow)];
    iScratch = iColumn ? r.Name : FieldKindWord(r.Sort).toStdString();
    return iScratch;
  }
  bool Number(int, int, double&) const override { return false; }

private:
  const std::vector<client::TFieldRow>& FRows;
};

}  // namespace

TDatabaseTableForm::TDatabaseTableForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseTableForm", "Table");
  // The window deletes itself once closed, so a pointer to it needs a check before any use after
  // exec().
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Table"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(552, 400);
  resize(720, 560);
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(NameCaptionsPanel(this, "Table", "Table", EditTable, EditCaptions));

  Splitter = Named(new QSplitter(this), "Splitter");
  PanelLeft = Named(new QWidget(Splitter), "PanelLeft");
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarDimensions = AdminBar("BarDimensions", "Dimensions", PanelLeft);
  MenuDimensionsNew = AdminAction(*this, "MenuDimensionsNew", "New", BarDimensions);
  // Tested once, here: the opener for new dimensions has to be installed before this window is
  // built, or New stays disabled.
  MenuDimensionsNew->setEnabled(HasOpener("DatabaseDimensionForm.LoadNewDimension"));
  left->addWidget(BarDimensions);
  TreeDimensions = Named(new QTreeWidget(PanelLeft), "TreeDimensions", "Dimensions");
  TreeDimensions->setColumnCount(1);
  TreeDimensions->setHeaderLabels({LnStr("Dimension")});
  TreeDimensions->setRootIsDecorated(false);
  TreeDimensions->setSortingEnabled(true);
  TreeDimensions->sortByColumn(0, Qt::AscendingOrder);
  TreeDimensions->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeDimensions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeDimensions->setDragEnabled(true);
  TreeDimensions->setDragDropMode(QAbstractItemView::DragOnly);
  left->addWidget(TreeDimensions, 1);

  auto* right = Named(new QWidget(Splitter), "PanelRight");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  BarFields = AdminBar("BarFields", "Fields", right);
  auto* newMenu = new QMenu(this);
  newMenu->setObjectName("MenuFieldsNewMenu");
  MenuFieldsNewNumbers = AdminAction(*this, "MenuFieldsNewNumbers", "Numbers");
  MenuFieldsNewTexts = AdminAction(*this, "MenuFieldsNewTexts", "Texts");
  newMenu->addAction(MenuFieldsNewNumbers);
  newMenu->addAction(MenuFieldsNewTexts);
  QAction* menuNew = AdminAction(*this, "MenuFieldsNew", "New", BarFields);
  menuNew->setMenu(newMenu);
  // MenuFieldsNew has no handler of its own, so a plain click has to open its menu at once.
  if (auto* b = qobject_cast<QToolButton*>(BarFields->widgetForAction(menuNew)))
    b->setPopupMode(QToolButton::InstantPopup);
  MenuFieldsEdit = AdminAction(*this, "MenuFieldsEdit", "Edit", BarFields);
  MenuFieldsDelete = AdminAction(*this, "MenuFieldsDelete", "Delete", BarFields);
  MenuFieldsExport = AdminAction(*this, "MenuFieldsExport", "Export", BarFields);
  BarFields->addSeparator();
  MenuFieldsCopy = Named(new QComboBox(BarFields), "MenuFieldsCopy", "Copy");
  MenuFieldsCopy->setMinimumContentsLength(12);
  MenuFieldsCopy->setToolTip(LnStr("Copy"));
  // This action stands for the combo box in the bar; LoadEditTable() needs it to take the box out.
  MenuFieldsCopyAction = BarFields->addWidget(MenuFieldsCopy);
  BarFields->addSeparator();
  MenuFieldsUp = AdminAction(*this, "MenuFieldsUp", "Up", BarFields);
  MenuFieldsDown = AdminAction(*this, "MenuFieldsDown", "Down", BarFields);
  rightLayout->addWidget(BarFields);
  GridFieldsView = FieldGrid(*this, right, MenuFieldsEdit, MenuFieldsDelete, PopupFields);
  GridFieldsView->viewport()->setAcceptDrops(true);
  GridFieldsView->viewport()->installEventFilter(this);
  GridFieldsView->installEventFilter(this);
  // Only now: the filter reads both.
  TreeDimensions->installEventFilter(this);
  rightLayout->addWidget(GridFieldsView, 1);
  Splitter->addWidget(PanelLeft);
  Splitter->addWidget(right);
  Splitter->setStretchFactor(1, 1);
  layout->addWidget(Splitter, 1);

  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  // The window handles neither Enter nor Escape.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonCancel, ButtonOK}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseTableForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseTableForm::ButtonCancelClick);
  connect(TreeDimensions, &QTreeWidget::itemDoubleClicked, this, [this] { AddDimension(); });
  connect(MenuDimensionsNew, &QAction::triggered, this, &TDatabaseTableForm::MenuDimensionsNewClick);
  connect(MenuFieldsNewNumbers, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsNewNumbersClick);
  connect(MenuFieldsNewTexts, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsNewTextsClick);
  connect(MenuFieldsEdit, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsEditClick);
  connect(MenuFieldsDelete, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsDeleteClick);
  connect(MenuFieldsExport, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsExportClick);
  connect(MenuFieldsUp, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsUpClick);
  connect(MenuFieldsDown, &QAction::triggered, this, &TDatabaseTableForm::MenuFieldsDownClick);
  // The activated signal comes from a choice by the user, not from filling the box in code, so
  // LoadNewTable() sets off no copy.
  connect(MenuFieldsCopy, &QComboBox::activated, this, &TDatabaseTableForm::MenuFieldsCopyChange);

  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*GridFieldsView->horizontalHeader(), Section() + "\\GridFieldsView", 1);
  filters::LoadColumns(*TreeDimensions->header(), Section() + "\\TreeDimensions", 1);
  const int leftWidth = filters::ReadSetting(Section() + "\\PanelLeft", "Width", 220);
  // The right side gets the rest of the window, counted as at least 552 wide: at 720 with 220
  // stored, the sizes are 220 and 500.
  Splitter->setSizes({leftWidth, std::max(width(), 552) - leftWidth});
}

int TDatabaseTableForm::FocusedField() const { return FocusedFieldRow(*GridFieldsView, FRows); }

// Offers the existing tables as patterns and loads the dimensions. If the table list cannot be
// read, the copy box keeps just its empty entry and the rest of the window is still loaded.
void TDatabaseTableForm::LoadNewTable() {
  FNew = true;
  setWindowTitle(LnStr("New Table"));
  client::TCommand command = model::DataCommand();
  command.Input() = client::ListRequest(client::AdminKind(client::akTable), {});
  QPointer<TDatabaseTableForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self) return;
  MenuFieldsCopy->clear();
  // Entry 0 is empty and means no copy; MenuFieldsCopyChange() ignores it.
  MenuFieldsCopy->addItem(QString());
  if (ok) {
    QStringList tables;
    const int field = command.Table().FindIndex("Table");
    for (int r = 0; field >= 0 && r < command.Table().RecordCount(); ++r)
      tables << QString::fromStdString(command.Table().Value(r, field).AsString());
    tables.sort(Qt::CaseInsensitive);
    MenuFieldsCopy->addItems(tables);
  }
  LoadDimensions();
}

void TDatabaseTableForm::LoadEditTable(const QString& iTable) {
  FTable = iTable;
  FNew = false;
  setWindowTitle(LnStr("Edit Table"));
  // Copying a field list is for a new table only.
  BarFields->removeAction(MenuFieldsCopyAction);
  QPointer<TDatabaseTableForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded =
      LoadRecord(this, client::RecordRequest(client::AdminKind(client::akTable), {}, iTable.toStdString()),
                 WithCaptions({"Table"}), values, dropped);
  // A dropped load or a destroyed window ends here. A plain failure goes on, so the dimensions and
  // fields are still requested.
  if (!self || dropped) return;
  if (loaded) {
    EditTable->setText(values[0]);
    for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[1 + i]);
  } else {
    // OK would rename the table to what was never loaded.
    NotLoaded(*ButtonOK);
  }
  LoadDimensions();
  if (self) LoadFields(FTable, {});
}

QTreeWidgetItem* TDatabaseTableForm::AddDimensionNode(const QString& iName, bool iFixed) {
  auto* node = new QTreeWidgetItem(TreeDimensions, {iName});
  node->setIcon(0, widgets::Picture(widgets::plStudioMenus, iFixed ? 180 : 44));
  return node;
}

// Adds one node per dimension to what the tree already holds, without clearing it. A second call
// on the same window would double the nodes; each load method makes one.
void TDatabaseTableForm::LoadDimensions() {
  client::TCommand command = model::DataCommand();
  command.Input() = client::ListRequest(client::AdminKind(client::akDimension), {});
  QPointer<TDatabaseTableForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& reply = command.Table();
  const int name = reply.FindIndex("Dimension"), fixed = reply.FindIndex("Fixed");
  if (name < 0 || fixed < 0) return;
  TreeDimensions->setUpdatesEnabled(false);
  for (int r = 0; r < reply.RecordCount(); ++r)
    AddDimensionNode(QString::fromStdString(reply.Value(r, name).AsString()), reply.Value(r, fixed).AsBoolean());
  TreeDimensions->setUpdatesEnabled(true);
}

// Replaces FRows and the grid with the fields of iTable, which need not be FTable: copying passes
// the name of the pattern. iFocus names the field to focus and is empty for none. FRows is cleared
// after the reply has been checked, so on false the old list stands.
bool TDatabaseTableForm::LoadFields(const QString& iTable, const QString& iFocus) {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TABLE FIELDS", client::NameLine("TABLE", iTable.toStdString())};
  QPointer<TDatabaseTableForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  const int kind = reply.FindIndex("Kind"), name = reply.FindIndex("Name");
  if (kind < 0 || name < 0) return false;
  // The scroll position is put back after ShowRows(), so that a reload after a small change does
  // not make the grid jump.
  const int top = GridFieldsView->verticalScrollBar()->value();
  FRows.clear();
  int focus = -1;
  for (int r = 0; r < reply.RecordCount(); ++r) {
    const int code = client::FieldKindCode(reply.Value(r, kind).AsString());
    // The place depends on the kind and the rows so far, so grid order can differ from reply
    // order.
    const int at = client::FieldInsertPosition(FRows, code);
    FRows.insert(FRows.begin() + at, {code, reply.Value(r, name).AsString()});
    // A row put in at or above the focused one pushes it down: focus 2 with an insertion at 1
    // becomes 3. The start value -1 lies below the positions and stays until a name matches.
    if (focus >= at) ++focus;
    if (!iFocus.isEmpty() && FRows[std::size_t(at)].Name == iFocus.toStdString()) focus = at;
  }
  ShowRows(focus < 0 ? 0 : focus);
  GridFieldsView->verticalScrollBar()->setValue(top);
  return true;
}

void TDatabaseTableForm::ShowRows(int iFocus) { ShowFieldRows(*GridFieldsView, FRows, iFocus); }

// Sends nothing: the row waits in FRows for OK, which is why the callers use it for a new table
// only.
void TDatabaseTableForm::AddRow(int iCode, const QString& iName) {
  const int at = client::FieldInsertPosition(FRows, iCode);
  FRows.insert(FRows.begin() + at, {iCode, iName.toStdString()});
  ShowRows(at);
}

// Runs a field change on an existing table and reads the list back, so the grid shows what is
// stored and not what was asked for. If the change fails, FRows stays as it was. After a
// successful call, references into FRows are no longer valid.
bool TDatabaseTableForm::Send(const client::TLines& iRequest, const QString& iFocus) {
  client::TCommand command = model::DataCommand();
  command.Input() = iRequest;
  QPointer<TDatabaseTableForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  return LoadFields(FTable, iFocus);
}

// Adds the current dimension of the tree to the table; double click, Enter and drop all lead here.
// Kind 1 is a dimension, 2 a number and 3 a text.
void TDatabaseTableForm::AddDimension() {
  const QTreeWidgetItem* node = TreeDimensions->currentItem();
  if (!node) return;
  const std::string name = node->text(0).toStdString();
  // A dimension is taken once per table. The kind is compared too, so a number or text of the same
  // name does not block it.
  for (const client::TFieldRow& r : FRows)
    if (r.Sort == 1 && r.Name == name) return;
  if (FNew)
    AddRow(1, node->text(0));
  else
    Send(client::TableFieldRequest(client::faAdd, FTable.toStdString(), 1, {name}), node->text(0));
}

// Names are trimmed and blank lines dropped. A new table gets one row for each name that
// NewFieldNames() returns; for an existing one all names go out in a single request, and the last
// one gets the focus after the reload.
void TDatabaseTableForm::AddNames(int iCode) {
  QStringList lines;
  if (!AskFieldNames(*this, LnStr(iCode == 2 ? "Numbers" : "Texts"), lines)) return;
  std::vector<std::string> names;
  for (const QString& l : lines)
    if (const QString t = l.trimmed(); !t.isEmpty()) names.push_back(t.toStdString());
  if (FNew) {
    for (const std::string& n : client::NewFieldNames(FRows, names)) AddRow(iCode, QString::fromStdString(n));
  } else if (!names.empty()) {
    Send(client::TableFieldRequest(client::faAdd, FTable.toStdString(), iCode, names),
         QString::fromStdString(names.back()));
  }
}

void TDatabaseTableForm::MenuFieldsEditClick() {
  const int row = FocusedField();
  if (row < 0) return;
  // A copy and not a reference, because Send() reloads FRows.
  const client::TFieldRow field = FRows[std::size_t(row)];
  // Numbers (2) and texts (3) can be renamed here; a dimension gets the message instead.
  if (field.Sort != 2 && field.Sort != 3) {
    model::ShowDataMessage(LnStr("No field selected."));
    return;
  }
  QString name;
  if (!AskFieldName(*this, FRows, row, name)) return;
  if (FNew) {
    FRows[std::size_t(row)].Name = name.toStdString();
    ShowRows(row);
  } else {
    Send(
        client::TableFieldRequest(client::faRename, FTable.toStdString(), field.Sort, {field.Name}, name.toStdString()),
        name);
  }
}

// For a new table the row just leaves FRows. For an existing one the user is asked first; without
// a prompt, or with an answer other than 0, nothing is deleted.
void TDatabaseTableForm::MenuFieldsDeleteClick() {
  const int row = FocusedField();
  if (row < 0) return;
  const client::TFieldRow field = FRows[std::size_t(row)];
  if (FNew) {
    FRows.erase(FRows.begin() + row);
  } else {
    static const char* const kQuestions[] = {"Delete field?", "Delete dimension?", "Delete number?", "Delete text?"};
    model::IUserPrompt* prompt = model::DataHost().Prompt;
    if (!prompt || prompt->Ask(LnStr(kQuestions[field.Sort >= 0 && field.Sort <= 3 ? field.Sort : 0]), false) != 0)
      return;
    QPointer<TDatabaseTableForm> self(this);
    if (field.Sort != 0)
      Send(client::TableFieldRequest(client::faDelete, FTable.toStdString(), field.Sort, {field.Name}), {});
    // self decides here and not the result of Send(): after a refused deletion the window is still
    // there and its rows are shown again.
    if (!self) return;
  }
  // The focus stays at the same place or moves to the new last row: deleting row 4 of five leaves
  // four rows and focuses 3. An empty list gives -1.
  ShowRows(std::min(row, int(FRows.size()) - 1));
}

void TDatabaseTableForm::Move(bool iUp) {
  const int row = FocusedField();
  // row is negative when no field has the focus. FRows is indexed only after this test, which
  // therefore has to refuse such a row.
  if (!client::FieldCanMove(FRows, row, iUp)) return;
  const client::TFieldRow field = FRows[std::size_t(row)];
  if (FNew) {
    // The neighbours change places and the focus goes along: row 3 moved up swaps with 2, and 2 is
    // focused.
    const int other = iUp ? row - 1 : row + 1;
    std::swap(FRows[std::size_t(row)], FRows[std::size_t(other)]);
    ShowRows(other);
  } else {
    Send(client::TableFieldRequest(iUp ? client::faUp : client::faDown, FTable.toStdString(), field.Sort, {field.Name}),
         QString::fromStdString(field.Name));
  }
}

// Takes the field list of another table as a start. The fields gathered so far are replaced, while
// FTable is not touched, so the other table is only read.
void TDatabaseTableForm::MenuFieldsCopyChange(int iIndex) {
  if (!FNew || iIndex <= 0) return;
  const QString table = MenuFieldsCopy->itemText(iIndex);
  QPointer<TDatabaseTableForm> self(this);
  if (!LoadFields(table, {}) || !self) return;
  // A name already typed is kept. Otherwise the name of the pattern is filled in and selected, so
  // that typing replaces it.
  if (EditTable->text().isEmpty()) {
    EditTable->setText(table);
    EditTable->setFocus();
    EditTable->selectAll();
  }
}

void TDatabaseTableForm::MenuFieldsExportClick() {
  const std::vector<client::TFieldRow>& rows = FRows;
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erGrid), EditTable->text(),
      [&rows](const QString& iFile) { return data::ExportRows(TFieldsExport(rows), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

// The name of the new dimension is taken from DialogResultText(), which ButtonOKClick() fills in
// the same way for tables. The record is then read, because the picture of the node depends on
// Fixed, which the name does not tell.
void TDatabaseTableForm::MenuDimensionsNewClick() {
  QPointer<TDatabaseTableForm> self(this);
  if (!OpenWindow("DatabaseDimensionForm.LoadNewDimension", {}, this) || !self) return;
  QStringList values;
  bool dropped = false;
  if (!LoadRecord(this,
                  client::RecordRequest(client::AdminKind(client::akDimension), {}, DialogResultText().toStdString()),
                  {"Dimension", "Fixed"}, values, dropped) ||
      !self)
    return;
  QTreeWidgetItem* node = AddDimensionNode(values[0], client::TextToBool(values[1].toStdString()));
  // The tree sorts the node in, so it may lie out of view until scrolled to.
  TreeDimensions->setCurrentItem(node);
  TreeDimensions->scrollToItem(node);
}

// Sends name, captions and fields in one request and reads the table's name from the reply. On
// failure the window stays open with its entries.
void TDatabaseTableForm::ButtonOKClick() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  QStringList values;
  bool dropped = false;
  QPointer<TDatabaseTableForm> self(this);
  const bool ok = LoadRecord(
      this, client::TableRequest(FNew, FTable.toStdString(), EditTable->text().toStdString(), captions, FRows),
      {"Table"}, values, dropped);
  if (!self || !ok) return;
  // Set before accept(), so the name is there for the opener when exec() returns.
  DialogResultText() = values[0];
  accept();
}

bool TDatabaseTableForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  if (iWatched == GridFieldsView->viewport()) {
    // Only a drag from the dimension tree is taken.
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(iEvent);
      if (drag->source() == TreeDimensions) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    // A drop from elsewhere is swallowed, so the grid does not handle it by its own rules. The
    // data of the drag is not read: AddDimension() takes the current node, which in this single
    // selection tree is the one being dragged.
    if (iEvent->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(iEvent);
      if (drop->source() == TreeDimensions) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        AddDimension();
      }
      return true;
    }
  }
  // Enter on a dimension is its double click.
  if (iWatched == TreeDimensions && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      AddDimension();
      return true;
    }
  }
  if (iWatched == GridFieldsView && FieldGridKey(iEvent, MenuFieldsEdit, MenuFieldsDelete)) return true;
  return QDialog::eventFilter(iWatched, iEvent);
}

// The layout is stored whatever iResult is, and before QDialog::done(), since closing leads to the
// deletion of the window.
void TDatabaseTableForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*GridFieldsView->horizontalHeader(), Section() + "\\GridFieldsView");
  filters::SaveColumns(*TreeDimensions->header(), Section() + "\\TreeDimensions");
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", PanelLeft->width());
  QDialog::done(iResult);
}

void InstallTableWindows() {
  SetNewEditOpeners("DatabaseTableForm.LoadNewTable", &TDatabaseTableForm::LoadNewTable,
                    "DatabaseTableForm.LoadEditTable", &TDatabaseTableForm::LoadEditTable);
}

}  // namespace zelq::studio
