/*
 * Builds the multi-chart's editor, with pages for properties, labels, series and filters, and the
 * small dialog that offers the series types. Labels are rows of the "Labels" collection and use
 * the base form's grid handling, while a series is an inspector target of its own, so TargetOf,
 * CountOf and MoveItem branch on GridSeriesView. Menus, commands and drops ask the chart to add,
 * copy, change or delete, and then move the selection or refill the grid. The dialog is preset by
 * LoadChart and read through Answer.
 */
#include "zelq/studio/MultiChartEditor.h"

#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include "MultiChart/MultiChart.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

namespace {

// The sub-menus' lists are made as soon as New opens, so that every entry can be reached
// (from the keyboard, and by the driver) before a sub-menu was shown.
void FillListsOnOpen(QToolButton* iNew) {
  QMenu* menu = iNew ? iNew->menu() : nullptr;
  // A missing button, or one without a menu, is passed over, so the result of AddNewMenu can be
  // handed in unchecked.
  if (!menu) return;
  // The menu is also the context object, so the connection ends with it and the captured pointer
  // is not used after that.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    // Emitting the signal by hand runs whatever a sub-menu has connected to its own opening;
    // entries without a sub-menu are skipped.
    for (QAction* a : menu->actions())
      if (QMenu* sub = a->menu()) emit sub->aboutToShow();
  });
}

}  // namespace

TEditorMultiChartForm::TEditorMultiChartForm(TEditorContext iContext)
    : TFieldEditorForm("EditorMultiChartForm", std::move(iContext)) {
  BuildProperties();
  BuildLabels();
  BuildSeries();
  AddFiltersPage();
}

TIntMultiChart* TEditorMultiChartForm::MultiChart() const { return qobject_cast<TIntMultiChart*>(Component()); }

void TEditorMultiChartForm::LoadMultiChart(model::TComponent* iMultiChart) { Bind(iMultiChart); }

void TEditorMultiChartForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  // The texts are captured by value, because the two lambdas run long after this method has
  // returned.
  const auto check = [this, page](const QString& iName, const QString& iCaption, const QString& iProperty) {
    AddCheck(
        page, iName, iCaption, [this, iProperty] { return Component() && Component()->Value(iProperty).toBool(); },
        [this, iProperty](bool iChecked) {
          if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iChecked);
        });
  };
  check("EditAxisVisible", "Axis Visible", "AxisVisible");
  check("EditBorder", "Border", "Border.Visible");
  check("EditLegend", "Legend", "Legend.Visible");
  check("EditNulls", "Show Nulls", "Nulls");
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TEditorMultiChartForm::BuildLabels() {
  QWidget* page = AddPage("TabLabels", "Labels");
  QToolBar* bar = AddBar(page, "BarLabels", "Labels");
  GridLabelsView = AddGrid(page, "GridLabelsView");
  TEditorGrid& grid = *GridLabelsView;
  BindCollection(grid, "Labels");
  grid.AddColumn(TextColumn(grid, "GridLabelsViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridLabelsViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridLabelsViewKind", "fkDimension"));
  grid.AddColumn(FormatColumn(grid, "GridLabelsViewFormat"));
  AddGridCommands(bar, grid, "MenuLabels", nullptr, [this] {
    TIntMultiChart* chart = MultiChart();
    const int row = GridLabelsView->FocusedRow();
    // A row below zero or past the last label stops here, before it reaches the chart as an index.
    if (!chart || row < 0 || row >= CountOf(*GridLabelsView)) return;
    chart->DeleteLabel(row);
    // CountOf runs again after the deletion, so AfterDelete gets the new count with the old row:
    // deleting row 2 of three labels passes 2 and 2, a row that is no longer there.
    AfterDelete(*GridLabelsView, CountOf(*GridLabelsView), row);
  });
  FillListsOnOpen(AddNewMenu(bar, "MenuLabelsNew",
                             {{"MenuLabelsNewDimension", "Dimension", [this] { return TableFields().Dimensions; },
                               [this](const QString& f) { NewLabel(f); }},
                              {"MenuLabelsNewConvert", "Convert", [this] { return ConvertList(); },
                               [this](const QString& f) { NewLabel(f); }, true}}));
  AddPopup(grid, "PopupLabels", {{"MenuPopupLabelsDelete", grid.DeleteAction}});
  // The callback ignores the kind and the calculation: a label is made from the field name alone,
  // just as from the New menu.
  SetFieldDrops(grid, {{"Dimension", client::fkDimension, client::fcSum}},
                [this](client::TFieldKind, client::TFieldCalc, const QString& iField) { NewLabel(iField); });
}

