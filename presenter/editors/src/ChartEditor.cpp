/*
 * Edits a chart through three lists, its labels, series and filters, and asks for a series type in
 * a small dialog of its own. The form's constructor wires menus, pop-ups and drops to callbacks
 * that look the chart up when they run; LoadChart then supplies the chart, fills the New menus
 * from its table's fields and refills the lists. Menu entries and drops end in the same methods,
 * which change the chart first and then hand a new label or series to Added. The type dialog is
 * reached through the callback that InstallChartTypeDialog puts into TIntChart, and its answer
 * travels in the shared DialogResults.
 */
#include "zelq/presenter/ChartEditor.h"

#include <QAction>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DataShared/EditScope.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::DataHost;
using model::LnStr;
using model::TInspectorTarget;
using widgets::Named;

// ---- the type dialog ----

TEditorChartTypeForm::TEditorChartTypeForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorChartTypeForm", LnStr("New Series"));
  setWindowTitle(LnStr("New Series"));
  setFixedSize(184, 184);
  auto* layout = new QVBoxLayout(this);
  // The object name stays the fixed iName while the visible caption goes through LnStr, so code
  // that looks a button up by name does not depend on the language.
  auto radio = [&](const char* iName, const char* iCaption) {
    auto* r = Named(new QRadioButton(LnStr(iCaption), this), iName, LnStr(iCaption));
    layout->addWidget(r);
    return r;
  };
  EditBar = radio("EditBar", "Bar");
  EditHorizBar = radio("EditHorizBar", "Horizontal Bar");
  EditLine = radio("EditLine", "Line");
  EditArea = radio("EditArea", "Area");
  EditPie = radio("EditPie", "Pie");
  auto* buttons = new QHBoxLayout;
  ButtonOK = Named(new QPushButton(LnStr("OK"), this), "ButtonOK", LnStr("OK"));
  ButtonCancel = Named(new QPushButton(LnStr("Cancel"), this), "ButtonCancel", LnStr("Cancel"));
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  ButtonOK->setDefault(true);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorChartTypeForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditorChartTypeForm::LoadChart(const QString& iType) {
  // With no button chosen a group of radio buttons still keeps one: let go of it first.
  for (QRadioButton* r : {EditBar, EditHorizBar, EditLine, EditArea, EditPie}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
  // Buttons and SeriesTypeKeys() are paired by position here and in ChosenType, so a change to the
  // order of one has to be made in the others too. A type that is not among the keys gives -1 and
  // leaves every button unchecked.
  const QRadioButton* const buttons[] = {EditBar, EditHorizBar, EditLine, EditArea, EditPie};
  const qsizetype i = SeriesTypeKeys().indexOf(iType);
  if (i >= 0) const_cast<QRadioButton*>(buttons[i])->setChecked(true);
}

// Starts from "None", which remains the answer when no button is checked, for instance after
// LoadChart got an unknown type and the user chose nothing.
QString TEditorChartTypeForm::ChosenType() const {
  QString type = "None";
  const QRadioButton* const buttons[] = {EditBar, EditHorizBar, EditLine, EditArea, EditPie};
  for (int i = 0; i < 5; ++i)
    if (buttons[i]->isChecked()) type = SeriesTypeKeys()[i];
  return type;
}

// OK closes the dialog even without a choice; "None" then goes into the shared result, and the
// callback below turns it into an empty string.
void TEditorChartTypeForm::ButtonOKClick() {
  inspector::DialogResults().Text = ChosenType();
  accept();
}

// The callback gives the caller one sign for "no type": an empty string, whether the dialog was
// cancelled or confirmed with nothing chosen. The dialog lives for one call, so no choice is
// carried over; the proposed type alone decides which button starts checked.
void InstallChartTypeDialog() {
  TIntChart::AskSeriesType() = [](const QString& iProposed) -> QString {
    TEditorChartTypeForm dialog(DataHost().Window);
    dialog.LoadChart(iProposed);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Other dialogs write their answers to the same DialogResults, so the text is copied right
    // after exec(), before another one can replace it.
    const QString type = inspector::DialogResults().Text;
    return type == "None" ? QString() : type;
  };
}

// ---- the editor ----

namespace {

// The series' row: "caption (kind[/Group], type)".
QString SeriesText(const TIntChartSeries& iSeries) {
  // Relies on the binding's text ending in its closing parenthesis: the last character is cut, the
  // type is added and the parenthesis is put back. "Sales (Sum)" for a bar series thus becomes
  // "Sales (Sum, Bar)".
  QString text = BindingText(ValuesOf(iSeries), client::fkDouble);
  text.chop(1);
  return text + ", " + iSeries.SeriesTypeCaption() + ")";
}

struct TTypeItem {
  const char* Key;
  const char* Caption;
};
// Both the Change menu and the series pop-up are built from this table, in this order. Key is what
// ChangeSeries compares and passes on, and it also forms the object names of the entries; Caption
// is for display and gets translated.
constexpr TTypeItem kTypes[] = {
    {"Bar", "Bar"}, {"HorizBar", "Horizontal Bar"}, {"Line", "Line"}, {"Area", "Area"}, {"Pie", "Pie"}};

}  // namespace

TEditorChartForm::TEditorChartForm(inspector::TWorkInspector& iInspector)
    : TEditorFrame("EditorChartForm", iInspector) {
  QWidget* props = PropertiesTab(TabControl);
  // Reads FChart anew at each call instead of keeping a pointer. The constructor runs before
  // LoadChart, so the callbacks built on it have to find whichever chart is loaded later, and they
  // check for null themselves.
  std::function<TIntChart*()> chart = [this] { return FChart.data(); };
  AddChecks(props, chart,
            {{"EditAxisVisible", "Axis Visible", "AxisVisible", {}},
             {"EditLegendVisible", "Legend Visible", "Legend.Visible", {}},
             {"EditNulls", "Show Nulls", "Nulls", {}}});

  // Labels.
  TList labels;
  labels.Texts = [chart] {
    QStringList l;
    if (chart())
      for (const QVariant& v : chart()->Labels()) l << Get(v.toMap(), "Field").toString();
    return l;
  };
  // A label is no component of its own, so it is addressed as entry i of the chart's "Labels"
  // property. A series, further down, is a component and is addressed directly.
  labels.Target = [chart](int i) { return TInspectorTarget(chart(), "Labels", i); };
  labels.Delete = [this, chart](int i) {
    if (!chart()) return;
    chart()->DeleteLabel(i);
    Deleted(tlLabels, i);
  };
  labels.Move = [chart](int iFrom, int iTo) {
    if (chart()) chart()->MoveLabel(iFrom, iTo);
  };
  // Format in the bar and in the pop-up calls this too, with the selected row, so the check for i
  // < 0 also covers a menu used with nothing selected. The label has to be shown before EditItem,
  // which opens the "Format" row of what the inspector holds.
  labels.DoubleClick = [this, chart](int i) {
    if (!chart() || i < 0 || !FInspector) return;
    Show(TInspectorTarget(chart(), "Labels", i));
    FInspector->EditItem("Format");
  };
  // Has to come before the menus below, since they reach the new list and its bar through
  // FLists[tlLabels]. The same order holds for the series and the filters.
  AddList("TabLabels", "Labels", "ListViewLabels", labels);
  QMenu* newLabel = Named(FLists[tlLabels].Bar->addMenu(LnStr("New")), "MenuLabelsNew", LnStr("New"));
  MenuNewLabel = SubMenu(newLabel, "MenuLabelsNewDimension", "Dimension");
  newLabel->addSeparator();
  MenuNewLabelConvert = SubMenu(newLabel, "MenuLabelsNewConvert", "Convert");
  AddDeleteMenu(tlLabels, "MenuLabelsDelete");
  AddMenu(tlLabels, "MenuLabelsFormat", "Format", [this] { FLists[tlLabels].DoubleClick(SelectedRow(tlLabels)); });
  AddMoveMenus(tlLabels, "MenuLabels");
  PopupLabels = Popup(tlLabels, "PopupLabels");
  PopupLabels->addAction(LnStr("Delete"), this, [this] { FLists[tlLabels].Delete(SelectedRow(tlLabels)); })
      ->setObjectName("PopupLabelsDelete");
  PopupLabels->addSeparator();
  PopupLabels->addAction(LnStr("Format"), this, [this] { FLists[tlLabels].DoubleClick(SelectedRow(tlLabels)); })
      ->setObjectName("PopupLabelsFormat");

  // Series.
  TList series;
  series.Texts = [chart] {
    QStringList l;
    if (chart())
      for (TIntChartSeries* s : chart()->SeriesList()) l << SeriesText(*s);
    return l;
  };
  // Without a chart the target is built from a null component, so the inspector's side gets an
  // empty target instead of a stale series.
  series.Target = [chart](int i) { return TInspectorTarget(chart() ? chart()->SeriesAt(i) : nullptr); };
  series.Delete = [this](int i) { DeleteSeries(i); };
  series.DoubleClick = [this, chart](int i) { EditItemOf(chart() ? chart()->SeriesAt(i) : nullptr, "Format"); };
  AddList("TabSeries", "Series", "ListViewSeries", series);
  QMenu* newSeries = Named(FLists[tlSeries].Bar->addMenu(LnStr("New")), "MenuSeriesNew", LnStr("New"));
  MenuNewDimension = SubMenu(newSeries, "MenuSeriesNewDimension", "Dimension (Count)");
  MenuNewNumber = SubMenu(newSeries, "MenuSeriesNewNumber", "Number");
  newSeries->addSeparator();
  MenuNewConvert = SubMenu(newSeries, "MenuSeriesNewConvert", "Convert (Count)");
  newSeries->addAction(LnStr("Calculation"), this, [this] { NewCalculation(); })
      ->setObjectName("MenuSeriesNewCalculation");
  QMenu* change = Named(FLists[tlSeries].Bar->addMenu(LnStr("Change")), "MenuSeriesChange", LnStr("Change"));
  PopupSeries = Popup(tlSeries, "PopupSeries");
  // The key is copied into a QString that the lambdas capture by value, as they run long after the
  // loop has ended.
  for (const TTypeItem& t : kTypes) {
    const QString key = t.Key;
    change->addAction(LnStr(t.Caption), this, [this, key] { ChangeSeries(key); })
        ->setObjectName("MenuSeriesChange" + key);
    PopupSeries->addAction(LnStr(t.Caption), this, [this, key] { ChangeSeries(key); })
        ->setObjectName("PopupSeries" + key);
  }
  AddMenu(tlSeries, "MenuSeriesCopy", "Copy", [this] { CopySeries(); });
  AddDeleteMenu(tlSeries, "MenuSeriesDelete");
  AddMenu(tlSeries, "MenuSeriesFormat", "Format", [this] { FLists[tlSeries].DoubleClick(SelectedRow(tlSeries)); });
  AddMenu(tlSeries, "MenuSeriesVisualScript", "Visual Script",
          [this, chart] { EditItemOf(chart() ? chart()->SeriesAt(SelectedRow(tlSeries)) : nullptr, "VisualScript"); });
  // First and Last ask the server anew; Up and Down only exchange the two series.
  const char* const moves[] = {"First", "Up", "Down", "Last"};
  // Series have their own move entries instead of AddMoveMenus, because MoveSeries takes a third
  // argument saying whether the query is run again. It is true for how 0 (First) and 3 (Last),
  // false for 1 and 2.
  for (int how = 0; how < 4; ++how)
    AddMenu(tlSeries, QString("MenuSeries") + moves[how], moves[how], [this, how] {
      const int row = SelectedRow(tlSeries), to = MovedRow(how, row, FLists[tlSeries].List->count());
      if (!FChart || row < 0 || to < 0) return;
      // The chart is changed before the list is refilled from it. The selection then follows the
      // series to its new row, with FUpdate held just for that change, and the worksheet is marked
      // as modified last.
      FChart->MoveSeries(row, to, how == 0 || how == 3);
      RefillList(tlSeries);
      FUpdate = true;
      FLists[tlSeries].List->setCurrentRow(to);
      FUpdate = false;
      MarkModified();
    });
  PopupSeries->addSeparator();
  PopupSeries->addAction(LnStr("Copy"), this, [this] { CopySeries(); })->setObjectName("PopupSeriesCopy");
  PopupSeries->addAction(LnStr("Delete"), this, [this] { DeleteSeries(SelectedRow(tlSeries)); })
      ->setObjectName("PopupSeriesDelete");
  PopupSeries->addSeparator();
  PopupSeries->addAction(LnStr("Format"), this, [this] { FLists[tlSeries].DoubleClick(SelectedRow(tlSeries)); })
      ->setObjectName("PopupSeriesFormat");

  // Filters.
  MenuNewFilter = AddFiltersPage(tlFilters, [chart]() -> TDataComponent* { return chart(); });
  PopupFilters = Popup(tlFilters, "PopupFilters");
  PopupFilters->addAction(LnStr("Delete"), this, [this] { FLists[tlFilters].Delete(SelectedRow(tlFilters)); })
      ->setObjectName("PopupFiltersDelete");
  PopupFilters->addSeparator();
  PopupFilters->addAction(LnStr("Find"), this, [this] { FindFilterOf(FChart, tlFilters); })
      ->setObjectName("PopupFiltersFind");
}

// Labels take dimensions; series take dimensions and numbers ("Double"); filters take what
// IsOwnFilterDrag accepts for this chart. A database field dragged over the filters is refused,
// because the first branch returns for every drag of that kind.
bool TEditorChartForm::TakesDrag(int iList, const designer::TDragData& iData) const {
  if (!FChart) return false;
  if (iData.Kind == designer::dgDatabase)
    return (iList == tlLabels && iData.NodeKind == "Dimension") ||
           (iList == tlSeries && (iData.NodeKind == "Dimension" || iData.NodeKind == "Double"));
  return iList == tlFilters && IsOwnFilterDrag(FChart, iData);
}

// Checks the drag again, so a direct call is held to the same rules as one from the event filter.
// The calculation follows the field as in the New menus: a dimension is counted, a number is
// summed.
bool TEditorChartForm::Drop(int iList, const designer::TDragData& iData) {
  if (!TakesDrag(iList, iData)) return false;
  if (iList == tlLabels)
    NewLabel(iData.Name);
  else if (iList == tlSeries)
    NewSeries(iData.NodeKind == "Dimension" ? client::fcCountItems : client::fcSum, iData.Name);
  else
    NewFilter(iData.Name);
  return true;
}

// The lists' drag events are tried first; the base class sees an event only when ListDragEvent has
// not taken it, so one drop is not handled twice.
bool TEditorChartForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  return ListDragEvent(
             iWatched, iEvent, [this](int l, const designer::TDragData& d) { return TakesDrag(l, d); },
             [this](int l, const designer::TDragData& d) { Drop(l, d); }) ||
         TEditorFrame::eventFilter(iWatched, iEvent);
}

