/*
 * Builds a form that edits a tree through pages for its options, columns, bands and filters. The
 * Columns grid lists the columns by band and then by place in the band, not in the tree's own
 * order; ShownColumns works this order out on each call, and TargetOf, CountOf and Focus rely on
 * it to turn rows into columns and back. A change that can reorder rows must therefore refill the
 * grid and look the column up again. Changes of columns and bands are made by the tree, while the
 * other grids' rows are left to the base class.
 */
#include "zelq/studio/TreeEditor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "Tree.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

namespace {

// A switch of the Properties page: its control, caption, property and the two values it writes
// (checked, unchecked); a Boolean property without values.
struct TSwitch {
  const char* Name;
  const char* Caption;
  const char* Property;
  // Its presence decides the kind of switch. A row that sets On needs Off too, since unchecking
  // would otherwise write an empty text.
  const char* On = nullptr;
  const char* Off = nullptr;
};

// The checkboxes appear in the order of these rows, and a further switch needs no more than
// another row.
const TSwitch kSwitches[] = {
    {"EditBands", "Band Headers", "OptionsView.Bands"},
    {"EditColumnAutoWidth", "Column Auto Width", "OptionsView.ColumnAutoWidth"},
    {"EditCellAutoHeight", "Cell Auto Height", "OptionsView.CellAutoHeight"},
    {"EditSumsOnly", "Sums Only", "SumsOnly"},
    {"EditNulls", "Show Nulls", "Nulls"},
    {"EditShowImages", "Images", "ShowImages"},
    {"EditGridLines", "Grid Lines", "OptionsView.GridLines", "tlglBoth", "tlglNone"},
    {"EditEditing", "Editing", "OptionsData.Editing"},
    {"EditTreeLines", "Tree Lines", "OptionsView.TreeLineStyle", "tllsDot", "tllsNone"},
    {"EditSumsBold", "Sums Bold", "SumsBold"},
    {"EditSorting", "Sorting", "Sorting"},
    {"EditFindPanel", "Find Panel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever"},
    {"EditBorder", "Border", "Border"},
    {"EditInvisibles", "Show Invisibles", "Invisibles"},
    {"EditIndent", "Indent", "Indent"},
    {"EditSumsBottom", "Sums Bottom", "SumsBottom"},
    {"EditCollapsible", "Collapsible", "Collapsible"},
};

// Negative for a column that stands in no band.
qlonglong BandOf(const model::TComponent& iColumn) { return iColumn.Value("Position.BandIndex").toLongLong(); }

// The grid's sort key: band by band (no band first), then the place in the band.
qlonglong PositionOf(const model::TComponent& iColumn) {
  // Band -1 gives 100000 plus the place, band 0 gives 200000, and place 3 of band 1 gives 300003.
  // The order holds as long as places stay below 100000; a larger one would run into the next
  // band.
  return (BandOf(iColumn) + 2) * 100000 + iColumn.Value("Position.ColIndex").toLongLong();
}

}  // namespace

