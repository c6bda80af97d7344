/*
 * Sends values typed by the user to the server and shows what is stored there. A cell edit is
 * checked, gathers the items and filter lines that address its record, goes out as one request and
 * is then patched into the result table in memory. In the input windows a controller holds the
 * chosen items and the editors' texts and makes the requests, while the panels draw that state,
 * hand edits back by index and are redrawn through the controller's callback. A controller is
 * therefore loaded before its panels are built. Replies can be overtaken by later requests, so
 * state is compared again afterwards.
 */
#include "DataInput.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Table/RecordItem.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/TableLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/TreeLines.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {

// FrameOf is given a non-const pointer, so the cast lets const callers ask. The result is null
// when the frame is not a TComponent, and callers have to allow for that.
TComponent* WorksheetOf(const TComponent& iComponent) {
  return qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(&iComponent)));
}

std::string Std(const QString& s) { return s.toStdString(); }

// The filter's dimension: an items filter's Reference, the part of a tree filter's before "=".
QString FilterDimensionOf(const IFilter& iFilter) {
  // A tree filter on "Product=Main" gives "Product", the same name an items filter on "Product"
  // gives, so both can be looked up among a table's dimensions. Other filter kinds give an empty
  // name.
  if (iFilter.FilterKind() == fkItemsFilter) return iFilter.FilterReference();
  if (iFilter.FilterKind() == fkTreeFilter) return iFilter.FilterReference().section('=', 0, 0);
  return {};
}

void AppendLines(std::vector<std::string>& ioLines, const QStringList& iLines) {
  for (const QString& l : iLines) ioLines.push_back(Std(l));
}

// The lines of the edited column's groups: ITEM of the groups without a tree, then the input
// lines of the filters they name. Its date offset goes with every write (oDateOffset).
void AppendGroupLines(const TComponent& iColumn, std::vector<std::string>& ioLines, int& oDateOffset) {
  TComponent* frame = WorksheetOf(iColumn);
  const QVariantMap v = ValuesOf(iColumn);
  const client::TBinding b = BindingOf(v, client::fkDouble, nullptr);
  // Set before the test for groups, because a column without groups still has to hand its date
  // offset to the write.
  oDateOffset = b.DateOffset;
  if (b.HasGroups())
    for (const QVariant& g : v.value("Groups").toList()) {
      const QVariantMap item = g.toMap();
      // A group with a tree adds nothing here, neither its item nor the lines of a filter it
      // names.
      if (!item.value("Tree").toString().isEmpty()) continue;
      if (!item.value("Item").toString().isEmpty())
        ioLines.push_back(
            client::ItemLine(Std(item.value("Dimension").toString()), Std(item.value("Item").toString())));
      // Without a frame no filter can be found by name, so the group then adds its ITEM line only.
      // A name that leads to no filter is passed over silently.
      if (const IFilter* f = frame ? FilterOf(frame->FindComponent(item.value("Filter").toString())) : nullptr)
        AppendLines(ioLines, f->InputQuery());
    }
}

// The check works on oValue itself, so callers send and store oValue rather than the typed text.
// On false the user has already been told, and the caller just gives up.
bool Cleaned(bool iNumber, const QString& iText, std::string& oValue) {
  oValue = Std(iText);
  if (client::CheckInputValue(iNumber, oValue)) return true;
  ShowDataMessage(LnStr("Invalid number."));
  return false;
}

void Store(client::TCommandTable* iTable, int iRecord, int iField, bool iNumber, const std::string& iValue) {
  // A column that is not in the result has a negative field index. Its value has reached the
  // server by now, and there is simply no cell in memory to change.
  if (!iTable || iRecord < 0 || iField < 0) return;
  // Numbers are stored as numbers and not as the typed text, so the cell keeps the type that the
  // rest of its column has.
  if (iNumber)
    iTable->SetValue(iRecord, iField, client::TValue(client::InputNumber(iValue)));
  else
    iTable->SetValue(iRecord, iField, client::TValue(iValue));
}

}  // namespace

