/*
 * Runs the window that creates or edits one item of a dimension: its name, its captions and a grid
 * of attributes. The data live in a controller, which Load fills and then moves into FController;
 * the text boxes are copied from it on loading and back to it on OK, while a grid edit reaches it
 * through the table model as soon as the cell is committed. The grid shows that model through a
 * sorting proxy, so the row numbers passed between the methods are rows of the model, not
 * positions on screen. InstallItemWindow has to run before other windows can open this one by
 * name.
 */
#include "zelq/studio/DatabaseItemForm.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

const QString kSection = "Form\\DatabaseItemForm";
// Must stay below kSection: constants of one file are initialised in the order they are written.
const QString kGridSection = kSection + "\\GridAttributesView";

// The values are the model's column numbers. acCount stays last, as it is both the column count
// and the size of the header array.
enum TAttributeColumn { acAttribute, acValue, acStandard, acCount };

// The cells' editors refuse "=", "[" and "]" as they are typed, as the boxes above do.
class TAttributeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new filters::TValueEdit(iParent);
    editor->setFrame(false);
    return editor;
  }
};

}  // namespace

// ---- the rows ----

TItemAttributesModel::TItemAttributesModel(TItemWindowController& iController, QObject* iParent)
    : QAbstractTableModel(iParent), FController(iController) {}

// A valid parent is a cell, and cells have no children: only the root reports rows, as a flat
// table must.
int TItemAttributesModel::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : int(FController.Rows().size());
}

int TItemAttributesModel::columnCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : acCount; }

QVariant TItemAttributesModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= rowCount()) return {};
  const TItemAttributeRow& row = FController.Rows()[std::size_t(iIndex.row())];
  // Standard is shown as a check mark without text. It answers no edit role, and flags makes it
  // neither editable nor checkable, so the user can only read it.
  if (iIndex.column() == acStandard)
    return iRole == Qt::CheckStateRole ? QVariant(row.Standard ? Qt::Checked : Qt::Unchecked) : QVariant();
  if (iRole != Qt::DisplayRole && iRole != Qt::EditRole) return {};
  return iIndex.column() == acAttribute ? row.Attribute : row.Value;
}

QVariant TItemAttributesModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  static const char* const kHeaders[acCount] = {"Attribute", "Value", "Standard"};
  return iSection >= 0 && iSection < acCount ? QVariant(LnStr(kHeaders[iSection])) : QVariant();
}

Qt::ItemFlags TItemAttributesModel::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return iIndex.column() == acStandard ? shown : shown | Qt::ItemIsEditable;
}

bool TItemAttributesModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  // False tells the view that nothing was changed; it is the answer for Standard and for roles
  // other than editing.
  if (!iIndex.isValid() || iRole != Qt::EditRole || iIndex.column() == acStandard) return false;
  if (iIndex.column() == acAttribute)
    FController.SetAttribute(iIndex.row(), iValue.toString());
  else
    FController.SetValue(iIndex.row(), iValue.toString());
  // The proxy listens to this signal as well: a renamed attribute moves to its sorted place, while
  // its row in the model stays the same.
  emit dataChanged(iIndex, iIndex);
  return true;
}

int TItemAttributesModel::AddRow() {
  // The new row goes to the end, so its number is the count before the insert: with three rows it
  // is 3. The insert has to be announced before the controller grows, or the proxy and the view
  // would work with a count that no longer fits.
  const int row = rowCount();
  beginInsertRows({}, row, row);
  FController.AddRow();
  endInsertRows();
  return row;
}

// For changes that cannot be told as single rows: everything is announced as new. The reset also
// clears the grid's current cell and selection, so callers set them again with FocusRow.
void TItemAttributesModel::Change(const std::function<void()>& iChange) {
  beginResetModel();
  iChange();
  endResetModel();
}

// ---- the window ----

