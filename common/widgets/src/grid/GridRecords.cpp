/*
 * Moves an item view to a record by its row under the view's root, and reads or sets the row at
 * the top. Focusing builds on the other two.
 */
#include "zelq/widgets/grid/GridRecords.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace zelq::widgets {

void FocusGridRecord(QAbstractItemView& iView, int iIndex) {
  QAbstractItemModel* model = iView.model();
  if (!model) return;
  const int count = model->rowCount(iView.rootIndex());
  // -1 asks for the first record; other numbers out of range are ignored.
  if (iIndex == -1) {
    if (count > 0) iView.setCurrentIndex(model->index(0, 0, iView.rootIndex()));
    return;
  }
  if (iIndex < 0 || iIndex >= count) return;
  const QModelIndex index = model->index(iIndex, 0, iView.rootIndex());
  if (QItemSelectionModel* s = iView.selectionModel()) {
    s->clearSelection();
    s->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  iView.scrollTo(index);
  // A record that lands at the top is moved down by one, so the row before it stays in sight:
  // focusing 7 puts 6 on top.
  if (iIndex > 0 && GetTopRecordIndex(iView) == iIndex) SetTopRecordIndex(iView, iIndex - 1);
}

int GetTopRecordIndex(const QAbstractItemView& iView) {
  const QModelIndex top = iView.indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

void SetTopRecordIndex(QAbstractItemView& iView, int iIndex) {
  QAbstractItemModel* model = iView.model();
  if (!model || iIndex < 0 || iIndex >= model->rowCount(iView.rootIndex())) return;
  // Near the end the view cannot scroll far enough, and the record then stays lower.
  iView.scrollTo(model->index(iIndex, 0, iView.rootIndex()), QAbstractItemView::PositionAtTop);
}

}  // namespace zelq::widgets
