/*
 * Holds the dialogs for the document fields of a rich edit, and the functions they share for
 * names, choices and insertion. A field is a map in the list that Fields() answers, and a change
 * copies that list, alters the copy and hands it back whole through SetValue("Fields", ...). A
 * form is constructed first and bound by LoadRichEdit; before that FRichEdit is null and its
 * commands do nothing or refuse. The managing grid is filtered and sorted, so FRows turns a shown
 * row into an index of the list, and FillGrid must follow whatever adds, removes or reorders
 * fields. Sub-forms for copying and filters receive that index, not the row.
 */
#include "RichText/RichTextFieldForms.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "RichText/RichTextDialogs.h"
#include "RichText/RichTextEditor.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// A static inside a function exists from its first use, whatever the order of initialisation. The
// reference lets the setter below replace the hook; an empty function means that dialogs run by
// exec.
std::function<int(QDialog&)>& DialogHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

// The kinds whose components answer direct values to a document.
const QStringList& DataKinds() {
  static const QStringList kinds{"TIntChartView",  "TIntGauge", "TIntMap",          "TIntMapChart",
                                 "TIntMultiChart", "TIntPivot", "TIntScheduler",    "TIntTableView",
                                 "TIntTree",       "TIntValue", "TIntVerticalTable"};
  return kinds;
}

// Starts from the source component because the rich edit passed in is the editor's working copy.
// qobject_cast answers null for null as well as for another class, so the callers test the result.
TFrame* SheetOf(TIntRichEdit& iRichEdit) { return qobject_cast<TFrame*>(FrameOf(iRichEdit.SourceRichEdit())); }

// Null for an empty name, a name the sheet does not know and a component of a kind outside
// DataKinds, so a caller needs one test for the three cases.
TComponent* DataComponent(TIntRichEdit& iRichEdit, const QString& iName) {
  TFrame* frame = SheetOf(iRichEdit);
  TComponent* c = frame && !iName.isEmpty() ? frame->FindComponent(iName) : nullptr;
  if (!c) return nullptr;
  for (const QString& kind : DataKinds())
    if (c->Class().Is(kind)) return c;
  return nullptr;
}

// A name box that turns every typed blank into "_".
void BlanksToUnderscores(QLineEdit& iEdit) {
  // textEdited comes from the user's edits, not from setText, so the setText below does not call
  // this handler again. For the same reason text set by code is not converted here, and DoOK
  // converts once more.
  QObject::connect(&iEdit, &QLineEdit::textEdited, &iEdit, [&iEdit](const QString& iText) {
    if (!iText.contains(' ')) return;
    // setText moves the cursor to the end. One character replaces one, so the old position still
    // fits: "a b" with the cursor at 2 becomes "a_b" with the cursor at 2.
    const int at = iEdit.cursorPosition();
    iEdit.setText(RichEditFieldName(iText));
    iEdit.setCursorPosition(at);
  });
}

// Gives a new field its full set of keys. Value is an invalid QVariant, as nothing has been
// fetched yet, and an empty iObject leaves the object to be chosen in the grid.
QVariantMap NewItem(const QString& iName, const QString& iObject) {
  return QVariantMap{{"Name", iName},      {"ObjectName", iObject},    {"Kind", "dkValue"},
                     {"Field", QString()}, {"Filters", QStringList()}, {"UseName", false},
                     {"Format", "#,##0"},  {"Value", QVariant()}};
}

}  // namespace

// A hook replaces exec entirely and its answer is taken as the dialog's result, so it has to
// answer QDialog::Accepted for the callers to go on.
int ShowRichEditDialog(QDialog& iDialog) { return DialogHook() ? DialogHook()(iDialog) : iDialog.exec(); }

// An empty function brings exec back.
void SetRichEditDialogHook(std::function<int(QDialog&)> iHook) { DialogHook() = std::move(iHook); }

