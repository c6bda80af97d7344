/*
 * Shows the items of one dimension in a grid and sends edits, deletions and reloads to the server
 * as commands. The opener registered at the end builds the window, LoadDimension fetches captions
 * and rights, and LoadItems fills the grid using the record limit and find text from the toolbar.
 * The menu handlers post an open cell edit before they act, then either send a request or open
 * another window by its registered name. Handlers that touch the window after such a call test a
 * QPointer first, because the window may be gone by then. Place, columns and record limit are read
 * in the constructor and written back in done.
 */
#include "zelq/studio/DatabaseItemsForm.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// Column order is relied on elsewhere: EditCell reads the item's name from column 0, and
// LoadDimension puts the caption texts on columns 1 to kCaptionCount. Attributes therefore has to
// stay behind the captions.
std::vector<TAdminColumn> ItemColumns() {
  std::vector<TAdminColumn> columns = NameAndCaptions("Item", "Item");
  columns[1].Hidden = false;
  columns.push_back({"Attributes", "Attributes", ctAttributes, true, true, "Attributes"});
  return columns;
}

// The owner list for item requests has one entry, the dimension. Requests about the dimension
// itself pass an empty list instead.
std::vector<std::string> Owners(const QString& iDimension) { return {iDimension.toStdString()}; }

}  // namespace

// The position in this list is what gets stored as a setting, while the text itself goes into the
// request. Inserting a value before the end would shift the choices users have stored: index 2
// means 1000 now and would mean 500 after adding one at the front.
const QStringList& ItemListMaxRecords() {
  static const QStringList kChoices{"100", "500", "1000", "5000", "10000", "50000", "100000"};
  return kChoices;
}

// Fills the three out parameters with widgets for the caller to keep, but connects none of them,
// so the caller decides what a change does. iSpaced merely puts a blank before the first label.
void ItemsFindTools(QWidget& iOwner, QToolBar& ioBar, QComboBox*& oMaxRecords, QLineEdit*& oFind, QAction*& oRefresh,
                    bool iSpaced) {
  const QString lead = iSpaced ? " " : "";
  ioBar.addWidget(Named(new QLabel(lead + LnStr("Max. Records") + " ", &ioBar), "LabelMaxRecords", "Max. Records"));
  oMaxRecords = Named(new QComboBox(&ioBar), "EditMaxRecords", "Max. Records");
  oMaxRecords->addItems(ItemListMaxRecords());
  ioBar.addWidget(oMaxRecords);
  ioBar.addWidget(Named(new QLabel(" " + LnStr("Find") + " ", &ioBar), "LabelFind", "Find"));
  oFind = Named(new QLineEdit(&ioBar), "EditFind", "Find");
  oFind->setFixedWidth(120);
  ioBar.addWidget(oFind);
  oRefresh = AdminAction(iOwner, "MenuItemsRefresh", "Refresh", &ioBar, "F5");
}