TEditorTreeForm::TEditorTreeForm(TEditorContext iContext) : TFieldEditorForm("EditorTreeForm", std::move(iContext)) {
  // ---- Properties ----
  TabProperties = AddPage("TabProperties", "Properties");
  for (const TSwitch& s : kSwitches) {
    // Copied into strings that the functions below capture by value. An empty "on" marks a Boolean
    // property from here on.
    const QString property = s.Property, on = s.On ? s.On : "", off = s.Off ? s.Off : "";
    Checks.push_back(AddCheck(
        TabProperties, s.Name, s.Caption,
        [this, property, on] {
          const QVariant v = Component()->Value(property);
          // Only the exact On value counts as checked. Any other value of the property, not just
          // Off, shows as unchecked, and checking the box then replaces it with On.
          return on.isEmpty() ? v.toBool() : v.toString() == on;
        },
        [this, property, on, off](bool iOn) {
          // The frame is asked for at the moment of the click; without one the click changes
          // nothing in the model.
          if (model::TFrame* frame = Frame())
            frame->SetProperty(*Component(), property, on.isEmpty() ? QVariant(iOn) : QVariant(iOn ? on : off));
        }));
  }
  // The stretch takes the spare height, so the checkboxes stay together at the top. The cast
  // relies on the page having a box layout.
  static_cast<QBoxLayout*>(TabProperties->layout())->addStretch(1);

  // ---- Columns ----
  TabColumns = AddPage("TabColumns", "Columns");
  BarColumns = AddBar(TabColumns, "BarColumns", "Columns");
  GridColumnsView = AddGrid(TabColumns, "GridColumnsView");
  TEditorGrid* grid = GridColumnsView;
  // Carries the sort key of its row and is hidden further down, so the user never sees these
  // numbers.
  TGridColumn position{"GridColumnsViewPosition", "Position", ckReadOnly};
  position.Width = 0;
  position.Get = [this](int iRow) {
    const model::TComponent* c = TargetOf(*GridColumnsView, iRow).Component();
    return c ? QVariant(PositionOf(*c)) : QVariant();
  };
  grid->AddColumn(position);
  grid->AddColumn(TextColumn(*grid, "GridColumnsViewFieldCaption", "Caption", "FieldCaption"));
  grid->AddColumn(TextColumn(*grid, "GridColumnsViewField", "Field", "Field"));
  grid->AddColumn(KindColumn(*grid, "GridColumnsViewKind"));
  TGridColumn band{"GridColumnsViewBand", "Band", ckCombo};
  band.Get = [this](int iRow) {
    const model::TComponent* c = TargetOf(*GridColumnsView, iRow).Component();
    return c ? QVariant(QString::number(BandOf(*c))) : QVariant();
  };
  band.Set = [this](int iRow, const QVariant& iText) {
    // The column is held by pointer, because its row number may no longer be right once the band
    // has changed.
    TIntTreeColumn* c = qobject_cast<TIntTreeColumn*>(TargetOf(*GridColumnsView, iRow).Component());
    TIntTree* tree = Tree();
    if (!c || !tree) return LnStr("Invalid property value.");
    // The first band of that caption; none takes the column out of every band.
    const TGridColumn& column = GridColumnsView->Column(GridColumnsView->ColumnOf("GridColumnsViewBand"));
    tree->SetColumnBand(*c, ComboValue(column, iText.toString(), "-1").toInt());
    // The new band moves the row within the sorted list, so the grid is filled first and the focus
    // is then set on the column's new row.
    FillGrid(*GridColumnsView);
    Focus(c);
    RefreshInspector();
    return QString();
  };
  grid->AddColumn(band);
  grid->AddColumn(IntegerColumn(*grid, "GridColumnsViewWidth", "Width", "Width", 10));
  grid->AddColumn(FormatColumn(*grid, "GridColumnsViewFormat"));
  grid->AddColumn(DateCalcColumn(*grid, "GridColumnsViewDateCalc"));
  grid->AddColumn(IntegerColumn(*grid, "GridColumnsViewDateOffset", "Date Offset", "DateOffset"));
  // A Boolean shown as a combo: the getter turns it into "Yes" or "No", and the setter compares
  // with "Yes" to get it back. Unknown text falls back to "No" and so switches editing off.
  TGridColumn editing{"GridColumnsViewEditing", "Editing", ckCombo, {"Yes", "No"}, {"Yes", "No"}};
  editing.Get = [this](int iRow) {
    const model::TComponent* c = TargetOf(*GridColumnsView, iRow).Component();
    return c ? QVariant(c->Value("Options.Editing").toBool() ? "Yes" : "No") : QVariant();
  };
  editing.Set = [this](int iRow, const QVariant& iText) {
    const TGridColumn& column = GridColumnsView->Column(GridColumnsView->ColumnOf("GridColumnsViewEditing"));
    const QString message = WriteValue(TargetOf(*GridColumnsView, iRow), "Options.Editing",
                                       ComboValue(column, iText.toString(), "No") == "Yes");
    if (!message.isEmpty()) return message;
    FillGrid(*GridColumnsView);
    RefreshInspector();
    return QString();
  };
  grid->AddColumn(editing);
  grid->AddColumn(GroupsColumn(*grid, "GridColumnsViewGroups"));
  // Hides by index, so the position column must remain the first one added.
  grid->setColumnHidden(0, true);

  // An entry joins a source of field names with the column to make from a chosen one. Dimensions
  // and conversions become number columns that count items, while number and text fields are made
  // with fcSum.
  MenuColumnsNew =
      AddNewMenu(BarColumns, "MenuColumnsNew",
                 {{"MenuColumnsNewDimension", "Dimension (Count)", [this] { return TableFields().Dimensions; },
                   [this](const QString& f) { NewColumn(client::fkDouble, client::fcCountItems, f); }},
                  {"MenuColumnsNewDouble", "Number", [this] { return TableFields().Doubles; },
                   [this](const QString& f) { NewColumn(client::fkDouble, client::fcSum, f); }},
                  {"MenuColumnsNewString", "Text", [this] { return TableFields().Strings; },
                   [this](const QString& f) { NewColumn(client::fkString, client::fcSum, f); }},
                  {"MenuColumnsNewConvert", "Convert (Count)", [this] { return ConvertList(); },
                   [this](const QString& f) { NewColumn(client::fkDouble, client::fcCountItems, f); }, true}});
  // Hangs on the menu that AddNewMenu has just made, so it cannot be built earlier. Calculations
  // have no list of fields to choose from and ask for a caption instead.
  QMenu* calc = MenuColumnsNew->menu()->addMenu(LnStr("Calculation"));
  calc->setObjectName("MenuColumnsNewCalc");
  QAction* calcDouble = calc->addAction(LnStr("Number"), this, [this] { NewCalculation(true); });
  calcDouble->setObjectName("MenuColumnsNewCalcDouble");
  QAction* calcString = calc->addAction(LnStr("Text"), this, [this] { NewCalculation(false); });
  calcString->setObjectName("MenuColumnsNewCalcString");
  QAction* copy = AddCommand(BarColumns, "MenuColumnsCopy", "Copy", [this] { CopyColumn(); });
  // Assigned by hand here, and before the popup below is built, since the popup reads the pointer
  // at that time.
  grid->DeleteAction = AddCommand(BarColumns, "MenuColumnsDelete", "Delete", [this] { DeleteColumn(); });
  BarColumns->addSeparator();
  AddCommand(BarColumns, "MenuColumnsVisual", "Visual Script", [this] { VisualScript(*GridColumnsView); });
  BarColumns->addSeparator();
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  // The caption also completes the object name, as in MenuColumnsFirst. The capture is written
  // kind = kind because a structured binding cannot be captured directly in C++17.
  for (const auto& [caption, kind] : moves)
    AddCommand(BarColumns, QString("MenuColumns") + caption, caption, [this, kind = kind] { MoveColumn(kind); });
  PopupColumns =
      AddPopup(*grid, "PopupColumns", {{"MenuPopupColumnsCopy", copy}, {"MenuPopupColumnsDelete", grid->DeleteAction}});
  // A dimension counts its items; filter components go onto the Filters grid only.
  SetFieldDrops(*grid,
                {{"Dimension", client::fkDouble, client::fcCountItems},
                 {"Double", client::fkDouble, client::fcSum},
                 {"String", client::fkString, client::fcSum}},
                [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
                  NewColumn(iKind, iCalc, iField);
                });

  // ---- Bands ----
  TabBands = AddPage("TabBands", "Bands");
  BarBands = AddBar(TabBands, "BarBands", "Bands");
  GridBandsView = AddGrid(TabBands, "GridBandsView");
  // Ties the grid to the tree's Bands list; its rows are resolved by the base class, as TargetOf
  // and CountOf below pass on every grid but the columns.
  BindCollection(*GridBandsView, "Bands");
  TGridColumn caption = TextColumn(*GridBandsView, "GridBandsViewCaption", "Caption", "Caption");
  // A renamed band is offered by its new caption in the Band cells at once.
  caption.Set = [this, set = caption.Set](int iRow, const QVariant& iValue) {
    // set is the setter that TextColumn made, copied into the capture before caption.Set is
    // replaced, so this call does not come back to itself.
    const QString message = set(iRow, iValue);
    if (message.isEmpty()) {
      // The choices are renewed before the cells, which find their captions among them.
      FillControls();
      FillGrid(*GridColumnsView);
    }
    return message;
  };
  GridBandsView->AddColumn(caption);
  TGridColumn fixed{
      "GridBandsViewFixed", "Fixed", ckCombo, {"tlbfNone", "tlbfLeft", "tlbfRight"}, {"None", "Left", "Right"}};
  fixed.Get = [this](int iRow) { return TargetOf(*GridBandsView, iRow).Value("FixedKind"); };
  fixed.Set = [this](int iRow, const QVariant& iText) {
    const TGridColumn& column = GridBandsView->Column(GridBandsView->ColumnOf("GridBandsViewFixed"));
    // Text that matches none of the three choices is written as tlbfNone.
    const QString message =
        WriteValue(TargetOf(*GridBandsView, iRow), "FixedKind", ComboValue(column, iText.toString(), "tlbfNone"));
    if (!message.isEmpty()) return message;
    FillGrid(*GridBandsView);
    RefreshInspector();
    return QString();
  };
  GridBandsView->AddColumn(fixed);
  AddGridCommands(
      BarBands, *GridBandsView, "MenuBands", [this] { NewBand(); }, [this] { DeleteBand(); });
  PopupBands = AddPopup(*GridBandsView, "PopupBands", {{"MenuPopupBandsDelete", GridBandsView->DeleteAction}});

  // ---- Filters ----
  TabFilters = AddFiltersPage();
  setMinimumSize(400, 300);
  resize(720, 420);
}

