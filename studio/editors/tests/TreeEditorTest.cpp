// The tree component's editor: its switches, the columns made from the table's fields and as
// calculations, copied and deleted (never the fixed one), moved inside their band, moved into
// another band by their Band cell, the bands, the filter references, and each change as one
// undo step of the worksheet.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "Tree.h"
#include "zelq/model/Filter.h"
#include "zelq/studio/TreeEditor.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TInspectorTarget;

namespace {

// Reads the texts the grid displays, from top to bottom, so a check covers both the row order and
// the wording shown to the user.
QStringList Column(const TEditorGrid& iGrid, const QString& iName) {
  QStringList texts;
  const int c = iGrid.ColumnOf(iName);
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, c).data().toString();
  return texts;
}

// Finds an action by its object name and gives null when there is none. Callers trigger the result
// directly, so the name must match exactly.
QAction* Command(QWidget& iEditor, const QString& iName) { return iEditor.findChild<QAction*>(iName); }

// Runs a menu entry by its text without showing the menu. A text that is not in the menu triggers
// nothing and reports nothing here, so the caller has to check the effect.
void Pick(QWidget& iEditor, const QString& iMenu, const QString& iText) {
  auto* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY2(menu, qPrintable(iMenu));
  // A menu may fill itself only when it is about to open, so the signal is sent before its actions
  // are read.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == iText) a->trigger();
}

// Worksheet with one tree on the table Sales, set up before any editor is opened on it.
struct TTreeWorld : TEditorWorld {
  TIntTree* Tree = nullptr;
  TTreeWorld() {
    // The reply is a header followed by rows. Its fields cover the three kinds that the New menus
    // list separately: dimensions, numbers and texts.
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Product", "", "False"},
                                            {"Double", "Amount", "", "False"},
                                            {"String", "Note", "", "False"}},
                                           {}};
    Tree = qobject_cast<TIntTree*>(Frame->CreateComponent("TIntTree", *Frame, "TreeSales"));
    Tree->Init(Host);
    Tree->SetValue("Table", "Sales");
    Tree->SetValue("Tree", "Region=Areas");
  }
};

}  // namespace

class TreeEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  void switchesWriteTheTree() {
    TTreeWorld w;
    auto* e = OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host);
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QString("TreeSales"));
    QCOMPARE(int(e->Checks.size()), 17);
    // On and Off are variants because some switches write a boolean and others the name of an
    // enumeration value.
    struct TCase {
      const char* Check;
      const char* Property;
      QVariant On, Off;
    };
    const TCase cases[] = {
        {"EditBands", "OptionsView.Bands", true, false},
        {"EditGridLines", "OptionsView.GridLines", "tlglBoth", "tlglNone"},
        {"EditTreeLines", "OptionsView.TreeLineStyle", "tllsDot", "tllsNone"},
        {"EditFindPanel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever"},
        {"EditBorder", "BorderStyle", "cxcbsDefault", "cxcbsNone"},
        {"EditSorting", "OptionsBehavior.Sorting", true, false},
        {"EditSumsBottom", "SumsBottom", true, false},
        {"EditCollapsible", "Collapsible", true, false},
        {"EditEditing", "OptionsData.Editing", true, false},
    };
    // Both directions are tried. Checking a box that is already checked sends no signal, so in
    // that case the property must already hold its On value.
    for (const TCase& c : cases) {
      auto* box = e->findChild<QCheckBox*>(c.Check);
      QVERIFY2(box, c.Check);
      box->setChecked(true);
      QCOMPARE(w.Tree->Value(c.Property), c.On);
      box->setChecked(false);
      QCOMPARE(w.Tree->Value(c.Property), c.Off);
    }
    // A setting that is neither written value reads unchecked.
    w.Tree->SetValue("OptionsView.GridLines", "tlglHorz");
    e->InspectorChange({});
    QVERIFY(!e->findChild<QCheckBox*>("EditGridLines")->isChecked());
    QVERIFY(w.Frame->Modified());
    Shoot(*e, "EditorTreeFormProperties");
  }

  void columnsAreMadeCopiedDeletedAndMoved() {
    TTreeWorld w;
    w.Frame->SetModified(false);
    // Taken before the editor opens, so that the count near the end covers only what was done
    // through the editor.
    const int base = w.Frame->UndoCount();
    auto* e = OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host);
    QVERIFY(e);
    // Watches the model through every change below and turns a wrong index or a missing row signal
    // into a test failure. It must live as long as the changes go on.
    QAbstractItemModelTester tester(e->GridColumnsView->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tests, and any code that looks children up by name, depend on these object names. The
    // name is also the failure message, so a missing one is identified at once.
    for (const char* name : {"PageControl",
                             "TabProperties",
                             "TabColumns",
                             "TabBands",
                             "TabFilters",
                             "BarColumns",
                             "BarBands",
                             "BarFilters",
                             "GridColumnsView",
                             "GridBandsView",
                             "GridFiltersView",
                             "PopupColumns",
                             "PopupBands",
                             "PopupFilters",
                             "MenuColumnsNew",
                             "MenuColumnsNewDimension",
                             "MenuColumnsNewDouble",
                             "MenuColumnsNewString",
                             "MenuColumnsNewConvert",
                             "MenuColumnsNewCalc",
                             "MenuColumnsNewCalcDouble",
                             "MenuColumnsNewCalcString",
                             "MenuColumnsCopy",
                             "MenuColumnsDelete",
                             "MenuColumnsVisual",
                             "MenuColumnsFirst",
                             "MenuColumnsUp",
                             "MenuColumnsDown",
                             "MenuColumnsLast",
                             "MenuBandsNew",
                             "MenuBandsDelete",
                             "MenuBandsFirst",
                             "MenuBandsLast",
                             "MenuFiltersNew",
                             "MenuFiltersDelete",
                             "MenuFiltersFind",
                             "GridColumnsViewPosition",
                             "GridColumnsViewFieldCaption",
                             "GridColumnsViewField",
                             "GridColumnsViewKind",
                             "GridColumnsViewBand",
                             "GridColumnsViewWidth",
                             "GridColumnsViewFormat",
                             "GridColumnsViewDateCalc",
                             "GridColumnsViewDateOffset",
                             "GridColumnsViewEditing",
                             "GridColumnsViewGroups",
                             "GridBandsViewCaption",
                             "GridBandsViewFixed",
                             "ButtonClose"})
      QVERIFY2(e->findChild<QObject*>(name), name);
    // Opening the editor costs exactly one query, which also supplies the fields for the New
    // menus.
    QCOMPARE(w.Runner.Take(), QStringList{"SHOW TABLE FIELDS|TABLE=[Sales]"});
    e->PageControl->setCurrentWidget(e->TabColumns);
    // The fixed column can be neither copied nor deleted.
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"), QStringList{"Tree"});
    Command(*e, "MenuColumnsCopy")->trigger();
    Command(*e, "MenuColumnsDelete")->trigger();
    // One message for each refused command, and the column count below shows that neither had an
    // effect.
    QCOMPARE(w.Prompt.Messages, (QStringList{"Column is fixed.", "Column is fixed."}));
    QCOMPARE(int(w.Tree->TreeColumns().size()), 1);
    // New from the table's fields: a dimension counts its items, numbers and texts sum.
    Pick(*e, "MenuColumnsNewDimension", "Product");
    Pick(*e, "MenuColumnsNewDouble", "Amount");
    Pick(*e, "MenuColumnsNewString", "Note");
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"),
             (QStringList{"Tree", "Product", "Amount", "Note"}));
    // Product is a dimension field, yet its kind reads Number, because a counted dimension yields
    // a number. The fixed Tree column remains a Dimension.
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewKind"),
             (QStringList{"Dimension", "Number", "Number", "Text"}));
    QCOMPARE(w.Tree->Column(1)->Value("FieldCalc").toString(), QString("fcCountItems"));
    // The newest column takes the focus and also becomes the object shown in the inspector.
    QCOMPARE(e->GridColumnsView->FocusedRow(), 3);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Tree->Column(3)));
    // A calculation takes the caption typed in; Cancel adds nothing.
    w.Answers = {"Calculated Text"};
    Command(*e, "MenuColumnsNewCalcString")->trigger();
    Command(*e, "MenuColumnsNewCalcDouble")->trigger();
    QCOMPARE(w.Asked, (QStringList{"Caption|Calculated Text", "Caption|Calculated Number"}));
    QCOMPARE(w.Tree->Column(4)->Field(), QString("Calculated"));
    QCOMPARE(w.Tree->Column(4)->FieldCaption(), QString("Calculated Text"));
    QCOMPARE(int(w.Tree->TreeColumns().size()), 5);
    // Copy asks for the caption.
    e->GridColumnsView->FocusRow(2);
    w.Answers = {"Amount 2"};
    Command(*e, "MenuColumnsCopy")->trigger();
    QCOMPARE(w.Tree->Column(5)->FieldCaption(), QString("Amount 2"));
    QCOMPARE(w.Tree->Column(5)->Field(), QString("Amount"));
    QVERIFY(w.Tree->Column(5)->Value("UID") != w.Tree->Column(2)->Value("UID"));
    // Moves stay inside the band; Up on the first and Down on the last change nothing.
    e->GridColumnsView->FocusRow(0);
    Command(*e, "MenuColumnsUp")->trigger();
    Command(*e, "MenuColumnsLast")->trigger();
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"),
             (QStringList{"Product", "Amount", "Note", "Calculated Text", "Amount 2", "Tree"}));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 5);
    // Down on the last row does nothing and First brings Tree back to 0, so the order is again the
    // one from before the moves. The row numbers used below rely on that.
    Command(*e, "MenuColumnsDown")->trigger();
    Command(*e, "MenuColumnsFirst")->trigger();
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption").front(), QString("Tree"));
    // Cells: a caption, a width that is no number (0), an editing switch, a date calculation.
    e->GridColumnsView->FocusRow(2);
    QVERIFY(e->GridColumnsView->Commit(2, e->GridColumnsView->ColumnOf("GridColumnsViewFieldCaption"), "Sales"));
    QCOMPARE(w.Tree->Column(2)->FieldCaption(), QString("Sales"));
    // Text that is no number is accepted and stored as 0, not refused.
    QVERIFY(e->GridColumnsView->Commit(2, e->GridColumnsView->ColumnOf("GridColumnsViewWidth"), "wide"));
    QCOMPARE(w.Tree->Column(2)->Value("Width").toInt(), 0);
    QVERIFY(e->GridColumnsView->Commit(2, e->GridColumnsView->ColumnOf("GridColumnsViewEditing"), "Yes"));
    QVERIFY(w.Tree->Column(2)->Value("Options.Editing").toBool());
    QVERIFY(e->GridColumnsView->Commit(2, e->GridColumnsView->ColumnOf("GridColumnsViewDateCalc"), "Year"));
    QCOMPARE(w.Tree->Column(2)->Value("DateCalc").toString(), QString("dcYear"));
    // A calculated column takes no date calculation: refused, the cell stays in editing.
    QVERIFY(!e->GridColumnsView->Commit(4, e->GridColumnsView->ColumnOf("GridColumnsViewDateCalc"), "Year"));
    QVERIFY(!e->GridColumnsView->ErrorText().isEmpty());
    // Groups of a calculated column are refused with the message.
    e->GridColumnsView->PressButton(4, e->GridColumnsView->ColumnOf("GridColumnsViewGroups"));
    QCOMPARE(w.Prompt.Messages.last(), QString("Groups are not allowed with this kind."));
    // Delete the focused column; the worksheet was modified by every step.
    e->GridColumnsView->FocusRow(5);
    Command(*e, "MenuColumnsDelete")->trigger();
    QCOMPARE(int(w.Tree->TreeColumns().size()), 5);
    QCOMPARE(e->GridColumnsView->FocusedRow(), 4);
    QVERIFY(w.Frame->Modified());
    // Twelve changes were accepted so far: four new columns, a copy, two moves, four cells and a
    // delete. The test asks only for more than eight steps, not an exact number.
    QVERIFY(w.Frame->UndoCount() > base + 8);
    // Database nodes dropped on the grid: numbers, texts and dimensions; a table is refused.
    QVERIFY(!e->GridColumnsView->TakeDrop(*NodeDrag("Table", "Sales"), false));
    // The dropped text becomes a new column at index 5, the place freed by the delete.
    QVERIFY(e->GridColumnsView->TakeDrop(*NodeDrag("String", "Remark"), true));
    QCOMPARE(w.Tree->Column(5)->Value("Kind").toString(), QString("fkString"));
    Shoot(*e, "EditorTreeFormColumns");
  }

  void bandsCarryTheirColumns() {
    TTreeWorld w;
    // Added on the component before the editor opens, so the editor starts with two columns, Tree
    // and Amount, in the one band.
    w.Tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    auto* e = OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host);
    QVERIFY(e);
    QAbstractItemModelTester tester(e->GridBandsView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    e->PageControl->setCurrentWidget(e->TabBands);
    QCOMPARE(Column(*e->GridBandsView, "GridBandsViewCaption"), QStringList{"Standard"});
    Command(*e, "MenuBandsNew")->trigger();
    QCOMPARE(Column(*e->GridBandsView, "GridBandsViewCaption"), (QStringList{"Standard", "New"}));
    // Column 0 of the bands grid is the caption and column 1 the fixed side, whose text "Right" is
    // stored as "tlbfRight" in the band's map.
    QVERIFY(e->GridBandsView->Commit(1, 0, "Values"));
    QVERIFY(e->GridBandsView->Commit(1, 1, "Right"));
    QCOMPARE(w.Tree->Value("Bands").toList()[1].toMap().value("FixedKind").toString(), QString("tlbfRight"));
    // The Band cell offers the new caption at once; a caption no band has takes the column out.
    e->PageControl->setCurrentWidget(e->TabColumns);
    const int band = e->GridColumnsView->ColumnOf("GridColumnsViewBand");
    // Row 1 is Amount, which goes from band 0 to band 1 while Tree stays in Standard.
    QVERIFY(e->GridColumnsView->Commit(1, band, "Values"));
    QCOMPARE(w.Tree->Column(1)->Value("Position.BandIndex").toInt(), 1);
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewBand"), (QStringList{"Standard", "Values"}));
    // The band moves first: its column goes with it.
    e->PageControl->setCurrentWidget(e->TabBands);
    e->GridBandsView->FocusRow(1);
    Command(*e, "MenuBandsFirst")->trigger();
    QCOMPARE(Column(*e->GridBandsView, "GridBandsViewCaption"), (QStringList{"Values", "Standard"}));
    // Column(n) keeps the component's own order while the grid's rows follow the bands. Amount is
    // still Column(1) although it now shows in row 0, and the two band indexes have swapped along
    // with the bands.
    QCOMPARE(w.Tree->Column(1)->Value("Position.BandIndex").toInt(), 0);
    QCOMPARE(w.Tree->Column(0)->Value("Position.BandIndex").toInt(), 1);
    e->PageControl->setCurrentWidget(e->TabColumns);
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"), (QStringList{"Amount", "Tree"}));
    // The commit succeeds with an unknown caption. Row 0 is Amount, so Column(1) gets band index
    // -1, and it keeps its row in the grid.
    QVERIFY(e->GridColumnsView->Commit(0, band, "nowhere"));
    QCOMPARE(w.Tree->Column(1)->Value("Position.BandIndex").toInt(), -1);
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"), (QStringList{"Amount", "Tree"}));
    // A column without a band does not move.
    e->GridColumnsView->FocusRow(0);
    Command(*e, "MenuColumnsDown")->trigger();
    QCOMPARE(Column(*e->GridColumnsView, "GridColumnsViewFieldCaption"), (QStringList{"Amount", "Tree"}));
    // Deleting a band leaves its columns in none.
    e->PageControl->setCurrentWidget(e->TabBands);
    // The bands are now Values at 0 and Standard at 1. Deleting row 1 removes the band that held
    // Tree, whose index goes from 1 to -1, while the column itself is kept.
    e->GridBandsView->FocusRow(1);
    Command(*e, "MenuBandsDelete")->trigger();
    QCOMPARE(Column(*e->GridBandsView, "GridBandsViewCaption"), QStringList{"Values"});
    QCOMPARE(w.Tree->Column(0)->Value("Position.BandIndex").toInt(), -1);
    Shoot(*e, "EditorTreeFormBands");
  }

  void filterReferences() {
    TTreeWorld w;
    auto* regions = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "Regions");
    // The menu entry is made of the filter's name and its reference, which gives "Regions
    // (Region)" below.
    regions->SetValue("Reference", "Region");
    auto* e = OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host);
    QVERIFY(e);
    e->PageControl->setCurrentWidget(e->TabFilters);
    Pick(*e, "MenuFiltersNewMenu", "Regions (Region)");
    // Choosing the same filter a second time must not add it twice: the list below still holds one
    // name.
    Pick(*e, "MenuFiltersNewMenu", "Regions (Region)");
    QCOMPARE(w.Tree->FilterNames(), QStringList{"Regions"});
    QCOMPARE(Column(*e->GridFiltersView, "GridFiltersViewKind"), QStringList{"Items"});
    Command(*e, "MenuFiltersDelete")->trigger();
    QVERIFY(w.Tree->FilterNames().isEmpty());
    Shoot(*e, "EditorTreeFormFilters");
  }

  void opensOnlyInDesignModeAndOnce() {
    TTreeWorld w;
    // Two conditions are tried separately: outside design mode the editor does not open, and in
    // design mode a locked worksheet still prevents it.
    w.Host.Design = false;
    QVERIFY(!w.Tree->OpenEditor(w.Host));
    w.Host.Design = true;
    w.Frame->SetLocked(true);
    QVERIFY(!w.Tree->OpenEditor(w.Host));
    w.Frame->SetLocked(false);
    auto* e = OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host);
    QVERIFY(e);
    // Opening it again reports success but makes no second form; the pointer check below proves it
    // is the same editor.
    QVERIFY(w.Tree->OpenEditor(w.Host));
    QCOMPARE(OpenEditor<TEditorTreeForm>("EditorTreeForm", *w.Tree, w.Host), e);
  }
};

QTEST_MAIN(TreeEditorTest)
#include "TreeEditorTest.moc"