// Works in three stages: refuse what can't be edited, build a TCellWrite from the filters, the
// row's dimension items and the column's groups, then send it and patch the result. Nothing in
// memory changes unless the request succeeded.
bool CheckTableInputValue(TIntTable& iTable, TIntTableColumn& iColumn, int iViewRow, const QString& iText) {
  // Only number and text columns take input. A group row stands for several records, so it has no
  // single one to write to.
  const client::TFieldKind kind = iColumn.Kind();
  if ((kind != client::fkDouble && kind != client::fkString) || iViewRow < 0 || iViewRow >= iTable.View().RowCount() ||
      iTable.View().IsGroup(iViewRow))
    return false;
  std::string value;
  if (!Cleaned(iColumn.IsDouble(), iText, value)) return false;
  client::TCellWrite write;
  write.Table = Std(iTable.Table());
  write.Subtable = Std(iTable.Subtable());
  write.Field = Std(iColumn.Field());
  write.Value = value;
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(&iTable)))
    for (const QString& name : iTable.FilterNames()) {
      const IFilter* f = FilterOf(frame->FindComponent(name));
      // A filter on a dimension the table shows is left out, because the row's own item already
      // fixes that dimension. Filters on other dimensions have to go along, or the record would
      // not be fully addressed.
      if (f && iTable.FindDimension(FilterDimensionOf(*f)) == -1) AppendLines(write.FilterLines, f->InputQuery());
    }
  // View rows and result records are numbered apart: with a group row at view row 0, view row 1
  // may show record 0. Reading the items and storing the value both need the record number.
  const int record = iTable.View().Record(iViewRow);
  for (TIntTableColumn* c : iTable.TableColumns()) {
    if (!c->IsDimension()) continue;
    std::string scratch, text;
    // A dimension whose field is not in the result is still sent, with an empty item, so the list
    // keeps one entry for each dimension column.
    if (iTable.Result() && c->FieldIndex >= 0 && c->FieldIndex < iTable.Result()->FieldCount())
      text = std::string(iTable.Result()->AsText(record, c->FieldIndex, scratch));
    write.Items.emplace_back(Std(c->Field()), text);
  }
  AppendGroupLines(iColumn, write.GroupLines, write.DateOffset);
  client::TCommand command = DataCommand();
  command.Input() = client::TableViewWriteRequest(write);
  // The cell's column asks, not the table: a write never drops the reply of the table's read.
  // A read that came in meanwhile was answered after the write and shows the value already.
  const client::TCommandTable* shown = iTable.WritableResult();
  if (!RunDataRequest(command, true, &iTable, &iColumn)) return false;
  // Another pointer means the result was replaced while the request ran. The record and field
  // numbers were taken from the old table and must not be used on the new one.
  if (iTable.WritableResult() != shown) return true;
  Store(iTable.WritableResult(), record, iColumn.FieldIndex, iColumn.IsDouble(), value);
  emit iTable.ViewChanged();
  return true;
}