void TEditorTreeForm::LoadTree(model::TComponent* iTree) { Bind(iTree); }

TIntTree* TEditorTreeForm::Tree() const { return qobject_cast<TIntTree*>(Component()); }

// Sorts a copy, so the tree's own order is untouched. Columns with equal keys keep the order the
// tree gave them. Without a tree the list is empty.
std::vector<TIntTreeColumn*> TEditorTreeForm::ShownColumns() const {
  TIntTree* tree = Tree();
  if (!tree) return {};
  std::vector<TIntTreeColumn*> columns = tree->TreeColumns();
  std::stable_sort(columns.begin(), columns.end(),
                   [](const TIntTreeColumn* a, const TIntTreeColumn* b) { return PositionOf(*a) < PositionOf(*b); });
  return columns;
}

// Rows of the Columns grid count through the sorted list, so a row number must not be used as an
// index into the tree. A row out of range gives an empty target.
TInspectorTarget TEditorTreeForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridColumnsView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  const auto columns = ShownColumns();
  return iRow >= 0 && iRow < int(columns.size()) ? TInspectorTarget(columns[std::size_t(iRow)]) : TInspectorTarget();
}

int TEditorTreeForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridColumnsView) return TFieldEditorForm::CountOf(iGrid);
  return int(ShownColumns().size());
}

