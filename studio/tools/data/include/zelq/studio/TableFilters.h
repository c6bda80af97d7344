#pragma once
// The items filters over one table that the preview and the copy window narrow their records
// with: one filter a dimension of the table on the "Dimensions" tab and one a calendar or clock
// dimension it converts to on "Converts", laid out in rows of at most six equal cells, their
// choices kept per database. The filters belong to a worksheet of their own, so their buttons
// and dialogs are the worksheets' ones. User-interface thread only.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/studio/ToolConsoleForm.h"

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace zelq::model {
class TFrame;
class TItemsFilter;
}  // namespace zelq::model

namespace zelq::studio {

class TTableFilters : public QObject {
  Q_OBJECT
public:
  // iDimensions and iConverts: the object names of the two panels.
  TTableFilters(TToolHost iHost, const char* iDimensions, const char* iConverts, QObject* iParent = nullptr);
  ~TTableFilters() override;

  // The fields of the table (its convertible calendar and clock dimensions among them); the
  // filters are not touched.
  void LoadFields(const QString& iTable);
  // The filters anew, one a dimension and a convert, their choices read from the settings.
  void Rebuild(bool iHorizontal);
  void SetHorizontal(bool iHorizontal);
  // Every choice emptied.
  void Reset();
  // The choices into the settings, per database.
  void Save() const;
  const std::vector<model::TItemsFilter*>& Filters() const { return FFilters; }
  // The dimensions followed by the converts.
  QStringList AllDimensions() const { return Dimensions + Converts; }

  QStringList Dimensions, Converts, Dates, Times, Doubles, Strings;
  QTabWidget* PageControl = nullptr;
  QWidget *TabDimensions = nullptr, *TabConverts = nullptr;

signals:
  // A filter's choice changed.
  void Changed();

private:
  void Clear();
  void Lay(QWidget* iPanel, const QStringList& iDimensions, bool iHorizontal);
  void FilterChanged(model::TItemsFilter* iFilter);
  TToolHost FHost;
  std::unique_ptr<model::TFrame> FFrame;
  std::vector<model::TItemsFilter*> FFilters;
  std::vector<QStringList> FShownLines;  // each filter's selection as last told
};

// Two panes in a splitter named iName, neither collapsing, the second taking what is added.
QSplitter* DataPanes(Qt::Orientation iOrientation, const char* iName, QWidget* iFirst, QWidget* iSecond,
                     const QList<int>& iSizes);
// The window's column without margins: iBody over a status bar holding its "Close" button,
// which is returned.
QPushButton* DataWindowColumn(QWidget& ioWindow, QWidget* iBody);

// Items filters made from a caller's entries, each "dimension<Tab>item<Tab>…" (the items by
// name; an entry with no items admits everything), on a frame of their own that goes with
// iOwner: the windows the opener table opens for another folder's choices filter with them.
std::vector<model::TItemsFilter*> EntryFilters(QObject& iOwner, const QStringList& iEntries);

// The bar over a table's filters: "Tables" (the list of tables), "Infos" ("Sums" and the
// "Distribution" list), "Filters" ("Modify Records", "Delete Records", "Horizontal Text") and
// "Reset". The entries belong to iOwner.
struct TTableBar {
  QToolBar* Bar = nullptr;
  QToolButton *MenuTables = nullptr, *MenuInfos = nullptr, *MenuFilters = nullptr;
  QMenu *MenuTablesItems = nullptr, *MenuInfosItems = nullptr, *MenuInfosDistribution = nullptr,
        *MenuFiltersItems = nullptr;
  QAction *MenuInfosSums = nullptr, *MenuFiltersModifyRecords = nullptr, *MenuFiltersDeleteRecords = nullptr,
          *MenuFiltersHorizontalText = nullptr, *MenuReset = nullptr;
};
// iTables: the name of the "Tables" button (its list is named so, with "Items").
TTableBar NewTableBar(QWidget* iOwner, const char* iBar, const char* iText, const QString& iTables);
// The server's tables (none without a connection).
QStringList ServerTables(const TToolHost& iHost);
// The table of the list that iTable names, case aside, as the list spells it; empty without one.
QString ListedTable(const QStringList& iTables, const QString& iTable);
// The menu's entries anew, one a name, each named iPrefix and its index and calling iChosen
// with the index.
void FillListMenu(QMenu& iMenu, const QStringList& iNames, const QString& iPrefix, bool iCheckable,
                  const std::function<void(int)>& iChosen);

}  // namespace zelq::studio