QStringList RichEditDataComponents(TIntRichEdit& iRichEdit) {
  QStringList names;
  TFrame* frame = SheetOf(iRichEdit);
  if (!frame) return names;
  // findChildren searches the whole depth of the frame. A field stores only a name, so a component
  // is listed only if looking up its name leads back to that same component; a namesake that the
  // lookup does not reach is left out, as is the source itself.
  for (auto* c : frame->findChildren<TComponent*>())
    if (c != iRichEdit.SourceRichEdit() && DataComponent(iRichEdit, c->Name()) == c) names << c->Name();
  names.removeDuplicates();
  names.sort(Qt::CaseInsensitive);
  return names;
}

QStringList RichEditFieldChoices(TIntRichEdit& iRichEdit, const QString& iObject, const QString& iKind) {
  const IDirectValueSource* source = DirectSourceOf(DataComponent(iRichEdit, iObject));
  if (!source) return {};
  // Numbers suit every function. With dkSum the list ends here, while the other kinds, counting
  // among them, also get the text fields.
  QStringList kinds{"fkDouble", "fkCalcDouble"};
  // A sum of texts means nothing.
  if (DirectKindOfIdent(iKind) != client::dkSum)
    kinds << "fkString"
          << "fkCalcString";
  return source->DirectFields(kinds);
}

// Works on a copy because QString::replace changes its string in place. Only the space character
// is replaced, one for one, so "Net income 2" becomes "Net_income_2" with its length unchanged,
// which BlanksToUnderscores relies on for the cursor.
QString RichEditFieldName(const QString& iText) { return QString(iText).replace(' ', '_'); }

// Expects a name that has been through RichEditFieldName; otherwise "a b" would be compared
// although "a_b" is what gets stored. The answer is untranslated, and the callers pass it through
// LnStr.
QString RichEditNameRefusal(const QVariantList& iItems, const QString& iName) {
  if (iName.isEmpty()) return QStringLiteral("Name is empty.");
  if (FindRichEditItem(iItems, iName) >= 0) return QStringLiteral("Name already exists.");
  return {};
}

// Paired by position with RichEditFunctionCaptions, so an entry added or moved here needs the same
// change there: "SumFormat" at index 3 goes with "Sum by Format" at index 3.
const QStringList& RichEditFunctionValues() {
  static const QStringList values{"Value", "ValueFormat", "Sum", "SumFormat", "Count", "CountFormat"};
  return values;
}

const QStringList& RichEditFunctionCaptions() {
  static const QStringList captions{"Value", "Value by Format", "Sum", "Sum by Format", "Count", "Count by Format"};
  return captions;
}

// These serve as both stored values and captions in the Format column. NewItem starts a field with
// the first of them.
const QStringList& RichEditFormats() {
  static const QStringList formats{"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"};
  return formats;
}

void InsertRichEditField(TIntRichEdit& iRichEdit, const QString& iName) {
  // The cast answers null when there is no parent or it is of another class. Such a rich edit, or
  // one whose editor has no view, goes on to the insertion at the end of the document.
  if (auto* editor = qobject_cast<TEditorRichEditForm*>(iRichEdit.parent()); editor && editor->View()) {
    editor->InsertField(iName);
    return;
  }
  // A cursor made from a document stands at its start, so without the move the field would land
  // before the text.
  QTextCursor c(iRichEdit.Document().Body());
  c.movePosition(QTextCursor::End);
  iRichEdit.InsertDocumentField(c, iName);
  iRichEdit.UpdateDocumentFields();
}

// ---- Manage Fields ----