// Follows the same course as the table's cell write, but addresses the record by the row's tree
// node instead of by dimension columns. Fixed columns and rows outside the tree are refused before
// anything is asked of the result.
bool CheckTreeInputValue(TIntTree& iTree, TIntTreeColumn& iColumn, int iRow, const QString& iText) {
  if (iColumn.Fixed() || iRow < 0 || iRow >= iTree.Rows().RowCount()) return false;
  const client::TFieldKind kind = iColumn.Kind();
  if (kind != client::fkDouble && kind != client::fkString) return false;
  // The row's kind and item are read only if the result has both fields. Otherwise the row counts
  // as an ordinary one with an empty node name.
  const bool hasFields =
      iTree.Result() && iTree.Result()->FindIndex("TreeKind") >= 0 && iTree.Result()->FindIndex("TreeItem") >= 0;
  const QString rowKind = hasFields ? iTree.RowKind(iRow) : QString();
  const std::string rowItem = hasFields ? client::NameOfPair(Std(iTree.RowItem(iRow))) : std::string();
  const bool sum = rowKind == "Sum";
  // A sum row has no record of its own, so it takes a value only if the column names a way of sum
  // editing, which is sent along in the write.
  if (sum && iColumn.SumEditing() == client::seNone) return false;
  std::string value;
  if (!Cleaned(iColumn.IsDouble(), iText, value)) return false;
  client::TTreeWrite write;
  write.Table = Std(iTree.Table());
  write.Subtable = Std(iTree.Subtable());
  write.Dimension = Std(iTree.Dimension());
  write.Tree = Std(iTree.TreeName());
  write.Field = Std(iColumn.Field());
  write.Value = value;
  write.Sum = sum;
  write.SumEditing = iColumn.SumEditing();
  write.Node = rowItem;
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(&iTree)))
    for (const QString& name : iTree.FilterNames()) {
      const IFilter* f = FilterOf(frame->FindComponent(name));
      if (!f) continue;
      // The filter on the tree being shown is left out, since the row's node already addresses a
      // place in that tree. Case and outer blanks don't matter: " product=main" matches a Tree
      // value of "Product=Main".
      if (f->FilterKind() == fkTreeFilter &&
          f->FilterReference().trimmed().compare(iTree.Value("Tree").toString().trimmed(), Qt::CaseInsensitive) == 0)
        continue;
      AppendLines(write.FilterLines, f->InputQuery());
    }
  AppendGroupLines(iColumn, write.GroupLines, write.DateOffset);
  client::TCommand command = DataCommand();
  command.Input() = client::TreeWriteLines(write);
  const client::TCommandTable* shown = iTree.WritableResult();  // as the table's cell write
  if (!RunDataRequest(command, true, &iTree, &iColumn)) return false;
  if (iTree.WritableResult() != shown) return true;
  Store(iTree.WritableResult(), iTree.Rows().Record(iRow), iColumn.FieldIndex, iColumn.IsDouble(), value);
  emit iTree.ViewChanged();
  return true;
}

// The component's own record is asked first, and the filters step in only when the record has no
// entry for the dimension. An entry that is present but empty is returned as it is and does not
// fall through to the filters.
QString GetRecordItem(const TDataComponent& iComponent, int iRecord, const QString& iDimension) {
  if (!iComponent.TakesValues()) return {};
  const client::TCommandTable* t = iComponent.Result().get();
  if (!t || iRecord < 0 || iRecord >= t->RecordCount()) return {};
  if (std::optional<QString> item = iComponent.RecordItem(iRecord, iDimension)) return *item;
  return components::FilterRecordItem(iComponent, iDimension);
}

int FindValueFieldIndex(const TDataComponent& iComponent, const QString& iField) {
  if (!iComponent.TakesValues()) return -1;
  for (TComponent* c : iComponent.Columns()) {
    auto* d = qobject_cast<TDataColumn*>(c);
    // Fixed columns are passed over, so a field shown only in a fixed column counts as not found
    // and gets no editor in the input window.
    if (!d || d->Value("Fixed").toBool()) continue;
    if ((d->Kind() == client::fkDouble || d->Kind() == client::fkString) &&
        d->Field().trimmed().compare(iField.trimmed(), Qt::CaseInsensitive) == 0)
      return d->FieldIndex;
  }
  return -1;
}

// ---- the controller ----

QString TInputController::Caption() const { return LnStr("Input") + ": " + FTable; }

QString TInputController::NumberText(double iValue) { return QString::fromStdString(client::FloatToText(iValue)); }

