/*
 * Provides a table view whose cells are described by column records with callbacks. The model
 * stores just the number of rows and asks a column's Get whenever a cell is shown; the delegate
 * builds an editor to suit the column's kind and hands the result to Commit, which calls the
 * column's Set. A message returned by Set refuses the value, and the cell is then reopened with
 * what was typed. Columns must be added before Fill sets the row count, since adding one empties
 * the grid, and Fill is called again when the data behind the callbacks changes.
 */
#include "zelq/studio/EditorGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

#include "zelq/client/Palette.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Language.h"
#include "zelq/properties/PropertyDelegate.h"

namespace zelq::studio {

using model::LnStr;

// The reverse of ComboText: turns the caption shown in a list back into the stored value. Both
// lists are walked only as far as the shorter one reaches, the first matching caption wins, and an
// unknown caption gives iDefault. An editable combo has no such mapping, so its text is the value.
QString ComboValue(const TGridColumn& iColumn, const QString& iText, const QString& iDefault) {
  if (iColumn.Editable) return iText;
  for (int i = 0; i < iColumn.Descriptions.size() && i < iColumn.Values.size(); ++i)
    if (LnStr(iColumn.Descriptions[i]) == iText) return iColumn.Values[i];
  return iDefault;
}

// A value missing from the list is shown as it is, so that unexpected data stays visible instead
// of turning into a blank cell.
QString ComboText(const TGridColumn& iColumn, const QString& iValue) {
  if (iColumn.Editable) return iValue;
  for (int i = 0; i < iColumn.Values.size() && i < iColumn.Descriptions.size(); ++i)
    if (iColumn.Values[i] == iValue) return LnStr(iColumn.Descriptions[i]);
  return iValue;
}

namespace {

// A number above zero is appended to tell entries with the same caption apart, as in "Blue 2";
// zero adds nothing.
QString EntryCaption(const client::TColorEntry& iEntry) {
  const QString caption = LnStr(QString::fromStdString(iEntry.Caption));
  return iEntry.Number > 0 ? caption + " " + QString::number(iEntry.Number) : caption;
}

QPixmap Swatch(qlonglong iColor) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  const QColor c = model::StudioColor(quint32(iColor), Qt::transparent);
  painter.fillRect(QRect(1, 1, 14, 14), c);
  painter.setPen(Qt::gray);
  // drawRect covers one pixel more than its width and height, so 13 by 13 from (1, 1) runs over
  // pixels 1 to 14 and falls exactly on the edge of the 14 by 14 fill.
  painter.drawRect(QRect(1, 1, 13, 13));
  return p;
}

// Whole numbers use the locale's default grouping, floats are shown without group separators. With
// ShownDecimals at 2, the value 2.5 reads 2.50 (or 2,50 by locale); a negative setting shows up to
// 15 significant digits, which hides binary noise such as 0.30000000000000004.
QString NumberText(const QVariant& iValue, const TGridColumn& iColumn) {
  if (iColumn.Kind == ckSpin) return QLocale().toString(iValue.toLongLong());
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  if (iColumn.ShownDecimals >= 0) return l.toString(iValue.toDouble(), 'f', iColumn.ShownDecimals);
  return l.toString(iValue.toDouble(), 'g', 15);
}

}  // namespace

// Each item carries its colour as a qlonglong in its data. SelectColor searches with the same
// type, and the delegate reads the value back from there.
void FillColorCombo(QComboBox& ioCombo) {
  ioCombo.clear();
  for (const client::TColorEntry& e : client::ColorComboEntries())
    ioCombo.addItem(QIcon(Swatch(e.Color)), EntryCaption(e), qlonglong(e.Color));
  ioCombo.setMaxVisibleItems(20);
}

void SelectColor(QComboBox& ioCombo, qlonglong iColor) {
  // Cuts the value to its low 32 bits, so that a negative number finds its unsigned twin: -1 is
  // looked up as 4294967295.
  const qlonglong color = qlonglong(quint32(iColor));
  int at = ioCombo.findData(color);
  if (at < 0) {
    // A colour outside the palette gets an entry of its own, so that opening and closing the
    // editor does not replace it by another. A later call with the same colour finds that entry.
    ioCombo.addItem(QIcon(Swatch(color)), ColorCaption(color), color);
    at = ioCombo.count() - 1;
  }
  ioCombo.setCurrentIndex(at);
}