TEditorRichEditFieldsForm::TEditorRichEditFieldsForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditFieldsForm");
  setWindowTitle(LnStr("Manage Fields"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BarFields = widgets::Named(new QToolBar, "BarFields");
  BarFields->setWindowTitle(LnStr("Fields"));
  BarFields->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(BarFields);
  // Makes one command: an action owned by the dialog, wired to its method and placed on the bar.
  // It is returned so that the pop-up menu can show the same action instead of a second one with
  // its own connection.
  auto add = [this](const QString& iName, const QString& iCaption, void (TEditorRichEditFieldsForm::*iDo)()) {
    auto* a = new QAction(LnStr(iCaption), this);
    a->setObjectName(iName);
    connect(a, &QAction::triggered, this, iDo);
    BarFields->addAction(a);
    return a;
  };
  add("MenuNew", "New", &TEditorRichEditFieldsForm::MenuNewClick);
  QAction* copy = add("MenuCopy", "Copy", &TEditorRichEditFieldsForm::MenuCopyClick);
  QAction* remove = add("MenuDelete", "Delete", &TEditorRichEditFieldsForm::MenuDeleteClick);
  BarFields->addSeparator();
  QAction* insert = add("MenuInsert", "Insert in Text", &TEditorRichEditFieldsForm::MenuInsertClick);
  BarFields->addSeparator();
  QAction* update = add("MenuUpdate", "Update", &TEditorRichEditFieldsForm::MenuUpdateClick);

  // The find panel, always shown: the rows holding the text in any cell.
  auto* find = new QHBoxLayout;
  find->setContentsMargins(6, 4, 6, 4);
  find->addWidget(new QLabel(LnStr("Find")));
  EditFind = widgets::Named(new QLineEdit, "EditFind");
  EditFind->setClearButtonEnabled(true);
  find->addWidget(EditFind, 1);
  layout->addLayout(find);
  // FocusedRecord is evaluated before FillGrid clears FRows, so the focused field keeps the focus
  // while it still matches the text. Once it is filtered out, the first row takes over.
  connect(EditFind, &QLineEdit::textChanged, this, [this] { FillGrid(FocusedRecord()); });

  GridFieldsView = new TEditorGrid("GridFieldsView");
  // A double click opens the row's filters; a cell is edited by a click on the focused one or a key.
  GridFieldsView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
  layout->addWidget(GridFieldsView, 1);

  TGridColumn name{"GridFieldsViewName", "Name", ckText};
  name.Width = 130;
  name.Get = [this](int iRow) { return Item(iRow).value("Name"); };
  // The returned string is the refusal, empty when there is none. A rename does not refill the
  // grid, so the row keeps its place until the next FillGrid sorts it anew.
  name.Set = [this](int iRow, const QVariant& iValue) {
    const int record = iRow < int(FRows.size()) ? FRows[std::size_t(iRow)] : -1;
    if (record < 0 || !FRichEdit) return QString();
    // A field without a name could never be placed in the text.
    if (iValue.toString().isEmpty()) return LnStr("Name is empty.");
    // The row's own record is passed along so that a field does not clash with itself, for
    // instance when only the case of its name changes.
    if (FindRichEditItem(FRichEdit->Fields(), iValue.toString(), record) >= 0) return LnStr("Name already exists.");
    return SetItem(iRow, "Name", iValue.toString());
  };
  GridFieldsView->AddColumn(std::move(name));

  // One column stands for two stored keys, Kind and UseName. Get joins them into a direct field
  // name, one of the RichEditFunctionValues, and Set parses that name back into the pair.
  TGridColumn function{"GridFieldsViewFunction", "Function", ckCombo};
  function.Width = 120;
  function.Values = RichEditFunctionValues();
  function.Descriptions = RichEditFunctionCaptions();
  function.Get = [this](int iRow) {
    const QVariantMap item = Item(iRow);
    return QVariant(DirectFieldName(DirectKindOfIdent(item.value("Kind").toString()), item.value("UseName").toBool()));
  };
  function.Set = [this](int iRow, const QVariant& iValue) {
    const int column = GridFieldsView->ColumnOf("GridFieldsViewFunction");
    TDirectKind kind = client::dkNone;
    bool useName = true;
    ParseDirectFieldName(ComboValue(GridFieldsView->Column(column), iValue.toString(), iValue.toString()), kind,
                         useName);
    // Two separate writes: SetItem reads the list afresh, so the second one keeps the Kind that
    // the first has just stored.
    SetItem(iRow, "Kind", DirectKindIdent(kind));
    return SetItem(iRow, "UseName", useName);
  };
  GridFieldsView->AddColumn(std::move(function));

  // Makes a column that reads and writes one key of the item directly. iKey is captured by value
  // because Get and Set outlive this call. The column is returned so that its list of values can
  // be filled in afterwards.
  auto typed = [this](const QString& iName, const QString& iCaption, const QString& iKey, int iWidth) {
    TGridColumn c{iName, iCaption, ckCombo};
    c.Editable = true;
    c.Width = iWidth;
    c.Get = [this, iKey](int iRow) { return Item(iRow).value(iKey); };
    c.Set = [this, iKey](int iRow, const QVariant& iValue) { return SetItem(iRow, iKey, iValue.toString()); };
    return GridFieldsView->AddColumn(std::move(c));
  };
  typed("GridFieldsViewObject", "Object", "ObjectName", 120);
  // Kept in a member because its choices depend on the focused row; RebuildFieldList replaces
  // them.
  FFieldColumn = typed("GridFieldsViewField", "Field", "Field", 120);

  TGridColumn filters{"GridFieldsViewFilters", "Filters", ckButton};
  filters.Width = 140;
  // The stored value is a list of lines; the joined text is for display alone, and changes go
  // through the filters dialog. FillGrid searches the same joined form.
  filters.Get = [this](int iRow) { return QVariant(Item(iRow).value("Filters").toStringList().join(", ")); };
  filters.Button = [this](int iRow) {
    if (iRow < int(FRows.size())) EditFiltersOf(FRows[std::size_t(iRow)]);
  };
  GridFieldsView->AddColumn(std::move(filters));

  TGridColumnObject* format = typed("GridFieldsViewFormat", "Format", "Format", 90);
  format->Column.Values = RichEditFormats();
  format->Column.Descriptions = RichEditFormats();

  TGridColumn value{"GridFieldsViewValue", "Value", ckReadOnly};
  value.Width = 90;
  // Worked out from the item whenever the grid asks, so nothing has to be stored per row.
  value.Get = [this](int iRow) { return QVariant(RichEditItemText(Item(iRow))); };
  GridFieldsView->AddColumn(std::move(value));

  // The field choices depend on the row's object and function. A change of row brings another
  // item, and a change of column covers the user who has just altered Object or Function and moves
  // on to Field in the same row.
  connect(GridFieldsView, &TEditorGrid::FocusedRowChanged, this, [this] { RebuildFieldList(); });
  connect(GridFieldsView->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
          [this] { RebuildFieldList(); });
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this](int iRow, int) {
    if (iRow >= 0 && iRow < int(FRows.size())) EditFiltersOf(FRows[std::size_t(iRow)]);
  });

  PopupFields = widgets::Named(new QMenu(this), "PopupFields");
  PopupFields->addAction(copy);
  PopupFields->addAction(remove);
  PopupFields->addSeparator();
  PopupFields->addAction(insert);
  // The pop-up's Update fetches the values as the bar's does: one command, one meaning.
  PopupFields->addAction(update);
  GridFieldsView->Popup = PopupFields;
  GridFieldsView->DeleteAction = remove;

  // The button is assigned while the argument list is built, so ButtonClose is already set for the
  // lines below.
  StatusBar = AddDialogButtons(*this, {ButtonClose = RichEditButton("ButtonClose", "Close")}, true);
  // Return ends a cell's edit; it must not close the dialog as well.
  ButtonClose->setAutoDefault(false);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(GridFieldsView, &TEditorGrid::CellMessage, this, [this](const QString& iMessage) {
    if (iMessage.isEmpty())
      StatusBar->clearMessage();
    else
      StatusBar->showMessage(iMessage);
  });
  resize(860, 420);
  // Comes after the columns and the default size are in place, so that a kept layout has something
  // to apply to. The last argument is true in done, where the layout is stored.
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, false);
}