// The order matters: the fields are looked up first, the items and editors are made from them, and
// UpdateRecord comes last because it reads all of these lists.
void TInputController::LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord) {
  FComponent = iComponent;
  FTable = iTable;
  FRecord = iRecord;
  FDimensions.clear();
  FDoubles.clear();
  FStrings.clear();
  // Without a runner or a connection the three lists stay empty, so there are no items and no
  // editors.
  if (DataHost().Runner && DataHost().Connection) {
    const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
    const inspector::TTableFields fields = inspector::LoadTableFields(lookup, iTable, false, false);
    FDimensions = fields.Dimensions;
    FDoubles = fields.Doubles;
    FStrings = fields.Strings;
  }
  FItems.clear();
  for (const QString& d : FDimensions)
    FItems.push_back({d, iComponent ? GetRecordItem(*iComponent, iRecord, d) : QString()});
  FEditors.clear();
  // Number fields come before text fields, and a field gets an editor only if the component has a
  // column for it. The position in this list is the index that Write takes.
  for (const QString& f : FDoubles)
    if (iComponent && FindValueFieldIndex(*iComponent, f) != -1) FEditors.push_back({f, true, {}});
  for (const QString& f : FStrings)
    if (iComponent && FindValueFieldIndex(*iComponent, f) != -1) FEditors.push_back({f, false, {}});
  UpdateRecord();
}

// One dimension without an item is enough to disable input, since the record would not be fully
// addressed. A table with no dimensions at all counts as enabled.
bool TInputController::Enabled() const {
  for (const TItem& i : FItems)
    if (i.Item.isEmpty()) return false;
  return true;
}

void TInputController::SetItem(int iIndex, const QString& iItem) {
  if (iIndex < 0 || iIndex >= int(FItems.size())) return;
  FItems[std::size_t(iIndex)].Item = iItem;
  UpdateRecord();
}

void TInputController::UpdateRecord() {
  // While this is set, Write refuses and the panels ignore finished edits, so filling the editors
  // is not taken for typing.
  FUpdate = true;
  if (Enabled()) {
    client::TCommand command = DataCommand();
    std::vector<std::string>& lines = command.Input();
    lines = {"SHOW RECORDS", "TABLE=[" + Std(FTable) + "]"};
    // Only the name goes into the request: an item held as "P1=Pumps" is sent as "P1". Every field
    // of the table is asked for, even one without an editor, and editors find theirs by name.
    for (const TItem& i : FItems) lines.push_back("FILTER=[" + Std(i.Dimension) + "].[" + Std(i.Name()) + "]");
    for (const QString& f : FDoubles) lines.push_back("FIELD=[" + Std(f) + "]");
    for (const QString& f : FStrings) lines.push_back("FIELD=[" + Std(f) + "]");
    // Counted before sending, so that a write waiting for its reply can tell that a newer read has
    // started.
    ++FReads;
    const bool ok = RunDataRequest(command, true, FSource);
    if (Dropped(command)) return;  // a later read shows its record, or the window is gone
    if (ok) {
      const client::TCommandTable& t = command.Table();
      for (TEditor& e : FEditors) {
        const int f = t.FindIndex(Std(e.Field));
        // No record for these items is a normal case and not an error: number editors show 0 and
        // text editors are empty, ready for a first value.
        if (t.RecordCount() == 0 || f < 0) {
          e.Text = e.Number ? "0" : "";
          continue;
        }
        const client::TValue v = t.Value(0, f);
        if (!e.Number) {
          e.Text = QString::fromStdString(v.AsString());
        } else {
          double d = 0;
          // A number may arrive as a double, as either integer type or as text that parses as a
          // number. Anything else, such as an empty value, shows as 0.
          const bool ok = v.Type() == client::ftDouble || v.Type() == client::ftInteger ||
                          v.Type() == client::ftInt64 ||
                          (v.Type() == client::ftString && client::ParseExchangeNumber(v.AsString(), d));
          e.Text = ok ? NumberText(v.AsDouble()) : "0";
        }
      }
    }
  }
  FUpdate = false;
  // Called even if nothing was read, because a missing item has to disable the value tree in the
  // view.
  if (Changed) Changed();
}

