// The editors of the filter containers: the filter info list's switches and filter references
// (through the list's own add and delete, its nodes following every move), and the table filter
// panel's filters (made for the dimensions of its table, refused with the messages, dropped from
// the database tree, deleted with their column).
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "zelq/model/Filter.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/studio/FilterEditors.h"
#include "zelq/studio/FilterInfo.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TComponent;
using model::TInspectorTarget;

namespace {

TComponent* AddFilterComponent(model::TFrame& iFrame, const char* iClass, const QString& iName,
                               const QString& iReference) {
  TComponent* c = iFrame.CreateComponent(iClass, iFrame, iName);
  if (!c) return nullptr;
  c->SetValue("Reference", iReference);
  c->SetValue("Caption", iName);
  return c;
}

QStringList Column(const TEditorGrid& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}

QStringList TopNodes(const TIntFilterInfo& iInfo) {
  QStringList texts;
  for (const auto& n : iInfo.Nodes())
    if (n.Top) texts << n.Text;
  return texts;
}

QAction* Command(QWidget& iEditor, const QString& iName) { return iEditor.findChild<QAction*>(iName); }

// The entries of a New menu as it opens.
QStringList MenuEntries(QWidget& iEditor, const QString& iButton) {
  auto* button = iEditor.findChild<QToolButton*>(iButton);
  if (!button || !button->menu()) return {"(no menu)"};
  emit button->menu()->aboutToShow();
  QStringList texts;
  for (QAction* a : button->menu()->actions())
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

void PickEntry(QWidget& iEditor, const QString& iButton, const QString& iText) {
  auto* button = iEditor.findChild<QToolButton*>(iButton);
  emit button->menu()->aboutToShow();
  for (QAction* a : button->menu()->actions())
    if (a->text() == iText) a->trigger();
}

}  // namespace

class FilterEditorsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  // The filter info list's editor: its switches, its references added once, moved with the
  // list's nodes, deleted, and a reference whose filter is gone shown without reference and kind.
  void filterInfoEditor() {
    TEditorWorld w;
    AddFilterComponent(*w.Frame, "TIntItemsFilter", "Regions", "Region");
    AddFilterComponent(*w.Frame, "TIntTreeFilter", "Groups", "Product=Groups");
    AddFilterComponent(*w.Frame, "TIntItemsFilter", "Months", "");
    auto* info = qobject_cast<TIntFilterInfo*>(w.Frame->CreateComponent("TIntFilterInfo", *w.Frame, "Info"));
    QVERIFY(info);
    QVERIFY(info->AddFilter("Regions"));
    w.Frame->SetModified(false);
    const int base = w.Frame->UndoCount();
    auto* e = OpenEditor<TEditorFilterInfoForm>("EditorFilterInfoForm", *info, w.Host);
    QVERIFY(e);
    QAbstractItemModelTester tester(e->GridFiltersView->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* name : {"PageControl", "TabProperties", "TabFilters", "EditBorder", "EditShowImages",
                             "EditFiltersBold", "BarFilters", "GridFiltersView", "PopupFilters", "MenuFiltersNew",
                             "MenuFiltersDelete", "MenuFiltersFind", "MenuFiltersFirst", "MenuFiltersLast",
                             "GridFiltersViewName", "GridFiltersViewReference", "GridFiltersViewKind"})
      QVERIFY2(e->findChild<QObject*>(name), name);
    QCOMPARE(e->PageControl->currentWidget(), e->TabProperties);
    // The Properties page leaves the inspector on what it shows; the Filters page shows the item.
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    e->PageControl->setCurrentWidget(e->TabFilters);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(info, "Filters", 0));
    // A switch: written, one undo step, the worksheet modified.
    QVERIFY(!e->EditFiltersBold->isChecked());
    e->EditFiltersBold->setChecked(true);
    QVERIFY(info->Value("FiltersBold").toBool());
    QVERIFY(w.Frame->Modified());
    QCOMPARE(w.Frame->UndoCount(), base + 1);
    // New lists every filter of the worksheet by caption; one that is there already adds nothing.
    QCOMPARE(MenuEntries(*e, "MenuFiltersNew"), (QStringList{"Groups (Product=Groups)", "Months", "Regions (Region)"}));
    PickEntry(*e, "MenuFiltersNew", "Regions (Region)");
    QCOMPARE(w.Frame->UndoCount(), base + 1);
    PickEntry(*e, "MenuFiltersNew", "Groups (Product=Groups)");
    QCOMPARE(model::FilterNames(info->Value("Filters").toList()), (QStringList{"Regions", "Groups"}));
    QCOMPARE(w.Frame->UndoCount(), base + 2);
    QCOMPARE(e->GridFiltersView->FocusedRow(), 1);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(info, "Filters", 1));
    // A filter component dragged from the worksheet is taken; anything else is not.
    QVERIFY(!e->GridFiltersView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Info"), false));
    QVERIFY(!e->GridFiltersView->TakeDrop(*NodeDrag("Dimension", "Region"), false));
    QVERIFY(e->GridFiltersView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Months"), true));
    QCOMPARE(Column(*e->GridFiltersView, 0), (QStringList{"Regions", "Groups", "Months"}));
    QCOMPARE(Column(*e->GridFiltersView, 1), (QStringList{"Region", "Product=Groups", ""}));
    QCOMPARE(Column(*e->GridFiltersView, 2), (QStringList{"Items", "Tree", "Items"}));
    QCOMPARE(TopNodes(*info), (QStringList{"Regions", "Groups", "Months"}));
    // Moves: the list's nodes follow at once; each move is one undo step.
    const int steps = w.Frame->UndoCount();
    e->GridFiltersView->FocusRow(2);
    Command(*e, "MenuFiltersDown")->trigger();
    QCOMPARE(w.Frame->UndoCount(), steps);
    Command(*e, "MenuFiltersFirst")->trigger();
    QCOMPARE(TopNodes(*info), (QStringList{"Months", "Regions", "Groups"}));
    QCOMPARE(e->GridFiltersView->FocusedRow(), 0);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    // Find selects the focused filter on the worksheet.
    QStringList selected;
    e->GridFiltersView->FocusRow(2);
    const_cast<TEditorContext&>(e->Context()).SelectComponent = [&selected](TComponent*, const QString& iName) {
      selected << iName;
    };
    Command(*e, "MenuFiltersFind")->trigger();
    emit e->GridFiltersView->CellDoubleClicked(0, 0);
    QCOMPARE(selected, (QStringList{"Groups", "Groups"}));
    // A deleted filter component: no reference and no kind.
    QVERIFY(w.Frame->DeleteComponent(w.Frame->FindComponent("Groups")));
    e->InspectorChange({});
    QCOMPARE(model::FilterNames(info->Value("Filters").toList()), (QStringList{"Months", "Regions"}));
    QVERIFY(info->SetValue("Filters", info->Value("Filters").toList() << QVariantMap{{"Name", "Gone"}}));
    e->InspectorChange({});
    QCOMPARE(Column(*e->GridFiltersView, 1), (QStringList{"", "Region", ""}));
    QCOMPARE(Column(*e->GridFiltersView, 2), (QStringList{"Items", "Items", ""}));
    // Delete on the last row focuses the new last; the pop-up deletes too.
    e->GridFiltersView->FocusRow(2);
    Command(*e, "MenuFiltersDelete")->trigger();
    QCOMPARE(model::FilterNames(info->Value("Filters").toList()), (QStringList{"Months", "Regions"}));
    QCOMPARE(e->GridFiltersView->FocusedRow(), 1);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(info, "Filters", 1));
    e->findChild<QMenu*>("PopupFilters")->actions().front()->trigger();
    QCOMPARE(TopNodes(*info), QStringList{"Months"});
    Shoot(*e, "EditorFilterInfoFormFilters");
    e->PageControl->setCurrentWidget(e->TabProperties);
    Shoot(*e, "EditorFilterInfoFormProperties");
  }

  // The table filter panel's editor: filters made for the table's dimensions (New through the
  // panel's dimension choice, or a dimension or tree dropped), the refusals, Up and Down only,
  // and Delete taking the filter with its column.
  void tableFilterEditor() {
    TEditorWorld w;
    w.Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                             {{"Dimension", "Region", "", "False"},
                                              {"Dimension", "Product", "", "False"},
                                              {"Dimension", "Channel", "", "False"},
                                              {"Double", "Sales", "", "False"}},
                                             {}};
    auto* panel =
        qobject_cast<model::TTableFilterPanel*>(w.Frame->CreateComponent("TIntTableFilter", *w.Frame, "Panel"));
    QVERIFY(panel);
    panel->Init(w.Host);
    panel->SetValue("Table", "Sales");
    panel->SetValue("Orientation", "foHorizontal");
    auto* e = OpenEditor<TEditorTableFilterForm>("EditorTableFilterForm", *panel, w.Host);
    QVERIFY(e);
    QAbstractItemModelTester tester(e->GridFiltersView->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList bar;
    for (QAction* a : e->BarFilters->actions())
      if (!a->isSeparator()) bar << a->objectName();
    QCOMPARE(bar, (QStringList{"MenuFiltersNew", "MenuFiltersDelete", "MenuFiltersUp", "MenuFiltersDown"}));
    QCOMPARE(e->GridFiltersView->RowCount(), 0);
    // Dropped: a dimension, a tree of another dimension; neither a table nor a component.
    QVERIFY(!e->GridFiltersView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Panel"), false));
    QVERIFY(e->GridFiltersView->TakeDrop(*NodeDrag("Dimension", "Region"), false));
    QVERIFY(e->GridFiltersView->TakeDrop(*NodeDrag("Dimension", "Region"), true));
    QVERIFY(e->GridFiltersView->TakeDrop(*NodeDrag("Tree", "Groups", "Product"), true));
    QCOMPARE(Column(*e->GridFiltersView, 1), (QStringList{"Region", "Product=Groups"}));
    QCOMPARE(Column(*e->GridFiltersView, 2), (QStringList{"Items", "Tree"}));
    QCOMPARE(panel->Value("ColumnCollection").toList().size(), 2);
    QCOMPARE(e->GridFiltersView->FocusedRow(), 1);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(panel->Controls()[1]));
    QVERIFY(w.Prompt.Messages.isEmpty());
    // A second tree of a dimension with a filter, a dimension the table does not have.
    const QString kept = w.Frame->ToText();
    e->GridFiltersView->TakeDrop(*NodeDrag("Tree", "Other", "region"), true);
    QVERIFY(!e->AddFilter("Month"));
    QCOMPARE(w.Prompt.Messages,
             (QStringList{"Filter \"region\" already exists.", "Dimension \"Month\" not in table \"Sales\"."}));
    QCOMPARE(w.Frame->ToText(), kept);
    // Up on the first row and Down on the last do nothing; Down swaps two neighbours.
    QVERIFY(e->AddFilter("Channel"));
    QCOMPARE(Column(*e->GridFiltersView, 1), (QStringList{"Region", "Product=Groups", "Channel"}));
    const int steps = w.Frame->UndoCount();
    e->GridFiltersView->FocusRow(0);
    Command(*e, "MenuFiltersUp")->trigger();
    e->GridFiltersView->FocusRow(2);
    Command(*e, "MenuFiltersDown")->trigger();
    QCOMPARE(w.Frame->UndoCount(), steps);
    e->GridFiltersView->FocusRow(0);
    Command(*e, "MenuFiltersDown")->trigger();
    QCOMPARE(Column(*e->GridFiltersView, 1), (QStringList{"Product=Groups", "Region", "Channel"}));
    QCOMPARE(e->GridFiltersView->FocusedRow(), 1);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    Shoot(*e, "EditorTableFilterForm");
    // Delete: the filter goes with its column; the Delete key does the same.
    TComponent* region = panel->Controls()[1];
    const QString name = region->Name();
    Command(*e, "MenuFiltersDelete")->trigger();
    QVERIFY(!w.Frame->FindComponent(name));
    QCOMPARE(panel->Value("ColumnCollection").toList().size(), 2);
    QCOMPARE(e->GridFiltersView->FocusedRow(), 1);
    e->GridFiltersView->setFocus();
    QTest::keyClick(e->GridFiltersView, Qt::Key_Delete);
    QCOMPARE(Column(*e->GridFiltersView, 1), QStringList{"Product=Groups"});
    // New opens the panel's dimension choice and shows the last filter it made.
    w.Host.Editors.clear();
    Command(*e, "MenuFiltersNew")->trigger();
    QCOMPARE(w.Host.Editors, QStringList{"TEditorTableFilterReferenceForm:Panel"});
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    // Every step undoes, back to the empty panel.
    w.CloseAll();
    for (int i = 0; i < 6; ++i) QVERIFY(w.Frame->Undo());
    auto* again = qobject_cast<model::TTableFilterPanel*>(w.Frame->FindComponent("Panel"));
    QVERIFY(again && again->Controls().empty());
  }
};

int RunFilterEditorsTest(int argc, char** argv) {
  FilterEditorsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FilterEditorsTest.moc"
