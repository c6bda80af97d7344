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
class QMenu;
class QToolBar;
class QToolButton;
class QTableWidget;
class QWidget;

namespace zelq::widgets {
class TBandedView;
}

namespace zelq::model {
class TItemsFilter;
}

namespace zelq::studio {

// The entries of the windows' "Decimal Places" lists.
inline constexpr const char* kDecimalPlaces[] = {"0", "1", "2", "4", "6", "8"};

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

// The number columns of the view in the format of the "Decimal Places" entry iPlaces, each
// summed in the footer and in the groups.
void SumNumberColumns(widgets::TBandedView& ioView, const QString& iPlaces);

// A typed number of a grid cell, in the user's format or with "."; empty or none counts as 0.
double CellNumber(const QString& iText);
QString CellNumberText(double iValue);
// The data of the entry chosen in a grid cell's list; iNone without a list.
int CellChoice(const QTableWidget& iGrid, int iRow, int iColumn, int iNone);
// The entry of that data chosen in the cell's list (the first without one); false without a list.
bool SetCellChoice(QTableWidget& iGrid, int iRow, int iColumn, int iData);

class TRecordsTools;

// The records bar's "Edit" menu button with iMenu, before the tools' View button.
QToolButton* RecordsEditButton(TRecordsTools& iRecords, QToolBar& iBar, QMenu* iMenu);

}  // namespace zelq::studio
