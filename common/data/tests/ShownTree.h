#pragma once
// The rows a tree model shows, depth first, for the tests of the data trees: two blanks a depth,
// then the cells of the row joined by "|".
#include <QAbstractItemModel>
#include <QStringList>

namespace zelq::data::testing {

inline QStringList ShownTree(const QAbstractItemModel& iModel, const QModelIndex& iParent = {}, int iDepth = 0) {
  QStringList out;
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    QStringList cells;
    for (int c = 0; c < iModel.columnCount(); ++c) cells << iModel.index(r, c, iParent).data().toString();
    out << QString(2 * iDepth, ' ') + cells.join("|");
    out << ShownTree(iModel, iModel.index(r, 0, iParent), iDepth + 1);
  }
  return out;
}

}  // namespace zelq::data::testing