QString ColorCaption(qlonglong iColor) {
  for (const client::TColorEntry& e : client::ColorComboEntries())
    if (qlonglong(e.Color) == qlonglong(quint32(iColor))) return EntryCaption(e);
  // Colours without a caption are shown as eight hex digits, padded with zeros: 255 gives
  // "$000000FF".
  return "$" + QString::number(quint32(iColor), 16).toUpper().rightJustified(8, '0');
}

// Wraps the column record in a QObject so that it has a name and is deleted with its parent.
TGridColumnObject::TGridColumnObject(TGridColumn iColumn, QObject* iParent)
    : QObject(iParent), Column(std::move(iColumn)) {
  setObjectName(Column.Name);
}

// ---- model ----

TEditorGridModel::TEditorGridModel(TEditorGrid& iGrid) : QAbstractTableModel(&iGrid), FGrid(iGrid) {}

// A model reset also closes open editors and makes persistent indexes invalid, which Refuse relies
// on when it checks its index later. Negative counts become zero.
void TEditorGridModel::Reset(int iRows) {
  beginResetModel();
  FRows = std::max(0, iRows);
  endResetModel();
}

// A table cell has no children, so a valid parent gives zero rows; columnCount does the same.
int TEditorGridModel::rowCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : FRows; }

int TEditorGridModel::columnCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : FGrid.ColumnCount();
}

QVariant TEditorGridModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= FRows || iIndex.column() >= FGrid.ColumnCount()) return {};
  const TGridColumn& c = FGrid.Column(iIndex.column());
  // Without a Get the cell is blank in each role, picture and row colour included.
  if (!c.Get) return {};
  // Runs for every role the view asks about, many times per repaint, so a column's Get should be
  // cheap and free of side effects.
  const QVariant v = c.Get(iIndex.row());
  switch (iRole) {
    case Qt::DisplayRole:
      switch (c.Kind) {
        case ckCombo: return ComboText(c, v.toString());
        case ckColor: return ColorCaption(v.toLongLong());
        // A check cell has no text; its state goes out through CheckStateRole below.
        case ckCheck: return {};
        case ckMemo: return v.toStringList().join(", ");
        case ckSpin:
        case ckFloat: return NumberText(v, c);
        default: return v.toString();
      }
    case Qt::EditRole: return v;
    case Qt::DecorationRole:
      if (c.Picture) return c.Picture(iIndex.row());
      return c.Kind == ckColor ? QVariant(QIcon(Swatch(v.toLongLong()))) : QVariant();
    case Qt::BackgroundRole: {
      const QColor color = FGrid.RowColor ? FGrid.RowColor(iIndex.row()) : QColor();
      return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::CheckStateRole: return c.Kind == ckCheck ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
      return c.Kind == ckSpin || c.Kind == ckFloat ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default: return {};
  }
}

QVariant TEditorGridModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole || iSection < 0 || iSection >= FGrid.ColumnCount())
    return QAbstractTableModel::headerData(iSection, iOrientation, iRole);
  return LnStr(FGrid.Column(iSection).Caption);
}

// The conditions build on each other. The drag flag is added before the read-only test, so rows of
// a read-only grid can still be dragged. Then a column needs a Set and a row that is not locked
// before its cell can be changed at all.
Qt::ItemFlags TEditorGridModel::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (FGrid.DragText()) f |= Qt::ItemIsDragEnabled;
  if (FGrid.ReadOnly()) return f;
  const TGridColumn& c = FGrid.Column(iIndex.column());
  if (!c.Set || (c.ReadOnlyRow && c.ReadOnlyRow(iIndex.row()))) return f;
  // Check cells toggle on a click through setData and need no editor, so they are not marked
  // editable.
  if (c.Kind == ckCheck) return f | Qt::ItemIsUserCheckable;
  if (c.Kind != ckReadOnly && c.Kind != ckButton) f |= Qt::ItemIsEditable;
  return f;
}

// Only check boxes arrive this way. The other kinds go from the delegate's setModelData straight
// to Commit, which also knows how to handle a refusal.
bool TEditorGridModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  if (iRole != Qt::CheckStateRole || !iIndex.isValid()) return false;
  return FGrid.Commit(iIndex.row(), iIndex.column(), iValue.toInt() == Qt::Checked);
}

QStringList TEditorGridModel::mimeTypes() const { return {"text/plain"}; }

