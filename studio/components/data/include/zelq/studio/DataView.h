#pragma once
// What the studio's data views share (the table view, the tree, the vertical table and the
// spark grid): one request of their own on the program's connection, the shared result table,
// Active with its connect and disconnect, Table and Subtable, the filter references with the
// notices that follow them, VisualScript, MaxRecords, CommandText and CommandStatistic, and
// the columns (or rows) as child components of one class (TDataViewColumn).
//
// Connect is one sequence for every view: the view's place remembered (BeforeConnect), the
// result dropped and the grid emptied, the view's checks (CanConnect: "No table." by default,
// and nothing without columns), its request lines (RequestLines), the visual script lines and
// the filter lines appended, the request run; on success the rows filled (Fill) and the view
// active; after a request that was built, mkDirectRefresh to the documents and the tiles, and
// the inspector refreshed. A failure leaves the view inactive and empty; its properties,
// columns and filter references are never changed by one.
//
// Setters: outside reading, Active connects (True) or disconnects (False); Table and Subtable
// are trimmed, a new Table leaves the view inactive, a new Subtable reruns it when active;
// MaxRecords never goes below 0; every name of Reconnects reruns the request when active. While
// the worksheet is read they only store; the frame's mkFrameLoaded then connects every view.
//
// The views reach the program through the data host (DataHost.h); a view's request whose reply
// comes after a later one of the same view, or after the view is gone, changes nothing.
// User-interface thread only; a request blocks it from sending to reply.
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/QueryComponent.h"

class QWidget;

namespace zelq::widgets {
struct TBandedColumn;
class TKindTable;
class IPageSource;
struct TPageSetup;
}

namespace zelq::studio {

class TDataView;

// The designer is on: what a user changes in a view's windows is then a change of the worksheet.
inline bool InDesignMode() { return model::IsDesignMode(); }

// The edit-property classes that mark a column's cells as number cells (a display format, the
// entry aligned right) or as text and dimension cells; a column's PropertiesClassName names one.
inline constexpr const char* kDoubleProperties = "TIntDoubleProperties";
inline constexpr const char* kStringProperties = "TIntStringProperties";

// A column (or a row of the vertical table) of a data view.
class TDataViewColumn : public model::TQueryColumn {
  Q_OBJECT
public:
  using TQueryColumn::TQueryColumn;
  TDataView* View() const;
  // Reruns the view's request when it is active, unless the column is being read or a change
  // of the whole view is under way (Update).
  void CheckConnect();
  // Groups, a date calculation or a date offset: the header then follows the filters.
  bool HasGroups() const;
  // What every new column starts with: a new UID, the kind, calculation and field, both
  // thresholds 0. Stored as they are, without the setters' rules.
  void InitField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField);
  // The binding's kind, field, caption, format, calculation, date calculation and date offset;
  // sort, division and groups are the view's own.
  client::TBinding BaseBinding() const;
  // The values every column copies from another: its binding, groups, thresholds, colours,
  // layout and CustomizeDialog. Stored as they are: the setters' rules held for the source.
  void AssignField(const TDataViewColumn& iSource);
  // The edit-property class of the column's kind (kDoubleProperties for numbers, else
  // kStringProperties), and whether typed cells take numbers: the class the property
  // iClassProperty names is the number one, or, empty (a column read without one), the kind is.
  QString KindProperties() const;
  bool NumberCells(const QString& iClassProperty) const;
};

// The thresholds, arrows and colours of a number column or row (GreaterValue, LessValue,
// GreaterArrow, LessArrow, GreaterColor, LessColor, TextColor, Layout, Division), read once
// for many cells. Both thresholds are divided by the column's division, as the server divides
// the values it sends. The upper test comes first: v ≥ upper gives the greater arrow and colour,
// else v ≤ lower the lesser ones, else no arrow and the base colour (TextColor, or the cell's
// default where TextColor is clDefault); a colour left at clDefault gives the base colour.
// Spark lines always take the base colour.
struct TThresholdRule {
  double Greater = 0, Less = 0;
  model::TArrow GreaterArrow = model::arUp, LessArrow = model::arDown;
  std::uint32_t TextColor = kDefaultColor, GreaterColor = kDefaultColor, LessColor = kDefaultColor;
  model::TColumnLayout Layout = model::clText;
  static constexpr std::uint32_t kDefaultColor = 536870912;
  static TThresholdRule Of(const model::TComponent& iColumn);
  model::TArrow Arrow(double iValue) const;
  QColor FontColor(double iValue, const QColor& iDefault) const;
  QColor SparkColor(double iValue, const QColor& iDefault) const;
  // The rows of a number column's thresholds and colours, in the order of the column tables.
  static std::vector<model::TPropertyInfo> Properties();
};

class TDataView : public model::TQueryComponent {
  Q_OBJECT
public:
  TDataView(const model::TComponentClass& iClass, QObject* iParent, const QString& iColumnClass);

  // The shared rows of the views' property tables by name: Active, Table, Subtable, Filters,
  // GroupsToFilters, Nulls (default iNulls), Threads, VisualScript, MaxRecords (500000),
  // LoadSaveSettings, PrinterCaption, and the read-only CommandText and CommandStatistic.
  static model::TPropertyInfo Property(const QString& iName, bool iNulls = true);