void TEditorRichEditFieldsForm::LoadRichEdit(TIntRichEdit& iRichEdit) {
  FRichEdit = &iRichEdit;
  const QStringList objects = RichEditDataComponents(iRichEdit);
  // Looks the column up by the name given to typed() in the constructor; the two must stay the
  // same.
  TGridColumnObject* object = GridFieldsView->findChild<TGridColumnObject*>("GridFieldsViewObject");
  object->Column.Values = objects;
  object->Column.Descriptions = objects;
  // With exactly one candidate a new field starts out bound to it. With none or several the object
  // stays empty, since any pick would be a guess.
  FNewObject = objects.size() == 1 ? objects.first() : QString();
  // No record has the index -1, so the first row gets the focus.
  FillGrid(-1);
}

// Answers an empty map for a row that is not there, so a caller reads empty values instead of
// checking first. The map is a copy: changing it has no effect on the field, which is what SetItem
// is for.
QVariantMap TEditorRichEditFieldsForm::Item(int iRow) const {
  if (!FRichEdit || iRow < 0 || iRow >= int(FRows.size())) return {};
  return FRichEdit->Fields().value(FRows[std::size_t(iRow)]).toMap();
}

// Writes one key of the field behind a row. With FRows {2, 0}, an edit in row 0 changes items[2].
// The answer is always empty, so that a column's Set can return it directly as "no refusal".
QString TEditorRichEditFieldsForm::SetItem(int iRow, const QString& iKey, const QVariant& iValue) {
  if (!FRichEdit || iRow < 0 || iRow >= int(FRows.size())) return {};
  QVariantList items = FRichEdit->Fields();
  const int record = FRows[std::size_t(iRow)];
  // FRows dates from the last FillGrid, and the list may have become shorter since.
  if (record >= items.size()) return {};
  QVariantMap item = items[record].toMap();
  item[iKey] = iValue;
  items[record] = item;
  FRichEdit->SetValue("Fields", items);
  return {};
}