// Gives one line of text per row, in row order. A selected row contributes an index for each of
// its cells, so rows 4, 4, 2, 2 are first reduced to 2 and 4. The caller owns the result.
QMimeData* TEditorGridModel::mimeData(const QModelIndexList& iIndexes) const {
  if (!FGrid.DragText()) return nullptr;
  std::vector<int> rows;
  for (const QModelIndex& i : iIndexes)
    if (std::find(rows.begin(), rows.end(), i.row()) == rows.end()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  QStringList texts;
  for (int r : rows) texts << FGrid.DragText()(r);
  auto* data = new QMimeData;
  data->setText(texts.join('\n'));
  return data;
}

// ---- delegate ----

TEditorCellDelegate::TEditorCellDelegate(TEditorGrid& iGrid) : QStyledItemDelegate(&iGrid), FGrid(iGrid) {}

QWidget* TEditorCellDelegate::createEditor(QWidget* iParent, const QStyleOptionViewItem&,
                                           const QModelIndex& iIndex) const {
  const TGridColumn& c = FGrid.Column(iIndex.column());
  auto commit = [this](QWidget* iEditor) {
    // createEditor is const but the two signals are not. The commit has to come first, as it reads
    // the editor that the second signal closes.
    auto* self = const_cast<TEditorCellDelegate*>(this);
    emit self->commitData(iEditor);
    emit self->closeEditor(iEditor, QAbstractItemDelegate::NoHint);
  };
  switch (c.Kind) {
    case ckCombo:
    case ckColor: {
      auto* combo = new QComboBox(iParent);
      combo->setObjectName(c.Kind == ckCombo ? "EditorCombo" : "EditorColor");
      if (c.Kind == ckCombo) {
        combo->setEditable(c.Editable);
        // Fixed lists are translated here because setEditorData looks the entry up by its
        // translated caption.
        for (const QString& d : c.Descriptions) combo->addItem(c.Editable ? d : LnStr(d));
      } else {
        FillColorCombo(*combo);
      }
      // A choice is taken at once.
      connect(combo, &QComboBox::activated, this, [combo, commit] { commit(combo); });
      return combo;
    }
    case ckSpin: {
      auto* spin = new QSpinBox(iParent);
      spin->setObjectName("EditorSpin");
      // The column's limits are doubles and may exceed what an int holds; converting such a value
      // unclamped would be undefined.
      spin->setRange(int(std::max(-2147483647.0, c.Minimum)), int(std::min(2147483647.0, c.Maximum)));
      spin->setSingleStep(int(c.Step));
      return spin;
    }
    case ckFloat: {
      auto* spin = new QDoubleSpinBox(iParent);
      spin->setObjectName("EditorSpin");
      spin->setRange(c.Minimum, c.Maximum);
      spin->setDecimals(c.Decimals);
      spin->setSingleStep(c.Step);
      return spin;
    }
    case ckMemo: {
      auto* memo = new QPlainTextEdit(iParent);
      memo->setObjectName("EditorMemo");
      return memo;
    }
    default: {
      auto* edit = new QLineEdit(iParent);
      edit->setObjectName("EditorText");
      edit->setFrame(false);
      return edit;
    }
  }
}

void TEditorCellDelegate::setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const {
  const TGridColumn& c = FGrid.Column(iIndex.column());
  // A refused cell shows again what was typed, with the message.
  const QVariant v = FGrid.FRefused.isValid() ? FGrid.FRefused : iIndex.data(Qt::EditRole);
  // The message outlives the refused value, so the editor that Refuse reopens still gets it as a
  // tooltip.
  if (!FGrid.FError.isEmpty()) iEditor->setToolTip(FGrid.FError);
  if (auto* combo = qobject_cast<QComboBox*>(iEditor)) {
    // A refused combo value is already the caption the user saw, so it is not mapped through
    // ComboText again. A caption that a fixed list lacks selects the first entry.
    if (c.Kind == ckColor)
      SelectColor(*combo, v.toLongLong());
    else if (const QString text = FGrid.FRefused.isValid() ? v.toString() : ComboText(c, v.toString()); c.Editable)
      combo->setCurrentText(text);
    else
      combo->setCurrentIndex(std::max(0, combo->findText(text)));
  } else if (auto* spin = qobject_cast<QSpinBox*>(iEditor)) {
    spin->setValue(int(v.toLongLong()));
  } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(iEditor)) {
    dspin->setValue(v.toDouble());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(iEditor)) {
    memo->setPlainText(v.toStringList().join('\n'));
  } else if (auto* edit = qobject_cast<QLineEdit*>(iEditor)) {
    edit->setText(v.toString());
  }
}

