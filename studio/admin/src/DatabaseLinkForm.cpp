/*
 * Creates a link between two tables, or renames an existing one and changes its captions, with a
 * picker for the fixed item of a dimension. FRows is the state behind the field grid, and the grid
 * is a view redrawn from it by ShowRows and ShowFixed. For a new link, choosing a source builds
 * the rows and choosing a destination matches them, while the editors in the cells write back
 * through SetDestination and ChooseFixed. FNew separates the two modes: for an existing link the
 * tables and rows are for reading. OK sends the request and leaves the resulting name in
 * DialogResultText() for the caller.
 */
#include "zelq/studio/DatabaseLinkForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/FieldGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The grid's columns in order. The five header labels in the constructor follow the same order, so
// a new column has to be added in both places and in the column count.
enum { kKind, kSource, kGroup, kDestination, kFixed };

QString Q(const std::string& iText) { return QString::fromStdString(iText); }

// A cell's editor on its way out loses its names at once, so that the one replacing it is the
// only one found by them.
void Unname(QTableWidget& ioGrid, int iRow, int iColumn) {
  QWidget* old = ioGrid.cellWidget(iRow, iColumn);
  if (!old) return;
  old->setObjectName({});
  for (QWidget* w : old->findChildren<QWidget*>()) w->setObjectName({});
  // Qt deletes the removed editor later, from the event loop, not inside this call. That matters
  // because ChooseFixed runs from the click of a button that gets removed on the way.
  ioGrid.removeCellWidget(iRow, iColumn);
}

}  // namespace

// Translates the words in angle brackets for display and returns other text, such as a field name
// or an empty string, unchanged. "<Sum>" becomes the translated word between the same brackets.
// The result is for showing; the untranslated value is what FRows and the combo box data keep.
QString LinkDestinationText(const QString& iValue) {
  for (const char* word : {"Adopt", "Sum", "Fixed", "None"})
    if (iValue == QString("<") + word + ">") return "<" + LnStr(word) + ">";
  return iValue;
}

TDatabaseLinkForm::TDatabaseLinkForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseLinkForm", "Link");
  // The window is deleted once it closes, so whoever opened it must not use it afterwards without
  // a guarded pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("New Link"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(552, 400);
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NameCaptionsPanel(this, "Link", "Link", EditLink, EditCaptions));
  auto* line = Named(new QFrame(this), "Bevel");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  auto* tables = new QFormLayout;
  EditSource = Named(new QComboBox(this), "EditSource", "Source");
  EditDestination = Named(new QComboBox(this), "EditDestination", "Destination");
  for (QComboBox* c : {EditSource, EditDestination}) c->setMaxVisibleItems(20);
  tables->addRow(Named(new QLabel(LnStr("Source"), this), "LabelSource", "Source"), EditSource);
  tables->addRow(Named(new QLabel(LnStr("Destination"), this), "LabelDestination", "Destination"), EditDestination);
  EditDerivation = Named(new QCheckBox(LnStr("Derivation"), this), "EditDerivation", "Derivation");
  tables->addRow(EditDerivation);
  layout->addLayout(tables);
  GridFieldsView = Named(new QTableWidget(0, 5, this), "GridFieldsView", "Fields");
  GridFieldsView->setHorizontalHeaderLabels(
      {LnStr("Kind"), LnStr("Source"), LnStr("Group"), LnStr("Destination"), LnStr("Fixed Item")});
  // The group is still filled in for each row, it is just not shown.
  GridFieldsView->setColumnHidden(kGroup, true);
  // Cells are not edited in place. For a new link, changes come through the widgets that ShowRows
  // and ShowFixed put into them.
  GridFieldsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridFieldsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridFieldsView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Grid row r must stay FRows[r], because the editors' handlers remember their row number.
  // Sorting the grid would make them change the wrong row.
  GridFieldsView->setSortingEnabled(false);
  GridFieldsView->horizontalHeader()->setSectionsMovable(false);
  GridFieldsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(GridFieldsView, 1);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  // No Enter or Escape of its own.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonCancel, ButtonOK}));
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseLinkForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseLinkForm::ButtonCancelClick);
  // Reacts only in a visible window for a new link, so filling the boxes while loading, or changes
  // once the window is hidden, send no requests.
  connect(EditSource, &QComboBox::currentIndexChanged, this, [this] {
    if (isVisible() && FNew) SourceChanged();
  });
  connect(EditDestination, &QComboBox::currentIndexChanged, this, [this] {
    if (isVisible() && FNew) DestinationChanged();
  });
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*GridFieldsView->horizontalHeader(), Section() + "\\GridFieldsView", 1);
}

