/*
 * Builds the design window of a table view: option switches, columns, bands, footer sums, group
 * sums and filters. Columns are components and are reached through the view, while bands and sums
 * are lists held in properties, which are read whole, changed as a copy and written back through
 * SetOption. TargetOf, CountOf and MoveItem handle the column grid and leave the other grids to
 * the base class. The pages affect each other: renaming a band refreshes the Band cells of the
 * columns, and adding a sum may switch on the footer that shows it. LoadTable binds the view after
 * the constructor has built the pages.
 */
#include "zelq/studio/TableViewEditor.h"

#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "Table/Table.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

namespace {

// A check box of the Properties page: its option path, what checked means and what unchecked
// writes (empty values: the Boolean state itself).
struct TOptionRow {
  const char* Name;
  const char* Caption;
  // Passed as it stands to Value and SetProperty, dots included, so it may reach into a nested
  // option group.
  const char* Path;
  // Null marks a Boolean option. The rows below give both words or neither, and BuildProperties
  // looks at Checked alone to decide which case it has.
  const char* Checked = nullptr;
  const char* Unchecked = nullptr;
};

// The boxes are added to the page in the order of these rows.
const TOptionRow kOptions[] = {
    {"EditBandHeaders", "Band Headers", "OptionsView.BandHeaders"},
    {"EditCellAutoHeight", "Cell Auto Height", "OptionsView.CellAutoHeight"},
    {"EditColumnAutoWidth", "Column Auto Width", "OptionsView.ColumnAutoWidth"},
    {"EditEditing", "Editing", "OptionsData.Editing"},
    {"EditFilterBox", "Filter Box", "FilterBox.Visible", "fvAlways", "fvNever"},
    {"EditFilterRow", "Filter Row", "FilterRow.Visible"},
    {"EditFindPanel", "Find Panel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever"},
    {"EditFooter", "Footer", "OptionsView.Footer"},
    {"EditGridLines", "Grid Lines", "OptionsView.GridLines", "glBoth", "glNone"},
    {"EditGroupByBox", "Grouping Box", "OptionsView.GroupByBox"},
    {"EditGroupFooters", "Group Footers", "OptionsView.GroupFooters", "gfAlwaysVisible", "gfInvisible"},
    {"EditHeaderAutoHeight", "Header Auto Height", "OptionsView.HeaderAutoHeight"},
    {"EditFixedGroups", "Fixed Groups", "OptionsBehavior.FixedGroups"},
    {"EditFixedRows", "Fixed Rows", "OptionsCustomize.DataRowFixing"},
    {"EditBorder", "Border", "Border"},
    {"EditEditForm", "Edit Form", "OptionsBehavior.EditMode", "emInplaceEditForm", "emInplace"},
    {"EditNulls", "Show Nulls", "Nulls"},
    {"EditSorting", "Sorting", "OptionsCustomize.ColumnSorting"},
};

}  // namespace

// The builders run before the current page is chosen, because BuildProperties sets TabProperties
// and each further page is added after it.
TEditorTableForm::TEditorTableForm(TEditorContext iContext) : TFieldEditorForm("EditorTableForm", std::move(iContext)) {
  setMinimumSize(400, 300);
  BuildProperties();
  BuildColumns();
  BuildBands();
  BuildSums(true);
  BuildSums(false);
  TabFilters = AddFiltersPage();
  PageControl->setCurrentWidget(TabProperties);
  resize(640, 420);
}

TIntTableView* TEditorTableForm::TableView() const { return qobject_cast<TIntTableView*>(Component()); }

// Accepts the table control as well as its view. The control is swapped for its view before
// binding, since TableView() casts the bound component to the view class and would give null for
// the control.
void TEditorTableForm::LoadTable(TComponent* iView) {
  // The table control stands for its view.
  if (auto* table = qobject_cast<TIntTable*>(iView)) iView = table->GetView();
  Bind(iView);
}

// Writes one property of the bound component and refreshes the inspector. True means that the
// frame took the value; the band and sum commands go on to select or refocus only in that case.
bool TEditorTableForm::SetOption(const QString& iPath, const QVariant& iValue) {
  model::TFrame* frame = Frame();
  if (!frame || !Component() || !frame->SetProperty(*Component(), iPath, iValue)) return false;
  RefreshInspector();
  return true;
}

