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
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "Bindings.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/widgets/grid/DataGrid.h"

class QAbstractItemModel;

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
  // A ColumnWidth as it is kept: one below 10, or none, is 10.
  static QVariant FittedWidth(const QVariant& iWidth);

protected:
  // A new caption: its grid's visual-script group renamed with it, then its FieldCaption and
  // Header; false when it is the caption already.
  bool TakeCaption(const QString& iCaption);
};

class TDataComponent : public model::TQueryComponent,
                       public model::ISettingsHolder,
                       public model::IDivisionTarget,
                       public model::ICustomizable,
                       public model::IShareable,
                       public model::IScrollTarget,
                       public model::IFieldTarget,
                       public model::INodeDropTarget,
                       public model::IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IDivisionTarget zelq::model::ICustomizable zelq::model::IShareable
          zelq::model::IScrollTarget zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TDataComponent(const model::TComponentClass& iClass, QObject* iParent, const QString& iColumnClass);
  ~TDataComponent() override;

  // Both trimmed; when either differs: stored, a new table leaves it inactive, a new subtable
  // alone reruns the query when active; marked modified.
  void SetTableSubtable(const QString& iTable, const QString& iSubtable);
  // The filter's entry taken out of Filters (the inspector emptied first on desktops).
  void DeleteFilter(int iIndex) override;
  // The number bindings not fixed take the division; the query reruns once when any changed.
  void ChangeDivision(client::TDivision iDivision) override;
  // The number bindings (table and tree columns, spark items) whose division may change.
  virtual int NumberBindingCount() const;
  // The model column that shows a column, -1 when none does.
  int ModelColumnOf(const TDataColumn* iColumn) const;
  // The column at iFrom put at the place of the column at iTo, nothing else done (the callers
  // renew the grid); false when nothing moved.
  bool ReorderColumn(int iFrom, int iTo);
  // The fields the field picker adds, by their kind and calculation words ("fkDouble",
  // "fcSum"): each kind takes them as its own columns or values (AddPicked); then the picker
  // connects it.
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  void AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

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

  // The settings sections of the grid ("<kind>_<Name>_<Table>") and of one of its columns (the
  // grid's, "_Column_" and the column's UID).
  QString GridSection() const { return SectionKind() + "_" + Name() + "_" + Table(); }
  QString ColumnSection(const model::TComponent& iColumn) const {
    return GridSection() + "_Column_" + iColumn.Value("UID").toString();
  }

  // The direct values' fields: the captions of its columns of the kinds (all columns without
  // kinds); and the records of its last result ("#Inactive" and the like without one).
  virtual QStringList DirectFieldsOf(const std::vector<client::TFieldKind>& iKinds) const;
  // As a source of direct values: the kinds that answer them (table, tree, chart) name the
  // interface among theirs, so that only they are found as sources; the others answer Null.
  client::TValue DirectValue(client::TDirectKind, const QString&, const QStringList&, bool) const override {
    return {};
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override;
  // The fields by the kinds' names ("fkDimension" ... "fkCalcString"), as the link wizard asks.
  QStringList DirectFields(const QStringList& iKinds) const override;
  QString DirectTable() const override { return Table(); }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}

  // Printing on a desktop (with ZELQ_PRINT_TO the PDF is written without a dialog); sharing
  // writes the picture as JPEG where the save dialog says (true when it was written). A button's
  // Share has nobody to tell, so it drops the answer.
  bool Print(bool iDialog);
  bool SharePicture();
  void Share() override { SharePicture(); }
  // The run-time customize window (modal on desktops, non-modal on phones).
  void Customize() override = 0;
  // The component menu's run-time entries: "Customize", and "Print" with the print dialog.
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  // A component just dropped from the palette asks for its table (its follow-up is given the
  // host, with iData the worksheet's fitting filters are taken); false when the table picker
  // was cancelled, so that nothing more is asked.
  bool AskTable(model::IDesignHost& iHost, bool iData);
  // An empty Filters takes the worksheet's filters that fit the table (one undo step).
  void TakeTableFilters();

  // ---- what the grid, the print and the input window ask of every kind ----
  // The column shown in a model column, or null.
  TDataColumn* ShownAt(int iModelColumn) const;
  // The grid's model over the shared result: one row a shown row, one column a shown column.
  virtual QAbstractItemModel& Model() = 0;
  // The grid's header clicked on a model column (Options has HeaderClick); only sorting kinds act.
  virtual void HeaderClick(int) {}
  // A column dragged to another place of the grid (model columns).
  virtual void ColumnMoved(int iFrom, int iTo) = 0;
  // The selected row changed (-1: none).
  virtual void SelectionChanged(int iRow) = 0;
  // A cell typed in the grid, checked and written back by the kinds that take input.
  virtual void CellTyped(int, int, const QString&) {}
  // The look of one of its columns in the grid or the print.
  virtual widgets::TCellLook ColumnLook(model::TComponent& iColumn, bool iPrinting) = 0;
  // The sort mark of a model column's header.
  virtual client::TSortOrder ShownSortOrder(int) const { return client::soNone; }
  // The number of the result's field iField in a shown row (a cell's spark reads it).
  virtual double RowNumber(int, int) const { return 0; }
  // Rows that group others (filled in the grid, not a number row in the print); bold rows.
  virtual bool GroupsRows() const { return false; }
  virtual bool GroupRow(int) const { return false; }
  virtual bool BoldRow(int) const { return false; }
  // A printed row's height for a text height.
  virtual double PrintRowHeight(double iText) const { return iText * 1.2; }
  // Whether its columns take values in the input window; the item of a dimension a record of
  // the result stands for (iRecord within it), empty when it stands for none, no answer when
  // the filters say.
  virtual bool TakesValues() const { return false; }
  virtual std::optional<QString> RecordItem(int, const QString&) const { return QString(); }

  // Outside reading: Table and Subtable trimmed, Active connects or disconnects, Options are
  // kept in their ordinal order; then as every data view.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  void ScrollRequested(int iDx, int iDy);

