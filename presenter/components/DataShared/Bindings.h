#pragma once
// What the presenter's data components share: the program's services they reach (DataHost.h),
// the property rows of their grids, field bindings and filter lists, the bindings' request
// lines and header texts, the blocks of their visual scripts, the divisions changed at run time,
// the colour, arrow and spark rules of their number columns and the automatic column widths.
//
// A field binding is a table or tree column (a component) or a spark value item (an item of
// the spark grid's Values collection); both are read here as their property values by name.
// User-interface thread only.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Component.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/model/UserPrompt.h"

class QWidget;

namespace zelq::presenter {

// ---- the program's services ----

// The program's services are the data host's (model/DataHost.h).

// A change a user or a designer makes: through the worksheet's edit API (one undo step, the
// modified mark), directly on a component outside a worksheet. False when it was refused.
bool ChangeValue(model::TComponent& iComponent, const QString& iName, const QVariant& iValue);

// ---- property rows ----

// The grid's options by the names its worksheets store, and those a new grid has.
const QStringList& GridOptionNames();
const QStringList& DefaultGridOptions();
// Options, RowHeight and TextSettings of the three grids.
std::vector<model::TPropertyInfo> GridProperties();
// Filters: a collection of filter names (items TIntFilterItem, property Name).
using model::FiltersProperty;
// Groups: Dimension, Tree, Item, Filter (items TIntGroupItem).
model::TPropertyInfo GroupsProperty();
// The enumerations of the bindings by their identifiers.
model::TPropertyInfo KindProperty(const QString& iDefault, const QStringList& iValues = {});
model::TPropertyInfo EnumProperty(const QString& iName, const std::vector<std::string>& iValues, int iDefault);
model::TPropertyInfo ColorProperty(const QString& iName, qlonglong iDefault = -16777216);
model::TPropertyInfo PrinterOrientationProperty();
model::TPropertyInfo AlignProperty(const QString& iName);  // Center, Leading, Trailing
// What a grid's column class stores first: the component's rows, then Header, Visible,
// Enabled and (iReadOnly) ReadOnly of the grid column itself.
std::vector<model::TPropertyInfo> GridColumnVocabulary(bool iReadOnly);
// ColumnVisible, the column's Visible under the name the inspector shows; never stored.
model::TPropertyInfo ColumnVisibleProperty();
// A column's VisualScript: its grid's, read and written there; never stored.
model::TPropertyInfo GridVisualScriptProperty();

// A shown column of a grid's model: its field while the grid holds a result (else none), its
// header (the caption when it has none), its kind and, for numbers, its Format in the user's
// separators.
data::TRowViewModel::TColumn ModelColumn(const model::TComponent& iColumn, int iField, data::TViewKind iKind);

// The values of a binding (a column or an item) as a map by property name.
QVariantMap ValuesOf(const model::TComponent& iComponent);
// A value of a map, or iDefault when it has none (collection items leave out their defaults).
QVariant Get(const QVariantMap& iValues, const QString& iName, const QVariant& iDefault = {});

client::TFieldKind KindOf(const QVariantMap& iValues, client::TFieldKind iDefault);
client::TFieldCalc CalcOf(const QVariantMap& iValues);
client::TSortOrder SortOf(const QVariantMap& iValues, const QString& iName = "FieldSort");
client::TDateCalc DateCalcOf(const QVariantMap& iValues);
client::TDivision DivisionOf(const QVariantMap& iValues);
client::TGroupCaption GroupCaptionOf(const QVariantMap& iValues);
QString KindName(client::TFieldKind iKind);
QString CalcName(client::TFieldCalc iCalc);
QString SortName(client::TSortOrder iSort);
QString DivisionName(client::TDivision iDivision);

// ---- request lines ----

// The binding as its request line sees it; its groups' texts are taken in the worksheet of
// iSender (filters named by a group give their query line).
client::TBinding BindingOf(const QVariantMap& iValues, client::TFieldKind iDefaultKind,
                           const model::TComponent* iSender);
// The VISUAL lines of a visual script: "VISUAL" + key + "=" + value, layout keys left out, the
// inputs of Filter and Lookup items taken from the worksheet's filters.
void AddVisualScript(const model::TComponent& iComponent, const QStringList& iScript,
                     std::vector<std::string>& ioLines);
// The blocks of a visual script ("GROUP=" + name up to the next GROUP line).
QStringList RenameVisualGroup(QStringList iScript, const QString& iOld, const QString& iNew);
QStringList CopyVisualGroup(QStringList iScript, const QString& iName, const QString& iNew);
QStringList DeleteVisualGroup(QStringList iScript, const QString& iName);

// ---- groups ----

// Filter names compared upper-cased.
bool GroupsFindFilter(const QVariantList& iGroups, const QString& iFilter);
bool GroupsDeleteFilter(QVariantList& ioGroups, const QString& iFilter);
// The header of a binding: its caption, or the texts of the items and tree filters its groups
// name (joined by ", "), or both ("caption: texts").
QString GroupCaptionText(const model::TComponent* iOwner, const QString& iCaption, client::TGroupCaption iMode,
                         const QVariantList& iGroups);

// ---- divisions ----

// The display caption of a division: the translated "Default", or the divisor as "#,##0".
QString DivisionToCaption(client::TDivision iDivision);
// Every data component of iAsker's worksheet (or the one named iName) that changes divisions
// (model::IDivisionTarget, as the division dialogs find them too).
void ChangeComponentDivision(model::TComponent* iAsker, const QString& iName, client::TDivision iDivision);

// ---- number columns' rules ----

// The thresholds and colours of a table or tree column, read once per cell.
struct TColumnRules {
  bool Number = false;
  model::TColumnLayout Layout = model::clText;
  std::uint32_t TextColor = 0xFF000000, GreaterColor = 0xFF000000, LessColor = 0xFF000000;
  double GreaterValue = 0, LessValue = 0;  // divided by the column's division
  model::TArrow GreaterArrow = model::arUp, LessArrow = model::arDown;
  QStringList SparkFields;
  static TColumnRules Of(const model::TComponent& iColumn);
  QColor Color(double iValue, const QColor& iDefault) const;
  model::TArrow Arrow(double iValue) const;
  QColor SparkColor(double iValue, const QColor& iDefault) const;
};

// ---- widths ----

// The stored widths of visible columns shared by the available width (the last to the first,
// the first taking what is left); iStored ≤ 0 or hidden columns take nothing. Gives the widths.
std::vector<int> AutoWidths(const std::vector<double>& iStored, const std::vector<bool>& iVisible, int iAvailable);
// A column's width from its ColumnWidth: below 10 (or not set) the defaults apply.
int ShownWidth(double iColumnWidth);

// ---- settings ----

using model::MoveToIndexes;
using model::ReorderChildren;

using model::AddColorEntry;

}  // namespace zelq::presenter