// Offers the same sorted table names as source and as destination. If the request fails or the
// reply has no Table column, both boxes stay empty.
void TDatabaseLinkForm::LoadNewLink() {
  FNew = true;
  setWindowTitle(LnStr("New Link"));
  client::TCommand command = model::DataCommand();
  command.Input() = client::ListRequest(client::AdminKind(client::akTable), {});
  QPointer<TDatabaseLinkForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const int field = command.Table().FindIndex("Table");
  if (field < 0) return;
  QStringList names;
  for (int r = 0; r < command.Table().RecordCount(); ++r) names << Q(command.Table().Value(r, field).AsString());
  names.sort(Qt::CaseInsensitive);
  for (QComboBox* c : {EditSource, EditDestination}) {
    // Adding entries to an empty combo box selects the first one. Resetting to -1 leaves no table
    // chosen, so that picking even the first is a change that reaches SourceChanged or
    // DestinationChanged.
    const QSignalBlocker quiet(c);
    c->addItems(names);
    c->setCurrentIndex(-1);
  }
}

void TDatabaseLinkForm::LoadEditLink(const QString& iLink) {
  FNew = false;
  FLink = iLink;
  setWindowTitle(LnStr("Edit Link"));
  // The tables and the derivation are shown but cannot be changed, and the request that OK sends
  // for an existing link does not contain them.
  for (QWidget* w : std::initializer_list<QWidget*>{EditSource, EditDestination, EditDerivation}) w->setEnabled(false);
  GridFieldsView->setSelectionMode(QAbstractItemView::NoSelection);
  QPointer<TDatabaseLinkForm> self(this);
  QStringList values;
  bool dropped = false;
  // The values come back in the order of the names asked for: link, source, destination and
  // derivation at 0 to 3, then the captions from 4 on.
  const bool loaded =
      LoadRecord(this, client::RecordRequest(client::AdminKind(client::akLink), {}, iLink.toStdString()),
                 WithCaptions({"Link", "Source", "Destination", "Derivation"}), values, dropped);
  if (!self || dropped) return;
  if (!loaded) {
    // OK would send the captions as empty as they stand.
    NotLoaded(*ButtonOK);
  } else {
    EditLink->setText(values[0]);
    for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[4 + i]);
    EditDerivation->setChecked(client::TextToBool(values[3].toStdString()));
    // Each box gets the stored table as its one entry, since it is disabled and needs no list to
    // choose from.
    for (auto [combo, value] : {std::pair{EditSource, values[1]}, std::pair{EditDestination, values[2]}}) {
      const QSignalBlocker quiet(combo);
      combo->clear();
      combo->addItem(value);
      combo->setCurrentIndex(0);
    }
  }
  client::TCommand command = model::DataCommand();
  // The fields come from a second request, sent even if the first one was refused, unless it was
  // dropped.
  command.Input() = {"SHOW LINK FIELDS", client::NameLine("LINK", iLink.toStdString())};
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& reply = command.Table();
  const int kind = reply.FindIndex("Kind"), source = reply.FindIndex("Source"),
            destination = reply.FindIndex("Destination"), fixed = reply.FindIndex("Fixed");
  // Without all four columns no row can be built, so the grid stays as it is.
  if (kind < 0 || source < 0 || destination < 0 || fixed < 0) return;
  FRows.clear();
  for (int r = 0; r < reply.RecordCount(); ++r)
    FRows.push_back({reply.Value(r, kind).AsString() == "Dimension",
                     reply.Value(r, source).AsString(),
                     {},
                     reply.Value(r, destination).AsString(),
                     reply.Value(r, fixed).AsString()});
  ShowRows();
}