void TEditorMultiChartForm::BuildSeries() {
  QWidget* page = AddPage("TabSeries", "Series");
  QToolBar* bar = AddBar(page, "BarSeries", "Series");
  GridSeriesView = AddGrid(page, "GridSeriesView");
  // Unlike the labels grid, this one is not bound to a collection: its rows come from the
  // overrides of CountOf and TargetOf below.
  TEditorGrid& grid = *GridSeriesView;
  grid.AddColumn(TextColumn(grid, "GridSeriesViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridSeriesViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridSeriesViewKind"));
  grid.AddColumn(ColorColumn(grid, "GridSeriesViewColor", "SeriesColor"));
  grid.AddColumn(FormatColumn(grid, "GridSeriesViewFormat"));
  TGridColumn percent = FormatColumn(grid, "GridSeriesViewPercentFormat", "PercentFormat");
  percent.Caption = "Percent Format";
  grid.AddColumn(percent);
  grid.AddColumn(DateCalcColumn(grid, "GridSeriesViewDateCalc"));
  grid.AddColumn(IntegerColumn(grid, "GridSeriesViewDateOffset", "Date Offset", "DateOffset"));
  grid.AddColumn(GroupsColumn(grid, "GridSeriesViewGroups"));
  QAction* copy = AddCommand(bar, "MenuSeriesCopy", "Copy", [this] { CopySeries(); });
  AddGridCommands(bar, grid, "MenuSeries", nullptr, [this] {
    TIntMultiChart* chart = MultiChart();
    const int row = GridSeriesView->FocusedRow();
    if (!chart || row < 0 || row >= CountOf(*GridSeriesView)) return;
    // The grid row is used directly as the series index, so the grid must show the series in the
    // chart's own order.
    chart->DeleteDouble(row);
    AfterDelete(*GridSeriesView, CountOf(*GridSeriesView), row);
  });
  // Visual Script stands in a group of its own between Delete and the moves.
  QAction* first = bar->findChild<QAction*>("MenuSeriesFirst");
  // AddCommand has put the action on the bar, so it is taken off and set in front of First. One
  // separator then goes before First and one before Visual Script, which gives Delete, separator,
  // Visual Script, separator, First.
  QAction* visual = AddCommand(bar, "MenuSeriesVisual", "Visual Script", [this] { VisualScript(*GridSeriesView); });
  bar->removeAction(visual);
  bar->insertAction(first, visual);
  bar->insertSeparator(first);
  bar->insertSeparator(visual);
  // Change, between New and Copy: a menu of the five types.
  auto* change = new QToolButton(bar);
  change->setObjectName("MenuSeriesChange");
  change->setText(LnStr("Change"));
  change->setToolTip(LnStr("Change"));
  change->setPopupMode(QToolButton::InstantPopup);
  auto* changeMenu = new QMenu(change);
  changeMenu->setObjectName("MenuSeriesChangeMenu");
  change->setMenu(changeMenu);
  std::vector<std::pair<QString, QAction*>> popup;
  for (const TChartChangeRow& r : kChartChanges) {
    QAction* a = changeMenu->addAction(LnStr(r.Caption));
    a->setObjectName(QString("MenuSeriesChange") + r.Name);
    a->setToolTip(LnStr(r.Caption));
    // The type is copied into a QString owned by the lambda, since the loop variable is gone when
    // the action fires.
    connect(a, &QAction::triggered, this, [this, type = QString(r.Type)] { ChangeSeriesType(type); });
    // The same QAction serves the bar's menu and the grid's popup, so one handler covers both and
    // the popup entry just gets another name.
    popup.emplace_back(QString("MenuPopupSeriesChange") + r.Name, a);
  }
  bar->insertWidget(copy, change);
  // Turns a kind and a calculation into a handler that takes the field name. Both are captured by
  // value, as the handler outlives the constructor; the caption is left empty.
  const auto add = [this](client::TFieldKind iKind, client::TFieldCalc iCalc) {
    return [this, iKind, iCalc](const QString& f) { NewSeries(iKind, iCalc, f, {}); };
  };
  FillListsOnOpen(
      AddNewMenu(bar, "MenuSeriesNew",
                 {{"MenuSeriesNewDimension", "Dimension (Count)", [this] { return TableFields().Dimensions; },
                   add(client::fkDouble, client::fcCountItems)},
                  {"MenuSeriesNewDouble", "Number", [this] { return TableFields().Doubles; },
                   add(client::fkDouble, client::fcSum)},
                  {"MenuSeriesNewConvert", "Convert (Count)", [this] { return ConvertList(); },
                   add(client::fkDouble, client::fcCountItems), true},
                  {"MenuSeriesNewCalcDouble",
                   "Calculation",
                   {},
                   [this](const QString&) {
                     QString caption;
                     // Cancelling the caption question adds nothing. Otherwise the translated word
                     // "Calculated" takes the place of a table field, and the user's text becomes
                     // the caption.
                     if (AskCaption(LnStr("Calculated Number"), caption))
                       NewSeries(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption);
                   },
                   false,
                   true}}));
  // An entry without a name or an action stands between the type changes and the Copy and Delete
  // entries.
  popup.emplace_back(QString(), nullptr);
  popup.emplace_back("MenuPopupSeriesCopy", copy);
  popup.emplace_back("MenuPopupSeriesDelete", grid.DeleteAction);
  AddPopup(grid, "PopupSeries", popup);
  // Every series a drop makes asks its type too.
  SetFieldDrops(grid,
                {{"Dimension", client::fkDouble, client::fcCountItems}, {"Double", client::fkDouble, client::fcSum}},
                [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
                  NewSeries(iKind, iCalc, iField, {});
                });
}