bool TInputController::Write(int iEditor, const QString& iValue) {
  if (FUpdate || iEditor < 0 || iEditor >= int(FEditors.size())) return false;
  TEditor& e = FEditors[std::size_t(iEditor)];
  std::string value = Std(iValue);
  // Text goes through the check so that it is sent in its checked form. A number comes from
  // NumberText and is sent as given.
  if (!e.Number) client::CheckInputValue(false, value);
  client::TCommand command = DataCommand();
  std::vector<std::string>& lines = command.Input();
  lines = {"SET RECORD", "TABLE=[" + Std(FTable) + "]"};
  for (const TItem& i : FItems)
    if (!i.Item.isEmpty()) lines.push_back(client::ItemLine(Std(i.Dimension), Std(i.Name())));
  lines.push_back("VALUE=[" + Std(e.Field) + "].[" + value + "]");
  // If this is 3 when the write goes out and a read raises FReads to 4 before the reply, the
  // editor's text belongs to that read and is left alone.
  const unsigned reads = FReads;
  const bool ok = RunDataRequest(command, true, FSource, &e);
  if (Dropped(command)) return false;
  // Set for a refused value too and not cleared by a new load, so the windows ask the component to
  // read again when they close.
  FModified = true;
  // A read sent meanwhile was answered after the write (and may have refilled the editors).
  if (reads == FReads) FEditors[std::size_t(iEditor)].Text = QString::fromStdString(value);
  return ok;
}

// ---- the panels ----