// Columns refer to their band by number, so a plain reorder of the Bands list would leave them
// pointing at other bands; the tree makes the move itself.
bool TEditorTreeForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid == GridBandsView) return Tree() && Tree()->MoveBand(iFrom, iTo);
  return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
}

// Offers the tree's current bands in the Band cells; it does nothing before the grid exists or
// while no tree is bound.
void TEditorTreeForm::FillControls() {
  if (GridColumnsView && Tree()) FillBandChoices(*GridColumnsView, Tree()->Value("Bands").toList());
}

// Null when no row is focused, as TargetOf then gives an empty target.
TIntTreeColumn* TEditorTreeForm::FocusedColumn() const {
  return qobject_cast<TIntTreeColumn*>(TargetOf(*GridColumnsView, GridColumnsView->FocusedRow()).Component());
}

// Finds the row by comparing pointers. The grid must already be filled in the current order, or
// the row found would show another column. A column that is not listed leaves the focus where it
// is.
void TEditorTreeForm::Focus(const TIntTreeColumn* iColumn) {
  const auto columns = ShownColumns();
  for (std::size_t r = 0; r < columns.size(); ++r)
    if (columns[r] == iColumn) GridColumnsView->FocusRow(int(r));
}

// Null when no tree is bound, the field is empty or the tree adds no column; only a column that
// was really made gets selected.
TIntTreeColumn* TEditorTreeForm::NewColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                           const QString& iCaption) {
  TIntTree* tree = Tree();
  if (!tree || iField.isEmpty()) return nullptr;
  TIntTreeColumn* column = tree->AddColumn(iKind, iCalc, iField, iCaption);
  if (column) SelectNew(TInspectorTarget(column));
  return column;
}

