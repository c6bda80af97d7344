// The vertical table's editor: opened by a double click in design mode, its New lists from the
// table's fields, New, Copy, Delete and the moves changing the table's rows through the table's
// own operations (one undo step each, the worksheet modified), its cells and check boxes, and
// its picture.
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "EditorActions.h"
#include "EditorsSupport.h"
#include "Vertical/VerticalTable.h"
#include "zelq/studio/VerticalTableEditor.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TComponent;

namespace {

// Worksheet with a vertical table on Sales that already has two rows, so that copies and moves
// have something to work on from the start.
struct TWorld : TEditorWorld {
  TIntVerticalTable* Table = nullptr;
  TWorld() {
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"Double", "Amount", "", "False"},
                                            {"String", "Note", "", "False"}},
                                           {}};
    // A separate query from the table's fields, answered here with the one fixed dimension, Month.
    Runner.Replies["SHOW DIMENSIONS"] = {{"Dimension", "Group", "Fixed"}, {{"Month", "Date", "True"}}, {}};
    Table = static_cast<TIntVerticalTable*>(Frame->CreateComponent("TIntVerticalTable", *Frame));
    Table->SetValue("Table", "Sales");
    // Region is added with an empty caption and shows its field name instead, while Amount is
    // given the caption "Sales". The first check of the grid's texts relies on both.
    Table->AddRow(client::fkDimension, client::fcSum, "Region", {});
    Table->AddRow(client::fkDouble, client::fcSum, "Amount", "Sales");
    // Building the table may mark the worksheet as modified; clearing the flag leaves it to the
    // editor's own changes.
    Frame->SetModified(false);
  }
  // Switches design mode on first, because the table refuses to open an editor without it.
  TEditorVerticalTableForm* Open() {
    Host.Design = true;
    return OpenEditor<TEditorVerticalTableForm>("EditorVerticalTableForm", *Table, Host);
  }
  // Reads the captions from the table's rows, not from the grid, so a check shows that the
  // component itself was changed.
  QStringList Captions() const {
    QStringList l;
    for (TIntVerticalTableRow* r : Table->Rows()) l << r->FieldCaption();
    return l;
  }
};

}  // namespace

class VerticalTableEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  void opensOnceInDesignMode() {
    TWorld w;
    w.Host.Design = false;
    // Refused outside design mode, and the same double click succeeds once the mode is on.
    QVERIFY(!w.Table->DoubleClick(w.Host));
    w.Host.Design = true;
    QVERIFY(w.Table->DoubleClick(w.Host));
    auto* e = qobject_cast<TEditorVerticalTableForm*>(TEditorForm::FindEditor("EditorVerticalTableForm", w.Table));
    QVERIFY(e);
    QVERIFY(w.Table->DoubleClick(w.Host));  // the open one comes to the front
    // Two double clicks but a single query for the fields: the second one did not build another
    // editor.
    QCOMPARE(w.Runner.Take().filter("SHOW TABLE FIELDS").size(), 1);
    // These object names are how the tests reach the actions and pages. A missing name is printed
    // as the failure message.
    for (const char* name : {"PageControl",
                             "TabProperties",
                             "TabRows",
                             "TabFilters",
                             "BarRows",
                             "BarFilters",
                             "GridRowsView",
                             "GridFiltersView",
                             "PopupRows",
                             "PopupFilters",
                             "ButtonClose",
                             "EditEditing",
                             "EditFindPanel",
                             "EditGridLines",
                             "EditBorder",
                             "EditNulls",
                             "MenuRowsNew",
                             "MenuRowsNewDimension",
                             "MenuRowsNewDouble",
                             "MenuRowsNewString",
                             "MenuRowsNewConvert",
                             "MenuRowsNewCalc",
                             "MenuRowsNewCalcDouble",
                             "MenuRowsNewCalcString",
                             "MenuRowsCopy",
                             "MenuRowsDelete",
                             "MenuRowsVisual",
                             "MenuRowsFirst",
                             "MenuRowsUp",
                             "MenuRowsDown",
                             "MenuRowsLast",
                             "MenuPopupRowsCopy",
                             "MenuPopupRowsDelete",
                             "GridRowsViewFieldCaption",
                             "GridRowsViewField",
                             "GridRowsViewKind",
                             "GridRowsViewFormat",
                             "GridRowsViewDateCalc",
                             "GridRowsViewDateOffset",
                             "GridRowsViewEditing",
                             "GridRowsViewSummary",
                             "GridRowsViewGroups"})
      QVERIFY2(e->findChild<QObject*>(name), name);
    QCOMPARE(e->windowTitle(), w.Table->Name());
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->tabText(i);
    // Compares the complete list, so an extra page or a different order fails as well.
    QCOMPARE(tabs, (QStringList{"Properties", "Rows", "Filters"}));
  }

  void newCopyDeleteAndMoves() {
    TWorld w;
    TEditorVerticalTableForm* e = w.Open();
    QVERIFY(e);
    e->PageControl->setCurrentWidget(e->TabRows);
    QCOMPARE(ColumnTexts(*e->GridRowsView, 0), (QStringList{"Region", "Sales"}));
    // New: a dimension field is a dimension row, a number a sum, the calculation asks a caption.
    Pick(*e, "MenuRowsNewDimension", "Month");
    Pick(*e, "MenuRowsNewString", "Note");
    // The answer has to be queued before the action runs, because the caption is asked for while
    // the action is being carried out.
    w.Answers << "Margin";
    e->findChild<QAction*>("MenuRowsNewCalcDouble")->trigger();
    QCOMPARE(w.Captions(), (QStringList{"Region", "Sales", "Month", "Note", "Margin"}));
    QCOMPARE(w.Table->Row(2)->Value("Kind").toString(), QString("fkDimension"));
    QCOMPARE(w.Table->Row(3)->Value("Kind").toString(), QString("fkString"));
    QCOMPARE(w.Table->Row(4)->Value("Kind").toString(), QString("fkCalcDouble"));
    // A calculation has no field of the table behind it, so its field reads "Calculated" and only
    // its caption is the text typed in.
    QCOMPARE(w.Table->Row(4)->Field(), QString("Calculated"));
    QVERIFY(w.Asked.contains("Caption|Calculated Number"));
    // The row made last has the focus, at index 4 of five.
    QCOMPARE(e->GridRowsView->FocusedRow(), 4);
    QVERIFY(w.Frame->Modified());
    // Copy asks for the caption and places the copy last with a new UID.
    e->GridRowsView->FocusRow(1);
    w.Answers << "Sales 2";
    e->CopyRow();
    QCOMPARE(w.Captions().last(), QString("Sales 2"));
    QVERIFY(w.Table->Row(5)->Value("UID") != w.Table->Row(1)->Value("UID"));
    QCOMPARE(w.Table->Row(5)->Field(), QString("Amount"));
    // Moves: Up on the first row and Down on the last change nothing.
    w.Frame->SetModified(false);
    e->GridRowsView->FocusRow(0);
    e->findChild<QAction*>("MenuRowsUp")->trigger();
    QVERIFY(!w.Frame->Modified());
    // Region goes from 0 to 5 and the five rows behind it each move up by one; the focus goes
    // along with the moved row.
    e->findChild<QAction*>("MenuRowsLast")->trigger();
    QCOMPARE(w.Captions(), (QStringList{"Sales", "Month", "Note", "Margin", "Sales 2", "Region"}));
    QVERIFY(w.Frame->Modified());
    QCOMPARE(e->GridRowsView->FocusedRow(), 5);
    e->findChild<QAction*>("MenuRowsDown")->trigger();
    QCOMPARE(w.Captions().last(), QString("Region"));
    // Puts Region back at 0, which restores the order from before the moves: Region, Sales, Month,
    // Note, Margin, Sales 2.
    e->findChild<QAction*>("MenuRowsFirst")->trigger();
    QCOMPARE(w.Captions().first(), QString("Region"));
    // Delete the focused row; the new last one is focused.
    e->GridRowsView->FocusRow(5);
    e->findChild<QAction*>("MenuRowsDelete")->trigger();
    QCOMPARE(int(w.Table->Rows().size()), 5);
    QCOMPARE(e->GridRowsView->FocusedRow(), 4);
    // Each command was one step: undoing the delete brings the row back (a new worksheet
    // content: the table is read again).
    const QString name = w.Table->Name();
    // The open editor works on the table that the undo is about to replace, so it is closed first.
    w.CloseAll();
    QVERIFY(w.Frame->Undo());
    w.Table = qobject_cast<TIntVerticalTable*>(w.Frame->FindComponent(name));
    QVERIFY(w.Table);
    // Only the delete is taken back: "Sales 2" is last again, and the moves before it stay as they
    // were.
    QCOMPARE(w.Captions(), (QStringList{"Region", "Sales", "Month", "Note", "Margin", "Sales 2"}));
  }

  void cellsAndChecks() {
    TWorld w;
    TEditorVerticalTableForm* e = w.Open();
    QVERIFY(e);
    TEditorGrid& g = *e->GridRowsView;
    // Looked up once by name, so the checks do not depend on the order of the grid's columns.
    const int caption = g.ColumnOf("GridRowsViewFieldCaption"), summary = g.ColumnOf("GridRowsViewSummary"),
              editing = g.ColumnOf("GridRowsViewEditing"), offset = g.ColumnOf("GridRowsViewDateOffset");
    QVERIFY(g.Commit(1, caption, "Revenue"));
    QCOMPARE(w.Table->Row(1)->FieldCaption(), QString("Revenue"));
    QVERIFY(g.Commit(1, summary, "Yes"));
    QVERIFY(w.Table->Row(1)->Summary());
    // A dimension row takes no Summary: the cell shows "No" again.
    g.Commit(0, summary, "Yes");
    QVERIFY(!w.Table->Row(0)->Summary());
    QCOMPARE(g.model()->index(0, summary).data().toString(), QString("No"));
    QVERIFY(g.Commit(1, editing, "Yes"));
    QVERIFY(w.Table->Row(1)->Value("Properties.Options.Editing").toBool());
    // Negative offsets are valid and are stored with their sign.
    QVERIFY(g.Commit(1, offset, "-1"));
    QCOMPARE(w.Table->Row(1)->Value("DateOffset").toInt(), -1);
    QCOMPARE(g.model()->index(1, g.ColumnOf("GridRowsViewKind")).data().toString(), QString("Number"));

    // Variants hold both the booleans and the enumeration names that the different boxes write.
    struct TCheck {
      QCheckBox* Box;
      const char* Property;
      QVariant On, Off;
    };
    const TCheck checks[] = {{e->EditEditing, "OptionsData.Editing", true, false},
                             {e->EditFindPanel, "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever"},
                             {e->EditGridLines, "OptionsView.GridLines", "vglBoth", "vglNone"},
                             {e->EditBorder, "Border", true, false},
                             {e->EditNulls, "Nulls", true, false}};
    // Each box is switched on and off again, so both written values are compared and every setting
    // ends at its Off value, which the pictures below then show.
    for (const TCheck& c : checks) {
      c.Box->setChecked(true);
      QCOMPARE(w.Table->Value(c.Property), c.On);
      c.Box->setChecked(false);
      QCOMPARE(w.Table->Value(c.Property), c.Off);
    }
    // The page is selected before each picture, since only the current page of a tab widget is
    // visible.
    e->PageControl->setCurrentWidget(e->TabRows);
    Shoot(*e, "EditorVerticalTableFormRows");
    e->PageControl->setCurrentWidget(e->TabProperties);
    Shoot(*e, "EditorVerticalTableFormProperties");
    e->PageControl->setCurrentWidget(e->TabFilters);
    Shoot(*e, "EditorVerticalTableFormFilters");
  }

  void filters() {
    TWorld w;
    // The filter is created before the editor opens and is offered in the menu as its name
    // followed by its reference.
    TComponent* f = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "FilterRegion");
    f->SetValue("Reference", "Region");
    TEditorVerticalTableForm* e = w.Open();
    QVERIFY(e);
    Pick(*e, "MenuFiltersNewMenu", "FilterRegion (Region)");
    QCOMPARE(w.Table->FilterNames(), QStringList{"FilterRegion"});
    // Column 1 of the filters grid shows the filter's reference, not its name.
    QCOMPARE(ColumnTexts(*e->GridFiltersView, 1), QStringList{"Region"});
    // No row is focused by the test here; the delete acts on the filter just added, the only one
    // in the list.
    e->findChild<QAction*>("MenuFiltersDelete")->trigger();
    QVERIFY(w.Table->FilterNames().isEmpty());
  }
};

// Called from main in TestMain.cpp, which has already created the QApplication. It returns the
// number of failed tests, which main adds to its total, and zero when all have passed.
int RunVerticalTableEditorTest(int argc, char** argv) {
  VerticalTableEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "VerticalTableEditorTest.moc"