TDatabaseItemsForm::TDatabaseItemsForm(QWidget* iParent) : QDialog(iParent) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseItemsForm", "Items", {840, 500}, true);
  BarItems = AdminBar("BarItems", "Items", this);
  MenuItemsNew = AdminAction(*this, "MenuItemsNew", "New", BarItems);
  MenuItemsEdit = AdminAction(*this, "MenuItemsEdit", "Edit", BarItems);
  MenuItemsDelete = AdminAction(*this, "MenuItemsDelete", "Delete", BarItems);
  BarItems->addSeparator();
  MenuItemsCreateSeveral = AdminAction(*this, "MenuItemsCreateSeveral", "Create several", BarItems);
  BarItems->addSeparator();
  MenuItemsTables = AdminAction(*this, "MenuItemsTables", "Tables", BarItems);
  MenuItemsExport = AdminAction(*this, "MenuItemsExport", "Export", BarItems);
  BarItems->addSeparator();
  ItemsFindTools(*this, *BarItems, EditMaxRecords, EditFind, MenuItemsRefresh, false);
  // What the window's New, Create several and Tables open does not exist everywhere yet.
  MenuItemsNew->setEnabled(HasOpener("DatabaseItemForm.LoadNewItem"));
  // The opener registry is asked once, here. An opener registered after the window was built does
  // not enable its entry, and later code in this class only disables entries further.
  MenuItemsEdit->setEnabled(HasOpener("DatabaseItemForm.LoadEditItem"));
  MenuItemsCreateSeveral->setEnabled(HasOpener("DatabaseNewItemsForm.LoadDimension"));
  MenuItemsTables->setEnabled(HasOpener("DatabaseItemTablesForm.LoadItems"));
  layout->addWidget(BarItems);

  FGrid = new TAdminGrid("GridItemsView", ItemColumns(), this);
  layout->addWidget(FGrid->View(), 1);
  PopupItems = new QMenu(FGrid->View());
  PopupItems->setObjectName("PopupItems");
  // A popup entry holds no logic of its own: it copies the enabled state now, follows it through
  // the changed signal, and passes its click on to the toolbar action. When LoadDimension disables
  // Delete in the toolbar, the popup's Delete follows without further code.
  auto twin = [this](QAction* iOf, const QString& iName, const QString& iCaption) {
    QAction* a = AdminAction(*this, iName, iCaption);
    a->setEnabled(iOf->isEnabled());
    connect(iOf, &QAction::changed, a, [a, iOf] { a->setEnabled(iOf->isEnabled()); });
    connect(a, &QAction::triggered, iOf, &QAction::trigger);
    PopupItems->addAction(a);
  };
  twin(MenuItemsEdit, "MenuPopupItemsEdit", "Edit");
  twin(MenuItemsDelete, "MenuPopupItemsDelete", "Delete");
  PopupItems->addSeparator();
  twin(MenuItemsTables, "MenuPopupItemsTables", "Tables");
  QWidget* rows = FGrid->View()->Records();
  rows->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rows, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupItems->popup(FGrid->View()->Records()->viewport()->mapToGlobal(iAt)); });
  rows->installEventFilter(this);
  // The grid hands a typed cell text to EditCell, whose result tells whether the server took it.
  FGrid->Validate = [this](int iRecord, int iColumn, const QString& iText) {
    return EditCell(iRecord, iColumn, iText);
  };
  connect(FGrid, &TAdminGrid::DoubleClicked, MenuItemsEdit, &QAction::trigger);

  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonClose = filters::NamedButton("ButtonClose", "Close", status);
  // Push buttons in a QDialog are auto-default, so Enter in the Find field would otherwise press
  // Close.
  ButtonClose->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonClose}));
  layout->addWidget(status);

  connect(ButtonClose, &QPushButton::clicked, this, &TDatabaseItemsForm::ButtonCloseClick);
  connect(MenuItemsNew, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsNewClick);
  connect(MenuItemsEdit, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsEditClick);
  connect(MenuItemsDelete, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsDeleteClick);
  connect(MenuItemsCreateSeveral, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsCreateSeveralClick);
  connect(MenuItemsTables, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsTablesClick);
  connect(MenuItemsExport, &QAction::triggered, this, &TDatabaseItemsForm::MenuItemsExportClick);
  // The open edit is posted before the reload, as the reload replaces the rows it belongs to.
  connect(MenuItemsRefresh, &QAction::triggered, this, [this] {
    FGrid->PostEdit();
    LoadItems();
  });

  // Centring comes first so that a stored place, read next, can override it.
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView", 1);
  // The setting is an index into the combo box, with 2 (1000 records) as default. A value outside
  // the list, such as 7 with seven entries, falls back to index 0, which is 100 records.
  const int max = filters::ReadSetting(Section() + "\\Menu", "MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 0);
  // Connected after the stored choice: creating the window sends nothing.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, [this] {
    FGrid->PostEdit();
    LoadItems();
  });
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    // A text set before the window is shown loads nothing, as LoadDimension does the first load.
    // Afterwards each change of the text sends a new request.
    if (!isVisible()) return;
    FGrid->PostEdit();
    LoadItems();
  });
  // Runs once the event loop is reached, after the constructor has returned. The QPointer covers a
  // field that is destroyed before then.
  QTimer::singleShot(0, EditFind, [find = QPointer<QLineEdit>(EditFind)] {
    if (find) find->setFocus();
  });
}

