#pragma once
// The grid model of both programs' tables: one row a view row, one column a shown column, read
// from the shared result through the table's row view. A cell is editable where the table's
// rule says (options, the column, the row); an edit starts from the value, not its formatted
// text: a number in the exchange form, an empty text for a missing value. Where the programs
// differ is the table's program: Calverin's text cells start from their shown text, the
// studio's from the row view's edit value.
// User-interface thread only.
#include <functional>

#include "zelq/data/RowViewModel.h"
#include "zelq/model/QueryComponent.h"

namespace zelq::components {

// How the row view and the grid read a column's field: numbers, dimension items, or text.
data::TViewKind ViewKindOf(const model::TQueryColumn& iColumn);

enum TTableProgram { tpStudio, tpPresenter };

class TTableGridModel : public data::TRowViewModel {
  Q_OBJECT
public:
  // iEditable: whether the cell of a view row and a model column takes typed text.
  TTableGridModel(QObject* iOwner, TTableProgram iProgram, std::function<bool(int, int)> iEditable);
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;

private:
  TTableProgram FProgram;
  std::function<bool(int, int)> FEditable;
};

}  // namespace zelq::components