void TEditorTableForm::BuildProperties() {
  TabProperties = AddPage("TabProperties", "Properties");
  for (const TOptionRow& row : kOptions) {
    const QString path = row.Path;
    // Null words become empty strings, which the two callbacks use as the sign of a Boolean
    // option.
    const QString checked = row.Checked ? row.Checked : "", unchecked = row.Unchecked ? row.Unchecked : "";
    AddCheck(
        TabProperties, row.Name, row.Caption,
        [this, path, checked] {
          const QVariant v = Component() ? Component()->Value(path) : QVariant();
          // For an option with words, any value but the checked one reads as unchecked, and so
          // does a missing component.
          return checked.isEmpty() ? v.toBool() : v.toString() == checked;
        },
        [this, path, checked, unchecked](bool iOn) {
          // Checking Edit Form writes "emInplaceEditForm" and unchecking it "emInplace", while
          // Footer, which has no words, gets plain true or false.
          SetOption(path, checked.isEmpty() ? QVariant(iOn) : QVariant(iOn ? checked : unchecked));
        });
  }
}

void TEditorTableForm::BuildColumns() {
  TabColumns = AddPage("TabColumns", "Columns");
  BarColumns = AddBar(TabColumns, "BarColumns", "Columns");
  GridColumnsView = AddGrid(TabColumns, "GridColumnsView");
  TEditorGrid* grid = GridColumnsView;
  // New is left out here because the menu below creates columns from the field lists.
  AddGridCommands(BarColumns, *grid, "MenuColumns", nullptr, [this] { DeleteColumn(); });
  auto* copy = new QAction(LnStr("Copy"), BarColumns);
  copy->setObjectName("MenuColumnsCopy");
  // Position 0 is the first command at this moment, so Copy moves ahead of those added by
  // AddGridCommands.
  BarColumns->insertAction(BarColumns->actions().value(0), copy);
  connect(copy, &QAction::triggered, this, [this] { CopyColumn(); });
  auto* script = new QAction(LnStr("Visual Script"), BarColumns);
  script->setObjectName("MenuColumnsVisualScript");
  // Position 2 is counted with Copy already inserted, so the script command follows Copy and the
  // first grid command. Changing the order of these inserts changes the order on the bar.
  BarColumns->insertAction(BarColumns->actions().value(2), script);
  connect(script, &QAction::triggered, this, [this] { VisualScript(*GridColumnsView); });
  // Dimension, Number and Text each pass their own kind, and Convert makes a dimension column too.
  // The two calculated entries have no list of fields and ask for a caption instead.
  AddNewMenu(BarColumns, "MenuColumnsNew",
             {{"MenuColumnsNewDimension", "Dimension", [this] { return TableFields().Dimensions; },
               [this](const QString& f) { NewColumn(client::fkDimension, f); }},
              {"MenuColumnsNewDouble", "Number", [this] { return TableFields().Doubles; },
               [this](const QString& f) { NewColumn(client::fkDouble, f); }},
              {"MenuColumnsNewString", "Text", [this] { return TableFields().Strings; },
               [this](const QString& f) { NewColumn(client::fkString, f); }},
              {"MenuColumnsNewConvert", "Convert", [this] { return ConvertList(); },
               [this](const QString& f) { NewColumn(client::fkDimension, f); }},
              {"MenuColumnsNewCalculationNumber",
               "Calculated Number",
               {},
               [this](const QString&) { NewCalculation(true); },
               true,
               true},
              {"MenuColumnsNewCalculationText",
               "Calculated Text",
               {},
               [this](const QString&) { NewCalculation(false); },
               false,
               true}});
  PopupColumns =
      AddPopup(*grid, "PopupColumns", {{"MenuPopupColumnsCopy", copy}, {"MenuPopupColumnsDelete", grid->DeleteAction}});
  // The calculation of a drop is ignored, as NewColumn uses the same one for all columns.
  SetFieldDrops(
      *grid,
      {{"Dimension", client::fkDimension, client::fcSum},
       {"Double", client::fkDouble, client::fcSum},
       {"String", client::fkString, client::fcSum}},
      [this](client::TFieldKind iKind, client::TFieldCalc, const QString& iField) { NewColumn(iKind, iField); });
  grid->AddColumn(TextColumn(*grid, "GridColumnsViewFieldCaption", "Caption", "FieldCaption", true));
  grid->AddColumn(TextColumn(*grid, "GridColumnsViewField", "Field", "Field", true));
  grid->AddColumn(KindColumn(*grid, "GridColumnsViewKind"));
  // The band by its caption; a text that is none of them takes the column out of every band.
  TGridColumn band{"GridColumnsViewBand", "Band", ckCombo};
  // Returns the band index as text, so band 2 reads as "2"; the choices that give it a caption are
  // set by FillControls. An invalid value is passed on unchanged and not turned into band 0.
  band.Get = [this, grid](int iRow) {
    const QVariant b = TargetOf(*grid, iRow).Value("Position.BandIndex");
    return b.isValid() ? QVariant(QString::number(b.toLongLong())) : QVariant();
  };
  band.Set = [this, grid](int iRow, const QVariant& iText) {
    // The column is looked up in the grid at the time of the edit, because the local one has been
    // moved into the grid and its choices are filled in later.
    const TGridColumn& column = grid->Column(grid->ColumnOf("GridColumnsViewBand"));
    const int b = ComboValue(column, iText.toString(), "-1").toInt();
    // An empty message means success. On failure the message goes back to the grid and the rows
    // are not filled again.
    const QString message = WriteValue(TargetOf(*grid, iRow), "Position.BandIndex", b);
    if (message.isEmpty()) FillGrid(*grid);
    return message;
  };
  grid->AddColumn(std::move(band));
  TGridColumn width = IntegerColumn(*grid, "GridColumnsViewWidth", "Width", "Width", 10);
  grid->AddColumn(std::move(width));
  grid->AddColumn(FormatColumn(*grid, "GridColumnsViewFormat"));
  grid->AddColumn(DateCalcColumn(*grid, "GridColumnsViewDateCalc"));
  grid->AddColumn(IntegerColumn(*grid, "GridColumnsViewDateOffset", "Date Offset", "DateOffset"));
  grid->AddColumn(YesNoColumn(*grid, "GridColumnsViewEditing", "Editing", "Options.Editing"));
  grid->AddColumn(GroupsColumn(*grid, "GridColumnsViewGroups"));
}

