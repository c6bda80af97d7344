#pragma once
// The unbound grids of the studio's editors and detail dialogs: a QTableView whose row N stands
// for item N of what the editor edits (a collection, the pages of a control, the dialog's own
// rows). The grid holds no data: each column reads its cells from the editor (Get) and writes a
// committed cell through the editor (Set), which answers with the refusal's message or nothing.
// A refused cell stays in editing with what was typed and shows the message (ErrorText), and
// nothing is written.
//
// Cell kinds: text, read-only text, an image combo (values with translated descriptions; the
// committed description is handed over, the column maps it back), whole and decimal spin edits,
// read-only text with an ellipsis button (a dialog), a colour combo (the studio's colour
// entries), a check box and a multi-line text dropped down. Each column is a child object named
// as the editor names the column (GridPagesViewPage ...), and its header is its translated
// caption. The Delete key clicks the grid's Delete command; the context menu is its popup.
// User-interface thread only.
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

class QComboBox;
class QMenu;
class QMimeData;

namespace zelq::studio {

enum TCellKind { ckText, ckReadOnly, ckCombo, ckSpin, ckFloat, ckButton, ckColor, ckCheck, ckMemo };

struct TGridColumn {
  QString Name{};     // the column's name: the child object's name
  QString Caption{};  // English; shown translated
  TCellKind Kind = ckText;
  // ckCombo: the values and their English descriptions, in order.
  QStringList Values{}, Descriptions{};
  // ckSpin and ckFloat.
  double Minimum = -1e9, Maximum = 1e9, Step = 1;
  int Decimals = 2;
  int Width = 100;
  // The cell's value: a text, a number, a combo's value, a colour integer, a Boolean, lines.
  std::function<QVariant(int iRow)> Get{};
  // A committed cell (a combo's description, a number, a colour integer, a Boolean, lines):
  // empty when it was taken, else the message of its refusal.
  std::function<QString(int iRow, const QVariant& iValue)> Set{};
  // ckButton: the dialog of the cell.
  std::function<void(int iRow)> Button{};
  // ckFloat: shown with this many decimals (1: the format "0.0"); -1: the shortest text.
  int ShownDecimals = -1;
  // Rows whose cell of this column takes no edit (none: every row takes one).
  std::function<bool(int iRow)> ReadOnlyRow{};
  // The picture before a cell's text (none: no picture).
  std::function<QIcon(int iRow)> Picture{};
  // ckCombo: the items are data (names, formats), shown and handed over as they are, and any
  // other text may be typed.
  bool Editable = false;
};

// The value of the first item whose description (translated) equals iText; iDefault for none.
QString ComboValue(const TGridColumn& iColumn, const QString& iText, const QString& iDefault);
// The translated description of a value; the value itself when no item has it.
QString ComboText(const TGridColumn& iColumn, const QString& iValue);

// The studio's colour entries in a combo box: "(Default)", the 32 palette colours, the office
// and named colours, each with its colour integer as item data and a swatch. A colour outside
// the list is added as its hexadecimal text.
void FillColorCombo(QComboBox& ioCombo);
void SelectColor(QComboBox& ioCombo, qlonglong iColor);
// The caption of a colour: the entry's translated caption, else "$" and eight hexadecimal digits.
QString ColorCaption(qlonglong iColor);

class TGridColumnObject : public QObject {
  Q_OBJECT
public:
  TGridColumnObject(TGridColumn iColumn, QObject* iParent);
  TGridColumn Column;
};

class TEditorGrid;

class TEditorGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TEditorGridModel(TEditorGrid& iGrid);
  void Reset(int iRows);
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole = Qt::EditRole) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override;

private:
  TEditorGrid& FGrid;
  int FRows = 0;
};

class TEditorCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TEditorCellDelegate(TEditorGrid& iGrid);
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem& iOption,
                        const QModelIndex& iIndex) const override;
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override;
  void setModelData(QWidget* iEditor, QAbstractItemModel* iModel, const QModelIndex& iIndex) const override;
  void updateEditorGeometry(QWidget* iEditor, const QStyleOptionViewItem& iOption,
                            const QModelIndex& iIndex) const override;
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  bool editorEvent(QEvent* iEvent, QAbstractItemModel* iModel, const QStyleOptionViewItem& iOption,
                   const QModelIndex& iIndex) override;
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;

private:
  TEditorGrid& FGrid;
};

class TEditorGrid : public QTableView {
  Q_OBJECT
public:
  // iName: the grid's name (GridColumnsView ...).
  explicit TEditorGrid(const QString& iName, QWidget* iParent = nullptr);
  TGridColumnObject* AddColumn(TGridColumn iColumn);
  int ColumnCount() const { return int(FColumns.size()); }
  const TGridColumn& Column(int iColumn) const { return FColumns[std::size_t(iColumn)]->Column; }
  // The column of that name, -1 for none.
  int ColumnOf(const QString& iName) const;

  // The rows anew: iRows rows, their cells read from the columns; the focus is kept on the row
  // of the same number when there is one.
  void Fill(int iRows);
  int RowCount() const;
  // The focused row, -1 for none.
  int FocusedRow() const;
  // Focuses a row (0 … count - 1); -1 leaves no row focused.
  void FocusRow(int iRow);
  // A cell committed as its editor commits it (tests and the delegate): false when refused, and
  // then the cell is in editing again with iValue and the message.
  bool Commit(int iRow, int iColumn, const QVariant& iValue);
  // The ellipsis button of a cell pressed.
  void PressButton(int iRow, int iColumn);
  // The message of the last refused cell while that cell is in editing; empty otherwise.
  QString ErrorText() const { return FError; }
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  // Read-only grids select whole rows.
  void SetReadOnly(bool iReadOnly);
  bool ReadOnly() const { return FReadOnly; }
  // The selected rows, ascending (the focused one when nothing is selected).
  std::vector<int> SelectedRows() const;

  // Rows dragged from the grid carry these texts (text/plain, one line a row); none: no drags.
  void SetDragText(std::function<QString(int iRow)> iText);
  const std::function<QString(int)>& DragText() const { return FDragText; }
  // What the grid takes when something is dragged over it (iDrop false) and dropped (true);
  // none: it takes nothing.
  void SetDrops(std::function<bool(const QMimeData&, bool iDrop)> iDrops);
  // What a drag over the grid (iDrop false) or a drop onto it is answered.
  bool TakeDrop(const QMimeData& iData, bool iDrop) const { return FDrops && FDrops(iData, iDrop); }

  QMenu* Popup = nullptr;
  QAction* DeleteAction = nullptr;  // the Delete key's command
  // The background of a row (an invalid colour: the grid's own).
  std::function<QColor(int iRow)> RowColor;

signals:
  void FocusedRowChanged(int iRow);
  void CellDoubleClicked(int iRow, int iColumn);
  // A cell was refused with this message; empty when a cell was taken again.
  void CellMessage(const QString& iMessage);

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;
  void contextMenuEvent(QContextMenuEvent* iEvent) override;
  void closeEditor(QWidget* iEditor, QAbstractItemDelegate::EndEditHint iHint) override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  friend class TEditorCellDelegate;
  void Refuse(int iRow, int iColumn, const QVariant& iValue, const QString& iMessage);
  TEditorGridModel* FModel;
  std::vector<TGridColumnObject*> FColumns;
  QString FError;
  QVariant FRefused;  // what the refused editor shows again
  bool FReadOnly = false;
  int FLastFocus = -1;
  std::function<QString(int)> FDragText;
  std::function<bool(const QMimeData&, bool)> FDrops;
};

}  // namespace zelq::studio
