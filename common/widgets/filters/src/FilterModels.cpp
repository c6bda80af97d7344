/*
 * Presents rows held by the filter controllers to Qt item views, as grids, a tree, tick lists and
 * pickers. The row data and ticks stay in the controllers; the models read them on demand, and the
 * tree alone caches each row's position. After a controller reloads, Refill must run before the
 * view uses the model again, and ticks changed directly on the controller need TicksChanged. In
 * the lists a click travels from TDetailDelegate through setData to the controller's SetChecked,
 * and a change signal brings the view up to date. The delegate also paints a second line for rows
 * that answer DetailRole with text.
 */
#include "zelq/filters/FilterModels.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include "zelq/client/GridHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::filters {

using model::LnStr;

// Starts from numbered default headings and replaces them one by one with the captions' own texts.
// An empty dimension, a failed request or a reply without records returns the defaults, so the
// result has kCaptionCount entries in each case.
QStringList CaptionHeaders(const QString& iDimension) {
  QStringList headers;
  for (int i = 1; i <= client::kCaptionCount; ++i) headers << LnStr("Caption") + " " + QString::number(i);
  client::TCommand command = model::DataCommand();
  command.Input() = client::ShowDimensionRequest(iDimension.toStdString());
  if (iDimension.isEmpty() || !model::RunDataRequest(command, false)) return headers;
  const client::TCommandTable& t = command.Table();
  for (int i = 0; i < client::kCaptionCount && t.RecordCount() > 0; ++i) {
    const std::string text = t.Value(0, "CaptionText" + std::to_string(i + 1)).AsString();
    // A caption without a text of its own keeps its numbered default, so columns stay
    // distinguishable.
    if (!text.empty()) headers[i] = QString::fromStdString(text);
  }
  return headers;
}

namespace {
QVariant Check(bool iChecked) { return iChecked ? Qt::Checked : Qt::Unchecked; }
// The controllers join main text and detail with a newline: "A1\nred\nlarge" gives "A1" here and
// "red\nlarge" from DetailLines. Text without a newline has an empty detail.
QString FirstLine(const QString& iText) { return iText.section('\n', 0, 0); }
QString DetailLines(const QString& iText) { return iText.section('\n', 1); }
}  // namespace

// ---- studio items grid ----

TItemsGridModel::TItemsGridModel(TItemsFilterController& iController, QStringList iCaptions, QObject* iParent)
    : QAbstractTableModel(iParent), FController(iController), FCaptions(std::move(iCaptions)) {}

void TItemsGridModel::Refill() {
  // Nothing happens between the two calls because the rows live in the controller. The reset makes
  // views drop their old indexes and ask again for row counts and data.
  beginResetModel();
  endResetModel();
}

void TItemsGridModel::TicksChanged() {
  // An empty model has no valid corner indexes to announce, hence the test. Only column 0 carries
  // ticks, so the signal is limited to it.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int TItemsGridModel::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : FController.RowCount();
}
// Thirteen columns: the tick, the item name, ten captions in columns 2 to 11, and the attributes
// in column 12. data() and headerData() repeat this layout, so the three must change together.
int TItemsGridModel::columnCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : 13; }

QVariant TItemsGridModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= FController.RowCount()) return {};
  const int r = iIndex.row(), c = iIndex.column();
  // The tick column answers nothing but the check state. A caller that wants NameRole has to ask
  // an index in another column.
  if (c == 0) return iRole == Qt::CheckStateRole ? Check(FController.Rows()[std::size_t(r)].Checked) : QVariant();
  if (iRole != Qt::DisplayRole && iRole != Qt::ToolTipRole && iRole != NameRole) return {};
  if (c == 1 || iRole == NameRole) return FController.Rows()[std::size_t(r)].Name;
  // Column 2 maps to caption 0 and column 11 to caption 9.
  if (c <= 11) return FController.Caption(r, c - 2);
  return FController.Attributes(r);
}

QVariant TItemsGridModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  if (iSection == 0) return LnStr("Selected");
  if (iSection == 1) return LnStr("Item");
  // QStringList::value returns an empty string past the end, so a short caption list leaves
  // headings blank instead of failing.
  if (iSection >= 2 && iSection <= 11) return FCaptions.value(iSection - 2);
  return iSection == 12 ? QVariant(LnStr("Attributes")) : QVariant();
}

// ---- presenter items list ----