TDatabaseItemForm::TDatabaseItemForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseItemForm", "Item");
  // With exec() the window is deleted before the call returns, so a caller cannot ask it for
  // anything afterwards; the item's name therefore leaves through DialogResultText.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Item"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(552, 400);
  resize(552, 640);
  auto* layout = new QVBoxLayout(this);

  auto* top = Named(new QWidget(this), "PanelTop");
  auto* form = new QFormLayout(top);
  form->setContentsMargins(0, 0, 0, 0);
  EditItem = Named(new filters::TValueEdit(top), "EditItem", "Item");
  form->addRow(Named(new QLabel(LnStr("Item"), top), "LabelItem", "Item"), EditItem);
  // Captions count from 1 for the user and from 0 in EditCaptions: the box "Caption 1" is
  // EditCaptions[0].
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const QString caption = "Caption " + QString::number(i);
    auto* edit = Named(new filters::TValueEdit(top), "EditCaption" + QString::number(i), caption);
    form->addRow(Named(new QLabel(LnStr("Caption") + " " + QString::number(i), top),
                       "LabelCaption" + QString::number(i), caption),
                 edit);
    EditCaptions << edit;
  }
  layout->addWidget(top);

  auto* panel = Named(new QWidget(this), "PanelAttributes");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  BarAttributes = Named(new QToolBar(panel), "BarAttributes", "Attributes");
  BarAttributes->setWindowTitle(LnStr("Attributes"));
  BarAttributes->setMovable(false);
  BarAttributes->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BarAttributes->addWidget(
      Named(new QLabel(LnStr("Attributes") + "  ", BarAttributes), "LabelAttributes", "Attributes"));
  auto action = [this](const QString& iName, const QString& iCaption) {
    auto* a = new QAction(LnStr(iCaption), this);
    a->setObjectName(iName);
    return a;
  };
  MenuAttributesNew = action("MenuAttributesNew", "New");
  MenuAttributesDelete = action("MenuAttributesDelete", "Delete");
  MenuPopupAttributesDelete = action("MenuPopupAttributesDelete", "Delete");
  BarAttributes->addAction(MenuAttributesNew);
  BarAttributes->addAction(MenuAttributesDelete);
  // The bar's buttons carry their entries' names, so that a driver finds them.
  for (QAction* a : {MenuAttributesNew, MenuAttributesDelete})
    if (QWidget* b = BarAttributes->widgetForAction(a)) Named(b, a->objectName() + "Button", a->text());
  panelLayout->addWidget(BarAttributes);

  FModel = new TItemAttributesModel(FController, this);
  FProxy = new QSortFilterProxyModel(this);
  FProxy->setSourceModel(FModel);
  FProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  // Sorted once here and kept sorted by the proxy as rows change. The header's sections are not
  // clickable, so the user cannot choose another order.
  FProxy->sort(acAttribute, Qt::AscendingOrder);
  GridAttributesView = Named(new QTableView(panel), "GridAttributesView", "Attributes");
  GridAttributesView->setModel(FProxy);
  GridAttributesView->setItemDelegate(new TAttributeDelegate(GridAttributesView));
  GridAttributesView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridAttributesView->setSelectionMode(QAbstractItemView::SingleSelection);
  GridAttributesView->verticalHeader()->hide();
  GridAttributesView->horizontalHeader()->setSectionsClickable(false);
  GridAttributesView->horizontalHeader()->setSectionResizeMode(acValue, QHeaderView::Stretch);
  GridAttributesView->setColumnWidth(acAttribute, 180);
  GridAttributesView->setContextMenuPolicy(Qt::CustomContextMenu);
  panelLayout->addWidget(GridAttributesView, 1);
  layout->addWidget(panel, 1);
  PopupAttributes = Named(new QMenu(this), "PopupAttributes");
  PopupAttributes->addAction(MenuPopupAttributesDelete);
  connect(GridAttributesView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupAttributes->popup(GridAttributesView->viewport()->mapToGlobal(iAt)); });
  GridAttributesView->installEventFilter(this);
  connect(MenuAttributesNew, &QAction::triggered, this, &TDatabaseItemForm::MenuAttributesNewClick);
  connect(MenuAttributesDelete, &QAction::triggered, this, &TDatabaseItemForm::MenuAttributesDeleteClick);
  connect(MenuPopupAttributesDelete, &QAction::triggered, this, &TDatabaseItemForm::MenuAttributesDeleteClick);

  auto* bottom = Named(new QWidget(this), "StatusBar");
  ButtonOK = filters::NamedButton("ButtonOK", "OK", bottom);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", bottom);
  // No Enter or Escape of the frame: OK only by its button.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  bottom->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  bottom->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bottom);
  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseItemForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  filters::CentreOnScreen(*this);
  // Comes after the centring, which would otherwise move a window already put at its stored place.
  // The place and the columns use the same sections that done() saves to.
  filters::LoadPlace(*this, kSection, true);
  filters::LoadColumns(*GridAttributesView->horizontalHeader(), kGridSection, acCount);
}

void TDatabaseItemForm::LoadNewItem(const QString& iDimension) { Load(iDimension, {}, "New Item"); }

void TDatabaseItemForm::LoadEditItem(const QString& iDimension, const QString& iItem) {
  Load(iDimension, iItem, "Edit Item");
}

void TDatabaseItemForm::Load(const QString& iDimension, const QString& iItem, const char* iCaption) {
  setWindowTitle(LnStr(iCaption));
  // The requests' waits keep the window painted: the grid learns of the rows only with them all.
  // The controller is this call's own: it may be asked after a drop, the window not (it may be gone).
  TItemWindowController loaded(iDimension, iItem);
  loaded.SetSource(this);
  loaded.LoadDimension();
  // A new item has no record to read, and once the load is dropped no second request is sent.
  if (!loaded.New() && !loaded.Dropped()) loaded.LoadItem();
  if (loaded.Dropped()) return;  // a later load of the window took over, or the window is gone
  // The old rows go with the old controller, so the exchange has to happen inside a model reset.
  FModel->Change([&] { FController = std::move(loaded); });
  EditItem->setEnabled(!FController.NameLocked());
  ShowTexts();
  // Without rows there is nothing to focus, which FocusRow is told by -1.
  FocusRow(FController.Rows().empty() ? -1 : 0);
}

