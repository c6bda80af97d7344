#pragma once
// What the presenter's table, tree and spark grid share: one request of their own, its result
// table (shared with the grid's model, the print and direct values, never copied), the active
// state, the filter references with the notices that follow them, the division changed at run
// time, the columns as child components, the automatic widths and the grid's place (top row and
// selected row), which survives a rebuild of the worksheet's widgets.
//
// Setters act only outside reading: while the worksheet reader fills a component its values are
// just stored (a stored Active connects nothing); the frame's mkFrameLoaded then activates it.
// Changes made by the program at run time (a connect, a header text) are stored directly; those
// a user or a designer makes go through the frame's edit API (ChangeProperty).
//
// User-interface thread only; a query blocks it from sending to reply.
#include <QObject>
#include <memory>

#include "Bindings.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/model/SettingsHolder.h"

namespace zelq::presenter {

class TDataComponent;

// A column of a table, tree or spark grid: the shared column with its place in the last result.
class TDataColumn : public model::TQueryColumn {
  Q_OBJECT
public:
  using TQueryColumn::TQueryColumn;
  TDataComponent* Grid() const;
  // Shown: its own Visible.
  bool ColumnVisible() const { return Value("Visible").toBool(); }
};

class TDataComponent : public model::TQueryComponent,
                       public model::ISettingsHolder,
                       public IDivisionTarget,
                       public model::ICustomizable,
                       public model::IShareable,
                       public model::IScrollTarget {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::ICustomizable zelq::model::IShareable zelq::model::IScrollTarget)
public:
  TDataComponent(const model::TComponentClass& iClass, QObject* iParent, const QString& iColumnClass);
  ~TDataComponent() override;

  // Both trimmed; when either differs: stored, a new table leaves it inactive, a new subtable
  // alone reruns the query when active; marked modified.
  void SetTableSubtable(const QString& iTable, const QString& iSubtable);
  // The filter's entry taken out of Filters (the inspector emptied first on desktops).
  void DeleteFilter(int iIndex) override;
  bool ChangeDivision(client::TDivision iDivision) override;
  // The number bindings (table and tree columns, spark items) whose division may change.
  virtual int NumberBindingCount() const;

  // ---- the grid's place ----
  int TopRow() const { return FTopRow; }
  int CurrentRow() const { return FCurrentRow; }
  void SetGridPlace(int iTop, int iCurrent) {
    FTopRow = iTop;
    FCurrentRow = iCurrent;
  }
  // The widths the grid shows (automatic widths when ColumnAutoWidth) for its visible width.
  std::vector<int> ColumnWidths(int iAvailable) const;
  void SetShownWidth(int iWidth) { FShownWidth = iWidth; }
  // The page of a button's scroll: the size its grid shows (empty while none is shown), and
  // the scroll by pixels, which the shown grid carries out.
  QSize GridSize() const override { return FShownSize; }
  void SetShownSize(QSize iSize) { FShownSize = iSize; }
  void ScrollGrid(int iDx, int iDy) override { emit ScrollRequested(iDx, iDy); }

  // Printing on a desktop (with ZELQ_PRINT_TO the PDF is written without a dialog); sharing
  // writes the picture as JPEG where the save dialog says (true when it was written). A button's
  // Share has nobody to tell, so it drops the answer.
  virtual bool Print(bool iDialog) = 0;
  virtual bool SharePicture() = 0;
  void Share() override { SharePicture(); }
  // The run-time customize window (modal on desktops, non-modal on phones).
  void Customize() override = 0;
  // The component menu's run-time entries: "Customize", and "Print" with the print dialog.
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;

  // Options are kept in their ordinal order; then as every data view.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  void ScrollRequested(int iDx, int iDy);

protected:
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  QStringList DirectReceivers() const override { return {"TIntTile"}; }
  bool FDrilldown = true;
  int FTopRow = -1, FCurrentRow = -1;
  int FShownWidth = 0;
  QSize FShownSize;
};

}  // namespace zelq::presenter