// Brings the choices of the Band column in line with the current list of bands. Does nothing until
// the column grid exists and a component is bound.
void TEditorTableForm::FillControls() {
  if (GridColumnsView && Component()) FillBandChoices(*GridColumnsView, Component()->Value("Bands").toList());
}

void TEditorTableForm::BuildBands() {
  TabBands = AddPage("TabBands", "Bands");
  BarBands = AddBar(TabBands, "BarBands", "Bands");
  GridBandsView = AddGrid(TabBands, "GridBandsView");
  // Bands are plain entries of the "Bands" property, so the base class finds their rows and only
  // adding and deleting are written here.
  BindCollection(*GridBandsView, "Bands");
  AddGridCommands(
      BarBands, *GridBandsView, "MenuBands", [this] { NewBand(); }, [this] { DeleteBand(); });
  PopupBands = AddPopup(*GridBandsView, "PopupBands", {{"MenuPopupBandsDelete", GridBandsView->DeleteAction}});
  TGridColumn caption = TextColumn(*GridBandsView, "GridBandsViewCaption", "Caption", "Caption", true);
  // A renamed band is offered by its new caption in the Band cells at once.
  caption.Set = [this, set = caption.Set](int iRow, const QVariant& iValue) {
    const QString message = set(iRow, iValue);
    if (message.isEmpty()) {
      // The choices come first: the column grid filled next takes the band captions from them.
      FillControls();
      FillGrid(*GridColumnsView);
    }
    return message;
  };
  GridBandsView->AddColumn(std::move(caption));
  // The two lists belong together by position: "fkLeft" is stored and "Left" is shown.
  TGridColumn fixed{"GridBandsViewFixed", "Fixed", ckCombo, {"fkNone", "fkLeft", "fkRight"}, {"None", "Left", "Right"}};
  TEditorGrid* grid = GridBandsView;
  fixed.Get = [this, grid](int iRow) { return TargetOf(*grid, iRow).Value("FixedKind"); };
  fixed.Set = [this, grid](int iRow, const QVariant& iText) {
    // Turns the shown text back into the stored word, "Right" into "fkRight" for example. A text
    // that is not among the choices becomes "fkNone".
    const QString value = ComboValue(grid->Column(grid->ColumnOf("GridBandsViewFixed")), iText.toString(), "fkNone");
    const QString message = WriteValue(TargetOf(*grid, iRow), "FixedKind", value);
    if (message.isEmpty()) FillGrid(*grid);
    return message;
  };
  GridBandsView->AddColumn(std::move(fixed));
}