void TEditorMultiChartForm::NewLabel(const QString& iField) {
  TIntMultiChart* chart = MultiChart();
  // Indexes count from zero, so -1 stands for a missing chart as well as for a label that was not
  // added; SelectNew then gets an empty target.
  const int index = chart ? chart->AddLabel(iField) : -1;
  SelectNew(index >= 0 ? TInspectorTarget(chart, "Labels", index) : TInspectorTarget());
}

void TEditorMultiChartForm::NewSeries(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                      const QString& iCaption) {
  TIntMultiChart* chart = MultiChart();
  // The type dialog is opened on the host, so without one no series can be made.
  if (!chart || !Context().Host) return;
  // Cancel, or OK without a type, adds nothing and leaves the editor as it is.
  if (TIntMultiSeries* series = chart->AddDoubleDialog(*Context().Host, iKind, iCalc, iCaption, iField))
    SelectNew(TInspectorTarget(series));
}

void TEditorMultiChartForm::CopySeries() {
  TIntMultiChart* chart = MultiChart();
  // FocusedRow is passed on without a range check, so this relies on SeriesAt giving null for a
  // row that has no series.
  TIntMultiSeries* series = chart ? chart->SeriesAt(GridSeriesView->FocusedRow()) : nullptr;
  if (!series) return;
  QString caption;
  if (!AskCaption(GetIntSeriesFieldCaption(series), caption)) return;
  // The caption question offers the old caption as its start; the selection moves to the copy when
  // the chart has made one.
  if (TIntMultiSeries* copy = chart->CopyDouble(*series, caption)) SelectNew(TInspectorTarget(copy));
}

void TEditorMultiChartForm::ChangeSeriesType(const QString& iType) {
  TIntMultiChart* chart = MultiChart();
  TIntMultiSeries* series = chart ? chart->SeriesAt(GridSeriesView->FocusedRow()) : nullptr;
  // Choosing the type the series already has ends here, so the frame is not marked as modified for
  // nothing.
  if (!series || GetSeriesKindName(series) == iType) return;
  TIntMultiSeries* changed = chart->ChangeDouble(*series, iType);
  if (!changed) return;
  // ChangeDouble returns the series to go on with, so the inspector is loaded with that one and
  // not with the old pointer. A failed change has returned before this point and leaves the
  // inspector, the grid and the modified mark alone.
  if (Context().Inspector) Context().Inspector->Load(TInspectorTarget(changed), true);
  FillGrid(*GridSeriesView);
  if (model::TFrame* f = Frame()) f->AddModified();
}