  int MaxRecords() const { return int(Value("MaxRecords").toLongLong()); }
  bool Nulls() const { return Value("Nulls").toBool(); }
  bool Threads() const { return Value("Threads").toBool(); }
  bool GroupsToFilters() const { return Value("GroupsToFilters").toBool(); }
  std::vector<TDataViewColumn*> ViewColumns() const;
  // The field captions of the columns whose Kind is one of iKinds (every column when empty).
  QStringList FieldCaptions(const QStringList& iKinds) const;
  // The head of a CONSOLIDATE RECORDS request from Table, Subtable, MaxRecords, Nulls,
  // GroupsToFilters and Threads.
  client::TRecordsHead RecordsHead() const;

  // The sequence of the header comment.
  void Connect() override;
  // When active: as every data view, then the inspector refreshed.
  void Disconnect() override;
  // Both trimmed; false when both equal the current ones; else both stored (the view stays
  // active), the request rerun when active, the worksheet marked modified, true.
  bool SetTableSubtable(const QString& iTable, const QString& iSubtable);
  // Trims Table and Subtable and keeps MaxRecords at 0 or above, then as every data view.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

  // A request on the program's connection (the session line added when it is sent), and its
  // run as this view's: false when there is no connection or the server refused it (the
  // message is shown), and when a later request of the view or its end dropped the reply
  // (model::Dropped: then nothing of the view may be touched).
  static client::TCommand NewCommand();
  bool RunCommand(client::TCommand& ioCommand);
  // A translated message through the program's prompt.
  static void ShowInfo(const QString& iText);

  // A view holder's paper, with the page setup kept in the holder's Printer: iPages previewed,
  // the setup the user leaves stored back (the worksheet marked changed), or written as a PDF
  // file, a failure shown. False without pages.
  static widgets::TPageSetup PrinterSetup(const model::TComponent& iHolder);
  static bool PreviewPages(model::TComponent& iHolder, const widgets::IPageSource* iPages);
  static bool WritePdfPages(const model::TComponent& iHolder, const widgets::IPageSource* iPages, const QString& iFile,
                            const QString& iOptions);

protected:
  // The steps of Connect that the views give. BeforeConnect remembers the view's place while
  // the old result is still shown; CanConnect shows the view's own messages and gives false to
  // stop before a request (the default: "No table." for a blank Table, silence without
  // columns); RequestLines gives the view's own lines (the visual script and filter lines
  // follow); Fill shows the new result (the view is active by then); AfterConnect runs after
  // every Connect that built a request, success or not.
  virtual void BeforeConnect() {}
  virtual bool CanConnect();
  virtual std::vector<std::string> RequestLines() = 0;
  virtual void Fill() {}
  virtual void AfterConnect() {}

  // The names whose change reruns the request when active. The default: Subtable, Filters,
  // GroupsToFilters, Nulls, Threads, VisualScript and MaxRecords.
  virtual bool Reconnects(const QString& iName) const;
  // The last result while the view is active, else none (direct values then answer "#Inactive").
  const client::TCommandTable* ActiveResult() const { return IsActive() ? Result().get() : nullptr; }
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  // UsesFilter and RemoveFilter of a view whose item collection iItems keeps groups: its
  // Filters, then the items' groups.
  bool ItemGroupsUseFilter(const QString& iItems, const QString& iFilter) const;
  bool ItemGroupsRemoveFilter(const QString& iItems, const QString& iFilter);
  QStringList DirectReceivers() const override { return FrameDirectClasses(); }
};

// A data view that answers direct links from its last result (the table view, the tree and the
// vertical table): the record count, a record's value of a column found by its caption (a
// dimension's item reduced to the part after "="), its fields by kind, its table, and the cell
// window of its focused record. Each view says which column a caption names and what the focused
// record gives the window.
class TDirectDataView : public TDataView, public model::IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TDataView::TDataView;
  // The values of the result table (the field's caption trimmed).
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  client::TValue DirectRecord(const QString& iField, int iRecord) const override;
  client::TValue DirectRecordCount() const override;
  QStringList DirectFields(const QStringList& iKinds) const override { return FieldCaptions(iKinds); }
  QString DirectTable() const override { return Table(); }
  void OpenDirect(model::TDirectTarget iTarget, const QString& iSender, int iX, int iY) override;

protected:
  // The column captioned iField (null when none) and whether its values are dimension items.
  virtual const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const = 0;
  // The focused record's parts of the cell window, the columns in order; false without one.
  virtual bool DirectColumns(std::vector<model::TDirectColumn>& oColumns) const = 0;
};

// The rows a view held by a holder control shows of its holder (never stored with the view):
// Border (the holder's BorderStyle single or none), Font.Name, Font.Size and Help.
std::vector<model::TPropertyInfo> HolderShownProperties();
// The rows of such a holder: the control's with its font, BorderStyle, Printer and Help.
std::vector<model::TPropertyInfo> HolderProperties();
// The catalogue's row of a built class (caption, picture, palette entry), its caption and its
// inspector list filled in where the catalogue leaves them empty.
model::TComponentClass KindFromCatalogue(const widgets::TKindTable& iTable, const QString& iClass,
                                         const QString& iCaption);

// The field picker's kind and calculation words ("fkDouble", "fcSum") as the views take them; a
// word that names none is a dimension, a sum.
client::TFieldKind PickedKind(const QString& iKind);
client::TFieldCalc PickedCalc(const QString& iCalc);

// What a user changed in a banded grid goes back to the column a banded column shows, without a
// request or an edit of the worksheet: its grouping level, its sort place and order (iSortNames:
// the column's names of none, ascending and descending), its width where iWidth and its
// visibility where iVisible.
void TakeBandedLayout(model::TComponent& ioColumn, const widgets::TBandedColumn& iShown, const QStringList& iSortNames,
                      bool iWidth = true, bool iVisible = true);

}  // namespace zelq::studio
