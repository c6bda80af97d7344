// What the data views' editors take when something is dropped onto their grids, fed the data a
// drag carries (the database tree's nodes, the worksheet's components): the new item each makes
// (kind, calculation, field, caption, shown by the inspector and focused), one undo step, and
// the drags each grid refuses without changing anything. A picture of an editor after a drop.
#include <QMimeData>
#include <QTabWidget>
#include <QtTest>

#include "EditorsSupport.h"
#include "Spark/Spark.h"
#include "Table/Table.h"
#include "Tree/Tree.h"
#include "Vertical/VerticalTable.h"
#include "zelq/model/Filter.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TComponent;
using model::TInspectorTarget;

namespace {

// A worksheet with one data view of the given kind on table "Sales" with one item, its editor
// open, and the filter components "Regions" (items) and "Groups" (tree) beside it.
struct TDropWorld : TEditorWorld {
  TComponent* Edited = nullptr;
  TEditorForm* Editor = nullptr;

  explicit TDropWorld(const QString& iView) {
    Host.Design = true;
    for (const auto& [cls, name, reference] :
         {std::tuple{"TIntItemsFilter", "Regions", "Region"}, std::tuple{"TIntTreeFilter", "Groups", "Product=Groups"}})
      if (TComponent* f = Frame->CreateComponent(cls, *Frame, name)) f->SetValue("Reference", reference);
    Frame->CreateComponent("TIntLabel", *Frame, "Note");
    if (iView == "table") {
      auto* table = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Grid(), "Table"));
      table->Init(Host);
      Edited = table->GetView();
      Edited->SetValue("Table", "Sales");
      table->GetView()->AddColumn(client::fkDimension, client::fcSum, "Region", "");
      Editor = OpenEditor<TEditorForm>("EditorTableForm", *Edited, Host);
    } else if (iView == "tree") {
      auto* tree = qobject_cast<TIntTree*>(Frame->CreateComponent("TIntTree", *Frame, "TreeSales"));
      tree->Init(Host);
      tree->SetValue("Table", "Sales");
      tree->SetValue("Tree", "Region=Areas");
      Edited = tree;
      Editor = OpenEditor<TEditorForm>("EditorTreeForm", *Edited, Host);
    } else if (iView == "vertical") {
      auto* table = qobject_cast<TIntVerticalTable*>(Frame->CreateComponent("TIntVerticalTable", *Frame));
      table->SetValue("Table", "Sales");
      table->AddRow(client::fkDimension, client::fcSum, "Region", {});
      Edited = table;
      Editor = OpenEditor<TEditorForm>("EditorVerticalTableForm", *Edited, Host);
    } else if (iView == "spark") {
      auto* spark = qobject_cast<TIntSpark*>(Frame->CreateComponent("TIntSpark", *Frame));
      spark->Init(Host);
      Edited = spark->View();
      Edited->SetValue("Table", "Sales");
      spark->View()->AddColumn("Region", "");
      if (spark->OpenEditor(Host)) Editor = TEditorForm::FindEditor("EditorSparkForm", Edited);
    }
    Frame->SetModified(false);
  }
  TEditorGrid* GridOf(const QString& iName) const { return Editor ? Editor->findChild<TEditorGrid*>(iName) : nullptr; }
};

}  // namespace

class EditorDropsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  // A database node dropped onto an item grid: the item it makes, or refused.
  void nodesMakeItems_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("kind");  // the new item's Kind; empty: the drop is refused
    QTest::addColumn<QString>("calc");  // its FieldCalc; empty: the item has none
    struct TCase {
      const char *View, *Grid, *Node, *Kind, *Calc;
    };
    const TCase cases[] = {
        {"table", "GridColumnsView", "Dimension", "fkDimension", "fcSum"},
        {"table", "GridColumnsView", "Double", "fkDouble", "fcSum"},
        {"table", "GridColumnsView", "String", "fkString", "fcSum"},
        {"table", "GridColumnsView", "Table", "", ""},
        {"table", "GridColumnsView", "Tree", "", ""},
        {"table", "GridBandsView", "Double", "", ""},
        {"table", "GridFiltersView", "Dimension", "", ""},
        // The tree counts a dimension's items.
        {"tree", "GridColumnsView", "Dimension", "fkDouble", "fcCountItems"},
        {"tree", "GridColumnsView", "Double", "fkDouble", "fcSum"},
        {"tree", "GridColumnsView", "String", "fkString", "fcSum"},
        {"tree", "GridColumnsView", "Table", "", ""},
        {"tree", "GridBandsView", "Dimension", "", ""},
        // The vertical table makes a dimension row of a dimension.
        {"vertical", "GridRowsView", "Dimension", "fkDimension", "fcSum"},
        {"vertical", "GridRowsView", "Double", "fkDouble", "fcSum"},
        {"vertical", "GridRowsView", "String", "fkString", "fcSum"},
        {"vertical", "GridRowsView", "Calculation", "", ""},
        {"vertical", "GridFiltersView", "Double", "", ""},
        // The spark grid's columns are dimensions; its values count or sum.
        {"spark", "GridColumnsView", "Dimension", "-", ""},
        {"spark", "GridColumnsView", "Double", "", ""},
        {"spark", "GridValuesView", "Dimension", "fkDouble", "fcCountItems"},
        {"spark", "GridValuesView", "Double", "fkDouble", "fcSum"},
        {"spark", "GridValuesView", "String", "", ""},
    };
    for (const TCase& c : cases)
      QTest::addRow("%s %s %s", c.View, c.Grid, c.Node) << c.View << c.Grid << c.Node << c.Kind << c.Calc;
  }
  void nodesMakeItems() {
    QFETCH(QString, view);
    QFETCH(QString, grid);
    QFETCH(QString, node);
    QFETCH(QString, kind);
    QFETCH(QString, calc);
    TDropWorld w(view);
    QVERIFY(w.Editor);
    TEditorGrid* g = w.GridOf(grid);
    QVERIFY2(g, qPrintable(grid));
    const int rows = g->RowCount(), steps = w.Frame->UndoCount();
    const QString before = w.Frame->ToText();
    const std::unique_ptr<QMimeData> drag = NodeDrag(node, "Margin");
    QCOMPARE(g->TakeDrop(*drag, false), !kind.isEmpty());
    QCOMPARE(g->TakeDrop(*drag, true), !kind.isEmpty());
    if (kind.isEmpty()) {
      QCOMPARE(w.Frame->ToText(), before);
      QVERIFY(!w.Frame->Modified());
      return;
    }
    // Appended, focused and in the inspector, in one undo step.
    QCOMPARE(g->RowCount(), rows + 1);
    QCOMPARE(g->FocusedRow(), rows);
    const TInspectorTarget item = w.Inspector.ActiveObject();
    QVERIFY(item.Valid());
    QCOMPARE(item.Value("Field").toString(), QString("Margin"));
    QCOMPARE(item.Value("FieldCaption").toString(), QString("Margin"));
    if (kind != "-") QCOMPARE(item.Value("Kind").toString(), kind);
    if (!calc.isEmpty()) QCOMPARE(item.Value("FieldCalc").toString(), calc);
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Frame->UndoCount() > steps);
    // A drop with no name makes nothing.
    QVERIFY(!g->TakeDrop(*NodeDrag(node, ""), true));
    QCOMPARE(g->RowCount(), rows + 1);
  }

  // A filter component of the worksheet dropped onto the Filters grid is referenced once; other
  // components, components of another worksheet and the item grids refuse it.
  void filterComponentsAreReferenced_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("items");  // the item grid, which refuses filters
    QTest::newRow("table") << "table"
                           << "GridColumnsView";
    QTest::newRow("tree") << "tree"
                          << "GridColumnsView";
    QTest::newRow("vertical") << "vertical"
                              << "GridRowsView";
    QTest::newRow("spark") << "spark"
                           << "GridValuesView";
  }
  void filterComponentsAreReferenced() {
    QFETCH(QString, view);
    QFETCH(QString, items);
    TDropWorld w(view);
    QVERIFY(w.Editor);
    TEditorGrid* filters = w.GridOf("GridFiltersView");
    QVERIFY(filters);
    const QString frame = w.Frame->Name();
    QVERIFY(!w.GridOf(items)->TakeDrop(*ComponentDrag(frame, "Regions"), false));
    QVERIFY(!filters->TakeDrop(*ComponentDrag(frame, "Note"), false));
    QVERIFY(!filters->TakeDrop(*ComponentDrag("Frame_Other", "Regions"), false));
    QVERIFY(!filters->TakeDrop(*ComponentDrag(frame, "Missing"), false));
    QVERIFY(!w.Frame->Modified());
    QVERIFY(filters->TakeDrop(*ComponentDrag(frame, "Groups"), true));
    QVERIFY(filters->TakeDrop(*ComponentDrag(frame, "Regions"), true));
    QCOMPARE(model::FilterNames(w.Edited->Value("Filters").toList()), (QStringList{"Groups", "Regions"}));
    QCOMPARE(filters->FocusedRow(), 1);
    QCOMPARE(filters->model()->index(1, 1).data().toString(), QString("Region"));
    QCOMPARE(filters->model()->index(0, 2).data().toString(), QString("Tree"));
    QVERIFY(w.Frame->Modified());
    // The same filter again: taken, referenced no second time.
    const int steps = w.Frame->UndoCount();
    QVERIFY(filters->TakeDrop(*ComponentDrag(frame, "Groups"), true));
    QCOMPARE(model::FilterNames(w.Edited->Value("Filters").toList()), (QStringList{"Groups", "Regions"}));
    QCOMPARE(w.Frame->UndoCount(), steps);
  }

  void pictureAfterADrop() {
    TDropWorld w("table");
    QVERIFY(w.Editor);
    w.Editor->PageControl->setCurrentWidget(w.Editor->findChild<QWidget*>("TabColumns"));
    QVERIFY(w.GridOf("GridColumnsView")->TakeDrop(*NodeDrag("Double", "Amount"), true));
    QVERIFY(w.GridOf("GridColumnsView")->TakeDrop(*NodeDrag("String", "Note"), true));
    w.Editor->show();
    Shoot(*w.Editor, "EditorTableFormAfterDrop");
  }
};

int RunEditorDropsTest(int argc, char** argv) {
  EditorDropsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "EditorDropsTest.moc"