void TDatabaseItemsForm::LoadDimension(const QString& iDimension) {
  FDimension = iDimension;
  setWindowTitle(LnStr("Items") + ": " + iDimension);
  // One SHOW DIMENSION gives the captions' names and the rights.
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, iDimension.toStdString());
  // Becomes null if the window is destroyed while the request runs. No member may be touched after
  // the request until this has been tested.
  QPointer<TDatabaseItemsForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self) return;
  const client::TCommandTable& reply = command.Table();
  if (ok && reply.RecordCount() >= 1) {
    std::vector<int> texts;
    for (int i = 1; i <= client::kCaptionCount; ++i)
      texts.push_back(reply.FindIndex("CaptionText" + std::to_string(i)));
    // The captions are applied together or not at all: one missing CaptionText column in the reply
    // leaves the grid's own headings. An empty text leaves just its own column's heading as it
    // was. CaptionText1 goes to column 1, since column 0 is the name.
    if (std::find(texts.begin(), texts.end(), -1) == texts.end())
      for (int i = 0; i < client::kCaptionCount; ++i)
        if (const std::string t = reply.Value(0, texts[std::size_t(i)]).AsString(); !t.empty())
          FGrid->View()->Column(i + 1).Caption = QString::fromStdString(t);
    FGrid->View()->Refresh();
    const int fixed = reply.FindIndex("Fixed"), permission = reply.FindIndex("Permission");
    if (fixed >= 0 && permission >= 0) {
      // A fixed dimension keeps its set of items: names cannot be edited in the grid, and the
      // entries that add or delete items are disabled.
      if (reply.Value(0, fixed).AsBoolean()) {
        FGrid->SetEditable(0, false);
        for (QAction* a : {MenuItemsNew, MenuItemsDelete, MenuItemsCreateSeveral}) a->setEnabled(false);
      }
      if (reply.Value(0, permission).AsString() != "Write")
        for (QAction* a : {MenuItemsNew, MenuItemsEdit, MenuItemsDelete}) a->setEnabled(false);
    }
  }
  // Runs even when the dimension's record could not be read; the grid then keeps its default
  // captions.
  LoadItems();
}

// The limit is sent as the text of the combo box, for instance "1000", not as its index.
bool TDatabaseItemsForm::LoadItems(const QString& iKeep) {
  return FGrid->Load(client::ShowItemsRequest(FDimension.toStdString(), EditFind->text().toStdString(),
                                              EditMaxRecords->currentText().toStdString()),
                     iKeep, this);
}

// Asks for the item named in DialogResultText(), not for the name in the row, so it has to run
// right after the dialog that left its result there. Another dialog in between could overwrite
// that shared text.
void TDatabaseItemsForm::RefreshFocused() {
  FGrid->RefreshFocused(
      client::RecordRequest(client::AdminKind(client::akItem), Owners(FDimension), DialogResultText().toStdString()),
      this);
}

// Sends one changed cell and returns true if the server accepted it. The item is addressed by the
// text in column 0, so the grid must still hold the old name when it calls this; for a rename the
// new name travels in iText.
bool TDatabaseItemsForm::EditCell(int iRecord, int iColumn, const QString& iText) {
  const TAdminColumn& c = FGrid->Columns()[std::size_t(iColumn)];
  client::TCommand command = model::DataCommand();
  command.Input() = client::EditCellRequest(client::AdminKind(client::akItem), Owners(FDimension),
                                            FGrid->Text(iRecord, 0).toStdString(), AdminCellLine(c, iText));
  if (model::RunDataRequest(command, false, this)) return true;
  // The refusal is shown as the server wrote it, and the cell keeps its value.
  if (!model::Dropped(command) && model::DataHost().Prompt) {
    QStringList lines;
    for (const std::string& l : command.Output()) lines << QString::fromStdString(l);
    model::DataHost().Prompt->ShowMessage(lines.join('\n'));
  }
  return false;
}