void TEditorTreeForm::NewCalculation(bool iNumber) {
  QString caption;
  if (!AskCaption(LnStr(iNumber ? "Calculated Number" : "Calculated Text"), caption)) return;
  // A calculation has no table field, but NewColumn refuses an empty one, so the translated word
  // "Calculated" stands in its place.
  NewColumn(iNumber ? client::fkCalcDouble : client::fkCalcString, client::fcSum, LnStr("Calculated"), caption);
}

// The common gate for copying and deleting. Null without a message means that nothing is focused;
// for a fixed column the user has already been told, so callers simply return.
TIntTreeColumn* TEditorTreeForm::ChangeableColumn() {
  TIntTreeColumn* column = FocusedColumn();
  if (!column || !Tree()) return nullptr;
  // The tree's own column of sums and items stays as the tree made it.
  if (column->Fixed()) {
    ShowMessage(LnStr("Column is fixed."));
    return nullptr;
  }
  return column;
}

void TEditorTreeForm::CopyColumn() {
  TIntTreeColumn* column = ChangeableColumn();
  // Needs no test of its own: ChangeableColumn returns a column only when there is a tree.
  TIntTree* tree = Tree();
  if (!column) return;
  QString caption;
  if (!AskCaption(column->FieldCaption(), caption)) return;
  if (TIntTreeColumn* copy = tree->CopyColumn(column, caption)) SelectNew(TInspectorTarget(copy));
}

void TEditorTreeForm::DeleteColumn() {
  TIntTreeColumn* column = ChangeableColumn();
  TIntTree* tree = Tree();
  if (!column) return;
  // Taken before the deletion, while the focus still stands on the column; the count passed to
  // AfterDelete is taken afterwards.
  const int row = GridColumnsView->FocusedRow();
  // ColumnIndex gives the column's index in the tree, which can differ from its row in the sorted
  // grid.
  tree->DeleteColumn(tree->ColumnIndex(column));
  AfterDelete(*GridColumnsView, CountOf(*GridColumnsView), row);
}

// Moves the column inside its own band and never into another; a column without a band has no such
// order and is left alone.
void TEditorTreeForm::MoveColumn(TMoveKind iKind) {
  TIntTreeColumn* column = FocusedColumn();
  TIntTree* tree = Tree();
  if (!column || !tree || BandOf(*column) < 0) return;
  const std::vector<TIntTreeColumn*> band = tree->BandColumns(int(BandOf(*column)));
  // The place is counted within the band: the third column of band 1 has place 2, whatever its row
  // in the grid.
  const int at = int(std::find(band.begin(), band.end(), column) - band.begin());
  const int to = MoveTarget(iKind, at, int(band.size()));
  // A negative target means that there is nowhere to go, and a move the tree declines ends here
  // too, before anything is refreshed.
  if (to < 0 || !tree->MoveColumnInBand(*column, to)) return;
  if (Context().Inspector) Context().Inspector->Load(TInspectorTarget(column), true);
  // Focus follows the update, because the column now stands on another row.
  UpdateControls();
  Focus(column);
}

void TEditorTreeForm::NewBand() {
  TIntTree* tree = Tree();
  if (!tree) return;
  const int band = tree->AddBand(LnStr("New"));
  // AddBand returns the index of the new band, which serves directly as its index in the Bands
  // list.
  SelectNew(TInspectorTarget(tree, "Bands", band));
}

void TEditorTreeForm::DeleteBand() {
  TIntTree* tree = Tree();
  const int row = GridBandsView->FocusedRow();
  if (!tree || row < 0 || row >= CountOf(*GridBandsView)) return;
  // Unlike in the Columns grid, the row is the band's index itself, as this grid follows the
  // list's order.
  tree->DeleteBand(row);
  AfterDelete(*GridBandsView, CountOf(*GridBandsView), row);
}

}  // namespace zelq::studio