// Reads the fields of a table and returns whether that worked. oFields is cleared only once the
// reply has proved to have all three columns, so false leaves it untouched.
bool TDatabaseLinkForm::TableFields(const QString& iTable, std::vector<client::TLinkField>& oFields) {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW TABLE FIELDS", client::NameLine("TABLE", iTable.toStdString())};
  QPointer<TDatabaseLinkForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return false;
  const client::TCommandTable& reply = command.Table();
  const int kind = reply.FindIndex("Kind"), name = reply.FindIndex("Name"), group = reply.FindIndex("Group");
  if (kind < 0 || name < 0 || group < 0) return false;
  oFields.clear();
  for (int r = 0; r < reply.RecordCount(); ++r)
    oFields.push_back(
        {reply.Value(r, kind).AsString(), reply.Value(r, name).AsString(), reply.Value(r, group).AsString()});
  return true;
}

// Builds the rows anew from the source's fields, which discards the destinations and fixed items
// chosen so far. If the fields cannot be read, the old rows remain. DestinationChanged must follow
// the assignment, as it matches against the new rows.
void TDatabaseLinkForm::SourceChanged() {
  if (EditSource->currentText().isEmpty()) return;
  std::vector<client::TLinkField> fields;
  if (!TableFields(EditSource->currentText(), fields)) return;
  FRows = client::LinkSourceRows(fields);
  DestinationChanged();
  ShowRows();
}

void TDatabaseLinkForm::DestinationChanged() {
  // Cleared first, so that with no destination chosen, or its fields unreadable, number rows offer
  // just the "none" entry.
  FNumbers.clear();
  std::vector<client::TLinkField> fields;
  if (!EditDestination->currentText().isEmpty() && TableFields(EditDestination->currentText(), fields))
    FNumbers = client::MatchLinkDestination(FRows, fields);
  ShowRows();
}

void TDatabaseLinkForm::ShowRows() {
  GridFieldsView->setUpdatesEnabled(false);
  // The new editors reuse the object names of the old ones, for instance
  // GridFieldsViewDestination0, so the old ones give up theirs before the rows are rebuilt.
  for (int r = 0; r < GridFieldsView->rowCount(); ++r)
    for (int c : {kDestination, kFixed}) Unname(*GridFieldsView, r, c);
  GridFieldsView->clearContents();
  GridFieldsView->setRowCount(int(FRows.size()));
  for (int r = 0; r < int(FRows.size()); ++r) {
    const client::TLinkRow& row = FRows[std::size_t(r)];
    const QString index = QString::number(r);
    GridFieldsView->setItem(r, kKind, new QTableWidgetItem(LnStr(row.Dimension ? "Dimension" : "Number")));
    GridFieldsView->setItem(r, kSource, new QTableWidgetItem(Q(row.Source)));
    GridFieldsView->setItem(r, kGroup, new QTableWidgetItem(Q(row.Group)));
    GridFieldsView->setItem(r, kDestination, new QTableWidgetItem(LinkDestinationText(Q(row.Destination))));
    if (FNew) {
      auto* choice = Named(new QComboBox(GridFieldsView), "GridFieldsViewDestination" + index, "Destination");
      choice->setMaxVisibleItems(20);
      QStringList values;
      // A dimension row chooses how the dimension is treated: adopted, summed or fixed to one
      // item. A number row chooses a field of the destination or none: with Amount and Quantity in
      // FNumbers it has three entries.
      if (row.Dimension) {
        values = {client::kLinkAdopt, client::kLinkSum, client::kLinkFixed};
      } else {
        values << client::kLinkNone;
        for (const std::string& n : FNumbers) values << Q(n);
      }
      // The translated text is what the user sees, and the raw value goes along as data. Handlers
      // read the data, so the language never reaches FRows.
      for (const QString& v : values) choice->addItem(LinkDestinationText(v), v);
      choice->setCurrentIndex(std::max(0, choice->findData(Q(row.Destination))));
      // Connected after the current entry is set, so building the grid does not call
      // SetDestination.
      connect(choice, &QComboBox::currentIndexChanged, this,
              [this, r, choice] { SetDestination(r, choice->currentData().toString()); });
      GridFieldsView->setCellWidget(r, kDestination, choice);
    }
    ShowFixed(r);
  }
  GridFieldsView->setUpdatesEnabled(true);
  if (!FRows.empty()) GridFieldsView->setCurrentCell(0, kSource);
}