// Building, reading, adding and deleting all take the path from here, so the grid and the commands
// work on the same list.
QString TEditorTableForm::SumPath(bool iFooter) const {
  return iFooter ? "Summary.FooterSummaryItems" : "Summary.DefaultGroupSummaryItems";
}

// Builds the page of footer sums or of group sums. The kind goes into the object names, so true
// gives "TabSums" and "GridSumsView", false "TabGroups" and "GridGroupsView".
void TEditorTableForm::BuildSums(bool iFooter) {
  const QString kind = iFooter ? "Sums" : "Groups";
  QWidget* page = AddPage("Tab" + kind, iFooter ? "Footer Sums" : "Group Sums");
  QToolBar* bar = AddBar(page, "Bar" + kind, kind);
  TEditorGrid* grid = AddGrid(page, "Grid" + kind + "View");
  BindCollection(*grid, SumPath(iFooter));
  AddGridCommands(bar, *grid, "Menu" + kind, nullptr, [this, iFooter] { DeleteSum(iFooter); });
  AddNewMenu(bar, "Menu" + kind + "New",
             {{"Menu" + kind + "NewAddAll",
               "Add All",
               {},
               [this, iFooter](const QString&) { AddAllSums(iFooter); },
               false,
               true},
              {"Menu" + kind + "NewList", "List",
               [this] {
                 // Columns are offered by caption, and the chosen caption is turned back into a
                 // column by FindColumn. AddSum ignores a null result, so a caption that finds no
                 // table column adds nothing.
                 QStringList captions;
                 if (TIntTableView* v = TableView())
                   for (TIntTableColumn* c : v->TableColumns()) captions << c->FieldCaption();
                 return captions;
               },
               [this, iFooter](const QString& iCaption) {
                 if (TIntTableView* v = TableView())
                   AddSum(iFooter, qobject_cast<TIntTableColumn*>(v->FindColumn(iCaption)));
               }}});
  QMenu* popup = AddPopup(*grid, "Popup" + kind, {{"MenuPopup" + kind + "Delete", grid->DeleteAction}});
  TGridColumn caption{"Grid" + kind + "ViewCaption", "Caption", ckReadOnly};
  caption.Width = 160;
  caption.Get = [this, grid](int iRow) {
    // A sum stores the name of its column, not the caption, so the component is looked up for each
    // cell. A sum whose column is not found shows an empty caption.
    const TComponent* c =
        Component() ? Component()->FindComponent(TargetOf(*grid, iRow).Value("Column").toString()) : nullptr;
    return QVariant(c ? c->Value("FieldCaption").toString() : QString());
  };
  grid->AddColumn(std::move(caption));
  grid->AddColumn(FormatColumn(*grid, "Grid" + kind + "ViewFormat"));
  // The name can be written out in full because only the group page gets this column.
  if (!iFooter) grid->AddColumn(YesNoColumn(*grid, "GridGroupsViewSorted", "Sorted", "Sorted"));
  // AddSum and DeleteSum choose their grid by these members, so each call must fill its own set.
  if (iFooter) {
    TabSums = page;
    BarSums = bar;
    GridSumsView = grid;
    PopupSums = popup;
  } else {
    TabGroups = page;
    BarGroups = bar;
    GridGroupsView = grid;
    PopupGroups = popup;
  }
}