// Besides making the pop-up, this turns the list into a drop target, so a list that skips this
// call would not take drags. The filter sits on the viewport because Qt delivers an item view's
// drag events there, and the menu position is given in viewport coordinates for the same reason.
// The menu is a child of the list and is freed with it.
QMenu* TEditorChartForm::Popup(int iList, const QString& iName) {
  QListWidget* list = FLists[std::size_t(iList)].List;
  list->setAcceptDrops(true);
  list->viewport()->installEventFilter(this);
  auto* menu = Named(new QMenu(list), iName, iName);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, menu,
          [menu, list](const QPoint& iAt) { menu->popup(list->viewport()->mapToGlobal(iAt)); });
  return menu;
}

// A null chart is stored and nothing else is touched. Otherwise the menus are filled from the
// chart's table before Refill. The date dimensions serve two menus, as labels and as counted
// series.
void TEditorChartForm::LoadChart(TIntChart* iChart) {
  FChart = iChart;
  if (!iChart) return;
  PlaceFor(*iChart);
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), iChart->Table(), false, false);
  const QStringList converts = inspector::LoadTableDateDimensions(EditorLookup(), iChart->Table());
  FillMenu(MenuNewLabel, fields.Dimensions, [this](const QString& f) { NewLabel(f); });
  FillMenu(MenuNewLabelConvert, converts, [this](const QString& f) { NewLabel(f); });
  FillMenu(MenuNewDimension, fields.Dimensions, [this](const QString& f) { NewSeries(client::fcCountItems, f); });
  FillMenu(MenuNewNumber, fields.Doubles, [this](const QString& f) { NewSeries(client::fcSum, f); });
  FillMenu(MenuNewConvert, converts, [this](const QString& f) { NewSeries(client::fcCountItems, f); });
  FillFilters(MenuNewFilter, iChart);
  Refill();
}