// Redraws the fixed item of one row. The plain text is set in any case, and the field with its
// picker button covers it just for a dimension of a new link whose destination is the fixed
// choice. The previous editor is removed first, so switching to another choice also takes the
// button away. iRow must be a valid row; the callers check it.
void TDatabaseLinkForm::ShowFixed(int iRow) {
  const client::TLinkRow& row = FRows[std::size_t(iRow)];
  GridFieldsView->setItem(iRow, kFixed, new QTableWidgetItem(Q(row.Fixed)));
  Unname(*GridFieldsView, iRow, kFixed);
  if (!FNew || !row.Dimension || row.Destination != client::kLinkFixed) return;
  // A read-only text with the button of the picker.
  const QString index = QString::number(iRow);
  auto* cell = new QWidget(GridFieldsView);
  auto* across = new QHBoxLayout(cell);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(0);
  auto* text = Named(new QLineEdit(Q(row.Fixed), cell), "GridFieldsViewFixed" + index, "Fixed Item");
  text->setReadOnly(true);
  auto* button = Named(new QToolButton(cell), "GridFieldsViewFixedButton" + index, "Fixed Item");
  button->setText("...");
  across->addWidget(text, 1);
  across->addWidget(button);
  connect(button, &QToolButton::clicked, this, [this, iRow] { ChooseFixed(iRow); });
  GridFieldsView->setCellWidget(iRow, kFixed, cell);
}

void TDatabaseLinkForm::SetDestination(int iRow, const QString& iValue) {
  if (iRow < 0 || iRow >= int(FRows.size())) return;
  client::TLinkRow& row = FRows[std::size_t(iRow)];
  row.Destination = iValue.toStdString();
  // A fixed item belongs to the fixed choice alone. Clearing it here keeps an earlier pick from
  // being sent along with another destination.
  if (row.Destination != client::kLinkFixed) row.Fixed.clear();
  GridFieldsView->item(iRow, kDestination)->setText(LinkDestinationText(iValue));
  if (auto* choice = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(iRow, kDestination))) {
    // When the call comes from ChooseFixed, the box may still show another entry. Blocking its
    // signals keeps this update from calling SetDestination again.
    const QSignalBlocker quiet(choice);
    choice->setCurrentIndex(std::max(0, choice->findData(iValue)));
  }
  ShowFixed(iRow);
}

void TDatabaseLinkForm::ChooseFixed(int iRow) {
  if (iRow < 0 || iRow >= int(FRows.size()) || !FRows[std::size_t(iRow)].Dimension) return;
  // In a dimension row the source is the dimension's name, which tells the picker whose items to
  // list.
  const QString dimension = Q(FRows[std::size_t(iRow)].Source);
  QPointer<TDatabaseLinkFixedForm> picker = new TDatabaseLinkFixedForm(dimension, this);
  QPointer<TDatabaseLinkForm> self(this);
  // The picker loads before it is shown. If that fails it is closed unseen, and the row keeps its
  // item.
  if (!picker->LoadItem(dimension, Q(FRows[std::size_t(iRow)].Fixed))) {
    if (picker) picker->close();
    return;
  }
  if (!picker || picker->exec() != QDialog::Accepted || !self) return;
  // SetDestination redraws the cell with the old item, so ShowFixed runs once more after the new
  // one is stored.
  SetDestination(iRow, client::kLinkFixed);
  FRows[std::size_t(iRow)].Fixed = DialogResultText().toStdString();
  ShowFixed(iRow);
}