// The column has one list of choices for the whole grid, so it is made to fit the focused row
// alone. Without a usable row the object name is empty.
void TEditorRichEditFieldsForm::RebuildFieldList() {
  const QVariantMap item = Item(GridFieldsView->FocusedRow());
  const QStringList fields =
      FRichEdit ? RichEditFieldChoices(*FRichEdit, item.value("ObjectName").toString(), item.value("Kind").toString())
                : QStringList();
  FFieldColumn->Column.Values = fields;
  FFieldColumn->Column.Descriptions = fields;
}

// Rebuilds FRows in three steps: filter, sort, then show. iRecord is an index of the collection,
// because row numbers lose their meaning as soon as FRows is cleared.
void TEditorRichEditFieldsForm::FillGrid(int iRecord) {
  FRows.clear();
  const QVariantList items = FRichEdit ? FRichEdit->Fields() : QVariantList();
  const QString find = EditFind->text().trimmed();
  for (int i = 0; i < items.size(); ++i) {
    const QVariantMap item = items[i].toMap();
    bool shown = find.isEmpty();
    // The stored texts are searched under these keys, then the filters and the value as the grid
    // shows them. The function is not searched.
    for (const char* key : {"Name", "ObjectName", "Field", "Format"})
      shown = shown || item.value(key).toString().contains(find, Qt::CaseInsensitive);
    shown = shown || item.value("Filters").toStringList().join(", ").contains(find, Qt::CaseInsensitive);
    shown = shown || RichEditItemText(item).contains(find, Qt::CaseInsensitive);
    if (shown) FRows.push_back(i);
  }
  // Sorts the indexes, not the items, so the collection keeps its own order: names b, A, c at 0,
  // 1, 2 give FRows {1, 0, 2}. Names equal but for case stay in collection order.
  std::stable_sort(FRows.begin(), FRows.end(), [&items](int a, int b) {
    return items[a].toMap().value("Name").toString().compare(items[b].toMap().value("Name").toString(),
                                                             Qt::CaseInsensitive) < 0;
  });
  GridFieldsView->Fill(int(FRows.size()));
  const int row = RowOfRecord(iRecord);
  GridFieldsView->FocusRow(row >= 0 ? row : 0);
  GridFieldsView->viewport()->update();
  // The focused row number may be the same as before and yet stand for another field, so the
  // choices are rebuilt here and not left to the focus signal.
  RebuildFieldList();
}

int TEditorRichEditFieldsForm::FocusedRecord() const {
  const int row = GridFieldsView->FocusedRow();
  return row >= 0 && row < int(FRows.size()) ? FRows[std::size_t(row)] : -1;
}

