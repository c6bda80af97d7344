#pragma once
// What the editors of the data views build their pages from (TFieldEditorForm, on the editor
// frame): a Properties page of switches, grids of field items kept in a collection of the
// component (labels, series, columns, values ...) with the cells those editors share, New menus
// whose lists are the fields of the component's server table (loaded once, when the editor is
// bound; a blank table sends nothing and leaves them empty), Copy and Calculation through the
// text dialog, Visual Script through the inspector's row, the Filters page of the component's
// filter references, and the drops of database tree nodes and filter components onto the grids.
//
// The cells write through the worksheet's edit API (a refused value stays in its cell); the
// Format cell opens the format dialog, the Groups cell the context's groups dialog after the
// kind check ("Groups are not allowed with this kind."). User-interface thread only.
#include <QMimeData>
#include <map>

#include "zelq/client/DataLines.h"
#include "zelq/designer/DragData.h"
#include "zelq/studio/EditorForm.h"

class QToolButton;

namespace zelq::studio {

// "Dimension", "Number", "Text", "Calculated Number", "Calculated Text" for the five kinds
// (their identifiers "fkDimension" ...), "Unknown" for anything else; English.
QString FieldKindCaption(const QString& iKind);
// The six date calculations' names and identifiers ("None" … "OffsetYearToDate",
// "dcNone" … "dcOffsetYearToDate"), in order.
const QStringList& DateCalcNames();
const QStringList& DateCalcIdents();
// The translated "Yes" (any case, trimmed).
bool IsYesText(const QString& iText);

// One entry of a New menu: a list of fields (a sub-menu whose entries are the list, picked with
// their text) or a command (List empty and no sub-menu: Pick with an empty text).
struct TNewEntry {
  QString Name;     // MenuSeriesNewDimension; its list is named Name + "List"
  QString Caption;  // English
  std::function<QStringList()> List{};
  std::function<void(const QString&)> Pick{};
  bool Separator = false;  // a separator before it
  bool Command = false;    // a button of the menu, not a list
};

// What a database tree node of one kind becomes when it is dropped onto an item grid: an item
// of that field kind and calculation whose field is the node's name, without caption. A drag
// from the database manager's dimensions grid carries its focused dimension as a "Dimension"
// node, so it follows that node's rule.
struct TFieldDrop {
  const char* NodeKind;
  client::TFieldKind Kind;
  client::TFieldCalc Calc;
};
using TFieldAdd = std::function<void(client::TFieldKind, client::TFieldCalc, const QString&)>;

class TFieldEditorForm : public TEditorForm {
  Q_OBJECT
public:
  TFieldEditorForm(const QString& iFormName, TEditorContext iContext);

  // The fields of the component's table, by kind, and the date and time dimensions its fixed
  // fields convert to, as loaded when the editor was bound.
  const inspector::TTableFields& TableFields() const { return FFields; }
  const QStringList& ConvertList() const { return FConvert; }

  // A grid's items are the collection iCollection of the component.
  void BindCollection(TEditorGrid& iGrid, const QString& iCollection);
  QString CollectionOf(const TEditorGrid& iGrid) const;