void TCheckListModel::Refill() {
  beginResetModel();
  endResetModel();
}

void TCheckListModel::TicksChanged() {
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

// ItemIsUserCheckable is what TDetailDelegate::editorEvent looks for before it lets a click
// anywhere on the row change the tick.
Qt::ItemFlags TCheckListModel::flags(const QModelIndex& iIndex) const {
  return iIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

TItemsListModel::TItemsListModel(TItemsFilterController& iController, QObject* iParent)
    : TCheckListModel(iParent), FController(iController) {}

int TItemsListModel::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : FController.RowCount();
}

QVariant TItemsListModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= FController.RowCount()) return {};
  const TItemRow& row = FController.Rows()[std::size_t(iIndex.row())];
  switch (iRole) {
    case Qt::DisplayRole: return FirstLine(row.Text);
    case DetailRole: return DetailLines(row.Text);
    case NameRole: return row.Name;
    case Qt::CheckStateRole: return Check(row.Checked);
    default: return {};
  }
}

// Accepts ticks only; other roles are refused with false. Any value other than Qt::Checked, a
// partial state included, counts as unticking.
bool TItemsListModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  if (!iIndex.isValid() || iRole != Qt::CheckStateRole) return false;
  FController.SetChecked(iIndex.row(), iValue.toInt() == Qt::Checked);
  // With multiple selection only this row changes. With single selection the controller first
  // clears the other ticks, so ticking row 5 may also untick row 2 and the whole list has to be
  // announced.
  if (FController.Filter().MultiSelect())
    emit dataChanged(iIndex, iIndex, {Qt::CheckStateRole});
  else
    TicksChanged();
  return true;
}

// ---- studio tree ----

TTreeGridModel::TTreeGridModel(TTreeFilterController& iController, QStringList iCaptions, bool iImages,
                               QObject* iParent)
    : QAbstractItemModel(iParent), FController(iController), FCaptions(std::move(iCaptions)), FImages(iImages) {}

// Rebuilds FPlace, which gives each controller row its position among its siblings. If a parent's
// children are rows 1, 4 and 5, FPlace[4] becomes 1. IndexOf relies on this table, so it has to
// match the controller's current rows.
void TTreeGridModel::Refill() {
  beginResetModel();
  FPlace.assign(std::size_t(FController.RowCount()), 0);
  // Parent -1 stands for the invisible root, whose children are the top-level rows.
  for (int parent = -1; parent < FController.RowCount(); ++parent) {
    const std::vector<int>& children = FController.Children(parent);
    for (std::size_t i = 0; i < children.size(); ++i) FPlace[std::size_t(children[i])] = int(i);
  }
  endResetModel();
}

void TTreeGridModel::TicksChanged() {
  // Every row may have changed: the whole check column of each level.
  for (int parent = -1; parent < FController.RowCount(); ++parent) {
    // One dataChanged signal may only span indexes under the same parent, so each group of
    // siblings gets its own. A row without children is skipped because front() and back() need at
    // least one element.
    const std::vector<int>& children = FController.Children(parent);
    if (!children.empty())
      emit dataChanged(IndexOf(children.front(), ColumnSelected), IndexOf(children.back(), ColumnSelected),
                       {Qt::CheckStateRole});
  }
}

// The internal id of an index is the controller's row number, not its position under the parent.
// An invalid index becomes -1, the root, which Children() takes directly.
int TTreeGridModel::RowOf(const QModelIndex& iIndex) const { return iIndex.isValid() ? int(iIndex.internalId()) : -1; }

// Turns a controller row into an index by way of FPlace. A row of -1 gives an invalid index, which
// is how parent() reports that a row is at the top level.
QModelIndex TTreeGridModel::IndexOf(int iRow, int iColumn) const {
  if (iRow < 0 || iRow >= FController.RowCount()) return {};
  return createIndex(FPlace[std::size_t(iRow)], iColumn, quintptr(iRow));
}

// iRow is a position among the siblings, and the controller row behind it goes into the internal
// id. Only column 0 has children, as Qt expects of tree models; rowCount() follows the same rule.
QModelIndex TTreeGridModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  if (iColumn < 0 || iColumn >= ColumnCount || (iParent.isValid() && iParent.column() != 0)) return {};
  const std::vector<int>& children = FController.Children(RowOf(iParent));
  if (iRow < 0 || iRow >= int(children.size())) return {};
  return createIndex(iRow, iColumn, quintptr(children[std::size_t(iRow)]));
}