// Answers -1 also for a field that exists but is hidden by the find text.
int TEditorRichEditFieldsForm::RowOfRecord(int iRecord) const {
  const auto at = std::find(FRows.begin(), FRows.end(), iRecord);
  return at == FRows.end() ? -1 : int(at - FRows.begin());
}

void TEditorRichEditFieldsForm::MenuNewClick() {
  if (!FRichEdit) return;
  TEditorRichEditNewForm form(this);
  form.LoadRichEdit(*FRichEdit, FNewObject);
  // The new form appends its field, so it has the last index. If the find text hides it, the focus
  // goes to the first row.
  if (ShowRichEditDialog(form) == QDialog::Accepted) FillGrid(int(FRichEdit->Fields().size()) - 1);
}

void TEditorRichEditFieldsForm::MenuCopyClick() {
  const int record = FocusedRecord();
  if (!FRichEdit || record < 0) return;
  TEditorRichEditFieldCopyForm form(this);
  form.LoadRichEdit(*FRichEdit, record);
  if (ShowRichEditDialog(form) == QDialog::Accepted) FillGrid(int(FRichEdit->Fields().size()) - 1);
}

void TEditorRichEditFieldsForm::MenuDeleteClick() {
  const int record = FocusedRecord();
  if (!FRichEdit || record < 0) return;
  QVariantList items = FRichEdit->Fields();
  items.removeAt(record);
  FRichEdit->SetValue("Fields", items);
  // The field after the deleted one has moved into its index: with 0 to 3 and 1 deleted, the
  // former 2 is now 1 and gets the focus. After deleting the last index nothing matches, and the
  // first row is focused.
  FillGrid(record);
}

void TEditorRichEditFieldsForm::MenuInsertClick() {
  const int record = FocusedRecord();
  if (!FRichEdit || record < 0) return;
  InsertRichEditField(*FRichEdit, Item(GridFieldsView->FocusedRow()).value("Name").toString());
  // Ends in done, which updates the fields once more after the insertion.
  accept();
}

void TEditorRichEditFieldsForm::MenuUpdateClick() {
  if (!FRichEdit) return;
  FRichEdit->UpdateFields();
  // New values can change which rows match the find text, so the rows are chosen anew and not just
  // repainted.
  FillGrid(FocusedRecord());
}

void TEditorRichEditFieldsForm::EditFiltersOf(int iRecord) {
  if (!FRichEdit || iRecord < 0 || iRecord >= FRichEdit->Fields().size()) return;
  TEditorRichEditFiltersForm form(this);
  form.LoadRichEdit(*FRichEdit, iRecord);
  // A cancelled dialog has stored nothing, so the grid needs no refill.
  if (ShowRichEditDialog(form) == QDialog::Accepted) FillGrid(iRecord);
}

// Both accept and reject arrive here, Escape included. Grid edits are already stored by then, so
// the values are updated whatever the result. FRichEdit is a QPointer and is null if the rich edit
// has gone in the meantime.
void TEditorRichEditFieldsForm::done(int iResult) {
  if (FRichEdit) FRichEdit->UpdateFields();
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, true);
  QDialog::done(iResult);
}

// ---- Insert Field ----

TEditorRichEditInsertForm::TEditorRichEditInsertForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditInsertForm");
  setWindowTitle(LnStr("Insert Field"));
  auto* layout = new QVBoxLayout(this);
  GridFieldsView = new TEditorGrid("GridFieldsView");
  GridFieldsView->SetReadOnly(true);
  TGridColumn field{"GridFieldsViewField", "Field", ckReadOnly};
  field.Width = 220;
  field.Get = [this](int iRow) { return QVariant(FNames.value(iRow)); };
  GridFieldsView->AddColumn(std::move(field));
  layout->addWidget(GridFieldsView, 1);
  // Sets both button members, so the connection to ButtonOK has to come after it.
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorRichEditInsertForm::DoOK);
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this] { DoOK(); });
  resize(320, 360);
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, false);
}