  // Cells of an item grid.
  TGridColumn TextColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption, const QString& iProperty,
                         bool iRefill = false);
  // The item's Kind as its caption, or always iFixed when given.
  TGridColumn KindColumn(TEditorGrid& iGrid, const QString& iName, const QString& iFixed = {});
  // A colour, written on every choice.
  TGridColumn ColorColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty = "Color");
  TGridColumn FormatColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty = "Format");
  TGridColumn DateCalcColumn(TEditorGrid& iGrid, const QString& iName);
  // A whole number (0 for text that is none), the grid refilled.
  TGridColumn IntegerColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption, const QString& iProperty,
                            int iStep = 1);
  // A Boolean shown "Yes" or "No"; the translated "Yes" in any case is True.
  TGridColumn YesNoColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption, const QString& iProperty);
  // "Yes" when the item has groups; its button opens the groups dialog of the context.
  TGridColumn GroupsColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty = "Groups");

  // The New entry of a bar: a button whose menu holds the entries.
  QToolButton* AddNewMenu(QToolBar* iBar, const QString& iName, const std::vector<TNewEntry>& iEntries);
  // The New menu of a bar of number items ("Dimension (Count)", "Number", "Convert (Count)" from
  // the table's lists, "Calculation" through the caption dialog) and the grid's drops of
  // dimensions (counted) and numbers (summed); iNew adds the item (kind, calculation, field,
  // caption).
  using TValueAdd = std::function<void(client::TFieldKind, client::TFieldCalc, const QString&, const QString&)>;
  void AddValueItemsNew(QToolBar* iBar, TEditorGrid& iGrid, const QString& iPrefix, TValueAdd iNew);
  // What a Values page does with the number items of iOwner's collection "Values": add one
  // (kind, calculation, field, caption) or copy one under a caption, giving the new item's
  // index (-1 when none), and delete one.
  struct TValueItemOps {
    std::function<model::TComponent*()> Owner;
    std::function<int(client::TFieldKind, client::TFieldCalc, const QString&, const QString&)> Add;
    std::function<int(int, const QString&)> Copy;
    std::function<void(int)> Delete;
  };
  // The operations of an owner whose AddValue, CopyValue and DeleteValue do the three.
  template <class TOwner>
  static TValueItemOps ValueItemOps(std::function<TOwner*()> iOwner) {
    return {iOwner,
            [iOwner](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                     const QString& iCaption) { return iOwner()->AddValue(iKind, iCalc, iField, iCaption); },
            [iOwner](int iRow, const QString& iCaption) { return iOwner()->CopyValue(iRow, iCaption); },
            [iOwner](int iRow) { iOwner()->DeleteValue(iRow); }};
  }
  // The Values page of number items: its grid (caption, field, kind, iLook's column, date
  // calculation and offset, groups), Copy (the caption asked for over the focused item's), the
  // grid's commands, Visual Script in a group of its own between Delete and the moves, and the
  // New menu. Gives the page's bar; the grid goes to oGrid. iItems names the collection, the
  // page and its controls (TabValues, BarValues, GridValuesView, MenuValuesNew ...); without
  // iLook the page has no column of its own.
  QToolBar* AddValueItemsPage(TEditorGrid*& oGrid, const std::function<TGridColumn(TEditorGrid&)>& iLook,
                              TValueItemOps iOps, const QString& iItems = "Values");
  // The bar of a page of field items that a dimension joins as itself (a vertical table's rows,
  // a pivot's fields): New from the table's dimensions, numbers and texts, Convert, Calculation
  // (Number and Text, the caption asked for), Copy, Delete, Visual Script in a group of its own,
  // the moves, the grid's popup of Copy and Delete, and the database tree's drops. The names
  // come from iItems ("Rows": MenuRowsNew, MenuRowsNewCalcDouble, PopupRows,
  // MenuPopupRowsCopy ...). Gives the New button.
  struct TFieldItemOps {
    // A new item of that kind and field (calculation fcSum) with the caption, empty for the field.
    std::function<void(client::TFieldKind, const QString&, const QString&)> New;
    std::function<void()> Copy, Delete;
  };
  QToolButton* AddFieldItemsBar(QToolBar* iBar, TEditorGrid& iGrid, const QString& iItems, TFieldItemOps iOps);
  // The focused item's Visual Script row opened in the inspector.
  void VisualScript(TEditorGrid& iGrid);
  // A new item from the text dialog: its caption asked for with iInitial; false when cancelled.
  bool AskCaption(const QString& iInitial, QString& oCaption) { return AskText("Caption", iInitial, oCaption); }

  // The Properties page holding the one switch of the component's Border.
  QWidget* AddBorderPage();

  // The Filters page on the component's collection "Filters" (items by Name): New lists the
  // worksheet's filter components when it opens, Find selects the focused one on the worksheet.
  QWidget* AddFiltersPage(const QString& iPrefix = "Filters");
  TEditorGrid* GridFiltersView = nullptr;
  // A reference to the filter component of that name, unless the list holds it already; false
  // when nothing was added. The new item goes through SelectNew. With ViewFilters set the
  // component's own AddFilter and DeleteFilter change the list (they rerun an active view).
  bool ViewFilters = false;
  virtual bool AddFilter(const QString& iName);
  // The reference at that place goes; false when nothing went.
  virtual bool DeleteFilter(int iIndex);
  void FindFilter();

  // The grid takes the database tree's nodes of the kinds listed and nothing else; a drop adds
  // the item through iAdd (kind, calculation, the node's name). Where it lands does not matter.
  void SetFieldDrops(TEditorGrid& iGrid, std::vector<TFieldDrop> iKinds, TFieldAdd iAdd);

  // What a drag onto a grid carries: a database tree node or a component of the worksheet.
  static bool DragOf(const QMimeData& iData, designer::TDragData& oData);
  // The filter component a drag moves, or null.
  model::TComponent* DraggedFilter(const QMimeData& iData) const;

protected:
  void LoadLists() override;
  // The server table whose fields the New lists offer (the component's Table).
  virtual QString TableName() const;
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  std::map<const TEditorGrid*, QString> FCollections;
  inspector::TTableFields FFields;
  QStringList FConvert;
};

}  // namespace zelq::studio