// A negative index means that the chart added no label, and then Added is not called.
void TEditorChartForm::NewLabel(const QString& iField) {
  if (!FChart) return;
  const int index = FChart->AddLabel(iField);
  if (index >= 0) Added(TInspectorTarget(FChart, "Labels", index));
}

void TEditorChartForm::NewSeries(client::TFieldCalc iCalc, const QString& iField) {
  if (!FChart) return;
  if (TIntChartSeries* s = FChart->AddDoubleDialog(client::fkDouble, iCalc, iField, {})) Added(TInspectorTarget(s));
}

// The caption is asked for only when there is a chart to add to, and a cancelled question adds
// nothing. A calculated series has no table field, so the translated word "Calculated" takes the
// field's place.
void TEditorChartForm::NewCalculation(const QString& iCaption) {
  QString caption;
  if (!FChart || !AskCaption(this, LnStr("Calculated Number"), iCaption, caption)) return;
  if (TIntChartSeries* s = FChart->AddDoubleDialog(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption))
    Added(TInspectorTarget(s));
}

// Choosing the type the series already has does nothing. ChangeDouble returns the series to go on
// with, so old is not used after it; the inspector is turned to the returned one, and the row
// noted beforehand is selected again in the refilled list.
void TEditorChartForm::ChangeSeries(const QString& iType) {
  TIntChartSeries* old = FChart ? FChart->SeriesAt(SelectedRow(tlSeries)) : nullptr;
  if (!old || old->SeriesType() == iType) return;
  const int row = SelectedRow(tlSeries);
  TIntChartSeries* s = FChart->ChangeDouble(old, iType);
  if (!s) return;
  if (FInspector) FInspector->Load(TInspectorTarget(s), true);
  RefillList(tlSeries);
  FUpdate = true;
  FLists[tlSeries].List->setCurrentRow(row);
  FUpdate = false;
}

// Proposes the field caption of the selected series for the copy, and creates nothing if the
// caption dialog is cancelled.
void TEditorChartForm::CopySeries(const QString& iCaption) {
  TIntChartSeries* old = FChart ? FChart->SeriesAt(SelectedRow(tlSeries)) : nullptr;
  QString caption;
  if (!old || !AskCaption(this, old->FieldCaption(), iCaption, caption)) return;
  if (TIntChartSeries* s = FChart->CopyDouble(old, caption)) Added(TInspectorTarget(s));
}

// A chart keeps at least one series. The index is tested first, so a call without a valid series
// ends silently, while deleting the sole series shows the message. With two series, deleting index
// 1 goes through and leaves one.
void TEditorChartForm::DeleteSeries(int iIndex) {
  if (!FChart || !FChart->SeriesAt(iIndex)) return;
  if (FChart->SeriesList().size() == 1) {
    model::ShowDataMessage(LnStr("One series must exist."));
    return;
  }
  FChart->DeleteDouble(iIndex);
  Deleted(tlSeries, iIndex);
}

void TEditorChartForm::NewFilter(const QString& iName) { AddFilterOf(FChart, iName); }

}  // namespace zelq::presenter