void TEditorRichEditInsertForm::LoadRichEdit(TIntRichEdit& iRichEdit) {
  FRichEdit = &iRichEdit;
  FNames.clear();
  // Only names are kept, as the insertion goes by name; sorting them therefore needs no map back
  // to the collection.
  for (const QVariant& entry : iRichEdit.Fields()) FNames << entry.toMap().value("Name").toString();
  FNames.sort(Qt::CaseInsensitive);
  GridFieldsView->Fill(int(FNames.size()));
  // With no fields nothing is focused, and DoOK then tells that nothing is selected.
  GridFieldsView->FocusRow(FNames.isEmpty() ? -1 : 0);
}

void TEditorRichEditInsertForm::DoOK() {
  const int row = GridFieldsView->FocusedRow();
  if (!FRichEdit || row < 0 || row >= FNames.size()) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  InsertRichEditField(*FRichEdit, FNames[row]);
  accept();
}

void TEditorRichEditInsertForm::done(int iResult) {
  // The layout is kept on Cancel as well as on OK.
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, true);
  QDialog::done(iResult);
}

// ---- New ----

TEditorRichEditNewForm::TEditorRichEditNewForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditNewForm");
  // Its German caption is the one both languages once showed; the window says New.
  setWindowTitle(LnStr("New"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditName = widgets::Named(new QLineEdit, "EditName");
  BlanksToUnderscores(*EditName);
  form->addRow(LnStr("Name"), EditName);
  layout->addLayout(form);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorRichEditNewForm::DoOK);
  setMinimumWidth(320);
}

void TEditorRichEditNewForm::LoadRichEdit(TIntRichEdit& iRichEdit, const QString& iObject) {
  FRichEdit = &iRichEdit;
  // Only remembered here; DoOK stores it as the new field's object, and it may be empty.
  FObject = iObject;
}

void TEditorRichEditNewForm::DoOK() {
  if (!FRichEdit) return;
  // Converts again because a text set by code does not pass through the box's own handler.
  const QString name = RichEditFieldName(EditName->text());
  // Read when OK is pressed, not when the form was loaded, so the check for duplicates sees the
  // current fields.
  QVariantList items = FRichEdit->Fields();
  if (const QString refusal = RichEditNameRefusal(items, name); !refusal.isEmpty()) {
    ShowDataMessage(LnStr(refusal));
    return;
  }
  // Has to go at the end: MenuNewClick focuses the last index.
  items << NewItem(name, FObject);
  FRichEdit->SetValue("Fields", items);
  accept();
}

// ---- Copy Name ----

TEditorRichEditFieldCopyForm::TEditorRichEditFieldCopyForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditFieldCopyForm");
  setWindowTitle(LnStr("Copy Name"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditName = widgets::Named(new QLineEdit, "EditName");
  // Shows the original's name for reference and is never read back.
  EditName->setEnabled(false);
  EditCopy = widgets::Named(new QLineEdit, "EditCopy");
  BlanksToUnderscores(*EditCopy);
  form->addRow(LnStr("Name"), EditName);
  form->addRow(LnStr("Copy"), EditCopy);
  layout->addLayout(form);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorRichEditFieldCopyForm::DoOK);
  setMinimumWidth(320);
}

void TEditorRichEditFieldCopyForm::LoadRichEdit(TIntRichEdit& iRichEdit, int iItem) {
  FRichEdit = &iRichEdit;
  FItem = iItem;
  const QString name = iRichEdit.Fields().value(iItem).toMap().value("Name").toString();
  EditName->setText(name);
  // Starts with the taken name, which DoOK refuses until it is changed. It is selected so that
  // typing replaces it.
  EditCopy->setText(name);
  EditCopy->selectAll();
}

void TEditorRichEditFieldCopyForm::DoOK() {
  if (!FRichEdit) return;
  QVariantList items = FRichEdit->Fields();
  // The index was taken at load time, so it is checked against the list as it is now.
  if (FItem < 0 || FItem >= items.size()) return;
  const QString name = RichEditFieldName(EditCopy->text());
  if (const QString refusal = RichEditNameRefusal(items, name); !refusal.isEmpty()) {
    ShowDataMessage(LnStr(refusal));
    return;
  }
  // Takes over the whole item, its last value included, and then changes only the name.
  QVariantMap copy = items[FItem].toMap();
  copy["Name"] = name;
  items << copy;
  FRichEdit->SetValue("Fields", items);
  accept();
}