TInspectorTarget TEditorTableForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid == GridColumnsView) {
    TIntTableView* v = TableView();
    // A null column, from a missing view or a row the view does not have, is handed on as a null
    // target.
    return TInspectorTarget(v ? v->Column(iRow) : nullptr);
  }
  return TFieldEditorForm::TargetOf(iGrid, iRow);
}

int TEditorTableForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid == GridColumnsView) return TableView() ? int(TableView()->TableColumns().size()) : 0;
  return TFieldEditorForm::CountOf(iGrid);
}

// Other grids move entries of their collection in the base class; a column is moved as a component
// by the frame. With column 1 in band 0 and column 4 in band 1, a move from 1 to 4 is refused and
// false is returned.
bool TEditorTableForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridColumnsView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntTableView* v = TableView();
  TIntTableColumn* c = v ? v->Column(iFrom) : nullptr;
  TIntTableColumn* to = v ? v->Column(iTo) : nullptr;
  // A column keeps its band: it moves among the columns of its own band only.
  if (!c || !to || !Frame() || c->Value("Position.BandIndex") != to->Value("Position.BandIndex")) return false;
  return Frame()->MoveComponent(*c, iTo);
}

// Adds a column and selects it. The edit is opened only once there is a view and a field, and it
// spans the selection as well. If the view makes no column, the selection stays as it was.
void TEditorTableForm::NewColumn(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  TIntTableView* v = TableView();
  if (!v || iField.isEmpty()) return;
  model::TFrameEdit edit(*Frame());
  if (TIntTableColumn* c = v->AddColumn(iKind, client::fcSum, iField, iCaption)) SelectNew(TInspectorTarget(c));
}

void TEditorTableForm::NewCalculation(bool iNumber) {
  QString caption;
  // A caption of blanks alone counts as a cancelled dialog.
  if (!AskCaption(LnStr(iNumber ? "Calculated Number" : "Calculated Text"), caption) || caption.trimmed().isEmpty())
    return;
  // NewColumn refuses an empty field, so a calculated column, which has no table field, passes a
  // fixed word in its place.
  NewColumn(iNumber ? client::fkCalcDouble : client::fkCalcString, LnStr("Calculated"), caption);
}

void TEditorTableForm::CopyColumn() {
  TIntTableView* v = TableView();
  TIntTableColumn* c = v ? v->Column(GridColumnsView->FocusedRow()) : nullptr;
  QString caption;
  // The caption is asked for before the edit is opened, so no edit stays open while the dialog
  // waits.
  if (!c || !AskCaption(c->FieldCaption(), caption)) return;
  model::TFrameEdit edit(*Frame());
  if (TIntTableColumn* copy = v->CopyColumn(c, caption)) SelectNew(TInspectorTarget(copy));
}

void TEditorTableForm::DeleteColumn() {
  TIntTableView* v = TableView();
  const int row = GridColumnsView->FocusedRow();
  if (!v || !v->Column(row)) return;
  {
    model::TFrameEdit edit(*Frame());
    v->DeleteColumn(row);
  }
  // The size is taken after the deletion, so with the last of 3 columns deleted AfterDelete gets
  // count 2 and row 2.
  AfterDelete(*GridColumnsView, int(v->TableColumns().size()), row);
}

void TEditorTableForm::NewBand() {
  if (!Component()) return;
  QVariantList bands = Component()->Value("Bands").toList();
  bands << QVariantMap{{"Caption", LnStr("New")}};
  // The new band is the last entry: with 2 bands before, the list now has 3 and index 2 is
  // selected. If the write is refused, nothing is selected.
  if (SetOption("Bands", bands)) SelectNew(TInspectorTarget(Component(), "Bands", int(bands.size()) - 1));
}

void TEditorTableForm::DeleteBand() {
  const int row = GridBandsView->FocusedRow();
  QVariantList bands = Component() ? Component()->Value("Bands").toList() : QVariantList();
  // With no component the list is empty, so this one test covers that case as well as a row out of
  // range.
  if (row < 0 || row >= bands.size()) return;
  bands.removeAt(row);
  // The list already lacks the deleted band, so its size is the new count.
  if (SetOption("Bands", bands)) AfterDelete(*GridBandsView, int(bands.size()), row);
}

