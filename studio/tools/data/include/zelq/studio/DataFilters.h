#pragma once
// What the data windows read of the items filters their callers hand them: the dimensions
// with their chosen item names for the requests, and the lines a print is headed by; and what
// they do alike with them: the deletion of the records under them, the command shown, the
// count a change touched. User-interface thread only.
#include <QStringList>
#include <functional>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/PreviewLines.h"
#include "zelq/studio/ToolConsoleForm.h"

class QDialog;
class QWidget;

namespace zelq::model {
class TItemsFilter;
}

namespace zelq::studio {

std::vector<client::TPreviewFilter> FilterItems(const std::vector<model::TItemsFilter*>& iFilters);
// From the last filter to the first, each with a choice: its dimension and its entries.
QStringList FilterPrintLines(const std::vector<model::TItemsFilter*>& iFilters);

// The reply's statistic "Records" (the count a change or a deletion touched).
QString RecordsStatistic(const client::TCommand& iCommand);
// The lines in a message window whose Copy puts them on the clipboard, run by iExec.
void ShowCommandLines(QWidget& iParent, const client::TLines& iLines, const std::function<int(QDialog&)>& iExec);
// "Delete records?" (without any choice, the question says the whole table goes), then DELETE
// RECORDS under the filters and the count shown. True when records were deleted.
bool DeleteFilteredRecords(const TToolHost& iHost, const QString& iTable,
                           const std::vector<model::TItemsFilter*>& iFilters);

}  // namespace zelq::studio