QModelIndex TTreeGridModel::parent(const QModelIndex& iChild) const {
  const int row = RowOf(iChild);
  if (row < 0) return {};
  // The parent index is built in column 0, the one column under which index() accepts children.
  return IndexOf(FController.Rows()[std::size_t(row)].Parent, 0);
}

int TTreeGridModel::rowCount(const QModelIndex& iParent) const {
  if (iParent.isValid() && iParent.column() != 0) return 0;
  return int(FController.Children(RowOf(iParent)).size());
}

int TTreeGridModel::columnCount(const QModelIndex&) const { return ColumnCount; }

QVariant TTreeGridModel::data(const QModelIndex& iIndex, int iRole) const {
  const int r = RowOf(iIndex);
  if (r < 0) return {};
  const TTreeRow& row = FController.Rows()[std::size_t(r)];
  const int c = iIndex.column();
  // Tested before any column, so a sum row is bold across its whole width.
  if (iRole == Qt::FontRole && row.Sum) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (c == ColumnSelected) return iRole == Qt::CheckStateRole ? Check(row.Checked) : QVariant();
  if (c == ColumnName && iRole == Qt::DecorationRole && FImages)
    return widgets::Picture(widgets::plStudioMenus, row.Sum ? 178 : 211);
  if (iRole != Qt::DisplayRole && iRole != Qt::ToolTipRole) return {};
  if (c == ColumnType) return row.Type;
  if (c == ColumnName) return row.Name;
  // The caption number is the distance from ColumnCaption1, so the caption columns must stay
  // adjacent and end right before ColumnAttributes. headerData() counts the same way.
  if (c >= ColumnCaption1 && c < ColumnAttributes) return FController.Caption(r, c - ColumnCaption1);
  return FController.Attributes(r);
}

QVariant TTreeGridModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  switch (iSection) {
    case ColumnType: return LnStr("Type");
    case ColumnName: return LnStr("Name");
    case ColumnSelected: return LnStr("Selected");
    case ColumnAttributes: return LnStr("Attributes");
    default: return FCaptions.value(iSection - ColumnCaption1);
  }
}

// ---- presenter tree list ----

TTreeListModel::TTreeListModel(TTreeFilterController& iController, QObject* iParent)
    : TCheckListModel(iParent), FController(iController) {}

// The tree is shown as a flat list: there is one list row per controller row, and depth appears
// only as indentation in data().
int TTreeListModel::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : FController.RowCount();
}

QVariant TTreeListModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= FController.RowCount()) return {};
  const TTreeRow& row = FController.Rows()[std::size_t(iIndex.row())];
  // Three spaces for each level below the first: level 3 gives six spaces, while levels 1 and 0
  // give none. The max keeps the repeat count from going negative.
  const QString indent = QString("   ").repeated(std::max(0, row.Level - 1));
  switch (iRole) {
    case Qt::DisplayRole: return indent + FirstLine(row.Header);
    // An empty detail must stay empty. Indentation alone would count as detail text, and the
    // delegate would draw a tall row with a blank second line.
    case DetailRole: return DetailLines(row.Header).isEmpty() ? QString() : indent + DetailLines(row.Header);
    case NameRole: return row.Name;
    case Qt::CheckStateRole: return Check(row.Checked);
    case Qt::FontRole:
      // Sum rows stand out in bold only while other rows may be listed too; with SumsOnly set,
      // none is bold.
      if (row.Sum && !FController.Filter().Value("SumsOnly").toBool()) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default: return {};
  }
}

bool TTreeListModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  if (!iIndex.isValid() || iRole != Qt::CheckStateRole) return false;
  FController.SetChecked(iIndex.row(), iValue.toInt() == Qt::Checked);
  // The whole list is announced, so the view is right whichever other rows SetChecked altered
  // along with this one.
  TicksChanged();
  return true;
}

// ---- pickers ----

TPickerModel::TPickerModel(TItemPickerController& iController, QStringList iHeaders, bool iList, QObject* iParent)
    : QAbstractTableModel(iParent), FController(iController), FHeaders(std::move(iHeaders)), FList(iList) {}

void TPickerModel::Refill() {
  beginResetModel();
  endResetModel();
}

int TPickerModel::rowCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : FController.RowCount(); }
int TPickerModel::columnCount(const QModelIndex& iParent) const {
  // A list shows one column of prepared text. A grid has as many columns as headers, so the
  // headers passed in decide whether captions and attributes appear.
  return iParent.isValid() ? 0 : FList ? 1 : int(FHeaders.size());
}