// Reads the editor according to its widget type and leaves the model argument unused, since Commit
// does the writing. A list column hands its Set the shown caption, not the stored value, while a
// colour column passes the number from the item's data.
void TEditorCellDelegate::setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const {
  const TGridColumn& c = FGrid.Column(iIndex.column());
  QVariant value;
  if (auto* combo = qobject_cast<QComboBox*>(iEditor))
    value = c.Kind == ckColor ? combo->currentData() : QVariant(combo->currentText());
  else if (auto* spin = qobject_cast<QSpinBox*>(iEditor))
    value = qlonglong(spin->value());
  else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(iEditor))
    value = dspin->value();
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(iEditor))
    value = memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split('\n');
  else if (auto* edit = qobject_cast<QLineEdit*>(iEditor))
    value = edit->text();
  FGrid.Commit(iIndex.row(), iIndex.column(), value);
}

void TEditorCellDelegate::updateEditorGeometry(QWidget* iEditor, const QStyleOptionViewItem& iOption,
                                               const QModelIndex& iIndex) const {
  // With the grid's 22 pixel rows the memo becomes 88 pixels high; the floor of 80 matters only
  // for rows lower than 20.
  QRect r = iOption.rect;
  // The memo drops down below its cell.
  if (FGrid.Column(iIndex.column()).Kind == ckMemo) r.setHeight(std::max(r.height() * 4, 80));
  iEditor->setGeometry(r);
}

void TEditorCellDelegate::paint(QPainter* iPainter, const QStyleOptionViewItem& iOption,
                                const QModelIndex& iIndex) const {
  QStyleOptionViewItem option = iOption;
  if (FGrid.Column(iIndex.column()).Kind == ckButton) inspector::PaintEllipsis(iPainter, option);
  QStyledItemDelegate::paint(iPainter, option, iIndex);
}

bool TEditorCellDelegate::editorEvent(QEvent* iEvent, QAbstractItemModel* iModel, const QStyleOptionViewItem& iOption,
                                      const QModelIndex& iIndex) {
  const TGridColumn& c = FGrid.Column(iIndex.column());
  if (c.Kind == ckButton && iEvent->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(iEvent);
    if (e->button() == Qt::LeftButton && inspector::EllipsisRect(iOption.rect).contains(e->position().toPoint())) {
      // Row and column are kept as plain numbers, because the grid may be refilled or gone before
      // the timer fires. PressButton checks them against the grid as it is then.
      const int row = iIndex.row(), column = iIndex.column();
      QPointer<TEditorGrid> grid(&FGrid);
      // After the click has been handled: the dialog runs its own loop.
      QTimer::singleShot(0, &FGrid, [grid, row, column] {
        if (grid) grid->PressButton(row, column);
      });
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(iEvent, iModel, iOption, iIndex);
}

QSize TEditorCellDelegate::sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  QSize s = QStyledItemDelegate::sizeHint(iOption, iIndex);
  // Matches the section height that the grid's constructor sets.
  s.setHeight(std::max(s.height(), 22));
  return s;
}

// ---- grid ----

TEditorGrid::TEditorGrid(const QString& iName, QWidget* iParent) : QTableView(iParent) {
  setObjectName(iName);
  setAccessibleName(iName);
  FModel = new TEditorGridModel(*this);
  setModel(FModel);
  setItemDelegate(new TEditorCellDelegate(*this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(22);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setHighlightSections(false);
  setWordWrap(false);
  // Connected after setModel, which gives the view a new selection model. Moving between cells of
  // one row also changes the current index, so FLastFocus filters that out and the signal goes out
  // once per change of row.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& iNow) {
    const int row = iNow.isValid() ? iNow.row() : -1;
    if (row == FLastFocus) return;
    FLastFocus = row;
    emit FocusedRowChanged(row);
  });
  // On a button cell a double click presses the button and is not reported as CellDoubleClicked.
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (!i.isValid()) return;
    if (Column(i.column()).Kind == ckButton)
      PressButton(i.row(), i.column());
    else
      emit CellDoubleClicked(i.row(), i.column());
  });
}