protected:
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  QStringList DirectReceivers() const override { return FrameDirectClasses(); }
  // Its columns of their own class in order, and the one at an index (null out of range).
  template <class TColumn>
  std::vector<TColumn*> ColumnsAs() const {
    std::vector<TColumn*> list;
    for (model::TComponent* c : Columns())
      if (auto* t = qobject_cast<TColumn*>(c)) list.push_back(t);
    return list;
  }
  template <class TColumn>
  TColumn* ColumnAs(int iIndex) const {
    const std::vector<TColumn*> list = ColumnsAs<TColumn>();
    return iIndex >= 0 && iIndex < int(list.size()) ? list[std::size_t(iIndex)] : nullptr;
  }
  // The grid's columns renew after a column came, went or moved.
  virtual void ColumnsChanged() = 0;
  // A new column of its own class TColumn on a field (Init), and a copy of one of them under a
  // new caption (Assign); null outside a frame.
  template <class TColumn>
  TColumn* AddColumnAs(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                       const QString& iCaption) {
    return qobject_cast<TColumn*>(
        NewColumn([&](model::TComponent& c) { static_cast<TColumn&>(c).Init(iKind, iCalc, iField, iCaption); }));
  }
  template <class TColumn>
  TColumn* CopyColumnOf(TColumn* iColumn, const QString& iCaption) {
    return qobject_cast<TColumn*>(
        CopyColumnAs(iColumn, iCaption, [&](model::TComponent& c) { static_cast<TColumn&>(c).Assign(*iColumn); }));
  }
  // A new column of the column class, set up by iSetUp while the component is disconnected,
  // then reconnected when it was active; one undo step. Null outside a frame.
  model::TComponent* NewColumn(const std::function<void(model::TComponent&)>& iSetUp);
  // A copy of one of its columns under a new caption: a new UID, the properties iAssign copies,
  // the column's visual-script group copied under the caption.
  model::TComponent* CopyColumnAs(model::TComponent* iColumn, const QString& iCaption,
                                  const std::function<void(model::TComponent&)>& iAssign);
  // The CONSOLIDATE RECORDS head of its table and subtable, MaxRecords (none below 0), Nulls,
  // GroupsToFilters and Threads: its settings and its lines.
  client::TRecordsHead RecordsSettings() const;
  std::vector<std::string> RecordsHead() const { return client::ConsolidateRecordsHead(RecordsSettings()); }
  // What a grid dropped from the palette gets first: aligned to its client area, with
  // alternating row backgrounds and row select.
  void InitGrid();
  // The request of iLines with the visual script and the filters' lines sent; its reply the
  // result: qrDone when it answered, qrFailed when it failed or a filter left nothing to ask,
  // qrDropped when a later request of the component took its place or the component is gone
  // (then nothing of it may be touched).
  enum TQueryRun { qrFailed, qrDone, qrDropped };
  TQueryRun RunQuery(std::vector<std::string> iLines);
  // The grid's place of before a new result, kept within its iRows rows (else the first row, or
  // none without rows).
  void KeepPlace(int iRows, int iTop, int iCurrent);
  // One of its columns taken out through the frame (freed outside one); with iVisualGroup its
  // group of the visual script goes with it.
  void RemoveColumn(model::TComponent* iColumn, bool iVisualGroup);
  // The word its settings sections begin with: "Table", "Tree", "Spark".
  virtual QString SectionKind() const = 0;
  // The columns' settings, a section each: what iRead takes, then Visible and Width; then the
  // columns moved to their stored Index and the grid renewed.
  void LoadColumnSettings(const client::TIniStore& iStore,
                          const std::function<void(TDataColumn&, const std::string&)>& iRead = {});
  // Written a section a column: Index, what iWrite adds, Visible and the width shown.
  void SaveColumnSettings(client::TIniStore& ioStore,
                          const std::function<void(const TDataColumn&, const std::string&)>& iWrite = {}) const;
  // A drop the designer offers: the database tree's nodes of the kinds listed, or a filter.
  bool AcceptsNodeOrFilter(const model::TDropSource& iSource, const QStringList& iNodeKinds) const;
  // What every data grid does with a dropped node: a table or subtable becomes its Table and
  // Subtable, a filter is referenced; false for the other kinds.
  bool DropShared(const QString& iKind, const QString& iName, const QString& iOwner);
  // A field the field picker adds.
  virtual void AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                         const QString& iCaption) = 0;
  // The columns the grid shows, one a model column.
  std::vector<QPointer<TDataColumn>> FShown;
  bool FDrilldown = true;
  int FTopRow = -1, FCurrentRow = -1;
  int FShownWidth = 0;
  QSize FShownSize;
};

}  // namespace zelq::presenter