namespace {

// The input window's own list of a dimension's items, when no item dialog is installed.
bool PickFromList(const QString& iDimension, QString& ioItem, QWidget* iParent) {
  QDialog dialog(iParent);
  Named(&dialog, "InputItemForm", LnStr("Item"));
  dialog.setWindowTitle(iDimension);
  auto* layout = new QVBoxLayout(&dialog);
  auto* find = Named(new QLineEdit(&dialog), "EditFind", LnStr("Find"));
  auto* list = Named(new QListWidget(&dialog), "ListItems", LnStr("Items"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  Named(buttons->button(QDialogButtonBox::Ok), "ButtonOK", LnStr("OK"))->setText(LnStr("OK"));
  Named(buttons->button(QDialogButtonBox::Cancel), "ButtonCancel", LnStr("Cancel"))->setText(LnStr("Cancel"));
  layout->addWidget(find);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // Runs at the start and after each change of the search text, and asks the server every time.
  // The list is cleared first, so a failed request leaves it empty instead of showing items that
  // no longer match.
  auto fill = [&] {
    list->clear();
    client::TCommand c = DataCommand();
    c.Input() = client::ShowItemsRequest(Std(iDimension), Std(find->text()), "1000");
    if (!RunDataRequest(c, true, &dialog)) return;
    const int item = c.Table().FindIndex("Item"), caption = c.Table().FindIndex("Caption1");
    if (item < 0 || caption < 0) return;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      const std::string name = c.Table().Value(r, item).AsString(), cap = c.Table().Value(r, caption).AsString();
      auto* it =
          new QListWidgetItem(QString::fromStdString(client::ItemDisplayText(client::ffNameCaption, name, cap)), list);
      // Name and caption are kept as one "name=caption" text, the form in which the controller
      // holds items. The displayed text depends on the format and can't be split back reliably.
      it->setData(Qt::UserRole, QString::fromStdString(name + "=" + cap));
      if (QString::fromStdString(name).compare(ioItem.section('=', 0, 0).trimmed(), Qt::CaseInsensitive) == 0)
        list->setCurrentItem(it);
    }
    list->sortItems();
  };
  QObject::connect(find, &QLineEdit::textChanged, &dialog, fill);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (!list->currentItem()) {
      ShowDataMessage(LnStr("Filter is empty."));
      return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  fill();
  // The current row is tested again after the dialog, and ioItem is changed only on success, so a
  // cancelled choice leaves the caller's item untouched.
  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return false;
  ioItem = list->currentItem()->data(Qt::UserRole).toString();
  return true;
}

QString ButtonText(const TInputController::TItem& iItem) {
  // The caption is everything after the first "=": "A=x=y" has the name "A" and the caption "x=y".
  // A bare name gets an empty caption.
  const QString shown = iItem.Item.isEmpty()
                            ? "(" + LnStr("None") + ")"
                            : QString::fromStdString(client::ItemDisplayText(
                                  client::ffNameCaption, Std(iItem.Name()),
                                  Std(iItem.Item.contains('=') ? iItem.Item.section('=', 1) : QString())));
  return iItem.Dimension + ":\n" + shown;
}

}  // namespace

TInputPanels::TInputPanels(TInputController& iController, QWidget* iDimensions, QTreeWidget* iTree, int iMargin)
    : QObject(iDimensions), FController(iController), FDimensions(iDimensions), FTree(iTree), FMargin(iMargin) {}

void TInputPanels::Build() {
  // Four buttons a row, as many rows as it takes, equal shares.
  for (QPushButton* b : Buttons) delete b;
  Buttons.clear();
  // A widget takes a new layout only once the old one is gone, so this has to come before the grid
  // is made.
  delete FDimensions->layout();
  auto* grid = new QGridLayout(FDimensions);
  grid->setContentsMargins(2, 2, 2, 2);
  const auto& items = FController.Items();
  const int n = int(items.size()), columns = std::min(n, 4);
  for (int i = 0; i < n; ++i) {
    auto* b = Named(new QPushButton(FDimensions), "ItemFilter" + items[std::size_t(i)].Dimension,
                    items[std::size_t(i)].Dimension);
    b->setMinimumHeight(40);
    // With six buttons, i = 5 lands in row 1, column 1. The row stretch below goes to (6 + 3) / 4
    // = 2, the first empty row, which pushes the buttons up.
    grid->addWidget(b, i / 4, i % 4);
    // The click keeps the index and not the dimension, so the panels have to be built again
    // whenever the controller has loaded another table.
    connect(b, &QPushButton::clicked, this, [this, i] { Pick(i); });
    Buttons.push_back(b);
  }
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  // The buttons stand at the top, row after row.
  grid->setRowStretch((n + 3) / 4, 1);
  FTree->clear();
  // These are plain pointers to the widgets in the tree's rows, so they are dropped together with
  // the rows.
  FEditors.clear();
  const auto& editors = FController.Editors();
  for (int e = 0; e < int(editors.size()); ++e) {
    auto* item = new QTreeWidgetItem(FTree, {editors[std::size_t(e)].Field});
    item->setSizeHint(0, QSize(0, 32));
    QWidget* editor = nullptr;
    if (editors[std::size_t(e)].Number) {
      auto* box = new QDoubleSpinBox(FTree);
      box->setDecimals(4);
      box->setRange(-2147483648.0, 2147483648.0);
      box->setButtonSymbols(QAbstractSpinBox::NoButtons);
      box->setKeyboardTracking(false);
      connect(box, &QDoubleSpinBox::editingFinished, this, [this, e, box] {
        // An edit that finishes while a read is filling the editors, or in an editor that is not
        // visible, is not a user's input and writes nothing.
        if (FController.Updating() || !box->isVisible()) return;
        const QString text = TInputController::NumberText(box->value());
        // Comparing with the controller's text avoids a request when the user only passed through
        // the field, or when one edit is reported twice.
        if (text != FController.Editors()[std::size_t(e)].Text) FController.Write(e, text);
      });
      editor = box;
    } else {
      auto* edit = new QLineEdit(FTree);
      connect(edit, &QLineEdit::editingFinished, this, [this, e, edit] {
        if (FController.Updating() || !edit->isVisible()) return;
        if (edit->text() != FController.Editors()[std::size_t(e)].Text) FController.Write(e, edit->text());
      });
      editor = edit;
    }
    Named(editor, "Edit" + editors[std::size_t(e)].Field, editors[std::size_t(e)].Field);
    editor->setProperty("TagString", editors[std::size_t(e)].Field);
    FTree->setItemWidget(item, 1, editor);
    FEditors.push_back(editor);
  }
  FTree->header()->resizeSection(0, FMargin);
  Show();
}

void TInputPanels::Show() {
  const auto& items = FController.Items();
  // The controller reports its first read before Build has made any button, so the lists can
  // differ in length. Both loops stop at the shorter one.
  for (std::size_t i = 0; i < Buttons.size() && i < items.size(); ++i) Buttons[i]->setText(ButtonText(items[i]));
  FTree->setEnabled(FController.Enabled());
  const auto& editors = FController.Editors();
  for (std::size_t e = 0; e < FEditors.size() && e < editors.size(); ++e) {
    // Signals are held back while the value is set, so showing a record does not look like a
    // change made in the editor.
    QSignalBlocker block(FEditors[e]);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(FEditors[e]))
      box->setValue(editors[e].Text.toDouble());
    else if (auto* edit = qobject_cast<QLineEdit*>(FEditors[e]))
      edit->setText(editors[e].Text);
  }
}

void TInputPanels::Pick(int iIndex) {
  if (iIndex < 0 || iIndex >= int(FController.Items().size())) return;
  // Worked on as a copy, so the controller keeps its item when the dialog is cancelled. SetItem
  // then reads the record for the new choice.
  QString item = FController.Items()[std::size_t(iIndex)].Item;
  const QString dimension = FController.Items()[std::size_t(iIndex)].Dimension;
  // The item dialog stands at its button.
  QWidget* button = iIndex < int(Buttons.size()) ? Buttons[std::size_t(iIndex)] : FDimensions;
  const bool ok = DataHost().PickItem ? DataHost().PickItem(dimension, item, button)
                                      : PickFromList(dimension, item, FDimensions->window());
  if (ok) FController.SetItem(iIndex, item);
}

// ---- the desktop window ----

namespace {
QTreeWidget* ValueTree(QWidget* iParent) {
  auto* tree = Named(new QTreeWidget(iParent), "Tree", "Tree");
  tree->setColumnCount(2);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->header()->setStretchLastSection(true);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return tree;
}
}  // namespace

TDesktopInputForm::TDesktopInputForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DesktopInputForm", LnStr("Input"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  MenuBar = Named(new QMenuBar(this), "MenuBar", "Menu");
  MenuRefresh = MenuBar->addAction(LnStr("Refresh"));
  MenuRefresh->setObjectName("MenuRefresh");
  MenuRefresh->setShortcut(Qt::Key_F5);
  // Added to the window as well as to the menu bar, so the F5 shortcut belongs to the window
  // itself.
  addAction(MenuRefresh);
  layout->setMenuBar(MenuBar);
  auto* splitter = new QSplitter(this);
  splitter->setObjectName("SplitterTree");
  SplitterTree = splitter;
  PanelDimensions = Named(new QWidget(splitter), "PanelDimensions", "Dimensions");
  PanelDimensions->setMinimumWidth(100);
  Tree = ValueTree(splitter);
  splitter->addWidget(PanelDimensions);
  splitter->addWidget(Tree);
  splitter->setSizes({246, 250});
  layout->addWidget(splitter);
  ButtonClose = Named(new QPushButton(LnStr("Close"), this), "ButtonClose", LnStr("Close"));
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  resize(496, 394);
  const client::TIniStore store = DataStore();
  const int width = int(store.ReadFloat("DesktopInputForm", "DimensionsWith", 246));
  // The saved width is kept in bounds: 40 becomes 100, the panel's minimum, and 5000 becomes 2000.
  splitter->setSizes({std::clamp(width, 100, 2000), 250});
  Panels = new TInputPanels(Controller, PanelDimensions, Tree, 150);
  Controller.Changed = [this] { Panels->Show(); };
  Controller.SetSource(this);
  connect(MenuRefresh, &QAction::triggered, this, [this] { Controller.UpdateRecord(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(0); });
}

// Members go before the base class deletes the child widgets, so the callback is cut first and
// nothing can reach the panels during the teardown.
TDesktopInputForm::~TDesktopInputForm() { Controller.Changed = nullptr; }

// The controller goes first, since both the caption and the panels are made from what it loaded.
// The phone's window keeps the same order.
void TDesktopInputForm::LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord) {
  Controller.LoadTable(iComponent, iTable, iRecord);
  setWindowTitle(Controller.Caption());
  Panels->Build();
}