void TDatabaseItemForm::keyPressEvent(QKeyEvent* iEvent) {
  // Escape is the controls' own here: the window closes only by its buttons and its frame.
  if (iEvent->key() == Qt::Key_Escape && iEvent->modifiers() == Qt::NoModifier) {
    // QDialog's handler would reject the window on Escape; the plain widget's does not.
    QWidget::keyPressEvent(iEvent);
    return;
  }
  // Enter still comes this way, but finds no default button to click.
  QDialog::keyPressEvent(iEvent);
}

bool TDatabaseItemForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // The Delete key of the grid (a cell being edited keeps its own) clicks the bar's Delete.
  if (iWatched == GridAttributesView && iEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(iEvent)->modifiers() == Qt::NoModifier) {
    MenuAttributesDelete->trigger();
    // The key is used up here, so the grid does not handle it a second time.
    return true;
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

void TDatabaseItemForm::ShowTexts() {
  EditItem->setText(FController.Text(0));
  for (int i = 0; i < EditCaptions.size(); ++i) EditCaptions[i]->setText(FController.Text(i + 1));
}

// The model row of the current cell, or -1 when there is none, as an invalid index maps to an
// invalid one.
int TDatabaseItemForm::FocusedRow() const { return FProxy->mapToSource(GridAttributesView->currentIndex()).row(); }

// Takes a model row and looks up where the proxy shows it; a negative row leaves the focus as it
// is.
void TDatabaseItemForm::FocusRow(int iRow) {
  if (iRow < 0) return;
  const QModelIndex at = FProxy->mapFromSource(FModel->index(iRow, acAttribute));
  GridAttributesView->setCurrentIndex(at);
  GridAttributesView->scrollTo(at);
}

// Cell editors are direct children of the viewport. A visible child with a user property (the one
// a delegate reads its value from) is taken to be one.
void TDatabaseItemForm::EndGridEdit() {
  // The open cell editor hands its text over, as when it closes.
  for (QWidget* editor : GridAttributesView->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (editor->isVisible() && editor->metaObject()->userProperty().isValid()) {
      // These slots are protected in the view, so they are called by name. The text has to be
      // committed before the editor closes, or it would be lost; NoHint keeps the view from
      // opening the next cell.
      QMetaObject::invokeMethod(GridAttributesView, "commitData", Q_ARG(QWidget*, editor));
      QMetaObject::invokeMethod(GridAttributesView, "closeEditor", Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void TDatabaseItemForm::MenuAttributesNewClick() {
  // An open edit is stored first, so that it ends in its own row before the new row takes the
  // focus.
  EndGridEdit();
  FocusRow(FModel->AddRow());
  GridAttributesView->setFocus();
}

void TDatabaseItemForm::MenuAttributesDeleteClick() {
  // Read before the edit ends: committing a changed attribute may re-sort the grid, but the model
  // row still means the same attribute.
  const int row = FocusedRow();
  if (row < 0) return;
  EndGridEdit();
  FModel->Change([&] { FController.DeleteRow(row); });
  // The row that moved up takes the focus, or the new last one. Deleting row 4 of five leaves
  // four, and min(4, 3) gives 3; deleting the only row gives -1 and no focus.
  FocusRow(std::min(row, int(FController.Rows().size()) - 1));
}

void TDatabaseItemForm::ButtonOKClick() {
  // The texts go as typed; only the characters a request value cannot hold are dropped.
  FController.SetText(0, EditItem->text());
  for (int i = 0; i < EditCaptions.size(); ++i) FController.SetText(i + 1, EditCaptions[i]->text());
  QString item;
  // When sending fails, the window stays open with the typed texts.
  if (!FController.Send(item)) return;
  // Set before accept(), as the caller reads it once exec() has returned and this window is gone.
  DialogResultText() = item;
  accept();
}

// OK, Cancel and the frame's close button all end here, so the place and the column widths are
// kept even when the item is not. An edit ended here on Cancel reaches only FController, which
// goes with the window.
void TDatabaseItemForm::done(int iResult) {
  EndGridEdit();
  filters::SavePlace(*this, kSection);
  filters::SaveColumns(*GridAttributesView->horizontalHeader(), kGridSection);
  QDialog::done(iResult);
}

// The names given to SetOpener must match what callers pass: the permissions window asks for
// "DatabaseItemForm.LoadNewItem" with the dimension as the only name.
void InstallItemWindow() {
  NewItemWindow = [](const QString& iDimension, QWidget* iParent) {
    auto* window = new TDatabaseItemForm(iParent);
    window->LoadNewItem(iDimension);
    return window->exec() == QDialog::Accepted;
  };
  SetOpener("DatabaseItemForm.LoadNewItem", [](const QStringList& iNames, QWidget* iParent) {
    return !iNames.isEmpty() && NewItemWindow(iNames.front(), iParent);
  });
  // Expects the dimension and then the item; with fewer names no window is made and the answer is
  // false.
  SetOpener("DatabaseItemForm.LoadEditItem", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    // Loading waits for replies, and the window may be destroyed meanwhile. The QPointer is then
    // null and exec() is not called.
    QPointer<TDatabaseItemForm> window = new TDatabaseItemForm(iParent);
    window->LoadEditItem(iNames[0], iNames[1]);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
