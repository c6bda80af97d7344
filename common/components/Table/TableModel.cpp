/*
 * Adds editing to the row view model: a caller's rule decides which cells are editable, and the
 * edit role gets its own starting value. Other roles go to the base class.
 */
#include "TableModel.h"

#include "zelq/client/Value.h"

namespace zelq::components {

data::TViewKind ViewKindOf(const model::TQueryColumn& iColumn) {
  const client::TFieldKind kind = iColumn.Kind();
  return client::IsDoubleKind(kind) ? data::vkNumber : kind == client::fkDimension ? data::vkDimension : data::vkText;
}

TTableGridModel::TTableGridModel(QObject* iOwner, TTableProgram iProgram, std::function<bool(int, int)> iEditable)
    : data::TRowViewModel(iOwner), FProgram(iProgram), FEditable(std::move(iEditable)) {}

Qt::ItemFlags TTableGridModel::flags(const QModelIndex& iIndex) const {
  Qt::ItemFlags f = data::TRowViewModel::flags(iIndex);
  // Without a rule no cell gains the editable flag here.
  if (iIndex.isValid() && FEditable && FEditable(iIndex.row(), iIndex.column())) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TTableGridModel::data(const QModelIndex& iIndex, int iRole) const {
  if (iRole == Qt::EditRole && iIndex.isValid() && View()) {
    const TColumn& c = Columns()[std::size_t(iIndex.column())];
    // A column without a field is caught before the view is asked, as its Field is no usable
    // index.
    if (c.Field < 0 || View()->Value(iIndex.row(), c.Field).IsNull()) return QString();
    if (c.Kind == data::vkNumber)
      return QString::fromStdString(client::FloatToText(View()->Number(iIndex.row(), c.Field)));
    // The studio's text and dimension cells fall through to the base class, which answers the edit
    // role for them.
    if (FProgram == tpPresenter) return CellText(iIndex.row(), iIndex.column());
  }
  return data::TRowViewModel::data(iIndex, iRole);
}

}  // namespace zelq::components