// Leaves the grid with no rows, so columns belong before the first Fill. The width is read before
// the record is moved from and applied after the second reset, when the view knows the new column.
// The returned object is owned by the grid.
TGridColumnObject* TEditorGrid::AddColumn(TGridColumn iColumn) {
  const int width = iColumn.Width;
  FModel->Reset(0);
  FColumns.push_back(new TGridColumnObject(std::move(iColumn), this));
  FModel->Reset(0);
  setColumnWidth(int(FColumns.size()) - 1, width);
  return FColumns.back();
}

int TEditorGrid::ColumnOf(const QString& iName) const {
  for (std::size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i]->Column.Name == iName) return int(i);
  return -1;
}

// Changes three things together: flags stops offering cells for editing, the edit triggers go, and
// a click selects the row instead of one cell.
void TEditorGrid::SetReadOnly(bool iReadOnly) {
  FReadOnly = iReadOnly;
  setSelectionBehavior(iReadOnly ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setEditTriggers(iReadOnly ? QAbstractItemView::NoEditTriggers
                            : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

std::vector<int> TEditorGrid::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (std::find(rows.begin(), rows.end(), i.row()) == rows.end()) rows.push_back(i.row());
  // Falls back to the focused row when nothing is selected, so the result is empty only if there
  // is no focus either.
  if (rows.empty() && FocusedRow() >= 0) rows.push_back(FocusedRow());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TEditorGrid::SetDragText(std::function<QString(int)> iText) {
  FDragText = std::move(iText);
  setDragEnabled(bool(FDragText));
  // The mode depends on both callbacks, so either setter has to work it out anew when its own
  // changes.
  setDragDropMode(FDragText ? (FDrops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                            : (FDrops ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop));
}

void TEditorGrid::SetDrops(std::function<bool(const QMimeData&, bool)> iDrops) {
  FDrops = std::move(iDrops);
  setAcceptDrops(bool(FDrops));
  viewport()->setAcceptDrops(bool(FDrops));
  // Called only to recompute the mode. The callback is passed by value, so handing over the member
  // that is about to be assigned does no harm.
  SetDragText(FDragText);
}

void TEditorGrid::dragEnterEvent(QDragEnterEvent* iEvent) {
  // With false the callback is only asked whether it would take the data. It must change nothing
  // then, as dragMoveEvent repeats the question while the mouse moves; dropEvent passes true to
  // carry it out.
  if (FDrops && iEvent->mimeData() && FDrops(*iEvent->mimeData(), false))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TEditorGrid::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (FDrops && iEvent->mimeData() && FDrops(*iEvent->mimeData(), false))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TEditorGrid::dropEvent(QDropEvent* iEvent) {
  // Where the drop lands does not matter: what it makes is appended.
  if (FDrops && iEvent->mimeData() && FDrops(*iEvent->mimeData(), true))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

// The reset loses the current cell, so focus and column widths are saved and put back around it.
// With row 4 focused and three rows filled, the focus is not restored.
void TEditorGrid::Fill(int iRows) {
  const int focused = FocusedRow();
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  std::vector<int> widths;
  for (int c = 0; c < ColumnCount(); ++c) widths.push_back(columnWidth(c));
  FModel->Reset(iRows);
  for (int c = 0; c < ColumnCount(); ++c) setColumnWidth(c, widths[std::size_t(c)]);
  // Forgetting the last row makes the restored focus report itself again even if its number is
  // unchanged, since the row may now show other data.
  FLastFocus = -1;
  if (focused >= 0 && focused < iRows) setCurrentIndex(FModel->index(focused, column));
}

int TEditorGrid::RowCount() const { return FModel->rowCount(); }

int TEditorGrid::FocusedRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// A row out of range, such as the -1 of a failed search, clears both selection and focus.
// Otherwise the current column is kept, or column 0 is taken if there is none.
void TEditorGrid::FocusRow(int iRow) {
  if (iRow < 0 || iRow >= RowCount()) {
    selectionModel()->clear();
    return;
  }
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(FModel->index(iRow, column));
  if (FReadOnly) selectRow(iRow);
}

// The one way in for changed values, from editors and check boxes alike. Returns true only if the
// column's Set accepted the value, which it says with an empty message.
bool TEditorGrid::Commit(int iRow, int iColumn, const QVariant& iValue) {
  if (iRow < 0 || iRow >= RowCount() || iColumn < 0 || iColumn >= ColumnCount()) return false;
  const TGridColumn& c = Column(iColumn);
  if (!c.Set) return false;
  // The column may refill the grid and so drop this cell's editor: it is done with first.
  const QString message = c.Set(iRow, iValue);
  if (!message.isEmpty()) {
    Refuse(iRow, iColumn, iValue, message);
    return false;
  }
  // Listeners hear an empty message only if an earlier refusal is still showing.
  if (!FError.isEmpty()) emit CellMessage({});
  FError.clear();
  FRefused = QVariant();
  // Set may have refilled the grid with fewer rows, hence the second check. The whole row is
  // repainted because other cells may depend on the changed one.
  if (iRow < RowCount()) emit FModel->dataChanged(FModel->index(iRow, 0), FModel->index(iRow, ColumnCount() - 1));
  return true;
}

// Keeps the message and the typed value for setEditorData, then reopens the cell. The persistent
// index turns invalid if the grid is reset in the meantime, and then no editor is opened.
void TEditorGrid::Refuse(int iRow, int iColumn, const QVariant& iValue, const QString& iMessage) {
  FError = iMessage;
  FRefused = iValue;
  emit CellMessage(iMessage);
  const QPersistentModelIndex index(FModel->index(iRow, iColumn));
  QPointer<TEditorGrid> self(this);
  // The cell goes into editing again once its editor has closed.
  QTimer::singleShot(0, this, [self, index] {
    if (!self || !index.isValid()) return;
    self->setCurrentIndex(index);
    self->edit(index);
    // Dropped once edit has filled the editor, so that the next cell opened shows its own value.
    // FError stays until a value is accepted or Escape is pressed.
    self->FRefused = QVariant();
    if (QWidget* editor = self->indexWidget(index))
      QToolTip::showText(editor->mapToGlobal(QPoint(0, 0)), self->FError, editor);
  });
}

void TEditorGrid::PressButton(int iRow, int iColumn) {
  if (iRow < 0 || iRow >= RowCount() || iColumn < 0 || iColumn >= ColumnCount()) return;
  // Focuses the row first, so that a handler asking the grid for its focused row gets the one that
  // was pressed.
  FocusRow(iRow);
  if (Column(iColumn).Button) Column(iColumn).Button(iRow);
}

void TEditorGrid::keyPressEvent(QKeyEvent* iEvent) {
  // While a cell is being edited, Delete belongs to the text and must not trigger the action on
  // the row.
  if (iEvent->key() == Qt::Key_Delete && !Editing() && DeleteAction) {
    DeleteAction->trigger();
    return;
  }
  // Ctrl+Enter presses a button cell's "...", so that the keyboard reaches its dialog too.
  const QModelIndex at = currentIndex();
  if ((iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) &&
      iEvent->modifiers().testFlag(Qt::ControlModifier) && !Editing() && at.isValid() &&
      Column(at.column()).Kind == ckButton) {
    const int row = at.row(), column = at.column();
    // Deferred for the same reason as a click on the button: the dialog's own loop should not run
    // inside the key event.
    QPointer<TEditorGrid> grid(this);
    QTimer::singleShot(0, this, [grid, row, column] {
      if (grid) grid->PressButton(row, column);
    });
    return;
  }
  QTableView::keyPressEvent(iEvent);
}

void TEditorGrid::contextMenuEvent(QContextMenuEvent* iEvent) {
  if (!Popup) return QTableView::contextMenuEvent(iEvent);
  const QModelIndex at = indexAt(viewport()->mapFrom(this, iEvent->pos()));
  // The row under the mouse is focused before the menu opens, so its actions apply to the row that
  // was clicked.
  if (at.isValid()) FocusRow(at.row());
  Popup->popup(iEvent->globalPos());
}

// Other ways of closing leave FError and FRefused alone, because after a refusal the timer set by
// Refuse still needs them to reopen the cell.
void TEditorGrid::closeEditor(QWidget* iEditor, QAbstractItemDelegate::EndEditHint iHint) {
  // Escape gives the cell up: nothing was written, the message goes.
  if (iHint == QAbstractItemDelegate::RevertModelCache) {
    if (!FError.isEmpty()) emit CellMessage({});
    FError.clear();
    FRefused = QVariant();
  }
  QTableView::closeEditor(iEditor, iHint);
}

}  // namespace zelq::studio