// The empty row is appended before RefreshFocused, which fills a row already in the grid rather
// than adding one.
void TDatabaseItemsForm::MenuItemsNewClick() {
  FGrid->PostEdit();
  QPointer<TDatabaseItemsForm> self(this);
  if (!OpenWindow("DatabaseItemForm.LoadNewItem", {FDimension}, this) || !self) return;
  FGrid->AppendEmpty();
  RefreshFocused();
}

void TDatabaseItemsForm::MenuItemsEditClick() {
  FGrid->PostEdit();
  if (FGrid->View()->FocusedRecord() < 0) return;
  QPointer<TDatabaseItemsForm> self(this);
  if (OpenWindow("DatabaseItemForm.LoadEditItem", {FDimension, FGrid->FocusedName()}, this) && self) RefreshFocused();
}

void TDatabaseItemsForm::MenuItemsDeleteClick() {
  FGrid->PostEdit();
  const QStringList names = FGrid->SelectedNames();
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  // The order of the tests matters: with nothing selected or no prompt the question is never
  // asked. Answer 0 is the one that goes on to delete.
  if (names.isEmpty() || !prompt || prompt->Ask(LnStr("Delete item?"), false) != 0) return;
  std::vector<std::string> items;
  for (const QString& n : names) items.push_back(n.toStdString());
  client::TCommand command = model::DataCommand();
  // All selected names go into one request, and the rows leave the grid only after it succeeded,
  // without a reload.
  command.Input() = client::DeleteRequest(client::AdminKind(client::akItem), Owners(FDimension), items);
  QPointer<TDatabaseItemsForm> self(this);
  if (model::RunDataRequest(command, true, this) && self) FGrid->RemoveSelected();
}

void TDatabaseItemsForm::MenuItemsCreateSeveralClick() {
  FGrid->PostEdit();
  QPointer<TDatabaseItemsForm> self(this);
  OpenWindow("DatabaseNewItemsForm.LoadDimension", {FDimension}, this);
  // The list is reloaded whatever the other window returned, cancelling included.
  if (self) LoadItems();
}

void TDatabaseItemsForm::MenuItemsTablesClick() {
  FGrid->PostEdit();
  const QStringList names = FGrid->SelectedNames();
  // The receiver gets the dimension first and the items after it: "Region" with "North" and
  // "South" selected becomes a list of three names.
  if (!names.isEmpty()) OpenWindow("DatabaseItemTablesForm.LoadItems", QStringList{FDimension} + names, this);
}

void TDatabaseItemsForm::MenuItemsExportClick() {
  FGrid->PostEdit();
  widgets::TBandedView* view = FGrid->View();
  // The callback holds a plain pointer to the grid's view, so it must not run after this window is
  // destroyed.
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erGrid), FDimension,
      [view](const QString& iFile) { return data::ExportRows(widgets::TBandedExportSource(*view), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

bool TDatabaseItemsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // The keys of the rows (a cell being edited takes its own): Delete and Enter click their
  // entries, so that a disabled entry does nothing.
  if (iWatched == FGrid->View()->Records() && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
      MenuItemsDelete->trigger();
      return true;
    }
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !CellEditing(*FGrid->View()->Records())) {
      MenuItemsEdit->trigger();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

// QDialog's accept and reject both end here, so the settings are saved for either result. The edit
// is posted while the grid is still in use, and the limit is saved as an index, matching what the
// constructor reads.
void TDatabaseItemsForm::done(int iResult) {
  FGrid->PostEdit();
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*FGrid->View()->Records()->header(), Section() + "\\GridItemsView");
  filters::WriteSetting(Section() + "\\Menu", "MaxRecords", EditMaxRecords->currentIndex());
  QDialog::done(iResult);
}

void InstallItemsWindow() {
  SetOpener("DatabaseItemsForm.LoadDimension", [](const QStringList& iNames, QWidget* iParent) {
    // Without a dimension name no window is built and the caller gets false, the same result as a
    // cancelled window.
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseItemsForm> window = new TDatabaseItemsForm(iParent);
    window->LoadDimension(iNames.front());
    // LoadDimension sends requests before the window is shown, so the window is tested again
    // before exec.
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