void TDatabaseLinkForm::ButtonOKClick() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  const std::string name = EditLink->text().toStdString();
  // A new link sends tables, derivation and rows. An existing one sends the name it was loaded
  // under next to the typed one, so that it can be renamed, and its captions.
  const client::TLines request =
      FNew ? client::CreateLinkRequest(name, captions, EditSource->currentText().toStdString(),
                                       EditDestination->currentText().toStdString(), EditDerivation->isChecked(), FRows)
           : client::NamedRequest(client::AdminKind(client::akLink), {}, false, FLink.toStdString(), name, captions);
  QStringList values;
  bool dropped = false;
  QPointer<TDatabaseLinkForm> self(this);
  // When the request fails the window stays open with its entries, so the user can correct them
  // and press OK again.
  if (!LoadRecord(this, request, {"Link"}, values, dropped) || !self) return;
  // The caller gets the name from the reply, not the text as typed.
  DialogResultText() = values[0];
  FNew = false;
  accept();
}

void TDatabaseLinkForm::done(int iResult) {
  // Hidden first, so emptying the grid is not seen and the handlers of the two table boxes, which
  // test isVisible, do nothing from here on. The column widths are saved before the rows and their
  // editors are removed.
  hide();
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*GridFieldsView->horizontalHeader(), Section() + "\\GridFieldsView");
  GridFieldsView->setRowCount(0);
  QDialog::done(iResult);
}

// ---- the fixed item ----

TDatabaseLinkFixedForm::TDatabaseLinkFixedForm(const QString& iDimension, QWidget* iParent)
    : TWinPickerForm(filters::pkStudioItems, "DatabaseLinkFixedForm", iDimension, iParent) {
  setWindowTitle(LnStr("Fixed Item"));
  setMinimumSize(305, 200);
  // One choice more than the other pickers offer; the stored one may be it.
  const QSignalBlocker quiet(EditMaxRecords);
  // Added at the end, so the indexes of the other entries, and with them the stored choices, keep
  // their meaning. The blocker lasts to the end of the constructor, so neither this nor the stored
  // choice sends a signal.
  EditMaxRecords->addItem("10000");
  const int max = filters::ReadSetting("Form\\DatabaseLinkFixedForm", "Menu\\MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 0);
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& iAt) {
    // The grid shows the rows through a proxy, so the row on screen can differ from the one in
    // FController and has to be mapped back. With no current row the mapped row is -1, and FItem
    // keeps its last name.
    const int row = FProxy->mapToSource(iAt).row();
    if (row >= 0 && row < FController.RowCount()) FItem = FController.Rows()[std::size_t(row)].Name;
  });
}

// The present item is remembered before loading, so OK returns it if the user moves to no other
// row. It may be empty for a row that has no fixed item yet.
bool TDatabaseLinkFixedForm::LoadItem(const QString& iDimension, const QString& iItem) {
  setWindowTitle(iDimension);
  FItem = iItem;
  FController.SetFocused(iItem);
  return Load(false);
}

// Returns FItem, not the grid's current row, and refuses to close while it is empty.
void TDatabaseLinkFixedForm::ButtonOKClick() {
  if (FItem.isEmpty()) {
    model::ShowDataMessage(LnStr("Nothing selected"));
    return;
  }
  DialogResultText() = FItem;
  accept();
}

// Registers the two modes under separate names. This has to run before another window asks the
// registry for either of them.
void InstallLinkWindows() {
  SetNewEditOpeners("DatabaseLinkForm.LoadNewLink", &TDatabaseLinkForm::LoadNewLink, "DatabaseLinkForm.LoadEditLink",
                    &TDatabaseLinkForm::LoadEditLink);
}

}  // namespace zelq::studio