// Gives what a grid row stands for in the inspector: the series itself here, or the base form's
// answer for the other grids. A missing chart or series gives an empty target.
TInspectorTarget TEditorMultiChartForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntMultiChart* chart = MultiChart();
  TIntMultiSeries* series = chart ? chart->SeriesAt(iRow) : nullptr;
  return series ? TInspectorTarget(series) : TInspectorTarget();
}

int TEditorMultiChartForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::CountOf(iGrid);
  TIntMultiChart* chart = MultiChart();
  return chart ? int(chart->Series().size()) : 0;
}

bool TEditorMultiChartForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntMultiChart* chart = MultiChart();
  if (!chart) return false;
  // Nothing returns between BeginUpdate and EndUpdate, so the pair stays balanced for a refused
  // move too. The controls are updated after the pair is closed, and just for a move that took
  // place.
  chart->BeginUpdate();
  const bool moved = chart->MoveDouble(iFrom, iTo);
  chart->EndUpdate();
  if (moved) UpdateControls();
  return moved;
}

// ---- the series type dialog ----

TEditorMultiChartTypeForm::TEditorMultiChartTypeForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorMultiChartTypeForm");
  setWindowTitle(LnStr("Series"));
  auto* layout = new QVBoxLayout(this);
  auto* client = new QWidget(this);
  client->setObjectName("PanelClient");
  auto* radios = new QVBoxLayout(client);
  const auto radio = [this, client, radios](const QString& iName, const QString& iCaption) {
    // The buttons share one parent, and that is what makes Qt treat them as one exclusive group.
    auto* r = new QRadioButton(LnStr(iCaption), client);
    r->setObjectName(iName);
    // The dialog watches its radio buttons, so that eventFilter can take a double click as choice
    // and OK in one.
    r->installEventFilter(this);
    radios->addWidget(r);
    return r;
  };
  EditArea = radio("EditArea", "Area");
  EditBar = radio("EditBar", "Bar");
  EditHorizBar = radio("EditHorizBar", "Horizontal Bar");
  EditLine = radio("EditLine", "Line");
  EditPie = radio("EditPie", "Pie");
  layout->addWidget(client);
  auto* bottom = new QWidget(this);
  bottom->setObjectName("PanelBottom");
  auto* buttons = new QHBoxLayout(bottom);
  buttons->addStretch();
  auto* ok = new QPushButton(LnStr("OK"), bottom);
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(LnStr("Cancel"), bottom);
  cancel->setObjectName("ButtonCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addWidget(bottom);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the button whose type equals iType, compared with regard to case. A type without a
// button, such as "None", leaves all five unchecked, and Answer then gives "None" until the user
// picks one.
void TEditorMultiChartTypeForm::LoadChart(const QString& iType) {
  // Exclusive buttons cannot all be unchecked one by one: the group lets go while they are set.
  for (QRadioButton* r : {EditArea, EditBar, EditHorizBar, EditLine, EditPie}) r->setAutoExclusive(false);
  EditArea->setChecked(iType == "Area");
  EditBar->setChecked(iType == "Bar");
  EditHorizBar->setChecked(iType == "HorizBar");
  EditLine->setChecked(iType == "Line");
  EditPie->setChecked(iType == "Pie");
  // The buttons must exclude each other again before the user clicks, or several types could be
  // checked at once.
  for (QRadioButton* r : {EditArea, EditBar, EditHorizBar, EditLine, EditPie}) r->setAutoExclusive(true);
}

bool TEditorMultiChartTypeForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() == QEvent::MouseButtonDblClick)
    if (auto* r = qobject_cast<QRadioButton*>(iObject)) {
      // The button is checked before accept, because Answer reads the choice from the button
      // states. Returning true ends the event here, so the button does not handle the double click
      // as well.
      r->setChecked(true);
      accept();
      return true;
    }
  return QDialog::eventFilter(iObject, iEvent);
}

// Gives the type name and not the caption: the button "Horizontal Bar" answers "HorizBar". The
// loop does not stop at a match, so the last checked entry would win, but exclusive buttons leave
// at most one.
QString TEditorMultiChartTypeForm::Answer() const {
  const std::pair<QRadioButton*, const char*> order[] = {
      {EditBar, "Bar"}, {EditHorizBar, "HorizBar"}, {EditLine, "Line"}, {EditArea, "Area"}, {EditPie, "Pie"}};
  QString answer = "None";
  for (const auto& [button, type] : order)
    if (button->isChecked()) answer = type;
  return answer;
}

}  // namespace zelq::studio
