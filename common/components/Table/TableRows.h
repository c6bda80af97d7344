#pragma once
// How both programs' tables read a CONSOLIDATE RECORDS reply into their row view: each column's
// field with its view kind. Calverin's table (tpPresenter) groups, sums, sorts and filters its
// rows itself, so its columns' IsGroup, IsSum, SortOrder and SummaryCalc and the view filter go
// in too; the studio's banded view does all of that on the rows as they came, so its rows keep
// the reply's order.
// User-interface thread only.
#include <memory>
#include <vector>

#include <QStringList>

#include "Table/TableModel.h"
#include "zelq/data/RowView.h"

namespace zelq::components {

struct TTableRowsLoad {
  TTableProgram Program = tpStudio;
  // Calverin's: the view filter's lines and the dimension text of group rows ("(All)" translated).
  QStringList ViewFilter{};
  QString AllText{};
};

// The options of a result's fields; a column without a field in the result adds nothing.
data::TViewOptions TableViewOptions(const client::TCommandTable* iResult,
                                    const std::vector<const model::TQueryColumn*>& iColumns,
                                    const TTableRowsLoad& iLoad);

// Loads the rows (none without a result); gives their number.
int LoadTableRows(data::TRowView& oRows, const std::shared_ptr<const client::TCommandTable>& iResult,
                  const std::vector<const model::TQueryColumn*>& iColumns, const TTableRowsLoad& iLoad);

template <class TColumns>
int LoadTableRows(data::TRowView& oRows, const std::shared_ptr<const client::TCommandTable>& iResult,
                  const TColumns& iColumns, const TTableRowsLoad& iLoad) {
  return LoadTableRows(oRows, iResult, std::vector<const model::TQueryColumn*>(iColumns.begin(), iColumns.end()),
                       iLoad);
}

}  // namespace zelq::components
