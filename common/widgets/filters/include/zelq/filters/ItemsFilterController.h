#pragma once
// The logic of the items filter dialogs of both programs (the studio's grid, the presenter's
// check list; no widgets here): the list request (SHOW ITEMS, or SHOW TABLE ITEMS narrowed by
// the panel's other filters when the filter sits on a table filter panel), the rows it answered,
// which are ticked, and the working selection that OK hands the filter.
//
// Rows read their texts from the reply's result table, which the controller shares; only the
// item names (for the ticks) and, in the presenter's form, the shown texts are kept a row.
// A failed request, or a reply without the fields, leaves the rows as they were.
// User-interface thread only.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/model/FilterKinds.h"

class QObject;

namespace zelq::model {
class TTableFilterPanel;
}

namespace zelq::filters {

// The panel the filter sits on (its parent), or null.
model::TTableFilterPanel* PanelOf(const model::TComponent& iFilter);

struct TItemRow {
  int Record = 0;  // in the result table
  QString Name;    // the item (from a table's list: the part before "=")
  QString Text;    // the presenter's shown text (and detail line)
  bool Checked = false;
};

class TItemsFilterController {
public:
  explicit TItemsFilterController(model::TItemsFilter& iFilter);

  model::TItemsFilter& Filter() const { return FFilter; }
  bool Studio() const { return FFilter.IsStudio(); }
  QString Find() const { return FFind; }
  void SetFind(const QString& iFind) { FFind = iFind; }
  // The studio's Max. Records choice; the presenter's is always 1000.
  QString MaxRecords() const { return FMaxRecords; }
  void SetMaxRecords(const QString& iText) { FMaxRecords = iText; }

  // The request of the current search.
  client::TLines Request() const;
  // Sends it; false when it failed (the rows stay). The first load of a table panel's list
  // keeps only the picked items that came back.
  // The dialog that shows the list: its list request's reply is dropped, the rows left as they
  // were, when the dialog has asked again meanwhile or is gone.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  bool Load(bool iFirst);

  const std::vector<TItemRow>& Rows() const { return FRows; }
  int RowCount() const { return int(FRows.size()); }
  // Caption 1 ... 10 (iCaption 0..9) and the attributes (one "<attribute>=<value>" a line).
  QString Caption(int iRow, int iCaption) const;
  QString Attributes(int iRow) const;
  bool HasAttributes() const { return FAttributes >= 0; }
  // The row to focus after a load: the studio's the one of the item focused before (the last
  // such), else the first ticked, else the first; the presenter's the first ticked of a panel's
  // list and the last ticked of others. -1 without rows.
  int FocusRow(const QString& iFocused) const;

  // The working selection, sorted.
  QStringList Working() const;
  // A tick changes: without MultiSelect every other row goes and the selection is this row's
  // alone; a tick adds "<item>=<caption>" (caption by FormatCaption), an untick removes it.
  void SetChecked(int iRow, bool iChecked);
  void Toggle(int iRow) { SetChecked(iRow, !FRows[std::size_t(iRow)].Checked); }
  // All: the shown rows iShown (indexes, all when empty) that are not ticked become ticked.
  // Delete: nothing is ticked and the selection is empty, also of rows not listed. Invert: the
  // selection becomes the shown rows that were not ticked.
  void All(const std::vector<int>& iShown = {});
  void Delete();
  void Invert(const std::vector<int>& iShown = {});
  // OK: with NotEmpty and nothing picked "Filter is empty." and false; else true.
  bool Confirm() const;

private:
  const QObject* FSource = nullptr;
  QString LineOf(int iRow) const;
  std::vector<int> Shown(const std::vector<int>& iShown) const;
  void Pick(int iRow);
  model::TItemsFilter& FFilter;
  model::TTableFilterPanel* FPanel;
  QString FFind, FMaxRecords;
  std::shared_ptr<const client::TCommandTable> FTable;
  int FItem = -1, FCaptions[client::kCaptionCount] = {}, FAttributes = -1;
  std::vector<TItemRow> FRows;
  QHash<QString, QString> FWorking;  // upper-case item name -> line
};

// A value of the table (the part after "=" of a table panel's values when iValue).
QString CellText(const client::TCommandTable& iTable, int iRecord, int iField, bool iValue = false);
// The attribute text "[a].[v],[b].[w]" as "a=v" lines; entries of one name or of three and
// more are left out.
QString AttributeLines(const QString& iText);

}  // namespace zelq::filters
