#include "zelq/studio/VerticalTableEditor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "Vertical/VerticalTable.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

TEditorVerticalTableForm::TEditorVerticalTableForm(TEditorContext iContext)
    : TFieldEditorForm("EditorVerticalTableForm", std::move(iContext)) {
  // ---- Properties ----
  TabProperties = AddPage("TabProperties", "Properties");
  auto check = [this](const QString& iName, const QString& iCaption, const QString& iProperty, const QVariant& iOn,
                      const QVariant& iOff) {
    return AddCheck(
        TabProperties, iName, iCaption, [this, iProperty, iOn] { return Component()->Value(iProperty) == iOn; },
        [this, iProperty, iOn, iOff](bool iChecked) {
          if (model::TFrame* frame = Frame()) frame->SetProperty(*Component(), iProperty, iChecked ? iOn : iOff);
        });
  };
  EditEditing = check("EditEditing", "Editing", "OptionsData.Editing", true, false);
  EditFindPanel = check("EditFindPanel", "Find Panel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever");
  EditGridLines = check("EditGridLines", "Grid Lines", "OptionsView.GridLines", "vglBoth", "vglNone");
  EditBorder = check("EditBorder", "Border", "Border", true, false);
  EditNulls = check("EditNulls", "Show Nulls", "Nulls", true, false);
  static_cast<QBoxLayout*>(TabProperties->layout())->addStretch(1);

  // ---- Rows ----
  TabRows = AddPage("TabRows", "Rows");
  BarRows = AddBar(TabRows, "BarRows", "Rows");
  GridRowsView = AddGrid(TabRows, "GridRowsView");
  TEditorGrid& g = *GridRowsView;
  g.AddColumn(TextColumn(g, "GridRowsViewFieldCaption", "Caption", "FieldCaption"));
  g.AddColumn(TextColumn(g, "GridRowsViewField", "Field", "Field"));
  g.AddColumn(KindColumn(g, "GridRowsViewKind"));
  g.AddColumn(FormatColumn(g, "GridRowsViewFormat"));
  g.AddColumn(DateCalcColumn(g, "GridRowsViewDateCalc"));
  g.AddColumn(IntegerColumn(g, "GridRowsViewDateOffset", "Date Offset", "DateOffset"));
  g.AddColumn(YesNoColumn(g, "GridRowsViewEditing", "Editing", "Properties.Options.Editing"));
  TGridColumn summary = YesNoColumn(g, "GridRowsViewSummary", "Summary", "Summary");
  // Only number rows take it: the grid is refilled either way, so a refused value shows "No".
  summary.Set = [this](int iRow, const QVariant& iText) {
    WriteValue(TargetOf(*GridRowsView, iRow), "Summary", IsYesText(iText.toString()));
    FillGrid(*GridRowsView);
    RefreshInspector();
    return QString();
  };
  g.AddColumn(summary);
  g.AddColumn(GroupsColumn(g, "GridRowsViewGroups"));

  auto list = [this](QStringList inspector::TTableFields::*iList) {
    return [this, iList] { return TableFields().*iList; };
  };
  auto add = [this](client::TFieldKind iKind) {
    return [this, iKind](const QString& iField) { NewRow(iKind, iField); };
  };
  MenuRowsNew = AddNewMenu(
      BarRows, "MenuRowsNew",
      {{"MenuRowsNewDimension", "Dimension", list(&inspector::TTableFields::Dimensions), add(client::fkDimension)},
       {"MenuRowsNewDouble", "Number", list(&inspector::TTableFields::Doubles), add(client::fkDouble)},
       {"MenuRowsNewString", "Text", list(&inspector::TTableFields::Strings), add(client::fkString)},
       {"MenuRowsNewConvert", "Convert", [this] { return ConvertList(); }, add(client::fkDimension), true}});
  QMenu* calc = MenuRowsNew->menu()->addMenu(LnStr("Calculation"));
  calc->setObjectName("MenuRowsNewCalc");
  QAction* calcDouble = calc->addAction(LnStr("Number"), this, [this] { NewCalculation(true); });
  calcDouble->setObjectName("MenuRowsNewCalcDouble");
  QAction* calcString = calc->addAction(LnStr("Text"), this, [this] { NewCalculation(false); });
  calcString->setObjectName("MenuRowsNewCalcString");
  QAction* copy = AddCommand(BarRows, "MenuRowsCopy", "Copy", [this] { CopyRow(); });
  g.DeleteAction = AddCommand(BarRows, "MenuRowsDelete", "Delete", [this] { DeleteRow(); });
  BarRows->addSeparator();
  AddCommand(BarRows, "MenuRowsVisual", "Visual Script", [this] { VisualScript(*GridRowsView); });
  BarRows->addSeparator();
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  for (const auto& [caption, kind] : moves)
    AddCommand(BarRows, QString("MenuRows") + caption, caption, [this, kind = kind] { Move(*GridRowsView, kind); });
  AddPopup(g, "PopupRows", {{"MenuPopupRowsCopy", copy}, {"MenuPopupRowsDelete", g.DeleteAction}});
  // A dimension field becomes a dimension row.
  SetFieldDrops(g,
                {{"Dimension", client::fkDimension, client::fcSum},
                 {"Double", client::fkDouble, client::fcSum},
                 {"String", client::fkString, client::fcSum}},
                [this](client::TFieldKind iKind, client::TFieldCalc, const QString& iField) { NewRow(iKind, iField); });

  // ---- Filters ----
  TabFilters = AddFiltersPage();
  setMinimumSize(400, 300);
  resize(980, 380);
}