// Adds a sum for one column to the footer or group list, then shows the footer it belongs to and
// selects it. A column has at most one sum per list when added here.
void TEditorTableForm::AddSum(bool iFooter, TIntTableColumn* iColumn) {
  TIntTableView* v = TableView();
  if (!v || !iColumn) return;
  TEditorGrid& grid = iFooter ? *GridSumsView : *GridGroupsView;
  QVariantList items = v->Value(SumPath(iFooter)).toList();
  for (int i = 0; i < items.size(); ++i)
    if (items[i].toMap().value("Column").toString().compare(iColumn->Name(), Qt::CaseInsensitive) == 0) {
      // The column already has a sum, so its row is focused and nothing is written. Names are
      // compared without regard to case.
      grid.FocusRow(i);
      return;
    }
  // A column that is not a number column gets a count, as there is nothing to add up.
  QVariantMap item{{"Kind", iColumn->IsNumberColumn() ? "skSum" : "skCount"}, {"Column", iColumn->Name()}};
  // Number cells give the sum their display format.
  if (iColumn->NumberCells()) item["Format"] = iColumn->Value("Format");
  // Only group sums carry a position; footer sums have no such entry.
  if (!iFooter) item["Position"] = "spFooter";
  items << item;
  // Opened after the check for an existing sum and kept to the end, so the new item and the
  // switched-on footer fall into the same edit.
  model::TFrameEdit edit(*Frame());
  // A refused write ends here, before any footer is switched on for a sum that does not exist.
  if (!SetOption(SumPath(iFooter), items)) return;
  // The first sum shows the footer (or the group footers) it lives in.
  if (iFooter && !v->Value("OptionsView.Footer").toBool()) SetOption("OptionsView.Footer", true);
  // Only "gfInvisible" is replaced; any other setting of the group footers is kept.
  if (!iFooter && v->Value("OptionsView.GroupFooters").toString() == "gfInvisible")
    SetOption("OptionsView.GroupFooters", "gfAlwaysVisible");
  UpdateControls();
  // The index is that of the item appended above, so it holds only while new sums go to the end of
  // the list.
  SelectNew(TInspectorTarget(v, SumPath(iFooter), int(items.size()) - 1));
}

void TEditorTableForm::AddAllSums(bool iFooter) {
  TIntTableView* v = TableView();
  if (!v) return;
  // This edit encloses the one each AddSum opens, so the whole run lies within a single outer
  // edit.
  model::TFrameEdit edit(*Frame());
  // Only number columns are taken, although the List menu can give other columns a count. Columns
  // that have a sum are skipped by AddSum, so a second run adds none.
  for (TIntTableColumn* c : v->TableColumns())
    if (c->IsNumberColumn()) AddSum(iFooter, c);
}

void TEditorTableForm::DeleteSum(bool iFooter) {
  TEditorGrid& grid = iFooter ? *GridSumsView : *GridGroupsView;
  const int row = grid.FocusedRow();
  QVariantList items = Component() ? Component()->Value(SumPath(iFooter)).toList() : QVariantList();
  // Covers an empty list, a missing component and a grid without a valid focused row.
  if (row < 0 || row >= items.size()) return;
  items.removeAt(row);
  if (SetOption(SumPath(iFooter), items)) AfterDelete(grid, int(items.size()), row);
}

bool TEditorTableForm::AddFilter(const QString& iName) {
  TIntTableView* v = TableView();
  if (!v || !Frame()) return false;
  int index = -1;
  {
    model::TFrameEdit edit(*Frame());
    index = v->AddFilter(iName);
  }
  // A negative index means that the view made no filter.
  if (index < 0) return false;
  SelectNew(TInspectorTarget(v, "Filters", index));
  return true;
}

// The index is checked against the view's current filter names, and false means that nothing was
// deleted.
bool TEditorTableForm::DeleteFilter(int iIndex) {
  TIntTableView* v = TableView();
  if (!v || !Frame() || iIndex < 0 || iIndex >= v->FilterNames().size()) return false;
  model::TFrameEdit edit(*Frame());
  v->DeleteFilter(iIndex);
  return true;
}

}  // namespace zelq::studio