// The given result is ignored: what counts is whether something was written. The width is saved
// under the same key the constructor reads, "DimensionsWith", and the two spellings have to stay
// alike.
void TDesktopInputForm::done(int) {
  client::TIniStore store = DataStore();
  store.WriteFloat("DesktopInputForm", "DimensionsWith", PanelDimensions->width());
  SaveDataStore(store);
  // Any value written, even a refused one, asks the opener to read again.
  QDialog::done(Controller.Modified() ? QDialog::Accepted : QDialog::Rejected);
}

// ---- the phone window ----

TAppInputForm::TAppInputForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "AppInputForm", LnStr("Input"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  ToolBar = Named(new QToolBar(this), "ToolBar", "Tool Bar");
  ToolBar->setFixedHeight(48);
  ButtonFilters = Named(new QPushButton(LnStr("Filters")), "ButtonFilters", LnStr("Filters"));
  ButtonRefresh = Named(new QPushButton(LnStr("Refresh")), "ButtonRefresh", LnStr("Refresh"));
  auto* gap = new QWidget;
  gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ToolBar->addWidget(ButtonFilters);
  ToolBar->addWidget(gap);
  ToolBar->addWidget(ButtonRefresh);
  layout->addWidget(ToolBar);
  GridPanel = Named(new QWidget(this), "GridPanel", "Grid");
  auto* grid = new QHBoxLayout(GridPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  PanelDimensions = Named(new QWidget(GridPanel), "PanelDimensions", "Dimensions");
  Tree = ValueTree(GridPanel);
  grid->addWidget(PanelDimensions, 1);
  grid->addWidget(Tree, 1);
  layout->addWidget(GridPanel, 1);
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", LnStr("OK"));
  ButtonOK->setFixedHeight(48);
  layout->addWidget(ButtonOK);
  resize(496, 394);
  Panels = new TInputPanels(Controller, PanelDimensions, Tree, 200);
  Controller.Changed = [this] { Panels->Show(); };
  Controller.SetSource(this);
  // OK has nothing left to save, because each value was sent when its editor finished. It closes
  // the window just as the window's own close does.
  connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonRefresh, &QPushButton::clicked, this, [this] { Controller.UpdateRecord(); });
  connect(ButtonFilters, &QPushButton::clicked, this, &TAppInputForm::ButtonFiltersClick);
}

