/*
 * Translates the shown columns into options for the row view and loads a reply with them. The
 * options hold one entry per field of the result, not per column, and each column writes into the
 * entry its FieldIndex names. Only tpPresenter fills in more than the view kind.
 */
#include "TableRows.h"

#include "zelq/client/DataLines.h"

namespace zelq::components {

namespace {

// An unset SortOrder counts as soNone, and so ends as vsNone.
data::TViewSort ViewSortOf(const model::TQueryColumn& iColumn) {
  const QVariant v = iColumn.Value("SortOrder");
  const auto s =
      v.isValid()
          ? client::TSortOrder(client::NameIndex(client::SortOrderNames(), v.toString().toStdString(), client::soNone))
          : client::soNone;
  return s == client::soAsc ? data::vsAsc : s == client::soDesc ? data::vsDesc : data::vsNone;
}

}  // namespace

data::TViewOptions TableViewOptions(const client::TCommandTable* iResult,
                                    const std::vector<const model::TQueryColumn*>& iColumns,
                                    const TTableRowsLoad& iLoad) {
  data::TViewOptions o;
  o.Columns.resize(std::size_t(iResult ? iResult->FieldCount() : 0));
  const bool own = iLoad.Program == tpPresenter;
  if (own) o.AllText = iLoad.AllText.toStdString();
  for (const model::TQueryColumn* c : iColumns) {
    // FieldIndex is used as a position below, so columns outside the result must be dropped here.
    if (c->FieldIndex < 0 || c->FieldIndex >= int(o.Columns.size())) continue;
    data::TViewColumn& v = o.Columns[std::size_t(c->FieldIndex)];
    v.Kind = ViewKindOf(*c);
    if (!own) continue;
    v.IsGroup = c->Value("IsGroup").toBool() && !c->IsDouble();
    // Groups are for columns that are not numbers, sums for those that are. A number column with
    // both IsGroup and IsSum set becomes neither.
    v.IsSum = c->Value("IsSum").toBool() && c->IsDouble() && !c->Value("IsGroup").toBool();
    v.Sort = ViewSortOf(*c);
    for (const QString& line : c->Value("SummaryCalc").toStringList()) v.SummaryCalc.push_back(line.toStdString());
  }
  if (own)
    for (const QString& line : iLoad.ViewFilter) o.Filter.push_back(line.toStdString());
  return o;
}

int LoadTableRows(data::TRowView& oRows, const std::shared_ptr<const client::TCommandTable>& iResult,
                  const std::vector<const model::TQueryColumn*>& iColumns, const TTableRowsLoad& iLoad) {
  // Rows of an earlier load must not stay behind when there is no result.
  if (!iResult) {
    oRows.Clear();
    return 0;
  }
  return oRows.Load(iResult, TableViewOptions(iResult.get(), iColumns, iLoad));
}

}  // namespace zelq::components