QVariant TPickerModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || iIndex.row() >= FController.RowCount()) return {};
  const TPickerRow& row = FController.Rows()[std::size_t(iIndex.row())];
  // The name is available from each column and in list form too, so a caller can identify the
  // picked item without knowing the layout.
  if (iRole == NameRole) return row.Name;
  if (iRole != Qt::DisplayRole && iRole != Qt::ToolTipRole) return {};
  // TItemPickerController::Load fills Text only for pkPresenterItems; for the other kinds it stays
  // empty.
  if (FList) return row.Text;
  const int c = iIndex.column();
  if (c == 0) return row.Name;
  // Column 1 shows caption 0, and columns after the last caption fall through to the attributes.
  if (c <= client::kCaptionCount) return FController.Caption(iIndex.row(), c - 1);
  return FController.Attributes(iIndex.row());
}

QVariant TPickerModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole) return {};
  return FHeaders.value(iSection);
}

// ---- the detail line ----

void TDetailDelegate::paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  const QString detail = iIndex.data(DetailRole).toString();
  QStyleOptionViewItem option = iOption;
  initStyleOption(&option, iIndex);
  // Rows without a detail keep the standard painting; only two-line rows are composed by hand
  // below.
  if (detail.isEmpty()) {
    QStyledItemDelegate::paint(iPainter, iOption, iIndex);
    return;
  }
  const QFontMetrics metrics(option.font);
  // The main text in the upper half; the detail below it, smaller and grey.
  QStyleOptionViewItem top = option;
  top.rect.setHeight(metrics.height() + 6);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The style draws background, selection and tick box from a copy without text, because the two
  // lines of text are painted separately afterwards.
  QStyleOptionViewItem back = option;
  back.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &back, iPainter, widget);
  // Asking the style with the full option yields the area beside the tick box, so the text does
  // not run over it.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
  // The view uses the same painter for other cells, so font and pen must be restored at the end.
  iPainter->save();
  iPainter->setFont(option.font);
  iPainter->setPen(
      option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  iPainter->drawText(textRect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, option.text);
  QFont small = option.font;
  // The detail is 85% of the main size but never under 6 points: 10 becomes 8.5, while 7 would
  // give 5.95 and is raised to 6. A font sized in pixels reports -1 and also ends at 6.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
  iPainter->setFont(small);
  iPainter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
  // The detail starts below the main line: with a font height of 15, the main text begins 2 pixels
  // down and the detail 19.
  iPainter->drawText(textRect.adjusted(2, metrics.height() + 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, detail);
  iPainter->restore();
}

QSize TDetailDelegate::sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  QSize size = QStyledItemDelegate::sizeHint(iOption, iIndex);
  const bool detail = !iIndex.data(DetailRole).toString().isEmpty();
  // These are minimum heights in pixels; a taller hint from the base class is kept. The detail
  // test has to agree with paint(), or the second line would lack room.
  size.setHeight(std::max(size.height(), detail ? 44 : 24));
  return size;
}

// Makes the whole row act as the tick box for the left button. Keyboard events and rows that
// cannot be ticked go to the base class.
bool TDetailDelegate::editorEvent(QEvent* iEvent, QAbstractItemModel* iModel, const QStyleOptionViewItem& iOption,
                                  const QModelIndex& iIndex) {
  const QEvent::Type type = iEvent->type();
  const bool mouse =
      type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  const Qt::ItemFlags flags = iModel->flags(iIndex);
  if (!mouse || !(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) ||
      !iIndex.data(Qt::CheckStateRole).isValid())
    return QStyledItemDelegate::editorEvent(iEvent, iModel, iOption, iIndex);
  const auto* e = static_cast<QMouseEvent*>(iEvent);
  // Returning false leaves the event to the view's own handling, such as selection or a context
  // menu.
  if (e->button() != Qt::LeftButton || !iOption.rect.contains(e->position().toPoint())) return false;
  // The press and the double click select the row as any click does; the release ticks it.
  if (type != QEvent::MouseButtonRelease) return false;
  const bool checked = iIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // A partly ticked row becomes ticked, since only Qt::Checked leads to unticking. The model
  // decides what else changes and emits the signals.
  return iModel->setData(iIndex, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace zelq::filters
