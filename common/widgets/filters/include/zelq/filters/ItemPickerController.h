#pragma once
// The logic of the one-item pickers (no widgets here): the studio's item and distribution
// pickers and the presenter's item filter dialog. SHOW DIMENSION decides whether a new item may
// be made there ("Fixed" false and "Permission" exactly "Write"; a failed request allows it),
// SHOW ITEMS (or SHOW DISTRIBUTIONS) lists what the search finds, and the row of the item to
// focus is found by its name. User-interface thread only.
#include <QString>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/FilterLines.h"
#include "zelq/model/FilterHost.h"

class QObject;

namespace zelq::filters {

enum TPickerKind {
  pkStudioItems,          // Item, Caption1..10, Attributes; Max. Records
  pkStudioDistributions,  // Distribution, Caption1..10; Max. Records
  pkPresenterItems,       // Item, Caption1; 1000, sorted by the shown text
};

struct TPickerRow {
  int Record = 0;
  QString Name, Text;  // Text: the presenter's "name (caption)"
};

class TItemPickerController {
public:
  TItemPickerController(TPickerKind iKind, const QString& iDimension);
  const QString& Dimension() const { return FDimension; }
  QString Find() const { return FFind; }
  void SetFind(const QString& iFind) { FFind = iFind; }
  void SetMaxRecords(const QString& iText) { FMaxRecords = iText; }
  // The name of the item to focus (a text "<name>=<caption>" counts by its name).
  void SetFocused(const QString& iItem) { FFocused = iItem.section('=', 0, 0).trimmed(); }
  QString Focused() const { return FFocused; }

  // SHOW DIMENSION: whether New is offered.
  bool CheckNew();
  client::TLines Request() const;
  // The dialog that shows the list: its list request's reply is dropped, the rows left as they
  // were, when the dialog has asked again meanwhile or is gone.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  bool Load();
  const std::vector<TPickerRow>& Rows() const { return FRows; }
  int RowCount() const { return int(FRows.size()); }
  QString Caption(int iRow, int iCaption) const;
  QString Attributes(int iRow) const;
  // The row of the focused item (the last such), else the first (the presenter's: none).
  int FocusRow() const;
  // The row's "<item>=<caption 1>".
  QString ItemText(int iRow) const;

private:
  const QObject* FSource = nullptr;
  TPickerKind FKind;
  QString FDimension, FFind, FMaxRecords, FFocused;
  std::shared_ptr<const client::TCommandTable> FTable;
  int FName = -1, FCaptions[client::kCaptionCount] = {}, FAttributes = -1;
  std::vector<TPickerRow> FRows;
};

}  // namespace zelq::filters