// ---- Filters ----

TEditorRichEditFiltersForm::TEditorRichEditFiltersForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditFiltersForm");
  setWindowTitle(LnStr("Filters: "));
  auto* layout = new QVBoxLayout(this);
  GridFiltersView = new TEditorGrid("GridFiltersView");
  TGridColumn field{"GridFiltersViewField", "Field", ckReadOnly};
  field.Width = 160;
  field.Get = [this](int iRow) { return QVariant(FFields.value(iRow)); };
  GridFiltersView->AddColumn(std::move(field));
  TGridColumn value{"GridFiltersViewValue", "Value", ckText};
  value.Width = 160;
  value.Get = [this](int iRow) { return QVariant(FValues.value(iRow)); };
  // Never refuses: what is typed goes into FValues, and blanks around it are removed in DoOK.
  value.Set = [this](int iRow, const QVariant& iValue) {
    SetValue(iRow, iValue.toString());
    return QString();
  };
  GridFiltersView->AddColumn(std::move(value));
  layout->addWidget(GridFiltersView, 1);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorRichEditFiltersForm::DoOK);
  resize(380, 320);
  KeepDialogLayout(*this, {GridFiltersView}, nullptr, false);
}

void TEditorRichEditFiltersForm::LoadRichEdit(TIntRichEdit& iRichEdit, int iItem) {
  FRichEdit = &iRichEdit;
  FItem = iItem;
  const QVariantMap item = iRichEdit.Fields().value(iItem).toMap();
  setWindowTitle(LnStr("Filters: ") + item.value("Name").toString());
  FFields.clear();
  FValues.clear();
  if (const IDirectValueSource* source =
          DirectSourceOf(DataComponent(iRichEdit, item.value("ObjectName").toString()))) {
    const QStringList lines = item.value("Filters").toStringList();
    // The rows come from the source's dimension fields, not from the stored lines, so a field
    // without a filter gets a row too, with an empty value.
    for (const QString& field : source->DirectFields({"fkDimension"})) {
      QString value;
      // The name ends at the first "=", and the rest is the value even if it holds another:
      // "Region=A=B" gives field "Region" and value "A=B". The loop runs to its end, so the last
      // of several lines for one field counts.
      for (const QString& line : lines)
        if (line.section('=', 0, 0) == field) value = line.section('=', 1);
      FFields << field;
      FValues << value;
    }
  }
  GridFiltersView->Fill(int(FFields.size()));
  GridFiltersView->FocusRow(FFields.isEmpty() ? -1 : 0);
}

// Changes only the dialog's own list. The field itself is written in DoOK, which is why Cancel
// needs no undoing.
void TEditorRichEditFiltersForm::SetValue(int iRow, const QString& iValue) {
  if (iRow >= 0 && iRow < FValues.size()) FValues[iRow] = iValue;
  GridFiltersView->viewport()->update();
}

void TEditorRichEditFiltersForm::DoOK() {
  if (!FRichEdit) return;
  // A cell still being typed in counts as typed.
  if (GridFiltersView->Editing()) GridFiltersView->setFocus();
  QVariantList items = FRichEdit->Fields();
  if (FItem < 0 || FItem >= items.size()) return;
  // Built after the focus change above, so that a value whose edit has just ended is included. A
  // blank value means no filter and writes no line: Region " North " and Year "" give the single
  // line "Region=North".
  QStringList lines;
  for (int i = 0; i < FFields.size(); ++i)
    if (const QString value = FValues[i].trimmed(); !value.isEmpty()) lines << FFields[i] + "=" + value;
  QVariantMap item = items[FItem].toMap();
  item["Filters"] = lines;
  items[FItem] = item;
  FRichEdit->SetValue("Fields", items);
  accept();
}

void TEditorRichEditFiltersForm::done(int iResult) {
  KeepDialogLayout(*this, {GridFiltersView}, nullptr, true);
  QDialog::done(iResult);
}

}  // namespace zelq::studio