void TEditorVerticalTableForm::LoadVerticalTable(TComponent* iVerticalTable) { Bind(iVerticalTable); }

TIntVerticalTable* TEditorVerticalTableForm::VerticalTable() const {
  return qobject_cast<TIntVerticalTable*>(Component());
}

TInspectorTarget TEditorVerticalTableForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridRowsView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntVerticalTable* table = VerticalTable();
  TComponent* row = table ? table->Row(iRow) : nullptr;
  return row ? TInspectorTarget(row) : TInspectorTarget();
}

int TEditorVerticalTableForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridRowsView) return TFieldEditorForm::CountOf(iGrid);
  TIntVerticalTable* table = VerticalTable();
  return table ? int(table->Rows().size()) : 0;
}

bool TEditorVerticalTableForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridRowsView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntVerticalTable* table = VerticalTable();
  return table && table->MoveRow(iFrom, iTo);
}

bool TEditorVerticalTableForm::AddFilter(const QString& iName) {
  TIntVerticalTable* table = VerticalTable();
  if (!table || iName.isEmpty()) return false;
  const int index = table->AddFilter(iName);
  if (index < 0) return false;
  SelectNew(TInspectorTarget(table, "Filters", index));
  return true;
}

bool TEditorVerticalTableForm::DeleteFilter(int iIndex) {
  TIntVerticalTable* table = VerticalTable();
  const int count = GridFiltersView ? CountOf(*GridFiltersView) : 0;
  if (!table || iIndex < 0 || iIndex >= count) return false;
  table->DeleteFilter(iIndex);
  return CountOf(*GridFiltersView) < count;
}

void TEditorVerticalTableForm::NewRow(client::TFieldKind iKind, const QString& iField) {
  TIntVerticalTable* table = VerticalTable();
  if (!table || iField.isEmpty()) return;
  if (TIntVerticalTableRow* row = table->AddRow(iKind, client::fcSum, iField, {})) SelectNew(TInspectorTarget(row));
}

void TEditorVerticalTableForm::NewCalculation(bool iNumber) {
  TIntVerticalTable* table = VerticalTable();
  QString caption;
  if (!table || !AskCaption(LnStr(iNumber ? "Calculated Number" : "Calculated Text"), caption)) return;
  if (TIntVerticalTableRow* row = table->AddRow(iNumber ? client::fkCalcDouble : client::fkCalcString, client::fcSum,
                                                LnStr("Calculated"), caption))
    SelectNew(TInspectorTarget(row));
}

void TEditorVerticalTableForm::CopyRow() {
  TIntVerticalTable* table = VerticalTable();
  TIntVerticalTableRow* old = table ? table->Row(GridRowsView->FocusedRow()) : nullptr;
  QString caption;
  if (!old || !AskCaption(old->FieldCaption(), caption)) return;
  if (TIntVerticalTableRow* row = table->CopyRow(old, caption)) SelectNew(TInspectorTarget(row));
}

void TEditorVerticalTableForm::DeleteRow() {
  TIntVerticalTable* table = VerticalTable();
  const int row = GridRowsView->FocusedRow();
  if (!table || row < 0 || row >= CountOf(*GridRowsView)) return;
  table->DeleteRow(row);
  AfterDelete(*GridRowsView, CountOf(*GridRowsView), row);
}

}  // namespace zelq::studio