void TAppInputForm::LoadTable(TDataComponent* iComponent, const QString& iTable, int iRecord) {
  Controller.LoadTable(iComponent, iTable, iRecord);
  setWindowTitle(Controller.Caption());
  Panels->Build();
}

void TAppInputForm::ButtonFiltersClick() {
  FFiltersShown = !FFiltersShown;
  auto* grid = static_cast<QHBoxLayout*>(GridPanel->layout());
  // With stretch 0 and the panel hidden, the value tree takes the whole width. Showing the panel
  // again gives both halves an equal share.
  grid->setStretch(0, FFiltersShown ? 1 : 0);
  PanelDimensions->setVisible(FFiltersShown);
}

void TAppInputForm::closeEvent(QCloseEvent* iEvent) {
  Controller.Changed = nullptr;
  // The window is not modal, so there is no caller waiting for a result and it asks the component
  // to read again itself. The component may have been deleted meanwhile, hence the test.
  if (Controller.Modified())
    if (TDataComponent* c = Controller.Component()) c->CheckConnect();
  QWidget::closeEvent(iEvent);
}

void OpenInputWindow(TDataComponent& iComponent, int iRecord) {
  // The phone's window frees itself on closing, so it has to be made with new, and this call
  // returns while it is still open.
  if (DataHost().Phone) {
    auto* form = new TAppInputForm(DataHost().Window);
    form->LoadTable(&iComponent, iComponent.Table(), iRecord);
    form->show();
    return;
  }
  TDesktopInputForm form(DataHost().Window);
  form.LoadTable(&iComponent, iComponent.Table(), iRecord);
  // The component can be deleted while the modal window runs its own event loop, and this pointer
  // then becomes null.
  QPointer<TDataComponent> c(&iComponent);
  if (form.exec() == QDialog::Accepted && c) c->CheckConnect();
}

}  // namespace zelq::presenter
